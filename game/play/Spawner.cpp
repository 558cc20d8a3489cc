/*
 * OnWake prepares the templates and the shuffle bag once; after that StartTimer and OnTimerEnd
 * keep each other going, with a spawn in between when the cap allows it. The bag holds indices
 * into m_SpawnableObjects, not the objects, so the list should keep its order and length after the
 * wake. The root object is class-wide: all spawners put their clones under the same one, made by
 * whichever spawns first.
 */
#include "game/play/Spawner.h"

#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "game/data/ERoot.h"
#include "game/map/ComponentHelper.h"
#include "game/play/Spawned.h"
#include "platform/content/ScriptTypes.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

namespace {

struct SpawnerState {
  Platform::ObjectRef spawnedRoot;
};

SpawnerState& State() {
  return RQTools::ClassState<SpawnerState, &Spawner::ResetState>();
}

}  // namespace

Platform::ObjectRef Spawner::SpawnedRoot() {
  return State().spawnedRoot;
}

void Spawner::ResetState() {
  State().spawnedRoot = {};
}

void Spawner::OnWake() {
  RQBehaviour::OnWake();
  // The default list holds one empty reference and so does not count as empty: such a spawner runs
  // its timer, and SpawnRandomObject gives up at the empty template.
  if (m_SpawnableObjects.empty()) {
    SetEnabled(false);
    return;
  }
  m_Random = ComponentContainer().AddRQComponent<RQTools::IntBufferedRandom>(true);
  if (m_Random) m_Random->AddValueRange(0, static_cast<int>(m_SpawnableObjects.size()), 1);
  m_Timer = ComponentContainer().AddRQComponent<RQTools::RQTimer>(true);
  if (m_Timer) {
    // An end call at shutdown would spawn a clone and start the timer again during the teardown.
    m_Timer->SetCallOnEndAtShutdown(false);
    m_Timer->SetOnEnd([this] { OnTimerEnd(); });
  }
  // Can come before the templates are prepared: the interval is at least the timer's minimum, so
  // the end does not fall inside this call and the first clone comes from a finished template.
  StartTimer();
  for (const Platform::ObjectRef& spawnable : m_SpawnableObjects) {
    if (!spawnable) continue;
    ComponentHelper::FindInChildrenOrCreateOnRenderer<Platform::Collider, Platform::BoxCollider>(spawnable, true);
    if (const auto body = ComponentHelper::FindInChildrenOrCreateOnRenderer<Platform::Rigidbody>(spawnable, true))
      body->SetIsKinematic(true);
    RQTools::EngineExtensions::SetLayer(spawnable, static_cast<int>(ELayer::Spawned), true);
    spawnable->SetActive(false);
  }
}

void Spawner::StartTimer() {
  if (!m_Timer) return;
  const float spread = m_SpawnRate * m_SpawnDeviationPercent;
  const float t = Platform::Random::Value();
  // With a rate of 2 and a deviation of 0.25 the spread is 0.5: t = 0 gives 1.5 s, t = 0.5 gives 2
  // s and t = 1 gives 2.5 s.
  float interval = m_SpawnRate + (-spread + (spread + spread) * t);
  // An interval of 0 or less would end inside its start and spawn again at once, without end.
  if (!(interval >= RQTools::RQTimer::c_MinimumTime)) {
    if (!m_IntervalWarned) {
      m_IntervalWarned = true;
      RQTools::RQLog::LogWithContext(
          RQTools::LogCategory::c_Warning,
          fmt::format("Spawner.StartTimer() - {}: a spawn interval of {} s is below {} s (rate {}, deviation {}), "
                      "raised to it",
                      GameObject()->Name(), interval, RQTools::RQTimer::c_MinimumTime, m_SpawnRate,
                      m_SpawnDeviationPercent),
          true, GameObject());
    }
    // A rate of 1 with a deviation of 1.5 gets here when t is 0, as 1 - 1.5 is -0.5. A NaN
    // interval does too, because the test is a negated >=.
    interval = RQTools::RQTimer::c_MinimumTime;
  }
  m_Timer->StartTimer(interval, RQTools::ETimerStyle::Linear, true, RQTools::EDeltaTime::Scaled);
}

void Spawner::OnTimerEnd() {
  if (Spawned::CanSpawn()) SpawnRandomObject();
  // Started again even when the cap blocked the spawn, so spawning resumes by itself once enough
  // clones are removed.
  StartTimer();
}

void Spawner::SpawnRandomObject() {
  if (!m_Random || m_Random->IsEmpty()) return;
  const int index = m_Random->DrawValue();
  // Guards against a list shortened since the bag was filled; this turn then spawns nothing and
  // the timer carries on.
  if (index < 0 || static_cast<std::size_t>(index) >= m_SpawnableObjects.size()) return;
  const Platform::ObjectRef spawnable = m_SpawnableObjects[static_cast<std::size_t>(index)];
  if (!spawnable) return;
  const Platform::ObjectRef clone = Platform::Scene::Instantiate(spawnable);
  if (!clone) return;
  // The template was hidden at the wake, so its copy has to be switched on here.
  clone->SetActive(true);
  clone->SetWorldPosition(GameObject()->WorldPosition());
  // The clone sits under the shared root, not under this spawner, and may outlive it, so it is
  // given a handle.
  clone->AddScriptPrepared<Spawned>([this](Spawned& spawned) { spawned.SetSpawner(SelfRef<Spawner>()); });
  clone->SetLocalRotation(Platform::Euler({0.0f, 0.0f, m_RotationZ}));
  SpawnerState& state = State();
  // The handle is empty again once its scene has gone, so the next spawn makes a new root.
  if (!state.spawnedRoot) state.spawnedRoot = Platform::Scene::CreateObject("SpawnedRoot");
  clone->SetParent(state.spawnedRoot, true);
}

void Spawner::RegisterScriptType() {
  Platform::ScriptTypeOptions<Spawner> options;
  options.Fields = {
      {"m_SpawnableObjects", Platform::ScriptTypes::Member(&Spawner::m_SpawnableObjects)},
      {"m_SpawnRate", Platform::ScriptTypes::Member(&Spawner::m_SpawnRate)},
      {"m_SpawnDeviationPercent", Platform::ScriptTypes::Member(&Spawner::m_SpawnDeviationPercent)},
      {"m_RotationZ", Platform::ScriptTypes::Member(&Spawner::m_RotationZ)},
  };
  options.Clone = [](const Spawner& from, Spawner& to) {
    // The target starts with the default empty reference; without the clear, two templates would
    // arrive as three entries. The timer, the bag and the warning mark are not copied, since the
    // copy's own wake makes its timer and bag.
    to.m_SpawnableObjects.clear();
    for (const Platform::ObjectRef& spawnable : from.m_SpawnableObjects)
      to.m_SpawnableObjects.push_back(Platform::ScriptTypes::CloneReference(spawnable, from, to));
    to.m_SpawnRate = from.m_SpawnRate;
    to.m_SpawnDeviationPercent = from.m_SpawnDeviationPercent;
    to.m_RotationZ = from.m_RotationZ;
  };
  Platform::ScriptTypes::Register<Spawner>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
