// Right-to-left shaping: the joined forms, lam-alef ligatures, the mark lines, visual order, texts left
// alone, Latin runs and brackets in Arabic, and the wrapping of texts into rows.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/render/TextMetric.h"
#include "tests/toolkit/frame/text/LocalizationTestSupport.h"
#include "toolkit/core/value/TextEncoding.h"

namespace LocalizationTests {
namespace {

using Shaped = Localization::ShapedText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- Shaping -------------------------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  const char* text;
  Shaped shaped;  // as stored: visual order
};

class ShapeTest : public LocalizationTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, GivesTheShapedLettersAndMarkLinesInVisualOrder) {
  EXPECT_EQ(Localization::TransformArabicString(GetParam().text, false), GetParam().shaped);
}

// Into a result that held a longer text before: nothing of it is left.
TEST_P(ShapeTest, GivesTheSameIntoAResultThatHeldALongerText) {
  Shaped shaped;
  Localization::TransformArabicString("\u0628\u064E\u0651\u0644\u0627 \u0628\u0628\u0628\u0628\u0628\u0628 xyz",
                                      false, shaped);
  Localization::TransformArabicString(GetParam().text, false, shaped);
  EXPECT_EQ(shaped, GetParam().shaped);
}

// The text read from the result's own letters, as the load of a language may hand it over.
TEST_P(ShapeTest, GivesTheSameFromTheResultsOwnLetters) {
  Shaped shaped{GetParam().text, "old", "old"};
  Localization::TransformArabicString(shaped.Letters, false, shaped);
  EXPECT_EQ(shaped, GetParam().shaped);
}

// Letters, logical order: beh U+0628 (joins both sides: isolated itself, final FE90, initial FE91, medial
// FE92), alef U+0627 (joins the previous letter only: final FE8E), hamza U+0621 (isolated FE80), lam
// U+0644, fatha U+064E and shadda U+0651 (marks). Mark lines hold U+2302 for a letter without marks.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Tables, ShapeTest, ::testing::Values(
    ShapeCase{"NotArabic", "Hello (1)", {"Hello (1)", "", ""}},
    ShapeCase{"BehAlone", "\u0628", {"\u0628", "\u2302", "\u2302"}},
    ShapeCase{"BehBeh", "\u0628\u0628", {"\uFE90\uFE91", "\u2302\u2302", "\u2302\u2302"}},
    ShapeCase{"FourFormsOfBeh", "\u0628\u0628\u0628 \u0628",
              {"\u0628 \uFE90\uFE92\uFE91", "\u2302\u2302\u2302\u2302\u2302", "\u2302\u2302\u2302\u2302\u2302"}},
    ShapeCase{"AlefAlone", "\u0627", {"\u0627", "\u2302", "\u2302"}},
    ShapeCase{"AlefAfterBeh", "\u0628\u0627", {"\uFE8E\uFE91", "\u2302\u2302", "\u2302\u2302"}},
    ShapeCase{"AlefBetweenBehs", "\u0628\u0627\u0628", {"\u0628\uFE8E\uFE91", "\u2302\u2302\u2302", "\u2302\u2302\u2302"}},
    ShapeCase{"AlefFirstThenBeh", "\u0627\u0628", {"\u0628\u0627", "\u2302\u2302", "\u2302\u2302"}},
    ShapeCase{"HamzaAlone", "\u0621", {"\uFE80", "\u2302", "\u2302"}},
    ShapeCase{"HamzaAfterBeh", "\u0628\u0621", {"\u0621\uFE91", "\u2302\u2302", "\u2302\u2302"}},
    ShapeCase{"BehAfterHamza", "\u0621\u0628", {"\u0628\uFE80", "\u2302\u2302", "\u2302\u2302"}},
    ShapeCase{"LamAlefAfterASpace", "\u0628 \u0644\u0627", {"\uFEFB \u0628", "\u2302\u2302\u2302", "\u2302\u2302\u2302"}},
    ShapeCase{"LamAlefInsideAWord", "\u0628\u0644\u0627\u0628", {"\u0628\uFEFC\uFE91", "\u2302\u2302\u2302", "\u2302\u2302\u2302"}},
    // Kept as the rules have it: a lam-alef ending a word is isolated, whatever comes before it.
    ShapeCase{"LamAlefEndingAWord", "\u0628\u0644\u0627", {"\uFEFB\uFE91", "\u2302\u2302", "\u2302\u2302"}},
    ShapeCase{"OtherAlefsTakeTheirLigatures", "\u0628\u0644\u0622\u0628 \u0644\u0623 \u0644\u0625",
              {"\uFEF9 \uFEF7 \u0628\uFEF6\uFE91", "\u2302\u2302\u2302\u2302\u2302\u2302\u2302", "\u2302\u2302\u2302\u2302\u2302\u2302\u2302"}},
    ShapeCase{"LetterWithTwoMarks", "\u0628\u064E\u0651", {"\u0628", "\u064E", "\u0651"}},
    ShapeCase{"LetterWithOneMark", "\u0628\u064E\u0628", {"\uFE90\uFE91", "\u2302\u064E", "\u2302\u2302"}},
    // A mark between the lam and its alef goes with the ligature; the alef's place gives nothing.
    ShapeCase{"LamMarkAlef", "\u0628\u0644\u064E\u0627\u0628",
              {"\u0628\uFEFC\uFE91", "\u2302\u064E\u2302", "\u2302\u2302\u2302"}},
    ShapeCase{"LamTwoMarksAlef", "\u0644\u064E\u0651\u0627", {"\uFEFB", "\u064E", "\u0651"}},
    ShapeCase{"LinesKeepTheirOrder", "\u0628\n\u0628\u0628", {"\u0628\n\uFE90\uFE91", "\u2302\u2302\u2302\u2302", "\u2302\u2302\u2302\u2302"}},
    ShapeCase{"LatinIsReversedWithTheLine", "ab \u0628", {"\u0628 ba", "\u2302\u2302\u2302\u2302", "\u2302\u2302\u2302\u2302"}},
    ShapeCase{"SurrogatePairsStayWhole", "\u0628 \U0001F600", {"\U0001F600 \u0628", "\u2302\u2302\u2302\u2302", "\u2302\u2302\u2302\u2302"}}),
    [](const ::testing::TestParamInfo<ShapeCase>& c) { return std::string(c.param.name); });
