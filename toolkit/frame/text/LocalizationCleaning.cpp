// The cleaning of a loaded text, on its UTF-8 bytes. Its rules, in their order:
// 1. backslash-t becomes a tab; U+2013 "-"; U+2019 "'"; U+201C '"' (U+201D and U+2018 stay); U+2026
//    three full stops; with multi-space cleaning, a run of spaces becomes one;
// 2. backslash-n, or U+00A7, becomes a line break, and every space of the runs directly before and after
//    it goes;
// 3. a space directly before ? ! : ; or U+00BB, or directly after U+00AB or "-", becomes U+00A0;
// 4. line feeds, tabs and spaces are trimmed from both ends.
// Each replacement only looks at neighbours that the later rules never turn into something rules 1 and
// 2 look for, so rules 1 and 2 run as one pass from left to right, rule 3 as a second one. A text that
// needs neither pass (most of them) is only scanned.

#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/frame/text/Localization.h"

namespace RQTools {

namespace {

constexpr unsigned char Byte(char c) noexcept {
  return static_cast<unsigned char>(c);
}

// Well-formed UTF-8, checked through the decoder (ASCII passes at once).
bool IsWellFormed(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    if (Byte(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    if (DecodeUtf8(text, i) == c_ReplacementCharacter && text.substr(start, 3) != "\xEF\xBF\xBD")
      return false;
  }
  return true;
}

// Whether rules 1 and 2 find anything to do.
bool NeedsFirstPass(std::string_view text, bool multiSpace) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = Byte(text[i]);
    if (c == '\\' || c == 0xC2 || c == 0xE2) return true;
    if (multiSpace && c == ' ' && i + 1 < text.size() && text[i + 1] == ' ') return true;
  }
  return false;
}

// Rules 1 and 2.
std::string FirstPass(std::string_view s, bool multiSpace) {
  std::string out;
  out.reserve(s.size() + 8);
  const std::size_t n = s.size();
  std::size_t i = 0;
  const auto lineBreak = [&](std::size_t length) {
    while (!out.empty() && out.back() == ' ')
      out.pop_back();
    out += '\n';
    i += length;
    while (i < n && s[i] == ' ')
      ++i;
  };
  while (i < n) {
    const unsigned char c = Byte(s[i]);
    const unsigned char next = i + 1 < n ? Byte(s[i + 1]) : 0;
    if (c == '\\' && next == 't') {
      out += '\t';
      i += 2;
    } else if (c == '\\' && next == 'n') {
      lineBreak(2);
    } else if (c == 0xC2 && next == 0xA7) {  // U+00A7
      lineBreak(2);
    } else if (c == 0xE2 && next == 0x80 && i + 2 < n) {
      const unsigned char last = Byte(s[i + 2]);
      const char* replacement = last == 0x93   ? "-"
                                : last == 0x99 ? "'"
                                : last == 0x9C ? "\""
                                : last == 0xA6 ? "..."
                                               : nullptr;
      if (replacement != nullptr) {
        out += replacement;
        i += 3;
      } else {
        out += s[i++];
      }
    } else if (c == ' ' && multiSpace && next == ' ') {
      ++i;  // the last space of a run stays
    } else {
      out += s[i++];
    }
  }
  return out;
}

bool EndsBefore(std::string_view s, std::size_t i) noexcept {  // s[i] is a space; what follows it
  if (i + 1 >= s.size()) return false;
  const unsigned char c = Byte(s[i + 1]);
  if (c == '?' || c == '!' || c == ':' || c == ';') return true;
  return c == 0xC2 && i + 2 < s.size() && Byte(s[i + 2]) == 0xBB;  // U+00BB
}

bool StartsAfter(std::string_view s, std::size_t i) noexcept {  // s[i] is a space; what precedes it
  if (i == 0) return false;
  if (s[i - 1] == '-') return true;
  return i >= 2 && Byte(s[i - 2]) == 0xC2 && Byte(s[i - 1]) == 0xAB;  // U+00AB
}

bool NeedsNonBreakingSpace(std::string_view s, std::size_t i) noexcept {
  return s[i] == ' ' && (EndsBefore(s, i) || StartsAfter(s, i));
}

// Rule 3, when a space needs it.
void NonBreakingSpaces(std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && !NeedsNonBreakingSpace(text, first))
    ++first;
  if (first == text.size()) return;
  std::string out;
  out.reserve(text.size() + 8);
  out.append(text, 0, first);
  for (std::size_t i = first; i < text.size(); ++i) {
    if (NeedsNonBreakingSpace(text, i))
      out += "\xC2\xA0";
    else
      out += text[i];
  }
  text = std::move(out);
}

}  // namespace

std::string Localization::CleanText(std::string_view raw, bool cleanMultiWhiteSpace) {
  std::string repaired;
  if (!IsWellFormed(raw)) {
    repaired = Utf16ToUtf8(Utf8ToUtf16(raw));
    raw = repaired;
  }
  std::string text =
      NeedsFirstPass(raw, cleanMultiWhiteSpace) ? FirstPass(raw, cleanMultiWhiteSpace) : std::string(raw);
  NonBreakingSpaces(text);
  const std::size_t begin = text.find_first_not_of("\n\t ");
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find_last_not_of("\n\t ");
  if (begin == 0 && end + 1 == text.size()) return text;
  return text.substr(begin, end + 1 - begin);
}

}  // namespace RQTools
