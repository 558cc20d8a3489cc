// Differential fuzz target of the one-pass XML reader. For any bytes it either declines, raising
// nothing, or raises exactly the events pugixml's path raises for them (which must then parse them),
// every view followed by a NUL byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/data/serial/XmlEventReader.h"
#include "toolkit/data/serial/XmlFastReader.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Every event as one record, its views with their sizes so that no two sequences read alike.
class Recorder : public RQTools::XmlEventHandler {
 public:
  std::string events;

  void OnStartParsing() override { events += "S;"; }
  void OnEndParsing() override { events += "E;"; }
  void OnStartElement(std::string_view name, RQTools::XmlAttributes attributes) override {
    events += "<";
    Add(name);
    for (const auto& attribute : attributes) {
      Add(attribute.Name);
      Add(attribute.Value);
    }
  }
  void OnEndElement(std::string_view name) override {
    events += ">";
    Add(name);
  }
  void OnProcessingInstruction(std::string_view target, std::string_view data) override {
    events += "?";
    Add(target);
    Add(data);
  }
  void OnChars(std::string_view text) override {
    events += "'";
    Add(text);
  }
  void OnIgnorableWhitespace(std::string_view text) override {
    events += "w";
    Add(text);
  }

 private:
  void Add(std::string_view view) {
    Check(view.data() != nullptr && view.data()[view.size()] == '\0');
    events += std::to_string(view.size());
    events += ':';
    events += view;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Recorder fast;
  const bool read = RQTools::XmlFastReader::Read(text, fast);
  Recorder parser;
  const auto parsed = RQTools::XmlEventReader::ReadWithParser(text, parser);
  if (!read) {
    Check(fast.events.empty());
    return 0;
  }
  Check(static_cast<bool>(parsed));
  Check(fast.events == parser.events);
  Recorder both;
  Check(static_cast<bool>(RQTools::XmlEventReader::Read(text, both)) && both.events == fast.events);
  return 0;
}
