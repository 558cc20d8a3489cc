/*
 * Loads one language's texts from an XML resource into a lookup table and answers queries by text
 * id. Static calls reach a single instance through CheckInstance, which makes it and loads the
 * device's language on first use. A load points m_Parsing at a fresh table, the XML reader calls
 * back into OnStartElement, and AddText cleans and shapes each text into that table, which
 * replaces the old one only after a full parse. Settings and the event live in StaticState,
 * outside the instance. The character-set tools at the end reuse the same load to collect the
 * characters of each language.
 */
#include "toolkit/frame/text/Localization.h"

#include <fmt/format.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/device/Application.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

// Held apart from the instance so that OnLoadLanguage can be used before an instance exists.
struct StaticState {
  Localization::OnLoadLanguageDlg onLoadLanguage;
  std::shared_ptr<Localization> instance;
  bool generateCustomCharset = false;
  bool cleanMultiWhiteSpace = false;
  bool logCheckValidity = true;
  Localization::EMissingTextBehaviour missingCase = Localization::EMissingTextBehaviour::KeepEmpty;
  std::string missingKeyString = "Missing TextId ({0})";
  std::string missingValueString = "Missing Translation ({0})";
};

// Kept: the instance's destructor reaches the object counter, which may be gone at exit.
StaticState& State() {
  return KeptClassState<StaticState, &Localization::ResetState>();
}

// A name that can stand as the last part of a resource path: not empty, no folder separator, no
// parent step, no control character (C0, DEL, C1).
bool IsSafeLanguageName(std::string_view name) noexcept {
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    // U+0080-U+009F are C2 80 - C2 9F.
    if (byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F) return false;
  }
  return true;
}

std::shared_ptr<const Platform::TextAsset> FindLanguageResource(std::string_view language,
                                                                std::string& path) {
  // Refused names never reach the resource lookup, and path then stays as the caller gave it.
  if (!IsSafeLanguageName(language)) return nullptr;
  path = std::string(Localization::c_ResourceFolder) + std::string(language);
  return Platform::Resources::Load<Platform::TextAsset>(path);
}

}  // namespace

// --- Instance ------------------------------------------------------------------------------------------

Localization::Localization()
    : m_Language(Platform::SystemLanguageName(Platform::Application::SystemLanguage())) {}

Localization& Localization::CheckInstance() {
  StaticState& state = State();
  if (!state.instance) {
    state.instance = std::shared_ptr<Localization>(new Localization());
    // Loading may raise OnLoadLanguage, whose handlers may call back: the instance is in place first.
    const std::shared_ptr<Localization> instance = state.instance;
    // The result is not looked at: when this load fails, the instance stays with an empty table,
    // and later calls do not try again by themselves because the instance exists.
    instance->LoadLanguage(instance->m_Language, true);
  }
  return *state.instance;
}

// Does not go through CheckInstance, so a handler can be added before the first load and hear it.
Localization::OnLoadLanguageDlg& Localization::OnLoadLanguage() {
  return State().onLoadLanguage;
}

// Drops the instance, the handlers and the settings together; the next call that goes through
// CheckInstance loads the device's language again. References into the old instance, such as the
// one from Chartable, must not be used afterwards.
void Localization::ResetState() {
  State() = StaticState{};
}

// --- Languages -----------------------------------------------------------------------------------------

bool Localization::LoadLanguage(std::string_view language) {
  // As the very first call this loads twice: CheckInstance loads the device's language, then the
  // requested one follows, and the event is raised for each load that succeeds.
  return CheckInstance().LoadLanguage(language, true);
}

bool Localization::LoadLanguage(Platform::ESystemLanguage language) {
  return LoadLanguage(Platform::SystemLanguageName(language));
}

bool Localization::LoadLanguage(std::string_view language, bool fallback) {
  std::string path;
  std::shared_ptr<const Platform::TextAsset> resource = FindLanguageResource(language, path);
  if (!resource) {
    // The fallback covers only a resource that was not found. One that is found but does not parse
    // fails below without trying English.
    if (!fallback) return false;
    path = std::string(c_ResourceFolder) + std::string(c_FallbackLanguage);
    resource = Platform::Resources::Load<Platform::TextAsset>(path);
    if (!resource) {
      RQLog::LogRed(LogCategory::c_Error, "Unable to find: " + std::string(language) + " neither English");
      return false;
    }
  }

  TextTable fresh;
  const std::string& text = resource->Text();
  // The handler methods write through this pointer to a local table, so it must be cleared on
  // every way out, exceptions included, or it would dangle.
  m_Parsing = &fresh;
  m_ParsingSize = text.size();
  bool parsed = false;
  try {
    parsed = static_cast<bool>(XmlEventReader::Read(text, *this));
  } catch (...) {
    m_Parsing = nullptr;
    throw;
  }
  m_Parsing = nullptr;
  if (!parsed) {
    RQLog::LogRed(LogCategory::c_Error, "Localization.LoadLanguage() failed - unreadable resource: " + path);
    return false;
  }
  m_LocalizedTexts = std::move(fresh);
  // The view may point into m_Language itself, as on the first load, so a separate string is built
  // before the assignment.
  m_Language = std::string(language);
  // Comes last because a handler may look up texts or start another load: by now m_Parsing is null
  // and the members are settled.
  OnLoadLanguage().Raise();
  return true;
}

