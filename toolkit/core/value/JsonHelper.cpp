/*
 * Lays out JSON text in one pass over its bytes, steered by the bracket depth and by whether the
 * current byte lies inside a string.
 */
#include "toolkit/core/value/JsonHelper.h"

#include <algorithm>
#include <cstddef>

namespace RQTools {

namespace {

void AppendLineAndIndent(std::string& out, std::size_t depth) {
  out += '\n';
  for (std::size_t i = 0, units = std::min(depth, JsonHelper::c_MaxIndentDepth); i < units; ++i)
    out += JsonHelper::INDENT_STRING;
}

// Whether the quote at `position` is escaped: an odd run of backslashes right before it.
bool IsEscaped(std::string_view text, std::size_t position) {
  std::size_t backslashes = 0;
  // The bound is tested first, so a run that reaches the start of the text reads nothing before
  // it.
  while (backslashes < position && text[position - backslashes - 1] == '\\')
    ++backslashes;
  return backslashes % 2 == 1;
}

}  // namespace

std::string JsonHelper::FormatJson(std::string_view str) {
  std::string out;
  out.reserve(str.size() + str.size() / 2);
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < str.size(); ++i) {
    const char c = str[i];
    switch (c) {
      case '{':
      case '[':
        out += c;
        if (!inString) AppendLineAndIndent(out, ++depth);
        break;
      case '}':
      case ']':
        if (!inString) {
          // The depth is unsigned: without this test an extra closer would wrap it to a huge
          // value.
          if (depth > 0) --depth;
          // Closers break the line before themselves, so {} becomes three lines: the opener, one
          // bare indent unit, the closer.
          AppendLineAndIndent(out, depth);
        }
        out += c;
        break;
      case '"':
        out += c;
        if (!IsEscaped(str, i)) inString = !inString;
        break;
      case ',':
        out += c;
        if (!inString) AppendLineAndIndent(out, depth);
        break;
      case ':':
        out += c;
        if (!inString) out += ' ';
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

}  // namespace RQTools
