#pragma once
// ScriptCast: the checked cast of a script to T that the scene's queries use, without the cost of a
// failed dynamic_cast (which walks the script's class tree comparing type names) on every script they
// pass over. Whether a dynamic type derives from T never changes, so it is kept per type_info object
// (TypeFacts) the first time that type is seen; only a T is cast.
// Invariants: gives what dynamic_cast<T*> gives. The facts are per (T, static type) and are never
// dropped (they stay true); main thread only, as the scene.

#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Platform::Detail {

// A set of facts "this dynamic type is (not) a T", keyed by the address of its type_info (one
// object per type in a program without shared libraries of its own).
class TypeFacts {
 public:
  // The fact of `type`: 1 a T, 0 not, -1 not known yet.
  int Find(const std::type_info* type) const {
    const auto found = m_Facts.find(type);
    return found == m_Facts.end() ? -1 : (found->second ? 1 : 0);
  }
  void Add(const std::type_info* type, bool isT) { m_Facts.emplace(type, isT); }

 private:
  std::unordered_map<const std::type_info*, bool> m_Facts;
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
