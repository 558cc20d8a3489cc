/*
 * Walks the scene tree by object name and keeps a table of keyed root objects. The singular
 * downward wrappers lead to SearchDown, the plural ones to SearchAllDown, and the upward ones to
 * SearchUp, SearchStraight or SearchAllUp, with Equals or Contains deciding what counts as a
 * match. The walkers resolve handles to objects, test them and give results back as handles. The
 * root functions share the one table behind State(): FindRoot looks up, repairs and fills its
 * entries, and PushToRoot and the two destroy functions build on it.
 */
#include "toolkit/core/managers/Finder.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {
namespace {

using Platform::GameObject;
using Platform::ObjectRef;
using ObjectList = Finder::ObjectList;

struct FinderState {
  // A handle here may outlive its object, so it must be tested before use; being registered does
  // not mean the root is still alive.
  std::unordered_map<Value, ObjectRef> roots;
};

// The table is reached through this accessor, which ties it to ResetState as its reset function.
FinderState& State() {
  return ClassState<FinderState, &Finder::ResetState>();
}

bool Equals(GameObject& object, std::string_view name) {
  return object.Name() == name;
}
// Plain substring test, case-sensitive: "Btn" matches "BtnOk" but not "btnOk". An empty name
// matches every object, since find then returns 0.
bool Contains(GameObject& object, std::string_view name) {
  return object.Name().find(name) != std::string::npos;
}
using NameTest = bool (*)(GameObject&, std::string_view);

ObjectRef RefOf(GameObject& object) {
  return ObjectRef::From(object);
}

// The children are read by index and resolved one at a time: the tree is not copied.
template <class Visit>
bool ForEachChild(GameObject& parent, Visit&& visit) {
  // The visitor returns true to stop the walk and false to go on. The child count is read again on
  // each pass, and slots whose child does not resolve are skipped.
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    GameObject* child = parent.Child(i).Get();
    if (child != nullptr && visit(*child)) return true;
  }
  // False means that the walk reached the end without a visitor stopping it; SearchUp relies on
  // this to tell a sibling match from none.
  return false;
}

ObjectRef WholeScene(std::string_view name) {
  return Platform::Scene::Find(name);
}

// --- Downward ---------------------------------------------------------------------------------------

ObjectRef ExactBelow(GameObject& root, std::string_view name, bool considerRoot) {
  if (considerRoot && Equals(root, name)) return RefOf(root);
  // Direct children are asked before any descent. With children A (which holds an X) and X, a
  // search for X gives the direct child, although A comes first in order.
  if (ObjectRef direct = root.FindChild(name)) return direct;
  ObjectRef found;
  ForEachChild(root, [&](GameObject& child) {
    // The recursion runs only for a child that failed Equals, so passing considerRoot on cannot
    // change the result: the child's own root test fails again.
    found = Equals(child, name) ? RefOf(child) : ExactBelow(child, name, considerRoot);
    // A non-empty handle stops the walk at the first match. If no child yields one, found ends up
    // empty and the level above goes on with its next child.
    return static_cast<bool>(found);
  });
  return found;
}

// Unlike ExactBelow, direct children get no preference here; the order is pure depth first. With
// children A (holding "BtnOk") and "BtnCancel", a search for "Btn" descends into A and gives
// "BtnOk".
ObjectRef ContainsBelow(GameObject& root, std::string_view name, bool considerRoot) {
  if (considerRoot && Equals(root, name)) return RefOf(root);
  ObjectRef found;
  ForEachChild(root, [&](GameObject& child) {
    found = Contains(child, name) ? RefOf(child) : ContainsBelow(child, name, considerRoot);
    return static_cast<bool>(found);
  });
  return found;
}

ObjectRef SearchDown(const ObjectRef& rootParent, std::string_view name, bool considerRoot, bool contains) {
  GameObject* root = rootParent.Get();
  // Neither considerRoot nor contains has a say here. The plural searches differ: without a root
  // they give an empty list and do not turn to the scene.
  if (root == nullptr) return WholeScene(name);
  return contains ? ContainsBelow(*root, name, considerRoot) : ExactBelow(*root, name, considerRoot);
}

