/*
 * Converts text one code point at a time: a decoder reads one and moves the caller's index past
 * it, and the result is written in the target encoding. Ill-formed input is replaced in the
 * decoders, so the loops built on them need no error path, and they end because each decoding step
 * consumes input. FromAsciiBytes alone skips the decoders and works on raw bytes.
 */
#include "toolkit/core/value/TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace RQTools {
namespace {

constexpr bool IsHighSurrogate(char32_t u) noexcept {
  return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t u) noexcept {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Decodes the code point at `index` of UTF-16 text; a lone surrogate gives U+FFFD.
char32_t DecodeUtf16(std::u16string_view text, std::size_t& index) noexcept {
  const char32_t unit = text[index++];
  if (IsHighSurrogate(unit)) {
    if (index < text.size() && IsLowSurrogate(text[index])) {
      const char32_t low = text[index++];
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    // Only the high surrogate is consumed, so the unit after it is decoded on its own: D800 0041
    // gives U+FFFD and then "A".
    return c_ReplacementCharacter;
  }
  if (IsLowSurrogate(unit)) return c_ReplacementCharacter;
  return unit;
}

template <class Sink>
void ForEachUtf16Unit(std::string_view utf8, Sink&& sink) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      // The reverse of DecodeUtf16: U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D give
      // D83D and lower ten bits 0x200 give DE00.
      sink(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      sink(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      // One unit is enough, and it is never a surrogate, because DecodeUtf8 does not return one.
      sink(static_cast<char16_t>(cp));
    }
  }
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& index) noexcept {
  if (index >= text.size()) return c_ReplacementCharacter;
  const auto lead = static_cast<unsigned char>(text[index]);
  if (lead < 0x80) {
    ++index;
    return lead;
  }
  // Well-formed sequences (Unicode, table 3-7): the range of the second byte depends on the lead.
  int continuations = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    cp = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    cp = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    ++index;  // a stray continuation byte, C0, C1 or F5..FF
    return c_ReplacementCharacter;
  }
  std::size_t next = index + 1;
  for (int k = 0; k < continuations; ++k) {
    if (next >= text.size()) break;
    const auto byte = static_cast<unsigned char>(text[next]);
    // The byte that does not fit is left for the next call: E2 82 41 gives one U+FFFD and then
    // "A", while ED A0 80 gives three, as A0 is already refused after ED.
    if (byte < low || byte > high) break;
    // Six bits a round: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (byte & 0x3Fu);
    ++next;
    // The narrowed range holds for the second byte only; later ones may be anything from 80 to BF.
    low = 0x80;
    high = 0xBF;
    if (k + 1 == continuations) {
      index = next;
      return cp;
    }
  }
  // Ill-formed: the lead and the continuation bytes that fitted form one replaced subpart.
  index = next;
  return c_ReplacementCharacter;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Done before the length is chosen, so the three-byte branch gets no surrogate and the four-byte
  // branch nothing above U+10FFFF.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = c_ReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC splits into 0x2, 0x02 and 0x2C, giving E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: a code point never takes more UTF-16 units than it took UTF-8 bytes.
  out.reserve(utf8.size());
  ForEachUtf16Unit(utf8, [&out](char16_t unit) { out += unit; });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Only a starting size, since one unit can take three bytes; the string grows when needed.
  out.reserve(utf16.size());
  std::size_t i = 0;
  while (i < utf16.size())
    AppendUtf8(out, DecodeUtf16(utf16, i));
  return out;
}

std::size_t Utf16Length(std::string_view utf8) noexcept {
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < utf8.size())
    length += DecodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
  return length;
}

void AppendUtf16LeBytes(std::vector<std::uint8_t>& out, std::string_view utf8) {
  ForEachUtf16Unit(utf8, [&out](char16_t unit) {
    // Low byte first by shifting, so the order does not depend on the machine: 0x20AC is stored as
    // AC 20.
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  });
}

std::vector<std::uint8_t> ToUtf16LeBytes(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  out.reserve(utf8.size() * 2);
  AppendUtf16LeBytes(out, utf8);
  return out;
}

std::string FromUtf16LeBytes(std::span<const std::uint8_t> bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // Comparing i + 1 with the size leaves an odd last byte out and avoids a wrapping subtraction on
  // empty input.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  std::string out = Utf16ToUtf8(units);
  // Added after the conversion, so a lone high surrogate just before the odd byte still gets its
  // own U+FFFD.
  if (bytes.size() % 2 != 0) AppendUtf8(out, c_ReplacementCharacter);
  return out;
}

void AppendAsciiBytes(std::vector<std::uint8_t>& out, std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, i);
    out.push_back(cp < 0x80 ? static_cast<std::uint8_t>(cp) : static_cast<std::uint8_t>('?'));
  }
}

std::vector<std::uint8_t> ToAsciiBytes(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  out.reserve(utf8.size());
  AppendAsciiBytes(out, utf8);
  return out;
}

std::string FromAsciiBytes(std::span<const std::uint8_t> bytes) {
  // Copied whole, then mended in place eight bytes a round: a word with no high bit set is plain
  // ASCII and stays as it is (a save's text is read through here).
  if (bytes.empty()) return {};
  std::string out(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  char* const text = out.data();
  const std::size_t size = out.size();
  const auto mend = [text](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (static_cast<unsigned char>(text[i]) >= 0x80) text[i] = '?';
  };
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    // Copied out because text + at need not be aligned for a 64-bit read.
    std::memcpy(&word, text + at, sizeof word);
    // The mask tests the top bit of all eight bytes at once, so byte order does not matter.
    if ((word & 0x8080808080808080ull) != 0) mend(at, at + 8);
  }
  // The remaining size % 8 bytes: with 19 bytes the loop stops at 16 and this mends 16 to 18.
  mend(at, size);
  return out;
}

}  // namespace RQTools
