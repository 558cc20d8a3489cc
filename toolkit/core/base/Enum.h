#pragma once
// RQ_ENUM(Qualifier, Name, Underlying, members...): declares `enum class Name : Underlying` at
// namespace scope with a description of its member names, parsing, iteration and type names;
// RQ_NESTED_ENUM does the same inside a class. Member names double as scene names, save keys, clip
// names and text ids, so every enumeration of the system is declared so; EnumType is the run-time
// identity that EnumType::FindByFullName finds again. The qualifier names the full type name
// (written with "." or "::"); the members are written as in an enum body (limits below).
// Invariants: a description is built at compile time and never changes (everything but EnumName,
// EnumType::ValueText and FindByFullName is usable in constant expressions) and has static storage,
// so EnumType handles and the names and spans given out stay valid for the whole run.
// Failures: a member list the macros cannot read stops the compilation; a value that is no member is
// written as its decimal number; a search that finds nothing gives nullopt, "" or the null handle.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#define RQ_ENUM(Qualifier, Name, Underlying, ...)                    \
  enum class Name : Underlying { __VA_ARGS__ };                      \
  constexpr auto RQEnumDescribe(Name) noexcept {                     \
    RQ_ENUM_DESCRIBE_BODY_(Qualifier, Name, Underlying, __VA_ARGS__) \
  }                                                                  \
  inline const bool RQEnumRegistered_##Name = RQ_ENUM_REGISTER_(Name);

// The member list of both macros:
// - Members may carry explicit values, also expressions of earlier members (flags such as
//   `AB = A | B`); two members may share a value, in which case the first declared one names it.
// - The member list is not empty and has no trailing comma; up to 128 members. A value
//   expression may hold commas only inside brackets (`Pack(1, 2)`, not `Table<1, 2>::c_Value`).
// - Member names are compared byte for byte; the case-insensitive parse folds ASCII letters only.
//   namespace DEZuri {
//   RQ_ENUM(DEZuri, EMap, int, Basilique, Docks = 5, Tower, Count = 12, InteractiveTester = 13)
//   }
// gives EnumName(EMap::Docks) == "Docks", EnumParse<EMap>("Docks") == EMap::Docks and the full
// name "DEZuri.EMap"; EnumMembers<EMap>() lists the members in declaration order.

// The same inside a class; the description is a hidden friend found through the enumeration:
//   class RQLog {
//    public:
//     RQ_NESTED_ENUM(RQTools.RQLog, EColor, int, None = 0, Yellow = 1, Red = 2)
//   };
#define RQ_NESTED_ENUM(Qualifier, Name, Underlying, ...)             \
  enum class Name : Underlying { __VA_ARGS__ };                      \
  friend constexpr auto RQEnumDescribe(Name) noexcept {              \
    RQ_ENUM_DESCRIBE_BODY_(Qualifier, Name, Underlying, __VA_ARGS__) \
  }                                                                  \
  static inline const bool s_RQEnumRegistered_##Name = RQ_ENUM_REGISTER_(Name);

// The description: the members are declared again as a local unscoped enumeration, so that value
// expressions such as `A | B` compile as they do in the enum body; each member is then read back
// through IgnoreAssign, which swallows its "= value" part. The names come from the member list's
// text. The local members may share a name with a member of an enclosing class (a member function
// `Opened` beside an enumeration member `Opened`); that shadowing is meant, so it is not reported.
// clang-format off
#define RQ_ENUM_DESCRIBE_BODY_(Qualifier, Name, Underlying, ...)                  \
  _Pragma("GCC diagnostic push")                                                  \
  _Pragma("GCC diagnostic ignored \"-Wshadow\"")                                  \
  enum RQEnumRawMembers_ : Underlying { __VA_ARGS__ };                            \
  _Pragma("GCC diagnostic pop")                                                   \
  return ::RQTools::EnumDetail::MakeEnumData<Name, sizeof(#Qualifier "." #Name)>( \
      #Name, #Qualifier "." #Name, #__VA_ARGS__,                                  \
      {RQ_ENUM_FOR_EACH_(RQ_ENUM_IGNORE_ASSIGN_, Underlying, __VA_ARGS__)});
