#pragma once
// TaggedStorage: one object of a fixed list of types, chosen by index, held in a buffer of its own:
// the subset of std::variant that Value needs (index, construction in place, emplace, typed access,
// visiting). Moving, copying and destroying a member of a trivially copyable type is inline (a byte
// copy, or nothing), and so are moving and destroying a std::string (the usual table key); only the
// other types go through a switch on the index, so value trees are built and freed with plain stores.
// Invariants: the first type is std::monostate (the empty state); every type is nothrow move
// constructible; a TaggedStorage always holds an object (never a valueless one). At most 32 types.
// Ownership: the storage owns the object in its own buffer; a pointer from Ptr or GetIf stays valid
// until the next emplace, assignment or destruction. A moved-from storage keeps its index and holds
// the moved-from object.
// Failures: Get throws std::bad_variant_access for another index; a copy assignment whose copy throws
// leaves the target as it was. Reading an index's object through Ptr without checking is undefined.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace RQTools::ValueDetail {

template <std::size_t I, class... Types>
struct TypeAt;
template <class First, class... Rest>
struct TypeAt<0, First, Rest...> {
  using type = First;
};
template <std::size_t I, class First, class... Rest>
struct TypeAt<I, First, Rest...> : TypeAt<I - 1, Rest...> {};

template <class... Types>
class TaggedStorage {
 public:
  static constexpr std::size_t c_Count = sizeof...(Types);
  static_assert(c_Count >= 1 && c_Count <= 32, "between 1 and 32 types");
  static_assert(std::is_same_v<typename TypeAt<0, Types...>::type, std::monostate>,
                "the first type is the empty state");
  static_assert((std::is_nothrow_move_constructible_v<Types> && ...), "moves must not throw");
  static_assert((std::is_nothrow_destructible_v<Types> && ...), "destructors must not throw");

  template <std::size_t I>
  using Type = typename TypeAt<I, Types...>::type;

  // The index of type T (which must appear once).
  template <class T>
  static constexpr std::size_t IndexOf() noexcept {
    constexpr bool c_Same[] = {std::is_same_v<T, Types>...};
    std::size_t found = c_Count;
    for (std::size_t i = 0; i < c_Count; ++i)
      if (c_Same[i]) found = found == c_Count ? i : c_Count + 1;
    return found;
  }

  TaggedStorage() noexcept : m_Index(0) { ::new (static_cast<void*>(m_Bytes)) std::monostate(); }

  template <std::size_t I, class... Args>
  explicit TaggedStorage(std::in_place_index_t<I>, Args&&... args) : m_Index(0) {
    ::new (static_cast<void*>(m_Bytes)) Type<I>(std::forward<Args>(args)...);
    m_Index = static_cast<std::uint8_t>(I);
  }

  TaggedStorage(const TaggedStorage& other) : m_Index(other.m_Index) {
    if (IsTrivial(m_Index)) {
      std::memcpy(m_Bytes, other.m_Bytes, c_TrivialSize);
    } else {
      Dispatch(m_Index, [&](auto index) {
        constexpr std::size_t I = decltype(index)::value;
        ::new (static_cast<void*>(m_Bytes)) Type<I>(*other.template Ptr<I>());
      });
    }
  }

  TaggedStorage(TaggedStorage&& other) noexcept : m_Index(other.m_Index) { MoveFrom(other); }

  TaggedStorage& operator=(const TaggedStorage& other) {
    if (this != &other) {
      TaggedStorage copy(other);  // may throw: this stays as it was
      *this = std::move(copy);
    }
    return *this;
  }

  TaggedStorage& operator=(TaggedStorage&& other) noexcept {
    if (this != &other) {
      Destroy();
      m_Index = other.m_Index;
      MoveFrom(other);
    }
    return *this;
  }

  ~TaggedStorage() { Destroy(); }

  std::size_t index() const noexcept { return m_Index; }

  // Replaces the held object by a Type<I> built from `args` (which must not refer to the held
  // object). When the construction throws, the storage is left empty.
  template <std::size_t I, class... Args>
  Type<I>& emplace(Args&&... args) {
    Destroy();
    m_Index = 0;
    ::new (static_cast<void*>(m_Bytes)) std::monostate();
    auto* object = ::new (static_cast<void*>(m_Bytes)) Type<I>(std::forward<Args>(args)...);
    m_Index = static_cast<std::uint8_t>(I);
    return *object;
  }

  template <std::size_t I>
  Type<I>* Ptr() noexcept {
    return std::launder(reinterpret_cast<Type<I>*>(m_Bytes));
  }
  template <std::size_t I>
  const Type<I>* Ptr() const noexcept {
    return std::launder(reinterpret_cast<const Type<I>*>(m_Bytes));
  }

