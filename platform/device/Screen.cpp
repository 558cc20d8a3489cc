/*
 * Answers screen queries from the backend's current facts and hands settings on to it, keeping no
 * state here. Orientation and sleep timeout are checked first, so a bad value is logged and
 * dropped before the backend sees it. The four auto-rotation flags travel as one struct, which is
 * why their setters share a helper that reads, changes and writes back the whole set.
 */
#include "platform/device/Screen.h"

#include <string>

#include "platform/device/Backend.h"
#include "platform/device/Console.h"

namespace Platform {

int Screen::Width() {
  return Backend::Current().CurrentScreen().Width;
}

int Screen::Height() {
  return Backend::Current().CurrentScreen().Height;
}

float Screen::Dpi() {
  return Backend::Current().CurrentScreen().Dpi;
}

Rect Screen::SafeArea() {
  return Backend::Current().CurrentScreen().SafeArea;
}

EScreenOrientation Screen::Orientation() {
  return Backend::Current().CurrentScreen().Orientation;
}

void Screen::SetOrientation(EScreenOrientation orientation) {
  // OrientationName doubles as the range test: a value cast from 0 or 5 matches no case there and
  // comes back as "Unknown". An enumerator added without a case in that switch would be refused
  // here too.
  if (OrientationName(orientation) == "Unknown") {
    Console::Write(ELogLevel::Error, "Screen::SetOrientation: " + std::to_string(static_cast<int>(orientation)) +
                                         " is no screen orientation; ignored");
    return;
  }
  Backend::Current().RequestOrientation(orientation);
}

int Screen::SleepTimeout() {
  return Backend::Current().SleepTimeout();
}

void Screen::SetSleepTimeout(int seconds) {
  // The two settings are negative (-1 and -2), so they are exempted by name from the rule of
  // positive seconds: 30 and -1 pass, 0 and -3 are refused.
  if (seconds <= 0 && seconds != c_NeverSleep && seconds != c_SystemSleepSetting) {
    Console::Write(ELogLevel::Error, "Screen::SetSleepTimeout: " + std::to_string(seconds) +
                                         " is neither a number of seconds above 0 nor a setting; ignored");
    return;
  }
  Backend::Current().SetSleepTimeout(seconds);
}

int Screen::RefreshRate() {
  return Backend::Current().CurrentScreen().RefreshRate;
}

namespace {

// Sets one permission, keeping the other three.
void SetAutorotation(bool ScreenAutorotation::*permission, bool allowed) {
  // Starts from the current set because a fresh ScreenAutorotation would turn the other three
  // permissions back to true.
  ScreenAutorotation autorotation = Backend::Current().Autorotation();
  autorotation.*permission = allowed;
  Backend::Current().SetAutorotation(autorotation);
}

}  // namespace

bool Screen::AutorotateToLandscapeLeft() {
  return Backend::Current().Autorotation().LandscapeLeft;
}

void Screen::SetAutorotateToLandscapeLeft(bool allowed) {
  SetAutorotation(&ScreenAutorotation::LandscapeLeft, allowed);
}

bool Screen::AutorotateToLandscapeRight() {
  return Backend::Current().Autorotation().LandscapeRight;
}

void Screen::SetAutorotateToLandscapeRight(bool allowed) {
  SetAutorotation(&ScreenAutorotation::LandscapeRight, allowed);
}

bool Screen::AutorotateToPortrait() {
  return Backend::Current().Autorotation().Portrait;
}

void Screen::SetAutorotateToPortrait(bool allowed) {
  SetAutorotation(&ScreenAutorotation::Portrait, allowed);
}

bool Screen::AutorotateToPortraitUpsideDown() {
  return Backend::Current().Autorotation().PortraitUpsideDown;
}

void Screen::SetAutorotateToPortraitUpsideDown(bool allowed) {
  SetAutorotation(&ScreenAutorotation::PortraitUpsideDown, allowed);
}

std::string_view Screen::OrientationName(EScreenOrientation orientation) noexcept {
  switch (orientation) {
    case EScreenOrientation::Portrait:
      return "Portrait";
    case EScreenOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case EScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case EScreenOrientation::LandscapeRight:
      return "LandscapeRight";
  }
  // Reached by values outside the enumeration. SetOrientation compares against this exact text, so
  // the two must change together.
  return "Unknown";
}

}  // namespace Platform
