#include "toolkit/frame/text/TextCleaner.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

constexpr unsigned char Byte(char c) noexcept {
  return static_cast<unsigned char>(c);
}

struct Survey {
  bool wellFormed = true;
  bool arabic = false;
};

// Well-formedness and the Arabic range; ASCII is skipped eight bytes at a time, the rest decoded.
Survey SurveyOf(std::string_view text) noexcept {
  Survey survey;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (true) {
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & 0x8080808080808080ull) != 0) break;
      i += 8;
    }
    while (i < n && Byte(text[i]) < 0x80)
      ++i;
    if (i >= n) return survey;
    std::size_t next = i;
    const char32_t c = DecodeUtf8(text, next);
    if (c == c_ReplacementCharacter && text.substr(i, 3) != "\xEF\xBF\xBD") survey.wellFormed = false;
    if (c >= 0x0600 && c <= 0x1CFF) survey.arabic = true;
    i = next;
  }
}

// The index of the first byte of `set` in the NUL-terminated `s` from `from` on, or `size` for none;
// a NUL inside the text is passed over.
std::size_t FindFirstOf(const std::string& s, std::size_t from, const char* set) noexcept {
  while (from < s.size()) {
    from += std::strcspn(s.c_str() + from, set);
    if (from >= s.size() || s[from] != '\0') return from;
    ++from;
  }
  return s.size();
}

// Rules 1 and 2 from `s` to `out` (emptied first); whether rule 3 has something to look at.
bool FirstPass(const std::string& s, bool multiSpace, std::string& out) {
  const char* const set = multiSpace ? "\\\xC2\xE2?!:;- " : "\\\xC2\xE2?!:;-";
  const std::size_t n = s.size();
  out.clear();
  bool rule3 = false;
  std::size_t copied = 0;  // s[copied, i) is still to copy
  for (std::size_t i = FindFirstOf(s, 0, set); i < n; i = FindFirstOf(s, i, set)) {
    const unsigned char c = Byte(s[i]);
    const unsigned char next = i + 1 < n ? Byte(s[i + 1]) : 0;
    std::string_view with;
    std::size_t length = 1;
    bool lineBreak = false;
    if (c == '\\' && next == 't') {
      with = "\t";
      length = 2;
    } else if ((c == '\\' && next == 'n') || (c == 0xC2 && next == 0xA7)) {  // U+00A7
      lineBreak = true;
      length = 2;
    } else if (c == 0xE2 && next == 0x80 && i + 2 < n) {
      length = 3;
      switch (Byte(s[i + 2])) {
        case 0x93:  // U+2013
          with = "-";
          rule3 = true;
          break;
        case 0x99:  // U+2019
          with = "'";
          break;
        case 0x9C:  // U+201C
          with = "\"";
          break;
        case 0xA6:  // U+2026
          with = "...";
          break;
        default:
          i += length;  // another character of that block stays
          continue;
      }
    } else if (c == ' ') {
      if (next != ' ') {
        ++i;
        continue;
      }
      // The last space of a run stays: this one is dropped.
    } else {
      // ? ! : ; - U+00AB U+00BB (and bytes that start nothing) stay; the first ones are rule 3's.
      rule3 = rule3 || (c != '\\' && c != 0xE2 && (c != 0xC2 || next == 0xAB || next == 0xBB));
      ++i;
      continue;
    }
    out.append(s, copied, i - copied);
    i += length;
    if (lineBreak) {
      while (!out.empty() && out.back() == ' ')
        out.pop_back();
      out += '\n';
      while (i < n && s[i] == ' ')
        ++i;
    } else {
      out.append(with);
    }
    copied = i;
  }
  out.append(s, copied, std::string::npos);
  return rule3;
}

// Rule 3 from `s` to `out`: found from its characters, which are rarer than spaces.
void NonBreakingSpaces(const std::string& s, std::string& out) {
  const std::size_t n = s.size();
  std::size_t copied = 0;  // s[copied, ...) is still to copy; a space converted is before it
  const auto convert = [&](std::size_t space) {
    if (space >= n || s[space] != ' ' || space < copied) return;
    out.append(s, copied, space - copied);
    out += "\xC2\xA0";
    copied = space + 1;
  };
  for (std::size_t i = FindFirstOf(s, 0, "?!:;-\xC2"); i < n; i = FindFirstOf(s, i + 1, "?!:;-\xC2")) {
    const unsigned char c = Byte(s[i]);
    const unsigned char next = i + 1 < n ? Byte(s[i + 1]) : 0;
    if (c == '-') {
      convert(i + 1);
    } else if (c == 0xC2 && next == 0xAB) {  // U+00AB: the space after it
      convert(i + 2);
    } else if (c != 0xC2 || next == 0xBB) {  // ? ! : ; U+00BB: the space before it
      if (i > 0) convert(i - 1);
    }
  }
  out.append(s, copied, std::string::npos);
}

bool IsTrimmed(char c) noexcept {
  return c == '\n' || c == '\t' || c == ' ';
}

}  // namespace

bool TextCleaner::AppendCleaned(std::string_view raw, bool cleanMultiWhiteSpace, std::string& out) {
  const Survey survey = SurveyOf(raw);
  if (survey.wellFormed)
    m_Input.assign(raw);
  else
    m_Input = Utf16ToUtf8(Utf8ToUtf16(raw));
  const bool rule3 = FirstPass(m_Input, cleanMultiWhiteSpace, m_Scratch);

  std::size_t begin = 0;
  std::size_t end = m_Scratch.size();
  const std::size_t start = out.size();
  if (rule3) {
    NonBreakingSpaces(m_Scratch, out);
  } else {
    // Trimmed while copied.
    while (begin < end && IsTrimmed(m_Scratch[begin]))
      ++begin;
    while (end > begin && IsTrimmed(m_Scratch[end - 1]))
      --end;
    out.append(m_Scratch, begin, end - begin);
    return survey.arabic;
  }
  while (out.size() > start && IsTrimmed(out.back()))
    out.pop_back();
  std::size_t lead = start;
  while (lead < out.size() && IsTrimmed(out[lead]))
    ++lead;
  if (lead > start) out.erase(start, lead - start);
  return survey.arabic;
}

}  // namespace RQTools
