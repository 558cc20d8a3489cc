/*
 * Runs a timed animation from a timer created at wake. StartAnimation starts that timer, whose
 * values go to the virtual SetAnimationValue and whose end goes to End, so a subclass supplies
 * only the visible effect.
 */
#include "game/play/GameAnimation.h"

#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

void GameAnimation::OnWake() {
  RQBehaviour::OnWake();
  m_AnimationTimer = ComponentContainer().AddRQComponent<RQTools::RQTimer>(true);
  if (m_AnimationTimer) {
    m_AnimationTimer->SetSetValue([this](float t) { SetAnimationValue(t); });
    m_AnimationTimer->SetOnEnd([this] { End(); });
  }
  if (m_DeactivateAtAwake) GameObject()->SetActive(false);
  // Follows the hiding, so with both flags set the timer starts on a hidden object and advances
  // only once the object is shown.
  if (m_AnimateAtStart) StartAnimation();
}

bool GameAnimation::StartAnimation() {
  // A running animation is left to finish and not restarted. Before the wake there is no timer
  // yet, so the answer is false too.
  if (!m_AnimationTimer || m_AnimationTimer->IsRunning()) return false;
  m_AnimationTimer->StartTimer(m_AnimationTime, RQTools::ETimerStyle::Linear, true, RQTools::EDeltaTime::Scaled);
  return true;
}

// The subclass hook runs first, then the hiding, then the action; the action therefore finds the
// object already hidden and may show it again.
void GameAnimation::End() {
  OnAnimationEnd();
  if (m_DeactivateAtAnimEnd) {
    if (const Platform::ObjectRef object = GameObject()) object->SetActive(false);
  }
  if (m_OnEnd) {
    // A copy, so that the action may replace or clear itself.
    const EndAction onEnd = m_OnEnd;
    onEnd();
  }
}

void GameAnimation::RegisterScriptType() {
  Platform::ScriptTypeOptions<GameAnimation> options;
  options.Fields = {
      {"m_AnimationTime", Platform::ScriptTypes::Member(&GameAnimation::m_AnimationTime)},
      {"m_DeactivateAtAwake", Platform::ScriptTypes::Member(&GameAnimation::m_DeactivateAtAwake)},
      {"m_AnimateAtStart", Platform::ScriptTypes::Member(&GameAnimation::m_AnimateAtStart)},
      {"m_DeactivateAtAnimEnd", Platform::ScriptTypes::Member(&GameAnimation::m_DeactivateAtAnimEnd)},
  };
  options.Clone = [](const GameAnimation& from, GameAnimation& to) {
    to.m_AnimationTime = from.m_AnimationTime;
    to.m_DeactivateAtAwake = from.m_DeactivateAtAwake;
    to.m_AnimateAtStart = from.m_AnimateAtStart;
    to.m_DeactivateAtAnimEnd = from.m_DeactivateAtAnimEnd;
  };
  Platform::ScriptTypes::Register<GameAnimation>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
