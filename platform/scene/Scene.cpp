/*
 * Forwards the static calls of Scene and SceneRegistry to the World that World::Get returns, and
 * keeps no state of its own. Destruction passes on a handle's id, while KeepAcrossLoads resolves
 * the handle to the object first. Names and functions taken by value are moved along rather than
 * copied again.
 */
#include "platform/scene/Scene.h"

#include <utility>

#include "platform/scene/World.h"

namespace Platform {

ObjectRef Scene::CreateObject(std::string name, ObjectRef parent) {
  return World::Get().CreateObject(std::move(name), parent);
}

void Scene::Destroy(ObjectRef object) {
  // The handle is not tested here, unlike in DestroyImmediate, so DestroyLater also receives the
  // id of an empty or dead one.
  World::Get().DestroyLater(object.Id());
}

void Scene::Destroy(ScriptRef script) {
  World::Get().DestroyLater(script.Id());
}

void Scene::DestroyImmediate(ObjectRef object) {
  // An empty or dead handle stops here, so a repeated call after the object is gone does nothing.
  if (object) World::Get().DestroyObjectNow(object.Id());
}

void Scene::DestroyImmediate(ScriptRef script) {
  if (script) World::Get().DestroyScriptNow(script.Id());
}

void Scene::KeepAcrossLoads(ObjectRef object) {
  if (GameObject* target = object.Get()) World::Get().KeepAcrossLoads(*target);
}

void Scene::Load(std::string name) {
  World::Get().RequestLoad(std::move(name));
}

std::string Scene::ActiveSceneName() {
  return World::Get().LoadedSceneName();
}

bool Scene::IsLoadPending() {
  return World::Get().IsLoadPending();
}

std::vector<ObjectRef> Scene::RootObjects() {
  // The flag picks the scene: false for the loaded one, true for the kept one.
  return World::Get().RootsOf(false);
}

std::vector<ObjectRef> Scene::KeptRootObjects() {
  return World::Get().RootsOf(true);
}

std::vector<ObjectRef> Scene::AllRootObjects() {
  // Scene::ActiveScripts takes its order from this list: with 3 loaded and 2 kept roots, the kept
  // ones land at indices 3 and 4.
  std::vector<ObjectRef> roots = RootObjects();
  for (const ObjectRef& root : KeptRootObjects())
    roots.push_back(root);
  return roots;
}

ObjectRef Scene::Find(std::string_view name) {
  return World::Get().Find(name);
}

std::vector<ObjectRef> Scene::FindAll(std::string_view name) {
  return World::Get().FindAll(name);
}

void SceneRegistry::Register(std::string name, std::function<void()> build) {
  World::Get().Register(std::move(name), std::move(build));
}

void SceneRegistry::RegisterOnLoad(std::string name, BuildMaker make) {
  World::Get().RegisterOnLoad(std::move(name), std::move(make));
}

bool SceneRegistry::Prepare(std::string_view name) {
  return World::Get().Prepare(name);
}

void SceneRegistry::Unregister(std::string_view name) {
  World::Get().Unregister(name);
}

bool SceneRegistry::IsRegistered(std::string_view name) {
  return World::Get().IsRegistered(name);
}

std::vector<std::string> SceneRegistry::Names() {
  return World::Get().RegisteredNames();
}

void SceneRegistry::Clear() {
  World::Get().ClearRegistry();
}

}  // namespace Platform
