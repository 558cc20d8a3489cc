#pragma once
// StrExtensions: character replacement, shortening with an ellipsis, comparison with a wildcard,
// trimming (static only).
//
// Invariants: text is UTF-8. Positions and lengths count characters (code points), so no operation
// splits a multi-byte character; a byte sequence that is no well-formed character counts as one
// character per ill-formed part and is copied unchanged. For ASCII text a character is a byte.
// Ownership: every operation returns a new string; nothing is kept. Any thread.
// Failures: ReplaceAt throws std::out_of_range for a position outside the text; the others always
// answer.

#include <string>
#include <string_view>

namespace RQTools {

class StrExtensions {
 public:
  StrExtensions() = delete;

  // A copy of str with the character at idx replaced by newValue. Throws std::out_of_range unless
  // 0 <= idx < the number of characters.
  static std::string ReplaceAt(std::string_view str, int idx, char32_t newValue);
  // A copy of str with the character at idx removed and newValue inserted in its place. Throws
  // std::out_of_range unless 0 <= idx < the number of characters.
  static std::string ReplaceAt(std::string_view str, int idx, std::string_view newValue);

  // str itself when maxLength >= its length; otherwise its first maxLength / 2 characters, "..",
  // and its last maxLength / 2 characters (maxLength / 2 * 2 + 2 characters, one or two more than
  // maxLength). A negative maxLength counts as 0.
  static std::string Shorten(std::string_view str, int maxLength);

  // False when either text is empty or their lengths differ; otherwise true when at every position
  // the characters are equal or one of them is matchChar.
  static bool Matches(std::string_view str1, std::string_view str2, char32_t matchChar);

  // str without the white space around it: blanks and the controls tab to carriage return, the white
  // space that the invariant number parsers skip.
  static std::string_view TrimWhiteSpace(std::string_view str) noexcept;
};

}  // namespace RQTools
