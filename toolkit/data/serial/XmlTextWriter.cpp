/*
 * Turns a pugixml document into indented text by a depth-first walk over a stack of steps, and
 * parses such text back. Each popped step starts a line, two spaces per level, and appends a text,
 * a comment, an end tag or a start tag. An element with child lines leaves its end tag on the
 * stack beneath them, so the tag comes out after the whole subtree. Text that is an element's only
 * content stays on the element's line, where no indentation can mix with its value.
 */
#include "toolkit/data/serial/XmlTextWriter.h"

#include <cstddef>
#include <vector>

namespace RQTools {

namespace {

constexpr std::string_view c_Declaration = R"(<?xml version="1.0" encoding="utf-16"?>)";

void NewLine(std::string& out, int level) {
  out += '\n';
  out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// A quote is escaped only in an attribute, where it would end the value: a"b<c becomes
// a&quot;b&lt;c there and a"b&lt;c as text.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        if (attribute) {
          out += "&quot;";
          break;
        }
        out += c;
        break;
      default:
        out += c;
        break;
    }
  }
}

bool IsText(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// The node types this writer puts on a line; the others are left out.
bool IsWritten(const pugi::xml_node& node) {
  return node.type() == pugi::node_element || IsText(node) || node.type() == pugi::node_comment;
}

enum class EContent { None, Text, Children };

// One element or comment among the children settles on Children, even after a text: in
// <a>x<b/></a> the x gets its own line. Empty texts do not count, so an element with nothing else
// is written as <a />.
EContent ContentOf(const pugi::xml_node& element) {
  EContent content = EContent::None;
  for (const pugi::xml_node child : element.children()) {
    if (IsText(child)) {
      if (*child.value() != '\0' && content == EContent::None) content = EContent::Text;
    } else if (IsWritten(child)) {
      return EContent::Children;
    }
  }
  return content;
}

void AppendStartTag(std::string& out, const pugi::xml_node& element) {
  out += '<';
  out += element.name();
  for (const pugi::xml_attribute attribute : element.attributes()) {
    out += ' ';
    out += attribute.name();
    out += "=\"";
    AppendEscaped(out, attribute.value(), true);
    out += '"';
  }
}

}  // namespace

std::string XmlTextWriter::Write(const pugi::xml_document& document) {
  std::string out(c_Declaration);

  struct Step {
    pugi::xml_node node;
    int level;
    bool endTag;  // the end tag of an element whose children were written
  };
  std::vector<Step> steps;
  const auto pushChildren = [&steps](const pugi::xml_node& parent, int level) {
    // Pushed from last to first, so that the first child is popped first.
    for (pugi::xml_node child = parent.last_child(); child; child = child.previous_sibling())
      if (IsWritten(child)) steps.push_back({child, level, false});
  };
  pushChildren(document, 0);

  while (!steps.empty()) {
    // A copy, because the pop destroys the entry and the pushes below may move the vector's
    // storage.
    const Step step = steps.back();
    steps.pop_back();
    const pugi::xml_node& node = step.node;
    NewLine(out, step.level);
    if (step.endTag) {
      out += "</";
      out += node.name();
      out += '>';
      continue;
    }
    if (IsText(node)) {
      AppendEscaped(out, node.value(), false);
      continue;
    }
    if (node.type() == pugi::node_comment) {
      out += "<!--";
      out += node.value();
      out += "-->";
      continue;
    }
    AppendStartTag(out, node);
    switch (ContentOf(node)) {
      case EContent::None:
        out += " />";
        break;
      case EContent::Text:
        out += '>';
        for (const pugi::xml_node child : node.children())
          if (IsText(child)) AppendEscaped(out, child.value(), false);
        out += "</";
        out += node.name();
        out += '>';
        break;
      case EContent::Children:
        out += '>';
        // For an element a with children b and c the stack now grows to: end of a, c, b. It is
        // popped as b, c, end of a.
        steps.push_back({node, step.level, true});
        pushChildren(node, step.level + 1);
        break;
    }
  }
  return out;
}

pugi::xml_parse_result XmlTextWriter::Read(std::string_view text, pugi::xml_document& document) {
  // Past the end this gives 0x100, which equals no byte, so a text shorter than two bytes matches
  // neither pattern below.
  const auto byte = [&text](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u;
  };
  const bool utf16Mark = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF);
  const bool utf16Pattern = (byte(0) == '<' && byte(1) == 0) || (byte(0) == 0 && byte(1) == '<');
  const pugi::xml_encoding encoding = utf16Mark || utf16Pattern ? pugi::encoding_auto : pugi::encoding_utf8;
  return document.load_buffer(text.data(), text.size(), pugi::parse_default, encoding);
}

}  // namespace RQTools
