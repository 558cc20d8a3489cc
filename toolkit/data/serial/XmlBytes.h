#pragma once
// XmlBytes: what the XML readers of the common text share: the byte classes they look up, one table
// for all (white space, a name's first byte and a name's later byte, ASCII only: a name with other
// bytes is left to the parser), and the declaration they take.
// Ownership: constants and pure functions. Failures: none.

#include <array>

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

// Where the declaration at `p` ends ("<?xml" and white space or '?' there, in a text that a NUL byte
// ends): after its "?>" when it holds only plain version, encoding and standalone pseudo-attributes, an
// encoding only UTF-8 (in either case); nullptr for any other.
const char* DeclarationEnd(const char* p) noexcept;

}  // namespace RQTools::XmlBytes
