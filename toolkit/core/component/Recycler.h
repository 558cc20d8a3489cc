#pragma once
// Recycler: a per-type pool of objects, so that hot loops reuse their work lists and small objects
// instead of allocating them again. Each type T has one stack of std::shared_ptr<T>, the object
// given back last on top; a list is a std::shared_ptr<std::vector<...>> pooled under its own type.
// Invariants: an object comes out of the pool exactly as it was given back (nothing is reset).
// Pools grow with every return and shrink with every take; nothing trims them. Each type's stack is
// found once after every reset and its address kept, so taking and giving back cost no look-up.
// Ownership: the pool holds one reference to each pooled object until Create hands it out again. The
// pools and the counts are class-wide, reset through ClassResets, and never destroyed before the
// process ends, so an object still pooled at exit is never released after the state its destructor
// may touch. Main thread only; no locks.
// Failures: none reported. Nothing checks for duplicates: giving the same object back twice pools
// it twice (callers must not).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

namespace RecyclerDetail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using Element = E;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Platform::Ref<T>> : std::true_type {};

// The name under which Recycler::Log lists a type: the declared full name of a named type, "List<E>"
// for a list of E, "Platform.ObjectRef" for scene-object handles, the compiler's own type-info name
// for anything else (no demangling).
template <class T>
std::string TypeNameOf() {
  if constexpr (HasTypeName<T>) {
    return std::string(T::c_FullTypeName);
  } else if constexpr (IsSharedPtr<T>::value) {
    return TypeNameOf<typename T::element_type>();
  } else if constexpr (IsVector<T>::value) {
    return "List<" + TypeNameOf<typename IsVector<T>::Element>() + ">";
  } else if constexpr (std::is_same_v<T, Platform::ObjectRef>) {
    return "Platform.ObjectRef";
  } else if constexpr (IsRef<T>::value) {
    return "Platform.Ref";
  } else {
    return typeid(T).name();
  }
}

}  // namespace RecyclerDetail

class Recycler {
 public:
  // A list of pooled objects of type T.
  template <class T>
  using ObjectList = std::vector<std::shared_ptr<T>>;

  // --- Taking ---

  // The top of T's pool, else a new T (T needs a default constructor), counted in T's creation
  // count; an RQObject type is also counted by ObjectCounter, through MakeRQ. Never null.
  template <class T>
  static std::shared_ptr<T> Create();

  // --- Giving back ---

  // Pushes `obj` onto T's pool as it is. A null `obj` is ignored.
  template <class T>
  static void Return(std::shared_ptr<T> obj);
  // Calls obj->Recycle() (the RQObject fan-out), then Return.
  template <RQObjectType T>
  static void ReturnRQ(std::shared_ptr<T> obj);

  // A list of pooled objects: with `recycleContent` every element is pushed onto T's pool in list
  // order; the list is then emptied (the elements are dropped from it either way); with
  // `recycleList` the list itself goes to the pool of ObjectList<T>. A null list does nothing.
  template <class T>
  static void ReturnList(std::shared_ptr<ObjectList<T>> objLst, bool recycleContent, bool recycleList);
  // A list of plain values (handles, numbers): the elements are copies, so there is no content to
  // pool and `recycleContent` changes nothing; the list is emptied and, with `recycleList`, pooled
  // as a std::vector<T>.
  template <class T>
  requires(!RecyclerDetail::IsSharedPtr<T>::value) static void ReturnList(
      std::shared_ptr<std::vector<T>> objLst, bool recycleContent, bool recycleList);
  // The same as ReturnList for a list of RQObjects, calling Recycle() on every element first when
  // `recycleContent`.
  template <RQObjectType T>
  static void ReturnListRQ(std::shared_ptr<ObjectList<T>> objLst, bool recycleContent, bool recycleList);

  // --- Reporting ---

