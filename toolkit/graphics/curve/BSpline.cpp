/*
 * Samples a quadratic B-spline from control points into a list of vertices and moves objects along
 * the resulting polyline. Data runs in a fixed order: control points are collected, which also
 * sets m_SegmentCount and m_CanCompute, then sampled into vertices and rotations, then measured
 * into m_CurveLength. The factories that take points and OnBegin share one guarded build, while
 * the gizmo drawing repeats collection and sampling whenever it is switched on. The travelled
 * length is not stored here: the caller keeps it and passes it back on the next step.
 */
#include "toolkit/graphics/curve/BSpline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/device/Application.h"
#include "platform/device/Time.h"
#include "platform/math/Color.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/Gizmos.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools::Spline {

namespace {

using Platform::Quaternion;
using Platform::Vector3;

constexpr Platform::Color c_Yellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Platform::Color c_Red{1.0f, 0.0f, 0.0f, 1.0f};

void Warn(std::string_view text) {
  RQLog::Log(LogCategory::c_Warning, text);
}

// Used where the control points do not allow a curve; other warnings take the plain form.
void WarnRed(std::string_view text) {
  RQLog::LogRed(LogCategory::c_Warning, text);
}

// Gives 1 for 0 and 1, as the weight formula needs. The result is a double because an int would
// overflow from 13! on.
double Factorial(int n) {
  double f = 1.0;
  for (int i = 2; i <= n; ++i)
    f *= i;
  return f;
}

}  // namespace

// --- Factories -------------------------------------------------------------------------------------------

BSpline::ECurveProperty BSpline::PropertyFor(bool doLoop, bool doClamp) {
  if (doLoop && doClamp) {
    Warn("A curve can't be looped and clamped at the same time. Property set to None.");
    return ECurveProperty::None;
  }
  if (doLoop) return ECurveProperty::Looped;
  if (doClamp) return ECurveProperty::Clamped;
  return ECurveProperty::None;
}

Platform::Ref<BSpline> BSpline::Create(const ObjectRef& attachedTo) {
  return attachedTo->AddScript<BSpline>();
}

Platform::Ref<BSpline> BSpline::Create(const ObjectRef& attachedTo, std::vector<Vector3> controlPoints,
                                       int discretization, std::optional<std::vector<Vector3>> controlPointsRotation,
                                       bool useTrajectoryRotations, bool doLoop, bool doClamp, bool yIsForward) {
  Platform::Ref<BSpline> spline = attachedTo->AddScript<BSpline>();
  // An empty handle is passed on to the caller when the script could not be added.
  if (!spline) return spline;
  spline->m_SplineIsFrom = EControlPoints::GivenCollection;
  spline->m_DiscretizationPointsCount = discretization;
  spline->m_UseTrajectoryRotation = useTrajectoryRotations;
  spline->m_CurveProperty = PropertyFor(doLoop, doClamp);
  spline->m_YIsForward = yIsForward;
  if (controlPointsRotation) {
    // The sizes have to be compared before controlPoints is moved from further down.
    if (controlPointsRotation->size() == controlPoints.size()) {
      spline->m_ControlPointRotation = std::move(*controlPointsRotation);
      spline->m_UseInheritedRotation = true;
    } else {
      Warn("Create BSpline: Control points list and rotation list should have same length. Rotations will not be "
           "used.");
    }
  }
  spline->m_ControlPoints = std::move(controlPoints);
  // Must come last: the build runs once and reads the fields set above, so later changes to them
  // would not reach the curve.
  spline->InitializeBSpline();
  return spline;
}

Platform::Ref<BSpline> BSpline::Create(const ObjectRef& attachedTo, std::vector<Vector3> controlPoints,
                                       int discretization, std::optional<std::vector<Vector3>> controlPointsRotation,
                                       bool useTrajectoryRotations, bool doLoop, bool doClamp) {
  return Create(attachedTo, std::move(controlPoints), discretization, std::move(controlPointsRotation),
                useTrajectoryRotations, doLoop, doClamp, false);
}

Platform::Ref<BSpline> BSpline::Create(const ObjectRef& attachedTo, std::vector<Vector3> controlPoints,
                                       int discretization) {
  return Create(attachedTo, std::move(controlPoints), discretization, std::nullopt, true, false, false, false);
}

