/*
 * Builds the scene objects that sort a group's sounds by state and keeps the list of its elements.
 * The constructors share Build, which names the group's object from the key, so the key is set
 * before it runs. Elements join and leave through AudioElement, which also moves their objects
 * between the roots.
 */
#include "toolkit/sound/audio/AudioGroup.h"

#include <algorithm>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/sound/audio/AudioElement.h"

namespace RQTools {

namespace {

Platform::ObjectRef MakeRoot(const char* name, const Platform::ObjectRef& parent) {
  Platform::ObjectRef root = Platform::Scene::CreateObject(name, parent);
  root->SetWorldPosition({});
  return root;
}

}  // namespace

AudioGroup::AudioGroup() {
  Build({});
}

AudioGroup::AudioGroup(Platform::ObjectRef root) {
  Build(root);
}

AudioGroup::AudioGroup(Value reference) : m_Ref(std::move(reference)) {
  Build({});
}

AudioGroup::AudioGroup(Value reference, Platform::ObjectRef root) : m_Ref(std::move(reference)) {
  Build(root);
}

void AudioGroup::Build(const Platform::ObjectRef& root) {
  m_Root = Platform::Scene::CreateObject(m_Ref.IsNull() ? std::string("AudioGroup") : m_Ref.ToString());
  m_Root->SetWorldPosition({});
  // World placement is kept, so the group stays at world zero even under a parent placed
  // elsewhere; without a parent it stays at the top of the scene.
  if (root) m_Root->SetParent(root, true);
  m_Playing = MakeRoot("Playing", m_Root);
  m_Loaded = MakeRoot("Loaded", m_Root);
  m_Empty = MakeRoot("Empty", m_Root);
  m_Paused = MakeRoot("Paused", m_Root);
}

void AudioGroup::AddElement(std::shared_ptr<AudioElement> element) {
  // Null is ignored, but a duplicate is not detected; AudioElement::Initialize avoids one by
  // comparing groups first.
  if (element) m_Elements.push_back(std::move(element));
}

void AudioGroup::RemoveElement(const AudioElement* element) {
  const auto it = std::find_if(m_Elements.begin(), m_Elements.end(),
                               [element](const std::shared_ptr<AudioElement>& e) { return e.get() == element; });
  // An element not in the list changes nothing; otherwise the group gives up its share in the
  // element's ownership.
  if (it != m_Elements.end()) m_Elements.erase(it);
}

void AudioGroup::SetRoot(const Platform::ObjectRef& root) {
  if (m_Root) m_Root->SetParent(root, true);
}

void AudioGroup::SetName(std::string name) {
  if (m_Root) m_Root->SetName(std::move(name));
}

}  // namespace RQTools
