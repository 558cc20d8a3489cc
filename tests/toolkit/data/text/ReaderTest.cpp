// The text reader: the cursor inside and outside the text (Peek, Read, NotRead, ReadSucceed), lines
// with and without carriage returns, and UTF-16 code units.

#include "toolkit/data/text/Reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/support/FreshProcessTest.h"

namespace {

using RQTools::Reader;

class ReaderTest : public RQTest::FreshProcessTest {};

struct CursorCase {
  int Seek;
  int Peek;
  int AfterRead;  // the cursor once Read returned
  std::string NotRead;
  std::string ReadSucceed;
};

TEST_F(ReaderTest, TheCursorReadsInsideTheTextAndNothingOutsideIt) {
  // "ab\ncd": five units.
  const CursorCase cases[] = {
      {0, 'a', 1, "ab\ncd", ""}, {2, '\n', 3, "\ncd", "ab"},     {4, 'd', 5, "d", "ab\nc"},
      {5, -1, 5, "", "ab\ncd"},  {9, -1, 9, "", "ab\ncd"},       {INT_MAX, -1, INT_MAX, "", "ab\ncd"},
      {-1, -1, -1, "", ""},      {INT_MIN, -1, INT_MIN, "", ""},
  };
  for (const CursorCase& c : cases) {
    Reader reader("ab\ncd");
    reader.Seek(c.Seek);
    EXPECT_EQ(reader.GetSeek(), c.Seek);
    EXPECT_EQ(reader.Peek(), c.Peek) << c.Seek;
    EXPECT_EQ(reader.NotRead(), c.NotRead) << c.Seek;
    EXPECT_EQ(reader.ReadSucceed(), c.ReadSucceed) << c.Seek;
    EXPECT_EQ(reader.Read(), c.Peek) << c.Seek;
    EXPECT_EQ(reader.GetSeek(), c.AfterRead) << c.Seek;
  }
}

TEST_F(ReaderTest, AnEmptyTextReadsNothingAndKeepsItsCursor) {
  Reader reader("");
  EXPECT_EQ(reader.Length(), 0);
  EXPECT_EQ(reader.Peek(), -1);
  EXPECT_EQ(reader.Read(), -1);
  EXPECT_EQ(reader.GetSeek(), 0);
  EXPECT_EQ(reader.NotRead(), "");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.GetSeek(), 0);

  Reader abc("abc");
  abc.Read();
  abc.Read();
  EXPECT_EQ(abc.ReadSucceed(), "ab");
  EXPECT_EQ(abc.NotRead(), "c");
}

TEST_F(ReaderTest, LinesEndAtLineFeedsAndTheCursorTellsAnEmptyLineFromTheEnd) {
  Reader reader("ab\ncd");
  EXPECT_EQ(reader.ReadLine(), "ab");
  EXPECT_EQ(reader.GetSeek(), 3);
  EXPECT_EQ(reader.ReadLine(), "cd");
  EXPECT_EQ(reader.GetSeek(), reader.Length());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.GetSeek(), reader.Length());

  // A carriage return stays with its line; an empty line gives "" with the cursor inside the text.
  Reader windows("a\r\n\nb");
  EXPECT_EQ(windows.ReadLine(), "a\r");
  EXPECT_EQ(windows.ReadLine(), "");
  EXPECT_EQ(windows.GetSeek(), 4);
  EXPECT_EQ(windows.ReadLine(), "b");
  EXPECT_EQ(windows.GetSeek(), 5);

  // From outside the text: nothing, and the cursor goes to the end.
  Reader outside("xy\nz");
  outside.Seek(-3);
  EXPECT_EQ(outside.ReadLine(), "");
  EXPECT_EQ(outside.GetSeek(), 4);
}

TEST_F(ReaderTest, UnitsAreUtf16CodeUnits) {
  // "é" is one unit, U+1F600 two (a surrogate pair).
  Reader reader("\xC3\xA9\xF0\x9F\x98\x80!");
  EXPECT_EQ(reader.Length(), 4);
  EXPECT_EQ(reader.Read(), 0xE9);
  EXPECT_EQ(reader.NotRead(), "\xF0\x9F\x98\x80!");
  EXPECT_EQ(reader.Read(), 0xD83D);
  // Between the halves of the pair each text gets U+FFFD for its half.
  EXPECT_EQ(reader.NotRead(), "\xEF\xBF\xBD!");
  EXPECT_EQ(reader.ReadSucceed(), "\xC3\xA9\xEF\xBF\xBD");
  EXPECT_EQ(reader.Read(), 0xDE00);
  EXPECT_EQ(reader.Read(), '!');
  EXPECT_EQ(reader.Read(), -1);
  EXPECT_EQ(reader.DynamicTypeName(), "Reader");
}

}  // namespace