// clang-format on

#define RQ_ENUM_IGNORE_ASSIGN_(Underlying, member) (::RQTools::EnumDetail::IgnoreAssign<Underlying>)member,

// Registration for EnumType::FindByFullName. It hands over a function that gives the description, not
// the description itself, so that nothing is evaluated while an enclosing class is still incomplete.
#define RQ_ENUM_REGISTER_(Name) ::RQTools::EnumDetail::RegisterEnumType(&::RQTools::EnumDetail::InfoOf<Name>)

// RQ_ENUM_FOR_EACH_(macro, extra, a, b, ...) expands to macro(extra, a) macro(extra, b) ..., for up
// to 128 arguments. It counts the arguments and unrolls, rather than recursing through repeated
// rescans, so that its cost grows with the member count only.
#define RQ_ENUM_FOR_EACH_(macro, extra, ...) \
  RQ_ENUM_CONCAT_(RQ_ENUM_FE_, RQ_ENUM_COUNT_(__VA_ARGS__))(macro, extra, __VA_ARGS__)
// (The counting and unrolled helpers are at the end of this file.)

namespace RQTools {

// ---------------------------------------------------------------------------------------------
// Compile-time description (used by the macros; not called directly)
// ---------------------------------------------------------------------------------------------

namespace EnumDetail {

// Holds a member's value and ignores an assignment, so that "(IgnoreAssign<U>)Member = 4" is the
// value of Member.
template <class U>
struct IgnoreAssign {
  U value;
  constexpr explicit IgnoreAssign(U v) noexcept : value(v) {}
  template <class Any>
  constexpr const IgnoreAssign& operator=(const Any&) const noexcept {
    return *this;
  }
  constexpr operator U() const noexcept { return value; }  // NOLINT: implicit on purpose
};

// Values are compared and stored as 64-bit signed integers; an unsigned 64-bit value above the
// signed range wraps, which keeps equality exact.
template <class E>
constexpr std::int64_t Widen(E value) noexcept {
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_signed_v<U>)
    return static_cast<std::int64_t>(static_cast<U>(value));
  else
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<U>(value)));
}

template <class E, std::size_t N, std::size_t L>
struct EnumData {
  std::array<E, N> members{};
  std::array<std::int64_t, N> values{};
  std::array<std::string_view, N> names{};
  std::string_view typeName;
  std::array<char, L> fullNameChars{};  // "Qualifier.Name" with "::" turned into "."
  std::size_t fullNameLength = 0;
  bool dense = false;  // values are first, first + 1, ..., first + N - 1

  constexpr std::string_view FullTypeName() const noexcept { return {fullNameChars.data(), fullNameLength}; }
};

constexpr bool IsIdentifierChar(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Splits the member list's text at the commas outside brackets and quotes and keeps the leading
// identifier of each part. A count that does not match the values stops the compilation.
template <std::size_t N>
constexpr std::array<std::string_view, N> SplitMemberNames(std::string_view text) {
  std::array<std::string_view, N> names{};
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    while (pos < text.size() && IsBlank(text[pos]))
      ++pos;
    std::size_t end = pos;
    while (end < text.size() && IsIdentifierChar(text[end]))
      ++end;
    if (end == pos || count == N) throw "RQ_ENUM: the member list could not be read";
    names[count++] = text.substr(pos, end - pos);
    int depth = 0;
    char quote = 0;
    while (end < text.size()) {
      const char c = text[end];
      if (quote != 0) {
        if (c == '\\')
          ++end;
        else if (c == quote)
          quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '(' || c == '[' || c == '{') {
        ++depth;
      } else if (c == ')' || c == ']' || c == '}') {
        --depth;
      } else if (c == ',' && depth == 0) {
        break;
      }
      ++end;
    }
    pos = end + 1;
  }
  if (count != N) throw "RQ_ENUM: the member list could not be read";
  return names;
}

