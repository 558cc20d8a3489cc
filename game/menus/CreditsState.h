#pragma once
// CreditsState: the credits screen ("Menu/Credits"). Its view CreditsUI builds the general credits or
// the partners list (the exchange key CreditsPartnersOnly); the list scrolls itself from top to bottom
// after a short wait, until the player drags it; Close goes back to the screen that opened it (the
// exchange key PreCreditsState).
//
// Invariants: CanMoveTo always refuses: a queued change that waits for consent (stack option Clear or
// Replace) proceeds only once the screen has ended itself through Close; a request for the unloading
// state still ends it at once (MenuState).
// Ownership: that of MenuState; the timer is a child component of the state, the control handles
// point into the screen. Main thread only.
// Failures: a missing part is reported by the lookups (GenericAppState::FindComponent); the screen
// then shows what it has.

#include <cstdint>
#include <memory>

#include "game/states/MenuState.h"
#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/timing/RQTimer.h"

namespace DEZuri {

class CreditsState : public MenuState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, CreditsState)

 public:
  // The automatic scroll: a countdown of c_TimeBeforeAutoScroll seconds of scaled time from entry, then
  // a linear timer of c_ScrollTimePerUnit seconds per unit of the content's height (its size delta
  // along y). Without "CreditsUI", "Scroll View" or "Content" nothing scrolls by itself.
  static constexpr float c_TimeBeforeAutoScroll = 0.7f;
  static constexpr float c_ScrollTimePerUnit = 0.014f;
  static constexpr float c_FadeOutTime = 0.5f;

  CreditsState();
  // Takes the state's listener off the scroll view when the screen outlives the state.
  ~CreditsState() override;

  void Enter() override;
  // Removes the timer and takes the state's listener off the scroll view.
  void Exit() override;
  bool CanMoveTo(RQTools::FSMState* nextState) override;
  void FrontUpdate() override;

  // The scroll view's change notice (v: the new normalised position). A change made while exactly one
  // touch is current and held by the interface (phase Invalid or InvalidLeave) is the player's drag and
  // stops the automatic scroll for the visit; others (the scroll itself, a resized content) do nothing.
  void OnScrollRectValueChanged(Platform::Vector2 v);
  // The timer's value: the vertical normalised position becomes 1 - (3t^2 - 2t^3).
  void SetAutoScrollValue(float t);

  // Close: the recorded opening screen (unless EAppState::Count) is requested with the machine's
  // defaults, both exchange keys are reset (Count, false), and the screen ends.
  bool OnUIButton(const Platform::Ref<Button>& button) override;

  const Platform::Ref<Platform::UI::ScrollRect>& ScrollRect() const noexcept { return m_ScrollRect; }
  const Platform::Ref<Platform::UI::RectTransform>& Content() const noexcept { return m_Content; }
  float TimeBeforeAutoScroll() const noexcept { return m_TimeBeforeAutoScroll; }
  const std::shared_ptr<RQTools::RQTimer>& AutoScroll() const noexcept { return m_AutoScroll; }

 protected:
  void OnGuiLoaded(const std::string& name) override;

 private:
  bool AutoScrollRunning() const { return m_AutoScroll && m_AutoScroll->IsRunning(); }
  // Takes the state's listener off the scroll view it was added to.
  void ForgetScrollRect();
  // The listener taken off, the timer removed, the countdown off and the screen's handles cleared.
  void ForgetScreenParts();

  Platform::Ref<Platform::UI::ScrollRect> m_ScrollRect;
  Platform::Ref<Platform::UI::RectTransform> m_Content;
  float m_TimeBeforeAutoScroll = -1.0f;
  std::shared_ptr<RQTools::RQTimer> m_AutoScroll;
  std::uint64_t m_ScrollToken = 0;
};

}  // namespace DEZuri
