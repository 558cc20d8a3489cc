// The cleaner reading a text inside a larger buffer, with other bytes around it, gives what it gives from
// its own copy (it reads the text only); it writes within the room it asks for, ill-formed texts
// included; the space after a dash or U+00AB and the trimmed ends come out as the rules say whatever
// follows them; a character cleans the same at any place in the text.

#include "toolkit/frame/text/TextCleaner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

using RQTools::TextCleaner;

struct Result {
  std::string text;
  bool arabic = false;
  bool operator==(const Result&) const = default;
};

// Clean into exactly the room asked for, each time anew (the sanitizers catch a write past it).
Result Clean(TextCleaner& cleaner, std::string_view raw, bool multiSpace) {
  std::unique_ptr<char[]> room;
  const TextCleaner::Cleaned cleaned = cleaner.Clean(raw, multiSpace, [&](std::size_t bytes) {
    room.reset(new char[bytes]);
    return room.get();
  });
  return Result{std::string(room.get(), cleaned.size), cleaned.arabic};
}

// `raw` between `before` and `after`, followed by more bytes `fill`: the view.
struct Surrounded {
  std::string buffer;
  std::string_view view;

  Surrounded(std::string_view raw, char before, char after, char fill) {
    buffer.assign(1, before);
    buffer += raw;
    buffer += after;
    buffer.append(64, fill);
    view = std::string_view(buffer).substr(1, raw.size());
  }
};

// clang-format off
constexpr std::string_view c_Texts[] = {
    "", "a", "Play now", "  \\t padded \\n ", "Bonjour ! Quoi ? Oui : non ; si",
    "\u00ab Salut \u00bb", "a \u2013 b", "l\u2019\u00e9t\u00e9 \u201cchaud\u201d \u2018x", "Wait\u2026",
    "a   b  c", "one   \\n   two", "one \u00a7 two\u00a7three", "C:\\path\\", "x\\", "\\",
    "!", "\u00e9", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
    // longer texts, stops and letters among plain bytes
    "abcdefghijklmn\u00e9op !", "abcdefghijklmno\u00e9p", "abcdefghijklmnop\u2026 qrstuvwxyz0123456789 !",
    "\u0627\u0644\u0633\u0644\u0627\u0645", "mix \u0628 end",
    // ill-formed at the start, the end and inside
    "\x80" "abc", "\xBF", "abc\xC3", "abc\xE2\x80", "abc\xE2", "a\xFF" "b", "\xFF\xFF\xFF\xFF",
    "\xC3\xA9\x80", "\xED\xA0\x80 surrogate",
};
// clang-format on

// The bytes around a text: ASCII, lead and continuation bytes, and the cleaner's own stops.
constexpr char c_Before[] = {'"', '\'', '\0', ' ', '\x80', '\xBF', '\xC3', '\xD7', '\xE2', '\xFF'};
constexpr char c_After[] = {'\0', '"', '!', ' ', 'n', '\\', '\x80', '\xA7', '\xC3', '\xE2'};
constexpr char c_Fill[] = {'\0', '\x80', '!', ' ', '\xA9'};

TEST(TextCleanerTest, ATextReadWhereItLiesCleansAsFromItsOwnCopy) {
  TextCleaner cleaner;
  for (const bool multiSpace : {false, true}) {
    for (const std::string_view raw : c_Texts) {
      const Result copied = Clean(cleaner, std::string(raw), multiSpace);
      for (const char before : c_Before) {
        for (const char after : c_After) {
          for (const char fill : c_Fill) {
            const Surrounded text(raw, before, after, fill);
            EXPECT_EQ(Clean(cleaner, text.view, multiSpace), copied)
                << "[" << raw << "] multiSpace " << multiSpace << " around " << int(before) << " "
                << int(after) << " " << int(fill);
          }
        }
      }
    }
  }
}

TEST(TextCleanerTest, ResultsAreTheRulesOnesAndIllFormedBytesAreRepaired) {
  struct Case {
    std::string_view raw;
    Result cleaned;
  };
  // clang-format off
  const Case cases[] = {
      {"  \\t padded \\n ", {"padded", false}},
      {"\u00ab Salut \u00bb", {"\u00ab\u00A0Salut\u00A0\u00bb", false}},
      {"\x80" "abc", {"\uFFFD" "abc", false}},
      {"abc\xC3", {"abc\uFFFD", false}},
      {"\xFF\xFF\xFF\xFF", {"\uFFFD\uFFFD\uFFFD\uFFFD", false}},
      {"mix \u0628 end", {"mix \u0628 end", true}},
  };
  // clang-format on
  TextCleaner cleaner;
  for (const Case& c : cases) {
    for (const char before : c_Before) {
      const Surrounded text(c.raw, before, '\0', '!');
      EXPECT_EQ(Clean(cleaner, text.view, false), c.cleaned) << c.raw;
    }
    EXPECT_EQ(Clean(cleaner, c.raw, false), c.cleaned) << c.raw;
  }
}