template <class E, std::size_t L, std::size_t N>
constexpr EnumData<E, N, L> MakeEnumData(std::string_view typeName, std::string_view qualifiedName,
                                         std::string_view memberText,
                                         const std::underlying_type_t<E> (&values)[N]) {
  EnumData<E, N, L> data;
  data.names = SplitMemberNames<N>(memberText);
  data.typeName = typeName;
  for (std::size_t i = 0; i < N; ++i) {
    data.members[i] = static_cast<E>(values[i]);
    data.values[i] = Widen(data.members[i]);
  }
  data.dense = true;
  for (std::size_t i = 1; i < N; ++i)
    if (static_cast<std::uint64_t>(data.values[i]) - static_cast<std::uint64_t>(data.values[0]) != i)
      data.dense = false;
  std::size_t length = 0;
  for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
    const char c = qualifiedName[i];
    if (IsBlank(c)) continue;
    if (c == ':') {
      if (i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') ++i;
      data.fullNameChars[length++] = '.';
      continue;
    }
    data.fullNameChars[length++] = c;
  }
  data.fullNameLength = length;
  return data;
}

}  // namespace EnumDetail

// ---------------------------------------------------------------------------------------------
// Trait
// ---------------------------------------------------------------------------------------------

// True when T was declared through RQ_ENUM or RQ_NESTED_ENUM.
template <class T>
concept IsRQEnum = std::is_enum_v<T> && requires(T value) {
  RQEnumDescribe(value);
};

// The same concept, shorter to write in a constraint.
template <class T>
concept RQEnum = IsRQEnum<T>;

namespace EnumDetail {
template <IsRQEnum E>
inline constexpr auto c_Data = RQEnumDescribe(E{});
}  // namespace EnumDetail

// ---------------------------------------------------------------------------------------------
// Run-time identity
// ---------------------------------------------------------------------------------------------

// What a dynamic value needs to know of an enumeration without its C++ type. One per enumeration,
// with static storage: its address is the enumeration's identity.
struct EnumTypeInfo {
  std::string_view name;
  std::string_view fullName;
  std::span<const std::string_view> memberNames;
  std::span<const std::int64_t> memberValues;  // widened as by EnumDetail::Widen
  bool isSigned;
  bool dense;
};

namespace EnumDetail {
template <IsRQEnum E>
inline constexpr EnumTypeInfo c_TypeInfo{c_Data<E>.typeName,
                                         c_Data<E>.FullTypeName(),
                                         std::span<const std::string_view>(c_Data<E>.names),
                                         std::span<const std::int64_t>(c_Data<E>.values),
                                         std::is_signed_v<std::underlying_type_t<E>>,
                                         c_Data<E>.dense};

constexpr std::optional<std::size_t> IndexOf(const EnumTypeInfo& info, std::int64_t value) noexcept {
  const std::size_t count = info.memberValues.size();
  if (count == 0) return std::nullopt;
  if (info.dense) {
    const std::uint64_t offset =
        static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(info.memberValues[0]);
    if (offset < count) return static_cast<std::size_t>(offset);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < count; ++i)
    if (info.memberValues[i] == value) return i;
  return std::nullopt;
}

constexpr char FoldAscii(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

constexpr std::optional<std::size_t> FindName(const EnumTypeInfo& info, std::string_view name,
                                              bool ignoreCase) noexcept {
  for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
    const bool equal = ignoreCase ? EqualsIgnoreCase(info.memberNames[i], name) : info.memberNames[i] == name;
    if (equal) return i;
  }
  return std::nullopt;
}

// The member's name, or the value's decimal number (unsigned when the underlying type is).
std::string ValueText(const EnumTypeInfo& info, std::int64_t value);
}  // namespace EnumDetail

// EnumType: a copyable handle on an enumeration's description; the default one is null. Two
// handles are equal when they describe the same enumeration.
class EnumType {
 public:
  constexpr EnumType() noexcept = default;

