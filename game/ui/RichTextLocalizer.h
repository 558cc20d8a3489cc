#pragma once
// RichTextLocalizer: a scene script that localises the rich text of its object from a text id, again
// after every language load, and has the TextSizer of the text's parent resize to it.
//
// Localising writes Localization::GetLocalizedText(id) into the text (an empty id changes nothing)
// and asks the parent's TextSizer, when there is one, for Refresh(false).
// Content fields: "m_OverridenTextId" (string).
// Ownership: the engine owns the script; text and sizer are handles. Main thread only.
// Failures: a missing rich text is reported through EngineExtensions::IsValid ("<object>.Text") and
// nothing is localised.

#include <string>

#include "game/ui/TextSizer.h"
#include "platform/base/Ref.h"
#include "platform/ui/RichText.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class RichTextLocalizer : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RichTextLocalizer)

 public:
  RichTextLocalizer() = default;

  const std::string& OverridenTextId() const noexcept { return m_OverridenTextId; }
  void SetOverridenTextId(std::string textId) { m_OverridenTextId = std::move(textId); }
  // The id in use since the last enabling.
  const std::string& TextId() const noexcept { return m_TextId; }

  // Localises the text now. Localization::OnLoadLanguage calls it from the wake to the removal,
  // disabled or not.
  void OnLoadLanguage();

  // Registers the script type with its field (GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;
  // Takes the id again: m_OverridenTextId when not empty, else the text's current content (so an
  // owner writes the id into the text before enabling it); then disables itself and localises.
  void OnActivated() override;
  void OnRemoved() override;

 private:
  std::string m_OverridenTextId;
  Platform::Ref<Platform::UI::RichText> m_Text;
  Platform::Ref<TextSizer> m_TextSizer;
  std::string m_TextId;
};

}  // namespace DEZuri
