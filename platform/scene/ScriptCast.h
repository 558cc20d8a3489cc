#pragma once
// ScriptCast: the checked cast of a script to T that the scene's queries use, without the cost of a
// failed dynamic_cast (which walks the script's class tree comparing type names) on every script they
// pass over. Whether a dynamic type derives from T never changes, so it is kept per type_info object
// (TypeFacts, a small open-addressing table) the first time that type is seen; only a T is cast.
// Invariants: gives what dynamic_cast<T*> gives. The facts are per (T, static type) and are never
// dropped (they stay true); main thread only, as the scene.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Platform::Detail {

// A set of facts "this dynamic type is (not) a T", keyed by the address of its type_info.
class TypeFacts {
 public:
  // The fact of `type`: 1 a T, 0 not, -1 not known yet.
  int Find(const std::type_info* type) const noexcept {
    if (m_Size == 0) return -1;
    for (std::size_t at = Slot(type);; at = (at + 1) & (m_Capacity - 1)) {
      const Entry& entry = m_Entries[at];
      if (entry.Type == type) return entry.IsT ? 1 : 0;
      if (entry.Type == nullptr) return -1;
    }
  }
  void Add(const std::type_info* type, bool isT) {
    if (2 * (m_Size + 1) > m_Capacity) Grow();
    Place(type, isT);
  }

 private:
  struct Entry {
    const std::type_info* Type = nullptr;
    bool IsT = false;
  };

  std::size_t Slot(const std::type_info* type) const noexcept {
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_Capacity - 1);
  }
  void Place(const std::type_info* type, bool isT) noexcept {
    std::size_t at = Slot(type);
    while (m_Entries[at].Type != nullptr && m_Entries[at].Type != type)
      at = (at + 1) & (m_Capacity - 1);
    if (m_Entries[at].Type == nullptr) ++m_Size;
    m_Entries[at] = {type, isT};
  }
  void Grow() {
    std::unique_ptr<Entry[]> old = std::move(m_Entries);
    const std::size_t oldCapacity = m_Capacity;
    m_Capacity = oldCapacity == 0 ? 32 : 2 * oldCapacity;
    m_Entries = std::make_unique<Entry[]>(m_Capacity);
    m_Size = 0;
    for (std::size_t i = 0; i < oldCapacity; ++i)
      if (old[i].Type != nullptr) Place(old[i].Type, old[i].IsT);
  }

  std::unique_ptr<Entry[]> m_Entries;
  std::size_t m_Capacity = 0;  // a power of two, or 0
  std::size_t m_Size = 0;
};

template <class T, class S>
T* ScriptCast(S* script) {
  if constexpr (std::is_base_of_v<T, S> && std::is_convertible_v<S*, T*>) {
    return script;
  } else {
    if (script == nullptr) return nullptr;
    // Never destroyed, so that a query during the program's exit still finds it.
    static TypeFacts& facts = *new TypeFacts();
    const std::type_info* type = &typeid(*script);
    const int fact = facts.Find(type);
    if (fact == 0) return nullptr;
    T* typed = dynamic_cast<T*>(script);
    if (fact < 0) facts.Add(type, typed != nullptr);
    return typed;
  }
}

}  // namespace Platform::Detail
