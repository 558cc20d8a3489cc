/*
 * Edits UTF-8 text by character position: one pass decodes the text into a table of byte offsets,
 * and the original bytes are then cut and joined at those offsets. Both ReplaceAt overloads and
 * Shorten go through that table, so a call costs a pass over the whole text and an allocation.
 * Matches walks its two texts in step instead, and TrimWhiteSpace looks at single bytes.
 */
#include "toolkit/core/value/StrExtensions.h"

#include <fmt/format.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

// The byte offset where each character starts, and the text's size at the end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  starts.reserve(text.size() + 1);
  for (std::size_t index = 0; index < text.size();) {
    starts.push_back(index);
    // Moves index by at least one byte even on ill-formed input, so the loop ends.
    DecodeUtf8(text, index);
  }
  // The closing entry gives the last character an end too: "aéb" gives {0, 1, 3, 4}, and empty
  // text gives {0}, which is no characters.
  starts.push_back(text.size());
  return starts;
}

// The byte range [first, last) of the character at idx; throws when there is none.
std::pair<std::size_t, std::size_t> CharacterAt(std::string_view str, int idx) {
  const std::vector<std::size_t> starts = CharacterStarts(str);
  const std::size_t count = starts.size() - 1;
  if (idx < 0 || static_cast<std::size_t>(idx) >= count) {
    throw std::out_of_range(fmt::format(
        "StrExtensions.ReplaceAt failed - idx {0} is outside a text of {1} characters", idx, count));
  }
  const auto position = static_cast<std::size_t>(idx);
  return {starts[position], starts[position + 1]};
}

std::string Replace(std::string_view str, std::pair<std::size_t, std::size_t> range, std::string_view with) {
  std::string result;
  result.reserve(str.size() - (range.second - range.first) + with.size());
  result.append(str.substr(0, range.first));
  result.append(with);
  result.append(str.substr(range.second));
  return result;
}

}  // namespace

std::string StrExtensions::ReplaceAt(std::string_view str, int idx, char32_t newValue) {
  std::string encoded;
  AppendUtf8(encoded, newValue);
  // A surrogate or a value above U+10FFFF is inserted as U+FFFD, since AppendUtf8 replaces it.
  return Replace(str, CharacterAt(str, idx), encoded);
}

std::string StrExtensions::ReplaceAt(std::string_view str, int idx, std::string_view newValue) {
  return Replace(str, CharacterAt(str, idx), newValue);
}

std::string StrExtensions::Shorten(std::string_view str, int maxLength) {
  const std::vector<std::size_t> starts = CharacterStarts(str);
  const std::size_t length = starts.size() - 1;
  const std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
  if (limit >= length) return std::string(str);
  // half < length here, since 2 * half <= limit < length.
  const std::size_t half = limit / 2;
  // "abcdefg" with maxLength 5: half is 2, the tail starts at starts[5], and the result is
  // "ab..fg". With a limit of 0 or 1 both parts are empty and ".." is left.
  const std::string_view head = str.substr(0, starts[half]);
  const std::string_view tail = str.substr(starts[length - half]);
  return fmt::format("{0}..{1}", head, tail);
}

bool StrExtensions::Matches(std::string_view str1, std::string_view str2, char32_t matchChar) {
  // Without this test two empty texts would pass the final comparison and match.
  if (str1.empty() || str2.empty()) return false;
  std::size_t index1 = 0;
  std::size_t index2 = 0;
  while (index1 < str1.size() && index2 < str2.size()) {
    // Ill-formed parts decode to U+FFFD; compare their bytes so that different ones stay different.
    const std::size_t start1 = index1;
    const std::size_t start2 = index2;
    const char32_t c1 = DecodeUtf8(str1, index1);
    const char32_t c2 = DecodeUtf8(str2, index2);
    // Both indexes are already past their characters, so a wildcard stands for one whole
    // character, however many bytes it has.
    if (c1 == matchChar || c2 == matchChar) continue;
    if (str1.substr(start1, index1 - start1) != str2.substr(start2, index2 - start2)) return false;
  }
  // Both ends reached together: the lengths are equal.
  return index1 == str1.size() && index2 == str2.size();
}

std::string_view StrExtensions::TrimWhiteSpace(std::string_view str) noexcept {
  // Bytes of multi-byte characters are all 0x80 or above and fall outside both tests, so trimming
  // bytewise cannot cut into one.
  const auto isWhite = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!str.empty() && isWhite(str.front()))
    str.remove_prefix(1);
  while (!str.empty() && isWhite(str.back()))
    str.remove_suffix(1);
  return str;
}

}  // namespace RQTools
