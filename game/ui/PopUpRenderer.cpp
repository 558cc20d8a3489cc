/*
 * Ties a pop-up's screen to the code that drives it. PrepareGui, run by Initialize, looks up the
 * objects once, and the setters and queries then work on the kept handles; before that, or when an
 * object is missing, they change nothing. Clicks come in through OnUIButton and leave as an
 * EPopUpButton through OnPopUpButton.
 */
#include "game/ui/PopUpRenderer.h"

#include "game/ui/LinkOpener.h"
#include "game/ui/RichTextLinkHandler.h"
#include "game/ui/TextSizer.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

namespace {

// Guards each use of a button as an index into m_Buttons; Count is 4, one past the last slot.
bool ValidIndex(EPopUpButton button) {
  const int index = static_cast<int>(button);
  return index >= 0 && index < PopUpRenderer::c_ButtonCount;
}

}  // namespace

void PopUpRenderer::Initialize() {
  RQObject::Initialize();
  PrepareGui();
}

void PopUpRenderer::Shutdown() {
  RQObject::Shutdown();
  OnPopUpButton = nullptr;
  // Token 0 means no subscription. Unsubscribing by token leaves other listeners of the handler
  // alone, and the null test covers a handler that is already gone.
  if (RichTextLinkHandler* handler = m_LinkHandler.Get(); handler != nullptr && m_LinkToken != 0)
    handler->OnLinkClicked().Unsubscribe(m_LinkToken);
  // Reset so that a second Shutdown does not unsubscribe again.
  m_LinkToken = 0;
}

void PopUpRenderer::PrepareGui() {
  if (!m_Gui) return;
  const Platform::ObjectRef textObject = RQTools::Finder::FindTransform(m_Gui, "PopUpText", false);
  m_Text = textObject ? textObject->GetScript<Platform::UI::RichText>() : Platform::Ref<Platform::UI::RichText>{};
  if (RQTools::EngineExtensions::IsValid(m_Text, "PopUpText")) {
    const Platform::ObjectRef parent = textObject->Parent();
    m_TextSizer = parent ? parent->GetScript<TextSizer>() : Platform::Ref<TextSizer>{};
    m_LinkHandler = textObject->GetScript<RichTextLinkHandler>();
    // Added only when the object has none, so a handler placed with the screen is reused.
    if (!m_LinkHandler) m_LinkHandler = textObject->AddScript<RichTextLinkHandler>();
    if (RichTextLinkHandler* handler = m_LinkHandler.Get())
      m_LinkToken = handler->OnLinkClicked().Subscribe([](const std::string& link) { LinkOpener::Open(link); });
  }
  for (EPopUpButton button : RQTools::EnumMembers<EPopUpButton>()) {
    if (!ValidIndex(button)) continue;
    Platform::ObjectRef found = RQTools::Finder::FindTransformC(m_Gui, RQTools::EnumName(button), false);
    // Buttons start hidden and appear only through ActivateButton.
    if (found) found->SetActive(false);
    // Stored even when empty, so a repeated call does not keep an object of an earlier search.
    m_Buttons[static_cast<std::size_t>(button)] = found;
  }
}

void PopUpRenderer::SetText(const std::string& text) {
  Platform::UI::RichText* richText = m_Text.Get();
  if (richText == nullptr) return;
  richText->SetText(text);
  // Must follow SetText, since the sizer is to measure the new text.
  if (TextSizer* sizer = m_TextSizer.Get()) sizer->Refresh(true);
}

void PopUpRenderer::SetLocalizedText(const std::string& textId) {
  SetText(RQTools::Localization::GetLocalizedText(textId));
}

void PopUpRenderer::ActivateButton(EPopUpButton button, bool active) {
  if (!ValidIndex(button)) return;
  if (Platform::GameObject* object = m_Buttons[static_cast<std::size_t>(button)].Get()) object->SetActive(active);
}

bool PopUpRenderer::IsActive(EPopUpButton button) const {
  if (!ValidIndex(button)) return false;
  const Platform::GameObject* object = m_Buttons[static_cast<std::size_t>(button)].Get();
  return object != nullptr && object->ActiveSelf();
}

const Platform::ObjectRef& PopUpRenderer::Button(EPopUpButton button) const {
  // The method returns a reference, so an invalid button needs an empty handle that outlives the
  // call.
  static const Platform::ObjectRef none;
  return ValidIndex(button) ? m_Buttons[static_cast<std::size_t>(button)] : none;
}

bool PopUpRenderer::OnUIButton(const Platform::Ref<Platform::UI::Button>& button) {
  const Platform::UI::Button* clicked = button.Get();
  if (clicked == nullptr) return false;
  const std::string& name = clicked->Name();
  // Count serves as the mark for no match.
  EPopUpButton result = EPopUpButton::Count;
  for (EPopUpButton member : {EPopUpButton::Cancel, EPopUpButton::Retry, EPopUpButton::Validate, EPopUpButton::Close})
    if (name.find(RQTools::EnumName(member)) != std::string::npos) {
      // The first match in list order wins, wherever it stands in the name: "CloseRetry" gives
      // Retry.
      result = member;
      break;
    }
  if (result == EPopUpButton::Count) return false;
  if (OnPopUpButton) OnPopUpButton(result);
  // A recognised button counts as handled even when no callback is set.
  return true;
}

}  // namespace DEZuri
