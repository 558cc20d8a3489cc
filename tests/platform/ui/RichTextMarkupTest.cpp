// The rich-text markup: which tags style the text and which stay text, links and their ranges, the
// literal mode, wrapping and preferred sizes by the fontless metric (half the size per character, the
// size per line), and the link under a point of the text rect.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/RichTextMarkup.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Color32;
using Platform::Rect;
using Platform::RichTextLink;
using Platform::RichTextMarkup;
using Platform::TextStyle;
using Platform::Vector2;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Parses marked-up strings and compares the outcome in stages: the visible text cut into styled
// runs, the links with their ranges in that text, the lines and pieces of a layout for a given
// width, and the link under a point. Runs, links and pieces refer to the visible text by begin and
// end offsets, the end excluded, and a run or piece names its link by index, with -1 for none.
// DescribeRuns turns runs into short strings, so a table row can state a whole parse. Layouts use
// a 10 pixel base, which makes a character 5 wide, and this infinite width turns soft wrapping
// off.
constexpr float c_Infinity = std::numeric_limits<float>::infinity();

// Each run as its text followed by its style: "/b", "/i", "/#RRGGBBAA", "/s<size>", "/L<link>".
std::vector<std::string> DescribeRuns(const RichTextMarkup& markup) {
  std::vector<std::string> runs;
  for (const auto& run : markup.Runs()) {
    // Offsets count bytes, not characters, so a two-byte character makes a run of length 2.
    std::string text = markup.VisibleText().substr(run.Begin, run.End - run.Begin);
    if (run.Style.Bold) text += "/b";
    if (run.Style.Italic) text += "/i";
    // Colour and size are optional: a run without such a tag adds nothing here, which tells it
    // apart from a run that names the base value.
    if (run.Style.Colour) {
      const Color32 c = Platform::ToColor32(*run.Style.Colour);
      // The longest text is "/#" plus eight digits and the terminator, 11 bytes.
      char hex[16];
      std::snprintf(hex, sizeof hex, "/#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
      text += hex;
    }
    if (run.Style.Size) {
      char size[32];
      // %g drops trailing zeros, so the tables can write 20 as "/s20" and 12.5 as "/s12.5".
      std::snprintf(size, sizeof size, "/s%g", static_cast<double>(*run.Style.Size));
      text += size;
    }
    if (run.Style.Link >= 0) text += "/L" + std::to_string(run.Style.Link);
    runs.push_back(text);
  }
  return runs;
}

class RichTextMarkupTest : public PlatformTest {};

// --- Parsing ---------------------------------------------------------------------------------------------

struct ParseCase {
  std::string Name;
  std::string Source;
  std::vector<std::string> Runs;

  // GoogleTest finds this friend by argument-dependent lookup and prints the name of the case
  // instead of the bytes of the struct.
  friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.Name; }
};

class RichTextParseTest : public PlatformTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(RichTextParseTest, RunsAndVisibleText) {
  const ParseCase& c = GetParam();
  const RichTextMarkup markup(c.Source);
  EXPECT_THAT(DescribeRuns(markup), ElementsAreArray(c.Runs)) << c.Source;
  // The runs cover the visible text without gaps.
  std::size_t at = 0;
  // Each run must start where the previous one ended and hold at least one byte. With the check
  // after the loop, this proves that no visible byte is lost, repeated or left without a run.
  for (const auto& run : markup.Runs()) {
    EXPECT_EQ(run.Begin, at);
    EXPECT_LT(run.Begin, run.End);
    at = run.End;
  }
  // For an empty text there are no runs and both sides are 0.
  EXPECT_EQ(at, markup.VisibleText().size());
}

