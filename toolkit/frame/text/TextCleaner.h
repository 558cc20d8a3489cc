#pragma once
// TextCleaner: the cleaning of a text as a language table loads it, on its UTF-8 bytes, in one pass from
// left to right straight into the caller's room, then trimmed where it stands (rule 4). The rules:
// 1. backslash-t becomes a tab; U+2013 "-"; U+2019 "'"; U+201C '"' (U+201D and U+2018 stay); U+2026
//    three full stops; with multi-space cleaning, a run of spaces becomes one;
// 2. backslash-n, or U+00A7, becomes a line break (U+000A), and every space of the runs directly before
//    and after it goes;
// 3. a space directly before ? ! : ; or U+00BB, or directly after U+00AB or "-", becomes U+00A0;
// 4. line feeds, tabs and spaces are trimmed from both ends.
// The output is well-formed UTF-8 whatever the input: a text found ill-formed is repaired (ill-formed
// bytes as U+FFFD) and cleaned again. Ownership: the cleaner keeps a scratch buffer for repaired texts
// between calls; one cleaner per thread. Failures: none; every text has a cleaned form.

#include <cstddef>
#include <string>
#include <string_view>

namespace RQTools {

class TextCleaner {
 public:
  struct Cleaned {
    std::size_t size = 0;  // the bytes of the cleaned text
    bool arabic = false;   // whether it holds a character of U+0600-U+1CFF (the shaping's range)
  };

  // The room the pass writes in for a text of `size` bytes: each byte read writes at most one, and rule
  // 3 turns a one-byte space into two bytes.
  static constexpr std::size_t RoomFor(std::size_t size) noexcept { return 2 * size; }
  // Writes the cleaned form of `raw` into the room `reserve(bytes)` gives (a char* to at least `bytes`
  // bytes): RoomFor(raw.size()), and once more RoomFor of the repaired text when `raw` is ill-formed
  // (each ill-formed byte repaired into three). The bytes after the cleaned text are left undefined.
  template <class Reserve>
  Cleaned Clean(std::string_view raw, bool cleanMultiWhiteSpace, Reserve&& reserve) {
    char* out = reserve(RoomFor(raw.size()));
    Pass pass = FirstPass(raw, cleanMultiWhiteSpace, out);
    if (!pass.wellFormed) {
      const std::string_view repaired = Repair(raw);
      out = reserve(RoomFor(repaired.size()));
      pass = FirstPass(repaired, cleanMultiWhiteSpace, out);
    }
    return Finish(pass, out);
  }

 private:
  struct Pass {
    std::size_t size = 0;  // the bytes written
    bool wellFormed = true;
    bool arabic = false;
  };
  // Rules 1 to 3 on `s`, written from `out` on. Stops early, telling so, at an ill-formed byte.
  static Pass FirstPass(std::string_view s, bool multiSpace, char* out);
  // `raw` with each ill-formed byte as U+FFFD, in m_Input.
  std::string_view Repair(std::string_view raw);
  // Rule 4 on the pass's output at `text`.
  static Cleaned Finish(const Pass& pass, char* text);

  std::string m_Input;  // an ill-formed text, repaired
};

}  // namespace RQTools
