/*
 * Looks up a graphic's rectangle and canvas anew on each call and answers the hit test from them,
 * checking the graphic's own flags first, then its nearest canvas, and the screen rectangle last.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

Ref<RectTransform> Graphic::GetRectTransform() const {
  const ObjectRef object = GameObject();
  return object ? RectTransform::Of(*object) : Ref<RectTransform>{};
}

Ref<Canvas> Graphic::GetCanvas() const {
  const ObjectRef object = GameObject();
  return object ? Canvas::NearestCanvas(*object) : Ref<Canvas>{};
}

bool Graphic::IsHitBy(const Vector2& screen) const {
  const ObjectRef object = GameObject();
  if (!object || !m_RaycastTarget || !Enabled() || !object->ActiveInHierarchy()) return false;
  const Ref<Canvas> canvas = GetCanvas();
  if (!canvas || !canvas->IsEnabledInHierarchy()) return false;
  const Ref<RectTransform> rect = GetRectTransform();
  return rect && rect->ContainsScreenPoint(screen);
}

void Image::SetFillAmount(float amount) noexcept {
  // std::clamp would let NaN through, since both its comparisons are false, hence the separate
  // check.
  m_FillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace Platform::UI