// A closing tag pairs with the nearest open tag of its own kind. In ExtraOpeningStaysText it takes
// the second opening, which leaves the first as text; in KindsOverlap bold may close while italic
// stays open. A tag with a value that is not accepted stays in the text, and its closing tag stays
// too, as it finds nothing to close. Names ignore case, and a colour of six digits gets the alpha
// FF.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"Plain", "hello", {"hello"}},
        ParseCase{"Bold", "<b>bold</b> text", {"bold/b", " text"}},
        ParseCase{"Italic", "a<i>b</i>c", {"a", "b/i", "c"}},
        ParseCase{"NamedColour", "<color=red>r</color>", {"r/#FF0000FF"}},
        ParseCase{"NamesIgnoreCase", "<COLOR=Green>g</Color><B>b</b>", {"g/#008000FF", "b/b"}},
        ParseCase{"HexColour", "<color=#0a0B0c>x</color>", {"x/#0A0B0CFF"}},
        ParseCase{"HexColourWithAlpha", "<color=#00ff0080>x</color>", {"x/#00FF0080"}},
        ParseCase{"QuotedColour", "<color=\"blue\">x</color>", {"x/#0000FFFF"}},
        ParseCase{"ColourOfFiveDigits", "<color=#12345>x</color>", {"<color=#12345>x</color>"}},
        ParseCase{"ColourOfBadDigits", "<color=#12345g>x</color>", {"<color=#12345g>x</color>"}},
        ParseCase{"UnknownColour", "<color=sky>x</color>", {"<color=sky>x</color>"}},
        ParseCase{"Size", "<size=20>big</size>", {"big/s20"}},
        ParseCase{"FractionalSize", "<size=12.5>x</size>", {"x/s12.5"}},
        ParseCase{"SizeZero", "<size=0>x</size>", {"<size=0>x</size>"}},
        ParseCase{"NegativeSize", "<size=-3>x</size>", {"<size=-3>x</size>"}},
        ParseCase{"SizeWithExponent", "<size=1e2>x</size>", {"<size=1e2>x</size>"}},
        ParseCase{"SizeAboveBound", "<size=1025>x</size>", {"<size=1025>x</size>"}},
        ParseCase{"SizeNotANumber", "<size=nan>x</size>", {"<size=nan>x</size>"}},
        ParseCase{"HugeSize", "<size=" + std::string(60, '9') + ">x</size>", {"<size=" + std::string(60, '9') + ">x</size>"}},
        ParseCase{"UnknownTag", "<u>under</u>", {"<u>under</u>"}},
        ParseCase{"BlankInTag", "<b >x</b>", {"<b >x</b>"}},
        ParseCase{"ValueOnBold", "<b=1>x</b>", {"<b=1>x</b>"}},
        ParseCase{"ColourWithoutValue", "<color>x</color>", {"<color>x</color>"}},
        ParseCase{"UnclosedOpening", "<b>unclosed", {"<b>unclosed"}},
        ParseCase{"ClosingWithoutOpening", "closed</b>", {"closed</b>"}},
        ParseCase{"TagWithoutEnd", "<b>x</b", {"<b>x</b"}},
        ParseCase{"LoneBrackets", "a < b > c", {"a < b > c"}},
        ParseCase{"BracketBeforeTag", "<<b>x</b>", {"<", "x/b"}},
        ParseCase{"TagBrokenByBracket", "<b<b>x</b>", {"<b", "x/b"}},
        ParseCase{"KindsOverlap", "<b><i>x</b>y</i>", {"x/b/i", "y/i"}},
        ParseCase{"InnermostColourWins", "<color=red>a<color=blue>b</color>c</color>",
                  {"a/#FF0000FF", "b/#0000FFFF", "c/#FF0000FF"}},
        ParseCase{"ExtraOpeningStaysText", "<b><b>x</b>", {"<b>", "x/b"}},
        ParseCase{"EverythingAtOnce", "<size=30><color=#FFFFFF><b>A</b><i>B</i></color></size>",
                  {"A/b/#FFFFFFFF/s30", "B/i/#FFFFFFFF/s30"}},
        ParseCase{"Utf8", "\u00e9<b>\u00fc</b>", {"\u00e9", "\u00fc/b"}},
        ParseCase{"EmptyPairLeavesNoRun", "a<b></b>b", {"ab"}}),
    CaseName{});

TEST_F(RichTextMarkupTest, OpeningsNestedDeeperThanTheBoundStayText) {
  // One more than the bound, so exactly one opening is refused. The closings then pair with the
  // accepted openings from the inside out, and the one left over is the last.
  const std::size_t depth = RichTextMarkup::c_MaxNesting + 1;
  std::string source;
  for (std::size_t i = 0; i < depth; ++i) source += "<b>";
  source += "x";
  for (std::size_t i = 0; i < depth; ++i) source += "</b>";
  const RichTextMarkup markup(source);
  // The deepest opening is bold text, its closing (the last one) plain text.
  EXPECT_THAT(DescribeRuns(markup), ElementsAre("<b>x/b", "</b>"));
}

