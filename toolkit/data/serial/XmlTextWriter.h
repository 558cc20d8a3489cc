#pragma once
// XmlTextWriter: the indented text of a whole XML document, as Xml save files store it, and the
// matching read (static, stateless).
//
// The text, byte for byte: docs/formats/xml-collection.md ("Document text").
// Invariants: Write writes elements, texts (CDATA as escaped text) and comments only, and gives the
// same text for the same document. It walks with its own stack, so a document of any depth is written
// without deep recursion. Read parses with pugixml's default options.
// Ownership: Write only looks at the document; Read replaces the contents of the document it is given,
// which keeps its own copy of what it parsed (the text may go once Read returns).
// Failures: nothing logs or raises (but for memory); Read tells through its result (see Read).

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace RQTools {

class XmlTextWriter {
 public:
  static std::string Write(const pugi::xml_document& document);

  // Replaces the document's contents with the parsed text; the result tells whether it parsed
  // (on failure the document holds what was read before the fault, as pugixml leaves it).
  static pugi::xml_parse_result Read(std::string_view text, pugi::xml_document& document);
};

}  // namespace RQTools
