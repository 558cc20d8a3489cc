#pragma once
// ClassResets: the registry of class-wide state resets.
//
// Each class that keeps static state registers a function that puts that state back as it is at
// start-up; a test fixture calls ResetAll so that every test starts like a fresh process. Classes
// register on first use of their state, so a class that was never used has nothing to reset.
// ClassState gives a class its state and the registration in one call:
//     FinderState& State() { return ClassState<FinderState, &Finder::ResetState>(); }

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
