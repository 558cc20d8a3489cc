#pragma once
// ClassResets: the registry of class-wide state resets.
//
// Each class that keeps static state registers a function that puts that state back as it is at
// start-up; a test fixture calls ResetAll so that every test starts like a fresh process. Classes
// register on first use of their state, so a class that was never used has nothing to reset.

namespace RQTools {

class ClassResets {
 public:
  using ResetFunction = void (*)();

  // Registers a reset; registering the same function again does nothing. Returns true so that it
  // can initialise a static flag: `static const bool s_Registered = ClassResets::Register(&Reset);`
  static bool Register(ResetFunction reset);

  // Runs every registered reset, in registration order.
  static void ResetAll();
};

}  // namespace RQTools
