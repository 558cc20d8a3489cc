/*
 * A one-shot timer that renews itself drives everything here: Initialize creates it and starts the
 * first delay, and OnTimerEnd refills the candidate list, plays at most one effect and starts the
 * next delay. The list is collected afresh for each draw, so between draws it holds the handles of
 * the last one, whose objects may have gone since.
 */
#include "game/play/RandomInteractiveFX.h"

#include <algorithm>

#include "game/camera/CameraController.h"
#include "game/data/DC_Launcher.h"
#include "game/data/SettingsTBL.h"
#include "game/map/CurrentMap.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveBaseObjective.h"
#include "game/map/InteractiveGroupObjective.h"
#include "game/map/LevelDesignTBL.h"
#include "game/play/GameManager.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

void RandomInteractiveFX::Initialize() {
  RQObject::Initialize();
  m_Timer = AddRQComponent<RQTools::RQTimer>(true);
  if (m_Timer) {
    // An end action run by a reset or shutdown would go through OnTimerEnd and start a new delay
    // in the middle of the teardown.
    m_Timer->SetCallOnEndAtReset(false);
    m_Timer->SetCallOnEndAtShutdown(false);
    m_Timer->SetOnEnd([this] { OnTimerEnd(); });
  }
  StartTimer();
}

void RandomInteractiveFX::StartTimer() {
  const float delay = GameManager::Range(&SettingsTBL::Instance()->RandomInteractiveFXTime, -1.0f);
  if (delay > 0.0f && m_Timer)
    m_Timer->StartTimer(delay, RQTools::ETimerStyle::Linear, true, RQTools::EDeltaTime::Scaled);
}

bool RandomInteractiveFX::ShowParticles() {
  return LevelDesignTBL::CanDisplayRandomInteractiveFX(CurrentMap::Map()) && !DC_Launcher::PreventRandomInteractiveFX();
}

void RandomInteractiveFX::OnTimerEnd() {
  if (ShowParticles()) {
    RefeshRandomableInteractive();
    if (!m_RandomableInteractive.empty()) {
      const int count = static_cast<int>(m_RandomableInteractive.size());
      // The clamp keeps the index inside the list whatever Range returns: with 3 candidates, a 3
      // would become 2.
      const int index = std::clamp(Platform::Random::Range(0, count), 0, count - 1);
      if (InteractiveObject* chosen = m_RandomableInteractive[static_cast<std::size_t>(index)].Get())
        chosen->PlayFX(EFx::InteractiveFinder, 1.0f);
    }
  }
  // Reached on every path, so a prevented draw or an empty list costs one effect and does not end
  // the rhythm.
  StartTimer();
}

void RandomInteractiveFX::RefeshRandomableInteractive() {
  m_RandomableInteractive.clear();
  const float margin = SettingsTBL::Instance()->RandomInteractiveFXScreenMargin;
  // A copy: playing an effect may make tappable objects, and nothing here must see the list move.
  const std::vector<Platform::Ref<HitableObject>> hitables = HitableObject::HitableObjects();
  for (const Platform::Ref<HitableObject>& hitableRef : hitables) {
    const HitableObject* hitable = hitableRef.Get();
    if (hitable == nullptr || !hitable->Enabled() || !hitable->GameObject()->ActiveInHierarchy()) continue;
    if (!hitable->HitableByUser()) continue;
    if (!CameraController::IsInScreen(hitable->GameObject()->WorldPosition(), {margin, margin})) continue;
    const std::vector<Platform::Ref<InteractiveObject>> interactives = hitable->FindInteractiveObjects();
    if (interactives.empty()) continue;
    // One match rejects the whole chain, while a dead handle is no reason to reject; such a handle
    // can therefore be drawn later, and OnTimerEnd then plays nothing.
    const bool excluded = std::any_of(interactives.begin(), interactives.end(), [](const Platform::Ref<InteractiveObject>& ref) {
      const InteractiveObject* interactive = ref.Get();
      if (interactive == nullptr) return false;
      if (dynamic_cast<const InteractiveGroupObjective*>(interactive) != nullptr) return true;
      const auto* objective = dynamic_cast<const InteractiveBaseObjective*>(interactive);
      return objective != nullptr && objective->Found();
    });
    if (excluded) continue;
    // Each handle is an entry of its own: chains of 3 and 1 give four entries, so the first
    // tappable object is hinted at three times as often.
    m_RandomableInteractive.insert(m_RandomableInteractive.end(), interactives.begin(), interactives.end());
  }
}

}  // namespace DEZuri
