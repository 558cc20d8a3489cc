#include "toolkit/data/serial/XmlFastReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "toolkit/core/value/ByteSearch.h"
#include "toolkit/data/serial/XmlBytes.h"
#include "toolkit/data/serial/XmlValueDecoder.h"

namespace RQTools {

namespace {

using ByteSearch::Block;
using EPlace = XmlValueDecoder::EPlace;

// NUL bytes after the copy: every block read from a byte of the text stays inside the buffer, and every
// search stops at the NUL that ends the text.
constexpr std::size_t c_Padding = 4 * ByteSearch::c_BlockSize;
// Every view ends inside the text, at its NUL byte: the padding is readable after each.
static_assert(c_Padding >= XmlEventHandler::c_ViewPadding);

using XmlBytes::IsNameChar;
using XmlBytes::IsNameStart;
using XmlBytes::IsSpace;
using XmlBytes::NameEnd;
using XmlBytes::SkipSpace;

// A growing array of plain records (trivially copied and destroyed), left unconstructed until added,
// whose adding stays inline; only growing is a call.
template <class T>
class Records {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  explicit Records(std::size_t capacity)
      : m_Capacity(capacity > 0 ? capacity : 1), m_Items(std::allocator<T>().allocate(m_Capacity)) {}
  ~Records() { std::allocator<T>().deallocate(m_Items, m_Capacity); }
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;

  void Add(const T& item) {
    if (m_Size == m_Capacity) [[unlikely]]
      Grow();
    std::construct_at(m_Items + m_Size, item);
    ++m_Size;
  }
  void PopBack() noexcept { --m_Size; }
  const T& Back() const noexcept { return m_Items[m_Size - 1]; }
  bool Empty() const noexcept { return m_Size == 0; }
  std::size_t Size() const noexcept { return m_Size; }
  const T* begin() const noexcept { return m_Items; }
  const T* end() const noexcept { return m_Items + m_Size; }

 private:
  [[gnu::noinline]] void Grow() {
    T* const items = std::allocator<T>().allocate(2 * m_Capacity);
    for (std::size_t i = 0; i < m_Size; ++i)
      std::construct_at(items + i, m_Items[i]);
    std::allocator<T>().deallocate(m_Items, m_Capacity);
    m_Items = items;
    m_Capacity *= 2;
  }

  std::size_t m_Capacity;
  T* m_Items;
  std::size_t m_Size = 0;
};

// The first byte from `p` on that `flagsOf` flags, a block at a time; the flags must take the NUL byte.
template <class FlagsOf>
char* Find(char* p, FlagsOf&& flagsOf) noexcept {
  for (;; p += ByteSearch::c_BlockSize) {
    const std::size_t first = ByteSearch::FirstFlagged(flagsOf(ByteSearch::LoadBlock(p)));
    if (first < ByteSearch::c_BlockSize) return p + first;
  }
}

// The end of an attribute value quoted with `Quote` from `p` on, or a byte that may need decoding.
template <char Quote>
char* FindValueEnd(char* p) noexcept {
  return Find(p, [](Block b) { return XmlBytes::ValueEndFlags<Quote>(b); });
}

char* FindByte(char* p, char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return Find(p, [byte](Block b) { return (b == byte) | (b == 0); });
}

// SkipSpace a block at a time, for runs of some length (the indentation before a tag): no branch per
// byte.
char* SkipSpaceRun(char* p) noexcept {
  return Find(p, [](Block b) { return ~((b == ' ') | (b == '\n') | (b == '\t') | (b == '\r')); });
}

// Empty: an element written <name .../>, its start and its end in one record.
enum class EKind : unsigned char { Start, Empty, End, Chars, Instruction };

// A view into the copy, by offset: the records stay small (the copy is at most 4 GiB).
struct Span {
  std::uint32_t at;
  std::uint32_t size;
};

struct Event {
  EKind kind;
  Span name;   // the element's name or the target
  Span value;  // the text or the instruction's data; for a start, its first attribute and their count
};

// The pass over the copy: false at the first thing it declines.
class Scanner {
 public:
  Scanner(char* begin, char* end, std::size_t size)
      : m_Begin(begin), m_At(begin), m_End(end), m_Events(size / 40), m_Attributes(size / 40), m_Open(16) {}

