#pragma once
// GameObject: an entity of the scene graph: a name, an active flag, a layer, a placement, at most one
// parent, ordered children and ordered scripts.
// Invariants: active in the hierarchy when its own flag and every ancestor's are set; the layer is in
// [0, 31]. Belongs to one scene through its root: the loaded scene or the kept scene (Scene.h). Scripts
// are held in the order they were added; one whose destruction has begun is no longer counted or found
// by any query. World values are computed through the ancestors on every call; the activity in the
// hierarchy is kept per object and set again at every change of an active flag or a parent.
// Ownership: made only by Scene::CreateObject, owned by the world, reached through ObjectRef handles
// (Ref.h); main thread only. While being destroyed (its scripts' OnRemoved) it is still alive, but it
// wakes no script and accepts no new parent.
// Failures: a layer outside [0, 31] and a refused SetParent write an error line and change nothing; the
// placement functions log nothing and never divide by zero.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/LayoutRevision.h"
#include "platform/scene/Script.h"
#include "platform/scene/ScriptCast.h"

namespace Platform {

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // --- Identity ---------------------------------------------------------------------------------------
  std::uint64_t Id() const noexcept { return m_Id; }
  const std::string& Name() const noexcept { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }

  // --- Activity ---------------------------------------------------------------------------------------
  bool ActiveSelf() const noexcept { return m_ActiveSelf; }
  // Wakes, activates or deactivates the scripts of the subtree whose state changes, parents first.
  void SetActive(bool active);
  bool ActiveInHierarchy() const noexcept;

  // A value outside [0, 31] is refused with an error line.
  int Layer() const noexcept { return m_Layer; }
  void SetLayer(int layer);

  // --- Hierarchy --------------------------------------------------------------------------------------
  ObjectRef Parent() const noexcept;
  std::vector<ObjectRef> Children() const;
  std::size_t ChildCount() const noexcept { return m_Children.size(); }
  ObjectRef Child(std::size_t index) const noexcept;  // empty when out of range
  ObjectRef FindChild(std::string_view name) const;   // first direct child with this name
  ObjectRef Root() const noexcept;                    // the top ancestor; the object itself for a root
  bool IsDescendantOf(const GameObject& ancestor) const noexcept;  // false for the object itself

  // The place among the parent's children, or among its scene's roots for a root, from 0. The
  // interface draws and hit-tests siblings in this order, later ones over earlier ones.
  std::size_t SiblingIndex() const noexcept;
  // Moves the object to `index` among its siblings, the others keeping their order; a negative index
  // puts it first, one past the last puts it last. Scripts get no callback.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Appends the object to `parent`'s children, or makes it a root of its current scene when `parent`
  // is empty. Refused with an error line when `parent` was destroyed, is the object or one of its
  // descendants, or when either is being destroyed; the current parent again changes nothing. When a
  // kept object joins a tree of the loaded scene, that tree's root becomes kept.
  // With `worldPositionStays` the world position and rotation are kept and the world scale as far as
  // a 3-vector can hold it (see LossyScale): the local values are recomputed for the new parent.
  // Without it the local values are kept, so the object moves with its new parent. Either way the
  // placement is settled before any script of the subtree wakes or is (de)activated by the move.
  void SetParent(ObjectRef parent, bool worldPositionStays = true);

  // --- Placement --------------------------------------------------------------------------------------
  // Local position, local rotation (a unit quaternion) and local scale, at first (0, 0, 0), Identity and
  // (1, 1, 1). World placement composes parent first: a point p of the object's space is at
  // parent.TransformPoint(LocalPosition + LocalRotation * (LocalScale * p)) in the world, and the world
  // rotation is parent.WorldRotation * LocalRotation.
  // On a watched object (LayoutRevision::Watch) a change of the local position or scale moves the
  // layout counts, as every change of the graph's shape does.
  static constexpr float c_UnitTolerance = 1e-5f;

  const Vector3& LocalPosition() const noexcept { return m_LocalPosition; }
  void SetLocalPosition(const Vector3& position) noexcept {
    if (m_PlacementWatched && !(position == m_LocalPosition)) LayoutRevision::MarkLayout();
    m_LocalPosition = position;
  }
  // A rotation whose length is within c_UnitTolerance of 1 is stored as given; any other is stored
  // normalised (the zero quaternion as Identity).
  const Quaternion& LocalRotation() const noexcept { return m_LocalRotation; }
  void SetLocalRotation(const Quaternion& rotation) noexcept;
  const Vector3& LocalScale() const noexcept { return m_LocalScale; }
  void SetLocalScale(const Vector3& scale) noexcept {
    if (m_PlacementWatched && !(scale == m_LocalScale)) LayoutRevision::MarkPlacement();
    m_LocalScale = scale;
  }

