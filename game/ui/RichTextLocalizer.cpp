/*
 * Keeps a rich text in the current language by remembering its text id. Enabling the script
 * captures the id, text and sizer, localises once and switches the script off again; from then on
 * the language event, subscribed from wake to removal, drives OnLoadLanguage.
 */
#include "game/ui/RichTextLocalizer.h"

#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

void RichTextLocalizer::OnWake() {
  RQBehaviour::OnWake();
  // The callback captures this, so the subscription is tied to this owner and has to be dropped in
  // OnRemoved before the object goes.
  RQTools::Localization::OnLoadLanguage().Subscribe(this, [this] { OnLoadLanguage(); });
}

void RichTextLocalizer::OnRemoved() {
  RQBehaviour::OnRemoved();
  RQTools::Localization::OnLoadLanguage().UnsubscribeOwner(this);
}

void RichTextLocalizer::OnActivated() {
  RQBehaviour::OnActivated();
  const Platform::ObjectRef self = GameObject();
  m_Text = self ? self->GetScript<Platform::UI::RichText>() : Platform::Ref<Platform::UI::RichText>{};
  if (RQTools::EngineExtensions::IsValid(m_Text, Name() + ".Text")) {
    // The id must be read before OnLoadLanguage replaces the content with its translation. Keeping
    // it in m_TextId lets later language loads look up the id and not the previously translated
    // text.
    m_TextId = m_OverridenTextId.empty() ? m_Text->GetText() : m_OverridenTextId;
    const Platform::ObjectRef parent = self->Parent();
    m_TextSizer = parent ? parent->GetScript<TextSizer>() : Platform::Ref<TextSizer>{};
  }
  // Switching off means that the next enabling runs OnActivated again and captures a new id.
  SetEnabled(false);
  OnLoadLanguage();
}

void RichTextLocalizer::OnLoadLanguage() {
  // A language load before the first enabling finds both handles empty and does nothing. The text
  // is written before the sizer refreshes, so that the sizer measures the new content.
  if (m_Text && !m_TextId.empty()) m_Text->SetText(RQTools::Localization::GetLocalizedText(m_TextId));
  if (m_TextSizer) m_TextSizer->Refresh(false);
}

void RichTextLocalizer::RegisterScriptType() {
  Platform::ScriptTypeOptions<RichTextLocalizer> options;
  options.Fields = {
      {"m_OverridenTextId", Platform::ScriptTypes::Property(&RichTextLocalizer::SetOverridenTextId)}};
  options.Clone = [](const RichTextLocalizer& from, RichTextLocalizer& to) {
    to.SetOverridenTextId(from.OverridenTextId());
  };
  Platform::ScriptTypes::Register<RichTextLocalizer>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
