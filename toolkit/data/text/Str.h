#pragma once
// Str: text conversions (static): vectors and quaternions as comma-separated numbers, dates in the
// sortable form with "Z", minute and hour timers, flag names between angle brackets, three-digit
// character codes, an e-mail address check, the decoding of "\uXXXX" escapes and small helpers.
// Invariants: texts are UTF-8 at the interface; where an operation counts or reorders characters it
// works on UTF-16 code units, as its line says. Numbers are written and read in the invariant form
// (floats with 7 significant digits and "."), so a vector's text always reads back. Dates (StrDate)
// are std::chrono seconds, written and read with no time-zone change; the sortable form holds the
// years 0001 to 9999.
// Ownership: the two patterns (s_EmailRegex, s_UnicodeRegex) are compiled once, on first use, and
// kept; they are immutable, so any thread may use them.
// Failures: every FromString gives its default for a text it cannot read (only the float-based forms
// log, through EngineExtensions::ParseFloat); the others' refusals are stated at each.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

// A date and time to the second, as Str writes and reads it.
using StrDate = std::chrono::sys_seconds;

class Str {
  RQ_TYPE_NAME(RQTools, Str)

 public:
  // Above this many UTF-16 code units no text is an e-mail address (the longest a mail path takes).
  static constexpr std::size_t c_MaxEmailLength = 254;

  Str() = delete;

  // --- Vectors and quaternions: "x, y[, z[, w]]" --------------------------------------------------
  static std::string ToString(const Platform::Vector2& v);
  static std::string ToString(const Platform::Vector3& v);
  static std::string ToString(const Platform::Quaternion& q);  // x, y, z, w
  // The text split at every ","; with exactly as many parts as components, each part read by
  // EngineExtensions::ParseFloat with the default's component as fallback; otherwise the default.
  static Platform::Vector2 FromString(std::string_view str, const Platform::Vector2& defaultValue);
  static Platform::Vector3 FromString(std::string_view str, const Platform::Vector3& defaultValue);
  static Platform::Quaternion FromString(std::string_view str, const Platform::Quaternion& defaultValue);

  // --- Numbers ------------------------------------------------------------------------------------
  static float FromString(std::string_view str, float defaultValue);  // EngineExtensions::ParseFloat
  // A decimal integer with an optional sign and surrounding white space, in range; else the default.
  static int FromString(std::string_view str, int defaultValue);
  static std::int64_t FromString(std::string_view str, std::int64_t defaultValue);

  // --- Dates: "yyyy-MM-ddTHH:mm:ssZ" --------------------------------------------------------------
  // "" without a value.
  static std::string ToString(const std::optional<StrDate>& date);
  // The default for an empty text; otherwise one final "Z" is dropped and the rest must be exactly
  // the sortable form of a real date; the default when it is not.
  static std::optional<StrDate> FromString(std::string_view str, const std::optional<StrDate>& defaultValue);

  // --- Timers -------------------------------------------------------------------------------------
  // Each number has at least two digits, a negative one a "-" before them ("-01"); minutes above 99
  // keep all their digits.
  // ToStringTimer(seconds, "{0}:{1}").
  static std::string ToStringTimer(int seconds);
  // The format ("{0}" the whole minutes, "{1}" the remaining seconds) filled; a format that cannot be
  // filled raises TextFormatError.
  static std::string ToStringTimer(int seconds, std::string_view format);
  // "h:mm:ss" as "{0}:{1}:{2}" when seconds >= 3600 or forceHours, else "{0}:{1}" with minutes and
  // seconds.
  static std::string ToStringTimerHMS(int seconds, bool forceHours);

  // --- Flags --------------------------------------------------------------------------------------
  // The names after each "<" up to the next ">", "/" or blank, each once, in order of first
  // appearance: "<b>x</b> <i>" gives "b", "" (from "</"), "i".
  static std::vector<std::string> RetrieveFlags(std::string_view str);

  // --- Character codes ----------------------------------------------------------------------------
  // Every UTF-16 code unit as its decimal value of at least three digits: "AB" gives "065066".
  static std::string FormatCharToNumeric(std::string_view text);
  // The reverse: groups of three UTF-16 units, each a decimal integer (sign and white space allowed)
  // giving the character of that code. A length that is no multiple of 3 raises ArgumentError; a
  // group that reads as no integer, or as a negative one, adds nothing and logs a warning-coloured
  // line on Error, once per such group.
  static std::string FormatNumericToChar(std::string_view text);

  // --- Checks and escapes -------------------------------------------------------------------------
  // False for the empty text and for one above c_MaxEmailLength UTF-16 units; otherwise whether the
  // whole text matches the e-mail pattern, letter case ignored.
  static bool CheckEmailValidity(std::string_view email);
  // Every backslash, "u" and four letters or digits replaced by the UTF-16 unit of that hexadecimal
  // code (an escaped surrogate pair gives its one character; a lone surrogate gives U+FFFD); the
  // rest kept. Four characters that are not all hexadecimal ("\uzzzz") raise TextFormatError.
  static std::string DecodeUnicode(std::string_view value);

  // --- Small helpers ------------------------------------------------------------------------------
  // The UTF-16 code units sorted ascending (upper-case letters before lower-case ones). Units of
  // characters beyond U+FFFF are sorted apart, so such characters do not survive.
  static std::string AlphabeticalSort(std::string_view str);
  // name="value" and a blank: an attribute for an XML start tag written by hand. The value's text is
  // its own for texts, Value's text form otherwise ("True", "3", "0.5"), "" for a missing value
  // (an empty optional, a null text pointer).
  template <class T>
  static std::string FormatXmlParameter(std::string_view name, const T& value) {
    return std::string(name) + "=\"" + TextOf(value) + "\" ";
  }

 private:
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {};

  template <class T>
  static std::string TextOf(const T& value) {
    if constexpr (IsOptional<T>::value) {
      return value ? TextOf(*value) : std::string();
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>) {
      return value != nullptr ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else {
      return Value(value).ToString();
    }
  }
};

}  // namespace RQTools
