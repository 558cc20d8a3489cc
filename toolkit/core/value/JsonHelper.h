#pragma once
// JsonHelper: a pretty-printer for JSON text. Its output is the layout of the sheet-data cache file,
// so the bytes it writes are fixed: docs/formats/sheet-cache-json.md gives them rule by rule, with
// examples (one indent unit is INDENT_STRING, four blanks).
//
// Invariants: the text is copied byte by byte; only line feeds, indents and the blank after ":" are
// added, outside strings. An indent is at most c_MaxIndentDepth units, so the output is linear in the
// input. Not idempotent: formatting indented text again adds line ends to the old ones.
// Ownership: a pure function from text to a new text; nothing is kept. Any thread.
// Failures: none. The input is not checked as JSON: unbalanced brackets or quotes still give an
// answer (an extra closer keeps the depth at 0, text after a stray quote counts as inside a string).

#include <cstddef>
#include <string>
#include <string_view>

namespace RQTools {

class JsonHelper {
 public:
  static constexpr std::string_view INDENT_STRING = "    ";
  // Lines deeper than this keep its indent. Sheet text that the sheet reader takes nests at most 67
  // levels, so no cache layout reaches it.
  static constexpr std::size_t c_MaxIndentDepth = 128;

  static std::string FormatJson(std::string_view str);
};

}  // namespace RQTools
