#pragma once
// The layout controllers: LayoutGroup, the base of HorizontalLayoutGroup and VerticalLayoutGroup
// (children placed one after the other), and ContentSizeFitter (an object sized to its own content).
// The layout pass (LayoutPass.h) runs them.
//
// Invariants of the groups: the children laid out are the direct children active in the hierarchy that
// have a RectTransform, in child order. Inside the group's rectangle less the padding they follow each
// other from the left (horizontal) or the top (vertical), Spacing() apart, the block aligned by
// ChildAlignment(). A placed child's anchors on the axis are set to the parent's left (x) or top (y)
// edge, its size delta to its size and its anchored position so its rectangle stands where it belongs.
// Every setter that changes a value moves the layout count (LayoutRevision.h).
// Ownership: scripts like any other. Main thread only. Failures: none are reported.

#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayoutRevision.h"
#include "platform/scene/Script.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace Platform::UI {

enum class EChildAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class LayoutGroup : public Script, public ILayoutElement {
  PLATFORM_UI_TYPE_NAME(LayoutGroup)

 public:
  // (left, right, top, bottom)
  const Vector4& Padding() const noexcept { return m_Padding; }
  void SetPadding(const Vector4& padding) noexcept { LayoutRevision::Set(m_Padding, padding); }
  float Spacing() const noexcept { return m_Spacing; }
  void SetSpacing(float spacing) noexcept { LayoutRevision::Set(m_Spacing, spacing); }
  EChildAlignment ChildAlignment() const noexcept { return m_ChildAlignment; }
  void SetChildAlignment(EChildAlignment alignment) noexcept {
    LayoutRevision::Set(m_ChildAlignment, alignment);
  }
  // On an axis the group controls (both by default), a child with a layout element (LayoutElement.h)
  // takes its preferred size, across the stacking axis at most the inner size; others keep their size.
  bool ChildControl(EAxis axis) const noexcept { return m_ChildControl[Index(axis)]; }
  void SetChildControl(EAxis axis, bool control) noexcept {
    LayoutRevision::Set(m_ChildControl[Index(axis)], control);
  }
  // With control too: along the stacking axis the room left is shared out equally among the children
  // with a layout element; across it a controlled child takes the whole inner size.
  bool ChildForceExpand(EAxis axis) const noexcept { return m_ChildForceExpand[Index(axis)]; }
  void SetChildForceExpand(EAxis axis, bool expand) noexcept {
    LayoutRevision::Set(m_ChildForceExpand[Index(axis)], expand);
  }
  // The axis children follow each other along.
  EAxis StackAxis() const noexcept { return m_StackAxis; }

  // Places the children along `axis` (LayoutPass.h calls it, the horizontal axis first).
  void ArrangeChildren(EAxis axis);

  // As a layout element: the padding plus the children's sizes as they would be laid out, summed with
  // the spacing along the stacking axis, the largest across.
  float MinWidth() const override { return Sizes(EAxis::Horizontal, false); }
  float PreferredWidth() const override { return Sizes(EAxis::Horizontal, true); }
  float MinHeight() const override { return Sizes(EAxis::Vertical, false); }
  float PreferredHeight() const override { return Sizes(EAxis::Vertical, true); }

 protected:
  explicit LayoutGroup(EAxis stackAxis) noexcept : m_StackAxis(stackAxis) {}

 private:
  static int Index(EAxis axis) noexcept { return axis == EAxis::Horizontal ? 0 : 1; }
  std::vector<ObjectRef> LaidOutChildren() const;
  float ChildSize(const ::Platform::GameObject& child, EAxis axis, bool preferred) const;
  float Sizes(EAxis axis, bool preferred) const;
  float PaddingBefore(EAxis axis) const noexcept {
    return axis == EAxis::Horizontal ? m_Padding.x : m_Padding.z;
  }
  float PaddingAfter(EAxis axis) const noexcept {
    return axis == EAxis::Horizontal ? m_Padding.y : m_Padding.w;
  }
  // The alignment's place along `axis` as a fraction: 0 left or top, 1 right or bottom.
  float AlignmentFraction(EAxis axis) const noexcept;

  EAxis m_StackAxis;
  Vector4 m_Padding;
  float m_Spacing = 0.0f;
  EChildAlignment m_ChildAlignment = EChildAlignment::UpperLeft;
  bool m_ChildControl[2] = {true, true};
  bool m_ChildForceExpand[2] = {false, false};
};

class HorizontalLayoutGroup : public LayoutGroup {
  PLATFORM_UI_TYPE_NAME(HorizontalLayoutGroup)

 public:
  HorizontalLayoutGroup() noexcept : LayoutGroup(EAxis::Horizontal) {}
};

class VerticalLayoutGroup : public LayoutGroup {
  PLATFORM_UI_TYPE_NAME(VerticalLayoutGroup)

 public:
  VerticalLayoutGroup() noexcept : LayoutGroup(EAxis::Vertical) {}
};

// On each axis whose fit is not Unconstrained it sets its rectangle's size along the axis (anchors
// kept) to the largest minimum or preferred size of its object's own layout elements (0 without any).
class ContentSizeFitter : public Script {
  PLATFORM_UI_TYPE_NAME(ContentSizeFitter)

 public:
  enum class EFitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  ContentSizeFitter() = default;

  EFitMode HorizontalFit() const noexcept { return m_HorizontalFit; }
  void SetHorizontalFit(EFitMode fit) noexcept { LayoutRevision::Set(m_HorizontalFit, fit); }
  EFitMode VerticalFit() const noexcept { return m_VerticalFit; }
  void SetVerticalFit(EFitMode fit) noexcept { LayoutRevision::Set(m_VerticalFit, fit); }

  // Sizes the rectangle along `axis` (LayoutPass.h calls it).
  void Fit(EAxis axis);

 private:
  EFitMode m_HorizontalFit = EFitMode::Unconstrained;
  EFitMode m_VerticalFit = EFitMode::Unconstrained;
};

}  // namespace Platform::UI
