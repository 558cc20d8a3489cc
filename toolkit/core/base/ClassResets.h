#pragma once
// ClassResets: the registry of class-wide state resets, so that every test starts like a fresh process.
// Each class that keeps static state registers a function that puts that state back as it is at
// start-up; a test fixture calls ResetAll. Classes register on first use of their state, so a class
// that was never used has nothing to reset. ClassState gives a class its state and the registration
// in one call.
// Invariants: a function is registered once however often it is given; ResetAll runs the resets in
// registration order, on a copy of the list, so a reset that registers another does not run it now.
// Ownership: the registry lives until the process ends. ClassState's state is a function-local static;
// KeptClassState's is never destroyed. Register and ResetAll take one lock, so any thread may call
// them; what a reset touches is its own class's affair.
// Failures: none; a null function is ignored.

namespace RQTools {

class ClassResets {
 public:
  using ResetFunction = void (*)();

  // Registers a reset; registering the same function again does nothing. Returns true so that it
  // can initialise a static flag: `static const bool s_Registered = ClassResets::Register(&Reset);`
  static bool Register(ResetFunction reset);

  // Registers `Reset` on the first call for that function; later calls test one flag.
  template <ResetFunction Reset>
  static void RegisterOnce() {
    [[maybe_unused]] static const bool registered = Register(Reset);
  }

  // Runs every registered reset, in registration order.
  static void ResetAll();
};

// The class-wide state S of one class, built on first use, which also registers the class's reset.
// One S per class: the reset puts it back as at start-up.
//     FinderState& State() { return ClassState<FinderState, &Finder::ResetState>(); }
template <class S, ClassResets::ResetFunction Reset>
S& ClassState() {
  static S state;
  ClassResets::RegisterOnce<Reset>();
  return state;
}

// The same for a state that is never destroyed: one whose contents' destructors may reach other
// class-wide state (the counter, the logger) that is already gone at exit. It stays reachable, so
// leak checkers do not report it.
template <class S, ClassResets::ResetFunction Reset>
S& KeptClassState() {
  static S* const state = new S();
  ClassResets::RegisterOnce<Reset>();
  return *state;
}

}  // namespace RQTools
