#pragma once
// ContentTree: the objects that one content file describes, ready to be built into the scene.
//
// A content file (ContentFile.h) is read once, at its first load (ContentFolder.h), into a ContentTree;
// every instance is then built from the tree in memory, so building never reads a file.
// Invariants: objects are listed depth first, a parent before its children and siblings in their order;
// each names its parent by index (c_NoParent for a root). A template's tree has exactly one root, object
// 0; a scene's tree any number of roots, in order. Object references are indices into the same tree,
// checked by the reader, so each instance's fields point at the objects of its own instance.
// Immutable once read; shared by the prefab or scene that builds it. Main thread only (building).

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/content/ScriptTypes.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Platform {

class Prefab;

// One field of a script as the file sets it.
struct ContentField {
  static constexpr std::size_t c_NoReference = std::numeric_limits<std::size_t>::max();

  std::string Name;
  FieldValue Value;
  // The index of the object the field refers to; the value is then that object's handle.
  std::size_t Reference = c_NoReference;
  // For a list of objects (the value a std::vector<ObjectRef>): the index of each, in order; the value
  // is then the list of those objects' handles.
  std::vector<std::size_t> References = {};
};

struct ContentScript {
  std::string Type;  // the registered script type name (ScriptTypes)
  std::vector<ContentField> Fields;
};

struct ContentObject {
  static constexpr std::size_t c_NoParent = std::numeric_limits<std::size_t>::max();

  std::string Name;
  bool Active = true;
  int Layer = 0;
  Vector3 Position;
  Quaternion Rotation = Quaternion::Identity;
  Vector3 Scale = Vector3::One;
  std::vector<ContentScript> Scripts;
  std::size_t Parent = c_NoParent;
  // A scene root kept across loads (Scene::KeepAcrossLoads) once built; only scene roots have it.
  bool Keep = false;
};

class ContentTree {
 public:
  explicit ContentTree(std::vector<ContentObject> objects) : m_Objects(std::move(objects)) {}

  const std::vector<ContentObject>& Objects() const noexcept { return m_Objects; }

  // Both builds make the whole tree first, roots inactive, then add each object's scripts in order
  // (fields set before the script wakes, through ScriptTypes: unknown types and fields are error lines,
  // the rest is built), and only then give the roots their active flags: scripts wake parents first.
  //
  // Builds a template's tree into `root`, an inactive prefab root made by Scene::Instantiate: object 0
  // gives the root's layer, placement and scripts (not its name or active flag, which the prefab sets),
  // the others are made below it.
  void BuildInto(const ObjectRef& root) const;
  // Builds a scene's roots into the loaded scene, keeps those marked so across loads, and activates them
  // as described; gives the roots.
  std::vector<ObjectRef> BuildRoots() const;

  // A prefab that builds this tree: named after object 0, its root active as object 0 is.
  static std::shared_ptr<Prefab> MakePrefab(std::shared_ptr<const ContentTree> tree);

 private:
  // Makes every object (object 0 may be given), adds the scripts, and gives the made objects.
  std::vector<ObjectRef> Build(const ObjectRef& givenRoot) const;

  std::vector<ContentObject> m_Objects;
};

}  // namespace Platform
