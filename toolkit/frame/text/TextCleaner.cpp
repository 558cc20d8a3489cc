#include "toolkit/frame/text/TextCleaner.h"

#include <cstddef>
#include <cstdint>

#include "toolkit/core/value/ByteSearch.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

constexpr unsigned char Byte(char c) noexcept {
  return static_cast<unsigned char>(c);
}

// The bytes the first pass stops at, of the sixteen from `p` (it reads the one before and the one after
// them too): a backslash, ? ! : ; - and, with multi-space cleaning, a space; any byte above 0x7F, to be
// checked and for the characters of rules 1 to 3, except the two bytes of a letter of U+00C0-U+05FF,
// which need nothing: a lead byte C3-D7 followed by a continuation byte (80-BF), a continuation byte
// after such a lead. A lead in the block's last byte stops it, so that the scan goes on after its
// character and never starts inside one.
inline ByteSearch::Flags StopFlags(const char* p, bool multiSpace) noexcept {
  static constexpr ByteSearch::Flags c_LastByte = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1};
  using ByteSearch::Block;
  const Block block = ByteSearch::LoadBlock(p);
  const auto isLead = [](Block b) { return (b >= 0xC3) & (b <= 0xD7); };
  const auto isContinuation = [](Block b) { return (b >= 0x80) & (b <= 0xBF); };
  auto found =
      (block == '\\') | (block == '?') | (block == '!') | (block == ':') | (block == ';') | (block == '-');
  if (multiSpace) found |= block == ' ';
  const auto high = block >= 0x80;
  if (ByteSearch::FirstFlagged(high) == ByteSearch::c_BlockSize) return found;
  const auto letter = (isLead(block) & isContinuation(ByteSearch::LoadBlock(p + 1)) & ~c_LastByte) |
                      (isContinuation(block) & isLead(ByteSearch::LoadBlock(p - 1)));
  return found | (high & ~letter);
}

bool IsStop(unsigned char c, bool multiSpace) noexcept {
  switch (c) {
    case '\\':
    case '?':
    case '!':
    case ':':
    case ';':
    case '-':
      return true;
    case ' ':
      return multiSpace;
    default:
      return c >= 0x80;
  }
}

bool IsTrimmed(char c) noexcept {
  return c == '\n' || c == '\t' || c == ' ';
}

}  // namespace

TextCleaner::Pass TextCleaner::FirstPass(std::string_view s, bool multiSpace, std::string& out) {
  const std::size_t n = s.size();
  const std::size_t start = out.size();
  Pass pass;
  m_AfterDash.clear();
  std::size_t copied = 0;  // s[copied, i) is still to copy
  std::size_t i = 0;
  // Copies what is pending up to `end`.
  const auto flush = [&](std::size_t end) {
    out.append(s, copied, end - copied);
    copied = end;
  };
  // Rule 3, for a character that wants no plain space before it: the last one written.
  const auto spaceBefore = [&] {
    if (out.size() > start && out.back() == ' ') {
      out.back() = '\xC2';
      out += '\xA0';
    }
  };

  while (true) {
    // To the next byte that may matter.
    i = ByteSearch::FindFirst<1, 1>(
        s, i, [multiSpace](const char* p) { return StopFlags(p, multiSpace); },
        [multiSpace](unsigned char c) { return IsStop(c, multiSpace); });
    if (i >= n) break;

    const unsigned char c = Byte(s[i]);
    const unsigned char next = i + 1 < n ? Byte(s[i + 1]) : 0;
    bool lineBreak = false;
    if (c < 0x80) {
      if (c == '\\' && next == 't') {
        flush(i);
        out += '\t';
        copied = i += 2;
      } else if (c == '\\' && next == 'n') {
        lineBreak = true;
      } else if (c == ' ') {
        // The last space of a run stays: this one is dropped.
        if (next == ' ') {
          flush(i);
          copied = i + 1;
        }
        ++i;
      } else if (c == '-') {
        flush(i + 1);
        m_AfterDash.push_back(out.size() - start);
        ++i;
      } else if (c != '\\') {  // ? ! : ;
        flush(i);
        spaceBefore();
        ++i;
      } else {
        ++i;
      }
    } else if (c == 0xC2 && next >= 0x80 && next <= 0xBF) {
      if (next == 0xA7) {  // U+00A7
        lineBreak = true;
      } else if (next == 0xAB) {  // U+00AB: the space after it
        flush(i + 2);
        m_AfterDash.push_back(out.size() - start);
        i += 2;
      } else if (next == 0xBB) {  // U+00BB: the space before it
        flush(i);
        spaceBefore();
        i += 2;
      } else {
        i += 2;
      }
    } else if (c >= 0xC3 && c <= 0xDF && next >= 0x80 && next <= 0xBF) {
      // Two bytes: U+0600-U+07FF have the lead bytes D8-DF.
      pass.arabic = pass.arabic || c >= 0xD8;
      i += 2;
    } else if (c == 0xE2 && next == 0x80 && i + 2 < n && Byte(s[i + 2]) >= 0x80 && Byte(s[i + 2]) <= 0xBF) {
      std::string_view with;
      switch (Byte(s[i + 2])) {
        case 0x93:  // U+2013
          with = "-";
          break;
        case 0x99:  // U+2019
          with = "'";
          break;
        case 0x9C:  // U+201C
          with = "\"";
          break;
        case 0xA6:  // U+2026
          with = "...";
          break;
        default:  // another character of that block stays
          break;
      }
      if (!with.empty()) {
        flush(i);
        out.append(with);
        copied = i + 3;
        if (with == "-") m_AfterDash.push_back(out.size() - start);
      }
      i += 3;
    } else {
      std::size_t end = i;
      const char32_t code = DecodeUtf8(s, end);
      if (code == c_ReplacementCharacter && s.substr(i, 3) != "\xEF\xBF\xBD") {
        pass.wellFormed = false;
        return pass;
      }
      pass.arabic = pass.arabic || (code >= 0x0600 && code <= 0x1CFF);
      i = end;
    }

    if (lineBreak) {
      flush(i);
      while (out.size() > start && out.back() == ' ')
        out.pop_back();
      out += '\n';
      i += 2;
      while (i < n && s[i] == ' ')
        ++i;
      copied = i;
    }
  }
  flush(n);
  return pass;
}

bool TextCleaner::AppendCleaned(std::string_view raw, bool cleanMultiWhiteSpace, std::string& out) {
  const std::size_t start = out.size();
  Pass pass = FirstPass(raw, cleanMultiWhiteSpace, out);
  if (!pass.wellFormed) {
    out.resize(start);
    m_Input = Utf16ToUtf8(Utf8ToUtf16(raw));
    pass = FirstPass(m_Input, cleanMultiWhiteSpace, out);
  }

  // Rule 3 after - and U+00AB: the space written right after them, if it is still there. Each one turned
  // moves the later ones by a byte.
  std::size_t moved = 0;
  for (const std::size_t after : m_AfterDash) {
    const std::size_t at = start + after + moved;
    if (at < out.size() && out[at] == ' ') {
      out[at] = '\xA0';
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), '\xC2');
      ++moved;
    }
  }

  // Rule 4.
  while (out.size() > start && IsTrimmed(out.back()))
    out.pop_back();
  std::size_t lead = start;
  while (lead < out.size() && IsTrimmed(out[lead]))
    ++lead;
  if (lead > start) out.erase(start, lead - start);
  return pass.arabic;
}

}  // namespace RQTools
