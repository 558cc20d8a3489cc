/*
 * Computes MD5 digests as hexadecimal text and runs a reversible additive cipher over UTF-16
 * units. Both cipher directions go through Vigenere, which adds or subtracts one key unit per
 * character and then rotates its own copy of the key with LeftShift. That rotation depends on the
 * key and the bit lengths, not on the text, so encoding and decoding step through the same
 * sequence of keys. Parameters are checked before the first unit is processed.
 */
#include "toolkit/data/text/Crypto.h"

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/text/ArgumentErrors.h"

namespace RQTools {

namespace {

// A shift by 64 or more is undefined in C++, hence the early return for wide counts; a length of 8
// gives 255.
std::uint64_t MaskOf(int charBitLength) noexcept {
  if (charBitLength < 1) return 0;
  if (charBitLength >= 64) return ~std::uint64_t{0};
  return (std::uint64_t{1} << charBitLength) - 1;
}

// Shift counts modulo 32, as 32-bit shifts take them.
std::uint32_t ShiftCount(int value) noexcept {
  // Going through unsigned keeps negative counts defined: 32 becomes 0 and -1 becomes 31.
  return static_cast<std::uint32_t>(value) & 31u;
}
// The count charBitLength - bitOffset, taken in unsigned arithmetic so that no two ints overflow.
std::uint32_t ShiftCount(int charBitLength, int bitOffset) noexcept {
  return (static_cast<std::uint32_t>(charBitLength) - static_cast<std::uint32_t>(bitOffset)) & 31u;
}

char ToLowerAscii(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string Crypto::GetMd5(std::string_view input) {
  const std::vector<std::uint8_t> bytes = ToAsciiBytes(input);
  // An empty vector may give a null data(), so an empty text passes the address of this byte with
  // length 0.
  static constexpr std::uint8_t c_Nothing = 0;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.empty() ? &c_Nothing : bytes.data(), bytes.size(), digest, &length, EVP_md5(),
                 nullptr) != 1)
    throw std::runtime_error("Crypto.GetMd5() failed - the MD5 digest is not available");
  static constexpr char c_Digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xAF appends "af".
    text += c_Digits[digest[i] >> 4];
    text += c_Digits[digest[i] & 15];
  }
  return text;
}

bool Crypto::VerifyMd5(std::string_view input, std::string_view md5) {
  const std::string digest = GetMd5(input);
  // The loop indexes md5 by the digest's positions, so the lengths must agree first.
  if (digest.size() != md5.size()) return false;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    if (ToLowerAscii(digest[i]) != ToLowerAscii(md5[i])) return false;
  }
  return true;
}

char16_t Crypto::LeftOverlay(char16_t n1, char16_t n2, int bitOffset, int charBitLength) noexcept {
  // With charBitLength 8 and bitOffset 3 the shift is 5: n1 = 0xB7 keeps its top three bits
  // (0xA0), n2 = 0xC8 gives 0x19, and the result is 0xB9.
  const std::uint32_t ones = 0xFFFFFFFFu << ShiftCount(charBitLength, bitOffset);
  const std::uint32_t value = (std::uint32_t{n1} & ones) | (std::uint32_t{n2} >> ShiftCount(bitOffset));
  return static_cast<char16_t>(value & MaskOf(charBitLength));
}

char16_t Crypto::LeftShift(char16_t n1, char16_t n2, int bitOffset, int charBitLength) noexcept {
  // With the same numbers 0xB7 << 5 leaves 0xE0 under the mask, and 0x19 makes it 0xF9: the low
  // three bits of n1 move to the top.
  const std::uint32_t left = std::uint32_t{n1} << ShiftCount(charBitLength, bitOffset);
  const std::uint32_t value = left | (std::uint32_t{n2} >> ShiftCount(bitOffset));
  return static_cast<char16_t>(value & MaskOf(charBitLength));
}

std::u16string Crypto::EncodeVigenere(std::u16string_view text, std::u16string_view key) {
  // Decoding has no short form: to reverse this, pass c_DefaultCharBitLength twice to
  // DecodeVigenere.
  return EncodeVigenere(text, key, c_DefaultCharBitLength, c_DefaultCharBitLength);
}

std::u16string Crypto::EncodeVigenere(std::u16string_view text, std::u16string_view key,
                                      int lastCharBitLength, int charBitLength) {
  return Vigenere(text, key, lastCharBitLength, charBitLength, true);
}

std::u16string Crypto::DecodeVigenere(std::u16string_view text, std::u16string_view key,
                                      int lastCharBitLength, int charBitLength) {
  return Vigenere(text, key, lastCharBitLength, charBitLength, false);
}

std::u16string Crypto::Vigenere(std::u16string_view text, std::u16string_view key, int lastCharBitLength,
                                int charBitLength, bool encode) {
  if (charBitLength < 1 || charBitLength > c_MaxCharBitLength)
    throw ArgumentRangeError("charBitLength", "must be between 1 and " + std::to_string(c_MaxCharBitLength));
  if (charBitLength < lastCharBitLength)
    throw ArgumentRangeError("lastCharBitLength", "must be less or egal to " + std::to_string(charBitLength));
  if (key.empty()) throw ArgumentError("key", "must not be empty");

  const std::uint64_t mask = MaskOf(charBitLength);  // at least 1
  std::u16string k(key);
  const std::size_t n = k.size();
  // Done once, before any rotation: the last key unit keeps its top lastCharBitLength bits and
  // fills the lower ones from the first unit.
  k[n - 1] = LeftOverlay(k[n - 1], k[0], lastCharBitLength, charBitLength);

  std::u16string result;
  result.reserve(text.size());
  std::size_t j = 0;
  for (const char16_t unit : text) {
    // With mask 255, text unit 200 and key unit 100 encode to 300 % 255 = 45; decoding gives (45 +
    // 255 - 100) % 255 = 200.
    const std::uint64_t t = unit;
    // Decoding subtracts the key unit reduced below the mask first, so a key unit above the mask (a
    // character beyond Latin-1 with the default lengths) still gives back the enciphered text.
    const std::uint64_t coded = encode ? (t + k[j]) % mask : (t + mask - k[j] % mask) % mask;
    result += static_cast<char16_t>(coded);
    j = (j + 1) % n;
    // k[n - 1] takes the already rotated k[0] as its partner, as the loop order gives.
    for (std::size_t i = 0; i < n; ++i)
      k[i] = LeftShift(k[i], k[(i + 1) % n], lastCharBitLength, charBitLength);
  }
  return result;
}

}  // namespace RQTools
