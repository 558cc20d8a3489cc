#pragma once
// RQObject: the plain component base of the toolkit and the game. Objects form trees: a parent
// holds its children in an ordered list, each child keeps a plain link back to its parent, and
// calls made on an object are passed on to its children in list order (the fan-outs below).
// Invariants: the fan-outs walk the live list by index, re-reading it at every step, so a child may
// add or remove siblings (or itself) while it is called: an appended active child is reached in the
// same pass, and the child that moves into the index of a removed one is skipped until the next pass.
// They allocate nothing, copy no list and touch no reference count.
// Ownership: a parent shares ownership of its children; the parent link owns nothing. A child removed
// from any list while a fan-out runs is kept alive until the outermost fan-out returns, so a child
// that removes itself (or its parent) is never freed under its own feet. Main thread only.
// Failures: nothing is thrown by the tree itself: a failed operation logs on Error (see each member)
// and gives null, false or nothing.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/ObjectCounter.h"

namespace RQTools {

class Value;
class RQObject;

template <class T>
concept RQObjectType = std::is_base_of_v<RQObject, T>;

class RQObject {
 public:
  static constexpr std::string_view c_TypeName = "RQObject";
  static constexpr std::string_view c_FullTypeName = "RQTools.RQObject";
  virtual std::string_view DynamicTypeName() const noexcept { return c_TypeName; }
  virtual std::string_view DynamicFullTypeName() const noexcept { return c_FullTypeName; }

  using ComponentList = std::vector<std::shared_ptr<RQObject>>;

  RQObject();
  virtual ~RQObject();
  RQObject(const RQObject&) = delete;
  RQObject& operator=(const RQObject&) = delete;

  // --- Life-cycle and updates (virtual; overrides call the base to keep the fan-out) ---

  // Called once right after AddRQComponent attached the object (and by the singleton
  // constructor after it created a manager). Does nothing in the base.
  virtual void Initialize();
  // Shuts the children down from the last to the first, removing each, then clears the parent link.
  virtual void Shutdown();
  // The fan-outs; a childless object returns at once, inline. FixedUpdate, Update and LateUpdate
  // reach the children whose own active flag is set (never looking at ancestors' flags); Reset,
  // Recycle, OnGUI and OnDrawGizmos reach every child.
  virtual void Reset() {
    if (HasChildren()) ResetChildren();
  }
  virtual void Recycle() {
    if (HasChildren()) RecycleChildren();
  }
  virtual void FixedUpdate() {
    if (HasChildren()) FixedUpdateChildren();
  }
  virtual void Update() {
    if (HasChildren()) UpdateChildren();
  }
  virtual void LateUpdate() {
    if (HasChildren()) LateUpdateChildren();
  }
  virtual void OnGUI() {
    if (HasChildren()) OnGUIChildren();
  }
  virtual void OnDrawGizmos() {
    if (HasChildren()) OnDrawGizmosChildren();
  }
  // The message hook through which states, pop-ups and components receive data.
  virtual void ReceiveData(const Value& reference, std::span<const Value> args);

  // --- Tree links and flags ---

  RQObject* RQParent() const noexcept { return m_RQParent; }
  // Plain access to the link: no list is touched.
  void SetRQParent(RQObject* parent) noexcept { m_RQParent = parent; }

  bool RQActive() const noexcept { return m_Active; }
  // Stores the flag and, on a change only, notifies this object and its whole subtree.
  void SetRQActive(bool active);
  // True when this object and every ancestor have their own flag set.
  bool RQActiveInHierarchy() const noexcept;

  std::string_view GetTypeName() const noexcept { return DynamicTypeName(); }
  std::string_view GetFullTypeName() const noexcept { return DynamicFullTypeName(); }

  // The children in list order; none for an object restored without its list.
  const ComponentList* Components() const noexcept { return m_Components ? &*m_Components : nullptr; }
  std::size_t ComponentCount() const noexcept { return m_Components ? m_Components->size() : 0; }

  // --- Children ---

  // Creates a T, links it, sets its flag, appends it and initialises it, in that order. Null on an
  // object without a child list.
  template <RQObjectType T>
  std::shared_ptr<T> AddRQComponent(bool rqActive = true);

