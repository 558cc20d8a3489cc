/*
 * Passes debug shapes to the current backend while at least one pass is open. The colour and the
 * count of open passes are shared by all calls: Send reads both, and Pass objects raise and lower
 * the count.
 */
#include "platform/render/Gizmos.h"

#include "platform/device/Backend.h"
#include "platform/device/DebugShape.h"
#include "platform/device/Time.h"

namespace Platform {

namespace {

constexpr Color c_White{1.0f, 1.0f, 1.0f, 1.0f};

Color s_Color = c_White;
int s_OpenPasses = 0;

void Send(EDebugShape kind, const Vector3& from, const Vector3& to, float radius) {
  if (s_OpenPasses == 0) return;
  Backend::Current().DrawDebugShape({kind, s_Color, from, to, radius, Time::FrameCount()});
}

}  // namespace

Color Gizmos::GetColor() noexcept {
  return s_Color;
}

void Gizmos::SetColor(const Color& color) noexcept {
  s_Color = color;
}

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
  Send(EDebugShape::Line, from, to, 0.0f);
}

void Gizmos::DrawSphere(const Vector3& center, float radius) {
  Send(EDebugShape::Sphere, center, {}, radius);
}

void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
  Send(EDebugShape::WireSphere, center, {}, radius);
}

bool Gizmos::IsDrawing() noexcept {
  return s_OpenPasses > 0;
}

Gizmos::Pass::Pass() noexcept {
  // The count is tested before it is raised, so a nested pass keeps the current colour.
  if (s_OpenPasses++ == 0) s_Color = c_White;
}

Gizmos::Pass::~Pass() {
  // A Reset during a pass has already zeroed the count; going to -1 would get past the check in
  // Send.
  if (s_OpenPasses > 0) --s_OpenPasses;
}

void Gizmos::Reset() noexcept {
  s_Color = c_White;
  s_OpenPasses = 0;
}

}  // namespace Platform
