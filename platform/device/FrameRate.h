#pragma once
// FrameRate: the device's vertical-sync count and target frame rate, set and read back.
//
// Invariants: the values are kept by the installed backend (Backend.h), which applies them to its
// display, and are read back as it keeps them. Defaults, at start-up and after a reset: vertical-sync
// count 1, target frame rate -1. The headless backend records every accepted setting in order, repeats
// included (Headless::FrameRateChanges), so tests and the gameplay's frame-rate governor can see what
// was asked for and when.
// Ownership: plain values. Main thread only.
// Failures: a vertical-sync count outside 0..c_MaxVSyncCount is refused with an error line on the
// console and changes nothing (nothing is recorded).

#include <string_view>

namespace Platform {

enum class EFrameRateSetting {
  VSyncCount,
  TargetFrameRate,
};

// One accepted setting, as the headless backend records it.
struct FrameRateChange {
  EFrameRateSetting Setting = EFrameRateSetting::VSyncCount;
  int Value = 0;

  friend bool operator==(const FrameRateChange&, const FrameRateChange&) = default;
};

class FrameRate {
 public:
  static constexpr int c_MaxVSyncCount = 4;
  static constexpr int c_DefaultVSyncCount = 1;
  static constexpr int c_DefaultTargetFrameRate = -1;

  static int VSyncCount();
  // The number of vertical blanks a frame waits for, 0 (none) to c_MaxVSyncCount; anything else is
  // refused with an error line.
  static void SetVSyncCount(int count);
  static int TargetFrameRate();
  // Frames per second, taken as given; -1 (c_DefaultTargetFrameRate) for the platform's default rate.
  static void SetTargetFrameRate(int framesPerSecond);

  // The member's name, e.g. "TargetFrameRate".
  static std::string_view SettingName(EFrameRateSetting setting) noexcept;
};

}  // namespace Platform
