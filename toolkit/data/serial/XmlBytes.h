#pragma once
// XmlBytes: what the XML readers of the common text share: the byte classes they look up, one table
// for all (white space, a name's first byte and a name's later byte, ASCII only: a name with other
// bytes is left to the parser), the steps over white space and names, the block test of an attribute
// value's end, and the declaration they take.
// Ownership: constants and pure functions. Failures: none.

#include <array>
#include <cstddef>

#include "toolkit/core/value/ByteSearch.h"

namespace RQTools::XmlBytes {

enum : unsigned char { c_Space = 1, c_NameStart = 2, c_Name = 4 };

inline constexpr auto c_Classes = [] {
  std::array<unsigned char, 256> classes{};
  for (const char c : {' ', '\t', '\n', '\r'})
    classes[static_cast<unsigned char>(c)] = c_Space;
  for (int c = 0; c < 256; ++c) {
    const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    if (start) classes[c] = c_NameStart | c_Name;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') classes[c] = c_Name;
  }
  return classes;
}();

constexpr bool IsSpace(char c) noexcept {
  return (c_Classes[static_cast<unsigned char>(c)] & c_Space) != 0;
}
constexpr bool IsNameStart(char c) noexcept {
  return (c_Classes[static_cast<unsigned char>(c)] & c_NameStart) != 0;
}
constexpr bool IsNameChar(char c) noexcept {
  return (c_Classes[static_cast<unsigned char>(c)] & c_Name) != 0;
}

// The first byte from `p` on that is no white space; a NUL byte ends the text. Char: char or const char.
template <class Char>
Char* SkipSpace(Char* p) noexcept {
  while (IsSpace(*p))
    ++p;
  return p;
}

// The end of the name at `p`: the first byte from `p` on that is no name's.
template <class Char>
Char* NameEnd(Char* p) noexcept {
  std::size_t n = 0;
  while (IsNameChar(p[n]))
    ++n;
  return p + n;
}

// The bytes of `b` where an attribute value quoted with `Quote` ends, or that may need decoding: '&',
// or a control byte (the NUL, tab and line ends among them; the others need nothing, which the
// decoding then finds), and the '<' the readers decline. With the quote a constant, the quote and '&'
// are one test: b | 0x04 is '&' for '"' and '&' alone, b | 0x01 is '\'' for '&' and '\'' alone.
template <char Quote>
ByteSearch::Flags ValueEndFlags(ByteSearch::Block b) noexcept {
  static_assert(Quote == '"' || Quote == '\'');
  constexpr unsigned char bit = Quote == '"' ? 0x04 : 0x01;
  constexpr unsigned char pair = '&' | bit;
  return ((b | bit) == pair) | (b == '<') | (b < 0x0E);
}

// Where the declaration at `p` ends ("<?xml" and white space or '?' there, in a text that a NUL byte
// ends): after its "?>" when it holds only plain version, encoding and standalone pseudo-attributes, an
// encoding only UTF-8 (in either case); nullptr for any other.
const char* DeclarationEnd(const char* p) noexcept;

}  // namespace RQTools::XmlBytes
