#pragma once
// Prefab: a resource that builds an object tree on demand, for Scene::Instantiate.
//
// A prefab is a build function rather than a stored tree: Scene::Instantiate(prefab, parent) makes the
// root object, named Name() + "(Clone)" under `parent` (or as a root of the loaded scene), and hands it
// to the build, which adds the root's scripts and children; no template objects sit in the scenes.
// Invariants: while the build runs the root is inactive, so no script of the new tree wakes before the
// whole tree is there; then the root takes RootActive() and, when active, the tree's scripts wake,
// parents first, each object's in the order they were added (the build may deactivate any object below).
// Ownership: immutable once made; one prefab may be instantiated any number of times. The tree the build
// makes belongs to the world like any other.
// Failures: Scene::Instantiate logs a build that throws and destroys its partial tree (Scene.h).

#include <functional>
#include <string>

#include "platform/base/Ref.h"
#include "platform/resources/Resources.h"

namespace Platform {

class Prefab : public Resource {
 public:
  using Build = std::function<void(ObjectRef root)>;

  Prefab(std::string name, Build build, bool rootActive = true);

  const Build& Builder() const noexcept { return m_Build; }
  // The own active flag of each instance's root once it is built.
  bool RootActive() const noexcept { return m_RootActive; }

 private:
  Build m_Build;
  bool m_RootActive = true;
};

}  // namespace Platform