  // For each type the pool constructed, in the order of its first construction, one plain line
  // straight to the platform console with its name and its creation count.
  static void Log();
  // How many T the pool has constructed (0 for a type it never made).
  template <class T>
  static int CreatedCount() {
    return CreatedCount(std::type_index(typeid(T)));
  }
  // How many T wait in the pool.
  template <class T>
  static std::size_t PooledCount() {
    return GetRecyclementStack<T>().size();
  }

  // Empties every pool and forgets the creation counts (tests).
  static void ResetState();

 private:
  // The stack of T, created empty on first use.
  template <class T>
  static std::vector<std::shared_ptr<T>>& GetRecyclementStack();

  // The type-erased stack behind `type` (null until the first use of the type).
  static std::shared_ptr<void>& StackSlot(std::type_index type);
  // Moved on by every ResetState, so that the stack addresses cached per type are looked up again.
  static inline std::uint64_t s_Epoch = 0;
  static void CountCreation(std::type_index type, std::string_view fullName);
  static int CreatedCount(std::type_index type);

  template <class T>
  static std::string_view NameFor() {
    static const std::string name = RecyclerDetail::TypeNameOf<T>();
    return name;
  }
};

// ---------------------------------------------------------------------------------------------

template <class T>
std::vector<std::shared_ptr<T>>& Recycler::GetRecyclementStack() {
  // The stack's address is looked up once per reset: the pools hold it until ResetState empties them.
  static std::vector<std::shared_ptr<T>>* s_Stack = nullptr;
  static std::uint64_t s_StackEpoch = 0;
  if (s_Stack != nullptr && s_StackEpoch == s_Epoch) return *s_Stack;
  std::shared_ptr<void>& slot = StackSlot(std::type_index(typeid(T)));
  if (!slot) slot = std::make_shared<std::vector<std::shared_ptr<T>>>();
  s_Stack = static_cast<std::vector<std::shared_ptr<T>>*>(slot.get());
  s_StackEpoch = s_Epoch;
  return *s_Stack;
}

template <class T>
std::shared_ptr<T> Recycler::Create() {
  auto& stack = GetRecyclementStack<T>();
  while (!stack.empty()) {
    std::shared_ptr<T> top = std::move(stack.back());
    stack.pop_back();
    if (top) return top;
  }
  std::shared_ptr<T> created;
  if constexpr (RQObjectType<T>) {
    created = MakeRQ<T>();
  } else {
    created = std::make_shared<T>();
  }
  CountCreation(std::type_index(typeid(T)), NameFor<T>());
  return created;
}

template <class T>
void Recycler::Return(std::shared_ptr<T> obj) {
  if (!obj) return;
  GetRecyclementStack<T>().push_back(std::move(obj));
}

template <RQObjectType T>
void Recycler::ReturnRQ(std::shared_ptr<T> obj) {
  if (!obj) return;
  obj->Recycle();
  Return<T>(std::move(obj));
}

template <class T>
void Recycler::ReturnList(std::shared_ptr<ObjectList<T>> objLst, bool recycleContent, bool recycleList) {
  if (!objLst) return;
  if (recycleContent) {
    for (auto& element : *objLst)
      Return<T>(std::move(element));
  }
  objLst->clear();
  if (recycleList) Return<ObjectList<T>>(std::move(objLst));
}

template <class T>
requires(!RecyclerDetail::IsSharedPtr<T>::value) void Recycler::ReturnList(
    std::shared_ptr<std::vector<T>> objLst, bool /*recycleContent*/, bool recycleList) {
  if (!objLst) return;
  objLst->clear();
  if (recycleList) Return<std::vector<T>>(std::move(objLst));
}

template <RQObjectType T>
void Recycler::ReturnListRQ(std::shared_ptr<ObjectList<T>> objLst, bool recycleContent, bool recycleList) {
  if (!objLst) return;
  if (recycleContent) {
    for (const auto& element : *objLst)
      if (element) element->Recycle();
  }
  ReturnList<T>(std::move(objLst), recycleContent, recycleList);
}

}  // namespace RQTools
