#include "toolkit/frame/text/LanguageFileReader.h"

#include <cstddef>
#include <cstring>

#include "toolkit/core/value/ByteSearch.h"
#include "toolkit/data/serial/XmlBytes.h"
#include "toolkit/data/serial/XmlValueDecoder.h"
#include "toolkit/frame/text/TextCleaner.h"

namespace RQTools {

namespace {

using ByteSearch::Block;
using XmlBytes::IsNameStart;
using XmlBytes::IsSpace;

// Every byte-by-byte step stops at the NUL byte after the file, which it takes for no byte of its own.
using XmlBytes::SkipSpace;

// The end of the name at `p`, or nullptr when no name starts there.
const char* NameEnd(const char* p) noexcept {
  return IsNameStart(*p) ? XmlBytes::NameEnd(p + 1) : nullptr;
}

// The end of an attribute value quoted with `Quote` from `p` on, or a byte that may need decoding;
// `end` when none comes before it. The last bytes are tested on a copy padded with NUL bytes, which
// the test takes.
template <char Quote>
[[gnu::always_inline]] inline const char* FindValueEnd(const char* p, const char* end) noexcept {
  for (; end - p >= static_cast<std::ptrdiff_t>(ByteSearch::c_BlockSize); p += ByteSearch::c_BlockSize) {
    const std::size_t first = ByteSearch::FirstFlagged(XmlBytes::ValueEndFlags<Quote>(ByteSearch::LoadBlock(p)));
    if (first < ByteSearch::c_BlockSize) return p + first;
  }
  if (p == end) return end;
  char last[ByteSearch::c_BlockSize] = {};
  std::memcpy(last, p, static_cast<std::size_t>(end - p));
  const std::size_t first = ByteSearch::FirstFlagged(XmlBytes::ValueEndFlags<Quote>(ByteSearch::LoadBlock(last)));
  return first < static_cast<std::size_t>(end - p) ? p + first : end;
}

// The quote from `p` on, or a '<' or NUL byte before it; `end` when none comes before it.
template <char Quote>
const char* FindQuote(const char* p, const char* end) noexcept {
  for (; end - p >= static_cast<std::ptrdiff_t>(ByteSearch::c_BlockSize); p += ByteSearch::c_BlockSize) {
    const Block b = ByteSearch::LoadBlock(p);
    const std::size_t first = ByteSearch::FirstFlagged((b == Quote) | (b == '<') | (b == 0));
    if (first < ByteSearch::c_BlockSize) return p + first;
  }
  while (p < end && *p != Quote && *p != '<' && *p != '\0')
    ++p;
  return p;
}

struct Value {
  std::string_view text;
  const char* next = nullptr;  // after the closing quote; nullptr when the reader declines
  bool padded = false;
};

// The value from `start` on that needed decoding at `stop`: up to the quote, decoded into `buffer`.
[[gnu::noinline]] Value DecodedValue(const char* start, const char* stop, const char* end, char quote,
                                     std::string& buffer) {
  if (stop == end || *stop == '<' || *stop == '\0') return {};
  stop = quote == '"' ? FindQuote<'"'>(stop, end) : FindQuote<'\''>(stop, end);
  if (stop == end || *stop != quote) return {};
  buffer.assign(start, static_cast<std::size_t>(stop - start));
  buffer.resize(XmlValueDecoder::DecodeInPlace(buffer.data(), buffer.size(), XmlValueDecoder::EPlace::Attribute));
  return Value{buffer, stop + 1, false};
}

// name="value" (or in single quotes) at `p`, with nothing around '='; `name` gets the name.
[[gnu::always_inline]] inline Value Attribute(const char* p, const char* end, std::string_view& name,
                                              std::string& buffer) {
  const char* const nameEnd = NameEnd(p);
  if (nameEnd == nullptr || nameEnd[0] != '=' || (nameEnd[1] != '"' && nameEnd[1] != '\'')) return {};
  name = std::string_view(p, static_cast<std::size_t>(nameEnd - p));
  const char quote = nameEnd[1];
  const char* const start = nameEnd + 2;
  const char* const stop = quote == '"' ? FindValueEnd<'"'>(start, end) : FindValueEnd<'\''>(start, end);
  if (stop == end || *stop != quote) [[unlikely]]
    return DecodedValue(start, stop, end, quote, buffer);
  return Value{std::string_view(start, static_cast<std::size_t>(stop - start)), stop + 1,
               end - stop >= static_cast<std::ptrdiff_t>(TextCleaner::c_InPlaceAfter)};
}

bool Starts(const char* p, const char* end, std::string_view s) noexcept {
  return static_cast<std::size_t>(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
}

}  // namespace

bool LanguageFileReader::Read(const std::string& file, Sink& sink) {
  const char* p = file.c_str();
  const char* const end = p + file.size();
  if (Starts(p, end, "\xEF\xBB\xBF")) p += 3;
  if (Starts(p, end, "<?")) {
    if (!Starts(p, end, "<?xml") || !(IsSpace(p[5]) || p[5] == '?')) return false;
    p = XmlBytes::DeclarationEnd(p);
    if (p == nullptr) return false;
  }
  p = SkipSpace(p);
  if (*p != '<') return false;
  const char* const rootEnd = NameEnd(p + 1);
  if (rootEnd == nullptr || *rootEnd != '>') return false;
  const std::string_view root(p + 1, static_cast<std::size_t>(rootEnd - p - 1));
  if (root == "Text") return false;
  p = rootEnd + 1;
  while (true) {
    p = SkipSpace(p);
    if (p[0] != '<') return false;
    if (p[1] == '/') break;
    // "<Text" and white space: a Text element and no other.
    if (p[1] != 'T' || p[2] != 'e' || p[3] != 'x' || p[4] != 't' || !IsSpace(p[5])) return false;
    std::string_view firstName;
    const Value id = Attribute(SkipSpace(p + 6), end, firstName, m_Id);
    if (id.next == nullptr || !IsSpace(*id.next)) return false;
    std::string_view secondName;
    const Value text = Attribute(SkipSpace(id.next + 1), end, secondName, m_Text);
    if (text.next == nullptr || secondName == firstName) return false;
    p = SkipSpace(text.next);
    if (p[0] != '/' || p[1] != '>') return false;
    p += 2;
    sink.OnText(id.text, text.text, text.padded);
  }
  const char* const closeEnd = NameEnd(p + 2);
  if (closeEnd == nullptr || std::string_view(p + 2, static_cast<std::size_t>(closeEnd - p - 2)) != root)
    return false;
  p = SkipSpace(closeEnd);
  if (*p != '>') return false;
  return SkipSpace(p + 1) == end;
}

}  // namespace RQTools