// Every match below `root` in pre-order. The root itself is added by the caller: a matching child
// added here is the root of the next level, so it never enters twice.
void CollectBelow(GameObject& root, std::string_view name, NameTest test, bool activeOnly,
                  ObjectList& found) {
  ForEachChild(root, [&](GameObject& child) {
    // Returning false skips this child together with its subtree but goes on to its siblings;
    // returning true would end the walk over the whole level.
    if (activeOnly && !child.ActiveSelf()) return false;
    if (test(child, name)) found.push_back(RefOf(child));
    CollectBelow(child, name, test, activeOnly, found);
    return false;
  });
}

ObjectList SearchAllDown(const ObjectRef& rootParent, std::string_view name, bool considerRoot, NameTest test,
                         bool activeOnly) {
  ObjectList found;
  GameObject* root = rootParent.Get();
  // With activeOnly the test reads the root's own flag alone, so a root that is switched on below
  // an inactive ancestor is still searched.
  if (root == nullptr || (activeOnly && !root->ActiveSelf())) return found;
  if (considerRoot && test(*root, name)) found.push_back(rootParent);
  CollectBelow(*root, name, test, activeOnly, found);
  return found;
}

// --- Upward -----------------------------------------------------------------------------------------

// The node, then its siblings (the parent's children in order), then the same from the parent.
ObjectRef SearchUp(const ObjectRef& rootParent, std::string_view name, NameTest test) {
  GameObject* node = rootParent.Get();
  if (node == nullptr) return WholeScene(name);
  // Searching for "Header" from Button in Canvas > (Header, Panel > Button) tests Button, Panel's
  // children, Panel, then Canvas's children, where Header matches before Canvas itself is tested.
  while (node != nullptr) {
    if (test(*node, name)) return RefOf(*node);
    GameObject* parent = node->Parent().Get();
    // Siblings are reached through the parent, so a top-level node is tested itself but the other
    // top-level objects are not.
    if (parent == nullptr) return {};
    ObjectRef sibling;
    // The node is among its parent's children and is tested a second time here; having failed
    // once, it does not match again.
    if (ForEachChild(*parent, [&](GameObject& child) {
          if (!test(child, name)) return false;
          sibling = RefOf(child);
          return true;
        }))
      return sibling;
    node = parent;
  }
  return {};
}

ObjectRef SearchStraight(const ObjectRef& rootParent, std::string_view name, bool considerRoot,
                         NameTest test) {
  GameObject* node = rootParent.Get();
  if (node == nullptr) return WholeScene(name);
  if (considerRoot && test(*node, name)) return rootParent;
  // The condition resolves the handle on each step, so the loop ends at the first empty parent,
  // above the top-most object. The handle kept in ancestor is what gets returned.
  for (ObjectRef ancestor = node->Parent(); GameObject* object = ancestor.Get(); ancestor = object->Parent())
    if (test(*object, name)) return ancestor;
  return {};
}

ObjectList SearchAllUp(const ObjectRef& rootParent, std::string_view name, bool considerRoot, NameTest test) {
  ObjectList found;
  GameObject* node = rootParent.Get();
  if (node == nullptr) return found;
  if (considerRoot && test(*node, name)) found.push_back(rootParent);
  for (ObjectRef ancestor = node->Parent(); GameObject* object = ancestor.Get(); ancestor = object->Parent())
    if (test(*object, name)) found.push_back(ancestor);
  return found;
}

// Adds the root untested: the caller must have checked that it is active in the hierarchy. Given
// that, a child's own flag is enough to decide whether it is active there too, and an inactive
// child cuts off its whole subtree.
void CollectActive(GameObject& root, ObjectList& found) {
  found.push_back(RefOf(root));
  ForEachChild(root, [&](GameObject& child) {
    if (child.ActiveSelf()) CollectActive(child, found);
    return false;
  });
}

