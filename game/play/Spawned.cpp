/*
 * Keeps one class-wide tally of clones and a separate life clock in each clone. OnWake raises the
 * tally and OnRemoved lowers it, with m_Counted tying the two together per instance. OnFrame only
 * asks the scene to destroy an old clone; the tally falls when its removal arrives.
 */
#include "game/play/Spawned.h"

#include <string>
#include <utility>

#include "game/play/Spawner.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

namespace {

struct SpawnedState {
  int spawnedCount = 0;
};

SpawnedState& State() {
  return RQTools::ClassState<SpawnedState, &Spawned::ResetState>();
}

}  // namespace

bool Spawned::CanSpawn() {
  return State().spawnedCount < c_MaxSpawnedAllowed;
}

int Spawned::SpawnedCount() {
  return State().spawnedCount;
}

void Spawned::ResetState() {
  State().spawnedCount = 0;
}

void Spawned::OnWake() {
  RQBehaviour::OnWake();
  ++State().spawnedCount;
  // Lets OnRemoved leave the tally alone for a clone that never woke.
  m_Counted = true;
}

void Spawned::OnRemoved() {
  RQBehaviour::OnRemoved();
  // A reset between its wake and its removal has already put the count back.
  if (m_Counted && State().spawnedCount > 0) --State().spawnedCount;
  m_Counted = false;
}

void Spawned::OnFrame() {
  RQBehaviour::OnFrame();
  m_LifeTime += Platform::Time::DeltaTime();
  if (m_LifeTime <= c_MaxLifeTime) return;
  // The spawner can be gone before its clone, in which case the line is logged with an empty
  // context.
  const Spawner* spawner = m_Spawner.Get();
  RQTools::RQLog::LogWithContext(RQTools::LogCategory::c_Error,
                                 "Spawned.Update() - An object has been alive for too long, it's getting deleted (" +
                                     GameObject()->Name() + "). Click this message to find the Spawner",
                                 true, spawner != nullptr ? spawner->GameObject() : Platform::ObjectRef{});
  Platform::Scene::Destroy(GameObject());
}

void Spawned::RegisterScriptType() {
  Platform::ScriptTypeOptions<Spawned> options;
  // Copies nothing, so life time, spawner and the counted mark are not taken over from the source
  // clone.
  options.Clone = [](const Spawned&, Spawned&) {};
  Platform::ScriptTypes::Register<Spawned>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
