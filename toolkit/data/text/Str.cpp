/*
 * Converts vectors, numbers, dates, timers and character codes to and from UTF-8 text, and scans
 * or rewrites texts. The FromString readers parse through small helpers that report failure as a
 * value, so the caller's default can take over; the timer format, the numeric codes and the escape
 * decoder throw on input they refuse. Work on single characters first goes to UTF-16 units and
 * comes back to UTF-8 at the end. The two regular expressions are the one state kept between
 * calls.
 */
#include "toolkit/data/text/Str.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <regex>

#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/core/value/StrExtensions.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/text/ArgumentErrors.h"

namespace RQTools {

namespace {

// The pattern's nested repetitions make a backtracking matcher take exponential time on some
// addresses (83 characters of "a-a." after an "@" take seconds); libstdc++'s polynomial matcher
// gives the same answers in time linear in the text.
#if defined(__GLIBCXX__)
constexpr auto c_MatcherFlags = std::regex_constants::__polynomial;
#else
constexpr auto c_MatcherFlags = std::regex_constants::syntax_option_type{};
#endif

const std::wregex& EmailRegex() {
  static const std::wregex s_EmailRegex(
      LR"RX(^((([a-z]|\d|[!#\$%&'\*\+\-\/=\?\^_`{\|}~]|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])+(\.([a-z]|\d|[!#\$%&'\*\+\-\/=\?\^_`{\|}~]|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])+)*)|((\x22)((((\x20|\x09)*(\x0d\x0a))?(\x20|\x09)+)?(([\x01-\x08\x0b\x0c\x0e-\x1f\x7f]|\x21|[\x23-\x5b]|[\x5d-\x7e]|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])|(\\([\x01-\x09\x0b\x0c\x0d-\x7f]|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF]))))*(((\x20|\x09)*(\x0d\x0a))?(\x20|\x09)+)?(\x22)))@((([a-z]|\d|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])|(([a-z]|\d|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])([a-z]|\d|-|\.|_|~|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])*([a-z]|\d|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])))\.)+(([a-z]|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])|(([a-z]|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])([a-z]|\d|-|\.|_|~|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])*([a-z]|[\u00A0-\uD7FF\uF900-\uFDCF\uFDF0-\uFFEF])))\.?$)RX",
      std::regex_constants::ECMAScript | std::regex_constants::icase | c_MatcherFlags);
  return s_EmailRegex;
}

// Group 1 holds the four characters (a named group "Value" in other regex dialects).
const std::wregex& UnicodeRegex() {
  static const std::wregex s_UnicodeRegex(LR"RX(\\u([a-zA-Z0-9]{4}))RX", std::regex_constants::ECMAScript);
  return s_UnicodeRegex;
}

// UTF-16 code units widened one by one, for the wide patterns, and back.
std::wstring ToWideUnits(std::string_view utf8) {
  // A surrogate pair stays two wide units even where wchar_t has 32 bits, so the matchers see the
  // same units on every platform and FromWideUnits can narrow each one without loss.
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string FromWideUnits(std::wstring_view units) {
  std::u16string narrow;
  narrow.reserve(units.size());
  for (const wchar_t unit : units)
    narrow += static_cast<char16_t>(unit);
  return Utf16ToUtf8(narrow);
}

// The "00" number pattern: at least two digits, "-" before a negative value's digits.
std::string TwoDigits(int value) {
  // Widened first, because negating the smallest int would overflow. The sign is written apart
  // since the width in {:02} would count it: -5 gives "-05", not "-5".
  const std::int64_t wide = value;
  return fmt::format("{}{:02}", wide < 0 ? "-" : "", wide < 0 ? -wide : wide);
}

template <class T>
T ParseInteger(std::string_view str, T defaultValue) {
  return ParseIntInvariant<T>(StrExtensions::TrimWhiteSpace(str)).value_or(defaultValue);
}

// Yields one part more than there are commas: "" gives one empty part and "1," gives "1" and "".
// The views point into str, so they must not outlive its text.
std::vector<std::string_view> SplitAtCommas(std::string_view str) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = str.find(',', start);
    parts.push_back(
        str.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// Reads exactly N floats; each unreadable part takes the default's component (with ParseFloat's line).
template <std::size_t N>
bool ReadFloats(std::string_view str, const std::array<float, N>& defaults, std::array<float, N>& out) {
  const std::vector<std::string_view> parts = SplitAtCommas(str);
  // A wrong count is refused before out is touched, and the callers then return their whole
  // default instead of a mix.
  if (parts.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i)
    out[i] = EngineExtensions::ParseFloat(parts[i], defaults[i]);
  return true;
}

// Exactly `count` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The index is not checked here; the date reader calls this after it has confirmed 19
    // characters. Signs and blanks are refused, which a general integer parser might accept.
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// --- Vectors and quaternions -------------------------------------------------------------------------

std::string Str::ToString(const Platform::Vector2& v) {
  return fmt::format("{0}, {1}", FloatToText(v.x), FloatToText(v.y));
}

std::string Str::ToString(const Platform::Vector3& v) {
  return fmt::format("{0}, {1}, {2}", FloatToText(v.x), FloatToText(v.y), FloatToText(v.z));
}

std::string Str::ToString(const Platform::Quaternion& q) {
  return fmt::format("{0}, {1}, {2}, {3}", FloatToText(q.x), FloatToText(q.y), FloatToText(q.z),
                     FloatToText(q.w));
}

Platform::Vector2 Str::FromString(std::string_view str, const Platform::Vector2& defaultValue) {
  std::array<float, 2> v{};
  if (!ReadFloats<2>(str, {defaultValue.x, defaultValue.y}, v)) return defaultValue;
  return {v[0], v[1]};
}

Platform::Vector3 Str::FromString(std::string_view str, const Platform::Vector3& defaultValue) {
  std::array<float, 3> v{};
  if (!ReadFloats<3>(str, {defaultValue.x, defaultValue.y, defaultValue.z}, v)) return defaultValue;
  return {v[0], v[1], v[2]};
}

Platform::Quaternion Str::FromString(std::string_view str, const Platform::Quaternion& defaultValue) {
  std::array<float, 4> v{};
  if (!ReadFloats<4>(str, {defaultValue.x, defaultValue.y, defaultValue.z, defaultValue.w}, v))
    return defaultValue;
  return {v[0], v[1], v[2], v[3]};
}

// --- Numbers -----------------------------------------------------------------------------------------

float Str::FromString(std::string_view str, float defaultValue) {
  return EngineExtensions::ParseFloat(str, defaultValue);
}

int Str::FromString(std::string_view str, int defaultValue) {
  return ParseInteger<int>(str, defaultValue);
}

std::int64_t Str::FromString(std::string_view str, std::int64_t defaultValue) {
  return ParseInteger<std::int64_t>(str, defaultValue);
}

// --- Dates -------------------------------------------------------------------------------------------

std::string Str::ToString(const std::optional<StrDate>& date) {
  if (!date) return {};
  // Rounding down, not towards zero, keeps the time of day from going negative before 1970: one
  // second before the epoch falls on the previous day and gives "1969-12-31T23:59:59Z".
  const auto day = std::chrono::floor<std::chrono::days>(*date);
  const std::chrono::year_month_day ymd(day);
  const std::chrono::hh_mm_ss time(*date - day);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<StrDate> Str::FromString(std::string_view str, const std::optional<StrDate>& defaultValue) {
  // Must come before back(), which is undefined on an empty view.
  if (str.empty()) return defaultValue;
  // The "Z" is optional on input: with it the text has 20 characters, without it the 19 tested
  // next.
  if (str.back() == 'Z') str.remove_suffix(1);
  // yyyy-MM-ddTHH:mm:ss
  if (str.size() != 19 || str[4] != '-' || str[7] != '-' || str[10] != 'T' || str[13] != ':' ||
      str[16] != ':')
    return defaultValue;
  const auto year = Digits(str, 0, 4);
  const auto month = Digits(str, 5, 2);
  const auto day = Digits(str, 8, 2);
  const auto hour = Digits(str, 11, 2);
  const auto minute = Digits(str, 14, 2);
  const auto second = Digits(str, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return defaultValue;
  // Building the date does not validate it; ok() below does, so 2023-02-30 ends in the default.
  // The year test is separate because chrono accepts the year 0.
  const std::chrono::year_month_day ymd{std::chrono::year(*year),
                                        std::chrono::month(static_cast<unsigned>(*month)),
                                        std::chrono::day(static_cast<unsigned>(*day))};
  if (*year < 1 || !ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) return defaultValue;
  return StrDate(std::chrono::sys_days(ymd)) + std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
         std::chrono::seconds(*second);
}

// --- Timers ------------------------------------------------------------------------------------------

std::string Str::ToStringTimer(int seconds) {
  return ToStringTimer(seconds, "{0}:{1}");
}

std::string Str::ToStringTimer(int seconds, std::string_view format) {
  try {
    // Division truncates towards zero, so both parts carry the sign: -75 gives "-01:-15". The
    // arguments are already texts, so a numeric specifier such as "{0:d}" counts as a format that
    // cannot be filled.
    return fmt::format(fmt::runtime(format), TwoDigits(seconds / 60), TwoDigits(seconds % 60));
  } catch (const fmt::format_error& error) {
    throw TextFormatError("Str.ToStringTimer() failed - the format \"" + std::string(format) +
                          "\" cannot be filled: " + error.what());
  }
}

std::string Str::ToStringTimerHMS(int seconds, bool forceHours) {
  const int h = seconds / 3600;
  // Whole minutes less those already counted as hours: 3725 gives h = 1, m = 62 - 60 = 2 and s =
  // 5, hence "01:02:05". For 125 the result is "02:05", or "00:02:05" with forceHours.
  const int m = seconds / 60 - h * 60;
  const int s = seconds % 60;
  if (seconds >= 3600 || forceHours)
    return fmt::format("{0}:{1}:{2}", TwoDigits(h), TwoDigits(m), TwoDigits(s));
  return fmt::format("{0}:{1}", TwoDigits(m), TwoDigits(s));
}

// --- Flags -------------------------------------------------------------------------------------------

std::vector<std::string> Str::RetrieveFlags(std::string_view str) {
  std::vector<std::string> flags;
  // Start of the name being read, empty while outside one.
  std::optional<std::size_t> open;
  for (std::size_t i = 0; i < str.size(); ++i) {
    const char c = str[i];
    if (c == '<') {
      // A further "<" before the name ends restarts it: "<a<b>" gives just "b".
      open = i + 1;
    } else if ((c == '>' || c == '/' || c == ' ') && open) {
      std::string flag(str.substr(*open, i - *open));
      if (std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.push_back(std::move(flag));
      // Ends the name at its first terminator, so in "<b x>" the "x" is ignored until another "<"
      // opens a name. A name still open at the end of the text is dropped.
      open.reset();
    }
  }
  return flags;
}

// --- Character codes ---------------------------------------------------------------------------------

std::string Str::FormatCharToNumeric(std::string_view text) {
  std::string result;
  // The width is a minimum: "A" is 65 and gives "065", while U+20AC is 8364 and takes four digits.
  // Groups of three read back by FormatNumericToChar therefore match units up to 999.
  for (const char16_t unit : Utf8ToUtf16(text))
    result += fmt::format("{:03}", static_cast<unsigned>(unit));
  return result;
}

std::string Str::FormatNumericToChar(std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  // An empty text has length 0 and passes, giving "". The check also guarantees that each group in
  // the loop is a full three units.
  if (units.size() % 3 != 0) throw ArgumentError("text", "The length of the text must be a multiple of 3");
  std::u16string result;
  for (std::size_t i = 0; i < units.size(); i += 3) {
    const std::string group = Utf16ToUtf8(units.substr(i, 3));
    // Trimming lets a blank-padded group such as " 65" give "A".
    const std::optional<int> code = ParseIntInvariant<int>(StrExtensions::TrimWhiteSpace(group));
    // Three characters hold at most 999, always a character of its own; a negative number names none.
    if (!code || *code < 0) {
      RQLog::LogYellow(LogCategory::c_Error, "The given text is not only composed of numeric characters");
      continue;
    }
    result += static_cast<char16_t>(*code);
  }
  return Utf16ToUtf8(result);
}

// --- Checks and escapes ------------------------------------------------------------------------------

bool Str::CheckEmailValidity(std::string_view email) {
  // Counted before matching: the length bounds the matcher's work.
  if (email.empty() || Utf16Length(email) > c_MaxEmailLength) return false;
  // regex_match demands that the whole text fit, not just a part of it.
  return std::regex_match(ToWideUnits(email), EmailRegex());
}

std::string Str::DecodeUnicode(std::string_view value) {
  const std::wstring units = ToWideUnits(value);
  std::wstring decoded;
  decoded.reserve(units.size());
  // Start of the text not yet copied; each match moves it past its own end.
  auto copied = units.cbegin();
  for (std::wsregex_iterator it(units.cbegin(), units.cend(), UnicodeRegex()), end; it != end; ++it) {
    const std::wssub_match& digits = (*it)[1];
    unsigned code = 0;
    for (auto c = digits.first; c != digits.second; ++c) {
      const wchar_t d = *c;
      unsigned digit = 0;
      if (d >= L'0' && d <= L'9') {
        digit = static_cast<unsigned>(d - L'0');
      } else if (d >= L'a' && d <= L'f') {
        digit = static_cast<unsigned>(d - L'a' + 10);
      } else if (d >= L'A' && d <= L'F') {
        digit = static_cast<unsigned>(d - L'A' + 10);
      } else {
        throw TextFormatError("Str.DecodeUnicode() failed - \"\\u" +
                              FromWideUnits({digits.first, digits.second}) +
                              "\" is not a hexadecimal character code");
      }
      code = code * 16 + digit;
    }
    decoded.append(copied, (*it)[0].first);
    // Each half of an escaped surrogate pair is appended as its own unit; the two become one
    // character in the final conversion.
    decoded += static_cast<wchar_t>(code);
    copied = (*it)[0].second;
  }
  // The text after the last match, or the whole text when nothing matched.
  decoded.append(copied, units.cend());
  return FromWideUnits(decoded);
}

// --- Small helpers -----------------------------------------------------------------------------------

std::string Str::AlphabeticalSort(std::string_view str) {
  // Sorting the UTF-8 bytes directly would tear apart every character beyond ASCII; as units,
  // those up to U+FFFF stay whole.
  std::u16string units = Utf8ToUtf16(str);
  std::sort(units.begin(), units.end());
  return Utf16ToUtf8(units);
}

}  // namespace RQTools
