/*
 * Turns bytes into hexadecimal text and back, and compares two value trees node by node. Hex and
 * FromHex undo each other, so expected bytes can be written as text in a test. SameTree checks
 * kinds first, then contents, calling itself for list elements and table entries. A mismatch comes
 * back as a message that grows on the way out, from the innermost difference to the outermost
 * container.
 */
#pragma once
// Test support for the data layer: bytes written and read as hexadecimal text ("00 FF 3F"), and a
// deep comparison of value trees that also compares kinds (Value's own equality lets "a" equal
// StringUtf16 "a", and compares lists and tables by identity).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/value/Value.h"

namespace RQTest {

inline std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char c_Digits[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t b : bytes) {
    // Puts the blank before a byte, so none trails: 00, FF, 3F gives "00 FF 3F", and no bytes give
    // an empty text.
    if (!text.empty()) text += ' ';
    text += c_Digits[b >> 4];
    text += c_Digits[b & 15];
  }
  return text;
}

// "00 ff 3F" (blanks optional) as bytes; a malformed text fails the test.
inline std::vector<std::uint8_t> FromHex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  // Holds the first digit of a pair, or -1 between pairs. For "3F" it becomes 3, then 3 * 16 + 15
  // = 63 is stored.
  int high = -1;
  for (const char c : text) {
    if (c == ' ') continue;
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) {
      // The failure does not stop the calling test, which goes on with the bytes read so far.
      ADD_FAILURE() << "not a hex digit in \"" << text << "\"";
      return bytes;
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) ADD_FAILURE() << "odd number of hex digits in \"" << text << "\"";
  return bytes;
}

// Same kinds and same contents, recursively; floats by their bits.
inline ::testing::AssertionResult SameTree(const RQTools::Value& a, const RQTools::Value& b) {
  using RQTools::EValueKind;
  // Must come first: the typed reads below take b to be of a's kind.
  if (a.Kind() != b.Kind())
    return ::testing::AssertionFailure() << "kind " << a.TypeName() << " vs " << b.TypeName();
  // Unlike ==, this makes a NaN equal to itself when the bits match, and tells 0.0 from -0.0.
  const auto sameBits = [](const auto& x, const auto& y) {
    return sizeof(x) == sizeof(y) && std::memcmp(&x, &y, sizeof(x)) == 0;
  };
  switch (a.Kind()) {
    case EValueKind::Float:
      if (!sameBits(a.As<float>(), b.As<float>())) break;
      return ::testing::AssertionSuccess();
    case EValueKind::Double:
      if (!sameBits(a.As<double>(), b.As<double>())) break;
      return ::testing::AssertionSuccess();
    case EValueKind::ByteArray:
      if (*a.AsByteArray() != *b.AsByteArray()) break;
      return ::testing::AssertionSuccess();
    case EValueKind::IntArray:
      if (*a.AsIntArray() != *b.AsIntArray()) break;
      return ::testing::AssertionSuccess();
    case EValueKind::FloatArray: {
      const auto& x = *a.AsFloatArray();
      const auto& y = *b.AsFloatArray();
      // An empty array skips memcmp, since its data() may be null.
      if (x.size() != y.size() || (!x.empty() && std::memcmp(x.data(), y.data(), x.size() * 4) != 0)) break;
      return ::testing::AssertionSuccess();
    }
    case EValueKind::List: {
      const auto& x = *a.AsList();
      const auto& y = *b.AsList();
      if (x.Count() != y.Count())
        return ::testing::AssertionFailure() << "list of " << x.Count() << " vs " << y.Count();
      for (std::size_t i = 0; i < x.Count(); ++i)
        if (auto r = SameTree(x[i], y[i]); !r) return r << " at list element " << i;
      return ::testing::AssertionSuccess();
    }
    case EValueKind::Table: {
      const auto& x = *a.AsTable();
      const auto& y = *b.AsTable();
      if (x.Count() != y.Count())
        return ::testing::AssertionFailure() << "table of " << x.Count() << " vs " << y.Count();
      // Entries are compared by position, so tables with the same pairs in another order differ.
      for (std::size_t i = 0; i < x.Count(); ++i) {
        if (auto r = SameTree(x.EntryAt(i).key, y.EntryAt(i).key); !r) return r << " at key " << i;
        if (auto r = SameTree(x.EntryAt(i).value, y.EntryAt(i).value); !r)
          return r << " at value of " << x.EntryAt(i).key.ToString();
      }
      return ::testing::AssertionSuccess();
    }
    default:
      // Value's own equality suffices here, as the kinds already match.
      if (a == b) return ::testing::AssertionSuccess();
      break;
  }
  return ::testing::AssertionFailure() << a.TypeName() << " " << a.ToString() << " vs " << b.ToString();
}

}  // namespace RQTest
