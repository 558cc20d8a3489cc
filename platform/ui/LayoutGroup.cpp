/*
 * Places a layout group's children along one axis at a time, reports how large the group wants to
 * be, and sizes an object to its own content. Size queries run down the tree: Sizes asks ChildSize
 * for each child, which may ask LayoutPass::Size, and that reaches Sizes again when the child is
 * itself a group. Placement reads the group's own current rectangle and writes its children's, so
 * a parent has to be arranged before the groups inside it.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutPass.h"

namespace Platform::UI {

namespace {

float Along(const Vector2& v, EAxis axis) noexcept {
  return axis == EAxis::Horizontal ? v.x : v.y;
}

float& Along(Vector2& v, EAxis axis) noexcept {
  return axis == EAxis::Horizontal ? v.x : v.y;
}

// Puts `child` at `offset` from the parent rectangle's left (x) or top (y) edge, `size` long.
void PlaceChild(RectTransform& child, EAxis axis, float offset, float size) {
  // Each vector is copied, changed on one component and written back whole, so the other axis
  // keeps its values.
  Vector2 anchorMin = child.AnchorMin();
  Vector2 anchorMax = child.AnchorMax();
  Vector2 sizeDelta = child.SizeDelta();
  Vector2 anchored = child.AnchoredPosition();
  const float pivot = Along(child.Pivot(), axis);
  // Both anchors go to the same edge, so the anchor box has no length on this axis and the size
  // delta is the size itself. With y pointing up, the top edge is 1 and moving down is negative:
  // offset 10, size 40 and pivot 0.25 give x = 20 but y = -(10 + 30) = -40.
  const float edge = axis == EAxis::Horizontal ? 0.0f : 1.0f;
  Along(anchorMin, axis) = edge;
  Along(anchorMax, axis) = edge;
  Along(sizeDelta, axis) = size;
  Along(anchored, axis) =
      axis == EAxis::Horizontal ? offset + pivot * size : -(offset + (1.0f - pivot) * size);
  child.SetAnchorMin(anchorMin);
  child.SetAnchorMax(anchorMax);
  child.SetSizeDelta(sizeDelta);
  child.SetAnchoredPosition(anchored);
}

}  // namespace

// --- LayoutGroup ----------------------------------------------------------------------------------------

std::vector<ObjectRef> LayoutGroup::LaidOutChildren() const {
  std::vector<ObjectRef> children;
  const ObjectRef object = GameObject();
  if (!object) return children;
  for (const ObjectRef& child : object->Children()) {
    if (child && child->ActiveInHierarchy() && RectTransform::Of(*child)) children.push_back(child);
  }
  return children;
}

float LayoutGroup::ChildSize(const ::Platform::GameObject& child, EAxis axis, bool preferred) const {
  // A child that fails this test counts with its rectangle's current size, whichever of minimum or
  // preferred was asked for.
  if (ChildControl(axis) && LayoutPass::HasLayoutElement(child))
    return LayoutPass::Size(child, axis, preferred);
  const Ref<RectTransform> rect = RectTransform::Of(child);
  return rect ? Along(rect->Size(), axis) : 0.0f;
}

// Children of 30 and 50 with spacing 10 and padding 5 on both sides give 100 along the stacking
// axis and 60 across it. Without children only the padding remains.
float LayoutGroup::Sizes(EAxis axis, bool preferred) const {
  const std::vector<ObjectRef> children = LaidOutChildren();
  float total = 0.0f;
  for (const ObjectRef& child : children) {
    const float size = ChildSize(*child, axis, preferred);
    total = axis == m_StackAxis ? total + size : std::max(total, size);
  }
  if (axis == m_StackAxis && children.size() > 1)
    total += m_Spacing * static_cast<float>(children.size() - 1);
  return PaddingBefore(axis) + total + PaddingAfter(axis);
}

float LayoutGroup::AlignmentFraction(EAxis axis) const noexcept {
  const int alignment = static_cast<int>(m_ChildAlignment);
  // The enum numbers a three by three grid row by row: MiddleRight is 5, so 5 % 3 = 2 gives 1
  // across and 5 / 3 = 1 gives 0.5 down.
  const int step = axis == EAxis::Horizontal ? alignment % 3 : alignment / 3;
  return 0.5f * static_cast<float>(std::clamp(step, 0, 2));
}

void LayoutGroup::ArrangeChildren(EAxis axis) {
  const ObjectRef object = GameObject();
  const Ref<RectTransform> own = object ? RectTransform::Of(*object) : Ref<RectTransform>{};
  if (!own) return;
  const std::vector<ObjectRef> children = LaidOutChildren();
  if (children.empty()) return;
  const float inner = Along(own->Size(), axis) - PaddingBefore(axis) - PaddingAfter(axis);
  const bool control = ChildControl(axis);
  const bool expand = ChildForceExpand(axis) && control;
  const float align = AlignmentFraction(axis);

  std::vector<float> sizes;
  sizes.reserve(children.size());
  for (const ObjectRef& child : children) {
    float size = ChildSize(*child, axis, true);
    // Without expand, the floor of 0 keeps padding larger than the rectangle from turning the
    // limit negative.
    if (axis != m_StackAxis && control && LayoutPass::HasLayoutElement(*child))
      size = expand ? inner : std::min(size, std::max(inner, 0.0f));
    sizes.push_back(size);
  }

  if (axis != m_StackAxis) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      const Ref<RectTransform> rect = RectTransform::Of(*children[i]);
      if (rect) PlaceChild(*rect, axis, PaddingBefore(axis) + (inner - sizes[i]) * align, sizes[i]);
    }
    return;
  }

  // The early return on an empty list keeps the unsigned size() - 1 from wrapping.
  float total = m_Spacing * static_cast<float>(children.size() - 1);
  for (const float size : sizes)
    total += size;
  std::size_t growing = 0;
  for (const ObjectRef& child : children)
    growing += LayoutPass::HasLayoutElement(*child) ? 1 : 0;
  // With inner 300, sizes 100 and 60 and spacing 10, total is 170, so two growing children gain 65
  // each. Testing growing avoids a division by zero.
  if (expand && inner > total && growing > 0) {
    const float share = (inner - total) / static_cast<float>(growing);
    for (std::size_t i = 0; i < children.size(); ++i)
      if (LayoutPass::HasLayoutElement(*children[i])) sizes[i] += share;
    total = inner;
  }
  // After sharing, the difference is 0 and the alignment has no effect. When the children overflow
  // it is negative, so centred children spill out equally at both ends.
  float offset = PaddingBefore(axis) + (inner - total) * align;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Ref<RectTransform> rect = RectTransform::Of(*children[i]);
    if (rect) PlaceChild(*rect, axis, offset, sizes[i]);
    offset += sizes[i] + m_Spacing;
  }
}

// --- ContentSizeFitter ----------------------------------------------------------------------------------

void ContentSizeFitter::Fit(EAxis axis) {
  const EFitMode fit = axis == EAxis::Horizontal ? m_HorizontalFit : m_VerticalFit;
  if (fit == EFitMode::Unconstrained) return;
  const ObjectRef object = GameObject();
  const Ref<RectTransform> rect = object ? RectTransform::Of(*object) : Ref<RectTransform>{};
  if (!rect) return;
  // A non-empty rect implies that object was found, so it can be dereferenced here.
  rect->SetSizeWithCurrentAnchors(axis, LayoutPass::Size(*object, axis, fit == EFitMode::PreferredSize));
}

}  // namespace Platform::UI
