#pragma once
// MiniJson: the JSON text of save files and of the collection helpers, written and read by hand
// so that the exact text is ours (static).
//
// Writing (JsonEncode):
// - Null "null"; Bool "true"/"false"; Int and Byte as decimal digits.
// - Every other number (SByte, Short, UShort, UInt, Long, ULong, Float, Double) is converted to
//   a double and written with 15 significant digits in the invariant form, always with a decimal
//   point: 3 -> "3.0", 0.1f -> "0.100000001490116", 1e20 -> "1.0E+20" (the ".0" goes before the
//   exponent), Long 5 -> "5.0". A decimal precision p >= 0 cuts the digits to p after the point
//   ("12.345", p = 1 -> "12.3", p = 0 -> "12.0"); an exponent is kept. NaN and the infinities
//   are written "null".
// - Strings (String, StringUtf16, Char): in double quotes, by UTF-16 code unit: '"' and '\' are
//   escaped with a backslash, 8, 9, 10, 12, 13 as \b \t \n \f \r, 32..126 as themselves, every
//   other unit (a surrogate half included) as "\u" and four lowercase hexadecimal digits.
// - Tables, in their own order, as objects; lists and arrays as lists.
// - Vectors, enumeration members and callables have no JSON form: a value or a table key
//   without one fails the whole encode (nullopt; nothing is half-written).
//
// Layout at indentation level L (L < 0 is the compact form, taken as -1; nested values are at
// L + 1, the compact form stays compact):
//   - a nested object or list starts on its own line: "\n" when L > 0, then L tabs and the
//     bracket, then "\n" unless compact;
//   - each member or element is preceded by L + 1 tabs, members by their key written compact
//     and ":" (no blank); between them ", " and, unless compact, "\n";
//   - the close is "\n" unless compact, L tabs and the bracket; there is no final line feed.
//   Empty at level 0: "{\n\n}"; compact: "{}".
//
// Reading (JsonDecode):
// - Blanks, tabs, line feeds and carriage returns separate tokens; the text after the first
//   value is ignored.
// - Objects: keys are any non-null value (normally strings); a repeated key keeps the last
//   value. Lists and objects accept the literal null as a value. Commas are optional: none
//   between members, one before the closing bracket, or several in a row are all accepted.
// - Strings: the escapes above plus "\/"; "\uXXXX" gives its UTF-16 unit (pairs combine into
//   one character, a lone surrogate becomes U+FFFD); a backslash before any other character is
//   dropped with it. Malformed UTF-8 in the text reads as U+FFFD.
// - Numbers: the longest run of "0123456789+-.eE". With a "." it is a Float (a Double when
//   `highPrecisionNumber`), read as EngineExtensions::ParseFloat/ParseDouble do (an unreadable
//   text logs and gives 0). Without, an Int when it fits, else a Long when it fits, else it logs
//   on "Error" "MiniJson.ParseNumber() failed - Unable to read: <text>" and gives Int -1.
// - A failure (end of text, a missing colon, a bad escape, nesting beyond c_MaxDepth, a word
//   that is no token) gives nullopt. A closing bracket, colon or comma where a value is expected
//   raises ParseError: "<token name> / <position> / <the text from there on>"; the last decode
//   then reports that position as its error index.
// - Positions count UTF-16 code units of the text.
//
// Class-wide state: the text and result of the last decode (for the error index and snippet).
// Main thread only; ResetState puts it back as at start-up.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

class MiniJson {
  RQ_TYPE_NAME(RQTools, MiniJson)

 public:
  // The reader's tokens.
  RQ_NESTED_ENUM(RQTools.MiniJson, EToken, int, None = 0, CurlyOpen = 1, CurlyClose = 2, SquaredOpen = 3,
                 SquaredClose = 4, Colon = 5, Comma = 6, String = 7, Number = 8, True = 9, False = 10,
                 Null = 11)

  // Raised by JsonDecode on a closing bracket, colon or comma where a value is expected.
  class ParseError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Initial capacity, in characters, of the text buffer of one encode.
  static constexpr int c_BuilderCapacity = 2000;
  // Deepest nesting of lists and objects written or read.
  static constexpr int c_MaxDepth = 256;

  // --- Writing ---

  // The text of `value` at `indentLevel` (saves use 0; below 0 is compact), numbers cut to
  // `decimalPrecision` digits after the point (-1 keeps them); nullopt when a value or key
  // inside has no JSON form or the nesting is deeper than c_MaxDepth.
  static std::optional<std::string> JsonEncode(const Value& value, int indentLevel = 0,
                                               int decimalPrecision = -1);

  // --- Reading ---

  // The first value of the text (a table, list, string, number, bool or Null); nullopt when the
  // text is malformed. Throws ParseError as described above.
  static std::optional<Value> JsonDecode(std::string_view json, bool highPrecisionNumber = false);

  // --- The last decode ---

  // True after a decode that gave a value.
  static bool LastDecodeSuccessful();
  // -1 after a decode that gave a value, else the position where it stopped.
  static int GetLastErrorIndex();
  // "" after a successful decode; else the text around the position where it stopped: from 5
  // characters before it to 15 after it (within the text).
  static std::string GetLastErrorSnippet();

  static void ResetState();

 private:
  static void EnsureRegistered();

  static int s_LastErrorIndex;
  // The text of the last decode when it failed (the snippet's source); empty after a success.
  static std::string s_LastDecode;
};

}  // namespace RQTools
