#pragma once
// ILayoutElement: what a script tells the layout pass about the size its object would like: a
// minimum and a preferred size along each axis, in the units of the object's own rectangle.
//
// Invariants: the layout pass (LayoutPass.h) asks the horizontal sizes first, then, after it has set
// the widths, the vertical ones, so a height may depend on the current width (wrapped text). An
// object's sizes are the largest that its enabled elements give; an object without one has 0. An
// element whose sizes change calls LayoutRevision::MarkLayout (or LayoutRevision::Set) when they do:
// a settled layout is not run again until the layout count moves.
// Ownership: an interface only. Main thread only. Failures: none.

namespace Platform::UI {

class ILayoutElement {
 public:
  virtual float MinWidth() const { return 0.0f; }
  virtual float PreferredWidth() const = 0;
  virtual float MinHeight() const { return 0.0f; }
  virtual float PreferredHeight() const = 0;

 protected:
  ILayoutElement() = default;
  ILayoutElement(const ILayoutElement&) = default;
  ILayoutElement& operator=(const ILayoutElement&) = default;
  virtual ~ILayoutElement() = default;
};

}  // namespace Platform::UI
