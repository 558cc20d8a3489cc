#pragma once
// RichTextLinkHandler: a plain scene script that reports the id of the rich-text link the player
// clicked on its object. At its first frame it takes its object's rich text, the nearest canvas at or
// above the object and that canvas's event camera (none without a canvas or for a screen-overlay
// canvas). No content fields.
// Ownership: the engine owns the script; its event owns its handlers (subscribe with a token or an
// owner and unsubscribe before the subscriber goes). Main thread only.
// Failures: none of its own: a click before the first frame, or without a rich text, finds no link.

#include <string>

#include "platform/base/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/Script.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RichText.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class RichTextLinkHandler : public Platform::Script, public Platform::UI::IPointerClickHandler {
  RQ_TYPE_NAME(DEZuri, RichTextLinkHandler)

 public:
  using LinkClickedEvent = RQTools::Event<const std::string&>;

  RichTextLinkHandler() = default;

  // Raised with the id of the clicked link.
  LinkClickedEvent& OnLinkClicked() noexcept { return m_OnLinkClicked; }

  // Looks, through that camera, for the link of the text under the point where the pointer was
  // released (the mouse or the finger that clicked); a link found raises OnLinkClicked.
  void OnPointerClick(const Platform::UI::PointerEventData& data) override;

  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnBegin() override;

 private:
  Platform::Ref<Platform::UI::RichText> m_RichText;
  Platform::Ref<Platform::UI::Canvas> m_Canvas;
  Platform::Ref<Platform::Camera> m_Camera;
  LinkClickedEvent m_OnLinkClicked;
};

}  // namespace DEZuri
