/*
 * Turns a click on a rich text into an event carrying the id of the link that was hit. OnBegin
 * caches the text and the camera, and OnPointerClick uses both for the hit test, so a canvas or
 * render mode changed later is not picked up.
 */
#include "game/ui/RichTextLinkHandler.h"

#include <cstddef>
#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

void RichTextLinkHandler::OnBegin() {
  const Platform::ObjectRef self = GameObject();
  if (!self) return;
  m_RichText = self->GetScript<Platform::UI::RichText>();
  m_Canvas = Platform::UI::Canvas::NearestCanvas(*self);
  // Stays empty for an overlay canvas, which is drawn directly in screen coordinates and needs no
  // camera to map the click position.
  m_Camera = {};
  if (m_Canvas && m_Canvas->RenderMode() != Platform::UI::Canvas::ERenderMode::ScreenSpaceOverlay)
    m_Camera = m_Canvas->WorldCamera();
}

void RichTextLinkHandler::OnPointerClick(const Platform::UI::PointerEventData& data) {
  const Platform::UI::RichText* text = m_RichText.Get();
  if (text == nullptr) return;
  const int link = text->FindIntersectingLink(data.Position, m_Camera);
  // Covers both a miss, given as a negative index, and an index beyond the list, before Links() is
  // indexed below.
  if (link < 0 || static_cast<std::size_t>(link) >= text->Links().size()) return;
  // A copy: a handler may change the text, and with it the list of links.
  const std::string id = text->Links()[static_cast<std::size_t>(link)].Id;
  m_OnLinkClicked.Raise(id);
}

void RichTextLinkHandler::RegisterScriptType() {
  Platform::ScriptTypeOptions<RichTextLinkHandler> options;
  // Copies nothing on purpose: a clone looks up its own text, canvas and camera in OnBegin, and
  // starts without the original's subscribers.
  options.Clone = [](const RichTextLinkHandler&, RichTextLinkHandler&) {};
  Platform::ScriptTypes::Register<RichTextLinkHandler>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
