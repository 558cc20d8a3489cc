#pragma once
// HierarchyCopier: copies the placement of one scene-object hierarchy onto another of the same shape,
// or builds an empty copy of a hierarchy (static, stateless).
// Ownership: nothing is kept. Main thread only.
// Failures, logged on Error with both child counts: a child without a namesake (with both paths; the
// walk goes on with the next child), and the global form's differing counts (nothing below that
// level). Missing objects copy nothing and build nothing.

#include "platform/base/Ref.h"

namespace RQTools {

class HierarchyCopier {
 public:
  HierarchyCopier() = delete;

  // Local scale, position and rotation, then the children: child i onto child i when both have as
  // many children, otherwise each child onto the namesake child (the first direct child of that name).
  static void CopyHierarchyRecursively(const Platform::ObjectRef& from, const Platform::ObjectRef& to);
  // Local scale, world position and world rotation; below a level only when both have as many children.
  static void CopyHierarchyRecursivelyGlobal(const Platform::ObjectRef& from, const Platform::ObjectRef& to);
  // A new root hierarchy of the same names and shape, nothing else; empty for a missing object.
  static Platform::ObjectRef CreateEmptyHierearchy(const Platform::ObjectRef& toCopy);
};

}  // namespace RQTools