  Vector3 WorldPosition() const noexcept;
  void SetWorldPosition(const Vector3& position) noexcept;
  Quaternion WorldRotation() const noexcept;
  void SetWorldRotation(const Quaternion& rotation) noexcept;
  // The world scale along the object's own axes: for each axis, the length that the ancestors' scales
  // and rotations give it, measured along the axis as the world rotation turns it (signed, so a mirror
  // keeps its sign). Exact when no ancestor with a non-uniform scale holds a rotated descendant on the
  // way; otherwise the skew is lost, as a 3-vector cannot hold it. The local scale itself for a root.
  Vector3 LossyScale() const noexcept;

  // From the object's space to the world and back. Points take position, rotation and scale;
  // vectors rotation and scale; directions rotation only. The inverses map through a zero scale
  // component as 0, so they never divide by zero.
  Vector3 TransformPoint(const Vector3& point) const noexcept;
  Vector3 InverseTransformPoint(const Vector3& point) const noexcept;
  Vector3 TransformVector(const Vector3& vector) const noexcept;
  Vector3 InverseTransformVector(const Vector3& vector) const noexcept;
  Vector3 TransformDirection(const Vector3& direction) const noexcept;
  Vector3 InverseTransformDirection(const Vector3& direction) const noexcept;

  // --- Scene ------------------------------------------------------------------------------------------
  std::string SceneName() const;
  bool IsKeptAcrossLoads() const noexcept;

  // --- Scripts ----------------------------------------------------------------------------------------
  // Builds a T in place with `args` and attaches it; on an object active in the hierarchy the script
  // wakes during the call. The handle is empty afterwards when the script's OnWake destroyed it.
  template <class T, class... Args>
  Ref<T> AddScript(Args&&... args);
  // As AddScript, with `prepare(T&)` run on the new script after its constructor and before it is
  // attached, so before it can wake: fields set there are in place for OnWake (the registry of script
  // types sets fields and copies clones this way). When `prepare` throws, the script is dropped
  // unattached and the exception goes on to the caller.
  template <class T, class Prepare, class... Args>
  Ref<T> AddScriptPrepared(Prepare&& prepare, Args&&... args);

  // The first script that is a T (its type or derived from it), in the order they were added.
  template <class T>
  Ref<T> GetScript() const;
  template <class T>
  std::vector<Ref<T>> GetScripts() const;
  // Every script, in the order they were added.
  std::vector<ScriptRef> Scripts() const;
  // The number of scripts that Scripts() lists.
  std::size_t ScriptCount() const noexcept;

  // The first T on this object, else on its descendants, depth first in child order (an object's own
  // scripts before its children's). Without `includeInactive` only objects active in the hierarchy
  // are searched: nothing at all when this object is not, and no inactive object's subtree.
  template <class T>
  Ref<T> GetScriptInChildren(bool includeInactive = false) const;
  // Every T that GetScriptInChildren would consider, in the same order.
  template <class T>
  std::vector<Ref<T>> GetScriptsInChildren(bool includeInactive = false) const;
  // The first T on this object, else on the nearest ancestor that has one; active or not.
  template <class T>
  Ref<T> GetScriptInParent() const;
  // Every T on this object, then on each ancestor, nearest first, each object's in the order they were
  // added. Without `includeInactive` objects that are not active in the hierarchy are skipped.
  template <class T>
  std::vector<Ref<T>> GetScriptsInParent(bool includeInactive = false) const;

 private:
  friend class World;
  friend class LayoutRevision;

  // The world placement that SetParent keeps: position, rotation and the object's axes as the world
  // sees them (each unit axis through rotations and scales).
  struct WorldPose {
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Axes[3];
  };

  GameObject(std::uint64_t id, std::string name);
  void AttachScript(std::unique_ptr<Script> script);

  WorldPose CaptureWorldPose() const noexcept;
  // Sets the local values that give `pose` under the current parent.
  void RestoreWorldPose(const WorldPose& pose) noexcept;

  // Scripts of this object and its subtree; see GetScriptInChildren.
  template <class T>
  Ref<T> FirstInSubtree(bool includeInactive) const;
  template <class T>
  void CollectInSubtree(bool includeInactive, std::vector<Ref<T>>& found) const;