std::size_t CountBelow(GameObject& root) {
  // Starts at 1 for the object itself. A root with two children, one of which has a child of its
  // own, gives 1 + 1 + 2 = 4.
  std::size_t count = 1;
  ForEachChild(root, [&](GameObject& child) {
    count += CountBelow(child);
    return false;
  });
  return count;
}

// A null Value is a missing key; the check writes the validity line.
bool CheckKey(const Value& rootRef, std::string_view checkName) {
  return EngineExtensions::IsValid(rootRef.IsNull() ? nullptr : static_cast<const void*>(&rootRef),
                                   checkName);
}

}  // namespace

// --- Exact and contains, downward ---------------------------------------------------------------------

ObjectRef Finder::FindSceneObject(const ObjectRef& rootParent, std::string_view objName) {
  return SearchDown(rootParent, objName, false, false);
}
ObjectRef Finder::FindSceneObject(const ObjectRef& rootParent, std::string_view objName, bool considerRoot) {
  return SearchDown(rootParent, objName, considerRoot, false);
}
ObjectRef Finder::FindTransform(const ObjectRef& rootParent, std::string_view objName) {
  return SearchDown(rootParent, objName, false, false);
}
ObjectRef Finder::FindTransform(const ObjectRef& rootParent, std::string_view objName, bool considerRoot) {
  return SearchDown(rootParent, objName, considerRoot, false);
}
ObjectRef Finder::FindBrother(const ObjectRef& tr, std::string_view objName) {
  GameObject* node = tr.Get();
  // Both a missing node and a node without a parent pass an empty handle on, which makes
  // SearchDown search the whole scene.
  return SearchDown(node != nullptr ? node->Parent() : ObjectRef{}, objName, false, false);
}

ObjectRef Finder::FindSceneObjectC(const ObjectRef& rootParent, std::string_view objName, bool considerRoot) {
  return SearchDown(rootParent, objName, considerRoot, true);
}
ObjectRef Finder::FindTransformC(const ObjectRef& rootParent, std::string_view objName, bool considerRoot) {
  return SearchDown(rootParent, objName, considerRoot, true);
}
// The node itself takes part as one of its parent's children: called on "Item2" with "Item", where
// "Item1" comes first, this gives "Item1"; called on "Item1", it gives "Item1" itself.
ObjectRef Finder::FindBrotherC(const ObjectRef& tr, std::string_view objName) {
  GameObject* node = tr.Get();
  return SearchDown(node != nullptr ? node->Parent() : ObjectRef{}, objName, false, true);
}

// --- Upward and straight --------------------------------------------------------------------------------

ObjectRef Finder::FindSceneObjectUpward(const ObjectRef& rootParent, std::string_view objName) {
  return SearchUp(rootParent, objName, &Equals);
}
ObjectRef Finder::FindSceneObjectUpwardStraight(const ObjectRef& rootParent, std::string_view objName) {
  return SearchUp(rootParent, objName, &Equals);
}
ObjectRef Finder::FindTransformUpwardStraight(const ObjectRef& rootParent, std::string_view objName) {
  return SearchUp(rootParent, objName, &Equals);
}
ObjectRef Finder::FindSceneObjectUpwardC(const ObjectRef& rootParent, std::string_view objName) {
  return SearchUp(rootParent, objName, &Contains);
}
ObjectRef Finder::FindSceneObjectUpwardStraightC(const ObjectRef& rootParent, std::string_view objName) {
  return SearchUp(rootParent, objName, &Contains);
}
ObjectRef Finder::FindTransformUpwardStraightC(const ObjectRef& rootParent, std::string_view objName) {
  return SearchUp(rootParent, objName, &Contains);
}

