/*
 * Adds velocity times frame time to the object's world position each frame, so the speed does not
 * depend on the frame rate.
 */
#include "game/play/Drift.h"

#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

void Drift::OnFrame() {
  RQBehaviour::OnFrame();
  Platform::GameObject* object = GameObject().Get();
  if (object == nullptr) return;
  const float dt = Platform::Time::DeltaTime();
  // With time stopped the position is not written at all.
  if (dt <= 0.0f) return;
  // A velocity of 2 along x and a 0.02 second frame move it 0.04.
  object->SetWorldPosition(object->WorldPosition() + m_Velocity * dt);
}

void Drift::RegisterScriptType() {
  Platform::ScriptTypeOptions<Drift> options;
  options.Fields = {{"m_Velocity", Platform::ScriptTypes::Member(&Drift::m_Velocity)}};
  options.Clone = [](const Drift& from, Drift& to) { to.m_Velocity = from.m_Velocity; };
  Platform::ScriptTypes::Register<Drift>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
