/*
 * Fits a rectangle to the preferred size of a rich text. Refresh looks up the text and both
 * rectangles and keeps them as handles; from then on OnFrame runs RefreshInternal, which compares
 * the current state with what the last completed pass stored. On a difference it measures the
 * text, limits the result with the four bound methods, adds Padding and writes the controlled
 * axes. The bound methods also decide the wrapping width, so an override of them changes both
 * measuring and limiting.
 */
#include "game/ui/TextSizer.h"

#include <string>
#include <utility>

#include "game/data/EnumField.h"
#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {
namespace {

using Platform::UI::EAxis;
using Platform::UI::RectTransform;

// Limits `value` to [low, high] as the engine's clamp does: below `low` gives `low`, else above
// `high` gives `high`, so crossed bounds give an answer instead of undefined behaviour.
float Limit(float value, float low, float high) noexcept {
  // With crossed bounds of 10 and 3, a value of 5 gives 10 and a value of 12 gives 3. An infinite
  // `high` never cuts anything off.
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// Sizes closer than this (squared distance) count as equal.
constexpr float c_SameSizeSqr = 9.99999944e-11f;

}  // namespace

// Looked up anew at each call, while the sizing pass works with the handle kept by Refresh. After
// SetText, the new object therefore counts only once Refresh has run.
Platform::Ref<Platform::UI::RichText> TextSizer::Text() const {
  const Platform::GameObject* object = m_TextObject.Get();
  return object != nullptr ? object->GetScript<Platform::UI::RichText>() : Platform::Ref<Platform::UI::RichText>{};
}

// Uses the handle kept by Refresh and otherwise looks the rectangle up, so the bounds can be asked
// for before the first Refresh. Without a rectangle the size is zero, and an uncontrolled bound
// becomes minus Padding.
Platform::Vector2 TextSizer::OwnSize() const {
  if (m_SelfRectTransform) return m_SelfRectTransform->Size();
  const Platform::ObjectRef self = GameObject();
  const auto rect = self ? RectTransform::Of(*self) : Platform::Ref<RectTransform>{};
  return rect ? rect->Size() : Platform::Vector2{};
}

// On an uncontrolled axis this equals MaxX: an own width of 200 with a Padding of 20 gives 180 for
// both, which pins the limited width to 180.
float TextSizer::MinX() const {
  return ControlsHorizontal(ControlAxes) ? MinSize.x : OwnSize().x - Padding.x;
}

float TextSizer::MinY() const {
  return ControlsVertical(ControlAxes) ? MinSize.y : OwnSize().y - Padding.y;
}

float TextSizer::MaxX() const {
  return ControlsHorizontal(ControlAxes) ? MaxSize.x : OwnSize().x - Padding.x;
}

float TextSizer::MaxY() const {
  return ControlsVertical(ControlAxes) ? MaxSize.y : OwnSize().y - Padding.y;
}

void TextSizer::Refresh(bool immediate) {
  // Stays set until a pass runs to its end, so a request made while the text or the own rectangle
  // is missing is not lost.
  m_ForceRefresh = true;
  m_Text = Text();
  m_IsTextNull = !m_Text;
  m_TextRectTransform = m_Text ? m_Text->GetRectTransform() : Platform::Ref<RectTransform>{};
  const Platform::ObjectRef self = GameObject();
  m_SelfRectTransform = self ? RectTransform::Of(*self) : Platform::Ref<RectTransform>{};
  if (immediate) RefreshInternal();
}

void TextSizer::OnFrame() {
  RQBehaviour::OnFrame();
  RefreshInternal();
}

void TextSizer::RefreshInternal() {
  if (m_IsTextNull || !m_Text || !m_SelfRectTransform) return;
  const std::string& content = m_Text->GetText();
  const Platform::Vector2 size = m_SelfRectTransform->Size();
  // The size test is on the squared distance, so it ignores differences below about 0.00001 units.
  // Padding, MinSize, MaxSize and ResizeTextObject are not compared: changing one of them at run
  // time needs a Refresh to show.
  if (content == m_LastText && Platform::SqrMagnitude(size - m_LastSize) < c_SameSizeSqr && !m_ForceRefresh &&
      ControlAxes == m_LastControlAxes)
    return;

  // Example for a controlled width with MinSize 50, MaxSize 1000 and Padding 20: a preferred width
  // of 300 sets 320, one of 1200 is cut to 1000 and sets 1020, and one of 10 is raised to 50 and
  // sets 70.
  const Platform::Vector2 preferred = m_Text->PreferredSize(MaxX(), MaxY());
  const float width = Limit(preferred.x, MinX(), MaxX());
  const float height = Limit(preferred.y, MinY(), MaxY());
  if (ControlsHorizontal(ControlAxes)) {
    m_SelfRectTransform->SetSizeWithCurrentAnchors(EAxis::Horizontal, width + Padding.x);
    // The text's rectangle gets the same padded width as the own one, not the bare text width.
    if (ResizeTextObject && m_TextRectTransform)
      m_TextRectTransform->SetSizeWithCurrentAnchors(EAxis::Horizontal, width + Padding.x);
  }
  if (ControlsVertical(ControlAxes)) {
    m_SelfRectTransform->SetSizeWithCurrentAnchors(EAxis::Vertical, height + Padding.y);
    if (ResizeTextObject && m_TextRectTransform)
      m_TextRectTransform->SetSizeWithCurrentAnchors(EAxis::Vertical, height + Padding.y);
  }

  m_LastText = content;
  // Read back after the writes, so that the resize done here does not look like an outside change
  // at the next frame.
  m_LastSize = m_SelfRectTransform->Size();
  m_ForceRefresh = false;
  m_LastControlAxes = ControlAxes;
}

void TextSizer::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<TextSizer> options;
  options.Fields = {
      {"Text", ScriptTypes::Property(&TextSizer::SetText)},
      {"ResizeTextObject", ScriptTypes::Member(&TextSizer::ResizeTextObject)},
      {"Padding", ScriptTypes::Member(&TextSizer::Padding)},
      {"MaxSize", ScriptTypes::Member(&TextSizer::MaxSize)},
      {"MinSize", ScriptTypes::Member(&TextSizer::MinSize)},
      {"ControlAxes", EnumField(&TextSizer::ControlAxes)},
  };
  // Only the settings are copied. The handles and the last-pass values keep their defaults, so a
  // clone sizes nothing until its own Refresh.
  options.Clone = [](const TextSizer& from, TextSizer& to) {
    to.SetText(Platform::ScriptTypes::CloneReference(from.TextObject(), from, to));
    to.ResizeTextObject = from.ResizeTextObject;
    to.Padding = from.Padding;
    to.MaxSize = from.MaxSize;
    to.MinSize = from.MinSize;
    to.ControlAxes = from.ControlAxes;
  };
  ScriptTypes::Register<TextSizer>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
