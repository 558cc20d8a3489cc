#include "toolkit/frame/text/TextCleaner.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "toolkit/core/value/ByteSearch.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

constexpr unsigned char Byte(char c) noexcept {
  return static_cast<unsigned char>(c);
}

// The bytes of the window of c_WindowSize from `p` that the pass stops at, as bit k for p[k], among the
// first `size` only; `p` being where a character starts. The stops: a backslash, the ASCII punctuation
// from ! to ? (among them ? ! : ; - and the others, which the pass copies as they are) and, with
// multi-space cleaning, a space; any byte above 0x7F, to be checked and for the characters of rules 1 to
// 3, except the two bytes of a letter of U+00C0-U+05FF, which need nothing: a lead byte C3-D7 followed
// by a continuation byte (80-BF), a continuation byte after such a lead. A lead in the window's last
// byte is a stop (its second byte is not known there as a letter's): the pass takes the letter whole
// there.
template <bool MultiSpace>
inline std::uint64_t WindowStops(const char* p, std::size_t size) noexcept {
  using ByteSearch::Block;
  // The byte ranges as one signed comparison each: 21-3F, moved by 5F, are the signed bytes below -97;
  // 80-BF those below -64; and C3-D7, moved by BD, those below -107.
  using Signed = signed char __attribute__((vector_size(ByteSearch::c_BlockSize)));
  // Each kind of byte as a mask of the whole window: the letters are then told apart on the masks, by
  // shifts across the blocks, rather than block by block.
  std::uint64_t found = 0;
  std::uint64_t continuation = 0;
  std::uint64_t lead = 0;
  std::uint64_t high = 0;
  // No branch inside the window: in accented text whether a block holds a stop is a coin toss.
#pragma GCC unroll 4
  for (std::size_t k = 0; k < TextCleaner::c_WindowSize / ByteSearch::c_BlockSize; ++k) {
    const Block block = ByteSearch::LoadBlock(p + k * ByteSearch::c_BlockSize);
    const Signed bytes = reinterpret_cast<Signed>(block);
    auto stop = (reinterpret_cast<Signed>(block + 0x5F) < -97) | (block == '\\');
    if (MultiSpace) stop |= block == ' ';
    const std::size_t at = k * ByteSearch::c_BlockSize;
    found |= std::uint64_t{ByteSearch::FlagMask(stop)} << at;
    continuation |= std::uint64_t{ByteSearch::FlagMask(bytes < -64)} << at;
    lead |= std::uint64_t{ByteSearch::FlagMask(reinterpret_cast<Signed>(block + 0xBD) < -107)} << at;
    high |= std::uint64_t{ByteSearch::FlagMask(bytes < 0)} << at;
  }
  const std::uint64_t letters = lead & (continuation >> 1);
  const std::uint64_t stops = found | (high & ~(letters | (letters << 1)));
  return size >= TextCleaner::c_WindowSize ? stops : stops & ((std::uint64_t{1} << size) - 1);
}

constexpr bool IsContinuation(unsigned char c) noexcept {
  return c >= 0x80 && c <= 0xBF;
}

bool IsTrimmed(char c) noexcept {
  return c == '\n' || c == '\t' || c == ' ';
}

// Whether the cleaned form of the `n` bytes (at least one) at `s` may start with a byte that rule 4 trims,
// told by how the text starts: with a trimmed byte, a backslash (of a tab or line break) or U+00A7. Any
// other first character is written first as it is or as a character that is no trimmed byte.
[[gnu::always_inline]] inline bool MayStartTrimmed(const char* s, std::size_t n) noexcept {
  return IsTrimmed(s[0]) || s[0] == '\\' || (n >= 2 && Byte(s[0]) == 0xC2 && Byte(s[1]) == 0xA7);
}
// The same for its end: a trimmed byte, backslash-t or -n, or U+00A7.
[[gnu::always_inline]] inline bool MayEndTrimmed(const char* s, std::size_t n) noexcept {
  const char last = s[n - 1];
  return IsTrimmed(last) ||
         (n >= 2 && ((s[n - 2] == '\\' && (last == 't' || last == 'n')) ||
                     (Byte(s[n - 2]) == 0xC2 && Byte(last) == 0xA7)));
}

}  // namespace