TEST_F(RichTextMarkupTest, HostileTextsOfManyBracketsAreParsedWhole) {
  // None of these texts contains a complete pair: bare brackets, openings that never close, and
  // link tags whose quotes never end properly. All of it must come back as text. At this length a
  // parser that scanned the rest of the text again at each bracket would take billions of steps.
  const std::vector<std::string> sources = {
      std::string(200000, '<'),
      [] {
        std::string s;
        for (int i = 0; i < 50000; ++i) s += "<b>";
        return s;
      }(),
      [] {
        std::string s;
        for (int i = 0; i < 50000; ++i) s += "<link=\"";
        return s + ">";
      }(),
  };
  for (const std::string& source : sources) {
    const RichTextMarkup markup(source);
    EXPECT_EQ(markup.VisibleText(), source);
    EXPECT_THAT(markup.Links(), IsEmpty());
    // With no width limit and no line break, the whole text is one line however long it is.
    EXPECT_EQ(markup.Layout({"", 10.0f}, c_Infinity).Lines.size(), 1u);
    // The text has no spaces, so it is broken inside the word: 100 / 5 = 20 characters fill a line
    // exactly, and the widest line is 100.
    EXPECT_FLOAT_EQ(markup.PreferredSize({"", 10.0f}, 100.0f, 0.0f).x, 100.0f);
  }
}

// --- Links -----------------------------------------------------------------------------------------------

struct LinkCase {
  std::string Name;
  std::string Source;
  // Each entry is the id, then the begin and end offsets in the visible text. "click" in "go click
  // here" is 3 to 8.
  std::vector<RichTextLink> Links;
  std::vector<std::string> Runs;

  friend void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.Name; }
};

class RichTextLinkParseTest : public PlatformTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RichTextLinkParseTest, IdsRangesAndRuns) {
  const LinkCase& c = GetParam();
  const RichTextMarkup markup(c.Source);
  // Links are listed in the order of their openings, so an outer link comes before the ones inside
  // it and the indices in the runs match this list.
  EXPECT_THAT(markup.Links(), ElementsAreArray(c.Links));
  EXPECT_THAT(DescribeRuns(markup), ElementsAreArray(c.Runs));
}

// A nested link splits the outer one's text into runs but not its range: in Nested, "a" keeps 0 to
// 3 while the run of "y" carries the inner link 1. A link around nothing stays in the list with an
// empty range, 1 to 1, though no run refers to it. A refused or unclosed link gives no entry, and
// its tag remains visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextLinkParseTest,
    ::testing::Values(
        LinkCase{"Quoted", "go <link=\"id1\">click</link> here", {{"id1", 3, 8}}, {"go ", "click/L0", " here"}},
        LinkCase{"Bare", "<link=mailto:a@b.c>x</link>", {{"mailto:a@b.c", 0, 1}}, {"x/L0"}},
        LinkCase{"QuotedWithBlanks", "<link=\"two words\">x</link>", {{"two words", 0, 1}}, {"x/L0"}},
        LinkCase{"EmptyId", "<link=\"\">x</link>", {}, {"<link=\"\">x</link>"}},
        LinkCase{"BareWithBlank", "<link=a b>x</link>", {}, {"<link=a b>x</link>"}},
        LinkCase{"StrayQuote", "<link=\"a\"b\">x</link>", {}, {"<link=\"a\"b\">x</link>"}},
        LinkCase{"Unclosed", "<link=\"a\">x", {}, {"<link=\"a\">x"}},
        LinkCase{"Nested", "<link=a>x<link=b>y</link>z</link>", {{"a", 0, 3}, {"b", 1, 2}},
                 {"x/L0", "y/L1", "z/L0"}},
        LinkCase{"TwoInARow", "<link=a>x</link><link=b>y</link>", {{"a", 0, 1}, {"b", 1, 2}}, {"x/L0", "y/L1"}},
        LinkCase{"Empty", "a<link=e></link>b", {{"e", 1, 1}}, {"ab"}},
        LinkCase{"StyledInside", "<link=a><b>x</b>y</link>", {{"a", 0, 2}}, {"x/b/L0", "y/L0"}}),
    CaseName{});

TEST_F(RichTextMarkupTest, FindLinkGivesTheFirstLinkWithTheId) {
  const RichTextMarkup markup("<link=a>x</link><link=b>y</link><link=a>z</link>");
  // Two links share this id; the lower index wins. An unknown id gives -1, the same value that
  // marks a run without a link.
  EXPECT_EQ(markup.FindLink("a"), 0);
  EXPECT_EQ(markup.FindLink("b"), 1);
  EXPECT_EQ(markup.FindLink("c"), -1);
}

