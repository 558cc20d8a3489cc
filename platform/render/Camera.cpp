/*
 * Converts points between world, viewport and screen space as seen from the camera's object, and
 * guards the projection settings those conversions rely on. Every route between world and screen
 * passes through viewport fractions: the screen step only scales by the pixel size, while the
 * world step applies the pose and the view's half height and half width at the point's depth. The
 * setters store a value only after its range check, so the projection code reads the fields
 * without testing them again. Rays reuse the viewport step at the near plane's depth.
 */
#include "platform/render/Camera.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/device/Console.h"
#include "platform/device/Screen.h"
#include "platform/render/RenderPass.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Platform {

namespace {

// a / b, or 0 when b is 0: the settings and the screen keep every divisor here above 0, this only
// keeps the promise when they do not.
float Ratio(float a, float b) noexcept {
  return b != 0.0f ? a / b : 0.0f;
}

// The shortest text that reads back as `value`, with "." as decimal point whatever the locale.
std::string NumberText(float value) {
  // The shortest form of a float fits well within 32 characters, so the conversion cannot run out
  // of room. to_chars writes no terminating zero, hence the string is built up to result.ptr.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Infinity would pass the comparison alone; isfinite keeps it out. NaN fails both tests.
bool IsPositive(float value) noexcept {
  return std::isfinite(value) && value > 0.0f;
}

}  // namespace

// --- The enabled cameras --------------------------------------------------------------------------------

void Camera::Render() { RenderPass::RenderCamera(*this); }

std::vector<Ref<Camera>> Camera::AllCameras() {
  std::vector<Ref<Camera>> cameras;
  const auto found = Scene::ActiveScripts<Camera>();
  for (const Ref<Camera>& camera : *found) {
    if (camera->Enabled()) cameras.push_back(camera);
  }
  return cameras;
}

Ref<Camera> Camera::Main() {
  for (const Ref<Camera>& camera : AllCameras()) {
    if (camera->Name() == c_MainCameraName) return camera;
  }
  return {};
}

// --- Projection -----------------------------------------------------------------------------------------

void Camera::SetOrthographicSize(float size) {
  if (!IsPositive(size)) {
    Refuse("orthographic size", size);
    return;
  }
  m_OrthographicSize = size;
}

void Camera::SetFieldOfView(float degrees) {
  // The upper bound is strict because at 180 degrees the half angle is 90, where the tangent in
  // HalfHeightAt has no finite value.
  if (!IsPositive(degrees) || !(degrees < 180.0f)) {
    Refuse("field of view", degrees);
    return;
  }
  m_FieldOfView = degrees;
}

void Camera::SetNearClipPlane(float distance) {
  if (!IsPositive(distance)) {
    Refuse("near clip plane", distance);
    return;
  }
  m_NearClipPlane = distance;
}

void Camera::SetFarClipPlane(float distance) {
  if (!IsPositive(distance)) {
    Refuse("far clip plane", distance);
    return;
  }
  m_FarClipPlane = distance;
}

void Camera::Refuse(std::string_view setting, float value) const {
  Console::Write(ELogLevel::Error,
                 "Camera '" + Name() + "': " + std::string(setting) + " " + NumberText(value) +
                     " is out of range; kept as it was",
                 GameObject());
}

Rect Camera::PixelRect() const {
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Camera::Aspect() const {
  return Ratio(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

Camera::Pose Camera::ViewPose() const noexcept {
  // The type is written in full because inside the class the plain name GameObject finds the
  // inherited method.
  const ::Platform::GameObject* object = GameObject().Get();
  if (object == nullptr) return {};
  return {object->WorldPosition(), object->WorldRotation()};
}

float Camera::HalfHeightAt(float depth) const noexcept {
  if (m_Orthographic) return m_OrthographicSize;
  // Dividing by 360 rather than 180 halves the angle while turning it into radians: 60 degrees
  // gives pi / 6, whose tangent is about 0.577, so at depth 10 the half height is about 5.77. A
  // negative depth gives a negative half height, which is what mirrors points behind the camera.
  const double halfAngle = static_cast<double>(m_FieldOfView) * std::numbers::pi / 360.0;
  return static_cast<float>(std::tan(halfAngle)) * depth;
}

// --- Conversions ----------------------------------------------------------------------------------------

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Pose pose = ViewPose();
  const Vector3 local = Inverse(pose.Rotation) * (world - pose.Position);
  float projected = local.z;
  // Only the divisor is clamped: the z returned below stays the true depth. A tiny negative depth
  // also becomes the positive minimum.
  if (std::fabs(projected) < c_MinDepth) projected = c_MinDepth;
  const float halfHeight = HalfHeightAt(projected);
  const float halfWidth = halfHeight * Aspect();
  return {0.5f + Ratio(local.x, 2.0f * halfWidth), 0.5f + Ratio(local.y, 2.0f * halfHeight), local.z};
}

Vector3 Camera::ViewportToLocal(const Vector3& viewport) const {
  // In perspective a depth of 0 makes both halves 0, so any finite x and y then give the camera's
  // own position.
  const float halfHeight = HalfHeightAt(viewport.z);
  const float halfWidth = halfHeight * Aspect();
  return {(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Pose pose = ViewPose();
  return pose.Position + pose.Rotation * ViewportToLocal(viewport);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect pixels = PixelRect();
  return {Ratio(screen.x - pixels.x, pixels.width), Ratio(screen.y - pixels.y, pixels.height), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect pixels = PixelRect();
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Pose pose = ViewPose();
  // The near distance replaces the given z. Its setter keeps it above 0, so this is never the zero
  // vector and has a direction to normalise.
  const Vector3 onNear = ViewportToLocal({viewport.x, viewport.y, m_NearClipPlane});
  // Orthographic rays are parallel to the forward; perspective ones leave the camera's position, so
  // their direction is the point on the near plane seen from there.
  const Vector3 direction = m_Orthographic ? Vector3::Forward : Normalized(onNear);
  // The origin is a point, so it is rotated and moved; the direction is only rotated.
  return {pose.Position + pose.Rotation * onNear, pose.Rotation * direction};
}

}  // namespace Platform
