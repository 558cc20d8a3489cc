// An executable that does nothing: the start-up benchmark's measure of what starting any process costs.
// Built twice (bench/CMakeLists.txt): plain, and linked to need the shared objects the game needs.
int main() { return 0; }