// Passing considerRoot, even as false, selects a different search from the two-argument form: a
// matching sibling is found there but not here, where only the ancestor line is tested.
ObjectRef Finder::FindSceneObjectUpwardStraight(const ObjectRef& rootParent, std::string_view objName,
                                                bool considerRoot) {
  return SearchStraight(rootParent, objName, considerRoot, &Equals);
}
ObjectRef Finder::FindTransformUpwardStraight(const ObjectRef& rootParent, std::string_view objName,
                                              bool considerRoot) {
  return SearchStraight(rootParent, objName, considerRoot, &Equals);
}
ObjectRef Finder::FindSceneObjectUpwardStraightC(const ObjectRef& rootParent, std::string_view objName,
                                                 bool considerRoot) {
  return SearchStraight(rootParent, objName, considerRoot, &Contains);
}
ObjectRef Finder::FindTransformUpwardStraightC(const ObjectRef& rootParent, std::string_view objName,
                                               bool considerRoot) {
  return SearchStraight(rootParent, objName, considerRoot, &Contains);
}

// --- Plural ---------------------------------------------------------------------------------------------

ObjectList Finder::FindSceneObjects(const ObjectRef& rootParent, std::string_view objName,
                                    bool considerRoot) {
  return SearchAllDown(rootParent, objName, considerRoot, &Equals, false);
}
ObjectList Finder::FindTransforms(const ObjectRef& rootParent, std::string_view objName, bool considerRoot) {
  return SearchAllDown(rootParent, objName, considerRoot, &Equals, false);
}
ObjectList Finder::FindSceneObjectsC(const ObjectRef& rootParent, std::string_view objName,
                                     bool considerRoot) {
  return SearchAllDown(rootParent, objName, considerRoot, &Contains, false);
}
ObjectList Finder::FindTransformsC(const ObjectRef& rootParent, std::string_view objName, bool considerRoot) {
  return SearchAllDown(rootParent, objName, considerRoot, &Contains, false);
}
ObjectList Finder::FindTransformsCA(const ObjectRef& rootParent, std::string_view objName,
                                    bool considerRoot) {
  return SearchAllDown(rootParent, objName, considerRoot, &Contains, true);
}

ObjectList Finder::FindSceneObjectsUpward(const ObjectRef& rootParent, std::string_view objName,
                                          bool considerRoot) {
  return SearchAllUp(rootParent, objName, considerRoot, &Equals);
}
ObjectList Finder::FindTransformsUpward(const ObjectRef& rootParent, std::string_view objName,
                                        bool considerRoot) {
  return SearchAllUp(rootParent, objName, considerRoot, &Equals);
}
ObjectList Finder::FindSceneObjectsUpwardC(const ObjectRef& rootParent, std::string_view objName,
                                           bool considerRoot) {
  return SearchAllUp(rootParent, objName, considerRoot, &Contains);
}
ObjectList Finder::FindTransformsUpwardC(const ObjectRef& rootParent, std::string_view objName,
                                         bool considerRoot) {
  return SearchAllUp(rootParent, objName, considerRoot, &Contains);
}

// --- Hierarchy ------------------------------------------------------------------------------------------

ObjectList Finder::FindParents(const ObjectRef& rootParent) {
  ObjectList parents;
  for (ObjectRef node = rootParent; GameObject* object = node.Get(); node = object->Parent())
    parents.push_back(node);
  return parents;
}

ObjectRef Finder::FindRootParent(const ObjectRef& child) {
  GameObject* object = child.Get();
  return object != nullptr ? object->Root() : ObjectRef{};
}

ObjectRef Finder::FindInChildren(const ObjectRef& rootParent, std::string_view objName) {
  GameObject* parent = rootParent.Get();
  if (parent == nullptr) {
    RQLog::LogRed(LogCategory::c_Error, "Finder :: FindInChildren -> The given parent is null");
    return {};
  }
  // Only the direct child is asked for, with no fallback to deeper levels or the scene. A miss is
  // logged, yet the empty handle is still returned, so callers must test it.
  ObjectRef child = parent->FindChild(objName);
  if (!child) {
    RQLog::LogRed(LogCategory::c_Error, "Finder :: FindInChildren -> Cannot find any object of name " +
                                            std::string(objName) + " in " + parent->Name() + " children");
  }
  return child;
}

