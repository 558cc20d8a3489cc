/*
 * Ties a scene script to its component tree: each engine callback is passed to the container if
 * one was created, and nothing is created just to receive it. Waking records the script in the
 * instance counter and removal takes it off again, before the tree is shut down.
 */
#include "toolkit/core/component/RQBehaviour.h"

#include <typeinfo>

#include "platform/device/Application.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/component/ObjectCounter.h"

namespace RQTools {

RQObject& RQBehaviour::ComponentContainer() {
  if (!m_ComponentContainer) m_ComponentContainer = MakeRQ<RQObject>();
  return *m_ComponentContainer;
}

std::string RQBehaviour::CleanedName() const {
  return CleanObjectName(Name());
}

void RQBehaviour::CleanSceneObjectName() {
  if (auto object = GameObject()) object->SetName(CleanedName());
}

std::string RQBehaviour::CleanObjectName(std::string_view str) {
  std::string text(str);
  const auto cut = [&text](std::string_view marker, std::size_t length) {
    // "Door (Instance)" has 15 characters and becomes "Door"; "Door(Clone) 1" has 13, loses 7 and
    // becomes "Door(C".
    if (text.find(marker) != std::string::npos) text.resize(text.size() >= length ? text.size() - length : 0);
  };
  cut(" (Instance)", 11);
  cut("(Clone)", 7);
  cut("_iDevice", 8);
  return text;
}

void RQBehaviour::OnWake() {
  if (!Platform::Application::IsPlaying()) return;
  // Stored so that removal subtracts from the very type that was added.
  m_CountedType = Type::OfDynamic(typeid(*this), DynamicTypeName(), DynamicFullTypeName());
  ObjectCounter::AddInstance(m_CountedType);
}

void RQBehaviour::OnBegin() {}

void RQBehaviour::OnFrame() {
  if (const std::shared_ptr<RQObject> container = m_ComponentContainer) container->Update();
}

void RQBehaviour::OnPhysicsStep() {
  if (const std::shared_ptr<RQObject> container = m_ComponentContainer) container->FixedUpdate();
}

void RQBehaviour::OnLateFrame() {
  if (const std::shared_ptr<RQObject> container = m_ComponentContainer) container->LateUpdate();
}

void RQBehaviour::OnRemoved() {
  if (Platform::Application::IsPlaying() && m_CountedType) ObjectCounter::RemoveInstance(m_CountedType);
  m_CountedType = Type();
  if (const std::shared_ptr<RQObject> container = m_ComponentContainer) {
    // The member is still set during the shutdown, so a component that asks for the container gets
    // this one, not a new one.
    container->Shutdown();
    m_ComponentContainer.reset();
  }
}

}  // namespace RQTools
