/*
 * Answers simple questions about an object from its own fields and passes changes of activity,
 * parent, sibling order and scripts to the World. Related objects are linked by raw pointers
 * inside and leave as ObjectRef handles made by RefOf. Questions that depend on the whole tree,
 * such as the root or the scene name, also go to the World.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <string>

#include "platform/device/Console.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {

constexpr int c_LastLayer = 31;

// Null becomes an empty handle, so Parent() needs no test of its own for an object without a
// parent.
ObjectRef RefOf(GameObject* object) noexcept {
  return object != nullptr ? Detail::RefAccess::Make(object->Id(), object) : ObjectRef{};
}

}  // namespace

GameObject::GameObject(std::uint64_t id, std::string name) : m_Id(id), m_Name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  World::Get().SetActive(*this, active);
}

bool GameObject::ActiveInHierarchy() const noexcept {
  return m_ActiveInHierarchy;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > c_LastLayer) {
    Console::Write(ELogLevel::Error,
                   "SetLayer: layer " + std::to_string(layer) + " of '" + m_Name + "' is outside 0..31",
                   RefOf(this));
    return;
  }
  m_Layer = layer;
}

ObjectRef GameObject::Parent() const noexcept {
  return RefOf(m_Parent);
}

std::vector<ObjectRef> GameObject::Children() const {
  std::vector<ObjectRef> children;
  children.reserve(m_Children.size());
  for (GameObject* child : m_Children)
    children.push_back(RefOf(child));
  return children;
}

ObjectRef GameObject::Child(std::size_t index) const noexcept {
  return index < m_Children.size() ? RefOf(m_Children[index]) : ObjectRef{};
}

ObjectRef GameObject::FindChild(std::string_view name) const {
  // Looks at direct children only, and the first match in sibling order wins when names repeat.
  const auto it = std::find_if(m_Children.begin(), m_Children.end(),
                               [name](const GameObject* c) { return c->m_Name == name; });
  return it == m_Children.end() ? ObjectRef{} : RefOf(*it);
}

ObjectRef GameObject::Root() const noexcept {
  return RefOf(&World::Get().RootOf(*this));
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const noexcept {
  // Starts at the parent, so an object is not its own descendant.
  for (const GameObject* object = m_Parent; object != nullptr; object = object->m_Parent) {
    if (object == &ancestor) return true;
  }
  return false;
}

std::size_t GameObject::SiblingIndex() const noexcept {
  return World::Get().SiblingIndexOf(*this);
}

void GameObject::SetSiblingIndex(int index) {
  // Negatives become 0 before the cast; otherwise -1 would turn into the largest size_t, the value
  // SetAsLastSibling passes for the end.
  World::Get().MoveAmongSiblings(*this, index < 0 ? 0 : static_cast<std::size_t>(index));
}

void GameObject::SetAsLastSibling() {
  World::Get().MoveAmongSiblings(*this, static_cast<std::size_t>(-1));
}

void GameObject::SetParent(ObjectRef parent, bool worldPositionStays) {
  World::Get().SetParent(*this, parent, worldPositionStays);
}

std::string GameObject::SceneName() const {
  return World::Get().SceneNameOf(*this);
}

bool GameObject::IsKeptAcrossLoads() const noexcept {
  // The flag is read from the root, so a child answers as its root does.
  return World::Get().RootOf(*this).m_KeptScene;
}

std::vector<ScriptRef> GameObject::Scripts() const {
  return GetScripts<Script>();
}

std::size_t GameObject::ScriptCount() const noexcept {
  // Scripts marked m_Removing can still be in the list, so its size would count too many.
  return static_cast<std::size_t>(
      std::count_if(m_Scripts.begin(), m_Scripts.end(), [](const Script* s) { return !s->m_Removing; }));
}

void GameObject::AttachScript(std::unique_ptr<Script> script) {
  World::Get().AttachScript(*this, std::move(script));
}

}  // namespace Platform
