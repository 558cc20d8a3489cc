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
// for, so rules 1 and 2 run as one pass from left to right and rule 3 as a second pass, only for a text
// that has one of its characters. Both passes jump from one character they look for to the next (the C
// library's strcspn) and copy the runs between whole; ASCII is checked eight bytes at a time.
// Ownership: the cleaner keeps two scratch buffers between calls, so cleaning many texts allocates
// nothing once they are large enough. One cleaner per thread.
// Failures: none; every text has a cleaned form.

#include <string>
#include <string_view>

namespace RQTools {

class TextCleaner {
 public:
  // Appends the cleaned form of `raw` to `out`, touching nothing before it; whether the text holds a
  // character of U+0600-U+1CFF (the right-to-left shaping's range).
  bool AppendCleaned(std::string_view raw, bool cleanMultiWhiteSpace, std::string& out);

 private:
  std::string m_Input;    // the text, repaired when ill-formed, with a NUL after it for the searches
  std::string m_Scratch;  // after rules 1 and 2
};

}  // namespace RQTools
