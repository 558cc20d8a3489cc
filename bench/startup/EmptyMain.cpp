// An executable that does nothing: the start-up benchmark's measure of what starting any process costs.
int main() { return 0; }
