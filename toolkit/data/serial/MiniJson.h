#pragma once
// MiniJson: the JSON text of save files and of the collection helpers, written and read by hand so
// that the exact text is ours (static). One writer and one reader, each a single pass over the text.
//
// The text, byte for byte (layout, numbers, escapes, what the reader accepts): docs/formats/save-json.md.
// Invariants: an encode gives the whole text or none; nesting is at most c_MaxDepth lists and objects,
// written or read. Positions count UTF-16 code units of the text.
// Ownership: the texts and values given are the caller's own. The class-wide state is the text and
// the stop position of the last decode (for the error index and snippet), registered with
// ClassResets; ResetState puts it back as at start-up. Main thread only.
// Failures: JsonEncode gives nullopt, JsonDecode nullopt or ParseError, as their comments say; a number
// the reader cannot read is logged as an error.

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

  // Least room, in characters, that the text of one encode starts with (an outermost list or table
  // of many members starts with more, estimated from their number).
  static constexpr int c_BuilderCapacity = 2000;
  // Deepest nesting of lists and objects written or read.
  static constexpr int c_MaxDepth = 256;

  // --- Writing ---

  // The text of `value` at `indentLevel` (saves use 0; below 0 is compact), numbers cut to
  // `decimalPrecision` digits after the point (-1 keeps them); nullopt when a value or table key
  // inside has no JSON form (vectors, enumeration members, callables) or the nesting is deeper than
  // c_MaxDepth.
  static std::optional<std::string> JsonEncode(const Value& value, int indentLevel = 0,
                                               int decimalPrecision = -1);

  // --- Reading ---

  // The first value of the text (a table, list, string, number, bool or Null). A UTF-8 byte-order
  // mark at the very start is skipped (it still counts as one position). Gives nullopt for a malformed
  // text (end of text, a missing colon, a bad escape, nesting beyond c_MaxDepth, a word that is no
  // token); throws ParseError, its message the token's name, the position and the text from there on,
  // for a closing bracket, colon or comma where a value is expected. Either way the last decode keeps
  // the position as its error index. A decimal it cannot read reads 0 and an integer Int -1, each
  // logged under LogCategory::c_Error.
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
