/*
 * Scrolls a content rectangle behind a viewport and reports where it stands as a fraction per
 * axis. Setting a position and dragging take the same path: read the position, move the content
 * through PlaceContent, then let NotifyIfMoved compare and invoke the event. NotifyIfChanged
 * detects moves made by other means by comparing with m_LastPosition, which each notification
 * check updates. A drag needs OnBeginDrag first, as OnDrag measures from the start it records.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace Platform::UI {

namespace {

float Get(const Vector2& v, int axis) noexcept {
  return axis == 0 ? v.x : v.y;
}

float& Get(Vector2& v, int axis) noexcept {
  return axis == 0 ? v.x : v.y;
}

Vector2 MinOf(const Rect& r) noexcept {
  return {r.x, r.y};
}

Vector2 SizeOf(const Rect& r) noexcept {
  return {r.width, r.height};
}

float Clamp01(float value) noexcept {
  // std::clamp would hand a NaN back unchanged, so it is turned into 0 first.
  return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

Ref<RectTransform> ScrollRect::ContentTransform() const {
  const ::Platform::GameObject* content = m_Content.Get();
  return content != nullptr ? RectTransform::Of(*content) : Ref<RectTransform>{};
}

Ref<RectTransform> ScrollRect::ViewportTransform() const {
  // Without a viewport of its own, the scroll rect's own object serves as one.
  const ::Platform::GameObject* viewport = m_Viewport ? m_Viewport.Get() : GameObject().Get();
  return viewport != nullptr ? RectTransform::Of(*viewport) : Ref<RectTransform>{};
}

Vector2 ScrollRect::NormalizedPosition() const {
  const Ref<RectTransform> content = ContentTransform();
  const Ref<RectTransform> viewport = ViewportTransform();
  if (!content || !viewport) return Vector2::Zero;
  const Rect c = content->ScreenRect();
  const Rect v = viewport->ScreenRect();
  Vector2 position;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = Get(SizeOf(c), axis) - Get(SizeOf(v), axis);
    const float offset = Get(MinOf(v), axis) - Get(MinOf(c), axis);
    // With content 300 long, a viewport of 100 and the content's minimum edge 50 below the
    // viewport's, this is 50 / 200 = 0.25. Content that fits has nothing to divide by and reports
    // 0 or 1.
    Get(position, axis) = hidden > 0.0f ? Clamp01(offset / hidden) : (offset > 0.0f ? 1.0f : 0.0f);
  }
  return position;
}

void ScrollRect::PlaceContent(int axis, float min) {
  const Ref<RectTransform> content = ContentTransform();
  const Ref<RectTransform> viewport = ViewportTransform();
  if (!content || !viewport) return;
  const Rect c = content->ScreenRect();
  const Rect v = viewport->ScreenRect();
  const float hidden = Get(SizeOf(c), axis) - Get(SizeOf(v), axis);
  // Content that fits is left where it is; a negative extent would also give std::clamp a lower
  // bound above its upper one.
  if (!(hidden > 0.0f)) return;
  const float viewMin = Get(MinOf(v), axis);
  // Keeps the viewport covered: with viewMin 100 and hidden 200, the minimum edge stays within
  // -100 and 100.
  const float target = std::clamp(min, viewMin - hidden, viewMin);
  const float scale = Get(content->ParentScale(), axis);
  if (scale == 0.0f) return;
  Vector2 anchored = content->AnchoredPosition();
  // The distance is in screen units and the anchored position in the parent's, so 30 pixels at
  // scale 2 add 15.
  Get(anchored, axis) += (target - Get(MinOf(c), axis)) / scale;
  content->SetAnchoredPosition(anchored);
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  const Vector2 before = NormalizedPosition();
  const Ref<RectTransform> content = ContentTransform();
  const Ref<RectTransform> viewport = ViewportTransform();
  if (content && viewport) {
    for (int axis = 0; axis < 2; ++axis) {
      const Rect c = content->ScreenRect();
      const Rect v = viewport->ScreenRect();
      const float hidden = Get(SizeOf(c), axis) - Get(SizeOf(v), axis);
      // The inverse of NormalizedPosition: 0.25 of 200 hidden puts the minimum edge 50 below the
      // viewport's.
      PlaceContent(axis, Get(MinOf(v), axis) - Clamp01(Get(position, axis)) * hidden);
    }
  }
  NotifyIfMoved(before);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
  SetNormalizedPosition({position, VerticalNormalizedPosition()});
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
  SetNormalizedPosition({HorizontalNormalizedPosition(), position});
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  const Ref<RectTransform> content = ContentTransform();
  if (!content) return;
  m_DragStart = DragStart{data.PressPosition, MinOf(content->ScreenRect())};
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!m_DragStart) return;
  const Vector2 before = NormalizedPosition();
  // Measured from the press, not the last event, so clamping at an edge adds up no error.
  const Vector2 moved = data.Position - m_DragStart->Pointer;
  if (m_Horizontal) PlaceContent(0, m_DragStart->ContentMin.x + moved.x);
  if (m_Vertical) PlaceContent(1, m_DragStart->ContentMin.y + moved.y);
  NotifyIfMoved(before);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  (void)data;
  m_DragStart.reset();
}

// `before` is a copy on purpose of the call in NotifyIfChanged: a reference to m_LastPosition
// would be overwritten before the comparison.
void ScrollRect::NotifyIfMoved(Vector2 before) {
  const Vector2 position = NormalizedPosition();
  // Stored before the event, so a handler that calls NotifyIfChanged does not report the same move
  // again.
  m_LastPosition = position;
  if (position != before) m_OnValueChanged.Invoke(GameObject(), position);
}

void ScrollRect::NotifyIfChanged() {
  const Vector2 position = NormalizedPosition();
  if (!m_LastPosition) {
    m_LastPosition = position;  // the first look: the starting position, no change yet
    return;
  }
  NotifyIfMoved(*m_LastPosition);
}

}  // namespace Platform::UI