  template <IsRQEnum E>
  static constexpr EnumType Of() noexcept {
    return EnumType(&EnumDetail::c_TypeInfo<E>);
  }

  // The handle of a description reached through another handle (such as a stored member).
  static constexpr EnumType FromInfo(const EnumTypeInfo* info) noexcept { return EnumType(info); }

  constexpr bool IsNull() const noexcept { return m_Info == nullptr; }
  constexpr explicit operator bool() const noexcept { return m_Info != nullptr; }
  constexpr const EnumTypeInfo* Info() const noexcept { return m_Info; }

  // Empty for the null handle.
  constexpr std::string_view Name() const noexcept { return m_Info ? m_Info->name : std::string_view(); }
  constexpr std::string_view FullName() const noexcept {
    return m_Info ? m_Info->fullName : std::string_view();
  }
  constexpr std::size_t Count() const noexcept { return m_Info ? m_Info->memberNames.size() : 0; }
  constexpr std::span<const std::string_view> MemberNames() const noexcept {
    return m_Info ? m_Info->memberNames : std::span<const std::string_view>();
  }
  constexpr std::span<const std::int64_t> MemberValues() const noexcept {
    return m_Info ? m_Info->memberValues : std::span<const std::int64_t>();
  }

  constexpr bool IsDefined(std::int64_t value) const noexcept {
    return m_Info != nullptr && EnumDetail::IndexOf(*m_Info, value).has_value();
  }
  // The name of the first member with this value; empty when there is none.
  constexpr std::string_view MemberName(std::int64_t value) const noexcept {
    if (m_Info == nullptr) return {};
    const auto index = EnumDetail::IndexOf(*m_Info, value);
    return index ? m_Info->memberNames[*index] : std::string_view();
  }
  // The member name, or the decimal number of a value that is no member.
  std::string ValueText(std::int64_t value) const;
  constexpr std::optional<std::int64_t> Parse(std::string_view name) const noexcept {
    return Find(name, false);
  }
  constexpr std::optional<std::int64_t> ParseIgnoreCase(std::string_view name) const noexcept {
    return Find(name, true);
  }

  friend constexpr bool operator==(EnumType a, EnumType b) noexcept { return a.m_Info == b.m_Info; }

  // The enumeration declared through the macros whose full name is `fullName` ("DEZuri.EMap",
  // "RQTools.RQLog.EColor"); the null handle when there is none. Every enumeration of the program
  // registers itself before main, except one nested in a class template, which is not registered.
  // When two enumerations share a full name, either may answer. The registry is locked.
  static EnumType FindByFullName(std::string_view fullName);

 private:
  constexpr explicit EnumType(const EnumTypeInfo* info) noexcept : m_Info(info) {}
  constexpr std::optional<std::int64_t> Find(std::string_view name, bool ignoreCase) const noexcept {
    if (m_Info == nullptr) return std::nullopt;
    const auto index = EnumDetail::FindName(*m_Info, name, ignoreCase);
    if (!index) return std::nullopt;
    return m_Info->memberValues[*index];
  }

