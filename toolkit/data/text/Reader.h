#pragma once
// Reader: a cursor over a text, read one UTF-16 code unit at a time (the localisation loader hands one
// to its XML reader, which consumes it through Peek and Read). Invariants:
// - The text is held as UTF-16 code units, converted once from the UTF-8 given (ill-formed bytes
//   become U+FFFD); Length() counts those units. Texts that Reader hands back are UTF-8 again.
// - The cursor is an index of the next unit to read, 0 at first. Seek sets it unchecked, to any
//   value; a cursor outside [0, Length()) reads nothing: Peek and Read give -1 (Read then does not
//   move), NotRead gives "". ReadSucceed gives "" below 0 and the whole text past the end.
// - A cursor inside a surrogate pair splits it: the halves come back from NotRead and ReadSucceed
//   as U+FFFD.
// - Nothing logs or throws (beyond memory exhaustion).
// Owned by whoever made it; not shared between threads.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class Reader : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, Reader)

 public:
  explicit Reader(std::string_view str);

  // --- The cursor ---------------------------------------------------------------------------------
  void Seek(int idx) noexcept { m_Idx = idx; }
  int GetSeek() const noexcept { return m_Idx; }
  // The text's length in UTF-16 code units (at most the largest int; units beyond are out of reach).
  int Length() const noexcept { return m_Length; }

  // --- Reading ------------------------------------------------------------------------------------
  // The unit at the cursor, or -1 outside [0, Length()).
  int Peek() const noexcept;
  // The same, moving the cursor one forward when a unit was given.
  int Read() noexcept;
  // The text from the cursor to the end; "" outside [0, Length()).
  std::string NotRead() const;
  // The text before the cursor: "" at or below 0, the whole text past the end.
  std::string ReadSucceed() const;
  // The rest of the line: the text up to the next line feed (a carriage return before it stays), the
  // cursor moved past that line feed; without one, the whole rest and the cursor at Length(). At the
  // end (or outside the text) "" and the cursor at Length(): an empty line and the end both give "",
  // the cursor tells them apart.
  std::string ReadLine();

 private:
  bool InText() const noexcept { return m_Idx >= 0 && m_Idx < m_Length; }

  std::u16string m_Str;
  std::int32_t m_Length = 0;
  std::int32_t m_Idx = 0;
};

}  // namespace RQTools