// clang-format on

TEST_F(LocalizationTest, NoShapedTextHoldsANul) {
  for (const char* text :
       {"\u0644\u064E\u0627", "\u0644\u0627\u0644\u0627", "\u0628\u0644\u0651\u064E\u0627"}) {
    const Shaped shaped = Localization::TransformArabicString(text, false);
    EXPECT_EQ(shaped.Letters.find('\0'), std::string::npos) << text;
    EXPECT_EQ(RQTools::Utf16Length(shaped.FirstMarks), RQTools::Utf16Length(shaped.Letters)) << text;
  }
}

TEST_F(LocalizationTest, TheTableStoresArabicTextsShapedAndOthersAsTheyAre) {
  AddLanguage("Arabic", {{"bb", "\u0628\u0628"}, {"latin", "Score: 12"}});
  Localization::LoadLanguage("Arabic");
  EXPECT_EQ(Localization::GetLocalizedText("bb"), "\uFE90\uFE91");
  EXPECT_EQ(Localization::GetLocalizedText("latin"), "Score: 12");
}

TEST_F(LocalizationTest, TheRangeOfArabicIsU0600ToU1CFF) {
  EXPECT_FALSE(Localization::IsArabic(u'\u05FF'));
  EXPECT_TRUE(Localization::IsArabic(u'\u0600'));
  EXPECT_TRUE(Localization::IsArabic(u'\u1CFF'));
  EXPECT_FALSE(Localization::IsArabic(u'\u1D00'));
  for (const char* text : {"\u0600", "a\u07FF", "\u0800", "\u0FFF", "\u1000", "\u1CFF"})
    EXPECT_TRUE(Localization::IsArabic(text)) << text;
  for (const char* text : {"", "abc", "\u05FF", "\u1D00", "\uFE90", "\u00e9t\u00e9"})
    EXPECT_FALSE(Localization::IsArabic(text)) << text;
}

// --- Latin runs ----------------------------------------------------------------------------------------

struct RunCase {
  const char* name;
  const char* text;
  const char* result;
};

class LatinRunTest : public LocalizationTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    AddLanguage("Arabic", {});
    AddLanguage("English", {});
  }
};

TEST_P(LatinRunTest, RestoresTheReadingOrderOfRunsAndMirrorsBracketsInArabic) {
  Localization::LoadLanguage("Arabic");
  EXPECT_EQ(Localization::ReverseLatinCharsInArabicString(GetParam().text), GetParam().result);
}

