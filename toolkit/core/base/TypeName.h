#pragma once
// RQ_TYPE_NAME, Type: declared type names for log text and registries, and a run-time identity of a
// named type. Every class whose name appears in log lines declares its short and namespace-qualified
// names through one of the macros (each leaves the class in public access); no demangling is
// involved, so the names are stable across compilers. A class that declares no names of its own has
// those of its nearest base that does.
// Invariants: two Types are equal when they stand for the same C++ type, whatever names they carry;
// the null Type has empty names.
// Ownership: a Type is a copyable pointer to an identity record kept for the whole run; OfDynamic
// takes one lock (any thread) and keeps the names of its first call for a type. Failures: none.

#include <cstddef>
#include <functional>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#define RQ_TYPE_NAME(Namespace, Name)                   \
 public:                                                \
  static constexpr std::string_view c_TypeName = #Name; \
  static constexpr std::string_view c_FullTypeName = #Namespace "." #Name;

//   class Door {
//     RQ_TYPE_NAME(DEZuri, Door)              // Door::c_TypeName == "Door",
//   };                                        // Door::c_FullTypeName == "DEZuri.Door"
// In a polymorphic hierarchy whose root declares the virtual pair `DynamicTypeName()` and
// `DynamicFullTypeName()` (RQObject, RQBehaviour), derived classes use RQ_DYNAMIC_TYPE_NAME so that
// the names of the concrete type can be read through a base reference.
#define RQ_DYNAMIC_TYPE_NAME(Namespace, Name)                      \
  RQ_TYPE_NAME(Namespace, Name)                                    \
  std::string_view DynamicTypeName() const noexcept override {     \
    return c_TypeName;                                             \
  }                                                                \
  std::string_view DynamicFullTypeName() const noexcept override { \
    return c_FullTypeName;                                         \
  }

namespace RQTools {

// True when T declares its names through RQ_TYPE_NAME or RQ_DYNAMIC_TYPE_NAME.
template <class T>
concept HasTypeName = requires {
  { T::c_TypeName } -> std::convertible_to<std::string_view>;
  { T::c_FullTypeName } -> std::convertible_to<std::string_view>;
};

template <HasTypeName T>
constexpr std::string_view TypeNameOf() noexcept {
  return T::c_TypeName;
}

template <HasTypeName T>
constexpr std::string_view FullTypeNameOf() noexcept {
  return T::c_FullTypeName;
}

// Type: a run-time identity of a named type, for registries keyed by exact type and for the
// names those registries log. Two Types are equal when they stand for the same C++ type.
class Type {
 public:
  Type() = default;

  template <HasTypeName T>
  static Type Of() noexcept {
    static const Info info{typeid(T), T::c_TypeName, T::c_FullTypeName};
    return Type(&info);
  }

  // The identity of a type known only at run time (the concrete type behind a base reference),
  // with the names that type declares.
  static Type OfDynamic(const std::type_info& info, std::string_view name, std::string_view fullName);

  bool IsNull() const noexcept { return m_Info == nullptr; }
  explicit operator bool() const noexcept { return m_Info != nullptr; }
  std::string_view Name() const noexcept { return m_Info ? m_Info->name : std::string_view(); }
  std::string_view FullName() const noexcept { return m_Info ? m_Info->fullName : std::string_view(); }
  std::type_index Index() const noexcept { return m_Info ? m_Info->index : std::type_index(typeid(void)); }

  friend bool operator==(const Type& a, const Type& b) noexcept { return a.Index() == b.Index(); }

 private:
  struct Info {
    std::type_index index;
    std::string_view name;
    std::string_view fullName;
  };
  explicit Type(const Info* info) noexcept : m_Info(info) {}

  const Info* m_Info = nullptr;
};

}  // namespace RQTools

template <>
struct std::hash<RQTools::Type> {
  std::size_t operator()(const RQTools::Type& t) const noexcept {
    return std::hash<std::type_index>()(t.Index());
  }
};
