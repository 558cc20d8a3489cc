#include "toolkit/data/serial/XmlValueDecoder.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "toolkit/core/value/ByteSearch.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

using EPlace = XmlValueDecoder::EPlace;

// Writes the UTF-8 of `code` at `out`; the bytes written.
std::size_t WriteUtf8(char32_t code, char* out) {
  std::string utf8;
  AppendUtf8(utf8, code);
  std::memcpy(out, utf8.data(), utf8.size());
  return utf8.size();
}

// The value of "&name;" or "&#...;" at the start of `text` (what follows a '&'), written at `out`:
// the length of what it stood for after the '&' (what was written is never longer than that plus the
// '&'), or 0 when it is no reference the reader knows, writing nothing (it is then kept as written).
std::size_t WriteReference(std::string_view text, char* out, std::size_t& written) {
  static constexpr struct {
    std::string_view name;
    char value;
  } c_Entities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
  for (const auto& entity : c_Entities) {
    if (text.starts_with(entity.name)) {
      *out = entity.value;
      written = 1;
      return entity.name.size();
    }
  }
  if (text.empty() || text[0] != '#') return 0;
  const bool hex = text.size() > 1 && text[1] == 'x';
  const std::size_t first = hex ? 2 : 1;
  std::uint32_t code = 0;
  std::size_t at = first;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0) break;
    // Anything past U+10FFFF is no character; the number stops growing there.
    code = code > 0x10FFFF ? code : code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
  }
  if (at == first || at >= text.size() || text[at] != ';') return 0;
  // U+0000 and numbers past the code space are no characters: U+FFFD, as for other ill-formed text.
  written = WriteUtf8(code == 0 || code > 0x10FFFF ? c_ReplacementCharacter : static_cast<char32_t>(code), out);
  return at + 1;
}

// The first byte of `value` from `at` on that makes a value of `place` differ from its text as
// written (a line end; outside CDATA a '&'; in an attribute a tab or line feed), or its size.
std::size_t FindSpecial(std::string_view value, std::size_t at, EPlace place) {
  using namespace ByteSearch;
  const bool attribute = place == EPlace::Attribute;
  const bool references = place != EPlace::CData;
  return FindFirst(
      value, at,
      [attribute, references](const char* p) {
        const Block block = LoadBlock(p);
        auto found = block == '\r';
        if (references) found |= block == '&';
        if (attribute) found |= (block == '\n') | (block == '\t');
        return found;
      },
      [attribute, references](unsigned char c) {
        return c == '\r' || (references && c == '&') || (attribute && (c == '\n' || c == '\t'));
      });
}

}  // namespace

bool XmlValueDecoder::NeedsDecoding(std::string_view text, EPlace place) {
  return FindSpecial(text, 0, place) < text.size();
}

std::size_t XmlValueDecoder::DecodeInPlace(char* const value, const std::size_t size, const EPlace place) {
  const std::string_view text(value, size);
  const bool attribute = place == EPlace::Attribute;
  std::size_t i = FindSpecial(text, 0, place);
  if (i >= size) return size;
  // Everything before the first special byte stays where it is.
  char* out = value + i;
  while (true) {
    const char special = value[i];
    ++i;
    switch (special) {
      case '&': {
        std::size_t written = 0;
        const std::size_t used = WriteReference(text.substr(i), out, written);
        if (used == 0) {
          *out++ = '&';
        } else {
          out += written;
          i += used;
        }
        break;
      }
      case '\r':
        if (i < size && value[i] == '\n') ++i;
        *out++ = attribute ? ' ' : '\n';
        break;
      default:  // a tab or line feed of an attribute
        *out++ = ' ';
        break;
    }
    const std::size_t next = FindSpecial(text, i, place);
    std::memmove(out, value + i, next - i);
    out += next - i;
    if (next >= size) break;
    i = next;
  }
  return static_cast<std::size_t>(out - value);
}

}  // namespace RQTools