  bool Run() {
    if (m_End - m_At >= 3 && std::memcmp(m_At, "\xEF\xBB\xBF", 3) == 0) m_At += 3;
    if (std::memcmp(m_At, "<?xml", 5) == 0 && (IsSpace(m_At[5]) || m_At[5] == '?') && !Declaration())
      return false;
    while (true) {
      char* const text = m_At;
      // Most often only white space (the indentation) stands before the next tag: it is passed
      // over a block at a time, without a look at the text.
      char* open = SkipSpaceRun(text);
      const bool spaceOnly = *open == '<';
      if (!spaceOnly) open = Find(open, [](Block b) { return (b == '<') | (b == 0); });
      const bool atEnd = open == m_End;
      if (!atEnd && *open == '\0') return false;
      if (!spaceOnly && open > text && !Text(text, open)) return false;
      if (atEnd) break;
      m_At = open + 1;
      // A start tag first: the most frequent, and no name starts with the others' bytes.
      if (IsNameStart(*m_At)) {
        if ((m_Open.Empty() && m_RootRead) || !StartTag()) return false;
        continue;
      }
      bool read = false;
      switch (*m_At) {
        case '/':
          read = EndTag();
          break;
        case '!':
          read = CommentOrCData();
          break;
        case '?':
          read = Instruction();
          break;
      }
      if (!read) return false;
    }
    return m_RootRead && m_Open.Empty();
  }

  void Raise(XmlEventHandler& handler) const {
    handler.OnStartParsing();
    for (const Event& event : m_Events) {
      switch (event.kind) {
        case EKind::Start:
        case EKind::Empty: {
          const std::string_view name = View(event.name);
          handler.OnStartElement(name,
                                 XmlAttributes(m_Attributes.begin() + event.value.at, event.value.size));
          if (event.kind == EKind::Empty) handler.OnEndElement(name);
          break;
        }
        case EKind::End:
          handler.OnEndElement(View(event.name));
          break;
        case EKind::Chars:
          handler.OnChars(View(event.value));
          break;
        case EKind::Instruction:
          handler.OnProcessingInstruction(View(event.name), View(event.value));
          break;
      }
    }
    handler.OnEndParsing();
  }

 private:
  std::string_view View(Span span) const noexcept { return {m_Begin + span.at, span.size}; }
  Span SpanOf(const char* at, std::size_t size) const noexcept {
    return Span{static_cast<std::uint32_t>(at - m_Begin), static_cast<std::uint32_t>(size)};
  }

  // "<?xml" and white space or "?" at m_At.
  bool Declaration() {
    m_At = const_cast<char*>(XmlBytes::DeclarationEnd(m_At));
    return m_At != nullptr;
  }

  // The bytes before a '<' or the end: dropped when white space only, else the text of the element.
  bool Text(char* text, const char* end) {
    const char* c = text;
    while (c < end && IsSpace(*c))
      ++c;
    if (c == end) return true;
    if (m_Open.Empty()) return false;
    const std::size_t size =
        XmlValueDecoder::DecodeInPlace(text, static_cast<std::size_t>(end - text), EPlace::Text);
    text[size] = '\0';
    m_Events.Add(Event{EKind::Chars, {}, SpanOf(text, size)});
    return true;
  }

  // The name of a start tag at m_At.
  bool StartTag() {
    char* const name = m_At;
    m_At = NameEnd(name);
    const Span nameSpan = SpanOf(name, static_cast<std::size_t>(m_At - name));
    const std::size_t first = m_Attributes.Size();
    char c = *m_At;
    *m_At = '\0';
    // The first step after the name is taken at a place of its own, the later ones at another: each
    // place then sees like attributes from element to element (an id first, say), which keeps the
    // branches of their names and values predictable.
    int step = TagStep(c, nameSpan, first);
    while (step > 0)
      step = TagStep(c, nameSpan, first);
    return step == 0;
  }

  // One step of a start tag after its name, `c` the byte at m_At: 1 after white space and perhaps an
  // attribute, 0 at the tag's end with its event recorded, -1 at what it declines.
  [[gnu::always_inline]] int TagStep(char& c, Span nameSpan, std::size_t first) {
    if (c == '>' || c == '/') {
      if (c == '/' && m_At[1] != '>') return -1;
      m_At += c == '/' ? 2 : 1;
      m_Events.Add(Event{
          c == '/' ? EKind::Empty : EKind::Start, nameSpan,
          Span{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(m_Attributes.Size() - first)}});
      if (c == '/') {
        if (m_Open.Empty()) m_RootRead = true;
      } else {
        m_Open.Add(nameSpan);
      }
      return 0;
    }
    if (!IsSpace(c)) return -1;
    m_At = SkipSpace(m_At + 1);
    c = *m_At;
    if (IsNameStart(c)) {
      if (!Attribute()) return -1;
      c = *m_At;
    }
    return 1;
  }

