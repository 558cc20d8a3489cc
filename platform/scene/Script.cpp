/*
 * Gives a script its object and id before the derived constructor runs: AttachScope puts both in
 * one pending slot and the Script constructor takes them from there. SetEnabled on an attached
 * script goes on to World.
 */
#include "platform/scene/Script.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {

// The object and id that the next Script constructor takes; set by AttachScope around AddScript.
struct PendingAttach {
  GameObject* Object = nullptr;
  std::uint64_t Id = 0;
};

PendingAttach s_Pending;

}  // namespace

Script::Script() noexcept : m_Object(s_Pending.Object), m_Id(s_Pending.Id) {
  // Emptied at once, so a script built directly inside this one's constructor gets no object and
  // id 0.
  s_Pending = {};
}

Script::~Script() = default;

ObjectRef Script::GameObject() const noexcept {
  return m_Object != nullptr ? Detail::RefAccess::Make(m_Object->Id(), m_Object) : ObjectRef{};
}

std::string Script::Name() const {
  return m_Object != nullptr ? m_Object->Name() : std::string();
}

void Script::SetEnabled(bool enabled) {
  if (m_Object == nullptr) {
    m_Enabled = enabled;
    return;
  }
  World::Get().SetEnabled(*this, enabled);
}

namespace Detail {

AttachScope::AttachScope(::Platform::GameObject& target)
    : m_PreviousObject(s_Pending.Object), m_PreviousId(s_Pending.Id) {
  World& world = World::Get();
  world.Enter();
  s_Pending = PendingAttach{&target, world.NextId()};
}

AttachScope::~AttachScope() {
  // Nested scopes unwind to whatever was pending before them.
  s_Pending = PendingAttach{m_PreviousObject, m_PreviousId};
  World::Get().Leave();
}

}  // namespace Detail

}  // namespace Platform
