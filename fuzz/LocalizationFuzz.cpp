// Fuzz target of the localisation load. The bytes are a language's resource: they load exactly when
// pugixml parses them, a failed load keeps the table and the language loaded before, and every text of
// a loaded table is well-formed UTF-8 without U+0000; a text that was not shaped (no Arabic character) is
// also trimmed and holds none of the characters and escapes the cleaning replaces. Each id's stored text
// is the one of its first Text element, as the event reader decodes it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/serial/XmlEventReader.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using RQTools::Localization;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void Register(const std::string& name, std::string text) {
  Platform::Resources::Register("Localization/" + name,
                                std::make_shared<Platform::TextAsset>(std::move(text)));
}

// `text` as stored for the attribute value `raw`.
void CheckText(std::string_view raw, const std::string& text) {
  Check(RQTools::Utf16ToUtf8(RQTools::Utf8ToUtf16(text)) == text);
  Check(text.find('\0') == std::string::npos);
  // A shaped text is reversed and its marks taken out, so its ends are the shaping's.
  if (Localization::IsArabic(raw)) return;
  if (!text.empty()) {
    for (const char end : {text.front(), text.back()})
      Check(end != ' ' && end != '\t' && end != '\n');
  }
  for (const std::string_view gone : {"\\t", "\\n", "\u00a7", "\u2013", "\u2019", "\u201c", "\u2026"})
    Check(text.find(gone) == std::string::npos);
}

using Texts = std::vector<std::pair<std::string, std::string>>;

// The Text elements as the event reader reads them: the first two attribute values of each that has
// two, decoded as that reader decodes them (a character reference past U+10FFFF, say, as U+FFFD, where
// pugixml's own decoding gives other bytes).
struct EventTexts final : RQTools::XmlEventHandler {
  void OnStartElement(std::string_view name, RQTools::XmlAttributes attributes) override {
    if (name == "Text" && attributes.size() >= 2) texts.emplace_back(attributes[0].Value, attributes[1].Value);
  }
  Texts texts;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Quiet = (RQTools::RQLog::SetIsLog(false), true);  // no console or trace growth
  (void)s_Quiet;
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  RQTools::RQLog::SetIsLog(false);

  const std::string text(reinterpret_cast<const char*>(data), size);
  Register("English", "<Texts><Text id=\"kept\" value=\"Kept\"/></Texts>");
  Register("Fuzz", text);
  Check(Localization::LoadLanguage("English"));
  Localization::SetCleanMultiWhiteSpace(size % 2 == 1);

  pugi::xml_document document;
  const bool parses =
      static_cast<bool>(document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_pi));
  EventTexts events;
  if (parses) Check(static_cast<bool>(RQTools::XmlEventReader::Read(text, events)));
  const bool loaded = Localization::LoadLanguage("Fuzz");
  Check(loaded == parses);
  if (!loaded) {
    Check(Localization::GetLanguage() == "English");
    Check(Localization::GetLocalizedText("kept") == "Kept");
    return 0;
  }
  Check(Localization::GetLanguage() == "Fuzz");
  std::set<std::string> seen;
  for (const auto& [id, raw] : events.texts) {
    if (!seen.insert(id).second) continue;  // a repeated id keeps its first text
    std::string stored;
    Check(Localization::GetLocalizedText(id, stored));
    CheckText(raw, stored);
  }
  return 0;
}
