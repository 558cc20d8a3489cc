// GameObject's placement: local values, and the world values composed through the chain of ancestors.

#include <cmath>

#include "platform/scene/GameObject.h"

namespace Platform {

namespace {

constexpr Vector3 c_Axes[3] = {Vector3::Right, Vector3::Up, Vector3::Forward};

// Undoes a scale; a zero component maps to 0 rather than dividing by it.
Vector3 Unscale(const Vector3& v, const Vector3& scale) noexcept {
  const auto undo = [](float value, float factor) { return factor != 0.0f ? value / factor : 0.0f; };
  return {undo(v.x, scale.x), undo(v.y, scale.y), undo(v.z, scale.z)};
}

float Component(const Vector3& v, int axis) noexcept {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// False for a rotation without a vector part (Identity or its negative), which turns nothing: the
// rotation's arithmetic would give the vector back (up to the sign of a zero), so it is skipped.
bool Turns(const Quaternion& rotation) noexcept {
  return rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f;
}

}  // namespace

void GameObject::SetLocalRotation(const Quaternion& rotation) noexcept {
  const float length = std::sqrt(Dot(rotation, rotation));
  m_LocalRotation = std::fabs(length - 1.0f) <= c_UnitTolerance ? rotation : Normalized(rotation);
}

// --- World values ---------------------------------------------------------------------------------------

Vector3 GameObject::WorldPosition() const noexcept {
  return m_Parent != nullptr ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void GameObject::SetWorldPosition(const Vector3& position) noexcept {
  SetLocalPosition(m_Parent != nullptr ? m_Parent->InverseTransformPoint(position) : position);
}

Quaternion GameObject::WorldRotation() const noexcept {
  Quaternion rotation = m_LocalRotation;
  for (const GameObject* object = m_Parent; object != nullptr; object = object->m_Parent)
    rotation = object->m_LocalRotation * rotation;
  return rotation;
}

void GameObject::SetWorldRotation(const Quaternion& rotation) noexcept {
  SetLocalRotation(m_Parent != nullptr ? Inverse(m_Parent->WorldRotation()) * rotation : rotation);
}

Vector3 GameObject::LossyScale() const noexcept {
  if (m_Parent == nullptr) return m_LocalScale;
  // The diagonal of R^-1 * M, with R the world rotation and M the world rotation-and-scale.
  const Quaternion undo = Inverse(WorldRotation());
  float scale[3] = {};
  for (int axis = 0; axis < 3; ++axis)
    scale[axis] = Component(undo * TransformVector(c_Axes[axis]), axis);
  return {scale[0], scale[1], scale[2]};
}

// --- Between the object's space and the world -----------------------------------------------------------

Vector3 GameObject::TransformPoint(const Vector3& point) const noexcept {
  Vector3 result = point;
  for (const GameObject* object = this; object != nullptr; object = object->m_Parent) {
    const Vector3 scaled = Scale(object->m_LocalScale, result);
    result = object->m_LocalPosition + (Turns(object->m_LocalRotation) ? object->m_LocalRotation * scaled : scaled);
  }
  return result;
}

Vector3 GameObject::InverseTransformPoint(const Vector3& point) const noexcept {
  const Vector3 inParent = m_Parent != nullptr ? m_Parent->InverseTransformPoint(point) : point;
  return Unscale(Inverse(m_LocalRotation) * (inParent - m_LocalPosition), m_LocalScale);
}

Vector3 GameObject::TransformVector(const Vector3& vector) const noexcept {
  Vector3 result = vector;
  for (const GameObject* object = this; object != nullptr; object = object->m_Parent)
    result = object->m_LocalRotation * Scale(object->m_LocalScale, result);
  return result;
}

Vector3 GameObject::InverseTransformVector(const Vector3& vector) const noexcept {
  const Vector3 inParent = m_Parent != nullptr ? m_Parent->InverseTransformVector(vector) : vector;
  return Unscale(Inverse(m_LocalRotation) * inParent, m_LocalScale);
}

Vector3 GameObject::TransformDirection(const Vector3& direction) const noexcept {
  return WorldRotation() * direction;
}

Vector3 GameObject::InverseTransformDirection(const Vector3& direction) const noexcept {
  return Inverse(WorldRotation()) * direction;
}

// --- Keeping the world placement across a change of parent ----------------------------------------------

GameObject::WorldPose GameObject::CaptureWorldPose() const noexcept {
  WorldPose pose{WorldPosition(), WorldRotation(), {}};
  for (int axis = 0; axis < 3; ++axis)
    pose.Axes[axis] = TransformVector(c_Axes[axis]);
  return pose;
}

void GameObject::RestoreWorldPose(const WorldPose& pose) noexcept {
  SetWorldPosition(pose.Position);
  SetWorldRotation(pose.Rotation);
  // The local rotation-and-scale that gives the kept axes is P^-1 * M (P the new parent's); its scale
  // along each local axis is the diagonal of LocalRotation^-1 * P^-1 * M.
  const Quaternion undo = Inverse(m_LocalRotation);
  float scale[3] = {};
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 local =
        m_Parent != nullptr ? m_Parent->InverseTransformVector(pose.Axes[axis]) : pose.Axes[axis];
    scale[axis] = Component(undo * local, axis);
  }
  SetLocalScale({scale[0], scale[1], scale[2]});
}

}  // namespace Platform
