/*
 * Passes the frame-rate settings to the installed backend and reads them back from it, keeping no
 * copy here.
 */
#include "platform/device/FrameRate.h"

#include <string>

#include "platform/device/Backend.h"
#include "platform/device/Console.h"

namespace Platform {

int FrameRate::VSyncCount() {
  return Backend::Current().VSyncCount();
}

void FrameRate::SetVSyncCount(int count) {
  // Both ends are allowed: with a maximum of 4, counts 0 and 4 pass while -1 and 5 are refused,
  // and the backend keeps its earlier count.
  if (count < 0 || count > c_MaxVSyncCount) {
    Console::Write(ELogLevel::Error, "Vertical-sync count " + std::to_string(count) +
                                         " refused: it must be 0 to " + std::to_string(c_MaxVSyncCount));
    return;
  }
  Backend::Current().SetVSyncCount(count);
}

int FrameRate::TargetFrameRate() {
  return Backend::Current().TargetFrameRate();
}

void FrameRate::SetTargetFrameRate(int framesPerSecond) {
  // No range check here, so a backend must cope with zero and any negative number.
  Backend::Current().SetTargetFrameRate(framesPerSecond);
}

std::string_view FrameRate::SettingName(EFrameRateSetting setting) noexcept {
  switch (setting) {
    case EFrameRateSetting::VSyncCount:
      return "VSyncCount";
    case EFrameRateSetting::TargetFrameRate:
      return "TargetFrameRate";
  }
  return "Unknown";
}

}  // namespace Platform
