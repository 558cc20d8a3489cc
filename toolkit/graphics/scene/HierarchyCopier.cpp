/*
 * Copies poses between two object trees, or builds a new tree with the same names and parent
 * links. Both copy methods set a node first and then walk down its children, doing nothing where
 * either side is null. The local version can match children by name when the counts differ, while
 * the global version then stops at that node. The tree builder copies no transforms, so poses need
 * a separate copy call.
 */
#include "toolkit/graphics/scene/HierarchyCopier.h"

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

namespace {

std::string CountsText(const Platform::GameObject& from, const Platform::GameObject& to) {
  return "from.transform.GetChildCount(" + std::to_string(from.ChildCount()) + ") != to.transform.GetChildCount(" +
         std::to_string(to.ChildCount()) + ")";
}

}  // namespace

void HierarchyCopier::CopyHierarchyRecursively(const Platform::ObjectRef& from, const Platform::ObjectRef& to) {
  Platform::GameObject* source = from.Get();
  Platform::GameObject* target = to.Get();
  if (source == nullptr || target == nullptr) return;
  target->SetLocalScale(source->LocalScale());
  target->SetLocalPosition(source->LocalPosition());
  target->SetLocalRotation(source->LocalRotation());
  const std::size_t count = source->ChildCount();
  // With equal counts children are paired by index and their names are ignored.
  if (count == target->ChildCount()) {
    for (std::size_t i = 0; i < count; ++i)
      CopyHierarchyRecursively(source->Child(i), target->Child(i));
    return;
  }
  // Otherwise names decide: for source children A, B, C and target children A, C, the poses of A
  // and C are copied and B is logged and skipped. Target children without a counterpart stay
  // untouched.
  for (std::size_t i = 0; i < count; ++i) {
    const Platform::ObjectRef child = source->Child(i);
    const Platform::ObjectRef namesake = child ? target->FindChild(child->Name()) : Platform::ObjectRef{};
    if (!namesake) {
      RQLog::Log(LogCategory::c_Error, CountsText(*source, *target) + " - from: " + EngineExtensions::GetPath(from) +
                                           " - to: " + EngineExtensions::GetPath(to));
      continue;
    }
    CopyHierarchyRecursively(child, namesake);
  }
}

void HierarchyCopier::CopyHierarchyRecursivelyGlobal(const Platform::ObjectRef& from, const Platform::ObjectRef& to) {
  Platform::GameObject* source = from.Get();
  Platform::GameObject* target = to.Get();
  if (source == nullptr || target == nullptr) return;
  target->SetLocalScale(source->LocalScale());
  // The world pose is set before the children are visited, because moving a parent afterwards
  // would carry its already placed children along.
  target->SetWorldPosition(source->WorldPosition());
  target->SetWorldRotation(source->WorldRotation());
  if (source->ChildCount() != target->ChildCount()) {
    RQLog::Log(LogCategory::c_Error, CountsText(*source, *target));
    // Only this branch ends here; the node itself is already placed, and the caller goes on with
    // its siblings.
    return;
  }
  for (std::size_t i = 0; i < source->ChildCount(); ++i)
    CopyHierarchyRecursivelyGlobal(source->Child(i), target->Child(i));
}

Platform::ObjectRef HierarchyCopier::CreateEmptyHierearchy(const Platform::ObjectRef& toCopy) {
  const Platform::GameObject* source = toCopy.Get();
  if (source == nullptr) return {};
  Platform::ObjectRef copy = Platform::Scene::CreateObject(source->Name());
  for (const Platform::ObjectRef& child : source->Children()) {
    // Each child's subtree is complete before it is attached to the copy.
    Platform::ObjectRef childCopy = CreateEmptyHierearchy(child);
    if (childCopy) childCopy->SetParent(copy, true);
  }
  return copy;
}

}  // namespace RQTools