  // Links `cmp` to this object and appends it: no Initialize, no change of its flag. The object is
  // not detached from a previous parent.
  template <RQObjectType T>
  std::shared_ptr<T> AddExistingRQComponent(std::shared_ptr<T> cmp);

  // Removes the child `cpnt` (searched by identity) and shuts it down. Returns whether it was
  // removed. A null `cpnt` does nothing; one that is no child is logged on Error with its full
  // type name.
  bool RemoveRQComponent(const RQObject* cpnt);
  template <RQObjectType T>
  bool RemoveRQComponent(const std::shared_ptr<T>& cpnt) {
    return RemoveRQComponent(static_cast<const RQObject*>(cpnt.get()));
  }
  // The same, and on success clears the caller's variable: RemoveRQComponent(&m_Timer).
  template <RQObjectType T>
  bool RemoveRQComponent(std::shared_ptr<T>* cpnt);

  // Shuts down and removes every child that is a T; the others keep their order.
  template <RQObjectType T>
  void RemoveRQComponents();

  // Shuts every child down, first to last, then empties the list. Keeps this object's parent link.
  void ClearRQComponents();

  // The first child in list order that is a T, or null.
  template <RQObjectType T>
  std::shared_ptr<T> GetRQComponent() const;
  // Every child that is a T, in list order.
  template <RQObjectType T>
  std::vector<std::shared_ptr<T>> GetRQComponents() const;

  // The nearest ancestor that is a T (this object first with considerSelf). None found, with
  // `logError`: a red line on Errors naming both full type names.
  template <RQObjectType T>
  T* FindRQParent(bool logError = true, bool considerSelf = false);
  // The nearest ancestor (never this object) that is a T. None found, with `logError`: the line of
  // EngineExtensions::IsValid, named after both full type names.
  template <RQObjectType T>
  RQObject* FindRQObjectParent(bool logError = true);
  // The root of the tree: this object when it has no parent.
  RQObject* FindTopRQParent() noexcept;

  // The first child of the parent that is a T (possibly this object); null without a parent.
  template <RQObjectType T>
  std::shared_ptr<T> FindRQBrother() const;
  // Every child of the parent that is a T, this object included; empty without a parent.
  template <RQObjectType T>
  std::vector<std::shared_ptr<T>> FindRQBrothers() const;

  // Writes the tree as one plain log line in category `logCat`.
  void LogRQComps(bool startFromTopParent, bool logInactiveChildren, std::string_view logCat);

 protected:
  // An object restored without running the constructor has no child list; this constructor
  // makes such an object, so that the failure paths of the tree operations stay reachable. Each
  // list operation on it is logged on Error and gives null, false or nothing.
  struct RestoredWithoutChildren {};
  explicit RQObject(RestoredWithoutChildren);

  // Notification that the active flag of `affectedObject` (this object or an ancestor) changed.
  virtual void OnSetRQActive(RQObject* affectedObject);

 private:
  template <RQObjectType T>
  friend std::shared_ptr<T> MakeRQ();

  bool HasChildren() const noexcept { return m_Components && !m_Components->empty(); }
  void ResetChildren();
  void RecycleChildren();
  void FixedUpdateChildren();
  void UpdateChildren();
  void LateUpdateChildren();
  void OnGUIChildren();
  void OnDrawGizmosChildren();
  // Drops a child taken out of a list: at once, or at the end of the outermost running fan-out.
  static void ReleaseChild(std::shared_ptr<RQObject>&& child);

  void OnSetRQActiveInternal(RQObject* affectedObject);
  void CountAs(Type type);
  bool CheckList(const char* failureText) const;
  static void LogMissingParent(std::string_view ownName, std::string_view wantedName, bool objectForm);

