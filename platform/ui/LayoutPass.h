#pragma once
// LayoutPass: the interface's layout, run by the engine once a frame after the late frame (and by
// Canvas::ForceUpdateCanvases), and the size queries layout controllers share.
//
// The pass, for every root canvas active in the hierarchy, over the objects active in the hierarchy
// below it: for the horizontal axis, then the vertical one: (1) children before parents, each enabled
// ContentSizeFitter sizes its object; (2) parents before children, each enabled layout group places its
// children. Then every RectTransform of the tree gets its local position (x, y; z kept) from its
// anchors. Sizes are asked on demand through the tree, so a fitter sees its children's sizes as the
// groups below will make them, and heights are asked after the widths are set.
// Invariants: running it twice in a row changes nothing the second time, so after a pass that changed
// nothing (LayoutRevision.h) passes return at once until the count moves. Main thread only.
// Failures: exceptions escaping a layout controller are logged at error level and the pass goes on.

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {

class LayoutPass {
 public:
  LayoutPass() = delete;

  static void Run();

  // Whether an enabled script of `object` is a layout element.
  static bool HasLayoutElement(const GameObject& object);
  // The largest minimum or preferred size the object's enabled layout elements give along `axis`
  // (0 without any).
  static float Size(const GameObject& object, EAxis axis, bool preferred);
};

}  // namespace Platform::UI
