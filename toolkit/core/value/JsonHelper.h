#pragma once
// JsonHelper: a pretty-printer for JSON text. Its output is the layout of the sheet-data cache
// file, so the bytes it writes are fixed:
//
// - The text is copied character by character, with a nesting depth (from 0) and an in-string flag.
// - Outside strings: after "{" or "[" a line feed and the new depth's indent; before "}" or "]" a
//   line feed and the reduced depth's indent; after "," a line feed and the indent; after ":" one
//   blank. One indent unit is INDENT_STRING (four blanks).
// - A quote flips the in-string flag unless it is escaped, i.e. preceded by an odd number of
//   backslashes. Inside strings nothing is added.
// - Every other byte, white space included, is copied unchanged, so formatting indented text again
//   adds line ends to the old ones (the operation is not idempotent).
// - A closing bracket with no opening one outside strings keeps the depth at 0: extra closers start
//   their line unindented, and later text indents from column 0.

#include <string>
#include <string_view>

namespace RQTools {

class JsonHelper {
 public:
  static constexpr std::string_view INDENT_STRING = "    ";

  static std::string FormatJson(std::string_view str);
};

}  // namespace RQTools