  // Calls `f(std::integral_constant<std::size_t, I>{})` for the index given; a switch, so that
  // the compiler sees each case.
  template <class F>
  [[gnu::always_inline]] static decltype(auto) Dispatch(std::size_t index, F&& f) {
#define RQ_TAGGED_CASE(n)                                              \
  case n:                                                              \
    if constexpr (n < c_Count) {                                       \
      return std::forward<F>(f)(std::integral_constant<std::size_t, n>{}); \
    } else {                                                           \
      break;                                                           \
    }
    switch (index) {
      RQ_TAGGED_CASE(0)
      RQ_TAGGED_CASE(1)
      RQ_TAGGED_CASE(2)
      RQ_TAGGED_CASE(3)
      RQ_TAGGED_CASE(4)
      RQ_TAGGED_CASE(5)
      RQ_TAGGED_CASE(6)
      RQ_TAGGED_CASE(7)
      RQ_TAGGED_CASE(8)
      RQ_TAGGED_CASE(9)
      RQ_TAGGED_CASE(10)
      RQ_TAGGED_CASE(11)
      RQ_TAGGED_CASE(12)
      RQ_TAGGED_CASE(13)
      RQ_TAGGED_CASE(14)
      RQ_TAGGED_CASE(15)
      RQ_TAGGED_CASE(16)
      RQ_TAGGED_CASE(17)
      RQ_TAGGED_CASE(18)
      RQ_TAGGED_CASE(19)
      RQ_TAGGED_CASE(20)
      RQ_TAGGED_CASE(21)
      RQ_TAGGED_CASE(22)
      RQ_TAGGED_CASE(23)
      RQ_TAGGED_CASE(24)
      RQ_TAGGED_CASE(25)
      RQ_TAGGED_CASE(26)
      RQ_TAGGED_CASE(27)
      RQ_TAGGED_CASE(28)
      RQ_TAGGED_CASE(29)
      RQ_TAGGED_CASE(30)
      RQ_TAGGED_CASE(31)
      default:
        break;
    }
#undef RQ_TAGGED_CASE
    // The index is always below c_Count.
    __builtin_unreachable();
  }

 private:
  static constexpr std::size_t c_Size = std::max({sizeof(Types)...});
  static constexpr std::size_t c_Align = std::max({alignof(Types)...});
  // The largest trivially copyable type: as many bytes are copied for any of them.
  static constexpr std::size_t c_TrivialSize =
      std::max({(std::is_trivially_copyable_v<Types> ? sizeof(Types) : std::size_t{0})...});
  // Bit I set: Type<I> is trivially copyable (copied as bytes, destroyed by nothing).
  static constexpr std::uint32_t c_TrivialTypes = [] {
    constexpr bool c_Trivial[] = {std::is_trivially_copyable_v<Types>...};
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < c_Count; ++i)
      if (c_Trivial[i]) mask |= std::uint32_t{1} << i;
    return mask;
  }();

  static bool IsTrivial(std::size_t index) noexcept { return ((c_TrivialTypes >> index) & 1u) != 0; }

  // Strings, the most common of the other types (table keys), are moved and destroyed inline too.
  // (c_Count when there is none).
  static constexpr std::size_t c_StringIndex = IndexOf<std::string>() < c_Count ? IndexOf<std::string>() : c_Count;

  // Builds this (m_Index already set) from `other`'s object of the same index. The byte copy is
  // inline; the switch for the other types is not, so that it does not weigh on every caller.
  [[gnu::always_inline]] void MoveFrom(TaggedStorage& other) noexcept {
    if (IsTrivial(m_Index)) {
      std::memcpy(m_Bytes, other.m_Bytes, c_TrivialSize);
      return;
    }
    if constexpr (c_StringIndex < c_Count) {
      if (m_Index == c_StringIndex) {
        ::new (static_cast<void*>(m_Bytes)) std::string(std::move(*other.template Ptr<c_StringIndex>()));
        return;
      }
    }
    MoveObject(other);
  }
  [[gnu::noinline]] void MoveObject(TaggedStorage& other) noexcept {
    Dispatch(m_Index, [&](auto index) {
      constexpr std::size_t I = decltype(index)::value;
      ::new (static_cast<void*>(m_Bytes)) Type<I>(std::move(*other.template Ptr<I>()));
    });
  }

  [[gnu::always_inline]] void Destroy() noexcept {
    if (IsTrivial(m_Index)) return;
    if constexpr (c_StringIndex < c_Count) {
      if (m_Index == c_StringIndex) {
        std::destroy_at(Ptr<c_StringIndex>());
        return;
      }
    }
    DestroyObject();
  }
  [[gnu::noinline]] void DestroyObject() noexcept {
    Dispatch(m_Index, [&](auto index) {
      constexpr std::size_t I = decltype(index)::value;
      std::destroy_at(Ptr<I>());
    });
  }

  // Zeroed first, so that the bytes a small member leaves unset are copied as zeros.
  alignas(c_Align) unsigned char m_Bytes[c_Size] = {};
  std::uint8_t m_Index;
};

// --- Access in the manner of std::get_if, std::get and std::visit ---

template <std::size_t I, class... Types>
auto* GetIf(TaggedStorage<Types...>* storage) noexcept {
  using T = typename TaggedStorage<Types...>::template Type<I>;
  return storage->index() == I ? storage->template Ptr<I>() : static_cast<T*>(nullptr);
}
template <std::size_t I, class... Types>
auto* GetIf(const TaggedStorage<Types...>* storage) noexcept {
  using T = typename TaggedStorage<Types...>::template Type<I>;
  return storage->index() == I ? storage->template Ptr<I>() : static_cast<const T*>(nullptr);
}
template <class T, class... Types>
const T* GetIf(const TaggedStorage<Types...>* storage) noexcept {
  constexpr std::size_t I = TaggedStorage<Types...>::template IndexOf<T>();
  static_assert(I < sizeof...(Types), "the type must appear once");
  return GetIf<I>(storage);
}

// The Type<I> held; std::bad_variant_access when another is held.
template <std::size_t I, class... Types>
const auto& Get(const TaggedStorage<Types...>& storage) {
  if (storage.index() != I) throw std::bad_variant_access();
  return *storage.template Ptr<I>();
}

// Calls `f` with the held object (as a const reference).
template <class F, class... Types>
decltype(auto) Visit(F&& f, const TaggedStorage<Types...>& storage) {
  return TaggedStorage<Types...>::Dispatch(storage.index(), [&](auto index) -> decltype(auto) {
    return std::forward<F>(f)(*storage.template Ptr<decltype(index)::value>());
  });
}

template <std::size_t I, class Storage>
using Alternative = typename Storage::template Type<I>;

}  // namespace RQTools::ValueDetail
