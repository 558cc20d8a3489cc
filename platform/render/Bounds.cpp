#include "platform/render/Bounds.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Platform {

namespace {

Vector3 Smaller(const Vector3& a, const Vector3& b) noexcept {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Larger(const Vector3& a, const Vector3& b) noexcept {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// True when neither the object nor any ancestor turns (a rotation without a vector part): each world
// coordinate of a point then follows from the same coordinate alone, through scales and positions.
bool AxisAligned(const GameObject& object) noexcept {
  for (const GameObject* level = &object; level != nullptr; level = level->Parent().Get()) {
    const Quaternion& rotation = level->LocalRotation();
    if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f) return false;
  }
  return true;
}

}  // namespace

Bounds Bounds::FromMinMax(const Vector3& a, const Vector3& b) noexcept {
  const Vector3 low = Smaller(a, b);
  const Vector3 high = Larger(a, b);
  return {(low + high) * 0.5f, (high - low) * 0.5f};
}

bool Bounds::Contains(const Vector3& point) const noexcept {
  const Vector3 low = Min();
  const Vector3 high = Max();
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
         point.z <= high.z;
}

void Bounds::Encapsulate(const Vector3& point) noexcept {
  if (Contains(point)) return;
  *this = FromMinMax(Smaller(Min(), point), Larger(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) noexcept {
  if (Contains(other.Min()) && Contains(other.Max())) return;
  *this = FromMinMax(Smaller(Min(), other.Min()), Larger(Max(), other.Max()));
}

Bounds WorldBoundsOfBox(const GameObject& object, const Bounds& local) noexcept {
  const Vector3 low = local.Min();
  const Vector3 high = local.Max();
  // Unturned, every corner's coordinates are those of the lowest or of the highest corner, placed.
  if (AxisAligned(object)) return Bounds::FromMinMax(object.TransformPoint(low), object.TransformPoint(high));
  // The corners' lowest and highest world coordinates, turned into a box once, so that rounding in
  // the centre and extents is not piled up corner after corner.
  Vector3 worldLow = object.TransformPoint(low);
  Vector3 worldHigh = worldLow;
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 point{(corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                        (corner & 4) != 0 ? high.z : low.z};
    const Vector3 world = object.TransformPoint(point);
    worldLow = Smaller(worldLow, world);
    worldHigh = Larger(worldHigh, world);
  }
  return Bounds::FromMinMax(worldLow, worldHigh);
}

}  // namespace Platform
