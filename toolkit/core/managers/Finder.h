#pragma once
// Finder: scene searches by object name, and the registry of named root objects (static). One
// GameObject is both the scene object and its node in the scene graph, so every search takes and
// returns Platform::ObjectRef; where callers know two names for one search (the SceneObject and the
// Transform forms) both are kept and behave the same.
// Invariants: a root that is empty or destroyed counts as missing. Downward searches visit inactive
// objects too (except FindTransformsCA); the root itself is a candidate only with `considerRoot`.
// The contains kinds (suffix C) match a name that contains `objName`.
// Ownership: the engine owns the objects; results and registry entries are handles, which test as
// empty once their object is destroyed. The registry is class-wide (reset through ClassResets).
// Main thread only.
// Failures: searches are silent: nothing found gives an empty handle or an empty list. Only
// FindInChildren, FindAllSceneObjectsIn and the registry's checks log (red, on Error).

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/component/Recycler.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

class Finder {
 public:
  using ObjectRef = Platform::ObjectRef;
  using ObjectList = std::vector<ObjectRef>;

  // --- Exact, downward (single result) ---------------------------------------------------------------
  // A missing root falls back to the whole scene: the first active object named exactly `objName`
  // (Platform::Scene::Find, also for the contains kinds). At every level a direct child wins over
  // deeper matches; among deeper matches the first in child order, depth first, wins.
  static ObjectRef FindSceneObject(const ObjectRef& rootParent, std::string_view objName);
  static ObjectRef FindSceneObject(const ObjectRef& rootParent, std::string_view objName, bool considerRoot);
  static ObjectRef FindTransform(const ObjectRef& rootParent, std::string_view objName);
  static ObjectRef FindTransform(const ObjectRef& rootParent, std::string_view objName, bool considerRoot);
  // The exact search below `tr`'s parent (the parent itself excluded): finds `tr`, its siblings and
  // their descendants. A node without a parent searches the whole scene.
  static ObjectRef FindBrother(const ObjectRef& tr, std::string_view objName);

  // --- Contains, downward (single result) ------------------------------------------------------------
  // The root that `considerRoot` admits is still tested for equality.
  static ObjectRef FindSceneObjectC(const ObjectRef& rootParent, std::string_view objName, bool considerRoot);
  static ObjectRef FindTransformC(const ObjectRef& rootParent, std::string_view objName, bool considerRoot);
  static ObjectRef FindBrotherC(const ObjectRef& tr, std::string_view objName);

  // --- Upward (single result) ------------------------------------------------------------------------
  // The node itself, its siblings, then each ancestor and that ancestor's siblings, nearest first.
  // The two-argument "Straight" forms are this search as well (siblings included).
  static ObjectRef FindSceneObjectUpward(const ObjectRef& rootParent, std::string_view objName);
  static ObjectRef FindSceneObjectUpwardStraight(const ObjectRef& rootParent, std::string_view objName);
  static ObjectRef FindTransformUpwardStraight(const ObjectRef& rootParent, std::string_view objName);
  static ObjectRef FindSceneObjectUpwardC(const ObjectRef& rootParent, std::string_view objName);
  static ObjectRef FindSceneObjectUpwardStraightC(const ObjectRef& rootParent, std::string_view objName);
  static ObjectRef FindTransformUpwardStraightC(const ObjectRef& rootParent, std::string_view objName);

  // --- Straight (ancestors only, nearest first; the node itself only with considerRoot) --------------
  static ObjectRef FindSceneObjectUpwardStraight(const ObjectRef& rootParent, std::string_view objName,
                                                 bool considerRoot);
  static ObjectRef FindTransformUpwardStraight(const ObjectRef& rootParent, std::string_view objName,
                                               bool considerRoot);
  static ObjectRef FindSceneObjectUpwardStraightC(const ObjectRef& rootParent, std::string_view objName,
                                                  bool considerRoot);
  static ObjectRef FindTransformUpwardStraightC(const ObjectRef& rootParent, std::string_view objName,
                                                bool considerRoot);