std::optional<ObjectList> Finder::FindAllSceneObjectsIn(const ObjectRef& root) {
  GameObject* object = root.Get();
  if (object == nullptr) {
    RQLog::LogRed(LogCategory::c_Error, "Finder :: FindInAllChildren -> The given root is null");
    return std::nullopt;
  }
  ObjectList found;
  // An inactive root leaves the list empty but present, so callers can tell it from the missing
  // root above, which gives nullopt.
  if (object->ActiveInHierarchy()) CollectActive(*object, found);
  return found;
}

std::size_t Finder::CountNodesRecursively(const ObjectRef& t) {
  GameObject* object = t.Get();
  return object != nullptr ? CountBelow(*object) : 0;
}

// --- Named roots ----------------------------------------------------------------------------------------

void Finder::AddRoot(const Value& rootRef, const ObjectRef& root) {
  // Only the handle is stored; an object previously registered under the key stays in the scene.
  // The key should not be null, because FindRoot and RemoveRoot turn a null key away before they
  // look at the table.
  State().roots.insert_or_assign(rootRef, root);
}

void Finder::RemoveRoot(const Value& rootRef) {
  if (!CheckKey(rootRef, "Finder.RemoveRoot.rootRef")) return;
  // erase goes by key and returns 0 or 1, so an entry whose object is already destroyed is removed
  // without an error line.
  if (State().roots.erase(rootRef) == 0)
    RQLog::LogRed(LogCategory::c_Error, "RemoveRoot(" + rootRef.ToString() + "): Root is not referenced");
}

ObjectRef Finder::FindRoot(const Value& rootRef) {
  if (!CheckKey(rootRef, "Finder.FindRoot.rootRef")) return {};
  auto& roots = State().roots;
  // An entry counts only while its object is alive; a dead handle falls through to the search by
  // name.
  if (const auto it = roots.find(rootRef); it != roots.end() && it->second) return it->second;
  const std::string name = rootRef.ToString();
  ObjectRef root = Platform::Scene::Find(name);
  if (!root) root = Platform::Scene::CreateObject(name);
  // Must overwrite: the key may still hold a dead handle, which emplace would leave in place, so
  // each later call would repeat the search.
  roots.insert_or_assign(rootRef, root);
  return root;
}

void Finder::ClearRoots() {
  State().roots.clear();
}

ObjectRef Finder::PushToRoot(const Value& rootRef, const ObjectRef& obj) {
  ObjectRef root = FindRoot(rootRef);
  // The root is looked up, and created if need be, before obj is examined, so a missing obj still
  // leaves a registered root behind and returns it.
  if (GameObject* object = obj.Get(); object != nullptr && root) object->SetParent(root, false);
  return root;
}

ObjectRef Finder::CreateRoot(const Value& rootRef) {
  // Makes a new object even when one of that name exists. An earlier root under this key stays in
  // the scene but is no longer what FindRoot gives for it.
  ObjectRef root = Platform::Scene::CreateObject(rootRef.ToString());
  State().roots.insert_or_assign(rootRef, root);
  return root;
}

void Finder::DestroyRoot(const Value& rootRef) {
  // FindRoot has to come first. It registers whatever it finds or creates, so for a valid key
  // RemoveRoot has an entry to erase; in the opposite order FindRoot would register the root again
  // and leave an entry for a destroyed object.
  Platform::Scene::Destroy(FindRoot(rootRef));
  RemoveRoot(rootRef);
}

void Finder::DestroyRootImmediate(const Value& rootRef) {
  Platform::Scene::DestroyImmediate(FindRoot(rootRef));
  // The object is gone by now, but removal needs only the key, not a live handle.
  RemoveRoot(rootRef);
}

// Serves as the reset function named in State(). Like ClearRoots, it drops the handles and leaves
// the objects in the scene.
void Finder::ResetState() {
  State().roots.clear();
}

}  // namespace RQTools
