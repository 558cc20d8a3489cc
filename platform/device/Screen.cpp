#include "platform/device/Screen.h"

#include "platform/device/Backend.h"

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
  return "Unknown";
}

}  // namespace Platform
