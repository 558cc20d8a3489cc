#pragma once
// XmlTextWriter: the indented text of a whole XML document, as the save files store it, and the
// matching read (static, stateless).
//
// Layout of Write:
// - The first line is always `<?xml version="1.0" encoding="utf-16"?>` (it names UTF-16 whatever
//   the text is stored in; the document's own declaration, doctype and processing instructions are
//   not written).
// - Every element starts a new line indented by two blanks per level (the root at level 0); lines
//   are separated by "\n", and no line feed follows the last one.
// - A start tag is the name and, for each attribute in order, a blank, the name, "=" and the value
//   in double quotes.
// - An element whose content is text only is one line: start tag, text, end tag. An element with
//   child elements has each child on its own line and its end tag on a line of its own at its own
//   level (a text or a comment among them gets a line of its own too). An element without content
//   (or with empty text only) is one tag closed by " />".
// - Text escapes "&", "<" and ">" (CDATA sections are written as escaped text); attribute values
//   also escape the double quote. Nothing else is escaped, so a line break or a tab inside an
//   attribute value reads back as a blank.
// The walk keeps its own stack: a document of any depth is written without deep recursion.
//
// Read parses a text produced this way (or any XML text) with pugixml's default options: the
// whitespace between elements is dropped, entities are decoded. The text is taken as UTF-8 whatever
// its declaration says, unless it starts like UTF-16 (a byte-order mark, or "<" beside a zero
// byte), when its encoding is detected from those bytes.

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
