#pragma once
// A handler for the XML reader tests that writes each event as one line: "<name a=[value]>", "</name>",
// "'text'", "?target [data]", "ws text", and "start" / "end" around them. A view that is not followed
// by a NUL byte is marked "(no NUL)".

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/data/serial/XmlEventReader.h"

class XmlEventRecorder : public RQTools::XmlEventHandler {
 public:
  std::vector<std::string> events;

  void OnStartParsing() override { events.push_back("start"); }
  void OnEndParsing() override { events.push_back("end"); }
  void OnStartElement(std::string_view name, RQTools::XmlAttributes attributes) override {
    std::string line = "<" + View(name);
    for (const auto& a : attributes)
      line += " " + View(a.Name) + "=[" + View(a.Value) + "]";
    events.push_back(line + ">");
  }
  void OnEndElement(std::string_view name) override { events.push_back("</" + View(name) + ">"); }
  void OnProcessingInstruction(std::string_view target, std::string_view data) override {
    events.push_back("?" + View(target) + " [" + View(data) + "]");
  }
  void OnChars(std::string_view text) override { events.push_back("'" + View(text) + "'"); }
  void OnIgnorableWhitespace(std::string_view text) override { events.push_back("ws " + View(text)); }

 private:
  static std::string View(std::string_view view) {
    return std::string(view) + (view.data()[view.size()] == '\0' ? "" : "(no NUL)");
  }
};
