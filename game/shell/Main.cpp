#include "game/shell/Main.h"

#include <algorithm>

#include "platform/device/Screen.h"

namespace DEZuri {

float Main::ScreenSizeRatio() {
  // The platform keeps both sides at least 1 pixel, so the division is safe.
  const float ratio = static_cast<float>(Platform::Screen::Width()) / static_cast<float>(Platform::Screen::Height());
  return std::clamp(ratio, 1.0f, 2.0f);
}

EMarket Main::Market() {
  return EMarket::Default;
}

bool Main::IsSmartPhone() {
  return true;
}

}  // namespace DEZuri