  // --- Plural (discovery order; a missing root gives an empty list) ----------------------------------
  // Every match below the root in depth-first pre-order, the root first (once) when `considerRoot`
  // and it matches.
  static ObjectList FindSceneObjects(const ObjectRef& rootParent, std::string_view objName,
                                     bool considerRoot);
  static ObjectList FindTransforms(const ObjectRef& rootParent, std::string_view objName, bool considerRoot);
  static ObjectList FindSceneObjectsC(const ObjectRef& rootParent, std::string_view objName,
                                      bool considerRoot);
  static ObjectList FindTransformsC(const ObjectRef& rootParent, std::string_view objName, bool considerRoot);
  // The contains search among objects whose own active flag is set: an inactive root gives nothing,
  // and no inactive object is tested or descended into.
  static ObjectList FindTransformsCA(const ObjectRef& rootParent, std::string_view objName,
                                     bool considerRoot);
  // The root (with `considerRoot`) and then every ancestor that matches, nearest first.
  static ObjectList FindSceneObjectsUpward(const ObjectRef& rootParent, std::string_view objName,
                                           bool considerRoot);
  static ObjectList FindTransformsUpward(const ObjectRef& rootParent, std::string_view objName,
                                         bool considerRoot);
  static ObjectList FindSceneObjectsUpwardC(const ObjectRef& rootParent, std::string_view objName,
                                            bool considerRoot);
  static ObjectList FindTransformsUpwardC(const ObjectRef& rootParent, std::string_view objName,
                                          bool considerRoot);

  // --- Hierarchy ---------------------------------------------------------------------------------------
  // The object and all its ancestors, nearest first; empty for a missing object.
  static ObjectList FindParents(const ObjectRef& rootParent);
  // The top-most ancestor; the node itself when it has no parent; empty for a missing node.
  static ObjectRef FindRootParent(const ObjectRef& child);
  // The first direct child named `objName`. A missing parent or no such child writes an error line.
  static ObjectRef FindInChildren(const ObjectRef& rootParent, std::string_view objName);
  // The root and every descendant active in the hierarchy, depth first, the root first (nothing when
  // the root itself is inactive in the hierarchy). A missing root writes an error line and gives no
  // list at all, unlike an empty one.
  static std::optional<ObjectList> FindAllSceneObjectsIn(const ObjectRef& root);
  // The number of objects in the subtree, `t` included; 0 for a missing node.
  static std::size_t CountNodesRecursively(const ObjectRef& t);

  // --- Scripts on found objects --------------------------------------------------------------------------
  // The first T on the exact match (the root a candidate only with `considerRoot`); the one-argument
  // form searches the whole scene. Empty when nothing matches or the match holds no T.
  template <class T>
  static Platform::Ref<T> FindComponent(const ObjectRef& root, std::string_view objName) {
    return FindComponent<T>(root, objName, false);
  }
  template <class T>
  static Platform::Ref<T> FindComponent(const ObjectRef& root, std::string_view objName, bool considerRoot) {
    return FirstScriptOn<T>(FindTransform(root, objName, considerRoot));
  }
  template <class T>
  static Platform::Ref<T> FindComponent(std::string_view objName) {
    return FindComponent<T>(ObjectRef{}, objName, false);
  }
  // The same with the contains search, the root not considered.
  template <class T>
  static Platform::Ref<T> FindComponentC(const ObjectRef& root, std::string_view objName) {
    return FirstScriptOn<T>(FindTransformC(root, objName, false));
  }
  // Every T on the exact match and its descendants (inactive ones only with `includeInactive`).
  template <class T>
  static std::vector<Platform::Ref<T>> FindComponents(const ObjectRef& root, std::string_view objName) {
    return FindComponents<T>(root, objName, false);
  }
  template <class T>
  static std::vector<Platform::Ref<T>> FindComponents(const ObjectRef& root, std::string_view objName,
                                                      bool includeInactive);
  // Every T level by level: the root's own (with `considerRoot`), then its children's, and so on
  // down to `maxDepth` levels below the root; each level in child order. 0 gives at most the root's.
  template <class T>
  static std::vector<Platform::Ref<T>> FindComponents(const ObjectRef& root, int maxDepth, bool considerRoot);
  // The first T on the child's object, else on its nearest ancestor that has one.
  template <class T>
  static Platform::Ref<T> FindComponentInDirectParents(const ObjectRef& child) {
    Platform::GameObject* object = child.Get();
    return object != nullptr ? object->GetScriptInParent<T>() : Platform::Ref<T>{};
  }

