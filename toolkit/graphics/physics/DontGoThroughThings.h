#pragma once
// DontGoThroughThings: a scene script that keeps a fast rigid body from passing through thin
// obstacles between two physics steps. Each physics step (in OnPhysicsStep, before the step moves the
// body) it casts a ray ahead of the body along its velocity, counts the steps left before the body
// reaches what the ray hits and, with continuous correction on, puts the body back just in front of
// an obstacle it would cross in this step.
// Ownership: reads the Rigidbody and Collider on its own object through handles. Main thread only.
// Failures: a body without a collider is logged on Error at Initialize and keeps the extents at 0.

#include "platform/base/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {

class DontGoThroughThings : public RQBehaviour {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, DontGoThroughThings)

  static constexpr int c_DefaultLayerMask = 16777215;  // layers 0 to 23
  static constexpr float c_RayLength = 1000.0f;

  DontGoThroughThings() = default;

  float SkinWidth() const noexcept { return m_SkinWidth; }
  void SetSkinWidth(float skinWidth) noexcept { m_SkinWidth = skinWidth; }
  bool CCD() const noexcept { return m_CCD; }
  void SetCCD(bool ccd) noexcept { m_CCD = ccd; }
  int LayerMask() const noexcept { return m_LayerMask; }
  void SetLayerMask(int layerMask) noexcept { m_LayerMask = layerMask; }
  // -3 before the first measure, -2 without an active rigid body (none, asleep or kinematic), -1 when
  // the ray hits nothing, else the whole steps to the hit; kept while the body barely moves (squared
  // speed <= 0.001).
  int FramesBeforeCollision() const noexcept { return m_FramesBeforeCollision; }
  float MinimumExtent() const noexcept { return m_MinimumExtent; }
  float PartialExtent() const noexcept { return m_PartialExtent; }

  // Measures the extents from the collider beside `body`, once, before the first frame: the minimum
  // extent is the smallest half size of the collider's world bounds, the partial one that times
  // (1 - SkinWidth).
  void Initialize(const Platform::Ref<Platform::Rigidbody>& body);

 protected:
  void OnBegin() override;
  void OnPhysicsStep() override;

 private:
  void LaunchRay();

  float m_MinimumExtent = 0.0f;
  float m_PartialExtent = 0.0f;
  float m_SkinWidth = 0.1f;
  int m_LayerMask = c_DefaultLayerMask;
  bool m_CCD = false;
  int m_FramesBeforeCollision = -3;
};

}  // namespace RQTools
