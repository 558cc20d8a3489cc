/*
 * Turns screen fractions into pixel rectangles, scales lengths between world units and pixels, and
 * moves objects back onto the screen. The grid form of CreateRect computes a cell in fractions and
 * passes it to the plain form, which alone multiplies by the screen size. The unit conversions
 * share one camera check and two opposite factors. The placement functions project the object's
 * world position to a screen point, change x and y there, and project back with the depth kept.
 */
#include "toolkit/core/engine/ScreenDevice.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/device/Screen.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"

namespace RQTools::EngineGUI {

namespace {

float ScreenWidth() {
  return static_cast<float>(Platform::Screen::Width());
}

float ScreenHeight() {
  return static_cast<float>(Platform::Screen::Height());
}

// Gives the grid checks one shared exit: it logs the reason with the two vectors that were
// compared and returns the empty rectangle, so a caller can return the result directly.
Platform::Rect RefuseGrid(std::string_view reason, const Platform::Vector2& a, const Platform::Vector2& b) {
  RQLog::LogRed(LogCategory::c_Error,
                std::string(reason) + Value(a).ToString() + " / " + Value(b).ToString());
  return {};
}

// The camera, checked to be orthographic; null without one.
const Platform::Camera* OrthographicCamera(const ScreenDevice::CameraRef& cam) {
  // Get is used instead of dereferencing the handle, so a missing camera comes back as null and
  // each conversion can answer with its own neutral value.
  const Platform::Camera* camera = cam.Get();
  if (camera != nullptr && !camera->Orthographic()) throw std::invalid_argument("camera is not ortho");
  return camera;
}

// The factor from world units to pixels; the camera refuses any size that is not finite and above 0.
float PixelsPerMeter(const Platform::Camera& camera, float height) {
  // An orthographic size is half the visible height in world units, hence the doubling: size 5 on
  // a height of 1080 gives 1080 / 10 = 108 pixels per unit.
  return height / (2.0f * camera.OrthographicSize());
}

float MetersPerPixel(const Platform::Camera& camera, float height) {
  // The reciprocal of PixelsPerMeter for the same camera and height, so converting there and back
  // returns the starting value up to rounding: size 5 and height 1080 give 10 / 1080, about
  // 0.00926 units per pixel.
  return 2.0f * camera.OrthographicSize() / height;
}

Platform::Vector3 ClampedToScreen(const Platform::Vector3& screen) {
  // The depth passes through unclamped because the way back to world space needs it. On a 1920 x
  // 1080 screen (-50, 1200, 10) becomes (0, 1080, 10).
  return {std::clamp(screen.x, 0.0f, ScreenWidth()), std::clamp(screen.y, 0.0f, ScreenHeight()), screen.z};
}

}  // namespace

// --- Rectangles ----------------------------------------------------------------------------------------

Platform::Rect ScreenDevice::CreateRect(float left, float top, float width, float height) {
  const float w = ScreenWidth();
  const float h = ScreenHeight();
  // Horizontal values scale with the width and vertical ones with the height, so equal fractions
  // are square only on a square screen: 0.1 by 0.1 on 1920 x 1080 is 192 by 108 pixels.
  return {w * left, h * top, w * width, h * height};
}

Platform::Rect ScreenDevice::CreateRect(const Vector2& btnIdx, const Vector2& btnCount,
                                        const Vector2& areaOffset, const Vector2& areaSize,
                                        const Vector2& spaceBetweenButtons) {
  return CreateRect(btnIdx, btnCount, areaOffset, areaSize, spaceBetweenButtons, Vector2::One);
}

Platform::Rect ScreenDevice::CreateRect(const Vector2& btnIdx, const Vector2& btnCount,
                                        const Vector2& areaOffset, const Vector2& areaSize,
                                        const Vector2& spaceBetweenButtons, const Vector2& btnScale) {
  // Written as negations so that a NaN anywhere is refused too.
  if (!(btnCount.x >= 1.0f) || !(btnCount.y >= 1.0f))
    return RefuseGrid("btnCount.x < 1.0f || btnCount.y < 1.0f - ", btnIdx, btnCount);
  // The count is checked before this, so an index of 0 always passes here. Indexes run from 0,
  // which makes 3 the last whole one for a count of 4.
  if (!(btnIdx.x < btnCount.x) || !(btnIdx.y < btnCount.y))
    return RefuseGrid("btnIdx.x >= btnCount.x || btnIdx.y >= btnCount.y - ", btnIdx, btnCount);
  // A row of n cells has n + 1 gaps, counting both outer edges: 4 columns with a spacing of 0.02
  // lose 5 * 0.02 = 0.1 of the area's width.
  const Vector2 spaceLost = Platform::Scale(btnCount + Vector2::One, spaceBetweenButtons);
  if (!(areaSize.x > spaceLost.x) || !(areaSize.y > spaceLost.y))
    return RefuseGrid("areaSpaceLost.x >= areaSize.x || areaSpaceLost.y >= areaSize.y - ", spaceLost,
                      areaSize);
  // btnCount is at least 1 on both axes here.
  const Vector2 cell{(areaSize.x - spaceLost.x) / btnCount.x, (areaSize.y - spaceLost.y) / btnCount.y};
  // Before cell i lie i cells and i + 1 gaps. With an area width of 1, 4 columns, spacing 0.02 and
  // offset 0, a cell is 0.9 / 4 = 0.225 wide and cell 1 starts at 0.225 + 2 * 0.02 = 0.265.
  const float left = cell.x * btnIdx.x + (btnIdx.x + 1.0f) * spaceBetweenButtons.x + areaOffset.x;
  const float top = cell.y * btnIdx.y + (btnIdx.y + 1.0f) * spaceBetweenButtons.y + areaOffset.y;
  // The scale changes only the size, after the start is fixed, so a button grows or shrinks from
  // its minimum corner and its neighbours stay where they are.
  return CreateRect(left, top, cell.x * btnScale.x, cell.y * btnScale.y);
}

bool ScreenDevice::IsInRect(const Rect& rect, const Vector2& pos) {
  // Since the edges count, a point on the border shared by two touching rectangles lies in both. A
  // NaN coordinate fails the comparisons and gives false.
  return pos.x >= rect.x && pos.x <= rect.XMax() && pos.y >= rect.y && pos.y <= rect.YMax();
}

// --- Units ---------------------------------------------------------------------------------------------

Platform::Vector3 ScreenDevice::MeterToPixel(const Vector3& meter, const CameraRef& cam) {
  return MeterToPixel(meter, cam, ScreenHeight());
}

// This is a pure scale with no camera position in it, so it suits sizes and offsets, not the
// screen point of a world position. The z component is scaled as well.
Platform::Vector3 ScreenDevice::MeterToPixel(const Vector3& meter, const CameraRef& cam, float height) {
  const Platform::Camera* camera = OrthographicCamera(cam);
  if (camera == nullptr) return Vector3::One;
  return meter * PixelsPerMeter(*camera, height);
}

float ScreenDevice::MeterToPixel(float meter, const CameraRef& cam) {
  return MeterToPixel(meter, cam, ScreenHeight());
}

float ScreenDevice::MeterToPixel(float meter, const CameraRef& cam, float height) {
  // The check runs before any arithmetic, so a perspective camera throws whatever the length or
  // height.
  const Platform::Camera* camera = OrthographicCamera(cam);
  if (camera == nullptr) return 1.0f;
  return meter * PixelsPerMeter(*camera, height);
}

Platform::Vector3 ScreenDevice::PixelToMeter(const Vector3& pixel, const CameraRef& cam) {
  return PixelToMeter(pixel, cam, ScreenHeight());
}

Platform::Vector3 ScreenDevice::PixelToMeter(const Vector3& pixel, const CameraRef& cam, float height) {
  const Platform::Camera* camera = OrthographicCamera(cam);
  if (camera == nullptr) return Vector3::One;
  // The height must be the one used for the opposite conversion, or a round trip does not return
  // the starting value.
  return pixel * MetersPerPixel(*camera, height);
}

float ScreenDevice::PixelToMeter(float pixel, const CameraRef& cam) {
  return PixelToMeter(pixel, cam, ScreenHeight());
}

float ScreenDevice::PixelToMeter(float pixel, const CameraRef& cam, float height) {
  const Platform::Camera* camera = OrthographicCamera(cam);
  if (camera == nullptr) return 1.0f;
  return pixel * MetersPerPixel(*camera, height);
}

// --- Keeping objects on screen -------------------------------------------------------------------------

void ScreenDevice::CheckScreenPosition(const Platform::ObjectRef& t, const CameraRef& cam) {
  // Both handles are dereferenced before anything is changed, so a missing object or camera throws
  // with the object still in place.
  Platform::GameObject& object = *t;
  const Platform::Camera& camera = *cam;
  const Vector3 screen = camera.WorldToScreenPoint(object.WorldPosition());
  // Returning early leaves a visible object's position untouched; projecting it there and back
  // could shift it by rounding on every call.
  if (screen.x >= 0.0f && screen.x <= ScreenWidth() && screen.y >= 0.0f && screen.y <= ScreenHeight()) return;
  object.SetWorldPosition(camera.ScreenToWorldPoint(ClampedToScreen(screen)));
}

void ScreenDevice::CheckScreenPosition(const Platform::Ref<Platform::Renderer>& r, const CameraRef& cam) {
  const Platform::Renderer& renderer = *r;
  Platform::GameObject& object = *renderer.GameObject();
  const Platform::Camera& camera = *cam;
  // The tested box is centred on the object's own position; the bounds supply only its half sizes.
  const Vector3 screen = camera.WorldToScreenPoint(object.WorldPosition());
  const Vector3 half = renderer.WorldBounds().extents;
  const bool crossesEdge = screen.x - half.x < 0.0f || screen.x + half.x > ScreenWidth() ||
                           screen.y - half.y < 0.0f || screen.y + half.y > ScreenHeight();
  if (!crossesEdge) return;
  object.SetWorldPosition(camera.ScreenToWorldPoint(ClampedToScreen(screen)));
}

void ScreenDevice::SetToCenter(const Platform::ObjectRef& t, const CameraRef& cam) {
  Platform::GameObject& object = *t;
  const Platform::Camera& camera = *cam;
  // The depth has to be read before the move, since the new world point is built from it: on a
  // 1920 x 1080 screen the target is (960, 540, depth), which keeps the object as far from the
  // camera as it was.
  const float depth = camera.WorldToScreenPoint(object.WorldPosition()).z;
  object.SetWorldPosition(camera.ScreenToWorldPoint({ScreenWidth() * 0.5f, ScreenHeight() * 0.5f, depth}));
}

}  // namespace RQTools::EngineGUI
