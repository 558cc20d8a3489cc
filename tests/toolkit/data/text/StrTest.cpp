// String utilities: vector and number texts both ways, dates, timers with negative counts, flags,
// character codes with their errors, e-mail addresses accepted, refused and too long, escapes,
// sorting and XML attributes.

#include "toolkit/data/text/Str.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/data/text/ArgumentErrors.h"

namespace StrTests {
// The attribute test at the end of the file passes EFruit::Pear and expects the member's name in
// the text, not its number.
RQ_ENUM(StrTests, EFruit, int, Apple, Pear)
}

namespace {

using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;
using RQTest::Messages;
using RQTools::Str;
using RQTools::StrDate;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Several tests compare the whole list of "Error" messages, so an error logged earlier in the same
// test counts too.
class StrTest : public RQTest::FreshProcessTest {};

// --- Vectors and numbers --------------------------------------------------------------------------------

TEST_F(StrTest, VectorsAreWrittenWithTheInvariantPoint) {
  // A whole number loses its point and decimals: -2.0f gives "-2".
  EXPECT_EQ(Str::ToString(Vector2{1.5f, -2.0f}), "1.5, -2");
  // Seven significant digits are kept, so 12345678 is rounded to 1.234568E+07; exponents carry a
  // sign and at least two digits.
  EXPECT_EQ(Str::ToString(Vector3{0.1f, 1e-05f, 12345678.0f}), "0.1, 1E-05, 1.234568E+07");
  EXPECT_EQ(Str::ToString(Quaternion{1, 2, 3, 4}), "1, 2, 3, 4");  // x first
  const Vector3 v{0.3f, -7.25f, 100.0f};
  // The round trip is exact for values that seven digits can tell apart, as here. It would not
  // hold for 12345678, whose text above stands for 12345680.
  EXPECT_EQ(Str::FromString(Str::ToString(v), Vector3{}), v);
}

// The number of parts is judged first: too many or too few give the whole default, without a log.
// With the right number, each part falls back on its own: "1,x" with the default (5, 6) keeps the
// 1 and takes 6 for the second part.
TEST_F(StrTest, VectorsAreReadPartByPart) {
  struct Case {
    std::string Text;
    Vector2 Default;
    Vector2 Expected;
  };
  const Case cases[] = {
      {"1,2", {}, {1, 2}},   {" 1.5 , -2 ", {}, {1.5f, -2}}, {"1, 2, 3", {5, 6}, {5, 6}},
      {"1", {5, 6}, {5, 6}}, {"", {5, 6}, {5, 6}},           {"1,x", {5, 6}, {1, 6}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Str::FromString(c.Text, c.Default), c.Expected) << c.Text;
  // Only the unreadable part logs, through the float parser.
  EXPECT_THAT(Messages("Error"), ElementsAre("Unable to Parse float from string: x"));
  EXPECT_EQ(Str::FromString("1,2,3", Vector3{}), (Vector3{1, 2, 3}));
  EXPECT_EQ(Str::FromString("1,2", Vector3{7, 8, 9}), (Vector3{7, 8, 9}));
  // The 1 comes last, in w, which matches the x-first order of ToString.
  EXPECT_EQ(Str::FromString("0,0,0,1", Quaternion{}), Quaternion::Identity);
  EXPECT_EQ(Str::FromString("2.5", 1.0f), 2.5f);
}

// The type of the default picks the parser: 7 reads an int and std::int64_t{7} a 64-bit number,
// each with its own range.
TEST_F(StrTest, IntegersAreReadSilentlyOrGiveTheDefault) {
  struct Case {
    std::string Text;
    int Expected;
  };
  // Blanks around the number and a leading sign are accepted, but a blank after the sign is not.
  // 2147483648 is one above INT_MAX and gives the default 7 instead of wrapping, while -2147483648
  // still fits.
  const Case cases[] = {{"42", 42},
                        {" 42 ", 42},
                        {"\t-5\n", -5},
                        {"+5", 5},
                        {"12a", 7},
                        {"1.0", 7},
                        {"", 7},
                        {"- 5", 7},
                        {"2147483647", INT_MAX},
                        {"2147483648", 7},
                        {"-2147483648", INT_MIN}};
  for (const Case& c : cases)
    EXPECT_EQ(Str::FromString(c.Text, 7), c.Expected) << c.Text;
  EXPECT_EQ(Str::FromString("9223372036854775807", std::int64_t{7}), INT64_MAX);
  EXPECT_EQ(Str::FromString("9223372036854775808", std::int64_t{7}), 7);
  // Unlike the float parser, the integer one logs nothing, even for "12a" or a number out of
  // range.
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

// --- Dates ----------------------------------------------------------------------------------------------

StrDate Date(int y, unsigned m, unsigned d, int h, int min, int s) {
  using namespace std::chrono;
  // The day is not checked against its month: 30 February 2024 would become 1 March. Callers must
  // pass real dates, or an expected value shifts without notice.
  return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s);
}

TEST_F(StrTest, DatesAreTheSortableFormWithZ) {
  // Month, day, hour, minute and second are all below 10 or afternoon values, so missing zero
  // padding or a 12-hour clock would show.
  const StrDate date = Date(2024, 3, 5, 14, 7, 9);
  EXPECT_EQ(Str::ToString(std::optional<StrDate>(date)), "2024-03-05T14:07:09Z");
  EXPECT_EQ(Str::ToString(std::optional<StrDate>()), "");
  EXPECT_EQ(Str::FromString("2024-03-05T14:07:09Z", std::optional<StrDate>()), date);
  // The Z may be left out when reading, though ToString writes it.
  EXPECT_EQ(Str::FromString("2024-03-05T14:07:09", std::optional<StrDate>()), date);
  EXPECT_EQ(Str::ToString(std::optional<StrDate>(Date(1, 1, 1, 0, 0, 0))), "0001-01-01T00:00:00Z");

  // No text below names this date, so getting it back shows that the text was refused and not read
  // in part.
  const std::optional<StrDate> fallback = Date(2000, 1, 1, 0, 0, 0);
  // The form is strict: a T between date and time, every field at full width, digits only, at most
  // one Z, no fractions. The values are checked too: 30 February, hour 24, minute 60 and year 0
  // are all refused.
  for (const char* text : {"2024-03-05 14:07:09", "", "2024-02-30T00:00:00Z", "2024-03-05T24:00:00Z",
                           "2024-03-05T14:60:00Z", "0000-01-01T00:00:00Z", "2024-3-5T14:07:09Z",
                           "2024-03-05T14:07:09ZZ", "+024-03-05T14:07:09Z", "2024-03-05T14:07:09.5Z"})
    EXPECT_EQ(Str::FromString(text, fallback), fallback) << text;
  // 29 February is taken in a leap year, so the day limit depends on the year as well as the
  // month.
  EXPECT_EQ(Str::FromString("2024-02-29T23:59:59Z", fallback), Date(2024, 2, 29, 23, 59, 59));
}

// --- Timers ---------------------------------------------------------------------------------------------

TEST_F(StrTest, TimersHaveTwoDigitsAndSignedNegatives) {
  struct Case {
    int Seconds;
    bool ForceHours;
    std::string Expected;
  };
  // Hours appear from 3600 seconds on or when forced, and are not cut to two digits: 360000 / 3600
  // = 100. Division truncates towards zero, so -61 gives -1 minute and -1 second, and each field
  // carries its own sign.
  const Case hms[] = {{59, false, "00:59"},
                      {3661, false, "01:01:01"},
                      {61, true, "00:01:01"},
                      {3600, false, "01:00:00"},
                      {0, false, "00:00"},
                      {360000, false, "100:00:00"},
                      // A negative count: "-01", where a field width of two would give "-1".
                      {-61, false, "-01:-01"},
                      {-3661, true, "-01:-01:-01"}};
  for (const Case& c : hms)
    EXPECT_EQ(Str::ToStringTimerHMS(c.Seconds, c.ForceHours), c.Expected) << c.Seconds;
  // This form has no hours; the minutes simply grow: 6000 / 60 = 100.
  EXPECT_EQ(Str::ToStringTimer(6000), "100:00");
  EXPECT_EQ(Str::ToStringTimer(59), "00:59");
  EXPECT_EQ(Str::ToStringTimer(-61), "-01:-01");
  // INT_MIN is never negated, which would overflow: -2147483648 / 60 = -35791394, with -8 left
  // over.
  EXPECT_EQ(Str::ToStringTimer(INT_MIN), "-35791394:-08");
  // {0} is the minutes and {1} the seconds, in whatever order the format uses them: 125 = 2 * 60 +
  // 5.
  EXPECT_EQ(Str::ToStringTimer(125, "{1}s {0}m"), "05s 02m");
  // Only {0} and {1} have values, so a higher index throws, as does the unclosed brace below.
  EXPECT_THROW(Str::ToStringTimer(125, "{2}"), RQTools::TextFormatError);
  EXPECT_THROW(Str::ToStringTimer(125, "{0"), RQTools::TextFormatError);
}

// --- Flags ----------------------------------------------------------------------------------------------

TEST_F(StrTest, FlagsAreTheNamesAfterEachOpeningBracket) {
  // In "</b>" the slash closes the flag while it is still empty, which records ""; the "b>" after
  // it then finds no open flag.
  EXPECT_THAT(Str::RetrieveFlags("<b>x</b> <i>"), ElementsAre("b", "", "i"));
  EXPECT_THAT(Str::RetrieveFlags("<a<b>"), ElementsAre("b"));  // a second "<" restarts the flag
  EXPECT_THAT(Str::RetrieveFlags("a > b / c"), IsEmpty());     // closers do nothing when none is open
  // A blank closes a flag as well, so what follows the name is dropped.
  EXPECT_THAT(Str::RetrieveFlags("<x y>"), ElementsAre("x"));
  // A name already found is not added again, and the order is that of first appearance.
  EXPECT_THAT(Str::RetrieveFlags("<b><i><b>"), ElementsAre("b", "i"));
  // A flag that is never closed is not recorded.
  EXPECT_THAT(Str::RetrieveFlags("<open"), IsEmpty());
}

// --- Character codes ------------------------------------------------------------------------------------

TEST_F(StrTest, CharacterCodesGoBothWays) {
  // Each code unit takes at least three digits, so 65 becomes "065" and the text can be cut into
  // groups of three again.
  EXPECT_EQ(Str::FormatCharToNumeric("AB"), "065066");
  EXPECT_EQ(Str::FormatCharToNumeric("\xC3\xA9"), "233");
  // The units are 55357 and 56832. Ten digits are no multiple of three, so this text cannot be
  // read back by FormatNumericToChar.
  EXPECT_EQ(Str::FormatCharToNumeric("\xF0\x9F\x98\x80"), "5535756832");  // two units of five digits
  EXPECT_EQ(Str::FormatCharToNumeric(""), "");
  EXPECT_EQ(Str::FormatNumericToChar("065066"), "AB");
  EXPECT_EQ(Str::FormatNumericToChar("233"), "\xC3\xA9");
  EXPECT_EQ(Str::FormatNumericToChar(Str::FormatCharToNumeric("Bright!")), "Bright!");
  EXPECT_EQ(Str::FormatNumericToChar(" 65+66"), "AB");  // each group reads as an integer would
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

// A wrong length throws and gives no text at all, whereas a bad group is only logged and skipped,
// and the other groups are still read.
TEST_F(StrTest, BadCharacterCodesAreRefusedOrLoggedPerGroup) {
  try {
    Str::FormatNumericToChar("0650");
    FAIL() << "a length of 4 was taken";
  } catch (const RQTools::ArgumentError& error) {
    EXPECT_STREQ(error.what(), "The length of the text must be a multiple of 3");
  }
  EXPECT_EQ(Str::FormatNumericToChar("065x66"), "A");
  EXPECT_THAT(Messages("Error"), ElementsAre("The given text is not only composed of numeric characters"));
  // Drops the message checked above, so that the count below covers the next text alone.
  RQTest::FreshProcessTest::ResetEverything();
  // A negative number is no character code; each bad group logs once.
  EXPECT_EQ(Str::FormatNumericToChar("-01065abc"), "A");
  // "-01" and "abc" log one message each; "065" between them still gives the A.
  EXPECT_EQ(Messages("Error").size(), 2u);
}

// --- E-mail addresses -----------------------------------------------------------------------------------

TEST_F(StrTest, AddressesMatchThePatternInAnyCase) {
  // Among the accepted forms are a quoted local part with a blank, a letter outside ASCII and a
  // dot after the last domain label.
  for (const char* address :
       {"john.doe@example.com", "John.Doe@EXAMPLE.Com", "a@b.co", "x+tag@mail.example.org",
        "\"john doe\"@example.com", "caf\xC3\xA9@exemple.fr", "john@example.com."})
    EXPECT_TRUE(Str::CheckEmailValidity(address)) << address;
  // The domain needs a dot with a last label free of digits, dots may not follow each other or the
  // @, and blanks are refused outside quotes.
  for (const char* address : {"john.doe@example", "", "john..doe@example.com", "john@.com", "@example.com",
                              "john doe@example.com", "john@exa mple.com", "john@example.c0"})
    EXPECT_FALSE(Str::CheckEmailValidity(address)) << address;
}

TEST_F(StrTest, TooLongAndHostileAddressesAreRefused) {
  const std::string domain = "@example.com";
  // The local part fills the address to exactly c_MaxEmailLength, so the limit itself is accepted
  // and one more "a" is refused.
  const std::string longest = std::string(Str::c_MaxEmailLength - domain.size(), 'a') + domain;
  EXPECT_TRUE(Str::CheckEmailValidity(longest));
  EXPECT_FALSE(Str::CheckEmailValidity("a" + longest));
  EXPECT_FALSE(Str::CheckEmailValidity(std::string(10000, 'a') + domain));
  // Nested repetitions in the domain part: a backtracking matcher takes exponential time on this.
  std::string hostile = "a@";
  // 2 + 62 * 4 + 1 = 251 characters in all. The closing "!" makes the match fail only at the very
  // end, when a backtracking matcher would start trying every other split.
  for (int i = 0; i < 62; ++i)
    hostile += "a-a.";
  hostile += "!";
  // Were the text over the limit, the length check would refuse it and the pattern would go
  // untested.
  ASSERT_LE(hostile.size(), Str::c_MaxEmailLength);
  EXPECT_FALSE(Str::CheckEmailValidity(hostile));
}

// --- Escapes, sorting, attributes -----------------------------------------------------------------------

TEST_F(StrTest, UnicodeEscapesBecomeTheirCharacters) {
  EXPECT_EQ(Str::DecodeUnicode("\\u00e9t"), "\xC3\xA9t");
  EXPECT_EQ(Str::DecodeUnicode("x\\u0041y\\u0042"), "xAyB");
  EXPECT_EQ(Str::DecodeUnicode("\\uD83D\\uDE00"), "\xF0\x9F\x98\x80");  // a pair gives one character
  EXPECT_EQ(Str::DecodeUnicode("\\uD800!"), "\xEF\xBF\xBD!");           // a lone half does not
  // With only three characters after the "u" the text is left as it stands; four that are not
  // hexadecimal throw, as in the last case.
  EXPECT_EQ(Str::DecodeUnicode("\\u00e"), "\\u00e");
  EXPECT_EQ(Str::DecodeUnicode("no escape"), "no escape");
  EXPECT_THROW(Str::DecodeUnicode("ok \\uzzzz"), RQTools::TextFormatError);
}

TEST_F(StrTest, SortingOrdersCodeUnits) {
  EXPECT_EQ(Str::AlphabeticalSort("bca"), "abc");
  // Capitals come first because their codes are lower: A is 65, a is 97.
  EXPECT_EQ(Str::AlphabeticalSort("baBA"), "ABab");
  // The literal is split because "\xA9a" would be read as one longer hexadecimal escape. Sorting
  // bytes instead of units would tear the two bytes of "é" apart.
  EXPECT_EQ(Str::AlphabeticalSort("\xC3\xA9"
                                  "a"),
            "a\xC3\xA9");
  EXPECT_EQ(Str::AlphabeticalSort(""), "");
}

TEST_F(StrTest, XmlParametersAreAttributesWithATrailingBlank) {
  EXPECT_EQ(Str::FormatXmlParameter("Count", 3), "Count=\"3\" ");
  EXPECT_EQ(Str::FormatXmlParameter("Name", std::string("Hall")), "Name=\"Hall\" ");
  // A literal is a pointer, which converts to bool by itself; the text must come out, not "True".
  EXPECT_EQ(Str::FormatXmlParameter("Name", "Hall"), "Name=\"Hall\" ");
  EXPECT_EQ(Str::FormatXmlParameter("On", true), "On=\"True\" ");
  EXPECT_EQ(Str::FormatXmlParameter("Ratio", 0.5f), "Ratio=\"0.5\" ");
  EXPECT_EQ(Str::FormatXmlParameter("Fruit", StrTests::EFruit::Pear), "Fruit=\"Pear\" ");
  // A missing value, whether an empty optional or a null pointer, still writes the attribute, with
  // nothing between the quotes.
  EXPECT_EQ(Str::FormatXmlParameter("Missing", std::optional<int>()), "Missing=\"\" ");
  EXPECT_EQ(Str::FormatXmlParameter("Null", static_cast<const char*>(nullptr)), "Null=\"\" ");
}

}  // namespace