template <bool MultiSpace>
TextCleaner::Pass TextCleaner::FirstPass(std::string_view s, char* const out) {
  const char* const in = s.data();
  const std::size_t n = s.size();
  Pass pass;
  char* d = out;
  std::size_t i = 0;
  // Rule 3, for a character that wants no plain space before it: the last one written.
  const auto spaceBefore = [&] {
    if (d > out && d[-1] == ' ') {
      d[-1] = '\xC2';
      *d++ = '\xA0';
    }
  };
  // Rule 3 after "-" or U+00AB, which has just been written and ends before `at`: the space at `at`
  // becomes U+00A0, unless its run of spaces runs into a line break, which takes the run (rule 2). With
  // multi-space cleaning the rest of the run goes; else it is read on as plain text (a space before one
  // of the characters of rule 3 then turns in its turn, as it would after any character). Gives where the
  // pass reads on.
  const auto spaceAfter = [&](std::size_t at) {
    if (at >= n || in[at] != ' ') return at;
    std::size_t end = at + 1;
    while (end < n && in[end] == ' ')
      ++end;
    if (end + 1 < n && ((in[end] == '\\' && in[end + 1] == 'n') ||
                        (Byte(in[end]) == 0xC2 && Byte(in[end + 1]) == 0xA7)))
      return at;
    *d++ = '\xC2';
    *d++ = '\xA0';
    return MultiSpace ? end : at + 1;
  };

  // The stops ahead of `i` in the window from `base`. Plain bytes and letters are passed over a
  // window at a time: the whole window is copied (there is room after the output) and the output moves
  // on by the bytes that need nothing.
  std::size_t base = 0;
  std::uint64_t stops = WindowStops<MultiSpace>(in, n);
  while (true) {
    if (stops == 0) {
      const std::size_t end = base + c_WindowSize;
      if (i < end) {
        std::memcpy(d, in + i, c_WindowSize);
        const std::size_t to = end < n ? end : n;
        d += to - i;
        i = to;
      }
      if (i >= n) break;
      base = i;
      stops = WindowStops<MultiSpace>(in + i, n - i);
      continue;
    }
    const std::size_t stop = base + static_cast<std::size_t>(std::countr_zero(stops));
    std::memcpy(d, in + i, c_WindowSize);
    d += stop - i;
    i = stop;
    // A byte the window test stopped at.
    const unsigned char c = Byte(in[i]);
    // The byte after is readable (the window's padding): read first, then taken only inside the text.
    const unsigned char after = Byte(in[i + 1]);
    const unsigned char next = i + 1 < n ? after : 0;
    bool lineBreak = false;
    if (c < 0x80) {
      if (c == '\\' && next == 't') {
        *d++ = '\t';
        i += 2;
      } else if (c == '\\' && next == 'n') {
        lineBreak = true;
      } else if (c == ' ') {
        // The last space of a run stays: this one is dropped.
        if (next != ' ') *d++ = ' ';
        ++i;
      } else if (c == '-') {
        *d++ = '-';
        i = spaceAfter(i + 1);
      } else if (c == '?' || c == '!' || c == ':' || c == ';') {
        spaceBefore();
        *d++ = static_cast<char>(c);
        ++i;
      } else {  // a backslash of no escape, or other punctuation: as it is
        *d++ = static_cast<char>(c);
        ++i;
      }
    } else if (c == 0xC2 && IsContinuation(next)) {
      if (next == 0xA7) {  // U+00A7
        lineBreak = true;
      } else {
        if (next == 0xBB) spaceBefore();  // U+00BB: the space before it
        *d++ = static_cast<char>(c);
        *d++ = static_cast<char>(next);
        i += 2;
        if (next == 0xAB) i = spaceAfter(i);  // U+00AB: the space after it
      }
    } else if (c >= 0xC3 && c <= 0xDF && IsContinuation(next)) {
      // Two bytes: U+0600-U+07FF have the lead bytes D8-DF.
      pass.arabic = pass.arabic || c >= 0xD8;
      *d++ = static_cast<char>(c);
      *d++ = static_cast<char>(next);
      i += 2;
    } else if (c == 0xE2 && next == 0x80 && i + 2 < n && IsContinuation(Byte(in[i + 2]))) {
      const unsigned char last = Byte(in[i + 2]);
      i += 3;
      switch (last) {
        case 0x93:  // U+2013
          *d++ = '-';
          i = spaceAfter(i);
          break;
        case 0x99:  // U+2019
          *d++ = '\'';
          break;
        case 0x9C:  // U+201C
          *d++ = '"';
          break;
        case 0xA6:  // U+2026
          std::memcpy(d, "...", 3);
          d += 3;
          break;
        default:  // another character of U+2000-U+203F stays
          std::memcpy(d, in + i - 3, 3);
          d += 3;
          break;
      }
    } else {
      std::size_t end = i;
      const char32_t code = DecodeUtf8(s, end);
      if (code == c_ReplacementCharacter && s.substr(i, 3) != "\xEF\xBF\xBD") {
        pass.wellFormed = false;
        return pass;
      }
      pass.arabic = pass.arabic || (code >= 0x0600 && code <= 0x1CFF);
      std::memcpy(d, in + i, end - i);
      d += end - i;
      i = end;
    }

    if (lineBreak) {
      while (d > out && d[-1] == ' ')
        --d;
      *d++ = '\n';
      i += 2;
      while (i < n && in[i] == ' ')
        ++i;
    }
    // The stops the character took are behind `i`; past the window, none are left.
    const std::size_t offset = i - base;
    stops = offset < c_WindowSize ? stops & (~std::uint64_t{0} << offset) : 0;
  }
  pass.size = static_cast<std::size_t>(d - out);
  // Told by the text's ends rather than by the bytes just written, which the pass has yet to settle.
  pass.settled = n == 0 || (!MayStartTrimmed(in, n) && !MayEndTrimmed(in, n));
  return pass;
}