std::string Localization::GetLanguage() {
  return CheckInstance().m_Language;
}

Platform::ESystemLanguage Localization::GetLanguageAsSystemLanguage() {
  return Platform::ParseSystemLanguage(CheckInstance().m_Language);
}

// --- XML handler ---------------------------------------------------------------------------------------

// The table's room is made once the text has read whole, right before its texts are added: its index is
// then still in the cache when they go in.
void Localization::OnStartParsing() {
  // Room is estimated from the resource size at one entry per 64 bytes: 64,000 bytes ask for 1,000
  // entries and 64,000 bytes of text.
  if (m_Parsing != nullptr) m_Parsing->Reserve(m_ParsingSize / 64, m_ParsingSize);
  m_ParsingMultiSpace = State().cleanMultiWhiteSpace;
}

// Texts come from attributes alone, so this event and the four below are dropped: the content of
// an element between its tags is ignored.
void Localization::OnEndParsing() {}
void Localization::OnEndElement(std::string_view name) {
  (void)name;
}
void Localization::OnProcessingInstruction(std::string_view target, std::string_view data) {
  (void)target;
  (void)data;
}
void Localization::OnChars(std::string_view text) {
  (void)text;
}
void Localization::OnIgnorableWhitespace(std::string_view text) {
  (void)text;
}

void Localization::OnStartElement(std::string_view name, XmlAttributes attributes) {
  // AddText uses m_Parsing unchecked and relies on this test.
  if (name != "Text" || m_Parsing == nullptr) return;
  if (attributes.size() < 2) {
    RQLog::LogRed(LogCategory::c_Errors, "Some elements were not readable due to a Null pointer");
    return;
  }
  // Attributes count by position, not by name: the first value is the id and the second the text,
  // whatever they are called.
  if (!AddText(attributes[0].Value, attributes[1].Value)) LogDuplicate(attributes[0].Value);
}

bool Localization::AddText(std::string_view id, std::string_view raw) {
  // The callback writes the text straight into the table's room and returns its final length in
  // bytes, which saves a temporary string for texts that need no shaping.
  return m_Parsing->AddWithBeforeLookup(id, [&](TextTable::Room& room) {
    char* text = nullptr;
    const TextCleaner::Cleaned cleaned = m_Cleaner.Clean(raw, m_ParsingMultiSpace, [&](std::size_t bytes) {
      text = room.Reserve(bytes);
      return text;
    });
    if (!cleaned.arabic) return cleaned.size;
    // The source view points into the room, so shaping goes to m_Shaped and finishes before the
    // room is asked for again. The second request is needed because the length can grow: a letter
    // such as U+0628 takes two bytes in UTF-8, its joined forms near U+FE90 take three.
    TransformArabicString(std::string_view(text, cleaned.size), false, m_Shaped);
    const std::string& shaped = m_Shaped.Letters;
    text = room.Reserve(shaped.size());
    // memcpy must not get an invalid pointer even for zero bytes, so an empty result skips it.
    if (!shaped.empty()) std::memcpy(text, shaped.data(), shaped.size());
    return shaped.size();
  });
}

void Localization::LogDuplicate(std::string_view id) {
  RQLog::LogRed(LogCategory::c_Errors, "You have entered the same entry twice: " + std::string(id));
}

// --- Texts ---------------------------------------------------------------------------------------------

std::string Localization::GetLocalizedText(std::string_view textId) {
  std::string text;
  GetLocalizedText(textId, text);
  return text;
}

bool Localization::GetLocalizedText(std::string_view textId, std::string& localizedText) {
  const std::optional<std::string_view> stored = CheckInstance().m_LocalizedTexts.Find(textId);
  const bool found = stored.has_value();
  localizedText = found ? std::string(*stored) : std::string();
  // A known id with an empty text also goes on to the missing-text policy, yet the result stays
  // true. With DefaultString and id "a", an unknown id gives "Missing TextId (a)" and false, an
  // empty text "Missing Translation (a)" and true.
  if (!localizedText.empty()) return found;
  const StaticState& state = State();
  switch (state.missingCase) {
    case EMissingTextBehaviour::DisplayKey:
      localizedText = std::string(textId);
      break;
    case EMissingTextBehaviour::DefaultString:
      localizedText =
          fmt::format(fmt::runtime(found ? state.missingValueString : state.missingKeyString), textId);
      break;
    case EMissingTextBehaviour::KeepEmpty:
      break;
  }
  return found;
}

std::string Localization::GetLocalizedTextOf(const std::string& textId) {
  // Contains does the logging, so an unknown id leaves here with the empty text and the policy is
  // never asked.
  if (!Contains(textId, true)) return {};
  return std::string(CheckInstance().m_LocalizedTexts.Find(textId).value_or(std::string_view()));
}