// --- Literal mode ----------------------------------------------------------------------------------------

TEST_F(RichTextMarkupTest, LiteralModeParsesNothing) {
  const std::string source = "Exception: <b>bad</b> <link=\"x\">y</link> <color=red>";
  const RichTextMarkup markup(source, RichTextMarkup::EMode::Literal);
  EXPECT_EQ(markup.Mode(), RichTextMarkup::EMode::Literal);
  EXPECT_EQ(markup.VisibleText(), source);
  // The whole source is a single run without any style, tags included.
  EXPECT_THAT(DescribeRuns(markup), ElementsAre(source));
  EXPECT_THAT(markup.Links(), IsEmpty());
  // The tags take room here, as they are visible text. The source is plain ASCII, so its byte
  // count is also its character count, at 5 pixels each.
  EXPECT_EQ(markup.PreferredSize({"", 10.0f}, c_Infinity, c_Infinity).x,
            5.0f * static_cast<float>(source.size()));
  EXPECT_THAT(RichTextMarkup("", RichTextMarkup::EMode::Literal).Runs(), IsEmpty());
}

// --- Wrapping and preferred sizes ------------------------------------------------------------------------

struct SizeCase {
  std::string Name;
  std::string Source;
  // The width available for a line. Infinity and NaN mean no limit; zero and negative widths still
  // place one character per line.
  float Width;
  std::vector<std::string> Lines;  // each line's pieces' text, trailing spaces left out
  // The preferred size: the width of the widest line, without its trailing spaces, and the sum of
  // the line heights.
  Vector2 Size;

  friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.Name; }
};

class RichTextWrapTest : public PlatformTest, public ::testing::WithParamInterface<SizeCase> {};

// The base style is 10 pixels: 5 pixels per character and 10 per line, unless a size tag says otherwise.
TEST_P(RichTextWrapTest, LinesAndPreferredSize) {
  const SizeCase& c = GetParam();
  const RichTextMarkup markup(c.Source);
  const TextStyle base{"", 10.0f};
  const auto layout = markup.Layout(base, c.Width);
  std::vector<std::string> lines;
  for (const auto& line : layout.Lines) {
    std::string text;
    // Pieces of all lines lie in one list, and a line owns PieceCount of them from FirstPiece on.
    // An empty line owns none that add text.
    for (std::size_t p = line.FirstPiece; p < line.FirstPiece + line.PieceCount; ++p)
      text += markup.VisibleText().substr(layout.Pieces[p].Begin, layout.Pieces[p].End - layout.Pieces[p].Begin);
    lines.push_back(text);
  }
  EXPECT_THAT(lines, ElementsAreArray(c.Lines));
  const Vector2 size = markup.PreferredSize(base, c.Width, 5.0f);
  EXPECT_FLOAT_EQ(size.x, c.Size.x);
  EXPECT_FLOAT_EQ(size.y, c.Size.y);
}

