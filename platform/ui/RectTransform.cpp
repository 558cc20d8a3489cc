#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"

namespace Platform::UI {

namespace {

Rect ScreenRectangle() {
  return Rect{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 Min(const Rect& r) noexcept {
  return {r.x, r.y};
}

Vector2 Extent(const Rect& r) noexcept {
  return {r.width, r.height};
}

float& Along(Vector2& v, EAxis axis) noexcept {
  return axis == EAxis::Horizontal ? v.x : v.y;
}

float Undo(float value, float factor) noexcept {
  return factor != 0.0f ? value / factor : 0.0f;
}

// The RectTransform of the direct parent, when there is one.
Ref<RectTransform> ParentTransform(const GameObject& object) {
  const ObjectRef parent = object.Parent();
  return parent ? RectTransform::Of(*parent) : Ref<RectTransform>{};
}

}  // namespace

bool RectTransform::IsRootCanvas() const {
  const ObjectRef object = GameObject();
  if (!object) return false;
  const Ref<Canvas> canvas = object->GetScript<Canvas>();
  return canvas && canvas->IsRootCanvas();
}

Rect RectTransform::ParentRect() const {
  const ObjectRef object = GameObject();
  if (!object || IsRootCanvas()) return ScreenRectangle();
  const Ref<RectTransform> parent = ParentTransform(*object);
  return parent ? parent->GetRect() : ScreenRectangle();
}

Vector2 RectTransform::Size() const {
  if (IsRootCanvas()) return Extent(ScreenRectangle());
  const Rect parent = ParentRect();
  const Vector2 anchorBox = Scale(m_AnchorMax - m_AnchorMin, Extent(parent));
  return anchorBox + m_SizeDelta;
}

Rect RectTransform::GetRect() const {
  const Vector2 size = Size();
  const Vector2 min = -Scale(m_Pivot, size);
  return Rect{min.x, min.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(EAxis axis, float size) {
  const Rect parent = ParentRect();
  Vector2 anchorBox = Scale(m_AnchorMax - m_AnchorMin, Extent(parent));
  Along(m_SizeDelta, axis) = size - Along(anchorBox, axis);
}

Vector2 RectTransform::LocalPivotPosition() const {
  const Rect parent = ParentRect();
  if (IsRootCanvas()) return Min(parent) + Scale(m_Pivot, Extent(parent));
  const Vector2 anchorMin = Min(parent) + Scale(m_AnchorMin, Extent(parent));
  const Vector2 anchorMax = Min(parent) + Scale(m_AnchorMax, Extent(parent));
  return anchorMin + Scale(anchorMax - anchorMin, m_Pivot) + m_AnchoredPosition;
}

Vector2 RectTransform::ParentScale() const {
  const ObjectRef object = GameObject();
  if (!object || IsRootCanvas()) return Vector2::One;
  const Ref<RectTransform> parent = ParentTransform(*object);
  return parent ? parent->Frame().Scale : Vector2::One;
}

RectTransform::ScreenFrame RectTransform::Frame() const {
  const ObjectRef object = GameObject();
  ScreenFrame parentFrame;
  if (object && !IsRootCanvas()) {
    if (const Ref<RectTransform> parent = ParentTransform(*object)) parentFrame = parent->Frame();
  }
  ScreenFrame frame;
  frame.Origin = parentFrame.Origin + Scale(parentFrame.Scale, LocalPivotPosition());
  const Vector2 own = object && !IsRootCanvas() ? ToVector2(object->LocalScale()) : Vector2::One;
  frame.Scale = Scale(parentFrame.Scale, own);
  return frame;
}

Rect RectTransform::ScreenRect() const {
  const ScreenFrame frame = Frame();
  const Rect local = GetRect();
  const Vector2 a = frame.Origin + Scale(frame.Scale, Min(local));
  const Vector2 b = frame.Origin + Scale(frame.Scale, Min(local) + Extent(local));
  const float x = std::min(a.x, b.x);
  const float y = std::min(a.y, b.y);
  return Rect{x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y};
}

Vector2 RectTransform::LocalToScreenPoint(const Vector2& local) const {
  const ScreenFrame frame = Frame();
  return frame.Origin + Scale(frame.Scale, local);
}

Vector2 RectTransform::ScreenToLocalPoint(const Vector2& screen) const {
  const ScreenFrame frame = Frame();
  const Vector2 offset = screen - frame.Origin;
  return {Undo(offset.x, frame.Scale.x), Undo(offset.y, frame.Scale.y)};
}

}  // namespace Platform::UI
