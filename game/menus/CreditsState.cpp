/*
 * Shows the credits as a list that scrolls to its end by itself after a delay, unless the player
 * drags it. Enter loads the screen, OnGuiLoaded binds the scroll view and timer, and FrontUpdate
 * counts the delay down and starts the timer. The timer's value moves the list through
 * SetAutoScrollValue, while the scroll listener cancels the automatic motion on a drag. Closing
 * requests the recorded opener and clears the exchange values.
 */
#include "game/menus/CreditsState.h"

#include <string>

#include "game/data/GameFlowReferences.h"
#include "game/ui/BlackFader.h"
#include "game/ui/CreditsUI.h"
#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

namespace {

using RQTools::Durazad;
using RQTools::Value;

// Exactly one touch, held by an interface control: the player is dragging the list.
bool PlayerDrags() {
  // The count is tested first, so that element 0 exists when it is read.
  if (Durazad::TouchCount() != 1) return false;
  const Durazad::EPhase phase = Durazad::Touches()[0].Phase;
  return phase == Durazad::EPhase::Invalid || phase == Durazad::EPhase::InvalidLeave;
}

}  // namespace

CreditsState::CreditsState() : MenuState(Value(EAppState::Credits)) {
  m_LogUnregisteredObjects = false;
}

CreditsState::~CreditsState() {
  // The listener captures `this`, so it must not outlive the state.
  ForgetScrollRect();
}

void CreditsState::Enter() {
  MenuState::Enter();
  LoadGui();
  BlackFader::FadeOut({}, c_FadeOutTime);
}

void CreditsState::Exit() {
  MenuState::Exit();
  // The listener goes while the scroll view is still loaded; the other handles are dropped after
  // the unload.
  ForgetScrollRect();
  UnloadGui();
  ForgetScreenParts();
}

bool CreditsState::CanMoveTo(RQTools::FSMState* nextState) {
  (void)nextState;
  return false;
}

void CreditsState::OnGuiLoaded(const std::string& name) {
  MenuState::OnGuiLoaded(name);
  // A screen loaded again starts from nothing: one timer and one listener at a time.
  ForgetScreenParts();

  Platform::Ref<CreditsUI> ui;
  if (!FindComponent(ui, "CreditsUI")) return;
  ui->PartnersOnly = ReadValue<bool>(Value(EStateExchange::CreditsPartnersOnly), false, true);
  if (!FindComponent(m_ScrollRect, "Scroll View", true)) return;
  if (!FindComponent(m_Content, "Content", true)) return;

  m_AutoScroll = AddRQComponent<RQTools::RQTimer>(true);
  m_AutoScroll->SetSetValue([this](float t) { SetAutoScrollValue(t); });
  // Reached only when all parts were found; after an early return the delay stays at -1 and
  // nothing scrolls.
  m_TimeBeforeAutoScroll = c_TimeBeforeAutoScroll;
  m_ScrollToken = m_ScrollRect->OnValueChanged().AddListener([this](Platform::Vector2 v) { OnScrollRectValueChanged(v); });
}

void CreditsState::FrontUpdate() {
  MenuState::FrontUpdate();
  // A negative delay means that the countdown has run out or was cancelled, so the timer is
  // started at most once per loaded screen.
  if (m_TimeBeforeAutoScroll < 0.0f) return;
  m_TimeBeforeAutoScroll -= Platform::Time::DeltaTime();
  if (m_TimeBeforeAutoScroll >= 0.0f || !m_Content || !m_AutoScroll || m_AutoScroll->IsRunning()) return;
  const float height = m_Content->SizeDelta().y;
  // The duration follows the content height: a list twice as tall takes twice as long.
  m_AutoScroll->StartTimer(height * c_ScrollTimePerUnit, RQTools::ETimerStyle::Linear, true,
                           RQTools::EDeltaTime::Scaled);
}

void CreditsState::OnScrollRectValueChanged(Platform::Vector2 v) {
  (void)v;
  if (m_TimeBeforeAutoScroll < 0.0f && !AutoScrollRunning()) return;
  // Automatic scrolling can raise this event too, so only a drag may cancel it.
  if (!PlayerDrags()) return;
  m_TimeBeforeAutoScroll = -1.0f;
  if (AutoScrollRunning()) m_AutoScroll->StopTimer(true);
}

void CreditsState::SetAutoScrollValue(float t) {
  if (!m_ScrollRect) return;
  // Eases in and out from the top (1) to the bottom (0): t = 0.25 gives 0.84375, 0.5 gives 0.5.
  m_ScrollRect->SetVerticalNormalizedPosition(1.0f - (3.0f * t * t - 2.0f * t * t * t));
}

bool CreditsState::OnUIButton(const Platform::Ref<Button>& button) {
  if (MenuState::OnUIButton(button)) return true;
  if (!NameHolds(button->Name(), "Close")) return false;
  const Value opener = ReadValueSimple(Value(EStateExchange::PreCreditsState), Value(EAppState::Count), true);
  // Any recorded reference but the "none" of the application states, which may be a state of
  // either enumeration (the information screen records a game state).
  if (!opener.IsNull() && opener != Value(EAppState::Count)) {
    if (RQTools::FSM* fsm = Fsm()) fsm->SetState(opener);
  }
  // Cleared so that the next visit does not return to an old opener.
  WriteValue(Value(EStateExchange::PreCreditsState), Value(EAppState::Count));
  WriteValue(Value(EStateExchange::CreditsPartnersOnly), Value(false));
  EndState();
  return true;
}

void CreditsState::ForgetScreenParts() {
  // Must come before m_ScrollRect is emptied, as removing the listener needs it.
  ForgetScrollRect();
  if (m_AutoScroll) RemoveRQComponent(&m_AutoScroll);
  m_TimeBeforeAutoScroll = -1.0f;
  m_ScrollRect = {};
  m_Content = {};
}

void CreditsState::ForgetScrollRect() {
  // Token 0 means no listener, which makes repeated calls harmless.
  if (m_ScrollToken != 0) {
    if (Platform::UI::ScrollRect* scroll = m_ScrollRect.Get()) scroll->OnValueChanged().RemoveListener(m_ScrollToken);
  }
  m_ScrollToken = 0;
}

}  // namespace DEZuri
