#pragma once
// Scene: creating, destroying and cloning scene objects, keeping trees across loads, loading scenes.
// SceneRegistry: the scenes that can be loaded, by name.
//
// Invariants: two scenes exist at any time: the loaded scene (at boot the empty c_BootSceneName) and the
// kept scene c_KeptSceneName, which holds the trees kept across loads and is searched like a loaded one.
// A root tree belongs to exactly one of them; new roots go to the loaded scene. Destroying an object
// destroys its subtree.
// Ownership: the world owns every object (World.h); these functions hand out handles (Ref.h). A scene's
// build function is copied out of the registry before it runs, so it may change the registry. Main
// thread only.
// Failures: error lines, nothing thrown (see each function); a scene build that throws is logged and
// what it made stays. Destroying an empty or dead handle does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayoutRevision.h"

namespace Platform {

class Prefab;

class Scene {
 public:
  static constexpr std::string_view c_BootSceneName = "Boot";
  static constexpr std::string_view c_KeptSceneName = "KeptAcrossLoads";

  // --- Objects ----------------------------------------------------------------------------------------
  // A new active object, appended to `parent`'s children, or a new root of the loaded scene when
  // `parent` is empty. A destroyed `parent` gives an error line and a root.
  static ObjectRef CreateObject(std::string name, ObjectRef parent = {});

  // Destroy destroys at the end of the current frame (or of the next frame, when called between frames);
  // the object stays alive until then. DestroyImmediate destroys during the call. Destroying an object
  // destroys its subtree: children before their parent, each child's subtree in child order, and on each
  // object its scripts in the order they were added. Each woken script gets OnDeactivated (when it was
  // active) and then OnRemoved; the handles of the whole subtree go empty once those callbacks have run.
  static void Destroy(ObjectRef object);
  static void Destroy(ScriptRef script);
  static void DestroyImmediate(ObjectRef object);
  static void DestroyImmediate(ScriptRef script);

  // --- Cloning ----------------------------------------------------------------------------------------
  // Defined in platform/content/SceneInstantiate.cpp, beside the registry of script types it needs, so
  // that the scene folder includes nothing of the content folder above it.
  // The clone of `original`: names, own active flags, layers, local placement and children, in child
  // order, and on each object the scripts in their order through their types' clone functions
  // (ScriptTypes.h). A script whose type has no clone function is left out with an error line. The
  // clone's root is named after the original with "(Clone)" appended; under `parent` it takes the
  // original's local placement, without one it is a root of the loaded scene at the original's world
  // position and rotation with its local scale. The whole tree is assembled before any of its scripts
  // wakes; then, if the clone is active in the hierarchy, they wake during the call, parents first and
  // each object's in order (otherwise when it becomes active). What the original's tree holds is read
  // when the call begins, so cloning an object under itself copies it once.
  // Empty, with an error line, when `original` is missing or destroyed, or when `parent` was given and
  // is destroyed.
  static ObjectRef Instantiate(ObjectRef original, ObjectRef parent = {});
  // A new instance of `prefab` (Prefab.h): the root Name() + "(Clone)" under `parent` (or a root), built
  // by the prefab's build function, then given the prefab's RootActive flag. An exception from the build is
  // logged, the partial tree destroyed at once and the result empty; so is a destroyed `parent`.
  static ObjectRef Instantiate(const Prefab& prefab, ObjectRef parent = {});

  // --- Keeping across loads ---------------------------------------------------------------------------
  // Keeping belongs to a root tree: this keeps the object's root's whole tree. A kept object parented
  // under a tree of the loaded scene makes that tree kept too; a kept object made a root stays kept.
  static void KeepAcrossLoads(ObjectRef object);

  // --- Loading ----------------------------------------------------------------------------------------
  // Carried out at the end of the frame, after the destructions: the loaded scene's roots are destroyed
  // (kept trees are not), the scene takes the new name and its build function runs; the scripts it adds
  // wake as they are added, as anywhere else. A later Load in the same frame replaces an earlier one. An
  // unknown name is refused at once with an error line; a name unregistered before the load is carried
  // out drops it, with an error line and nothing destroyed.
  static void Load(std::string name);
  static std::string ActiveSceneName();
  static bool IsLoadPending();

  // --- Looking around ---------------------------------------------------------------------------------
  static std::vector<ObjectRef> RootObjects();      // of the loaded scene, in order
  static std::vector<ObjectRef> KeptRootObjects();  // of the kept scene, in order
  static std::vector<ObjectRef> AllRootObjects();   // loaded scene first, then kept scene
  // Every T that GetScriptsInChildren<T>() of each of those roots gives, in that order: the search of
  // the whole world that the engine's passes make (cameras, colliders, bodies, the event dispatcher).
  // Kept from one call to the next while LayoutRevision::Graph() stays, which every change of what it
  // is computed from moves, so it always equals a fresh search; the list handed out never changes.
  template <class T>
  static std::shared_ptr<const std::vector<Ref<T>>> ActiveScripts();
  // The first object active in the hierarchy with exactly this name. The search order: the loaded
  // scene's roots in order, then the kept scene's; within each root tree depth first in child order,
  // a parent before its children (so a match deep in an earlier tree wins over one in a later root).
  // Inactive objects and their subtrees are not searched; neither is a root's tree being destroyed.
  static ObjectRef Find(std::string_view name);
  // Every object that Find would consider with this name, in that order.
  static std::vector<ObjectRef> FindAll(std::string_view name);
};

template <class T>
std::shared_ptr<const std::vector<Ref<T>>> Scene::ActiveScripts() {
  struct Kept {
    std::uint64_t Graph = 0;
    std::shared_ptr<const std::vector<Ref<T>>> Found;
  };
  static Kept& kept = *new Kept();  // never destroyed, so that a search during the program's exit works
  const std::uint64_t graph = LayoutRevision::Graph();
  if (kept.Found && kept.Graph == graph) return kept.Found;
  auto found = std::make_shared<std::vector<Ref<T>>>();
  for (const ObjectRef& root : AllRootObjects()) {
    const GameObject* object = root.Get();
    if (object == nullptr) continue;
    for (Ref<T>& script : object->GetScriptsInChildren<T>()) found->push_back(std::move(script));
  }
  kept.Found = std::move(found);
  kept.Graph = graph;
  return kept.Found;
}

class SceneRegistry {
 public:
  // Registers or replaces the scene `name`. `build` creates the scene's objects (it may be empty).
  static void Register(std::string name, std::function<void()> build);
  // What makes a scene's build at its first load: the build, or nothing when the scene cannot be made
  // (the maker writes why).
  using BuildMaker = std::function<std::optional<std::function<void()>>()>;
  // Registers or replaces the scene `name`, whose build `make` makes later, once: at the first
  // Scene::Load of the name (or Prepare). The name is registered from this call; a maker that gives
  // nothing unregisters it, and that load is then refused as the load of a name not registered is.
  static void RegisterOnLoad(std::string name, BuildMaker make);
  // Makes now the build of a scene registered with RegisterOnLoad, as its first load would; true when
  // `name` is registered afterwards.
  static bool Prepare(std::string_view name);
  static void Unregister(std::string_view name);
  static bool IsRegistered(std::string_view name);
  static std::vector<std::string> Names();  // sorted
  static void Clear();
};

}  // namespace Platform
