/*
 * Passes the hit to the base class first, then sets the active state of the listed objects and
 * last that of its own. ActivateOthers does the middle part alone, so it can run without a hit and
 * without changing the own object.
 */
#include "game/map/InteractiveActivator.h"

#include <utility>

#include "game/map/MapObjectFields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

void InteractiveActivator::OnHit(bool restore) {
  InteractiveObject::OnHit(restore);
  ActivateOthers(restore);
  // The own object comes last: with m_SelfState false, the others are already switched when this
  // one goes inactive.
  if (const Platform::ObjectRef self = GameObject()) self->SetActive(m_SelfState);
}

void InteractiveActivator::ActivateOthers(bool restore) {
  for (const Platform::ObjectRef& other : m_Others) {
    if (!other) continue;
    other->SetActive(m_OthersState);
    if (m_OthersState && restore)
      for (const auto& system : other->GetScriptsInChildren<Platform::ParticleSystem>(true))
        if (system) system->Stop();
  }
}

void InteractiveActivator::RegisterScriptType() {
  Platform::ScriptTypeOptions<InteractiveActivator> options;
  MapObjectFields::Object(options);
  options.Fields.push_back({"m_OthersState", Platform::ScriptTypes::Member(&InteractiveActivator::m_OthersState)});
  options.Fields.push_back({"m_Others", Platform::ScriptTypes::Member(&InteractiveActivator::m_Others)});
  options.Fields.push_back({"m_SelfState", Platform::ScriptTypes::Member(&InteractiveActivator::m_SelfState)});
  options.Clone = [](const InteractiveActivator& from, InteractiveActivator& to) {
    MapObjectFields::CopyObject(from, to);
    to.m_OthersState = from.m_OthersState;
    // m_Others starts with one empty entry, which would stay ahead of the copied ones without this
    // clear.
    to.m_Others.clear();
    for (const Platform::ObjectRef& other : from.m_Others)
      to.m_Others.push_back(Platform::ScriptTypes::CloneReference(other, from, to));
    to.m_SelfState = from.m_SelfState;
  };
  Platform::ScriptTypes::Register<InteractiveActivator>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
