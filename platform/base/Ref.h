#pragma once
// Ref<T>: the handle through which everything outside the world reaches a scene object, a script or an
// engine asset (ObjectRef, ScriptRef; T is GameObject, a Script type or an Asset type, Asset.h).
//
// Invariants: a handle is an id plus the typed address it was made from. Ids come from one 64-bit counter
// that is never rewound, not even by Headless::Reset; the empty handle has id 0. Equality and hashing use
// the id only, so a destroyed object's handle keeps its id and still equals other handles to it.
// Ownership: a handle owns nothing. It resolves only while the world's tables hold its id and hands out
// the address only after that check, so it never leads to freed memory. Main thread only.
// Failures: for an empty or dead handle Get() gives null and the bool test false; operator-> and operator*
// throw MissingObjectError. RefCast gives an empty handle for a dead object or a wrong type.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace Platform {

class GameObject;
class Script;

template <class T>
class Ref;

using ObjectRef = Ref<GameObject>;
using ScriptRef = Ref<Script>;

// Thrown by operator-> and operator* of a handle whose object is gone; the engine's callback guard
// catches it and writes it to the console like any other exception.
class MissingObjectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace Detail {

// True while the world holds an object or script under this id (defined by the world).
bool IsLive(std::uint64_t id) noexcept;

// The one way for the platform layer to make a handle from an id and an address.
struct RefAccess {
  template <class T>
  static Ref<T> Make(std::uint64_t id, T* target) noexcept {
    return Ref<T>(id, target);
  }
};

}  // namespace Detail

template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}

  // A handle to a derived type converts to a handle to its base.
  template <class U>
  requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
  noexcept : m_Id(other.m_Id), m_Target(other.m_Target) {}

  // The handle of an object or script one holds by reference (empty for a script that was not made
  // by AddScript). Inside a script, SelfRef<T>() does the same with a type check.
  static Ref From(T& target) noexcept { return Ref(target.Id(), &target); }

  // --- Resolution -----------------------------------------------------------------------------------
  // Null once the id has left the world's tables: after the object's OnRemoved (for Scene::Destroy, at
  // that end of frame), at Assets::Destroy, or at a reset. Do not keep the pointer past the frame.
  T* Get() const noexcept { return m_Id != 0 && Detail::IsLive(m_Id) ? m_Target : nullptr; }
  explicit operator bool() const noexcept { return Get() != nullptr; }

  T* operator->() const {
    T* target = Get();
    if (target == nullptr)
      throw MissingObjectError("the object behind this handle was destroyed or never set");
    return target;
  }
  T& operator*() const { return *operator->(); }

  // --- Identity -------------------------------------------------------------------------------------
  // 0 for an empty handle; a destroyed object's handle keeps its id.
  std::uint64_t Id() const noexcept { return m_Id; }

  template <class U>
  bool operator==(const Ref<U>& other) const noexcept {
    return m_Id == other.Id();
  }

 private:
  template <class>
  friend class Ref;
  friend struct Detail::RefAccess;

  Ref(std::uint64_t id, T* target) noexcept : m_Id(id), m_Target(target) {}

  std::uint64_t m_Id = 0;
  T* m_Target = nullptr;
};

// Checked cast between handle types: empty when the object is gone or is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) noexcept {
  U* source = ref.Get();
  if (source == nullptr) return {};
  T* target = dynamic_cast<T*>(source);
  if (target == nullptr) return {};
  return Detail::RefAccess::Make<T>(ref.Id(), target);
}

}  // namespace Platform

template <class T>
struct std::hash<Platform::Ref<T>> {
  std::size_t operator()(const Platform::Ref<T>& ref) const noexcept {
    return std::hash<std::uint64_t>{}(ref.Id());
  }
};
