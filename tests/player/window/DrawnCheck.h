#pragma once
// DrawnCheck: whether a captured frame of the window shows a scene object where the scene state puts
// it. A sprite renderer's rectangle is its sprite's corners through its camera (WorldToScreenPoint);
// an image's is its RectTransform's screen rectangle. Inside it, a grid of points (and the clicked
// point) must show the picture's pixel there tinted by the object's colour, within a tolerance for
// filtering (the range of the neighbouring texels); points over see-through texels are passed over.
// A sprite without picture must show the window's placeholder: an outline of one saturated colour
// along the rectangle's edges. No stored image is compared.
// Ownership: plain values; the image and the objects are the caller's. Main thread only.
// Failures: a check that fails says why in Detail.

#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/window/Window.h"

namespace RQTest {

struct DrawnCheck {
  std::string What;
  Platform::Rect Screen;  // where the scene state puts it
  bool PointInside = false;
  bool Placeholder = false;
  int Compared = 0;  // points over opaque texels (or outline points of a placeholder)
  int Matched = 0;
  std::string Detail;

  // The clicked point lies on the object and most compared points show what it draws there.
  bool Passed() const noexcept { return PointInside && Compared >= 3 && Matched * 3 >= Compared * 2; }
};

DrawnCheck CheckSprite(const Platform::Window::WindowImage& image, const Platform::Camera& camera,
                       const Platform::SpriteRenderer& sprite, Platform::Vector2 point);
DrawnCheck CheckImage(const Platform::Window::WindowImage& image, const Platform::UI::Image& control,
                      Platform::Vector2 point);

}  // namespace RQTest
