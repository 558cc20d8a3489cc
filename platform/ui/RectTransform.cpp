/*
 * Computes an interface object's rectangle and its place on the screen on demand, from its own
 * anchors, pivot and sizes and from its ancestors. Current keeps the rectangle in the parent's
 * space and CurrentFrame the screen origin and scale, each cached under its own revision count.
 * Both climb through the parent's public queries, so one call can refresh a whole chain of
 * ancestors. The remaining queries read these two caches, and the one setter here goes through
 * SetSizeDelta.
 */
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

// Each axis is undone on its own, so a zero scale on x still leaves y convertible.
float Undo(float value, float factor) noexcept {
  return factor != 0.0f ? value / factor : 0.0f;
}

// The RectTransform of the direct parent, when there is one.
Ref<RectTransform> ParentTransform(const GameObject& object) {
  // Only the direct parent is asked: a parent without a RectTransform ends the chain, even if an
  // object further up has one.
  const ObjectRef parent = object.Parent();
  return parent ? RectTransform::Of(*parent) : Ref<RectTransform>{};
}

}  // namespace

// The type is written with its full scope because the inherited GameObject() hides the name inside
// the class.
RectTransform::RectTransform() {
  // Its object's local position and scale feed the layout pass and the screen frame.
  if (::Platform::GameObject* object = GameObject().Get()) LayoutRevision::Watch(*object);
}

bool RectTransform::IsRootCanvas() const {
  const ObjectRef object = GameObject();
  if (!object) return false;
  const Ref<Canvas> canvas = object->GetScript<Canvas>();
  return canvas && canvas->IsRootCanvas();
}

const RectTransform::Computed& RectTransform::Current() const {
  const std::uint64_t revision = LayoutRevision::Layout();
  // A matching count means the kept values still hold, so repeated queries in one pass cost a
  // comparison instead of a climb through the ancestors.
  if (m_Computed.Revision == revision) return m_Computed;
  Computed computed;
  computed.Revision = revision;
  computed.RootCanvas = IsRootCanvas();
  const Rect screen = ScreenRectangle();
  if (computed.RootCanvas) {
    computed.Parent = screen;
    computed.Size = Extent(screen);
    // The screen's corner is (0, 0), so a pivot of (0.5, 0.5) on a 1920 by 1080 screen stands at
    // (960, 540).
    computed.LocalPivot = Min(screen) + Scale(m_Pivot, Extent(screen));
  } else {
    const ObjectRef object = GameObject();
    const Ref<RectTransform> parent = object ? ParentTransform(*object) : Ref<RectTransform>{};
    computed.Parent = parent ? parent->GetRect() : screen;
    const Vector2 extent = Extent(computed.Parent);
    // Anchors 0 and 1 in a parent 400 wide with size delta -20 give a width of 380. If that
    // parent's pivot is 0.5, its rectangle starts at -200, the anchors stand at -200 and 200, and
    // an own pivot of 0.5 lands at 0 plus the anchored position.
    computed.Size = Scale(m_AnchorMax - m_AnchorMin, extent) + m_SizeDelta;
    const Vector2 anchorMin = Min(computed.Parent) + Scale(m_AnchorMin, extent);
    const Vector2 anchorMax = Min(computed.Parent) + Scale(m_AnchorMax, extent);
    computed.LocalPivot = anchorMin + Scale(anchorMax - anchorMin, m_Pivot) + m_AnchoredPosition;
  }
  m_Computed = computed;
  return m_Computed;
}

const RectTransform::ComputedFrame& RectTransform::CurrentFrame() const {
  const std::uint64_t revision = LayoutRevision::Placement();
  if (m_ComputedFrame.Revision == revision) return m_ComputedFrame;
  const ObjectRef object = GameObject();
  const bool placedInParent = object && !Current().RootCanvas;
  // The default frame, origin (0, 0) and scale 1, stays in use for a root canvas and for an object
  // whose parent has no RectTransform.
  ScreenFrame parentFrame;
  if (placedInParent) {
    if (const Ref<RectTransform> parent = ParentTransform(*object)) parentFrame = parent->Frame();
  }
  ComputedFrame computed;
  computed.Revision = revision;
  computed.ParentScale = parentFrame.Scale;
  // The pivot is in the parent's space, so only the parent's scale applies: parent origin 100,
  // scale 2 and pivot 10 give 120.
  computed.Frame.Origin = parentFrame.Origin + Scale(parentFrame.Scale, Current().LocalPivot);
  // A root canvas ignores its object's local scale and keeps one pixel per unit.
  const Vector2 own = placedInParent ? ToVector2(object->LocalScale()) : Vector2::One;
  computed.Frame.Scale = Scale(parentFrame.Scale, own);
  m_ComputedFrame = computed;
  return m_ComputedFrame;
}

Rect RectTransform::ParentRect() const {
  return Current().Parent;
}

Vector2 RectTransform::Size() const {
  return Current().Size;
}

Rect RectTransform::GetRect() const {
  const Vector2 size = Size();
  const Vector2 min = -Scale(m_Pivot, size);
  return Rect{min.x, min.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(EAxis axis, float size) {
  const Rect parent = ParentRect();
  Vector2 anchorBox = Scale(m_AnchorMax - m_AnchorMin, Extent(parent));
  Vector2 delta = m_SizeDelta;
  // For a size of 150 over an anchor box of 100 the delta becomes 50. The pivot point does not
  // depend on the delta, so the rectangle grows around it.
  Along(delta, axis) = size - Along(anchorBox, axis);
  SetSizeDelta(delta);
}

Vector2 RectTransform::LocalPivotPosition() const {
  return Current().LocalPivot;
}

Vector2 RectTransform::ParentScale() const {
  return CurrentFrame().ParentScale;
}

RectTransform::ScreenFrame RectTransform::Frame() const {
  return CurrentFrame().Frame;
}

Rect RectTransform::ScreenRect() const {
  const ScreenFrame frame = Frame();
  const Rect local = GetRect();
  const Vector2 a = frame.Origin + Scale(frame.Scale, Min(local));
  const Vector2 b = frame.Origin + Scale(frame.Scale, Min(local) + Extent(local));
  // A negative scale swaps the corners, so they are sorted to keep width and height from going
  // negative: origin 100, scale -1 and local 0 to 50 give x = 50, width 50.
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
  // The origin comes off before the scale is undone, the reverse of LocalToScreenPoint: with
  // origin 100 and scale 2, screen 110 gives local 5.
  const Vector2 offset = screen - frame.Origin;
  return {Undo(offset.x, frame.Scale.x), Undo(offset.y, frame.Scale.y)};
}

}  // namespace Platform::UI
