#include "toolkit/data/serial/XmlEventReader.h"

#include <vector>

#include <pugixml.hpp>

namespace RQTools {

namespace {

// Raises the events of every node below `document`, parents before children, each element's end after
// its last descendant.
void Walk(const pugi::xml_document& document, XmlEventHandler& handler) {
  std::vector<XmlAttribute> attributes;
  pugi::xml_node node = document.first_child();
  while (node) {
    bool descend = false;
    switch (node.type()) {
      case pugi::node_element:
        attributes.clear();
        for (const pugi::xml_attribute attribute : node.attributes())
          attributes.push_back({attribute.name(), attribute.value()});
        handler.OnStartElement(node.name(), attributes);
        descend = static_cast<bool>(node.first_child());
        if (!descend) handler.OnEndElement(node.name());
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        handler.OnChars(node.value());
        break;
      case pugi::node_pi:
        handler.OnProcessingInstruction(node.name(), node.value());
        break;
      default:
        break;
    }
    if (descend) {
      node = node.first_child();
      continue;
    }
    // Up to the next sibling, closing every element left on the way.
    while (node && !node.next_sibling()) {
      node = node.parent();
      if (node && node.type() == pugi::node_element) handler.OnEndElement(node.name());
    }
    if (node) node = node.next_sibling();
  }
}

}  // namespace

XmlEventReader::Result XmlEventReader::Read(std::string_view text, XmlEventHandler& handler) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_pi);
  if (!parsed) return Result{false, parsed.description(), parsed.offset};
  handler.OnStartParsing();
  Walk(document, handler);
  handler.OnEndParsing();
  return Result{true, {}, 0};
}

}  // namespace RQTools
