#include "toolkit/frame/text/TextCleaner.h"

#include <cstddef>
#include <cstring>

#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

constexpr unsigned char Byte(char c) noexcept {
  return static_cast<unsigned char>(c);
}

constexpr bool IsContinuation(unsigned char c) noexcept {
  return c >= 0x80 && c <= 0xBF;
}

constexpr bool IsTrimmed(char c) noexcept {
  return c == '\n' || c == '\t' || c == ' ';
}

}  // namespace

TextCleaner::Pass TextCleaner::FirstPass(std::string_view s, bool multiSpace, char* const out) {
  const char* const in = s.data();
  const std::size_t n = s.size();
  Pass pass;
  char* d = out;
  std::size_t i = 0;
  // Rule 3, for a character that wants no plain space before it: the last one written.
  const auto spaceBefore = [&] {
    if (d > out && d[-1] == ' ') {
      d[-1] = '\xC2';
      *d++ = '\xA0';
    }
  };
  // Rule 3 after "-" or U+00AB, which has just been written and ends before `at`: the space at `at`
  // becomes U+00A0, unless its run of spaces runs into a line break, which takes the run (rule 2). With
  // multi-space cleaning the rest of the run goes; else it is read on as plain text (a space before one
  // of the characters of rule 3 then turns in its turn, as it would after any character). Gives where the
  // pass reads on.
  const auto spaceAfter = [&](std::size_t at) {
    if (at >= n || in[at] != ' ') return at;
    std::size_t end = at + 1;
    while (end < n && in[end] == ' ')
      ++end;
    if (end + 1 < n && ((in[end] == '\\' && in[end + 1] == 'n') ||
                        (Byte(in[end]) == 0xC2 && Byte(in[end + 1]) == 0xA7)))
      return at;
    *d++ = '\xC2';
    *d++ = '\xA0';
    return multiSpace ? end : at + 1;
  };

  while (i < n) {
    const unsigned char c = Byte(in[i]);
    const unsigned char next = i + 1 < n ? Byte(in[i + 1]) : 0;
    bool lineBreak = false;
    if (c < 0x80) {
      if (c == '\\' && next == 't') {
        *d++ = '\t';
        i += 2;
      } else if (c == '\\' && next == 'n') {
        lineBreak = true;
      } else if (c == ' ' && multiSpace) {
        // The last space of a run stays: this one is dropped.
        if (next != ' ') *d++ = ' ';
        ++i;
      } else if (c == '-') {
        *d++ = '-';
        i = spaceAfter(i + 1);
      } else if (c == '?' || c == '!' || c == ':' || c == ';') {
        spaceBefore();
        *d++ = static_cast<char>(c);
        ++i;
      } else {  // any other ASCII byte, a backslash of no escape among them: as it is
        *d++ = static_cast<char>(c);
        ++i;
      }
    } else if (c == 0xC2 && IsContinuation(next)) {
      if (next == 0xA7) {  // U+00A7
        lineBreak = true;
      } else {
        if (next == 0xBB) spaceBefore();  // U+00BB: the space before it
        *d++ = static_cast<char>(c);
        *d++ = static_cast<char>(next);
        i += 2;
        if (next == 0xAB) i = spaceAfter(i);  // U+00AB: the space after it
      }
    } else if (c >= 0xC3 && c <= 0xDF && IsContinuation(next)) {
      // Two bytes: U+0600-U+07FF have the lead bytes D8-DF.
      pass.arabic = pass.arabic || c >= 0xD8;
      *d++ = static_cast<char>(c);
      *d++ = static_cast<char>(next);
      i += 2;
    } else if (c == 0xE2 && next == 0x80 && i + 2 < n && IsContinuation(Byte(in[i + 2]))) {
      const unsigned char last = Byte(in[i + 2]);
      i += 3;
      switch (last) {
        case 0x93:  // U+2013
          *d++ = '-';
          i = spaceAfter(i);
          break;
        case 0x99:  // U+2019
          *d++ = '\'';
          break;
        case 0x9C:  // U+201C
          *d++ = '"';
          break;
        case 0xA6:  // U+2026
          std::memcpy(d, "...", 3);
          d += 3;
          break;
        default:  // another character of U+2000-U+203F stays
          std::memcpy(d, in + i - 3, 3);
          d += 3;
          break;
      }
    } else {
      std::size_t end = i;
      const char32_t code = DecodeUtf8(s, end);
      if (code == c_ReplacementCharacter && s.substr(i, 3) != "\xEF\xBF\xBD") {
        pass.wellFormed = false;
        return pass;
      }
      pass.arabic = pass.arabic || (code >= 0x0600 && code <= 0x1CFF);
      std::memcpy(d, in + i, end - i);
      d += end - i;
      i = end;
    }

    if (lineBreak) {
      while (d > out && d[-1] == ' ')
        --d;
      *d++ = '\n';
      i += 2;
      while (i < n && in[i] == ' ')
        ++i;
    }
  }
  pass.size = static_cast<std::size_t>(d - out);
  return pass;
}

std::string_view TextCleaner::Repair(std::string_view raw) {
  m_Input = Utf16ToUtf8(Utf8ToUtf16(raw));
  return m_Input;
}

TextCleaner::Cleaned TextCleaner::Finish(const Pass& pass, char* const text) {
  std::size_t size = pass.size;
  // Rule 4.
  while (size > 0 && IsTrimmed(text[size - 1]))
    --size;
  std::size_t lead = 0;
  while (lead < size && IsTrimmed(text[lead]))
    ++lead;
  if (lead > 0) std::memmove(text, text + lead, size - lead);
  return Cleaned{size - lead, pass.arabic};
}

}  // namespace RQTools
