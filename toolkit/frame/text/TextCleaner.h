#pragma once
// TextCleaner: the cleaning of a text as a language table loads it, on its UTF-8 bytes. The rules, in
// their order:
// 1. backslash-t becomes a tab; U+2013 "-"; U+2019 "'"; U+201C '"' (U+201D and U+2018 stay); U+2026
//    three full stops; with multi-space cleaning, a run of spaces becomes one;
// 2. backslash-n, or U+00A7, becomes a line break (U+000A), and every space of the runs directly before
//    and after it goes;
// 3. a space directly before ? ! : ; or U+00BB, or directly after U+00AB or "-", becomes U+00A0;
// 4. line feeds, tabs and spaces are trimmed from both ends.
// Invariants: the output is well-formed UTF-8 whatever the input: ill-formed bytes become U+FFFD first.
// Each rule only looks at neighbours that the later rules never turn into something the earlier ones look
// for, so the rules run as one pass from left to right straight into the caller's room, over the text
// read sixty-four bytes at a time, passing over plain bytes and letters to the next byte it looks for: rule
// 3 turns the space before its characters as they are reached, and the space after a "-" or U+00AB as
// soon as it is written, looking ahead along its run of spaces for the line break that would take it;
// the result is then trimmed where it stands, unless the text's two ends show there is nothing to trim.
// The window test reads sixty-four bytes after the text: a text is read where it lies when its caller vouches
// for them (InPlace below), else from a padded copy. A text found ill-formed on the way is repaired and
// cleaned again.
// Ownership: the cleaner keeps its scratch buffers between calls, so cleaning many texts allocates
// nothing once they are large enough. One cleaner per thread.
// Failures: none; every text has a cleaned form.

#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/core/value/ByteSearch.h"

namespace RQTools {

class TextCleaner {
 public:
  struct Cleaned {
    std::size_t size = 0;  // the bytes of the cleaned text
    bool arabic = false;   // whether it holds a character of U+0600-U+1CFF (the shaping's range)
  };
  // How a text lies in memory. InPlace: the byte before it is readable and no UTF-8 lead byte of
  // U+00C0-U+05FF (C3-D7; any ASCII byte will do), the byte after it is no continuation byte (80-BF; a
  // NUL byte will do), and c_InPlaceAfter bytes from its end are readable. Anywhere: no such promise;
  // the text is copied first.
  enum class ELayout { Anywhere, InPlace };
  // The bytes the pass reads at once: four blocks.
  static constexpr std::size_t c_WindowSize = 4 * ByteSearch::c_BlockSize;
  static constexpr std::size_t c_InPlaceAfter = c_WindowSize;

  // The room the pass writes in for a text of `size` bytes: each byte read writes at most one, rule 3
  // adds at most one per character it looks at, and the pass writes whole windows.
  static constexpr std::size_t RoomFor(std::size_t size) noexcept { return 2 * size + c_WindowSize; }
  // Writes the cleaned form of `raw` into the room `reserve(bytes)` gives (a char* to at least `bytes`
  // bytes): RoomFor(raw.size()), and once more RoomFor of the repaired text when `raw` is ill-formed
  // (each ill-formed byte repaired into three). The bytes after the cleaned text are left undefined.
  template <class Reserve>
  Cleaned Clean(std::string_view raw, bool cleanMultiWhiteSpace, ELayout layout, Reserve&& reserve) {
    char* out = reserve(RoomFor(raw.size()));
    Pass pass = layout != ELayout::InPlace ? FirstPass(raw, cleanMultiWhiteSpace, layout, out)
                : cleanMultiWhiteSpace        ? FirstPass<true>(raw, out)
                                              : FirstPass<false>(raw, out);
    if (!pass.wellFormed) {
      const std::string_view repaired = Repair(raw);
      out = reserve(RoomFor(repaired.size()));
      pass = FirstPass(repaired, cleanMultiWhiteSpace, ELayout::Anywhere, out);
    }
    if (pass.settled) return Cleaned{pass.size, pass.arabic};
    return Finish(pass, out);
  }

 private:
  // Sixteen bytes, handed back in registers.
  struct Pass {
    std::size_t size = 0;  // the bytes written
    bool wellFormed = true;
    bool arabic = false;
    bool settled = false;  // whether rule 4 leaves them as they are (told by the text's two ends)
  };
  static_assert(sizeof(Pass) == 16);
  // Rules 1 to 3, written from `out` on (room for twice the text's size and a window), reading `s` as it
  // lies (InPlace). Stops early, telling so, at an ill-formed byte.
  template <bool MultiSpace>
  Pass FirstPass(std::string_view s, char* out);
  Pass FirstPass(std::string_view s, bool multiSpace, ELayout layout, char* out);
  // `raw` with each ill-formed byte as U+FFFD, in m_Input.
  std::string_view Repair(std::string_view raw);
  // Rule 4 on the pass's output at `text`, unless it is settled.
  Cleaned Finish(const Pass& pass, char* text);

  std::string m_Input;   // an ill-formed text, repaired
  std::string m_Padded;  // a text to clean, copied and padded for the window test; only grows
};

}  // namespace RQTools
