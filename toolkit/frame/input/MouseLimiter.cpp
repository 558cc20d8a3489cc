/*
 * Settles mouse buttons pressed together by cancelling the touches they are read as. Initialize
 * fixes from the platform whether the component works at all, and AddLimit fills the rule table.
 * Each active Update gathers the touches that have just begun, asks the table which buttons lose
 * and invalidates those touches, then empties its scratch list.
 */
#include "toolkit/frame/input/MouseLimiter.h"

#include "platform/device/Application.h"

namespace RQTools {
namespace {

bool ReadsTheMouseAsTouches(Platform::ERuntimePlatform platform) {
  switch (platform) {
    case Platform::ERuntimePlatform::OSXEditor:
    case Platform::ERuntimePlatform::OSXPlayer:
    case Platform::ERuntimePlatform::WindowsPlayer:
    case Platform::ERuntimePlatform::WindowsEditor:
    case Platform::ERuntimePlatform::LinuxPlayer:
      return true;
    default:
      return false;
  }
}

}  // namespace

void MouseLimiter::Initialize() {
  DurazadComponent::Initialize();
  m_Active = ReadsTheMouseAsTouches(Platform::Application::Platform());
  m_TestButtons.reserve(Durazad::c_MaxTouchCount);
}

void MouseLimiter::Update() {
  if (!m_Active) return;
  RQObject::Update();
  CheckForInputConflict();
}

void MouseLimiter::CheckForInputConflict() {
  const int count = Durazad::TouchCount();
  const Durazad::TouchArray& touches = Durazad::Touches();
  for (int i = 0; i < count && i < Durazad::c_MaxTouchCount; ++i) {
    const Durazad::STouch& touch = touches[static_cast<std::size_t>(i)];
    // The index is kept beside the button because rules speak of buttons while InvalidateTouch
    // takes an index.
    if (touch.Phase == Durazad::EPhase::Began) m_TestButtons.emplace_back(static_cast<EMouseButton>(touch.FingerID), i);
  }
  if (m_TestButtons.size() == 2) {
    for (const EMouseButton loser : GetTouchesToInvalidate(m_TestButtons[0].first, m_TestButtons[1].first))
      for (const auto& [button, index] : m_TestButtons)
        if (button == loser) Durazad::InvalidateTouch(index);
  } else if (m_TestButtons.size() > 2) {
    for (const auto& tested : m_TestButtons)
      Durazad::InvalidateTouch(tested.second);
  }
  // Without this, a button pressed alone now would pair up with one pressed in a later frame.
  m_TestButtons.clear();
}

void MouseLimiter::OrderPriority(EMouseButton& btn1, EMouseButton& btn2) noexcept {
  if (static_cast<int>(btn2) < static_cast<int>(btn1)) std::swap(btn1, btn2);
}

void MouseLimiter::AddLimit(EMouseButton btn1, EMouseButton btn2, EMouseButton priority) {
  OrderPriority(btn1, btn2);
  m_PriorityTable[btn1][btn2] = priority;
}

MouseLimiter::EMouseButton MouseLimiter::GetPriority(EMouseButton btn1, EMouseButton btn2) const {
  OrderPriority(btn1, btn2);
  const auto lower = m_PriorityTable.find(btn1);
  // operator[] would add an empty row on a mere lookup, and a const map does not have it.
  if (lower == m_PriorityTable.end()) return EMouseButton::Count;
  const auto higher = lower->second.find(btn2);
  return higher == lower->second.end() ? EMouseButton::Count : higher->second;
}

std::vector<MouseLimiter::EMouseButton> MouseLimiter::GetTouchesToInvalidate(EMouseButton btn1,
                                                                             EMouseButton btn2) const {
  OrderPriority(btn1, btn2);
  const EMouseButton lo = btn1;
  const EMouseButton hi = btn2;
  const EMouseButton priority = GetPriority(lo, hi);
  switch (priority) {
    // Left has the lowest number, so in an ordered pair that holds it, it comes first and hi
    // loses.
    case EMouseButton::Left:
      return {hi};
    case EMouseButton::Right:
    case EMouseButton::Middle:
      // Left and Middle with priority Middle: lo is Left, not the winner, so Left loses. Right and
      // Middle with priority Right: lo wins, so Middle loses.
      return {lo == priority ? hi : lo};
    case EMouseButton::None:
      return {lo, hi};
    case EMouseButton::Count:
    default:
      return {};
  }
}

}  // namespace RQTools
