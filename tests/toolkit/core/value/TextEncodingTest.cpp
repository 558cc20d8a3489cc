/*
 * Checks the conversions between UTF-8, UTF-16, little-endian UTF-16 bytes and ASCII bytes. Tables
 * fix the result for well-formed input and for each sort of damage, which must turn into
 * replacement characters and not stop the conversion. Wider runs then take every scalar value, all
 * inputs of one or two bytes and a repeatable series of longer ones through a round trip.
 */
#include "toolkit/core/value/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using RQTools::Utf16Length;
using RQTools::Utf16ToUtf8;
using RQTools::Utf8ToUtf16;

// U+FFFD, a single UTF-16 unit.
constexpr char16_t R = u'\uFFFD';

// --- UTF-8 to UTF-16 ---

struct DecodeCase {
  const char* name;
  // A std::string instead of a char pointer, so that a case can hold a NUL in the middle.
  std::string utf8;
  std::u16string utf16;
};

// A lead byte with the valid continuations after it counts as one subpart: E2 82 gives one
// replacement. A byte that cannot follow its lead starts anew, so E0 80 80 gives three, because 80
// is not allowed after E0.
TEST(TextEncodingTest, Utf8ToUtf16DecodesAndReplacesEachIllFormedSubpart) {
  // Some literals are split after an escape because a hex escape takes every hex digit that
  // follows: "\xBF" directly before b would be read as one number too large for a char.
  const DecodeCase cases[] = {
      {"empty", "", u""},
      {"ascii", "abc", u"abc"},
      {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"U+FFFF", "\xEF\xBF\xBF", u"\uFFFF"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
      {"stray continuation",
       "a\xBF"
       "b",
       {u'a', R, u'b'}},
      {"overlong NUL", "\xC0\x80", {R, R}},
      {"overlong C1", "\xC1\xBF", {R, R}},
      {"overlong three bytes", "\xE0\x80\x80", {R, R, R}},
      {"overlong three bytes, top", "\xE0\x9F\xBF", {R, R, R}},
      {"overlong four bytes", "\xF0\x80\x80\x80", {R, R, R, R}},
      {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"lead F5", "\xF5\x80\x80\x80", {R, R, R, R}},
      {"bytes FE FF", "\xFE\xFF", {R, R}},
      {"truncated two bytes at the end", "\xC3", {R}},
      {"truncated three bytes at the end", "\xE2\x82", {R}},
      {"truncated four bytes at the end", "\xF0\x9F\x98", {R}},
      {"truncated before ASCII",
       "\xE2\x82"
       "a",
       {R, u'a'}},
      {"truncated before a lead", "\xF0\x9F\x98\xC3\xA9", {R, u'\u00E9'}},
      {"bad second byte", "\xE2\x28\xA1", {R, u'(', R}},
      // The example of the Unicode standard for maximal subparts.
      {"mixed",
       "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       {u'a', R, R, R, u'b', R, u'c', R, R, u'd'}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    // The length must count pairs as two units and each replacement as one, just as the conversion
    // writes them.
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size());
  }
}

// --- UTF-16 to UTF-8 ---

struct EncodeCase {
  const char* name;
  std::u16string utf16;
  std::string utf8;
};

// After a lone high surrogate the next unit is looked at afresh: in D83D D83D DE00 the first is
// replaced and the other two still form a pair.
TEST(TextEncodingTest, Utf16ToUtf8JoinsPairsAndReplacesLoneSurrogates) {
  const std::string r = "\xEF\xBF\xBD";
  const EncodeCase cases[] = {
      {"empty", u"", ""},
      {"ascii and accents", u"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC"},
      {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"lone high at the end", u"a\xD83D", "a" + r},
      {"lone high before ASCII",
       u"\xD83D"
       "a",
       r + "a"},
      {"lone low", u"\xDE00", r},
      {"reversed pair", u"\xDE00\xD83D", r + r},
      {"high, then a pair", u"\xD83D\xD83D\xDE00", r + "\xF0\x9F\x98\x80"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(TextEncodingTest, EveryScalarValueRoundTrips) {
  std::string all;
  // Four bytes is the longest UTF-8 form, so the text never has to reallocate while it grows.
  all.reserve(4 * 0x110000);
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates are no scalar values; AppendUtf8 would write a replacement for them, and the
    // round trip would not match.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    RQTools::AppendUtf8(all, cp);
  }
  const std::u16string utf16 = Utf8ToUtf16(all);
  // 65536 - 2048 = 63488 code points take one unit and 1048576 take two, 2160640 units in all.
  EXPECT_EQ(utf16.size(), 0x10000u - 0x800u + 2u * 0x100000u);
  EXPECT_EQ(Utf16Length(all), utf16.size());
  EXPECT_EQ(Utf16ToUtf8(utf16), all);

  std::size_t index = 0;
  char32_t expected = 0;
  char32_t firstMismatch = 0;
  bool mismatch = false;
  while (index < all.size() && !mismatch) {
    // Steps over the surrogates, which were not written above.
    if (expected == 0xD800) expected = 0xE000;
    mismatch = RQTools::DecodeUtf8(all, index) != expected;
    // The loop stops at the first mismatch and reports it once, instead of failing for each of a
    // million code points.
    if (mismatch) firstMismatch = expected;
    ++expected;
  }
  EXPECT_FALSE(mismatch) << "first wrong code point: " << static_cast<std::uint32_t>(firstMismatch);
  EXPECT_EQ(expected, 0x110000u);
}

TEST(TextEncodingTest, AppendUtf8RefusesSurrogatesAndValuesAboveTheRange) {
  std::string out;
  RQTools::AppendUtf8(out, 0xD800);
  RQTools::AppendUtf8(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// A caller's loop has to test the index itself: at the end it does not advance, and the result
// looks the same as a real U+FFFD.
TEST(TextEncodingTest, DecodeAtTheEndGivesReplacementWithoutMoving) {
  const std::string_view text = "a";
  std::size_t index = 1;
  EXPECT_EQ(RQTools::DecodeUtf8(text, index), RQTools::c_ReplacementCharacter);
  EXPECT_EQ(index, 1u);
}

// Arbitrary bytes, each input in a buffer of exactly its size (so that a sanitizer sees any read
// past the end): the result is well-formed, so converting it again changes nothing.
TEST(TextEncodingTest, ArbitraryBytesGiveWellFormedText) {
  // ASSERT macros return from the enclosing function, here only the lambda, so a failing input
  // does not stop the ones after it.
  const auto check = [](const std::vector<char>& bytes) {
    const std::string_view input(bytes.data(), bytes.size());
    const std::u16string utf16 = Utf8ToUtf16(input);
    ASSERT_EQ(Utf16Length(input), utf16.size());
    const std::string utf8 = Utf16ToUtf8(utf16);
    ASSERT_EQ(Utf8ToUtf16(utf8), utf16);
  };
  for (int a = 0; a < 256; ++a) {
    check({static_cast<char>(a)});
    for (int b = 0; b < 256; ++b)
      check({static_cast<char>(a), static_cast<char>(b)});
  }
  // Longer inputs drawn from the bytes that matter to the decoder.
  const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                       0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                       0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  // A fixed start value gives the same inputs on every run.
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    std::vector<char> bytes(3 + static_cast<std::size_t>(i % 4));
    for (char& byte : bytes) {
      // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
      state = state * 1664525u + 1013904223u;
      // The upper bits choose the byte, since the low bits of such a generator repeat after short
      // periods.
      byte = static_cast<char>(interesting[(state >> 16) % sizeof(interesting)]);
    }
    check(bytes);
  }
}

// --- Byte forms ---

TEST(TextEncodingTest, Utf16LeBytesAreLittleEndianWithoutMark) {
  EXPECT_EQ(RQTools::ToUtf16LeBytes("ab"), (std::vector<std::uint8_t>{0x61, 0x00, 0x62, 0x00}));
  EXPECT_EQ(RQTools::ToUtf16LeBytes("\xC3\xA9\xE2\x82\xAC"),
            (std::vector<std::uint8_t>{0xE9, 0x00, 0xAC, 0x20}));
  // The pair D83D DE00 is written unit by unit, the low byte of each first.
  EXPECT_EQ(RQTools::ToUtf16LeBytes("\xF0\x9F\x98\x80"), (std::vector<std::uint8_t>{0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_TRUE(RQTools::ToUtf16LeBytes("").empty());

  // The Append form must keep what the vector already holds.
  std::vector<std::uint8_t> out{0x07};
  RQTools::AppendUtf16LeBytes(out, "a");
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0x07, 0x61, 0x00}));
}

struct Utf16BytesCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::string text;
};

// A last byte without a partner forms no unit and becomes one replacement.
TEST(TextEncodingTest, FromUtf16LeBytesReplacesLoneSurrogatesAndAnOddByte) {
  const Utf16BytesCase cases[] = {
      {"empty", {}, ""},
      {"ascii", {0x61, 0x00, 0x62, 0x00}, "ab"},
      {"pair", {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
      {"lone high", {0x3D, 0xD8}, "\xEF\xBF\xBD"},
      {"odd trailing byte", {0x61, 0x00, 0x62}, "a\xEF\xBF\xBD"},
      {"single byte", {0x61}, "\xEF\xBF\xBD"},
  };
  for (const Utf16BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RQTools::FromUtf16LeBytes(c.bytes), c.text);
  }
}

TEST(TextEncodingTest, AsciiHasOneQuestionMarkPerCodePointOutsideAscii) {
  // a, e acute (2 bytes), an emoji (4 bytes, two UTF-16 units), b, then a truncated sequence.
  EXPECT_EQ(RQTools::ToAsciiBytes("a\xC3\xA9\xF0\x9F\x98\x80"
                                  "b\xE2\x82"),
            (std::vector<std::uint8_t>{'a', '?', '?', 'b', '?'}));
  EXPECT_TRUE(RQTools::ToAsciiBytes("").empty());

  std::vector<std::uint8_t> out{'x'};
  RQTools::AppendAsciiBytes(out, "y");
  EXPECT_EQ(out, (std::vector<std::uint8_t>{'x', 'y'}));

  // 0x7F is the last ASCII value and 0x80 the first outside. The expected string is given its
  // length because it contains a NUL.
  const std::vector<std::uint8_t> bytes{0x41, 0x80, 0xFF, 0x00, 0x7F};
  EXPECT_EQ(RQTools::FromAsciiBytes(bytes), std::string("A??\0\x7F", 5));
  EXPECT_EQ(RQTools::FromAsciiBytes({}), "");

  // Longer texts: each byte above 0x7F reads as '?' wherever it stands (first, last, on either side
  // of an eight-byte boundary, in the tail), and every other byte as itself.
  std::vector<std::uint8_t> text(37);
  // Letters that change from one position to the next make a shifted or repeated block show up.
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<std::uint8_t>('a' + i % 26);
  std::string expected(text.begin(), text.end());
  // With 37 bytes there are four blocks of eight and a tail of five, positions 32 to 36.
  for (const std::size_t at : {0u, 7u, 8u, 23u, 35u, 36u}) {
    text[at] = static_cast<std::uint8_t>(0x80 + at);
    expected[at] = '?';
  }
  EXPECT_EQ(RQTools::FromAsciiBytes(text), expected);
}

}  // namespace