  // The flag and the list come first: a parent's fan-out reads them on every child, next to the
  // child's virtual table, in one cache line.
  bool m_Active = true;
  std::optional<ComponentList> m_Components;  // held inline: the fan-out touches no extra block
  RQObject* m_RQParent = nullptr;
  Type m_CountedType;
};

// Makes a T outside a tree, counted under its concrete type like the children AddRQComponent makes.
template <RQObjectType T>
std::shared_ptr<T> MakeRQ() {
  auto object = std::make_shared<T>();
  if constexpr (HasTypeName<T>) object->CountAs(Type::Of<T>());
  return object;
}

// ---------------------------------------------------------------------------------------------

template <RQObjectType T>
std::shared_ptr<T> RQObject::AddRQComponent(bool rqActive) {
  if (!CheckList("Serializaed RQObjects cannot add components")) return nullptr;
  std::shared_ptr<T> created = MakeRQ<T>();
  created->m_RQParent = this;
  created->SetRQActive(rqActive);
  m_Components->push_back(created);
  created->Initialize();
  return created;
}

template <RQObjectType T>
std::shared_ptr<T> RQObject::AddExistingRQComponent(std::shared_ptr<T> cmp) {
  if (!CheckList("Serializaed RQObjects cannot add components")) return nullptr;
  if (!cmp) return cmp;
  cmp->m_RQParent = this;
  m_Components->push_back(cmp);
  return cmp;
}

template <RQObjectType T>
bool RQObject::RemoveRQComponent(std::shared_ptr<T>* cpnt) {
  if (cpnt == nullptr) return false;
  if (!RemoveRQComponent(static_cast<const RQObject*>(cpnt->get()))) return false;
  cpnt->reset();
  return true;
}

template <RQObjectType T>
void RQObject::RemoveRQComponents() {
  if (!CheckList("Serializaed RQObjects cannot remove components")) return;
  for (std::size_t i = 0; i < m_Components->size();) {
    std::shared_ptr<RQObject> child = (*m_Components)[i];
    if (dynamic_cast<T*>(child.get()) == nullptr) {
      ++i;
      continue;
    }
    child->Shutdown();
    // The shutdown may have changed this list; remove the child wherever it now stands.
    if (i < m_Components->size() && (*m_Components)[i] == child) {
      m_Components->erase(m_Components->begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      std::erase(*m_Components, child);
    }
    ReleaseChild(std::move(child));
  }
}

template <RQObjectType T>
std::shared_ptr<T> RQObject::GetRQComponent() const {
  if (!CheckList("Serialized RQObjects cannot clear components")) return nullptr;
  for (const auto& child : *m_Components)
    if (auto typed = std::dynamic_pointer_cast<T>(child)) return typed;
  return nullptr;
}

template <RQObjectType T>
std::vector<std::shared_ptr<T>> RQObject::GetRQComponents() const {
  std::vector<std::shared_ptr<T>> found;
  if (!CheckList("Serialized RQObjects cannot clear components")) return found;
  for (const auto& child : *m_Components)
    if (auto typed = std::dynamic_pointer_cast<T>(child)) found.push_back(std::move(typed));
  return found;
}

template <RQObjectType T>
T* RQObject::FindRQParent(bool logError, bool considerSelf) {
  for (RQObject* current = considerSelf ? this : m_RQParent; current != nullptr;
       current = current->m_RQParent)
    if (auto* typed = dynamic_cast<T*>(current)) return typed;
  if (logError) LogMissingParent(GetFullTypeName(), FullTypeNameOf<T>(), false);
  return nullptr;
}

template <RQObjectType T>
RQObject* RQObject::FindRQObjectParent(bool logError) {
  for (RQObject* current = m_RQParent; current != nullptr; current = current->m_RQParent)
    if (dynamic_cast<T*>(current) != nullptr) return current;
  if (logError) LogMissingParent(GetFullTypeName(), FullTypeNameOf<T>(), true);
  return nullptr;
}

template <RQObjectType T>
std::shared_ptr<T> RQObject::FindRQBrother() const {
  if (m_RQParent == nullptr) return nullptr;
  return m_RQParent->GetRQComponent<T>();
}

template <RQObjectType T>
std::vector<std::shared_ptr<T>> RQObject::FindRQBrothers() const {
  if (m_RQParent == nullptr) return {};
  return m_RQParent->GetRQComponents<T>();
}

}  // namespace RQTools
