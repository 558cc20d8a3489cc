#include "toolkit/core/value/JsonHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

using RQTools::JsonHelper;

TEST(JsonHelperFormat, ExactLayouts) {
  struct Case {
    const char* name;
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"nested arrays", "[1,[2,3]]", "[\n    1,\n    [\n        2,\n        3\n    ]\n]"},
      {"empty object", "{}", "{\n    \n}"},
      {"empty array", "[]", "[\n    \n]"},
      {"colon gets one blank", R"({"a":1,"b":[true,null]})",
       "{\n    \"a\": 1,\n    \"b\": [\n        true,\n        null\n    ]\n}"},
      {"punctuation inside strings is copied as is", R"({"k":"a,b:{c}[d]"})",
       "{\n    \"k\": \"a,b:{c}[d]\"\n}"},
      {"escaped quote stays inside the string", R"(["a\"b,c",1])", "[\n    \"a\\\"b,c\",\n    1\n]"},
      {"quote after two backslashes ends the string", R"(["a\\",1])", "[\n    \"a\\\\\",\n    1\n]"},
      {"quote after three backslashes is escaped", R"(["a\\\",1"])", "[\n    \"a\\\\\\\",1\"\n]"},
      {"white space of the input is kept", R"({ "a": 1 })", "{\n     \"a\":  1 \n}"},
      {"multi-byte text is copied unchanged", R"(["é€"])", "[\n    \"é€\"\n]"},
      {"plain text", "abc", "abc"},
      {"empty", "", ""},
      // Closers without an opener keep the depth at 0.
      {"extra closers", "]]", "\n]\n]"},
      {"depth starts again from 0 after extra closers", "]{}", "\n]{\n    \n}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JsonHelper::FormatJson(c.input), c.expected) << c.name;
}

TEST(JsonHelperFormat, CacheFileLayout) {
  const std::string answer =
      R"({"version":3,"sheets":[{"name":"Levels","rows":[["id","time"],["L1",90]]},{"name":"Empty","rows":[]}]})";
  const std::string expected = R"({
    "version": 3,
    "sheets": [
        {
            "name": "Levels",
            "rows": [
                [
                    "id",
                    "time"
                ],
                [
                    "L1",
                    90
                ]
            ]
        },
        {
            "name": "Empty",
            "rows": [
                
            ]
        }
    ]
})";
  EXPECT_EQ(JsonHelper::FormatJson(answer), expected);
}

TEST(JsonHelperFormat, FormattingTwiceAddsLineEndsAgain) {
  const std::string once = JsonHelper::FormatJson("[1,2]");
  EXPECT_EQ(once, "[\n    1,\n    2\n]");
  EXPECT_EQ(JsonHelper::FormatJson(once), "[\n    \n    1,\n    \n    2\n\n]");
  EXPECT_EQ(JsonHelper::INDENT_STRING, "    ");
}

// The layout of a text nested n deep: each level's opener and closer on lines of their own.
std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonHelperFormat, IndentsStopGrowingAtTheBoundSoTheOutputIsLinear) {
  const std::size_t bound = JsonHelper::c_MaxIndentDepth;
  // Two levels past the bound: the lines at depths bound + 1 and bound + 2 keep the bound's indent.
  std::string expected;
  const auto line = [&](std::size_t depth) {
    expected += '\n';
    for (std::size_t i = 0; i < std::min(depth, bound); ++i)
      expected += JsonHelper::INDENT_STRING;
  };
  for (std::size_t depth = 1; depth <= bound + 2; ++depth) {
    expected += '[';
    line(depth);
  }
  for (std::size_t depth = bound + 2; depth-- > 0;) {
    line(depth);
    expected += ']';
  }
  EXPECT_EQ(JsonHelper::FormatJson(Nested(bound + 2)), expected);

  // Past the bound every further level adds the same bytes (two line feeds, two bound-deep indents
  // and its two brackets), so 1,000 more levels cost the same at any depth.
  const std::size_t a = JsonHelper::FormatJson(Nested(1000)).size();
  const std::size_t b = JsonHelper::FormatJson(Nested(2000)).size();
  const std::size_t c = JsonHelper::FormatJson(Nested(3000)).size();
  EXPECT_EQ(c - b, b - a);
  EXPECT_EQ(b - a, 1000 * (4 + 2 * bound * JsonHelper::INDENT_STRING.size()));
}

}  // namespace