// JustTooNarrow: 11 characters need 55, more than 54.9, so "world" wraps and the space at the
// break is dropped, leaving 25 x 20. A word wider than a whole line first moves to a new line and
// is then cut, as in LongWordStartsANewLine. The tallest text sets the height of its line: in
// LargerWordWraps "ab " takes 15 and "cd" at size 20 takes 20, together 35, over the limit of 30,
// so the lines are 10 and 20 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextWrapTest,
    ::testing::Values(
        SizeCase{"EmptyIsOneLine", "", 100.0f, {""}, {0.0f, 10.0f}},
        SizeCase{"Unlimited", "hello world", c_Infinity, {"hello world"}, {55.0f, 10.0f}},
        SizeCase{"NotANumberIsUnlimited", "hello world", std::nanf(""), {"hello world"}, {55.0f, 10.0f}},
        SizeCase{"ExactFit", "hello world", 55.0f, {"hello world"}, {55.0f, 10.0f}},
        SizeCase{"JustTooNarrow", "hello world", 54.9f, {"hello", "world"}, {25.0f, 20.0f}},
        SizeCase{"SpacesAtASoftBreakAreDropped", "hello   world", 30.0f, {"hello", "world"}, {25.0f, 20.0f}},
        SizeCase{"TrailingSpacesDoNotCount", "ab  ", c_Infinity, {"ab"}, {10.0f, 10.0f}},
        SizeCase{"LeadingSpacesIndent", "  ab", c_Infinity, {"  ab"}, {20.0f, 10.0f}},
        SizeCase{"LongWordBreaks", "abcdefghij", 20.0f, {"abcd", "efgh", "ij"}, {20.0f, 30.0f}},
        SizeCase{"LongWordStartsANewLine", "ab abcdefghij", 20.0f, {"ab", "abcd", "efgh", "ij"}, {20.0f, 40.0f}},
        SizeCase{"AfterABrokenWord", "abcdef gh", 20.0f, {"abcd", "ef", "gh"}, {20.0f, 30.0f}},
        SizeCase{"IndentedLongWordBreaksAfterItsSpaces", "  abcdef", 20.0f, {"  ab", "cdef"}, {20.0f, 20.0f}},
        SizeCase{"ZeroWidthOneCodePointPerLine", "ab c", 0.0f, {"a", "b", "c"}, {5.0f, 30.0f}},
        SizeCase{"NegativeWidth", "\u00e9\u00e9", -5.0f, {"\u00e9", "\u00e9"}, {5.0f, 20.0f}},
        SizeCase{"HardBreaks", "a\nbcd", c_Infinity, {"a", "bcd"}, {15.0f, 20.0f}},
        SizeCase{"TrailingBreakAddsALine", "a\n", c_Infinity, {"a", ""}, {5.0f, 20.0f}},
        SizeCase{"SpacesOnlyLine", "a\n   \nb", 100.0f, {"a", "", "b"}, {5.0f, 30.0f}},
        SizeCase{"WordAcrossStyles", "<b>he</b>llo world", 30.0f, {"hello", "world"}, {25.0f, 20.0f}},
        SizeCase{"LargerSizeRaisesTheLine", "<size=20>ab</size> cd", c_Infinity, {"ab cd"}, {35.0f, 20.0f}},
        SizeCase{"SizeOfTheBreakCounts", "<size=30>a\n</size>b", c_Infinity, {"a", "b"}, {15.0f, 40.0f}},
        SizeCase{"LastEmptyLineTakesTheBase", "<size=30>a\n</size>", c_Infinity, {"a", ""}, {15.0f, 40.0f}},
        SizeCase{"LargerWordWraps", "ab <size=20>cd</size>", 30.0f, {"ab", "cd"}, {20.0f, 30.0f}},
        SizeCase{"TagsTakeNoRoom", "<color=red>abcd</color>", 20.0f, {"abcd"}, {20.0f, 10.0f}},
        SizeCase{"CodePointsNotBytes", "\u00e9\u00e9\u00e9 \u00e9", 25.0f, {"\u00e9\u00e9\u00e9 \u00e9"},
                 {25.0f, 10.0f}}),
    CaseName{});

TEST_F(RichTextMarkupTest, PiecesJoinARunOnALineAndKeepTheirPlace) {
  // The visible text is "ab cd e f" in four runs. The break falls inside the link, so its run is
  // cut in two and five pieces result.
  const RichTextMarkup markup("ab <b>cd</b> <link=k>e f</link>");
  const auto layout = markup.Layout({"", 10.0f}, 40.0f);
  // "ab cd " fits in 40 with "e"? 6 characters + "e" = 35: yes; "f" goes on the next line.
  ASSERT_EQ(layout.Lines.size(), 2u);
  // Asserted before the pieces are indexed, since reading past the end of the vector would be
  // undefined.
  ASSERT_EQ(layout.Pieces.size(), 5u);
  const auto& p = layout.Pieces;
  EXPECT_EQ(p[0].Run, 0u);  // "ab "
  EXPECT_FLOAT_EQ(p[0].X, 0.0f);
  EXPECT_FLOAT_EQ(p[0].Width, 15.0f);
  EXPECT_EQ(p[1].Run, 1u);  // "cd"
  // A piece starts where the one before it ends: "ab " is 3 * 5 = 15 wide, "cd" ends at 25 and the
  // space after it at 30, where the link begins.
  EXPECT_FLOAT_EQ(p[1].X, 15.0f);
  EXPECT_EQ(p[2].Run, 2u);  // " " between "cd" and the link
  EXPECT_EQ(p[2].Link, -1);
  EXPECT_EQ(p[3].Link, 0);  // "e"
  EXPECT_FLOAT_EQ(p[3].X, 30.0f);
  // The space after "e" falls at the break and belongs to no piece.
  EXPECT_EQ(p[3].End - p[3].Begin, 1u);
  EXPECT_EQ(p[4].Link, 0);  // "f" alone on the second line
  // X starts again from 0 on each line, while Run and Link still point at the same run and link as
  // before the break.
  EXPECT_FLOAT_EQ(p[4].X, 0.0f);
  // Top is measured downwards from the top of the text, unlike the upward y of the rect used for
  // hits.
  EXPECT_FLOAT_EQ(layout.Lines[1].Top, 10.0f);
  // The line ends with "e" at 30 + 5 = 35. Adding " f" would need 45, more than the 40 available.
  EXPECT_FLOAT_EQ(layout.Lines[0].Width, 35.0f);
}

