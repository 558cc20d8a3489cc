// Scene::Instantiate: cloning object trees and building prefab instances.

#include <cstddef>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Console.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {

constexpr std::string_view c_CloneSuffix = "(Clone)";
// The largest size_t can't be a real index into the node list, so it can mark the root.
constexpr std::size_t c_NoParent = std::numeric_limits<std::size_t>::max();

// One object of the original tree, as it stood when the clone began.
struct Node {
  ObjectRef Original;
  std::size_t Parent = c_NoParent;  // index of the parent's node; c_NoParent for the root
  bool ActiveSelf = true;
};

// Lists the tree depth first with each parent ahead of its children, so Parent is less than the
// node's own index: root 0, its child 1, that child's child 2, the root's second child 3 with
// Parent 0. Taking the list before anything is created keeps the clone out of it when the new
// parent lies inside the original.
void CollectTree(const ObjectRef& object, std::size_t parent, std::vector<Node>& nodes) {
  const std::size_t index = nodes.size();
  nodes.push_back({object, parent, object->ActiveSelf()});
  for (const ObjectRef& child : object->Children())
    CollectTree(child, index, nodes);
}

void WriteError(const std::string& text, const ObjectRef& context = {}) {
  Console::Write(ELogLevel::Error, text, context);
}

void CopyScripts(const ObjectRef& fromRef, GameObject& to) {
  const GameObject* source = fromRef.Get();
  if (source == nullptr) return;
  const GameObject& from = *source;
  for (const ScriptRef& script : from.Scripts()) {
    const Script* original = script.Get();
    if (original == nullptr) continue;
    const std::shared_ptr<const ScriptType> type = ScriptTypes::FindFor(*original);
    if (type == nullptr || !type->CanClone()) {
      WriteError("Instantiate: a script on '" + from.Name() + "' is of a type " +
                     (type == nullptr ? std::string("that is not registered")
                                      : "'" + type->Name() + "' without a clone function") +
                     "; it is not copied",
                 fromRef);
      continue;
    }
    type->CloneTo(*original, to);
  }
}

}  // namespace

ObjectRef Scene::Instantiate(ObjectRef original, ObjectRef parent) {
  if (!original) {
    WriteError("Instantiate: the object to clone is missing or destroyed");
    return {};
  }
  // An id of 0 means no parent was asked for; a nonzero id that no longer resolves means it was
  // destroyed, and going on would put the clone somewhere the caller did not ask for.
  if (parent.Id() != 0 && !parent) {
    WriteError(
        "Instantiate: the parent for the clone of '" + original->Name() + "' was destroyed; nothing cloned",
        original);
    return {};
  }
  World::BusyScope busy;
  std::vector<Node> nodes;
  CollectTree(original, c_NoParent, nodes);

  // The tree first, its root inactive, so that no script wakes before the whole clone is there.
  std::vector<ObjectRef> clones(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const GameObject* from = nodes[i].Original.Get();
    const bool isRoot = nodes[i].Parent == c_NoParent;
    const ObjectRef cloneParent = isRoot ? parent : clones[nodes[i].Parent];
    // A skipped node leaves an empty handle in `clones`, so its descendants are skipped too.
    if (from == nullptr || (!isRoot && !cloneParent)) continue;
    ObjectRef copy =
        CreateObject(isRoot ? from->Name() + std::string(c_CloneSuffix) : from->Name(), cloneParent);
    if (isRoot) copy->SetActive(false);
    copy->SetLayer(from->Layer());
    // With no parent, local and world values are the same, so the clone takes the original's world
    // pose: an original at local x 1 under a parent at x 10, with nothing turned or scaled, gives
    // a clone at x 11.
    if (isRoot && parent.Id() == 0) {
      copy->SetLocalPosition(from->WorldPosition());
      copy->SetLocalRotation(from->WorldRotation());
    } else {
      copy->SetLocalPosition(from->LocalPosition());
      copy->SetLocalRotation(from->LocalRotation());
    }
    copy->SetLocalScale(from->LocalScale());
    if (!isRoot) copy->SetActive(nodes[i].ActiveSelf);
    clones[i] = copy;
  }
  // A second pass, because a clone function may call CloneReference, which needs the copied
  // objects to be in their places already.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (GameObject* to = clones[i].Get()) CopyScripts(nodes[i].Original, *to);
  }
  // Now the scripts wake, parents first, as for any object that becomes active.
  if (GameObject* root = clones.front().Get()) root->SetActive(nodes.front().ActiveSelf);
  return clones.front();
}

ObjectRef Scene::Instantiate(const Prefab& prefab, ObjectRef parent) {
  if (parent.Id() != 0 && !parent) {
    WriteError("Instantiate: the parent for an instance of prefab '" + prefab.Name() +
               "' was destroyed; nothing built");
    return {};
  }
  World::BusyScope busy;
  ObjectRef root = CreateObject(prefab.Name() + std::string(c_CloneSuffix), parent);
  // Inactive while the builder runs, so that the scripts it adds wake at the end with the finished
  // tree around them.
  root->SetActive(false);
  // Stays true until the builder returns, so even a throw that is no std::exception reaches the
  // clean-up, with the default text.
  bool failed = true;
  std::string failure = "unknown exception";
  try {
    if (prefab.Builder()) prefab.Builder()(root);
    failed = false;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
  }
  if (failed) {
    WriteError("Instantiate: building prefab '" + prefab.Name() + "' failed: " + failure +
               "; the partial instance is destroyed");
    DestroyImmediate(root);
    return {};
  }
  // The builder may have destroyed its own root, hence the check.
  if (GameObject* built = root.Get()) built->SetActive(prefab.RootActive());
  return root;
}

}  // namespace Platform
