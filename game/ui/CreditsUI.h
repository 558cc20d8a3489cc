#pragma once
// CreditsUI: the credits list view. It reads the two credits resources once when created and builds the
// general credits or the partners list from them; links in the lines open a web page or a new e-mail.
//
// Resources: "Localization/Credits/Credits" and "Localization/Credits/Partners", JSON arrays of
// entries {"Company": text, "Localize": bool, "Details": [{"Title": text, "Localize": bool,
// "People": [text, ...]}]}. A missing resource or a root that is not an array gives an empty list;
// an entry or detail that is not an object is skipped; a field of the wrong JSON type counts as
// absent (a "Localize" that is not a boolean is false).
// Ownership: the engine owns the elements and link handlers; the view keeps handles. Main thread only.
// Failures: a missing resource is reported by EngineExtensions::IsValid with its path.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/ProceduralViewUI.h"
#include "game/ui/RichTextLinkHandler.h"

namespace DEZuri {

class CreditsUI : public ProceduralViewUI {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, CreditsUI)

 public:
  enum class ECredits { Credits = 0, Partners = 1, Count = 2 };

  static constexpr std::string_view c_Path = "Localization/Credits/";

  CreditsUI() = default;

  // Which list to build: false = general credits, true = partners.
  bool PartnersOnly = false;

  void LoadJsons();
  // Per entry a title for "Company"; per detail a subtitle for "Title", then a category line per person
  // ("$" becomes a line break, links handled) and one space after the last person; five spaces close.
  void CreateUI();
  bool OnUIButton(const Platform::Ref<Button>& btn) override;

  void AddLinkHandler(const Platform::Ref<RichText>& text);
  void ClearLinkHandler();
  // An id holding "mailto:" sends a mail to the address without it; any other id goes through
  // LinkOpener, which opens only http, https and market links.
  void OnLinkClicked(const std::string& link);
  static void SendEmail(std::string_view email);
  static std::string EscapeURL(std::string_view url);

  // The script type "DEZuri.CreditsUI" for content, with the field "PartnersOnly" (bool); a clone
  // copies it.
  static void RegisterScriptType();

  // The parsed list of a resource (empty when missing).
  const RQTools::ValueList& ParsedJson(ECredits which) const { return *m_ParsedJsons[Index(which)]; }

 protected:
  void OnWake() override;
  void OnBegin() override;

 private:
  static constexpr std::size_t Index(ECredits which) { return static_cast<std::size_t>(which); }

  std::array<std::shared_ptr<RQTools::ValueList>, static_cast<std::size_t>(ECredits::Count)> m_ParsedJsons{
      std::make_shared<RQTools::ValueList>(), std::make_shared<RQTools::ValueList>()};
  std::vector<Platform::Ref<RichTextLinkHandler>> m_LinkHandlers;
};

}  // namespace DEZuri