Platform::Ref<BSpline> BSpline::Create(const ObjectRef& attachedTo, const ObjectRef& spline, int discretization,
                                       bool useInheritedRotations, bool useTrajectoryRotations, bool doLoop,
                                       bool doClamp, bool yIsForward) {
  Platform::Ref<BSpline> created = attachedTo->AddScript<BSpline>();
  if (!created) return created;
  // With this source the points and rotations are read from the children during the build, so
  // neither list is filled here.
  created->m_SplineIsFrom = EControlPoints::ChildsOfTransform;
  created->m_Spline = spline;
  created->m_DiscretizationPointsCount = discretization;
  created->m_UseInheritedRotation = useInheritedRotations;
  created->m_UseTrajectoryRotation = useTrajectoryRotations;
  created->m_CurveProperty = PropertyFor(doLoop, doClamp);
  created->m_YIsForward = yIsForward;
  created->InitializeBSpline();
  return created;
}

Platform::Ref<BSpline> BSpline::Create(const ObjectRef& attachedTo, const ObjectRef& spline, int discretization,
                                       bool useInheritedRotations, bool useTrajectoryRotations, bool doLoop,
                                       bool doClamp) {
  return Create(attachedTo, spline, discretization, useInheritedRotations, useTrajectoryRotations, doLoop, doClamp,
                false);
}

Platform::Ref<BSpline> BSpline::Create(const ObjectRef& attachedTo, const ObjectRef& spline, int discretization) {
  return Create(attachedTo, spline, discretization, true, true, false, false, false);
}

// --- Life cycle ------------------------------------------------------------------------------------------

void BSpline::OnBegin() {
  RQBehaviour::OnBegin();
  InitializeBSpline();
}

void BSpline::InitializeBSpline() {
  // A factory may already have built the curve before the start call arrives; the flag keeps
  // OnBegin from building it again.
  if (m_Initialized) return;
  InitializeControlPoints();
  ComputeBSpline();
  // Set even when no curve could be computed, so the flag means the build was attempted;
  // m_CanCompute tells whether it succeeded.
  m_Initialized = true;
}

// --- Control points and curve ----------------------------------------------------------------------------

void BSpline::InitializeControlPoints() {
  if (m_SplineIsFrom == EControlPoints::ChildsOfAttached || m_SplineIsFrom == EControlPoints::ChildsOfTransform) {
    // The drawing code calls this repeatedly, so the lists are emptied first or the children would
    // pile up.
    m_ControlPoints.clear();
    m_ControlPointRotation.clear();
    const ObjectRef parent = m_SplineIsFrom == EControlPoints::ChildsOfAttached ? GameObject() : m_Spline;
    if (!parent) {
      WarnRed("No control point specified: can't compute B-Spline.");
      m_CanCompute = false;
      return;
    }
    for (const ObjectRef& child : parent->Children()) {
      // World positions are copied, so children that move later do not change a curve already
      // built.
      m_ControlPoints.push_back(child->WorldPosition());
      m_ControlPointRotation.push_back(Platform::EulerAngles(child->WorldRotation()));
    }
  } else if (m_SplineIsFrom != EControlPoints::GivenCollection) {
    WarnRed("No control point specified: can't compute B-Spline.");
    m_CanCompute = false;
    return;
  }
  // Every three neighbouring points form a segment: 5 points give 3. ComputeBSpline relies on this
  // count being current.
  m_SegmentCount = static_cast<int>(m_ControlPoints.size()) - 2;
  // Assigned both ways, so a later call with enough points clears an earlier failure.
  m_CanCompute = m_ControlPoints.size() > 2;
  if (!m_CanCompute) WarnRed("Not enough control points: can't compute B-Spline.");
}

// For m = 2 and t = 0.5 the weights for k = 0, 1, 2 come out as 0.125, 0.75 and 0.125. They add up
// to 1, which keeps a curve point within the span of its three control points.
float BSpline::ComputeBSplineCoeff(int k, int m, float t) {
  double sum = 0.0;
  for (int j = 0; j <= m - k; ++j) {
    const double sign = j % 2 == 0 ? 1.0 : -1.0;
    sum += sign * std::pow(static_cast<double>(m) + t - k - j, m) / (Factorial(j) * Factorial(m - j + 1));
  }
  return static_cast<float>((m + 1) * sum);
}

// Maps the overhanging indices of the extra end segments. With 5 points, segment -1 reads -1, 0,
// 1, which becomes 4, 0, 1 when looped and 0, 0, 1 when clamped. Segment 3 reads 3, 4, 5, which
// becomes 3, 4, 0 or 3, 4, 4. An open curve stays within 0 to 4 and needs no mapping.
int BSpline::ControlIndex(int c) const noexcept {
  const int n = static_cast<int>(m_ControlPoints.size());
  if (c < 0) return m_CurveProperty == ECurveProperty::Looped ? n - 1 : 0;
  if (c >= n - 1 && m_CurveProperty == ECurveProperty::Clamped) return n - 1;
  return c % n;
}

