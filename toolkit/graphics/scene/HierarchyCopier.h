#pragma once
// HierarchyCopier: copies the placement of one scene-object hierarchy onto another of the same shape,
// or builds an empty copy of a hierarchy (static, stateless).
//
// Invariants:
// - CopyHierarchyRecursively copies local scale, position and rotation, then the children: child i onto
//   child i when both have as many children, otherwise each child onto the namesake child (the first
//   direct child of that name) of the other object.
// - CopyHierarchyRecursivelyGlobal copies local scale, world position and world rotation, and goes below
//   a level only when both have as many children.
// - CreateEmptyHierearchy builds new objects with the same names and tree shape, nothing else.
// Ownership: nothing is kept. Main thread only.
// Failures, on "Error": a child without a namesake ("from.transform.GetChildCount(<n>) !=
// to.transform.GetChildCount(<m>) - from: <path> - to: <path>", the walk goes on with the next child);
// the global form's differing counts ("from.transform.GetChildCount(<n>) != to.transform.GetChildCount(<m>)",
// nothing below that level). Missing objects copy nothing and build nothing.

#include "platform/base/Ref.h"

namespace RQTools {

class HierarchyCopier {
 public:
  HierarchyCopier() = delete;

  static void CopyHierarchyRecursively(const Platform::ObjectRef& from, const Platform::ObjectRef& to);
  static void CopyHierarchyRecursivelyGlobal(const Platform::ObjectRef& from, const Platform::ObjectRef& to);
  // A new root hierarchy of the same names and shape; empty for a missing object.
  static Platform::ObjectRef CreateEmptyHierearchy(const Platform::ObjectRef& toCopy);
};

}  // namespace RQTools
