#pragma once
// ESystemLanguage: the languages a device may report as its own, with their names and the parse from a
// name.
//
// Invariants: the members have fixed numbers, 0 to 41 in the alphabetical order of their English names,
// then Unknown (42), the answer for a device language outside the list. A member's name is its English
// name in one word ("English", "ChineseSimplified"); the game forms resource paths and save values from
// it, so names never change. SystemLanguageName and ParseSystemLanguage are each other's inverse on the
// 43 members; the parse is exact (case-sensitive, no trimming).
// Ownership: the names are views of literals, valid for the whole run. Any thread; nothing allocates.
// Failures: none are reported. A value outside the enumeration is named "Unknown"; a name that is no
// member's parses as Unknown.

#include <string_view>

namespace Platform {

// clang-format off
enum class ESystemLanguage : int {
  Arabic, Bulgarian, Catalan, ChineseSimplified, ChineseTraditional, Croatian, Czech, Danish, Dutch,
  English, Estonian, Finnish, French, German, Greek, Hebrew, Hindi, Hungarian, Icelandic, Indonesian,
  Italian, Japanese, Korean, Latvian, Lithuanian, Malay, Norwegian, Persian, Polish, Portuguese,
  Romanian, Russian, Serbian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Urdu,
  Vietnamese,
  Unknown,
};
// clang-format on

// The number of real languages (Unknown excluded): the members 0 to c_SystemLanguageCount - 1.
inline constexpr int c_SystemLanguageCount = static_cast<int>(ESystemLanguage::Unknown);

// The member's name, e.g. "French"; "Unknown" for Unknown and for a value outside the enumeration.
std::string_view SystemLanguageName(ESystemLanguage language) noexcept;
// The member of that exact name; Unknown when none has it.
ESystemLanguage ParseSystemLanguage(std::string_view name) noexcept;

}  // namespace Platform