// Blends three consecutive control points, starting at the segment's own index. A non-null
// rotation requires m_ControlPointRotation to be as long as m_ControlPoints, because both are read
// with the same index.
Vector3 BSpline::ComputeBSplineVertex(int segment, float t, Vector3* rotation) const {
  Vector3 point;
  Vector3 angles;
  for (int k = 0; k < 3; ++k) {
    const float weight = ComputeBSplineCoeff(k, 2, t);
    const auto index = static_cast<std::size_t>(ControlIndex(segment + k));
    point += m_ControlPoints[index] * weight;
    if (rotation != nullptr) angles += m_ControlPointRotation[index] * weight;
  }
  if (rotation != nullptr) *rotation = angles;
  return point;
}

void BSpline::ComputeBSpline() {
  if (!m_CanCompute) return;
  if (m_DiscretizationPointsCount < 1) {
    Warn("BSpline: a discretization of " + std::to_string(m_DiscretizationPointsCount) +
         " points per segment counts as 1.");
    m_DiscretizationPointsCount = 1;
  }
  m_ResultingVertices.clear();
  m_ResultingRotations.clear();
  const int d = m_DiscretizationPointsCount;
  const bool open = m_CurveProperty == ECurveProperty::None;
  // With 5 points an open curve runs over segments 0 to 2, and a looped or clamped one over -1 to
  // 3.
  const int first = open ? 0 : -1;
  const int last = open ? m_SegmentCount - 1 : m_SegmentCount;
  // The flag can be set without a matching rotation list, so the sizes are tested before the list
  // is indexed. Without blending, m_ResultingRotations stays empty.
  const bool blend = m_UseInheritedRotation && m_ControlPointRotation.size() == m_ControlPoints.size();
  // For 5 points and d = 10 this is 3 x 11 = 33 vertices on an open curve and 5 x 11 = 55
  // otherwise.
  m_ResultingVertices.reserve(static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(d + 1));
  for (int s = first; s <= last; ++s) {
    for (int i = 0; i <= d; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(d);
      Vector3 rotation;
      m_ResultingVertices.push_back(ComputeBSplineVertex(s, t, blend ? &rotation : nullptr));
      if (blend) m_ResultingRotations.push_back(rotation);
    }
  }
  ComputeLength();
}

// Sums the straight distances between samples, so the length depends on the discretization. The
// doubled vertices at segment joints add 0. MoveAlongSpline adds up the same pairs in the same
// order, which keeps its running length comparable with this total.
void BSpline::ComputeLength() {
  m_CurveLength = 0.0f;
  for (std::size_t i = 1; i < m_ResultingVertices.size(); ++i)
    m_CurveLength += Platform::Distance(m_ResultingVertices[i - 1], m_ResultingVertices[i]);
}

// --- Reading and following -------------------------------------------------------------------------------

Vector3 BSpline::GetStartingPoint() const {
  // m_CanCompute starts out true, so the empty test is what covers a curve that has not been built
  // yet.
  if (!m_CanCompute || m_ResultingVertices.empty()) return Vector3::Zero;
  return m_ResultingVertices.front();
}

float BSpline::GetCurveLength() const {
  // A failed computation leaves m_CurveLength at its earlier value, hence the test.
  return m_CanCompute ? m_CurveLength : 0.0f;
}

