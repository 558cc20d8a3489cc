#pragma once
// Time: the engine's clocks, in seconds.
//
// Invariants: the clocks advance once per frame, at its very start, before input is latched: during
// frame N, FrameCount() is N, UnscaledDeltaTime() is the frame's real duration, DeltaTime() is that
// times TimeScale(), and GameTime()/UnscaledTime() already include this frame; before the first frame
// all are 0. While a physics step runs, DeltaTime() is FixedDeltaTime() and GameTime() is FixedTime(),
// the game time at that step, so code written for either pass reads the clock it expects.
// Ownership: one set of clocks, advanced only by the Engine and put back to 0 by Engine::Reset. Main
// thread only.
// Failures: a refused setting (below) writes a warning line and changes nothing; a negative or
// non-finite frame time counts as 0.

#include <cstdint>

namespace Platform {

class Time {
 public:
  static constexpr float c_DefaultFixedDeltaTime = 0.02f;
  static constexpr int c_MaxPhysicsStepsPerFrame = 10000;

  static float GameTime() noexcept;
  static float DeltaTime() noexcept;
  static float UnscaledDeltaTime() noexcept;
  static float UnscaledTime() noexcept;

  static float TimeScale() noexcept;
  // A negative or non-finite scale is refused with a warning line.
  static void SetTimeScale(float scale);

  // Each frame adds its scaled time to an accumulator; one physics step runs per whole fixed step in it,
  // at most c_MaxPhysicsStepsPerFrame a frame (time beyond that is dropped).
  static float FixedDeltaTime() noexcept;
  // A step that is not a finite number above 0 is refused with a warning line.
  static void SetFixedDeltaTime(float step);
  static float FixedTime() noexcept;
  static bool InPhysicsStep() noexcept;

  // From the backend's clock source; the headless one advances only with the frames it steps.
  static double RealtimeSinceStartup();
  // The number of frames begun.
  static std::int64_t FrameCount() noexcept;

 private:
  friend class Engine;

  static void Reset() noexcept;
  static void BeginFrame(float unscaledDelta) noexcept;
  // Starts the next physics step of this frame when the accumulator holds one; false otherwise.
  static bool BeginPhysicsStep() noexcept;
  static void EndPhysicsStep() noexcept;
};

}  // namespace Platform
