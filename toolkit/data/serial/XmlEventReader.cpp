#include "toolkit/data/serial/XmlEventReader.h"

#include <deque>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "toolkit/data/serial/XmlValueDecoder.h"

namespace RQTools {

namespace {

// The parser checks the structure and leaves values as written; entities, character references and the
// normalisation of line ends and attribute white space are done here, only for the values that need it
// (most have nothing to do, which one search tells).
constexpr unsigned c_ParseOptions = pugi::parse_minimal | pugi::parse_cdata | pugi::parse_pi;

using EPlace = XmlValueDecoder::EPlace;

// The value as the handler sees it: the parser's own text when there is nothing to resolve, else the
// decoded copy in `scratch`.
std::string_view ValueOf(const char* value, EPlace place, std::string& scratch) {
  const std::string_view text(value);
  if (!XmlValueDecoder::NeedsDecoding(text, place)) return text;
  scratch.assign(text);
  scratch.resize(XmlValueDecoder::DecodeInPlace(scratch.data(), scratch.size(), place));
  return scratch;
}

class Walker {
 public:
  explicit Walker(XmlEventHandler& handler) : m_Handler(handler) {}

  // Raises the events of every node below `document`, parents before children, each element's end after
  // its last descendant.
  void Walk(const pugi::xml_document& document) {
    pugi::xml_node node = document.first_child();
    while (node) {
      pugi::xml_node child;
      switch (node.type()) {
        case pugi::node_element: {
          const char* const name = node.name();
          StartElement(node, name);
          child = node.first_child();
          if (!child) m_Handler.OnEndElement(name);
          break;
        }
        case pugi::node_pcdata:
          m_Handler.OnChars(ValueOf(node.value(), EPlace::Text, m_Text));
          break;
        case pugi::node_cdata:
          m_Handler.OnChars(ValueOf(node.value(), EPlace::CData, m_Text));
          break;
        case pugi::node_pi:
          m_Handler.OnProcessingInstruction(node.name(), node.value());
          break;
        default:
          break;
      }
      if (child) {
        node = child;
        continue;
      }
      // Up to the next sibling, closing every element left on the way.
      pugi::xml_node next = node.next_sibling();
      while (!next) {
        node = node.parent();
        if (!node) break;
        if (node.type() == pugi::node_element) m_Handler.OnEndElement(node.name());
        next = node.next_sibling();
      }
      node = next;
    }
  }

 private:
  void StartElement(const pugi::xml_node& node, const char* name) {
    m_Attributes.clear();
    std::size_t count = 0;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
      if (count == m_Decoded.size()) m_Decoded.emplace_back();
      m_Attributes.push_back(
          {attribute.name(), ValueOf(attribute.value(), EPlace::Attribute, m_Decoded[count])});
      ++count;
    }
    m_Handler.OnStartElement(name, m_Attributes);
  }

  XmlEventHandler& m_Handler;
  std::vector<XmlAttribute> m_Attributes;
  std::deque<std::string> m_Decoded;  // one per attribute position; growing moves none of them
  std::string m_Text;
};

}  // namespace

XmlEventReader::Result XmlEventReader::Read(std::string_view text, XmlEventHandler& handler) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), c_ParseOptions);
  if (!parsed) return Result{false, parsed.description(), parsed.offset};
  handler.OnStartParsing();
  Walker(handler).Walk(document);
  handler.OnEndParsing();
  return Result{true, {}, 0};
}

}  // namespace RQTools
