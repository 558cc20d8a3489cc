/*
 * One timer serves two delays in turn. Its end action is OnFirstPass for the first run, which
 * shows the button and swaps the action to OnSecondPass for all later runs; each click then
 * restarts that second delay. All wiring is done in OnWake, so the button's object must be set
 * before it. Clicks reach other code through the class-wide event.
 */
#include "game/play/TutorialInfoScript.h"

#include <string>
#include <utility>

#include "game/data/EMap.h"
#include "game/data/MainServices.h"
#include "game/data/SettingsTBL.h"
#include "game/map/LevelDesignTBL.h"
#include "platform/content/ScriptTypes.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace DEZuri {
namespace {

struct TutorialInfoState {
  TutorialInfoScript::TutorialInfoEvent s_OnTutorialInfoButton;
};

TutorialInfoState& State() {
  return RQTools::ClassState<TutorialInfoState, &TutorialInfoScript::ResetState>();
}

float DisplayTime() {
  return SettingsTBL::Instance()->TutorialInfoDisplayTime;
}

float HeartBeatTime() {
  return SettingsTBL::Instance()->TutorialInfoHeartBeatTime;
}

}  // namespace

TutorialInfoScript::TutorialInfoEvent& TutorialInfoScript::OnTutorialInfoButton() {
  return State().s_OnTutorialInfoButton;
}

void TutorialInfoScript::ResetState() {
  State().s_OnTutorialInfoButton.Clear();
}

void TutorialInfoScript::OnWake() {
  RQBehaviour::OnWake();
  Platform::GameObject* buttonObject = m_TutorialInfoObject.Get();
  m_TutorialInfo =
      buttonObject != nullptr ? buttonObject->GetScript<Platform::UI::Button>() : Platform::Ref<Platform::UI::Button>{};
  // Passing this check also means buttonObject is not null, as m_TutorialInfo is only filled
  // through it; the lines below use it unchecked. On the early return the timer and heart beat
  // stay empty, which the other methods test for.
  if (!RQTools::EngineExtensions::IsValid(m_TutorialInfo, "TutorialInfo")) return;

  // EMap::Count asks about the current map here, not about a map with that value.
  if (LevelDesignTBL::IsTutorial(EMap::Count)) {
    // A handle, not the script: the button may outlive it.
    const Platform::Ref<TutorialInfoScript> self = SelfRef<TutorialInfoScript>();
    m_ClickListener = m_TutorialInfo->OnClick().AddListener([self] {
      if (TutorialInfoScript* script = self.Get()) script->OnTutorialInfoUIButton();
    });
    const float displayTime = DisplayTime();
    // With a time of 0 or less there is no timer, and the button stays hidden, because OnFirstPass
    // is what shows it.
    if (displayTime > 0.0f) {
      m_TutorialInfoHeartBeat = buttonObject->AddScript<UI_HeartBeat>();
      if (UI_HeartBeat* heartBeat = m_TutorialInfoHeartBeat.Get()) heartBeat->SetEnabled(false);
      m_TutorialInfoTimer = ComponentContainer().AddRQComponent<RQTools::RQTimer>(true);
      if (m_TutorialInfoTimer) {
        // Otherwise a reset or shutdown would count as a finished delay and show the button or
        // start its pulse.
        m_TutorialInfoTimer->SetCallOnEndAtReset(false);
        m_TutorialInfoTimer->SetCallOnEndAtShutdown(false);
        m_TutorialInfoTimer->SetOnEnd([this] { OnFirstPass(); });
        m_TutorialInfoTimer->StartTimer(displayTime, RQTools::ETimerStyle::Linear, true, RQTools::EDeltaTime::Scaled);
      }
    }
  }
  buttonObject->SetActive(false);
}

void TutorialInfoScript::OnFrame() {
  RQBehaviour::OnFrame();
  // Read every frame, so the scale follows a change of screen size.
  const float ratio = MainServices::ScreenSizeRatio();
  if (Platform::GameObject* self = GameObject().Get()) self->SetLocalScale(Platform::Vector3::One * ratio);
}

void TutorialInfoScript::OnRemoved() {
  // The button is on an object of its own and may already be gone, hence the test.
  if (Platform::UI::Button* button = m_TutorialInfo.Get()) button->OnClick().RemoveListener(m_ClickListener);
  m_ClickListener = 0;
  RQBehaviour::OnRemoved();
}

void TutorialInfoScript::OnFirstPass() {
  if (Platform::GameObject* buttonObject = m_TutorialInfoObject.Get()) buttonObject->SetActive(true);
  if (m_TutorialInfoTimer) m_TutorialInfoTimer->SetOnEnd([this] { OnSecondPass(); });
  // Comes after the swap of the end action, so that the delay started here ends in OnSecondPass.
  ArmHeartBeat();
}

void TutorialInfoScript::OnSecondPass() {
  if (UI_HeartBeat* heartBeat = m_TutorialInfoHeartBeat.Get()) heartBeat->SetEnabled(true);
}

void TutorialInfoScript::ArmHeartBeat() {
  // With a time of 0 or less the button stays visible but does not pulse.
  const float heartBeatTime = HeartBeatTime();
  if (m_TutorialInfoTimer && heartBeatTime > 0.0f)
    m_TutorialInfoTimer->StartTimer(heartBeatTime, RQTools::ETimerStyle::Linear, true, RQTools::EDeltaTime::Scaled);
}

void TutorialInfoScript::OnTutorialInfoUIButton() {
  OnTutorialInfoButton().Raise();
  if (UI_HeartBeat* heartBeat = m_TutorialInfoHeartBeat.Get()) heartBeat->SetEnabled(false);
  // Drops a pulse still pending, so the wait counts from the latest click. With 10 s to display
  // and 5 s to the heart beat, the pulse is due at 15 s; a click at 12 s moves it to 17 s.
  if (m_TutorialInfoTimer && m_TutorialInfoTimer->IsRunning()) m_TutorialInfoTimer->StopTimer(false);
  ArmHeartBeat();
}

void TutorialInfoScript::RegisterScriptType() {
  Platform::ScriptTypeOptions<TutorialInfoScript> options;
  options.Fields = {{"m_TutorialInfo", Platform::ScriptTypes::Property(&TutorialInfoScript::SetTutorialInfo)}};
  // Only the object reference is carried over; the copy finds its button and makes its listener,
  // timer and heart beat in its own wake.
  options.Clone = [](const TutorialInfoScript& from, TutorialInfoScript& to) {
    to.SetTutorialInfo(Platform::ScriptTypes::CloneReference(from.TutorialInfoObject(), from, to));
  };
  Platform::ScriptTypes::Register<TutorialInfoScript>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