  const EnumTypeInfo* m_Info = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Registry of enumerations by full name (filled by the declaration macros)
// ---------------------------------------------------------------------------------------------

namespace EnumDetail {

using InfoGetter = const EnumTypeInfo* (*)() noexcept;

// Unconstrained on purpose: inside a class the enumeration's description cannot be checked yet
// (its body is only read once the class is complete), and a check there would be remembered.
template <class E>
const EnumTypeInfo* InfoOf() noexcept {
  return &c_TypeInfo<E>;
}

// The getters of every registered enumeration, guarded by one lock. A function-local static, so
// that registrations made while other files are still being initialised find it ready.
struct EnumRegistry {
  std::mutex lock;
  std::vector<InfoGetter> getters;
};

inline EnumRegistry& Registry() {
  static EnumRegistry s_Registry;
  return s_Registry;
}

inline bool RegisterEnumType(InfoGetter getter) {
  EnumRegistry& registry = Registry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  registry.getters.push_back(getter);
  return true;
}

}  // namespace EnumDetail

inline EnumType EnumType::FindByFullName(std::string_view fullName) {
  EnumDetail::EnumRegistry& registry = EnumDetail::Registry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  for (const EnumDetail::InfoGetter getter : registry.getters) {
    const EnumTypeInfo* info = getter();
    if (info->fullName == fullName) return EnumType(info);
  }
  return EnumType();
}

// ---------------------------------------------------------------------------------------------
// Typed operations
// ---------------------------------------------------------------------------------------------

// "E" for an enumeration E; EnumFullTypeName gives "Qualifier.E", "::" written as ".".
template <IsRQEnum E>
constexpr std::string_view EnumTypeName() noexcept {
  return EnumDetail::c_Data<E>.typeName;
}

template <IsRQEnum E>
constexpr std::string_view EnumFullTypeName() noexcept {
  return EnumDetail::c_Data<E>.FullTypeName();
}

// The number of members as listed (members that share a value count one each).
template <IsRQEnum E>
constexpr std::size_t EnumCount() noexcept {
  return EnumDetail::c_Data<E>.members.size();
}

// The members in declaration order.
template <IsRQEnum E>
constexpr std::span<const E> EnumMembers() noexcept {
  return EnumDetail::c_Data<E>.members;
}

// The member names in declaration order.
template <IsRQEnum E>
constexpr std::span<const std::string_view> EnumMemberNames() noexcept {
  return EnumDetail::c_Data<E>.names;
}

template <IsRQEnum E>
constexpr std::underlying_type_t<E> EnumToUnderlying(E value) noexcept {
  return static_cast<std::underlying_type_t<E>>(value);
}

// The position of the (first) member with this value in declaration order.
template <IsRQEnum E>
constexpr std::optional<std::size_t> EnumIndexOf(E value) noexcept {
  return EnumDetail::IndexOf(EnumDetail::c_TypeInfo<E>, EnumDetail::Widen(value));
}

// True when the value is one of the members.
template <IsRQEnum E>
constexpr bool EnumIsDefined(E value) noexcept {
  return EnumIndexOf(value).has_value();
}

// The member's name; empty for a value that is no member.
template <IsRQEnum E>
constexpr std::string_view EnumMemberName(E value) noexcept {
  const auto index = EnumIndexOf(value);
  return index ? EnumDetail::c_Data<E>.names[*index] : std::string_view();
}

// The member's name, or the decimal number of a value that is no member.
template <IsRQEnum E>
std::string EnumName(E value) {
  return EnumDetail::ValueText(EnumDetail::c_TypeInfo<E>, EnumDetail::Widen(value));
}

// The member with exactly this name (case-sensitive).
template <IsRQEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) noexcept {
  const auto index = EnumDetail::FindName(EnumDetail::c_TypeInfo<E>, name, false);
  if (!index) return std::nullopt;
  return EnumDetail::c_Data<E>.members[*index];
}

// The first member whose name equals this one when ASCII letter case is ignored.
template <IsRQEnum E>
constexpr std::optional<E> EnumParseIgnoreCase(std::string_view name) noexcept {
  const auto index = EnumDetail::FindName(EnumDetail::c_TypeInfo<E>, name, true);
  if (!index) return std::nullopt;
  return EnumDetail::c_Data<E>.members[*index];
}

}  // namespace RQTools

template <>
struct std::hash<RQTools::EnumType> {
  std::size_t operator()(RQTools::EnumType type) const noexcept {
    return std::hash<const RQTools::EnumTypeInfo*>()(type.Info());
  }
};

