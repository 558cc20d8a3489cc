#include "platform/headless/HeadlessSocial.h"

#include <utility>

namespace Platform::Headless {

void HeadlessSocial::Initialize(InitNotice onInitialized, HideNotice onHide) {
  m_Calls.emplace_back("Initialize");
  m_OnInitialized = std::move(onInitialized);
  m_OnHide = std::move(onHide);
}

void HeadlessSocial::CompleteInitialization() {
  m_Initialized = true;
  const InitNotice notice = std::exchange(m_OnInitialized, {});
  if (notice) notice();
}

void HeadlessSocial::Hide(bool isGameShown) {
  const HideNotice notice = m_OnHide;  // a copy: the notice may start the SDK again
  if (notice) notice(isGameShown);
}

void HeadlessSocial::Reset() {
  m_Initialized = false;
  m_Calls.clear();
  // Dropped last: what they hold may reach the fake.
  InitNotice dropped = std::exchange(m_OnInitialized, {});
  HideNotice droppedHide = std::exchange(m_OnHide, {});
}

}  // namespace Platform::Headless
