#pragma once
// TBLRowTypes: the registry of sheet row classes by class name, standing in for reflection. TBLType:
// the type of one member, as the cell converter sees it. TBLRowType: one registered row class, its
// factory and its members. A row class derives from BaseTBL, names itself with RQ_TYPE_NAME and is
// declared with RQ_TBL_ROW beside its class (at the macro, below).
// Invariants: a class is found by its full name ("DEZuri.SettingsTBL") or, when no other registered
// class shares it, by its short name ("SettingsTBL"). Registering a name again replaces the entry;
// entries handed out stay valid.
// Ownership: entries are shared (std::shared_ptr<const TBLRowType>); the registry is never destroyed
// and is not reset between tests (it is the program's list of types, filled before main). Main thread
// only, apart from the registrations made during static initialisation.
// Failures: Find answers nullptr for an unknown name; a setter given a value of another kind stores
// the member's default.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/sheet/BaseTBL.h"

namespace RQTools {

RQ_ENUM(RQTools, ETBLKind, int, Bool, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double, String,
        Enum, List, Array, Other)

// A member's type: its kind, the enumeration of an Enum, the element type of a List or an Array and
// the slot count of an Array. Of<T>() gives one description per C++ type, kept for the whole run.
class TBLType {
 public:
  ETBLKind Kind = ETBLKind::Other;
  EnumType Enumeration;
  const TBLType* Element = nullptr;
  std::size_t Count = 0;

  template <class T>
  static const TBLType& Of();
};

// One member: its name, whether it is a property, its type, and the setter that stores a converted
// cell (a Null value stores the member's default).
struct TBLMember {
  std::string Name;
  bool IsProperty = false;
  const TBLType* Type = nullptr;
  std::function<void(BaseTBL& row, const Value& value)> Set;
};

class TBLRowType {
 public:
  std::string Name;       // full name, "DEZuri.SettingsTBL"
  std::string ShortName;  // "SettingsTBL"
  std::type_index Type = typeid(void);
  std::function<std::shared_ptr<BaseTBL>()> Create;
  std::vector<TBLMember> Members;  // properties, Skip, then fields
};

class TBLRowTypes {
 public:
  // Registers T with its properties and fields: its properties, then BaseTBL's Skip (an inherited
  // property), then its fields, each in declaration order. Returns
  // true, so that it can initialise a flag during static initialisation (RQ_TBL_ROW).
  template <class T>
  static bool Register(std::vector<TBLMember> properties, std::vector<TBLMember> fields);
  static void Unregister(std::string_view name);

  // The class of this full name, or of this short name when it is unique; nullptr otherwise.
  static std::shared_ptr<const TBLRowType> Find(std::string_view name);
  template <class T>
  static std::shared_ptr<const TBLRowType> Of() {
    return Find(T::c_FullTypeName);
  }
  static std::vector<std::string> Names();  // sorted full names

  // A member description for the macro: `name`, the member pointer, property or field.
  template <class T, class M>
  static TBLMember Member(std::string name, M T::*member, bool isProperty);

  // M read from a converted value; a Null or another kind gives M's default.
  template <class M>
  static M Read(const Value& value);