template TextCleaner::Pass TextCleaner::FirstPass<false>(std::string_view s, char* out);
template TextCleaner::Pass TextCleaner::FirstPass<true>(std::string_view s, char* out);

TextCleaner::Pass TextCleaner::FirstPass(std::string_view s, bool multiSpace, ELayout layout, char* out) {
  if (layout == ELayout::Anywhere) {
    // The text between a NUL byte and a window of them, which the window test reads around it.
    const std::size_t padded = s.size() + 1 + c_InPlaceAfter;
    if (m_Padded.size() < padded) m_Padded.resize(padded);
    char* const in = m_Padded.data() + 1;
    m_Padded[0] = '\0';
    if (!s.empty()) std::memcpy(in, s.data(), s.size());
    std::memset(in + s.size(), 0, c_InPlaceAfter);
    s = std::string_view(in, s.size());
  }
  return multiSpace ? FirstPass<true>(s, out) : FirstPass<false>(s, out);
}

std::string_view TextCleaner::Repair(std::string_view raw) {
  m_Input = Utf16ToUtf8(Utf8ToUtf16(raw));
  return m_Input;
}

TextCleaner::Cleaned TextCleaner::Finish(const Pass& pass, char* const text) {
  std::size_t size = pass.size;
  // Rule 4.
  while (size > 0 && IsTrimmed(text[size - 1]))
    --size;
  std::size_t lead = 0;
  while (lead < size && IsTrimmed(text[lead]))
    ++lead;
  if (lead > 0) std::memmove(text, text + lead, size - lead);
  return Cleaned{size - lead, pass.arabic};
}

}  // namespace RQTools
