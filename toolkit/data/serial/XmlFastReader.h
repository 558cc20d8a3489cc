#pragma once
// XmlFastReader: XmlEventReader's reader for the common text, with no document tree: one pass over a
// copy of the text, sixteen bytes at a time between the bytes of the markup, that records the events and
// raises them only once the whole text has checked out.
//
// Invariants:
// - It reads a strict subset of XML on which it raises exactly the events the parser path raises (see
//   XmlEventReader.h): UTF-8 with or without its byte-order mark; the declaration "<?xml ...?>" only as
//   the first thing, only with version, encoding (UTF-8) and standalone and plain values; one root
//   element; ASCII names; attributes in either quote kind, white space before each; text, CDATA
//   sections, comments and processing instructions inside the root, comments, processing instructions
//   and white space around it. Anything else (a NUL byte, a document type, another encoding, text
//   outside the root, a '<' in an attribute value, "--" inside a comment, an "xml" target past the
//   start, any fault) makes it decline before a single event is raised.
// - Values are decoded in place in its copy (XmlValueDecoder) and each is followed by a NUL byte there;
//   an element's end carries the view of its start's name. Whitespace-only text is dropped.
// - Every view lies in the copy after an ASCII byte of the markup (a quote, '<', '>', '[', '?', white
//   space), and the copy is padded after the text: while the events are raised the handler's
//   ViewsPadded() is true, so it may read blocks around a view where it lies.
// Ownership: the views handed to a handler point into the reader's copy: valid during the call only.
// An element's attributes are handed on as they were recorded, with no list made per element. Nothing
// is kept between reads.
// Failures: Read returns false, having raised nothing, for every text it declines; the caller then hands
// the text to the parser. An exception thrown by a handler ends the events and reaches the caller.

#include <string_view>

#include "toolkit/data/serial/XmlEventReader.h"

namespace RQTools {

class XmlFastReader {
 public:
  XmlFastReader() = delete;

  // Raises the events of `text` on `handler` and true, or false without an event when it declines.
  static bool Read(std::string_view text, XmlEventHandler& handler);
};

}  // namespace RQTools
