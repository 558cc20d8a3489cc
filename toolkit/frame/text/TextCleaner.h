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
// for, so the rules run as one pass from left to right into a scratch buffer, over a padded copy of the
// text that it reads sixteen bytes at a time, passing over plain bytes and letters to the next byte it
// looks for: rule 3 turns the space before its characters as they are reached, and notes where the
// space after a "-" or U+00AB would stand, to turn it once the pass is over; the trimmed result is then
// appended to the caller's buffer in one copy. A text found ill-formed on the way is repaired and
// cleaned again.
// Ownership: the cleaner keeps its scratch buffers between calls, so cleaning many texts allocates
// nothing once they are large enough. One cleaner per thread.
// Failures: none; every text has a cleaned form.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace RQTools {

class TextCleaner {
 public:
  // Appends the cleaned form of `raw` to `out`, touching nothing before it; whether the text holds a
  // character of U+0600-U+1CFF (the right-to-left shaping's range).
  bool AppendCleaned(std::string_view raw, bool cleanMultiWhiteSpace, std::string& out);

 private:
  struct Pass {
    bool wellFormed = true;
    bool arabic = false;
    std::size_t size = 0;  // the bytes written
  };
  // Rules 1 and 2, and rule 3 before its characters, written from `out` on (room for twice the text's
  // size and a block); `in` is a copy of `s` with a NUL byte before it and a block of them after it.
  // Stops early, telling so, at an ill-formed byte.
  template <bool MultiSpace>
  Pass FirstPass(std::string_view s, const char* in, char* out);
  Pass FirstPass(std::string_view s, bool multiSpace);

  std::string m_Input;                   // an ill-formed text, repaired
  std::string m_Padded;                  // the text being cleaned, padded for the block test; only grows
  std::string m_Out;                     // the pass's output; only grows
  std::vector<std::size_t> m_AfterDash;  // where a space after "-" or U+00AB stands, from the text's start
};

}  // namespace RQTools
