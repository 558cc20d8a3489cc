/*
 * Waking parses both JSON resources into m_ParsedJsons; beginning turns the list chosen by
 * PartnersOnly into titles, subtitles, text lines and spaces. The parsed lists outlive a build, so
 * CreateUI can run again without reading the resources. The text lines get link handlers whose
 * clicks come back to OnLinkClicked, which mails or passes the link on to LinkOpener.
 */
#include "game/ui/CreditsUI.h"

#include <string>
#include <utility>

#include "game/ui/LinkOpener.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Application.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/data/serial/CollectionSerializer.h"

namespace DEZuri {

namespace {

using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;

constexpr std::string_view c_Mailto = "mailto:";
constexpr std::size_t c_ClosingSpaces = 5;

// Gives the last part of the resource path; any value other than Credits yields "Partners".
constexpr std::string_view MemberName(CreditsUI::ECredits which) {
  return which == CreditsUI::ECredits::Credits ? "Credits" : "Partners";
}

// The field when present with the wanted kind; none otherwise.
template <class T>
const Value* FieldOf(const ValueTable& table, std::string_view key) {
  const Value* value = table.Find(Value(std::string(key)));
  // A wrong kind is answered like a missing key, so callers need one null test: "Title": 5 simply
  // creates no subtitle.
  return value != nullptr && value->Is<T>() ? value : nullptr;
}

bool LocalizeOf(const ValueTable& table) {
  const Value* value = FieldOf<bool>(table, "Localize");
  return value != nullptr && value->As<bool>();
}

// The table of an element that is an object; none for any other element.
const ValueTable* TableOf(const Value& element) {
  // The raw pointer is borrowed from the element and holds only as long as the parsed list that
  // contains it.
  return element.Is<ValueTable>() && element.AsTable() ? element.AsTable().get() : nullptr;
}

const ValueList* ListOf(const Value* value) { return value != nullptr && value->AsList() ? value->AsList().get() : nullptr; }

// Works in place on its own copy. "$" is a single byte that never occurs inside a longer UTF-8
// character, so other text is untouched: "A$B" becomes "A" and "B" on two lines.
std::string WithLineBreaks(std::string text) {
  for (char& c : text)
    if (c == '$') c = '\n';
  return text;
}

}  // namespace

void CreditsUI::OnWake() {
  // The lists are filled before the view is activated and before OnBegin builds from them.
  ProceduralViewUI::OnWake();
  LoadJsons();
  ActivateView(true);
}

void CreditsUI::OnBegin() {
  ProceduralViewUI::OnBegin();
  CreateUI();
}

void CreditsUI::LoadJsons() {
  for (ECredits which : {ECredits::Credits, ECredits::Partners}) {
    auto& parsed = m_ParsedJsons[Index(which)];
    // A fresh empty list goes in first, so a failed load or parse still leaves a valid pointer;
    // CreateUI and ParsedJson dereference it without a test.
    parsed = std::make_shared<ValueList>();
    const std::string path = std::string(c_Path) + std::string(MemberName(which));
    const auto resource = Platform::Resources::Load<Platform::TextAsset>(path);
    if (!RQTools::EngineExtensions::IsValid(resource.get(), path)) continue;
    // A null result, for text that is not a JSON array, keeps the empty list set above.
    if (auto list = RQTools::CollectionSerializer::ArrayListFromJson(resource->Text())) parsed = std::move(list);
  }
}

void CreditsUI::CreateUI() {
  // Old link callbacks are dropped before the elements are recycled, so a reused element does not
  // react to a link of the previous build.
  ClearLinkHandler();
  RecycleUIElements();
  // This reference and the pointers taken from it below borrow from m_ParsedJsons, so LoadJsons
  // must not run while the loop does: it replaces the list.
  const ValueList& entries = *m_ParsedJsons[Index(PartnersOnly ? ECredits::Partners : ECredits::Credits)];
  for (const Value& entryValue : entries) {
    const ValueTable* entry = TableOf(entryValue);
    if (entry == nullptr) continue;
    if (const Value* company = FieldOf<std::string>(*entry, "Company"))
      CreateTitle(company->AsString(), LocalizeOf(*entry));
    const ValueList* details = ListOf(FieldOf<ValueList>(*entry, "Details"));
    if (details == nullptr) continue;
    for (const Value& detailValue : *details) {
      const ValueTable* detail = TableOf(detailValue);
      if (detail == nullptr) continue;
      if (const Value* title = FieldOf<std::string>(*detail, "Title"))
        CreateSubTitle(title->AsString(), LocalizeOf(*detail));
      const ValueList* people = ListOf(FieldOf<ValueList>(*detail, "People"));
      // Leaving here also skips the space: a detail without "People" gets its subtitle only, while
      // one with an empty array still gets the space.
      if (people == nullptr) continue;
      for (const Value& line : *people) {
        if (!line.IsString()) continue;
        const Platform::Ref<RichText> text = CreateCategory(line.AsString(), false, "");
        if (!text) continue;
        // The replacement runs on the text read back from the element, so whatever CreateCategory
        // put there is kept.
        text->SetText(WithLineBreaks(text->GetText()));
        AddLinkHandler(text);
      }
      CreateSpace();
    }
  }
  for (std::size_t i = 0; i < c_ClosingSpaces; ++i) CreateSpace();
}

bool CreditsUI::OnUIButton(const Platform::Ref<Button>& btn) {
  if (BaseUI::OnUIButton(btn)) return true;
  const Button* button = btn.Get();
  // An underscore in the name marks the click as handled without any action here: "Link_1" gives
  // true, "Link" gives false.
  return button != nullptr && button->Name().find('_') != std::string::npos;
}

void CreditsUI::AddLinkHandler(const Platform::Ref<RichText>& text) {
  RichText* rich = text.Get();
  if (rich == nullptr) return;
  const ObjectRef object = rich->GameObject();
  Platform::Ref<RichTextLinkHandler> handler = object->GetScript<RichTextLinkHandler>();
  if (!handler) {
    handler = object->AddScript<RichTextLinkHandler>();
    // Only a newly added handler is remembered, so a recycled object that already carries one is
    // not listed twice.
    m_LinkHandlers.push_back(handler);
  }
  // A reused handler may still hold a subscription; without the clearing one click would open its
  // link twice.
  handler->OnLinkClicked().Clear();
  handler->OnLinkClicked().Subscribe(this, [this](const std::string& link) { OnLinkClicked(link); });
}

// Empties the callbacks but keeps the handles, since recycled objects keep their handler scripts.
// Handles whose script is gone give null and are skipped.
void CreditsUI::ClearLinkHandler() {
  for (const auto& handler : m_LinkHandlers)
    if (RichTextLinkHandler* h = handler.Get()) h->OnLinkClicked().Clear();
}

void CreditsUI::OnLinkClicked(const std::string& link) {
  if (link.find(c_Mailto) == std::string::npos) {
    LinkOpener::Open(link);
    return;
  }
  std::string email = link;
  // After an erase the rest moves up to the same position, so the search resumes there and also
  // catches a repeated prefix: "mailto:mailto:x" ends as "x".
  for (std::size_t at = email.find(c_Mailto); at != std::string::npos; at = email.find(c_Mailto, at))
    email.erase(at, c_Mailto.size());
  SendEmail(email);
}

void CreditsUI::SendEmail(std::string_view email) { Platform::Application::OpenURL(LinkOpener::MailLink(email)); }

std::string CreditsUI::EscapeURL(std::string_view url) { return LinkOpener::Escape(url); }

void CreditsUI::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<CreditsUI> options;
  options.Fields = {{"PartnersOnly", ScriptTypes::Member(&CreditsUI::PartnersOnly)}};
  // Only the setting is copied; parsed lists and link handlers belong to each instance, which
  // fills them at its own wake and build.
  options.Clone = [](const CreditsUI& from, CreditsUI& to) { to.PartnersOnly = from.PartnersOnly; };
  ScriptTypes::Register<CreditsUI>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
