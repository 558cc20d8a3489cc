#pragma once
// XmlEventReader and XmlEventHandler: a whole XML text read as a stream of events (the localisation's
// text tables): each element with its attributes, its end, character data and processing instructions,
// in document order, handed to a handler that picks what it needs.
//
// Invariants:
// - A handler never sees half of a malformed text: only a text that reads whole raises events. Two
//   readers give the same events: the common text (UTF-8, one root, no document type; see
//   XmlFastReader.h) is read in one pass over a copy with no tree, its events recorded and raised once
//   it has checked out; any other text is parsed whole by pugixml and its tree walked in document order
//   through its links (no recursion, any depth). The events: OnStartParsing, for every node
//   OnStartElement (name, attributes in document order) ... OnEndElement, OnChars for text and CDATA,
//   OnProcessingInstruction for "<?target data?>", then OnEndParsing. Comments, the declaration and the
//   document type raise nothing; whitespace-only text is dropped, so OnIgnorableWhitespace is never
//   raised by this reader (the slot is there for handlers fed by other readers).
// - Values read as XML defines them: line ends ("\r\n", "\r") as "\n"; the five named entities and
//   character references resolved in attributes and text (U+0000 and numbers past U+10FFFF as U+FFFD;
//   anything else after "&" kept as written); each tab or line end of an attribute value as one space.
//   Processing instructions and texts are otherwise handed on as written (UTF-8, not checked further).
//   Each view handed on is followed by a NUL byte. During the one-pass reader's events, the handler's
//   ViewsPadded() is true: every view then lies in its copy, with an ASCII byte before it and at least
//   c_ViewPadding readable bytes from its end (its NUL byte the first), so a handler may read blocks
//   around a view where it lies; on the parser path it is false.
// Ownership: the views handed to a handler point into the reader's copy, the parsed document or the
// reader's own buffers: they are valid during the call only. The reader keeps nothing between reads.
// Failures: a text pugixml cannot parse (no element, mismatched tags, bad syntax) gives a result that
// converts to false, with pugixml's description and the byte offset of the fault (a failure always
// comes from pugixml: the one-pass reader hands it every text it declines); no event is raised and
// nothing is logged. An exception thrown by a handler ends the events and reaches the caller.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"

namespace RQTools {

struct XmlAttribute {
  std::string_view Name;
  std::string_view Value;
};
using XmlAttributes = std::span<const XmlAttribute>;

// The events of one read. Every slot does nothing by default.
class XmlEventHandler {
 public:
  virtual ~XmlEventHandler() = default;

  virtual void OnStartParsing() {}
  virtual void OnEndParsing() {}
  virtual void OnStartElement(std::string_view name, XmlAttributes attributes) {
    (void)name;
    (void)attributes;
  }
  virtual void OnEndElement(std::string_view name) { (void)name; }
  virtual void OnProcessingInstruction(std::string_view target, std::string_view data) {
    (void)target;
    (void)data;
  }
  virtual void OnChars(std::string_view text) { (void)text; }
  virtual void OnIgnorableWhitespace(std::string_view text) { (void)text; }

  // The readable bytes from a view's end while ViewsPadded() holds.
  static constexpr std::size_t c_ViewPadding = 64;
  // Whether the events being raised come from the one-pass reader, whose views are padded (above).
  bool ViewsPadded() const noexcept { return m_ViewsPadded; }

 protected:
  XmlEventHandler() = default;
  XmlEventHandler(const XmlEventHandler&) = default;
  XmlEventHandler& operator=(const XmlEventHandler&) = default;

 private:
  friend class XmlFastReader;
  bool m_ViewsPadded = false;
};

class XmlEventReader {
  RQ_TYPE_NAME(RQTools, XmlEventReader)

 public:
  struct Result {
    bool Parsed = false;
    std::string Error;          // pugixml's description of the fault; "" when parsed
    std::ptrdiff_t Offset = 0;  // the byte offset of the fault

    explicit operator bool() const noexcept { return Parsed; }
  };

  XmlEventReader() = delete;

  // Parses `text` (UTF-8, or UTF-16/32 with a byte-order mark) and raises its events on `handler`.
  static Result Read(std::string_view text, XmlEventHandler& handler);
  // The same through pugixml alone, whatever the text (what the one-pass reader is held to).
  static Result ReadWithParser(std::string_view text, XmlEventHandler& handler);
};

}  // namespace RQTools
