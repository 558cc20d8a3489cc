// MD5 digests and their check; the cipher's round trip over texts, keys and bit lengths, its known
// values, its refusals; the bit helpers with every shift count defined.

#include "toolkit/data/text/Crypto.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/data/text/ArgumentErrors.h"

namespace {

using RQTools::Crypto;

class CryptoTest : public RQTest::FreshProcessTest {};

TEST_F(CryptoTest, Md5IsThePublishedDigestOfTheAsciiBytes) {
  EXPECT_EQ(Crypto::GetMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Crypto::GetMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Crypto::GetMd5("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  // A character outside ASCII is digested as '?'.
  EXPECT_EQ(Crypto::GetMd5("caf\xC3\xA9"), Crypto::GetMd5("caf?"));
}

TEST_F(CryptoTest, VerifyMd5IgnoresLetterCaseOnly) {
  EXPECT_TRUE(Crypto::VerifyMd5("abc", "900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_TRUE(Crypto::VerifyMd5("abc", "900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_FALSE(Crypto::VerifyMd5("abd", "900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_FALSE(Crypto::VerifyMd5("abc", "900150983cd24fb0d6963f7d28e17f7"));
  EXPECT_FALSE(Crypto::VerifyMd5("abc", ""));
}

// Every unit below `limit`, then a few words.
std::vector<std::u16string> TextsBelow(char16_t limit) {
  std::u16string all;
  for (char16_t unit = 0; unit < limit; ++unit)
    all += unit;
  std::vector<std::u16string> texts{u"", all};
  for (const std::u16string word : {u"Hello", u"Bright Quarter 2024!", u"\u00e9t\u00e9"}) {
    bool fits = true;
    for (const char16_t unit : word)
      fits = fits && unit < limit;
    if (fits) texts.push_back(word);
  }
  return texts;
}

TEST_F(CryptoTest, DecodingGivesBackEveryTextBelowTheMask) {
  struct Lengths {
    int Last;
    int Char;
  };
  const std::vector<std::u16string> keys{u"k", u"key", u"a longer key, with blanks", u"\u0001\u00ff\u0080"};
  for (const Lengths lengths : {Lengths{8, 8}, Lengths{4, 8}, Lengths{0, 8}, Lengths{-3, 8}, Lengths{3, 5},
                                Lengths{16, 16}, Lengths{5, 16}, Lengths{1, 1}}) {
    const auto mask = static_cast<char16_t>((1u << lengths.Char) - 1u);
    for (const std::u16string& text : TextsBelow(std::min<char16_t>(mask, 600))) {
      for (const std::u16string& key : keys) {
        const std::u16string coded = Crypto::EncodeVigenere(text, key, lengths.Last, lengths.Char);
        ASSERT_EQ(coded.size(), text.size());
        for (const char16_t unit : coded)
          ASSERT_LT(unit, std::max<char16_t>(mask, 1));
        EXPECT_EQ(Crypto::DecodeVigenere(coded, key, lengths.Last, lengths.Char), text)
            << "lengths " << lengths.Last << ", " << lengths.Char << ", text of " << text.size();
      }
    }
  }
}

TEST_F(CryptoTest, AKeyUnitAboveTheMaskStillDecodes) {
  // With the defaults the mask is 255; the euro sign is 0x20AC.
  const std::u16string coded = Crypto::EncodeVigenere(u"Hello", u"\u20ac!", 8, 8);
  EXPECT_EQ(Crypto::DecodeVigenere(coded, u"\u20ac!", 8, 8), u"Hello");
}

TEST_F(CryptoTest, TheDefaultsArePlainAdditionModulo255) {
  EXPECT_EQ(Crypto::EncodeVigenere(u"AB", u"ab"), (std::u16string{char16_t(65 + 97), char16_t(66 + 98)}));
  EXPECT_EQ(Crypto::EncodeVigenere(u"\u00fe", u"\u0002"), std::u16string(1, char16_t(1)));  // (254 + 2) % 255
  EXPECT_EQ(Crypto::EncodeVigenere(u"Hello", u"key"), Crypto::EncodeVigenere(u"Hello", u"key", 8, 8));
}

TEST_F(CryptoTest, TheKeyRotatesByTheLastBitLength) {
  // Key (0xAB, 0xCD) with 4 of 8 bits: the last unit takes the first's high half (0xCA); after each
  // character every unit shifts left by 4, taking its neighbour's high half.
  const std::u16string coded = Crypto::EncodeVigenere(u"\u0010\u0020\u0030", u"\u00ab\u00cd", 4, 8);
  EXPECT_EQ(coded, (std::u16string{0xBB, 0xCB, 0xFA}));
}

TEST_F(CryptoTest, BadBitLengthsAndAnEmptyKeyAreRefused) {
  try {
    Crypto::EncodeVigenere(u"text", u"key", 8, 4);
    FAIL() << "(8, 4) was taken";
  } catch (const RQTools::ArgumentRangeError& error) {
    EXPECT_EQ(error.ParamName(), "lastCharBitLength");
    EXPECT_STREQ(error.what(), "must be less or egal to 4");
  }
  for (const int charBitLength : {0, -1, 17, INT_MIN}) {
    try {
      Crypto::DecodeVigenere(u"text", u"key", -5, charBitLength);
      FAIL() << charBitLength << " was taken";
    } catch (const RQTools::ArgumentRangeError& error) {
      EXPECT_EQ(error.ParamName(), "charBitLength");
    }
  }
  try {
    Crypto::EncodeVigenere(u"text", u"");
    FAIL() << "an empty key was taken";
  } catch (const RQTools::ArgumentError& error) {
    EXPECT_EQ(error.ParamName(), "key");
  }
}

TEST_F(CryptoTest, BitHelpersShiftModulo32AndMaskIn64Bits) {
  struct Case {
    char16_t N1;
    char16_t N2;
    int Offset;
    int Length;
    char16_t Overlay;
    char16_t Shift;
  };
  const Case cases[] = {
      {0xAB, 0xCD, 4, 8, 0xAC, 0xBC},
      {0x12, 0x34, 8, 8, 0x12, 0x12},
      {0xABCD, 0x1234, 4, 16, 0xA123, 0xD123},
      // Counts beyond 31 or below 0 are taken modulo 32: 8 - (-28) = 36 shifts by 4, -28 by 4.
      {0x01, 0x00, -28, 8, 0x00, 0x10},
      // 8 - 33 = -25 shifts by 7, 33 by 1.
      {0x80, 0x02, 33, 8, 0x81, 0x01},
      // Extreme offsets: 8 - INT_MIN has no overflow; INT_MIN shifts by 0.
      {0x01, 0x01, INT_MIN, 8, 0x01, 0x01},
      // A length of 0 masks everything; 40 keeps every bit (1 << 40 needs 64 bits).
      {0xFF, 0xFF, 0, 0, 0x00, 0x00},
      {0xFFFF, 0x0000, 8, 40, 0xFFFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crypto::LeftOverlay(c.N1, c.N2, c.Offset, c.Length), c.Overlay) << c.Offset << ", " << c.Length;
    EXPECT_EQ(Crypto::LeftShift(c.N1, c.N2, c.Offset, c.Length), c.Shift) << c.Offset << ", " << c.Length;
  }
}

}  // namespace