bool Localization::Contains(std::string_view textId) {
  return Contains(textId, true);
}

bool Localization::Contains(std::string_view textId, bool log) {
  if (CheckInstance().m_LocalizedTexts.Contains(textId)) return true;
  if (log && State().logCheckValidity)
    RQLog::LogRed(LogCategory::c_Error, "Unknown text ID : " + std::string(textId));
  return false;
}

// --- Settings ------------------------------------------------------------------------------------------

Localization::EMissingTextBehaviour Localization::MissingCase() {
  // The getters and setters here make the instance first, so the first load runs with the default
  // settings even when a setter is the first call made.
  CheckInstance();
  return State().missingCase;
}

void Localization::SetMissingCase(EMissingTextBehaviour behaviour) {
  CheckInstance();
  State().missingCase = behaviour;
}

bool Localization::CleanMultiWhiteSpace() {
  CheckInstance();
  return State().cleanMultiWhiteSpace;
}

// A load copies this setting when parsing starts, so texts already in the table keep their spaces
// until a language is loaded again.
void Localization::SetCleanMultiWhiteSpace(bool clean) {
  CheckInstance();
  State().cleanMultiWhiteSpace = clean;
}

bool Localization::LogCheckValidity() {
  CheckInstance();
  return State().logCheckValidity;
}

void Localization::SetLogCheckValidity(bool log) {
  CheckInstance();
  State().logCheckValidity = log;
}

bool Localization::GenerateCustomCharset() {
  CheckInstance();
  return State().generateCustomCharset;
}

void Localization::SetGenerateCustomCharset(bool generate) {
  CheckInstance();
  State().generateCustomCharset = generate;
}

// --- Character set -------------------------------------------------------------------------------------

const std::set<char16_t>& Localization::Chartable() {
  return CheckInstance().m_CharTable;
}

void Localization::UpdateCharset() {
  CheckInstance().CreateCustomCharset();
}

void Localization::PushToCharset(std::span<const std::string> strs) {
  // Runs before the editor test, so even outside the editor a first call makes the instance and
  // loads a language.
  Localization& self = CheckInstance();
  if (!Platform::Application::IsEditor()) return;
  for (const std::string& str : strs)
    self.ExtractCharsetFromString(str);
}

void Localization::PushToCharset(std::span<const char16_t> chars) {
  Localization& self = CheckInstance();
  if (!Platform::Application::IsEditor()) return;
  for (const char16_t c : chars)
    self.AddCharToCharset(c);
}

// Expects sorted codes without repeats for the shortest list, but copes with others: 5, 6, 6, 7
// gives "chars=5-6" and "chars=6-7", since the second 6 does not follow the first and opens a new
// run.
std::vector<std::string> Localization::CreateCharsFromCharset(std::span<const char16_t> chars) {
  std::vector<std::string> list;
  if (chars.empty()) return list;
  char16_t first = chars.front();
  char16_t last = first;
  for (std::size_t i = 1; i < chars.size(); ++i) {
    if (last != u'\uFFFF' && chars[i] == last + 1) {
      last = chars[i];
      continue;
    }
    PushCharsToList(list, first, last);
    first = last = chars[i];
  }
  // The loop writes a run only when the next one starts, so the last run is still open here.
  PushCharsToList(list, first, last);
  return list;
}

void Localization::PushCharsToList(std::vector<std::string>& list, char16_t first, char16_t last) {
  if (first == last)
    list.push_back(fmt::format("chars={}", static_cast<unsigned>(first)));
  else
    list.push_back(fmt::format("chars={}-{}", static_cast<unsigned>(first), static_cast<unsigned>(last)));
}

void Localization::CreateCustomCharset() {
  for (char16_t c = 1; c <= 0xFF; ++c)
    AddCharToCharset(c);
  // Loading without fallback keeps a language that has no resource from bringing in English again.
  // Texts are extracted only after a successful load, as a failed one leaves the previous language
  // in the table.
  for (int i = 0; i < Platform::c_SystemLanguageCount; ++i)
    if (LoadLanguage(Platform::SystemLanguageName(static_cast<Platform::ESystemLanguage>(i)), false))
      ExtractCharsetFromLocalizedTexts();
}

// The set holds UTF-16 code units, so a character above U+FFFF goes in as its two surrogates.
void Localization::ExtractCharsetFromString(std::string_view str) {
  for (const char16_t c : Utf8ToUtf16(str))
    AddCharToCharset(c);
}

void Localization::ExtractCharsetFromLocalizedTexts() {
  m_LocalizedTexts.ForEachText(
      [this](std::string_view, std::string_view text) { ExtractCharsetFromString(text); });
}

// U+0000 is kept out whatever the caller passes, and the set drops repeats, so the same text can
// be pushed again without effect.
void Localization::AddCharToCharset(char16_t c) {
  if (c != u'\0') m_CharTable.insert(c);
}

}  // namespace RQTools