 private:
  static void Add(std::shared_ptr<const TBLRowType> type);
  static TBLMember SkipMember();
};

// --- Templates -------------------------------------------------------------------------------------

namespace TBLDetail {

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr ETBLKind KindOf() {
  if constexpr (std::same_as<T, bool>)
    return ETBLKind::Bool;
  else if constexpr (std::same_as<T, std::int16_t>)
    return ETBLKind::Int16;
  else if constexpr (std::same_as<T, std::uint16_t>)
    return ETBLKind::UInt16;
  else if constexpr (std::same_as<T, std::int32_t>)
    return ETBLKind::Int32;
  else if constexpr (std::same_as<T, std::uint32_t>)
    return ETBLKind::UInt32;
  else if constexpr (std::same_as<T, std::int64_t>)
    return ETBLKind::Int64;
  else if constexpr (std::same_as<T, std::uint64_t>)
    return ETBLKind::UInt64;
  else if constexpr (std::same_as<T, float>)
    return ETBLKind::Float;
  else if constexpr (std::same_as<T, double>)
    return ETBLKind::Double;
  else if constexpr (std::same_as<T, std::string>)
    return ETBLKind::String;
  else if constexpr (IsRQEnum<T>)
    return ETBLKind::Enum;
  else if constexpr (IsStdVector<T>::value)
    return ETBLKind::List;
  else if constexpr (IsStdArray<T>::value)
    return ETBLKind::Array;
  else
    return ETBLKind::Other;
}

}  // namespace TBLDetail

template <class T>
const TBLType& TBLType::Of() {
  constexpr ETBLKind kind = TBLDetail::KindOf<T>();
  static_assert(kind != ETBLKind::Other,
                "a sheet member is a bool, an integer of 16 to 64 bits, a float, a "
                "double, a std::string, an RQ_ENUM, or a std::vector or std::array of them");
  static const TBLType type = [] {
    TBLType made;
    made.Kind = kind;
    if constexpr (kind == ETBLKind::Enum) made.Enumeration = EnumType::Of<T>();
    if constexpr (kind == ETBLKind::List || kind == ETBLKind::Array)
      made.Element = &Of<typename T::value_type>();
    if constexpr (kind == ETBLKind::Array) made.Count = std::tuple_size_v<T>;
    return made;
  }();
  return type;
}

template <class M>
M TBLRowTypes::Read(const Value& value) {
  constexpr ETBLKind kind = TBLDetail::KindOf<M>();
  if constexpr (kind == ETBLKind::String) {
    const std::string* text = value.TryGetString();
    return text != nullptr ? *text : std::string();
  } else if constexpr (kind == ETBLKind::List || kind == ETBLKind::Array) {
    M result{};
    const ValueList* list = value.TryGetList();
    if (list == nullptr) return result;
    if constexpr (kind == ETBLKind::List) {
      result.reserve(list->Count());
      for (const Value& item : *list)
        result.push_back(Read<typename M::value_type>(item));
    } else {
      for (std::size_t i = 0; i < result.size() && i < list->Count(); ++i)
        result[i] = Read<typename M::value_type>((*list)[i]);
    }
    return result;
  } else {
    return value.TryAs<M>().value_or(M{});
  }
}

template <class T, class M>
TBLMember TBLRowTypes::Member(std::string name, M T::*member, bool isProperty) {
  TBLMember described;
  described.Name = std::move(name);
  described.IsProperty = isProperty;
  described.Type = &TBLType::Of<M>();
  // The registry only hands rows of T to T's members.
  described.Set = [member](BaseTBL& row, const Value& value) {
    static_cast<T&>(row).*member = Read<M>(value);
  };
  return described;
}

template <class T>
bool TBLRowTypes::Register(std::vector<TBLMember> properties, std::vector<TBLMember> fields) {
  static_assert(std::derived_from<T, BaseTBL>, "a row class derives from RQTools::BaseTBL");
  static_assert(std::is_default_constructible_v<T>, "a row class is made without arguments");
  static_assert(HasTypeName<T>, "a row class names itself with RQ_TYPE_NAME");
  auto type = std::make_shared<TBLRowType>();
  type->Name = std::string(T::c_FullTypeName);
  type->ShortName = std::string(T::c_TypeName);
  type->Type = typeid(T);
  type->Create = [] { return std::make_shared<T>(); };
  type->Members = std::move(properties);
  type->Members.push_back(SkipMember());
  for (TBLMember& field : fields)
    type->Members.push_back(std::move(field));
  Add(std::move(type));
  return true;
}

}  // namespace RQTools

// RQ_TBL_ROW(Class, (properties...), fields...): registers the row class Class (written as declared,
// in its own namespace) with its members. Either list may be empty: RQ_TBL_ROW(LevelTBL, (), Time).
// Member types: bool, 16/32/64-bit integers, float, double, std::string, RQ_ENUM enumerations, and
// std::vector (a list) or std::array (a fixed array) of them; another type stops the compilation:
//   class SettingsTBL : public RQTools::BaseTBL {
//     RQ_TYPE_NAME(DEZuri, SettingsTBL)
//    public:
//     std::string Id;
//     float Speed = 0;
//     std::vector<std::string> Tags;
//   };
//   RQ_TBL_ROW(SettingsTBL, (Id), Speed, Tags)
#define RQ_TBL_ROW(Class, properties, ...)                                                  \
  inline const bool s_RQTBLRowRegistered_##Class = ::RQTools::TBLRowTypes::Register<Class>( \
      {RQ_TBL_EACH_(RQ_TBL_PROPERTY_, Class, RQ_TBL_UNPAREN_ properties)},                  \
      {RQ_TBL_EACH_(RQ_TBL_FIELD_, Class, __VA_ARGS__)});

#define RQ_TBL_UNPAREN_(...) __VA_ARGS__
#define RQ_TBL_EACH_(macro, Class, ...) RQ_TBL_EACH2_(macro, Class, __VA_ARGS__)
#define RQ_TBL_EACH2_(macro, Class, ...) __VA_OPT__(RQ_ENUM_FOR_EACH_(macro, Class, __VA_ARGS__))
#define RQ_TBL_PROPERTY_(Class, member) ::RQTools::TBLRowTypes::Member(#member, &Class::member, true),
#define RQ_TBL_FIELD_(Class, member) ::RQTools::TBLRowTypes::Member(#member, &Class::member, false),
