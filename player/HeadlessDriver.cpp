/*
 * Forwards the scripted player's calls straight to the headless backend, using touch index 0
 * throughout so that there is a single finger; the one thing it counts is the frames it stepped.
 */
#include "player/HeadlessDriver.h"

#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessUI.h"

namespace DEZuri {

void HeadlessDriver::Press(Platform::Vector2 screen) { Platform::Headless::TouchDown(0, screen); }

void HeadlessDriver::Move(Platform::Vector2 screen) { Platform::Headless::TouchMove(0, screen); }

void HeadlessDriver::Release() { Platform::Headless::TouchUp(0); }

bool HeadlessDriver::Click(std::string_view name) {
  return static_cast<bool>(Platform::Headless::HeadlessUI::Click(name));
}

void HeadlessDriver::Step(float unscaledDelta) {
  Platform::Headless::Step(1, unscaledDelta);
  ++m_Frames;
}

}  // namespace DEZuri