float BSpline::MoveAlongSpline(const ObjectRef& movingItem, const Vector3& initialRotation, float lengthTraveled,
                               float speed, float smoothRotation) {
  if (!movingItem) {
    Warn("No transform provided: movement aborted.");
    return 0.0f;
  }
  if (!m_CanCompute) {
    Warn("No B-Spline computed: can't move.");
    return 0.0f;
  }
  if (!m_Initialized) {
    Warn("Attempts to use a bspline which is not initialized yet!");
    return 0.0f;
  }
  const std::vector<Vector3>& points = m_ResultingVertices;
  // The negated comparison also catches NaN, which would otherwise pass as a length still on the
  // curve.
  if (!(lengthTraveled < m_CurveLength) || points.size() < 2) return m_CurveLength;

  // The pair of curve points whose running length first passes the length travelled.
  float running = 0.0f;
  // The last pair stands in should no running sum pass the travelled length.
  std::size_t a = points.size() - 2;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    running += Platform::Distance(points[i], points[i + 1]);
    // The strict comparison skips the zero-length pairs at joints and lets a step that ended
    // exactly on a vertex continue with the next pair.
    if (running > lengthTraveled) {
      a = i;
      break;
    }
  }
  const Vector3 from = points[a];
  const Vector3 to = points[a + 1];

  // The speed is a fraction of the current pair per call, and frame time plays no part in it.
  Vector3 step = (to - from) * speed;
  float stepLength = Platform::Magnitude(step);
  // With vertices 1 apart and 1.5 travelled, the running length is 2 and the room 0.5. A speed of
  // 0.8 asks for 0.8, is cut to 0.5, and the call returns 2, where the next pair begins.
  const float room = std::max(0.0f, running - lengthTraveled);
  if (stepLength > room && stepLength > 0.0f) {
    step = step * (room / stepLength);
    stepLength = room;
  }
  Platform::GameObject& item = *movingItem;
  // The step is added to the item's own position, so an item that starts beside the curve keeps
  // its offset.
  const Vector3 position = item.WorldPosition() + step;

  const float dt = Platform::Time::DeltaTime();
  // A frame time of 0 would divide by zero; the share becomes 0 and the item keeps its rotation,
  // though it still moves.
  float share = dt > 0.0f ? c_TargetDt / dt * smoothRotation : 0.0f;
  share = share > 0.0f ? std::min(share, 1.0f) : 0.0f;  // NaN counts as 0

  Vector3 angles = initialRotation;
  if (m_UseTrajectoryRotation) {
    const Vector3 direction = to - from;
    const Quaternion look =
        m_YIsForward ? Platform::LookRotation(Vector3::Forward, direction) : Platform::LookRotation(direction);
    angles += Platform::EulerAngles(look);
  }
  if (m_UseInheritedRotation && m_ResultingRotations.size() == points.size())
    angles += (m_ResultingRotations[a] + m_ResultingRotations[a + 1]) * 0.5f;
  Quaternion target = Platform::Euler(angles);
  const Quaternion current = item.WorldRotation();
  // A quaternion and its negation are the same rotation; flipping the sign makes the blend take
  // the shorter way round.
  if (Platform::Dot(current, target) < 0.0f) target = {-target.x, -target.y, -target.z, -target.w};
  const Quaternion blended{current.x + (target.x - current.x) * share, current.y + (target.y - current.y) * share,
                           current.z + (target.z - current.z) * share, current.w + (target.w - current.w) * share};
  // Blending by component shortens the quaternion: halfway between rotations 90 degrees apart its
  // length is about 0.92, so it is scaled back to 1.
  item.SetWorldRotation(Platform::Normalized(blended));
  item.SetWorldPosition(position);
  return lengthTraveled + stepLength;
}

// --- Debug shapes ----------------------------------------------------------------------------------------

void BSpline::OnDrawGizmos() {
  RQBehaviour::OnDrawGizmos();
  const bool playing = Platform::Application::IsPlaying();
  if (!((!playing && m_DisplayOnOffMode) || (playing && m_DisplayOnRuntime))) return;
  // Collection comes first because sampling depends on the segment count and m_CanCompute it sets.
  // Both overwrite the lists MoveAlongSpline reads.
  InitializeControlPoints();
  if (m_ControlPoints.empty()) return;
  ComputeBSpline();

  Platform::Gizmos::SetColor(c_Yellow);
  for (std::size_t i = 0; i < m_ControlPoints.size(); ++i) {
    Platform::Gizmos::DrawSphere(m_ControlPoints[i], c_PointRadius);
    if (m_DisplayControlLines && i + 1 < m_ControlPoints.size())
      Platform::Gizmos::DrawLine(m_ControlPoints[i], m_ControlPoints[i + 1]);
  }
  // With too few points the control points are still drawn, but the vertices may be left from an
  // earlier curve and are skipped.
  if (!m_CanCompute) return;
  Platform::Gizmos::SetColor(c_Red);
  const float radius = m_DisplayBSplinePoints ? c_PointRadius : 0.0f;
  for (std::size_t i = 0; i < m_ResultingVertices.size(); ++i) {
    Platform::Gizmos::DrawSphere(m_ResultingVertices[i], radius);
    if (i + 1 < m_ResultingVertices.size()) Platform::Gizmos::DrawLine(m_ResultingVertices[i], m_ResultingVertices[i + 1]);
  }
}

}  // namespace RQTools::Spline