TEST(TextCleanerTest, TheSpaceAfterADashOrGuillemetAndTheTrimmedEndsFollowTheRulesInEveryCase) {
  struct Case {
    std::string_view raw;
    std::string_view single;  // without multi-space cleaning
    std::string_view multi;   // with it
  };
  // The space after "-", U+2013 or U+00AB turns unless its run reaches a line break, which takes the
  // run; a space before ? ! : ; turns as well; the run's other spaces stay without multi-space cleaning.
  // clang-format off
  const Case cases[] = {
      {"a - b", "a -\u00a0b", "a -\u00a0b"},
      {"a -  b", "a -\u00a0 b", "a -\u00a0b"},
      {"a - \\n b", "a -\nb", "a -\nb"},
      {"a -  \u00a7b", "a -\nb", "a -\nb"},
      {"a -  ?", "a -\u00a0\u00a0?", "a -\u00a0?"},
      {"a - ?", "a -\u00a0?", "a -\u00a0?"},
      {"- - x", "-\u00a0-\u00a0x", "-\u00a0-\u00a0x"},
      {"a \u2013 b", "a -\u00a0b", "a -\u00a0b"},
      {"a \u2013  \\n", "a -", "a -"},
      {"\u00ab  x", "\u00ab\u00a0 x", "\u00ab\u00a0x"},
      {"\u00ab\u00bb", "\u00ab\u00bb", "\u00ab\u00bb"},
      // a space after them at the end: turned, then what follows it trimmed
      {"x -", "x -", "x -"},
      {"x - ", "x -\u00a0", "x -\u00a0"},
      {"x -   ", "x -\u00a0", "x -\u00a0"},
      {"- \\t", "-\u00a0", "-\u00a0"},
      // the two ends: what may clean to a trimmed byte, and what only looks like it
      {"\\tx", "x", "x"},
      {"x\\t", "x", "x"},
      {"x\\n", "x", "x"},
      {"\\\\n", "\\", "\\"},
      {"\u00a7x", "x", "x"},
      {"x\u00a7", "x", "x"},
      {"  x", "x", "x"},
      {"x  ", "x", "x"},
      {"\\", "\\", "\\"},
      {"x\\", "x\\", "x\\"},
      {"n", "n", "n"},
      {"t", "t", "t"},
      {"fran\u00e7ais", "fran\u00e7ais", "fran\u00e7ais"},
      {"\u00a0", "\u00a0", "\u00a0"},
      // the same after longer runs of plain bytes
      {"abcdefghijklmn- \\n x", "abcdefghijklmn-\nx", "abcdefghijklmn-\nx"},
      {"abcdefghijklmno-  x", "abcdefghijklmno-\u00a0 x", "abcdefghijklmno-\u00a0x"},
      {"abcdefghijklm\u2013 ", "abcdefghijklm-\u00a0", "abcdefghijklm-\u00a0"},
      {"abcdefghijklmnopqrstuvwxyz012\u00ab \\n", "abcdefghijklmnopqrstuvwxyz012\u00ab",
       "abcdefghijklmnopqrstuvwxyz012\u00ab"},
  };
  // clang-format on
  TextCleaner cleaner;
  for (const Case& c : cases) {
    for (const bool multiSpace : {false, true}) {
      const Result expected{std::string(multiSpace ? c.multi : c.single), false};
      EXPECT_EQ(Clean(cleaner, c.raw, multiSpace), expected) << c.raw << " " << multiSpace;
      for (const char before : c_Before) {
        for (const char after : c_After) {
          const Surrounded text(c.raw, before, after, '\0');
          EXPECT_EQ(Clean(cleaner, text.view, multiSpace), expected)
              << c.raw << " " << multiSpace << " around " << int(before) << " " << int(after);
        }
      }
    }
  }
}

TEST(TextCleanerTest, ACharacterCleansTheSameAtAnyPlaceInTheText) {
  struct Piece {
    std::string_view raw;
    std::string_view cleaned;
    bool arabic = false;
  };
  // Each piece put at every offset from 56 to 72.
  // clang-format off
  const Piece pieces[] = {
      {"\u00e9", "\u00e9"}, {" !", "\u00a0!"}, {"\u2026", "..."}, {"\u2013 b", "-\u00a0b"}, {" \\n ", "\n"},
      {"\u00ab x", "\u00ab\u00a0x"}, {"\u00a7", "\n"}, {"\\t", "\t"}, {"\u201d", "\u201d"},
      {"1.5, \"x\" & #2/3 'y' (z) <w> = +", "1.5, \"x\" & #2/3 'y' (z) <w> = +"}, {"\u0628", "\u0628", true},
  };
  // clang-format on
  TextCleaner cleaner;
  for (const Piece& piece : pieces) {
    for (std::size_t offset = 56; offset <= 72; ++offset) {
      const std::string raw = std::string(offset, 'a') + std::string(piece.raw) + "z";
      const Result expected{std::string(offset, 'a') + std::string(piece.cleaned) + "z", piece.arabic};
      EXPECT_EQ(Clean(cleaner, raw, false), expected) << offset << " " << piece.raw;
      const Surrounded text(raw, '"', '\0', '!');
      EXPECT_EQ(Clean(cleaner, text.view, false), expected) << offset << " " << piece.raw;
    }
  }
}

}  // namespace