TEST_P(LatinRunTest, LeavesEverythingAloneInAnotherLanguage) {
  Localization::LoadLanguage("French");
  EXPECT_EQ(Localization::ReverseLatinCharsInArabicString(GetParam().text), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LatinRunTest,
    ::testing::Values(RunCase{"DigitsAtTheEnd", "\uFE91\uFE90 4202", "\uFE91\uFE90 2024"},
                      RunCase{"DigitsInside", "x 4202 y", "x 2024 y"},
                      RunCase{"LettersAndDigitsMix", "ab12", "21ba"},
                      RunCase{"ArabicIndicDigits", "\u0664\u0662 \u0628", "\u0662\u0664 \u0628"},
                      RunCase{"Brackets", "(a) <b> [c] {d}", ")a( >b< ]c[ }d{"},
                      RunCase{"OtherLettersEndARun", "ab\u00e9cd", "ba\u00e9dc"}, RunCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<RunCase>& c) { return std::string(c.param.name); });

// --- Rows ----------------------------------------------------------------------------------------------

// On the default screen (1080 px wide) with a 20 px style, a character is 10 px: a width of 0.13 leaves
// 0.10 of the screen, so a row with its trailing space fits while it is below 108 px (10 characters).
class RowsTest : public LocalizationTest {
 protected:
  static constexpr float c_TenCharacters = 0.13f;
  const Platform::TextStyle m_Style{"Arial", 20.0f};

  std::vector<std::string> Rows(const char* text, float width = c_TenCharacters, int maxChar = 0) const {
    return Localization::FormatArabicString(text, m_Style, width, maxChar);
  }
};

TEST_F(RowsTest, WordsFillRowsToTheWidthEachFollowedByASpace) {
  ASSERT_EQ(Platform::Screen::Width(), 1080);
  EXPECT_THAT(Rows("aaa bbb ccc"), ElementsAre("aaa bbb ", "ccc "));
  EXPECT_THAT(Rows("aaaa bbbbb c"), ElementsAre("aaaa ", "bbbbb c "));
}

TEST_F(RowsTest, AFirstWordTooWideGivesAnEmptyRowFirst) {
  EXPECT_THAT(Rows("abcdefghijkl x"), ElementsAre("", "abcdefghijkl ", "x "));
}

TEST_F(RowsTest, MaxCharEndsRowsAtThatManyCharacters) {
  EXPECT_THAT(Rows("ab cd ef", 1.0f, 5), ElementsAre("ab ", "cd ", "ef "));
  EXPECT_THAT(Rows("ab cd ef", 1.0f, 0), ElementsAre("ab cd ef "));
}

TEST_F(RowsTest, ParagraphsStartNewRowsAndArabicOnesAreReversedEach) {
  EXPECT_THAT(Rows("aaaaaa bbbbbb\ncc"), ElementsAre("aaaaaa ", "bbbbbb ", "cc "));
  EXPECT_THAT(
      Rows("\u0628\u0628\u0628\u0628\u0628 \u0627\u0627\u0627\u0627\u0627\n\u0628 \u0627"),
      ElementsAre("\u0627\u0627\u0627\u0627\u0627 ", "\u0628\u0628\u0628\u0628\u0628 ", "\u0628 \u0627 "));
}

TEST_F(RowsTest, OneStringJoinsTheRowsAndAnEmptyTextGivesNone) {
  EXPECT_EQ(Localization::FormatArabicStringAsOneString("aaa bbb ccc", m_Style, c_TenCharacters, 0),
            "aaa bbb \nccc ");
  EXPECT_THAT(Rows(""), IsEmpty());
  EXPECT_EQ(Localization::FormatArabicStringAsOneString("", m_Style, c_TenCharacters, 0), "");
  EXPECT_EQ(Localization::CalcSizeMargin(), 0.03f);
}

TEST_F(RowsTest, InArabicTheJoinedRowsHaveTheirLatinRunsRestored) {
  AddLanguage("Arabic", {});
  Localization::LoadLanguage("Arabic");
  EXPECT_EQ(Localization::FormatArabicStringAsOneString("\u0628 4202", m_Style, 1.0f, 0), "\u0628 2024 ");
}

}  // namespace
}  // namespace LocalizationTests
