#include "toolkit/data/serial/XmlEventReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include <pugixml.hpp>

#include "toolkit/core/value/ByteSearch.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

// The parser checks the structure and leaves values as written; entities, character references and the
// normalisation of line ends and attribute white space are done here, only for the values that need it
// (most have nothing to do, which one search tells).
constexpr unsigned c_ParseOptions = pugi::parse_minimal | pugi::parse_cdata | pugi::parse_pi;

// The value of "&name;" or "&#...;" at the start of `text` (what follows a '&' in its value): appended
// to `out`, and the length of what it stood for after the '&'; 0 when it is no reference the reader
// knows (it is then kept as written, as the parser would).
std::size_t AppendReference(std::string_view text, std::string& out) {
  static constexpr struct {
    std::string_view name;
    char value;
  } c_Entities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
  for (const auto& entity : c_Entities) {
    if (text.starts_with(entity.name)) {
      out += entity.value;
      return entity.name.size();
    }
  }
  if (text.empty() || text[0] != '#') return 0;
  const bool hex = text.size() > 1 && text[1] == 'x';
  const std::size_t first = hex ? 2 : 1;
  std::uint32_t code = 0;
  std::size_t at = first;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0) break;
    // Anything past U+10FFFF is no character; the number stops growing there.
    code = code > 0x10FFFF ? code : code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
  }
  if (at == first || at >= text.size() || text[at] != ';') return 0;
  // U+0000 and numbers past the code space are no characters: U+FFFD, as for other ill-formed text.
  AppendUtf8(out, code == 0 || code > 0x10FFFF ? c_ReplacementCharacter : static_cast<char32_t>(code));
  return at + 1;
}

// Where a value stands: references are resolved in attributes and text, not in CDATA sections; white
// space is normalised in attributes.
enum class EPlace { Attribute, Text, CData };

// The first byte of `value` from `at` on that makes a value of `place` differ from its text as
// written (a line end; outside CDATA a '&'; in an attribute a tab or line feed), or its size; sixteen
// bytes at a time.
std::size_t FindSpecial(std::string_view value, std::size_t at, EPlace place) {
  using namespace ByteSearch;
  const bool attribute = place == EPlace::Attribute;
  const bool references = place != EPlace::CData;
  return FindFirst(
      value, at,
      [attribute, references](const char* p) {
        const Block block = LoadBlock(p);
        auto found = block == '\r';
        if (references) found |= block == '&';
        if (attribute) found |= (block == '\n') | (block == '\t');
        return found;
      },
      [attribute, references](unsigned char c) {
        return c == '\r' || (references && c == '&') || (attribute && (c == '\n' || c == '\t'));
      });
}

// `value` with its line ends normalised ("\r\n" and "\r" read as "\n") and, outside CDATA, its
// references resolved; in an attribute, each tab, line feed and line end is then one space. The runs
// between special bytes are copied whole.
void Decode(std::string_view value, EPlace place, std::string& out) {
  const bool attribute = place == EPlace::Attribute;
  out.clear();
  std::size_t i = 0;
  while (true) {
    const std::size_t special = FindSpecial(value, i, place);
    out.append(value.substr(i, special - i));
    if (special >= value.size()) return;
    i = special + 1;
    switch (value[special]) {
      case '&': {
        const std::size_t used = AppendReference(value.substr(i), out);
        if (used == 0) out += '&';
        i += used;
        break;
      }
      case '\r':
        if (i < value.size() && value[i] == '\n') ++i;
        out += attribute ? ' ' : '\n';
        break;
      default:  // a tab or line feed of an attribute
        out += ' ';
        break;
    }
  }
}

// The bytes that make a value of `place` differ from its text as written (see FindSpecial).
const char* SpecialBytes(EPlace place) noexcept {
  switch (place) {
    case EPlace::Attribute:
      return "&\r\n\t";
    case EPlace::Text:
      return "&\r";
    case EPlace::CData:
      break;
  }
  return "\r";
}

// The value as the handler sees it: the parser's own text when there is nothing to resolve, else the
// decoded copy in `scratch`. One search finds both the value's end and whether it has anything to
// resolve; only a value that has reads on to its end.
std::string_view ValueOf(const char* value, EPlace place, std::string& scratch) {
  const std::size_t plain = std::strcspn(value, SpecialBytes(place));
  if (value[plain] == '\0') return {value, plain};
  Decode(std::string_view(value, plain + std::strlen(value + plain)), place, scratch);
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
