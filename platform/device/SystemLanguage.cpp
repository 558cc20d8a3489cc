/*
 * Turns languages into names and back through one table, in which a name's position is its
 * member's number. Both directions depend on that order, so the compile-time checks pin a few
 * entries to their members.
 */
#include "platform/device/SystemLanguage.h"

#include <array>
#include <cstddef>

namespace Platform {

namespace {

// In member order; Unknown last.
// clang-format off
constexpr std::array<std::string_view, c_SystemLanguageCount + 1> c_Names = {
    "Arabic",     "Bulgarian", "Catalan",    "ChineseSimplified", "ChineseTraditional", "Croatian",
    "Czech",      "Danish",    "Dutch",      "English",           "Estonian",           "Finnish",
    "French",     "German",    "Greek",      "Hebrew",            "Hindi",              "Hungarian",
    "Icelandic",  "Indonesian","Italian",    "Japanese",          "Korean",             "Latvian",
    "Lithuanian", "Malay",     "Norwegian",  "Persian",           "Polish",             "Portuguese",
    "Romanian",   "Russian",   "Serbian",    "Slovak",            "Slovenian",          "Spanish",
    "Swedish",    "Thai",      "Turkish",    "Ukrainian",         "Urdu",               "Vietnamese",
    "Unknown",
};
// clang-format on

static_assert(c_Names[static_cast<std::size_t>(ESystemLanguage::English)] == "English");
static_assert(c_Names[static_cast<std::size_t>(ESystemLanguage::Vietnamese)] == "Vietnamese");
// A name too few would leave the last slot empty and fail here; a name too many does not fit the
// array.
static_assert(c_Names.back() == "Unknown");

}  // namespace

std::string_view SystemLanguageName(ESystemLanguage language) noexcept {
  const int index = static_cast<int>(language);
  // The upper bound is inclusive because 42 is Unknown's own entry. The test is made on the signed
  // number, before the cast would turn -1 into a huge index.
  if (index < 0 || index > c_SystemLanguageCount) return "Unknown";
  return c_Names[static_cast<std::size_t>(index)];
}

ESystemLanguage ParseSystemLanguage(std::string_view name) noexcept {
  // The matching position is the answer: "Czech" is found at 6 and so gives member 6.
  for (std::size_t i = 0; i < c_Names.size(); ++i)
    if (c_Names[i] == name) return static_cast<ESystemLanguage>(i);
  return ESystemLanguage::Unknown;
}

}  // namespace Platform
