#pragma once
// StringUtf16: a string that the typed binary form stores as UTF-16 instead of ASCII.
//
// Invariants: it wraps one UTF-8 text (empty for the default wrapper, for Empty and for a null
// const char*). It converts implicitly from std::string and const char*, and to std::string and to
// a Value of the StringUtf16 kind (which a table or list holds and the typed binary form writes
// under its own tag); from a Value only through FromValue. Equality is by text and symmetric: a
// wrapper equals another wrapper, a plain string or a Value holding either string kind with the same
// text. Hashing agrees with std::hash of the text, so a wrapper and the plain string land in the same
// bucket. Length() counts UTF-16 code units (a character beyond U+FFFF counts 2), at most INT_MAX.
// Ownership: a value type that owns its text; Value() and the std::string conversion refer into it
// for as long as the wrapper lives unchanged.
// Failures: FromValue raises BadValueAccess for a Value of another kind; nothing logs.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

class StringUtf16 {
  RQ_TYPE_NAME(RQTools, StringUtf16)

 public:
  static const StringUtf16 Empty;

  StringUtf16() = default;
  StringUtf16(std::string str) noexcept : m_Value(std::move(str)) {}    // NOLINT: implicit on purpose
  StringUtf16(const char* str) : m_Value(str != nullptr ? str : "") {}  // NOLINT
  // The text of a String or StringUtf16 value; BadValueAccess for any other kind.
  static StringUtf16 FromValue(const ::RQTools::Value& value) { return StringUtf16(value.AsString()); }

  // --- The text ---
  const std::string& Value() const noexcept { return m_Value; }
  std::string ToString() const { return m_Value; }
  operator const std::string&() const noexcept { return m_Value; }  // NOLINT
  int Length() const noexcept;

  // A Value of the StringUtf16 kind holding the text.
  ::RQTools::Value ToValue() const { return ::RQTools::Value::StringUtf16(m_Value); }
  operator ::RQTools::Value() const { return ToValue(); }  // NOLINT

  // --- Equality ---
  bool Equals(const ::RQTools::Value& other) const noexcept {
    const std::string* text = other.TryGetString();
    return text != nullptr && *text == m_Value;
  }
  bool Equals(const StringUtf16& other) const noexcept { return m_Value == other.m_Value; }
  std::size_t GetHashCode() const noexcept { return std::hash<std::string_view>()(m_Value); }

  friend bool operator==(const StringUtf16& a, const StringUtf16& b) noexcept {
    return a.m_Value == b.m_Value;
  }
  friend bool operator==(const StringUtf16& a, std::string_view b) noexcept { return a.m_Value == b; }

 private:
  std::string m_Value;
};

inline const StringUtf16 StringUtf16::Empty{};

}  // namespace RQTools

template <>
struct std::hash<RQTools::StringUtf16> {
  std::size_t operator()(const RQTools::StringUtf16& s) const noexcept { return s.GetHashCode(); }
};
