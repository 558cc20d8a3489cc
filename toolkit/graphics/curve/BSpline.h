#pragma once
// BSpline: a uniform quadratic B-spline through a chain of control points (the children of a scene
// object, or a given list), sampled at a fixed number of points per segment, measured, followed step
// by step by another object, and drawn as debug shapes in the editor.
// Invariants: a curve needs more than two control points (m_CanCompute); without them the length is 0
// and the starting point (0, 0, 0). The curve is built once (IsInitialized), by a factory or when the
// script first runs; the debug drawing reads the points and computes the curve again each time.
// Ownership: a scene script on its object; the control points are read from the children of the
// object or of m_Spline (held by handle). Main thread only.
// Failures: Warning lines, as each operation says; nothing throws.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools::Spline {

class BSpline : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Spline, BSpline)

 public:
  using Vector3 = Platform::Vector3;
  using ObjectRef = Platform::ObjectRef;

  RQ_NESTED_ENUM(RQTools.Spline.BSpline, EControlPoints, int, None = 0, ChildsOfAttached = 1,
                 ChildsOfTransform = 2, GivenCollection = 3)
  RQ_NESTED_ENUM(RQTools.Spline.BSpline, ECurveProperty, int, None = 0, Looped = 1, Clamped = 2)

  static constexpr int c_TargetFps = 60;
  static constexpr float c_TargetDt = 1.0f / 60.0f;
  static constexpr float c_PointRadius = 0.1f;

  // --- Factories: each adds a BSpline to `attachedTo`, sets it up, builds the curve and returns it ------
  // Only the component: the curve is built when the script first runs.
  static Platform::Ref<BSpline> Create(const ObjectRef& attachedTo);
  // The given points. The rotations are used (m_UseInheritedRotation set) only when there are as many as
  // points, else a Warning line and no rotations; no list at all is ignored silently.
  static Platform::Ref<BSpline> Create(const ObjectRef& attachedTo, std::vector<Vector3> controlPoints,
                                       int discretization, std::optional<std::vector<Vector3>> controlPointsRotation,
                                       bool useTrajectoryRotations, bool doLoop, bool doClamp, bool yIsForward);
  static Platform::Ref<BSpline> Create(const ObjectRef& attachedTo, std::vector<Vector3> controlPoints,
                                       int discretization, std::optional<std::vector<Vector3>> controlPointsRotation,
                                       bool useTrajectoryRotations, bool doLoop, bool doClamp);
  // No rotations, trajectory rotation on, neither looped nor clamped.
  static Platform::Ref<BSpline> Create(const ObjectRef& attachedTo, std::vector<Vector3> controlPoints,
                                       int discretization);
  // The children of `spline`.
  static Platform::Ref<BSpline> Create(const ObjectRef& attachedTo, const ObjectRef& spline, int discretization,
                                       bool useInheritedRotations, bool useTrajectoryRotations, bool doLoop,
                                       bool doClamp, bool yIsForward);
  static Platform::Ref<BSpline> Create(const ObjectRef& attachedTo, const ObjectRef& spline, int discretization,
                                       bool useInheritedRotations, bool useTrajectoryRotations, bool doLoop,
                                       bool doClamp);
  // Inherited and trajectory rotations on, neither looped nor clamped.
  static Platform::Ref<BSpline> Create(const ObjectRef& attachedTo, const ObjectRef& spline, int discretization);

  // --- Following and reading the curve ----------------------------------------------------------------
  // One movement step of `movingItem` after `lengthTraveled` along the curve; returns the new length
  // travelled. Without an item, a curve or a built curve: a Warning line naming which, and 0. From a
  // length of m_CurveLength on: m_CurveLength, the item left as it is. Otherwise A and B are the pair
  // of curve points whose running length first passes `lengthTraveled`;
  // the item moves by (B - A) * speed, cut short so that the length travelled does not pass B; its
  // rotation moves the share f = clamp(c_TargetDt / frame time * smoothRotation, 0, 1) (0 for a frame
  // time of 0 or less) of the way, component by component, to the rotation of the Euler angles
  // initialRotation + the trajectory angles (with m_UseTrajectoryRotation: looking along B - A, or with
  // m_YIsForward the world forward with B - A as up) + the inherited angles (with
  // m_UseInheritedRotation: the mean of the blended angles at A and B).
  float MoveAlongSpline(const ObjectRef& movingItem, const Vector3& initialRotation, float lengthTraveled,
                        float speed, float smoothRotation);
  // The first curve point; (0, 0, 0) when no curve can be computed or none was.
  Vector3 GetStartingPoint() const;
  // m_CurveLength; 0 when no curve can be computed.
  float GetCurveLength() const;
  bool IsInitialized() const noexcept { return m_Initialized; }

  // The weight B_k(t) of the degree-m uniform B-spline, in its explicit form
  // (m + 1) * sum over j = 0 .. m - k of (-1)^j (m + t - k - j)^m / (j! (m - j + 1)!).
  static float ComputeBSplineCoeff(int k, int m, float t);

  // --- Fields (set on the component, or by the factories) -----------------------------------------------
  // With N control points there are S = N - 2 segments on an open curve (from (P0 + P1) / 2 to
  // (P(N-2) + P(N-1)) / 2) and S + 2 on a looped or clamped one (segments -1 to S: closed, or from P0
  // to P(N-1)). Each segment gives D + 1 curve points at t = i / D, i = 0 to D (D the discretization,
  // at least 1: a smaller count is raised to 1 with a Warning line), so the joint of two segments
  // appears twice. A curve point is the sum of B_k(t) P[idx(s + k)], k = 0 to 2, with B_0 = (1 - t)^2
  // / 2, B_1 = (1 + 2t - 2t^2) / 2, B_2 = t^2 / 2; an index below 0 is N - 1 on a looped curve and 0
  // otherwise, one at N - 1 or beyond is N - 1 on a clamped curve, and any other is taken modulo N.
  bool m_DisplayOnOffMode = false;
  bool m_DisplayOnRuntime = false;
  bool m_DisplayBSplinePoints = true;
  bool m_DisplayControlLines = true;
  bool m_UseInheritedRotation = false;
  bool m_UseTrajectoryRotation = false;
  EControlPoints m_SplineIsFrom = EControlPoints::None;
  ObjectRef m_Spline;
  ECurveProperty m_CurveProperty = ECurveProperty::None;
  bool m_YIsForward = false;
  std::vector<Vector3> m_ControlPoints;
  std::vector<Vector3> m_ResultingVertices;
  std::vector<Vector3> m_ControlPointRotation;
  std::vector<Vector3> m_ResultingRotations;
  int m_DiscretizationPointsCount = 10;
  float m_CurveLength = 0.0f;
  int m_SegmentCount = 0;
  bool m_CanCompute = true;

 protected:
  void OnBegin() override;
  void OnDrawGizmos() override;

 private:
  static ECurveProperty PropertyFor(bool doLoop, bool doClamp);
  void InitializeBSpline();
  void InitializeControlPoints();
  void ComputeBSpline();
  Vector3 ComputeBSplineVertex(int segment, float t, Vector3* rotation) const;
  int ControlIndex(int c) const noexcept;
  void ComputeLength();

  bool m_Initialized = false;
};

}  // namespace RQTools::Spline