  // --- Named roots ---------------------------------------------------------------------------------------
  // The registry maps a key (any Value, usually a string) to a root object; a key's text
  // (Value::ToString) is the name of the object FindRoot and CreateRoot give. Entries whose object was
  // destroyed stay until FindRoot replaces them or RemoveRoot removes them, so FindRoot heals the
  // registry after a scene load destroyed a root.
  // Stores `root` under `rootRef`, replacing any entry; no checks.
  static void AddRoot(const Value& rootRef, const ObjectRef& root);
  // Removes the entry; a null key or a key not registered writes an error line.
  static void RemoveRoot(const Value& rootRef);
  // The registered root when alive; else the first active object named after the key's text
  // anywhere in the scene, else a new empty object of that name (not kept across loads); either is
  // registered under the key. A null key writes the validity line and gives an empty handle.
  static ObjectRef FindRoot(const Value& rootRef);
  // Empties the registry; the objects stay.
  static void ClearRoots();
  // Parents `obj` under FindRoot(rootRef), keeping its local placement; returns the root.
  static ObjectRef PushToRoot(const Value& rootRef, const ObjectRef& obj);
  // A new empty object named after the key's text, registered under the key without searching the
  // scene (replacing any entry).
  static ObjectRef CreateRoot(const Value& rootRef);
  // Destroys FindRoot(rootRef)'s object at the end of the frame, then removes the entry.
  static void DestroyRoot(const Value& rootRef);
  // The same, destroying at once.
  static void DestroyRootImmediate(const Value& rootRef);

  // Forgets every entry, as at start-up (tests).
  static void ResetState();

 private:
  template <class T>
  static Platform::Ref<T> FirstScriptOn(const ObjectRef& object) {
    Platform::GameObject* found = object.Get();
    return found != nullptr ? found->GetScript<T>() : Platform::Ref<T>{};
  }
  template <class T>
  static void AppendScripts(const Platform::GameObject& object, std::vector<Platform::Ref<T>>& into) {
    for (Platform::Ref<T>& script : object.GetScripts<T>())
      into.push_back(std::move(script));
  }
};

// ---------------------------------------------------------------------------------------------

template <class T>
std::vector<Platform::Ref<T>> Finder::FindComponents(const ObjectRef& root, std::string_view objName,
                                                     bool includeInactive) {
  Platform::GameObject* match = FindTransform(root, objName).Get();
  if (match == nullptr) return {};
  return match->GetScriptsInChildren<T>(includeInactive);
}

template <class T>
std::vector<Platform::Ref<T>> Finder::FindComponents(const ObjectRef& root, int maxDepth, bool considerRoot) {
  Platform::GameObject* rootObject = root.Get();
  if (rootObject == nullptr) return {};

  // Work lists come from the pool: this search runs in per-frame code.
  auto result = Recycler::Create<std::vector<Platform::Ref<T>>>();
  auto current = Recycler::Create<ObjectList>();
  auto next = Recycler::Create<ObjectList>();
  result->clear();
  current->clear();
  next->clear();

  current->push_back(root);
  if (considerRoot) AppendScripts<T>(*rootObject, *result);
  for (int level = 1; level <= maxDepth; ++level) {
    for (const ObjectRef& node : *current) {
      const Platform::GameObject* parent = node.Get();
      if (parent == nullptr) continue;
      for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        const ObjectRef child = parent->Child(i);
        const Platform::GameObject* childObject = child.Get();
        if (childObject == nullptr) continue;
        AppendScripts<T>(*childObject, *result);
        if (level < maxDepth) next->push_back(child);
      }
    }
    current->clear();
    std::swap(current, next);
  }

  std::vector<Platform::Ref<T>> found(result->begin(), result->end());
  Recycler::ReturnList<Platform::Ref<T>>(std::move(result), false, true);
  Recycler::ReturnList<ObjectRef>(std::move(current), false, true);
  Recycler::ReturnList<ObjectRef>(std::move(next), false, true);
  return found;
}

}  // namespace RQTools
