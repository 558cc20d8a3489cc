#pragma once
// XmlEventReader and XmlEventHandler: a whole XML text parsed by pugixml and its tree walked in document
// order through its links (no recursion, any depth), each node raised as an event on a handler that picks
// what it needs (the localisation's text tables). A handler never sees half of a malformed text: only a
// text that parses whole raises events. The events: OnStartParsing, for every element OnStartElement
// (name, attributes in document order) ... OnEndElement, OnChars for text and CDATA,
// OnProcessingInstruction, then OnEndParsing; comments, the declaration and the document type raise
// nothing, whitespace-only text is dropped (OnIgnorableWhitespace is for handlers fed by other readers).
// Values read as XML defines them (XmlValueDecoder); each view handed on is followed by a NUL byte.
// Ownership: the views point into the parsed document or the reader's buffers: valid during the call
// only. Nothing is kept between reads.
// Failures: a text pugixml cannot parse gives a result that converts to false; no event is raised and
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

 protected:
  XmlEventHandler() = default;
  XmlEventHandler(const XmlEventHandler&) = default;
  XmlEventHandler& operator=(const XmlEventHandler&) = default;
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

  // Parses `text` (UTF-8, or UTF-16/32 with a byte-order mark) and raises its events on `handler`. Line
  // ends read as "\n"; the five named entities and character references are resolved in attributes and
  // text (U+0000 and numbers past U+10FFFF as U+FFFD; anything else after "&" kept as written); each tab
  // or line end of an attribute value reads as one space.
  static Result Read(std::string_view text, XmlEventHandler& handler);
};

}  // namespace RQTools