  // name = "value" at m_At; m_At then after the closing quote.
  [[gnu::always_inline]] bool Attribute() {
    char* const name = m_At;
    char* const nameEnd = NameEnd(name);
    const Span nameSpan = SpanOf(name, static_cast<std::size_t>(nameEnd - name));
    // Most often '=' follows the name at once.
    m_At = *nameEnd == '=' ? nameEnd : SkipSpace(nameEnd);
    if (*m_At != '=') return false;
    *nameEnd = '\0';
    m_At = SkipSpace(m_At + 1);
    const char quote = *m_At;
    if (quote != '"' && quote != '\'') return false;
    char* const value = m_At + 1;
    const auto q = static_cast<unsigned char>(quote);
    char* end = quote == '"' ? FindValueEnd<'"'>(value) : FindValueEnd<'\''>(value);
    bool special = false;
    if (*end != quote) {
      if (*end == '<' || *end == '\0') return false;
      special = true;
      end = Find(end, [q](Block b) { return (b == q) | (b == '<') | (b == 0); });
      if (*end != quote) return false;
    }
    std::size_t size = static_cast<std::size_t>(end - value);
    if (special) size = XmlValueDecoder::DecodeInPlace(value, size, EPlace::Attribute);
    value[size] = '\0';
    m_Attributes.Add(XmlAttribute{View(nameSpan), std::string_view(value, size)});
    m_At = end + 1;
    return true;
  }

  // "</" at m_At - 1: the name of the element open last, white space, ">".
  bool EndTag() {
    if (m_Open.Empty()) return false;
    const Span open = m_Open.Back();
    const std::string_view name = View(open);
    ++m_At;
    // The copy ends with a NUL byte, which no name holds: a short text differs before its end.
    for (const char c : name) {
      if (*m_At != c) return false;
      ++m_At;
    }
    m_At = SkipSpace(m_At);
    if (*m_At != '>') return false;
    ++m_At;
    m_Events.Add(Event{EKind::End, open, {}});
    m_Open.PopBack();
    if (m_Open.Empty()) m_RootRead = true;
    return true;
  }

  // "<!" at m_At - 1: a comment, or a CDATA section inside the root.
  bool CommentOrCData() {
    if (m_At[1] == '-' && m_At[2] == '-') {
      m_At += 3;
      while (true) {
        char* const dash = FindByte(m_At, '-');
        if (*dash == '\0') return false;
        if (dash[1] == '-') {
          if (dash[2] != '>') return false;
          m_At = dash + 3;
          return true;
        }
        m_At = dash + 1;
      }
    }
    if (std::memcmp(m_At, "![CDATA[", 8) != 0 || m_Open.Empty()) return false;
    char* const value = m_At + 8;
    char* end = value;
    while (true) {
      end = FindByte(end, ']');
      if (*end == '\0') return false;
      if (end[1] == ']' && end[2] == '>') break;
      ++end;
    }
    m_At = end + 3;
    const std::size_t size =
        XmlValueDecoder::DecodeInPlace(value, static_cast<std::size_t>(end - value), EPlace::CData);
    value[size] = '\0';
    m_Events.Add(Event{EKind::Chars, {}, SpanOf(value, size)});
    return true;
  }

  // "<?" at m_At: a target other than "xml" in any case, then "?>" or white space, data and "?>".
  bool Instruction() {
    ++m_At;
    char* const target = m_At;
    if (!IsNameStart(*m_At)) return false;
    m_At = NameEnd(m_At);
    const Span targetSpan = SpanOf(target, static_cast<std::size_t>(m_At - target));
    if (targetSpan.size == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l')
      return false;
    char* const targetEnd = m_At;
    char* data = targetEnd;
    char* end = targetEnd;
    if (*targetEnd == '?') {
      if (targetEnd[1] != '>') return false;
    } else {
      if (!IsSpace(*targetEnd)) return false;
      data = end = SkipSpace(targetEnd + 1);
      while (true) {
        end = FindByte(end, '?');
        if (*end == '\0') return false;
        if (end[1] == '>') break;
        ++end;
      }
    }
    m_At = end + 2;
    *targetEnd = '\0';
    *end = '\0';
    m_Events.Add(Event{EKind::Instruction, targetSpan, SpanOf(data, static_cast<std::size_t>(end - data))});
    return true;
  }

  char* const m_Begin;
  char* m_At;
  char* const m_End;
  bool m_RootRead = false;
  Records<Event> m_Events;
  Records<XmlAttribute> m_Attributes;
  Records<Span> m_Open;  // the names of the elements open, the last innermost
};

}  // namespace

bool XmlFastReader::Read(std::string_view text, XmlEventHandler& handler) {
  const std::size_t size = text.size();
  if (size > std::numeric_limits<std::uint32_t>::max() - c_Padding) return false;
  const std::unique_ptr<char[]> copy(new char[size + c_Padding]);
  std::memcpy(copy.get(), text.data(), size);
  std::memset(copy.get() + size, 0, c_Padding);
  Scanner scanner(copy.get(), copy.get() + size, size);
  if (!scanner.Run()) return false;
  // The views are padded while the events are raised, an exception included.
  struct Padded {
    XmlEventHandler& handler;
    explicit Padded(XmlEventHandler& h) noexcept : handler(h) { handler.m_ViewsPadded = true; }
    ~Padded() { handler.m_ViewsPadded = false; }
    Padded(const Padded&) = delete;
    Padded& operator=(const Padded&) = delete;
  };
  const Padded padded(handler);
  scanner.Raise(handler);
  return true;
}

}  // namespace RQTools
