/*
 * Prepares a trigger volume at wake, then removes spawned objects that enter it. OnWake looks for
 * colliders in steps, each tried only when the one before gave nothing, and then applies the
 * trigger flag and the layer to the result. OnTriggerEnter climbs from the collider that entered
 * to the object to destroy.
 */
#include "game/play/DestroyZone.h"

#include <string>
#include <utility>
#include <vector>

#include "game/data/ERoot.h"
#include "game/map/ComponentHelper.h"
#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

void DestroyZone::OnWake() {
  RQBehaviour::OnWake();
  const Platform::ObjectRef self = GameObject();
  std::vector<Platform::Ref<Platform::Collider>> colliders = self->GetScripts<Platform::Collider>();
  if (colliders.empty()) {
    if (const auto found =
            ComponentHelper::FindInChildrenOrCreateOnRenderer<Platform::Collider, Platform::BoxCollider>(self, false))
      colliders.push_back(found);
  }
  if (colliders.empty()) {
    if (const auto made = self->AddScript<Platform::BoxCollider>()) colliders.push_back(made->SelfRef<Platform::Collider>());
    RQTools::RQLog::Log(RQTools::LogCategory::c_Error, "DestroyZone.Awake() failed - there is no collider, creating a default one");
  }
  for (const auto& collider : colliders)
    if (Platform::Collider* target = collider.Get()) target->SetIsTrigger(true);
  RQTools::EngineExtensions::SetLayer(self, static_cast<int>(ELayer::DestroyZone), true);
}

void DestroyZone::OnTriggerEnter(const Platform::Ref<Platform::Collider>& other) {
  RQBehaviour::OnTriggerEnter(other);
  const Platform::Collider* collider = other.Get();
  if (collider == nullptr) return;
  const int spawned = static_cast<int>(ELayer::Spawned);
  Platform::ObjectRef top = collider->GameObject();
  // The collider's own object decides: one on another layer is ignored even when its parent is on
  // Spawned.
  if (!top || top->Layer() != spawned) return;
  // Climbs while the parent is still on Spawned. For a wheel under a car under a holder on another
  // layer, it stops at the car, so the holder and its other children survive.
  for (Platform::ObjectRef parent = top->Parent(); parent && parent->Layer() == spawned; parent = parent->Parent())
    top = parent;
  Platform::Scene::Destroy(top);
}

void DestroyZone::RegisterScriptType() {
  Platform::ScriptTypeOptions<DestroyZone> options;
  // Nothing to copy: the class has no fields, and a clone sets up its colliders at its own wake.
  options.Clone = [](const DestroyZone&, DestroyZone&) {};
  Platform::ScriptTypes::Register<DestroyZone>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
