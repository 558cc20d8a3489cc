/*
 * Checks helpers that replace one character, shorten a text in the middle, compare with a wildcard
 * and trim white space. Positions and lengths count characters of UTF-8 text, so the cases mix
 * characters of one, two and three bytes. Replacements are given as text or as a single character,
 * and an index outside the text must throw.
 */
#include "toolkit/core/value/StrExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using RQTools::StrExtensions;

TEST(StrExtensionsReplaceAt, ReplacesOneCharacter) {
  struct Case {
    const char* text;
    int idx;
    const char* with;
    const char* expected;
  };
  const Case cases[] = {
      {"abc", 1, "XY", "aXYc"}, {"abc", 0, "", "bc"},   {"abc", 2, "Z", "abZ"},
      {"abc", 0, "<>", "<>bc"}, {"aéb", 2, "!", "aé!"},  // positions count characters, not bytes
      {"aéb", 1, "e", "aeb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrExtensions::ReplaceAt(c.text, c.idx, c.with), c.expected) << c.text << " " << c.idx;

  EXPECT_EQ(StrExtensions::ReplaceAt("abc", 1, 'X'), "aXc");
  EXPECT_EQ(StrExtensions::ReplaceAt("aéb", 1, U'ü'), "aüb");
  // The replacement may take more bytes than the character it replaces: "c" is one byte, "€"
  // three.
  EXPECT_EQ(StrExtensions::ReplaceAt("abc", 2, U'€'), "ab€");
}

TEST(StrExtensionsReplaceAt, RefusesAnIndexOutsideTheText) {
  // Index 3 equals the length: it is refused too, so ReplaceAt cannot be used to append.
  for (const int idx : {-1, 3, 100}) {
    EXPECT_THROW(StrExtensions::ReplaceAt("abc", idx, 'X'), std::out_of_range) << idx;
    EXPECT_THROW(StrExtensions::ReplaceAt("abc", idx, "XY"), std::out_of_range) << idx;
  }
  // "é" is two bytes but one character: index 2 is past the end.
  EXPECT_THROW(StrExtensions::ReplaceAt("aé", 2, 'X'), std::out_of_range);
  EXPECT_THROW(StrExtensions::ReplaceAt("", 0, 'X'), std::out_of_range);
}

// A text longer than the limit keeps maxLength / 2 characters at each end: 5 gives 2 and 2, 9
// gives 4 and 4. The dots come on top, so limit 4 yields six characters. A negative limit counts
// as 0, which is why the empty text stays empty even with -1.
TEST(StrExtensionsShorten, KeepsBothEndsAroundTwoDots) {
  struct Case {
    const char* text;
    int maxLength;
    const char* expected;
  };
  const Case cases[] = {
      {"abcdefghij", 5, "ab..ij"},
      {"abcdefghij", 4, "ab..ij"},
      {"abcdefghij", 9, "abcd..ghij"},
      {"abcdefghij", 10, "abcdefghij"},
      {"abcdefghij", 11, "abcdefghij"},
      {"abcdefghij", 0, ".."},
      {"abcdefghij", 1, ".."},
      {"abcdefghij", -3, ".."},
      {"", 0, ""},
      {"", -1, ""},
      // Multi-byte characters are never cut in half.
      {"ééééé", 2, "é..é"},
      {"日本語テキスト", 4, "日本..スト"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrExtensions::Shorten(c.text, c.maxLength), c.expected) << c.text << " " << c.maxLength;
}

// Texts are compared position by position, and the wildcard stands for exactly one character, so
// the lengths must agree. Two empty texts do not match.
TEST(StrExtensionsMatches, WildcardOnEitherSide) {
  struct Case {
    const char* a;
    const char* b;
    char32_t wildcard;
    bool matches;
  };
  const Case cases[] = {
      {"a?c", "abc", U'?', true},  {"abc", "??c", U'?', true},   {"abc", "abc", U'?', true},
      {"abc", "abd", U'?', false}, {"", "", U'?', false},        {"abc", "", U'?', false},
      {"", "abc", U'?', false},    {"abc", "abcd", U'?', false}, {"ab?", "abcd", U'?', false},
      {"ab?", "abc", U'*', false},  // only the given character is a wildcard
      {"ab*", "abc", U'*', true},  {"é?", "éa", U'?', true},     {"é", "e", U'?', false},
      {"é", "?", U'?', true},  // one character each, though "é" is two bytes
      {"é", "ab", U'?', false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrExtensions::Matches(c.a, c.b, c.wildcard), c.matches) << c.a << " / " << c.b;
}

// White space between other characters stays, and a text of blanks alone becomes empty.
TEST(StrExtensionsTrimWhiteSpace, DropsBlanksAndControlWhiteSpaceAroundOnly) {
  EXPECT_EQ(StrExtensions::TrimWhiteSpace(" \t\r\n a b \v\f"), "a b");
  EXPECT_EQ(StrExtensions::TrimWhiteSpace("  "), "");
  EXPECT_EQ(StrExtensions::TrimWhiteSpace(""), "");
  // Only ASCII white space: a no-break space stays.
  EXPECT_EQ(StrExtensions::TrimWhiteSpace("\xC2\xA0x"), "\xC2\xA0x");
}

}  // namespace
