#pragma once
// ScreenDevice: conversions between screen fractions, pixels and world units, and keeping objects on
// screen (static, stateless).
// Invariants: the screen size W x H in pixels is read from Platform::Screen on every call; nothing
// is kept. Rectangles are (x min, y min, width, height) in pixels; the immediate-mode debug controls
// are laid out with the fraction forms of CreateRect. Screen points are the camera's: pixels from
// the bottom left, z the depth (Platform::Camera). Nothing given is kept past the call. Main thread
// only.
// Failures: the unit conversions work for orthographic cameras only (below); the grid form of
// CreateRect refuses bad input with a red Error line and the empty rectangle; a missing object or
// camera in a placement operation throws Platform::MissingObjectError.

#include "platform/base/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace RQTools::EngineGUI {

class ScreenDevice {
 public:
  using Vector2 = Platform::Vector2;
  using Vector3 = Platform::Vector3;
  using Rect = Platform::Rect;
  using CameraRef = Platform::Ref<Platform::Camera>;

  ScreenDevice() = delete;

  // --- Rectangles -----------------------------------------------------------------------------------
  // (W * left, H * top, W * width, H * height).
  static Rect CreateRect(float left, float top, float width, float height);
  // The cell `btnIdx` (counted from 0 on each axis) of a grid of `btnCount` cells laid over the area
  // at `areaOffset` of size `areaSize`, with `spaceBetweenButtons` around and between the cells, all
  // in screen fractions. Per axis: spaceLost = (count + 1) * space, cell = (size - spaceLost) / count,
  // start = cell * idx + (idx + 1) * space + offset; the result is CreateRect(start.x, start.y,
  // cell.x * btnScale.x, cell.y * btnScale.y). Refused, in this order: a count below 1, an index not
  // below its count, spacing that uses the whole area up (size <= spaceLost); each logged on Error
  // with the reason and both vectors.
  static Rect CreateRect(const Vector2& btnIdx, const Vector2& btnCount, const Vector2& areaOffset,
                         const Vector2& areaSize, const Vector2& spaceBetweenButtons);
  static Rect CreateRect(const Vector2& btnIdx, const Vector2& btnCount, const Vector2& areaOffset,
                         const Vector2& areaSize, const Vector2& spaceBetweenButtons,
                         const Vector2& btnScale);
  // Edges included on all four sides (unlike Rect::Contains).
  static bool IsInRect(const Rect& rect, const Vector2& pos);

  // --- Units (orthographic cameras) -----------------------------------------------------------------
  // Without a camera (an empty or destroyed handle) they answer 1 ((1, 1, 1) for vectors) whatever the
  // argument; a perspective camera throws std::invalid_argument. A height of 0 gives 0 from
  // MeterToPixel and a non-finite result from PixelToMeter, as a float division does.
  // meter * height / (2 * OrthographicSize), per component; `height` is H when not given.
  static Vector3 MeterToPixel(const Vector3& meter, const CameraRef& cam);
  static Vector3 MeterToPixel(const Vector3& meter, const CameraRef& cam, float height);
  static float MeterToPixel(float meter, const CameraRef& cam);
  static float MeterToPixel(float meter, const CameraRef& cam, float height);
  // pixel * (2 * OrthographicSize) / height, per component; `height` is H when not given.
  static Vector3 PixelToMeter(const Vector3& pixel, const CameraRef& cam);
  static Vector3 PixelToMeter(const Vector3& pixel, const CameraRef& cam, float height);
  static float PixelToMeter(float pixel, const CameraRef& cam);
  static float PixelToMeter(float pixel, const CameraRef& cam, float height);

  // --- Keeping objects on screen (they move the object's world position) ----------------------------
  // When the object's screen point s lies outside [0, W] x [0, H] (edges count as inside), s is
  // clamped into it at the same depth and the object moved to that world point; otherwise nothing.
  static void CheckScreenPosition(const Platform::ObjectRef& t, const CameraRef& cam);
  // The same for the renderer's object, acting when the box s +- h (h the x and y extents of the
  // renderer's world bounds, taken as they are) crosses an edge; then only the centre s is clamped.
  static void CheckScreenPosition(const Platform::Ref<Platform::Renderer>& r, const CameraRef& cam);
  // Moves the object to the world point of the screen centre (W / 2, H / 2) at its current depth.
  static void SetToCenter(const Platform::ObjectRef& t, const CameraRef& cam);
};

}  // namespace RQTools::EngineGUI