// Helpers of RQ_ENUM_FOR_EACH_: the argument count, and one unrolled step per count.
#define RQ_ENUM_CONCAT_(a, b) RQ_ENUM_CONCAT2_(a, b)
#define RQ_ENUM_CONCAT2_(a, b) a##b
#define RQ_ENUM_COUNT_(...)                                                                                  \
  RQ_ENUM_COUNT_PICK_(__VA_ARGS__, 128, 127, 126, 125, 124, 123, 122, 121, 120, 119, 118, 117, 116, 115,     \
                      114, 113, 112, 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101, 100, 99, 98, 97, \
                      96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 76,    \
                      75, 74, 73, 72, 71, 70, 69, 68, 67, 66, 65, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55,    \
                      54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34,    \
                      33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,    \
                      12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define RQ_ENUM_COUNT_PICK_(                                                                                 \
    a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21, a22,     \
    a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34, a35, a36, a37, a38, a39, a40, a41, a42, a43, \
    a44, a45, a46, a47, a48, a49, a50, a51, a52, a53, a54, a55, a56, a57, a58, a59, a60, a61, a62, a63, a64, \
    a65, a66, a67, a68, a69, a70, a71, a72, a73, a74, a75, a76, a77, a78, a79, a80, a81, a82, a83, a84, a85, \
    a86, a87, a88, a89, a90, a91, a92, a93, a94, a95, a96, a97, a98, a99, a100, a101, a102, a103, a104,      \
    a105, a106, a107, a108, a109, a110, a111, a112, a113, a114, a115, a116, a117, a118, a119, a120, a121,    \
    a122, a123, a124, a125, a126, a127, a128, count, ...)                                                    \
  count
#define RQ_ENUM_FE_1(m, x, a) m(x, a)
#define RQ_ENUM_FE_2(m, x, a, ...) m(x, a) RQ_ENUM_FE_1(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_3(m, x, a, ...) m(x, a) RQ_ENUM_FE_2(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_4(m, x, a, ...) m(x, a) RQ_ENUM_FE_3(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_5(m, x, a, ...) m(x, a) RQ_ENUM_FE_4(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_6(m, x, a, ...) m(x, a) RQ_ENUM_FE_5(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_7(m, x, a, ...) m(x, a) RQ_ENUM_FE_6(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_8(m, x, a, ...) m(x, a) RQ_ENUM_FE_7(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_9(m, x, a, ...) m(x, a) RQ_ENUM_FE_8(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_10(m, x, a, ...) m(x, a) RQ_ENUM_FE_9(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_11(m, x, a, ...) m(x, a) RQ_ENUM_FE_10(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_12(m, x, a, ...) m(x, a) RQ_ENUM_FE_11(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_13(m, x, a, ...) m(x, a) RQ_ENUM_FE_12(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_14(m, x, a, ...) m(x, a) RQ_ENUM_FE_13(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_15(m, x, a, ...) m(x, a) RQ_ENUM_FE_14(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_16(m, x, a, ...) m(x, a) RQ_ENUM_FE_15(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_17(m, x, a, ...) m(x, a) RQ_ENUM_FE_16(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_18(m, x, a, ...) m(x, a) RQ_ENUM_FE_17(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_19(m, x, a, ...) m(x, a) RQ_ENUM_FE_18(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_20(m, x, a, ...) m(x, a) RQ_ENUM_FE_19(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_21(m, x, a, ...) m(x, a) RQ_ENUM_FE_20(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_22(m, x, a, ...) m(x, a) RQ_ENUM_FE_21(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_23(m, x, a, ...) m(x, a) RQ_ENUM_FE_22(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_24(m, x, a, ...) m(x, a) RQ_ENUM_FE_23(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_25(m, x, a, ...) m(x, a) RQ_ENUM_FE_24(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_26(m, x, a, ...) m(x, a) RQ_ENUM_FE_25(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_27(m, x, a, ...) m(x, a) RQ_ENUM_FE_26(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_28(m, x, a, ...) m(x, a) RQ_ENUM_FE_27(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_29(m, x, a, ...) m(x, a) RQ_ENUM_FE_28(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_30(m, x, a, ...) m(x, a) RQ_ENUM_FE_29(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_31(m, x, a, ...) m(x, a) RQ_ENUM_FE_30(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_32(m, x, a, ...) m(x, a) RQ_ENUM_FE_31(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_33(m, x, a, ...) m(x, a) RQ_ENUM_FE_32(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_34(m, x, a, ...) m(x, a) RQ_ENUM_FE_33(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_35(m, x, a, ...) m(x, a) RQ_ENUM_FE_34(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_36(m, x, a, ...) m(x, a) RQ_ENUM_FE_35(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_37(m, x, a, ...) m(x, a) RQ_ENUM_FE_36(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_38(m, x, a, ...) m(x, a) RQ_ENUM_FE_37(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_39(m, x, a, ...) m(x, a) RQ_ENUM_FE_38(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_40(m, x, a, ...) m(x, a) RQ_ENUM_FE_39(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_41(m, x, a, ...) m(x, a) RQ_ENUM_FE_40(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_42(m, x, a, ...) m(x, a) RQ_ENUM_FE_41(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_43(m, x, a, ...) m(x, a) RQ_ENUM_FE_42(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_44(m, x, a, ...) m(x, a) RQ_ENUM_FE_43(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_45(m, x, a, ...) m(x, a) RQ_ENUM_FE_44(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_46(m, x, a, ...) m(x, a) RQ_ENUM_FE_45(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_47(m, x, a, ...) m(x, a) RQ_ENUM_FE_46(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_48(m, x, a, ...) m(x, a) RQ_ENUM_FE_47(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_49(m, x, a, ...) m(x, a) RQ_ENUM_FE_48(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_50(m, x, a, ...) m(x, a) RQ_ENUM_FE_49(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_51(m, x, a, ...) m(x, a) RQ_ENUM_FE_50(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_52(m, x, a, ...) m(x, a) RQ_ENUM_FE_51(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_53(m, x, a, ...) m(x, a) RQ_ENUM_FE_52(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_54(m, x, a, ...) m(x, a) RQ_ENUM_FE_53(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_55(m, x, a, ...) m(x, a) RQ_ENUM_FE_54(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_56(m, x, a, ...) m(x, a) RQ_ENUM_FE_55(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_57(m, x, a, ...) m(x, a) RQ_ENUM_FE_56(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_58(m, x, a, ...) m(x, a) RQ_ENUM_FE_57(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_59(m, x, a, ...) m(x, a) RQ_ENUM_FE_58(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_60(m, x, a, ...) m(x, a) RQ_ENUM_FE_59(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_61(m, x, a, ...) m(x, a) RQ_ENUM_FE_60(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_62(m, x, a, ...) m(x, a) RQ_ENUM_FE_61(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_63(m, x, a, ...) m(x, a) RQ_ENUM_FE_62(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_64(m, x, a, ...) m(x, a) RQ_ENUM_FE_63(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_65(m, x, a, ...) m(x, a) RQ_ENUM_FE_64(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_66(m, x, a, ...) m(x, a) RQ_ENUM_FE_65(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_67(m, x, a, ...) m(x, a) RQ_ENUM_FE_66(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_68(m, x, a, ...) m(x, a) RQ_ENUM_FE_67(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_69(m, x, a, ...) m(x, a) RQ_ENUM_FE_68(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_70(m, x, a, ...) m(x, a) RQ_ENUM_FE_69(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_71(m, x, a, ...) m(x, a) RQ_ENUM_FE_70(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_72(m, x, a, ...) m(x, a) RQ_ENUM_FE_71(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_73(m, x, a, ...) m(x, a) RQ_ENUM_FE_72(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_74(m, x, a, ...) m(x, a) RQ_ENUM_FE_73(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_75(m, x, a, ...) m(x, a) RQ_ENUM_FE_74(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_76(m, x, a, ...) m(x, a) RQ_ENUM_FE_75(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_77(m, x, a, ...) m(x, a) RQ_ENUM_FE_76(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_78(m, x, a, ...) m(x, a) RQ_ENUM_FE_77(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_79(m, x, a, ...) m(x, a) RQ_ENUM_FE_78(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_80(m, x, a, ...) m(x, a) RQ_ENUM_FE_79(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_81(m, x, a, ...) m(x, a) RQ_ENUM_FE_80(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_82(m, x, a, ...) m(x, a) RQ_ENUM_FE_81(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_83(m, x, a, ...) m(x, a) RQ_ENUM_FE_82(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_84(m, x, a, ...) m(x, a) RQ_ENUM_FE_83(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_85(m, x, a, ...) m(x, a) RQ_ENUM_FE_84(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_86(m, x, a, ...) m(x, a) RQ_ENUM_FE_85(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_87(m, x, a, ...) m(x, a) RQ_ENUM_FE_86(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_88(m, x, a, ...) m(x, a) RQ_ENUM_FE_87(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_89(m, x, a, ...) m(x, a) RQ_ENUM_FE_88(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_90(m, x, a, ...) m(x, a) RQ_ENUM_FE_89(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_91(m, x, a, ...) m(x, a) RQ_ENUM_FE_90(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_92(m, x, a, ...) m(x, a) RQ_ENUM_FE_91(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_93(m, x, a, ...) m(x, a) RQ_ENUM_FE_92(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_94(m, x, a, ...) m(x, a) RQ_ENUM_FE_93(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_95(m, x, a, ...) m(x, a) RQ_ENUM_FE_94(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_96(m, x, a, ...) m(x, a) RQ_ENUM_FE_95(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_97(m, x, a, ...) m(x, a) RQ_ENUM_FE_96(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_98(m, x, a, ...) m(x, a) RQ_ENUM_FE_97(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_99(m, x, a, ...) m(x, a) RQ_ENUM_FE_98(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_100(m, x, a, ...) m(x, a) RQ_ENUM_FE_99(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_101(m, x, a, ...) m(x, a) RQ_ENUM_FE_100(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_102(m, x, a, ...) m(x, a) RQ_ENUM_FE_101(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_103(m, x, a, ...) m(x, a) RQ_ENUM_FE_102(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_104(m, x, a, ...) m(x, a) RQ_ENUM_FE_103(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_105(m, x, a, ...) m(x, a) RQ_ENUM_FE_104(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_106(m, x, a, ...) m(x, a) RQ_ENUM_FE_105(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_107(m, x, a, ...) m(x, a) RQ_ENUM_FE_106(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_108(m, x, a, ...) m(x, a) RQ_ENUM_FE_107(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_109(m, x, a, ...) m(x, a) RQ_ENUM_FE_108(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_110(m, x, a, ...) m(x, a) RQ_ENUM_FE_109(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_111(m, x, a, ...) m(x, a) RQ_ENUM_FE_110(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_112(m, x, a, ...) m(x, a) RQ_ENUM_FE_111(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_113(m, x, a, ...) m(x, a) RQ_ENUM_FE_112(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_114(m, x, a, ...) m(x, a) RQ_ENUM_FE_113(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_115(m, x, a, ...) m(x, a) RQ_ENUM_FE_114(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_116(m, x, a, ...) m(x, a) RQ_ENUM_FE_115(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_117(m, x, a, ...) m(x, a) RQ_ENUM_FE_116(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_118(m, x, a, ...) m(x, a) RQ_ENUM_FE_117(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_119(m, x, a, ...) m(x, a) RQ_ENUM_FE_118(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_120(m, x, a, ...) m(x, a) RQ_ENUM_FE_119(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_121(m, x, a, ...) m(x, a) RQ_ENUM_FE_120(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_122(m, x, a, ...) m(x, a) RQ_ENUM_FE_121(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_123(m, x, a, ...) m(x, a) RQ_ENUM_FE_122(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_124(m, x, a, ...) m(x, a) RQ_ENUM_FE_123(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_125(m, x, a, ...) m(x, a) RQ_ENUM_FE_124(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_126(m, x, a, ...) m(x, a) RQ_ENUM_FE_125(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_127(m, x, a, ...) m(x, a) RQ_ENUM_FE_126(m, x, __VA_ARGS__)
#define RQ_ENUM_FE_128(m, x, a, ...) m(x, a) RQ_ENUM_FE_127(m, x, __VA_ARGS__)