  std::uint64_t m_Id;
  std::string m_Name;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;  // kept equal to the walk up the ancestors by World
  bool m_Removing = false;   // destruction has begun
  bool m_KeptScene = false;  // meaningful on roots: the tree is in the kept scene
  bool m_PlacementWatched = false;  // see LayoutRevision::Watch
  int m_Layer = 0;
  GameObject* m_Parent = nullptr;
  std::vector<GameObject*> m_Children;
  std::vector<Script*> m_Scripts;
  Vector3 m_LocalPosition;
  Quaternion m_LocalRotation = Quaternion::Identity;
  Vector3 m_LocalScale = Vector3::One;
};

template <class T, class... Args>
Ref<T> GameObject::AddScript(Args&&... args) {
  static_assert(std::is_base_of_v<Script, T>, "AddScript takes a type derived from Platform::Script");
  Detail::AttachScope scope(*this);  // keeps `target` in memory until the handle is made
  auto script = std::make_unique<T>(std::forward<Args>(args)...);
  T* target = script.get();
  Detail::ScriptPasses::Set(*target, Detail::ScriptPasses::Of<T>());
  AttachScript(std::move(script));
  return Detail::RefAccess::Make<T>(target->Id(), target);
}

template <class T, class Prepare, class... Args>
Ref<T> GameObject::AddScriptPrepared(Prepare&& prepare, Args&&... args) {
  static_assert(std::is_base_of_v<Script, T>, "AddScriptPrepared takes a type derived from Platform::Script");
  Detail::AttachScope scope(*this);  // keeps `target` in memory until the handle is made
  auto script = std::make_unique<T>(std::forward<Args>(args)...);
  T* target = script.get();
  Detail::ScriptPasses::Set(*target, Detail::ScriptPasses::Of<T>());
  std::forward<Prepare>(prepare)(*target);
  AttachScript(std::move(script));
  return Detail::RefAccess::Make<T>(target->Id(), target);
}

template <class T>
Ref<T> GameObject::GetScript() const {
  for (Script* script : m_Scripts) {
    if (script->m_Removing) continue;
    if (T* typed = Detail::ScriptCast<T>(script)) return Detail::RefAccess::Make<T>(script->m_Id, typed);
  }
  return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetScripts() const {
  std::vector<Ref<T>> found;
  for (Script* script : m_Scripts) {
    if (script->m_Removing) continue;
    if (T* typed = Detail::ScriptCast<T>(script)) found.push_back(Detail::RefAccess::Make<T>(script->m_Id, typed));
  }
  return found;
}

template <class T>
Ref<T> GameObject::GetScriptInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return {};
  return FirstInSubtree<T>(includeInactive);
}

template <class T>
std::vector<Ref<T>> GameObject::GetScriptsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> found;
  if (includeInactive || ActiveInHierarchy()) CollectInSubtree<T>(includeInactive, found);
  return found;
}

template <class T>
Ref<T> GameObject::GetScriptInParent() const {
  for (const GameObject* object = this; object != nullptr; object = object->m_Parent) {
    Ref<T> found = object->GetScript<T>();
    if (found.Id() != 0) return found;
  }
  return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetScriptsInParent(bool includeInactive) const {
  std::vector<Ref<T>> found;
  for (const GameObject* object = this; object != nullptr; object = object->m_Parent) {
    if (!includeInactive && !object->ActiveInHierarchy()) continue;
    for (Script* script : object->m_Scripts) {
      if (script->m_Removing) continue;
      if (T* typed = Detail::ScriptCast<T>(script)) found.push_back(Detail::RefAccess::Make<T>(script->m_Id, typed));
    }
  }
  return found;
}

template <class T>
Ref<T> GameObject::FirstInSubtree(bool includeInactive) const {
  Ref<T> found = GetScript<T>();
  if (found.Id() != 0) return found;
  for (const GameObject* child : m_Children) {
    if (!includeInactive && !child->m_ActiveSelf) continue;
    found = child->FirstInSubtree<T>(includeInactive);
    if (found.Id() != 0) return found;
  }
  return {};
}

template <class T>
void GameObject::CollectInSubtree(bool includeInactive, std::vector<Ref<T>>& found) const {
  for (Script* script : m_Scripts) {
    if (script->m_Removing) continue;
    if (T* typed = Detail::ScriptCast<T>(script)) found.push_back(Detail::RefAccess::Make<T>(script->m_Id, typed));
  }
  for (const GameObject* child : m_Children) {
    if (includeInactive || child->m_ActiveSelf) child->CollectInSubtree<T>(includeInactive, found);
  }
}

}  // namespace Platform
