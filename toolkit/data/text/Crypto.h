#pragma once
// Crypto: the MD5 digest of a text and its check, and an additive text cipher with a key rotated
// bit-wise after every character (static, stateless; any thread).
// The cipher protects nothing: it is a Vigenere-style obfuscation whose key is whatever the caller
// passes, breakable by anyone who has a few enciphered texts. Do not use it for secrets; the toolkit
// holds no key of its own. MD5 is no protection either, only a checksum.
// Invariants: the cipher works on UTF-16 code units, in and out, so no unit is lost to a conversion.
// With c = charBitLength and mask = 2^c - 1, every unit written is below mask; a text whose units are
// below mask deciphers back exactly with the same key and parameters (with the defaults 8 and 8:
// units below 255).
// Failures: the cipher refuses bad parameters (below) with ArgumentRangeError or ArgumentError.

#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"

namespace RQTools {

class Crypto {
  RQ_TYPE_NAME(RQTools, Crypto)

 public:
  static constexpr int c_DefaultCharBitLength = 8;
  static constexpr int c_MaxCharBitLength = 16;

  Crypto() = delete;

  // --- Digest -------------------------------------------------------------------------------------
  // GetMd5 digests the ASCII bytes of the text ('?' for every character outside ASCII) with OpenSSL's
  // libcrypto and gives 32 lowercase hexadecimal digits; VerifyMd5 compares ignoring letter case.
  static std::string GetMd5(std::string_view input);
  static bool VerifyMd5(std::string_view input, std::string_view md5);

  // --- Cipher -------------------------------------------------------------------------------------
  // With the default bit lengths 8 and 8: a plain additive cipher modulo 255. c must lie in [1, 16]
  // (ArgumentRangeError on charBitLength otherwise: 0 would make the mask 0, a division by zero, and
  // above 16 a unit no longer holds the result); lastCharBitLength must not exceed c
  // (ArgumentRangeError); the key must not be empty (ArgumentError). Nothing is returned then.
  static std::u16string EncodeVigenere(std::u16string_view text, std::u16string_view key);
  static std::u16string EncodeVigenere(std::u16string_view text, std::u16string_view key,
                                       int lastCharBitLength, int charBitLength);
  static std::u16string DecodeVigenere(std::u16string_view text, std::u16string_view key,
                                       int lastCharBitLength, int charBitLength);

  // Both work on 32-bit values, shift counts taken modulo 32, the mask computed in 64 bits (0 for c
  // below 1, every bit from 64 up); the result is kept to 16 bits.
  // ((n1 & (all ones << (charBitLength - bitOffset))) | (n2 >> bitOffset)) & mask
  static char16_t LeftOverlay(char16_t n1, char16_t n2, int bitOffset, int charBitLength) noexcept;
  // ((n1 << (charBitLength - bitOffset)) | (n2 >> bitOffset)) & mask
  static char16_t LeftShift(char16_t n1, char16_t n2, int bitOffset, int charBitLength) noexcept;

 private:
  static std::u16string Vigenere(std::u16string_view text, std::u16string_view key, int lastCharBitLength,
                                 int charBitLength, bool encode);
};

}  // namespace RQTools
