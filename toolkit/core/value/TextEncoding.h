#pragma once
// TextEncoding: the text encodings, UTF-8 (the text of every interface), UTF-16 (where a format
// demands it) and ASCII bytes, and the conversions between them.
// Invariants (every conversion): input is never trusted. Ill-formed UTF-8 (stray continuation bytes,
// truncated or overlong sequences, encoded surrogates, values above U+10FFFF, the bytes C0, C1,
// F5..FF) and lone UTF-16 surrogates become U+FFFD, one per maximal ill-formed subpart as Unicode
// recommends; nothing is read past the end of the input. Output is always well-formed.
// Ownership: pure functions; the Append forms add to the caller's buffer and touch nothing else. Any
// thread. Failures: none; every input has an answer, and nothing is thrown but std::bad_alloc.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RQTools {

inline constexpr char32_t c_ReplacementCharacter = U'\uFFFD';

// --- Code points ---

// Decodes the code point at `index` and moves `index` past it (by at least one byte). Ill-formed
// input gives U+FFFD. At or past the end it gives U+FFFD and leaves `index` as it is.
char32_t DecodeUtf8(std::string_view text, std::size_t& index) noexcept;
// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// --- UTF-8 and UTF-16 text ---

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The number of UTF-16 code units of the text (what Utf8ToUtf16 would give), without converting.
std::size_t Utf16Length(std::string_view utf8) noexcept;

// --- Byte forms ---
// UTF-16 bytes are little-endian without a byte-order mark; an odd trailing byte of such input
// becomes one U+FFFD. ASCII output has one byte per code point: those outside ASCII (and each U+FFFD
// of ill-formed input) become '?'; ASCII input bytes above 0x7F become '?'.

std::vector<std::uint8_t> ToUtf16LeBytes(std::string_view utf8);
void AppendUtf16LeBytes(std::vector<std::uint8_t>& out, std::string_view utf8);
std::string FromUtf16LeBytes(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> ToAsciiBytes(std::string_view utf8);
void AppendAsciiBytes(std::vector<std::uint8_t>& out, std::string_view utf8);
std::string FromAsciiBytes(std::span<const std::uint8_t> bytes);

}  // namespace RQTools
