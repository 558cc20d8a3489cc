#pragma once
// EPopUpButton and PopUpRenderer: the buttons of a pop-up and the binding of a pop-up's screen, its
// text "PopUpText" (with the text's sizer and link handler) and its four buttons.
// Ownership: the renderer holds handles to the screen's objects (the engine owns them) and its
// subscription to the link handler, taken off at Shutdown. Main thread only.
// Failures: a missing "PopUpText" is the validity line "PopUpText"; a missing button is never shown.

#include <array>
#include <functional>
#include <string>

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class RichTextLinkHandler;
class TextSizer;

RQ_ENUM(DEZuri, EPopUpButton, int, Cancel = 0, Retry = 1, Validate = 2, Close = 3, Count = 4)

class PopUpRenderer : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, PopUpRenderer)

 public:
  static constexpr int c_ButtonCount = 4;
  using ButtonCallback = std::function<void(EPopUpButton)>;

  explicit PopUpRenderer(Platform::ObjectRef gui) : m_Gui(std::move(gui)) {}

  // The base, then PrepareGui.
  void Initialize() override;
  // The base, then the callback and the link subscription dropped.
  void Shutdown() override;

  // Binds the rich text of the object named exactly "PopUpText", the TextSizer on its parent (when
  // there is one) and its RichTextLinkHandler (added when missing), whose links go to LinkOpener; then,
  // in EPopUpButton order, the first object whose name contains the member's name, deactivated.
  void PrepareGui();
  // Sets the text and refreshes the sizer at once.
  void SetText(const std::string& text);
  void SetLocalizedText(const std::string& textId);
  const Platform::Ref<Platform::UI::RichText>& GetText() const noexcept { return m_Text; }
  void ActivateButton(EPopUpButton button, bool active);
  bool IsActive(EPopUpButton button) const;
  const Platform::ObjectRef& Button(EPopUpButton button) const;
  // Cancel, Retry, Validate or Close by the first of these names the button's name contains, in that
  // order ("ValidateClose" is Validate), given to OnPopUpButton.
  bool OnUIButton(const Platform::Ref<Platform::UI::Button>& button);

  ButtonCallback OnPopUpButton;

 private:
  Platform::ObjectRef m_Gui;
  std::array<Platform::ObjectRef, c_ButtonCount> m_Buttons;
  Platform::Ref<Platform::UI::RichText> m_Text;
  Platform::Ref<TextSizer> m_TextSizer;
  Platform::Ref<RichTextLinkHandler> m_LinkHandler;
  RQTools::Event<const std::string&>::Token m_LinkToken = 0;
};

}  // namespace DEZuri