// --- Links under a point ---------------------------------------------------------------------------------

struct HitCase {
  std::string Name;
  std::string Source;
  // The text is wrapped to the width of this rect and starts at its top edge; y grows upwards.
  Rect Area;
  Vector2 Point;
  // The expected index into the markup's links, or -1 where the point is on no link.
  int Link;

  friend void PrintTo(const HitCase& c, std::ostream* out) { *out << c.Name; }
};

class RichTextLinkHitTest : public PlatformTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(RichTextLinkHitTest, LinkUnderThePoint) {
  const HitCase& c = GetParam();
  // Takes the base style and rect directly, so the hit test needs no layout made beforehand by the
  // caller.
  EXPECT_EQ(RichTextMarkup(c.Source).LinkAt({"", 10.0f}, c.Area, c.Point), c.Link);
}

// "go here now": "here" spans x 15..35 of the line, which spans y 10..20 of a rect at the origin.
const char* const c_OneLink = "go <link=\"a\">here</link> now";
// Wrapped at 20: "one" on the first line (y 240..230), "two" on the second (230..220).
const char* const c_TwoLines = "<link=a>one</link> <link=b>two</link>";

// The left and top edges belong to a character and the right and bottom ones do not, so a point on
// a shared border has one owner. PastTheFirstLinesText is at 117 - 100 = 17, beyond the 15 that
// "one" takes, and the empty rest of a line is no link. In LinkAcrossASoftBreak the point is on
// the second line, which still belongs to link 0. In the nested cases "y" spans 5 to 10, so x = 7
// gives the inner link and x = 12 the outer one again.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextLinkHitTest,
    ::testing::Values(
        HitCase{"Inside", c_OneLink, {0, 0, 100, 20}, {20, 15}, 0},
        HitCase{"LeftEdgeIsIn", c_OneLink, {0, 0, 100, 20}, {15, 15}, 0},
        HitCase{"RightEdgeIsOut", c_OneLink, {0, 0, 100, 20}, {35, 15}, -1},
        HitCase{"BeforeTheLink", c_OneLink, {0, 0, 100, 20}, {10, 15}, -1},
        HitCase{"SpaceAfterTheLink", c_OneLink, {0, 0, 100, 20}, {37, 15}, -1},
        HitCase{"TopEdgeIsIn", c_OneLink, {0, 0, 100, 20}, {20, 20}, 0},
        HitCase{"BottomEdgeIsOut", c_OneLink, {0, 0, 100, 20}, {20, 10}, -1},
        HitCase{"AboveTheRect", c_OneLink, {0, 0, 100, 20}, {20, 21}, -1},
        HitCase{"BelowTheText", c_OneLink, {0, 0, 100, 20}, {20, 5}, -1},
        HitCase{"NotANumber", c_OneLink, {0, 0, 100, 20}, {std::nanf(""), 15}, -1},
        HitCase{"FirstLineOfAnOffsetRect", c_TwoLines, {100, 200, 20, 40}, {105, 235}, 0},
        HitCase{"SecondLineOfAnOffsetRect", c_TwoLines, {100, 200, 20, 40}, {105, 225}, 1},
        HitCase{"PastTheFirstLinesText", c_TwoLines, {100, 200, 20, 40}, {117, 235}, -1},
        HitCase{"LinkAcrossASoftBreak", "<link=w>aaa bbb</link>", {0, 0, 20, 20}, {2, 5}, 0},
        HitCase{"InnermostLink", "<link=a>x<link=b>y</link>z</link>", {0, 0, 100, 10}, {7, 5}, 1},
        HitCase{"OuterLinkAfterTheInner", "<link=a>x<link=b>y</link>z</link>", {0, 0, 100, 10}, {12, 5}, 0}),
    CaseName{});

}  // namespace
}  // namespace PlatformTests
