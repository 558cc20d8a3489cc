// B-splines: the curve points of open, clamped and looped curves, the basis, the control points of the
// three sources, the factories' warnings, the movement step and the debug shapes under their flags.

#include "toolkit/graphics/curve/BSpline.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DebugShape.h"
#include "platform/math/QuaternionMath.h"
#include "platform/scene/Scene.h"
#include "tests/toolkit/graphics/GraphicsTest.h"

namespace {

using Platform::ObjectRef;
using Platform::Scene;
using Platform::Vector3;
using RQTest::Messages;
using RQTest::Near3;
using RQTools::Spline::BSpline;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Builds B-splines from point lists or child objects, then checks the sampled points, their length
// and rotations, the movement along them and the debug shapes. A curve given its source at
// creation is computed at once; one created with only an object waits for the first frame step.
// Three neighbouring control points shape one segment, and a segment is sampled at the
// discretization plus one points, so joints are stored twice. These four points are the usual
// input: three legs, each 2 long, with two right-angled turns.
const std::vector<Vector3> c_Points = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}};

class BSplineTest : public RQTest::GraphicsTest {
 protected:
  // Creates the curve on an object of its own. Leaving out the rotations passes no list at all,
  // which the curve treats differently from a list of the wrong length.
  static Platform::Ref<BSpline> Given(std::vector<Vector3> points, int discretization, bool loop, bool clamp,
                                      std::optional<std::vector<Vector3>> rotations = std::nullopt) {
    return BSpline::Create(Scene::CreateObject("Curve"), std::move(points), discretization, std::move(rotations),
                           false, loop, clamp);
  }

  // Picks the error entries out of the console in their order. Failed builds log one error besides
  // the warning that Messages finds.
  static std::vector<std::string> RedLines() {
    std::vector<std::string> texts;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) texts.push_back(entry.Text);
    return texts;
  }
};

TEST_F(BSplineTest, BasisAtTheMiddle) {
  // These are the weights of the three control points of a quadratic segment. At t = 0.5 the outer
  // ones are 0.5 * 0.5 / 2 = 0.125, which leaves 0.75 for the middle one.
  EXPECT_FLOAT_EQ(BSpline::ComputeBSplineCoeff(0, 2, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(BSpline::ComputeBSplineCoeff(1, 2, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(BSpline::ComputeBSplineCoeff(2, 2, 0.5f), 0.125f);
  // The weights must add up to 1 at the ends as well as inside, or the curve would drift away from
  // its control points. At t = 0 they are 0.5, 0.5 and 0, and at t = 1 they are 0, 0.5 and 0.5.
  for (const float t : {0.0f, 0.3f, 1.0f}) {
    const float sum = BSpline::ComputeBSplineCoeff(0, 2, t) + BSpline::ComputeBSplineCoeff(1, 2, t) +
                      BSpline::ComputeBSplineCoeff(2, 2, t);
    EXPECT_NEAR(sum, 1.0f, 1e-6f) << t;
    EXPECT_NEAR(BSpline::ComputeBSplineCoeff(0, 2, t), (1 - t) * (1 - t) / 2, 1e-6f);
    EXPECT_NEAR(BSpline::ComputeBSplineCoeff(2, 2, t), t * t / 2, 1e-6f);
  }
}

TEST_F(BSplineTest, AnOpenCurveRunsBetweenTheMiddlesOfTheEndLegs) {
  auto spline = Given(c_Points, 10, false, false);
  ASSERT_TRUE(spline->IsInitialized());
  const std::vector<Vector3>& points = spline->m_ResultingVertices;
  // Four control points give two segments, each with 10 + 1 points: 22.
  ASSERT_THAT(points, SizeIs(22));
  EXPECT_EQ(spline->m_SegmentCount, 2);
  // At the start of a segment the first two control points weigh half each, so the curve begins at
  // (1, 0, 0) and, by the same rule, ends at (3, 2, 0).
  EXPECT_THAT(points.front(), Near3((c_Points[0] + c_Points[1]) * 0.5f, 1e-6f));
  EXPECT_THAT(points.back(), Near3((c_Points[2] + c_Points[3]) * 0.5f, 1e-6f));
  // Both are the middle of the second leg, (2, 1, 0): the end of one segment and the start of the
  // next.
  EXPECT_EQ(points[10], points[11]);  // the joint appears twice
  EXPECT_EQ(spline->GetStartingPoint(), points.front());
  float length = 0;
  // The length is that of the sampled polyline, not of the ideal curve. The doubled joint adds a
  // distance of zero.
  for (std::size_t i = 1; i < points.size(); ++i)
    length += Platform::Distance(points[i - 1], points[i]);
  EXPECT_FLOAT_EQ(spline->GetCurveLength(), length);
}

TEST_F(BSplineTest, AClampedCurveRunsFromTheFirstToTheLastPointExactly) {
  auto spline = Given(c_Points, 10, false, true);
  const std::vector<Vector3>& points = spline->m_ResultingVertices;
  // Clamping adds a segment at each end: 4 segments of 11 points.
  ASSERT_THAT(points, SizeIs(44));
  // Compared exactly, without a tolerance: a clamped curve has to touch its end points themselves.
  EXPECT_EQ(points.front(), c_Points.front());
  EXPECT_EQ(points.back(), c_Points.back());
}

TEST_F(BSplineTest, ALoopedCurveEndsWhereItBegins) {
  auto spline = Given(c_Points, 10, true, false);
  const std::vector<Vector3>& points = spline->m_ResultingVertices;
  // The loop also has 4 segments of 11 points, one for each control point.
  ASSERT_THAT(points, SizeIs(44));
  EXPECT_THAT(points.back(), Near3(points.front(), 1e-6f));
  // The loop starts on the closing leg, from the last control point back to the first: the middle
  // of (4, 2, 0) and (0, 0, 0) is (2, 1, 0).
  EXPECT_THAT(points.front(), Near3((c_Points[3] + c_Points[0]) * 0.5f, 1e-6f));
}

TEST_F(BSplineTest, LoopedAndClampedAtOnceIsNeither) {
  auto spline = Given(c_Points, 10, true, true);
  EXPECT_EQ(spline->m_CurveProperty, BSpline::ECurveProperty::None);
  EXPECT_THAT(Messages("Warning"),
              ElementsAre("A curve can't be looped and clamped at the same time. Property set to None."));
  // 22 points, as for the open curve: neither the closing nor the end segments were added.
  EXPECT_THAT(spline->m_ResultingVertices, SizeIs(22));
}

TEST_F(BSplineTest, TwoControlPointsGiveNoCurve) {
  // A quadratic segment needs three control points, so two are one too few.
  auto spline = Given({{0, 0, 0}, {1, 1, 1}}, 10, false, false);
  EXPECT_FALSE(spline->m_CanCompute);
  EXPECT_THAT(Messages("Warning"), ElementsAre("Not enough control points: can't compute B-Spline."));
  EXPECT_THAT(RedLines(), SizeIs(1));
  // A curve that could not be built still answers its getters, with zero values.
  EXPECT_EQ(spline->GetCurveLength(), 0.0f);
  EXPECT_EQ(spline->GetStartingPoint(), Vector3::Zero);
  EXPECT_THAT(spline->m_ResultingVertices, IsEmpty());
}

TEST_F(BSplineTest, ADiscretizationBelowOneCountsAsOneWithAWarning) {
  for (const int d : {0, -3}) {
    // Cleared for each value, so that the warning count below belongs to one curve only.
    Platform::Headless::ClearConsole();
    auto spline = Given(c_Points, d, false, false);
    EXPECT_EQ(spline->m_DiscretizationPointsCount, 1);
    EXPECT_THAT(Messages("Warning"), SizeIs(1)) << d;
    // A count of 1 leaves just the two ends of each segment: 2 * 2 points.
    ASSERT_THAT(spline->m_ResultingVertices, SizeIs(4));
    // Dividing by a count of 0 to get the curve parameter could yield NaN, hence the check on each
    // coordinate.
    for (const Vector3& p : spline->m_ResultingVertices)
      EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    EXPECT_THAT(spline->m_ResultingVertices[1], Near3((c_Points[1] + c_Points[2]) * 0.5f, 1e-6f));
  }
}

TEST_F(BSplineTest, RotationsAreBlendedOnlyWhenThereIsOnePerPoint) {
  // One rotation for four points: the list is dropped, but the curve is still built, with 2 * (4 +
  // 1) = 10 points.
  auto wrong = Given(c_Points, 4, false, false, std::vector<Vector3>{{0, 0, 0}});
  EXPECT_THAT(Messages("Warning"), ElementsAre("Create BSpline: Control points list and rotation list should have "
                                               "same length. Rotations will not be used."));
  EXPECT_FALSE(wrong->m_UseInheritedRotation);
  EXPECT_THAT(wrong->m_ResultingRotations, IsEmpty());
  EXPECT_THAT(wrong->m_ResultingVertices, SizeIs(10));

  Platform::Headless::ClearConsole();
  // Angles are blended with the same weights as positions: the front is the mean of 0 and 40
  // degrees, the back the mean of 80 and 80.
  auto right = Given(c_Points, 4, false, false, std::vector<Vector3>{{0, 0, 0}, {0, 40, 0}, {0, 80, 0}, {0, 80, 0}});
  EXPECT_THAT(Messages("Warning"), IsEmpty());
  EXPECT_TRUE(right->m_UseInheritedRotation);
  ASSERT_THAT(right->m_ResultingRotations, SizeIs(10));
  EXPECT_THAT(right->m_ResultingRotations.front(), Near3({0, 20, 0}, 1e-5f));
  EXPECT_THAT(right->m_ResultingRotations.back(), Near3({0, 80, 0}, 1e-5f));

  Platform::Headless::ClearConsole();
  Given(c_Points, 4, false, false, std::nullopt);  // no list: silent
  EXPECT_THAT(Messages("Warning"), IsEmpty());
}

TEST_F(BSplineTest, TheChildrenOfATransformAreTheControlPoints) {
  const ObjectRef chain = Scene::CreateObject("Chain");
  // The chain is moved away from the origin to tell world positions from local ones: the last
  // child, at x = 4 locally, must be read as x = 14.
  chain->SetLocalPosition({10, 0, 0});
  for (const Vector3& p : c_Points) {
    const ObjectRef child = Scene::CreateObject("Point", chain);
    child->SetLocalPosition(p);
    child->SetLocalRotation(Platform::Euler(0, 30, 0));
  }
  auto spline = BSpline::Create(Scene::CreateObject("Curve"), chain, 10);
  EXPECT_EQ(spline->m_SplineIsFrom, BSpline::EControlPoints::ChildsOfTransform);
  EXPECT_TRUE(spline->m_UseInheritedRotation);
  EXPECT_TRUE(spline->m_UseTrajectoryRotation);
  ASSERT_THAT(spline->m_ControlPoints, SizeIs(4));
  EXPECT_THAT(spline->m_ControlPoints[3], Near3({14, 2, 0}, 1e-5f));
  EXPECT_THAT(spline->m_ControlPointRotation[0], Near3({0, 30, 0}, 1e-4f));
  // The middle of the first leg in world space, (10, 0, 0) to (12, 0, 0). It is available without
  // a frame step because the source was given at creation.
  EXPECT_THAT(spline->GetStartingPoint(), Near3({11, 0, 0}, 1e-5f));
}

TEST_F(BSplineTest, ChildrenOfAMissingTransformOrNoSourceGiveNoCurve) {
  auto spline = BSpline::Create(Scene::CreateObject("Curve"), ObjectRef{}, 10);
  EXPECT_FALSE(spline->m_CanCompute);
  EXPECT_THAT(Messages("Warning"), ElementsAre("No control point specified: can't compute B-Spline."));
  EXPECT_THAT(RedLines(), SizeIs(1));

  Platform::Headless::ClearConsole();
  auto bare = BSpline::Create(Scene::CreateObject("Bare"));  // source None, built at the first frame
  EXPECT_FALSE(bare->IsInitialized());
  Platform::Headless::Step();
  // Initialized means that the build has been attempted, not that there is a curve: this one has
  // no source and warns.
  EXPECT_TRUE(bare->IsInitialized());
  EXPECT_THAT(Messages("Warning"), ElementsAre("No control point specified: can't compute B-Spline."));
}

TEST_F(BSplineTest, TheChildrenOfItsOwnObjectAreReadWhenTheScriptFirstRuns) {
  const ObjectRef host = Scene::CreateObject("Host");
  // The build waits for the first frame, which leaves time to choose the source and add the
  // children. Both must be done before the step below.
  auto spline = BSpline::Create(host);
  spline->m_SplineIsFrom = BSpline::EControlPoints::ChildsOfAttached;
  for (const Vector3& p : c_Points)
    Scene::CreateObject("Point", host)->SetLocalPosition(p);
  Platform::Headless::Step();
  ASSERT_TRUE(spline->IsInitialized());
  EXPECT_THAT(spline->m_ResultingVertices, SizeIs(22));
  Platform::Headless::Step();  // built once
  // A second build that appended to the list would double this count.
  EXPECT_THAT(spline->m_ResultingVertices, SizeIs(22));
}

// --- The movement step ---------------------------------------------------------------------------------

class MoveTest : public BSplineTest {
 protected:
  void SetUp() override {
    BSplineTest::SetUp();
    // A straight clamped curve along x: 0 to 3, two curve points a segment.
    m_Spline = BSpline::Create(Scene::CreateObject("Curve"), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1,
                               std::nullopt, false, false, true);
    m_Item = Scene::CreateObject("Item");
    // Sets the frame time to 1/60 of a second, which the share of the turn is worked out from. At
    // this rate the share equals the smoothing argument.
    Platform::Headless::Step(1, 1.0f / 60);
  }

  Platform::Ref<BSpline> m_Spline;
  ObjectRef m_Item;
};

TEST_F(MoveTest, TheRefusalsAnswerZero) {
  EXPECT_EQ(m_Spline->MoveAlongSpline(ObjectRef{}, {}, 0, 1, 1), 0.0f);
  // No frame step follows, so this curve is still waiting for its first build.
  auto never = BSpline::Create(Scene::CreateObject("Later"));
  EXPECT_EQ(never->MoveAlongSpline(m_Item, {}, 0, 1, 1), 0.0f);
  auto none = Given({{0, 0, 0}}, 1, false, false);
  // Building from a single point has logged a warning of its own, which would otherwise be counted
  // with the refusal's.
  Platform::Headless::ClearConsole();
  EXPECT_EQ(none->MoveAlongSpline(m_Item, {}, 0, 1, 1), 0.0f);
  EXPECT_THAT(Messages("Warning"), ElementsAre("No B-Spline computed: can't move."));
  EXPECT_EQ(m_Item->WorldPosition(), Vector3::Zero);
}

TEST_F(MoveTest, TheRefusalLinesInTheirOrder) {
  Platform::Headless::ClearConsole();
  m_Spline->MoveAlongSpline(ObjectRef{}, {}, 0, 1, 1);
  BSpline::Create(Scene::CreateObject("Later"))->MoveAlongSpline(m_Item, {}, 0, 1, 1);
  EXPECT_THAT(Messages("Warning"), ElementsAre("No transform provided: movement aborted.",
                                               "Attempts to use a bspline which is not initialized yet!"));
}

TEST_F(MoveTest, SpeedZeroStaysAndAnswersTheLengthTravelled) {
  m_Item->SetWorldPosition({5, 5, 5});
  // The travelled length comes back as it was passed in, and the item is not pulled onto the
  // curve.
  EXPECT_FLOAT_EQ(m_Spline->MoveAlongSpline(m_Item, {}, 0.7f, 0, 1), 0.7f);
  EXPECT_EQ(m_Item->WorldPosition(), (Vector3{5, 5, 5}));
}

TEST_F(MoveTest, AStepMovesBySpeedTimesTheSegmentAndNeverPastItsEnd) {
  // The clamped curve's segments: (0,0,0)-(0.5,0,0), (0.5)-(1.5), (1.5)-(2.5), (2.5)-(3).
  ASSERT_FLOAT_EQ(m_Spline->GetCurveLength(), 3.0f);
  // The speed is a fraction of the current segment for each call, with no frame time in it: 0.5 *
  // 0.5 = 0.25.
  float traveled = m_Spline->MoveAlongSpline(m_Item, {}, 0.0f, 0.5f, 1);
  EXPECT_FLOAT_EQ(traveled, 0.25f);
  EXPECT_THAT(m_Item->WorldPosition(), Near3({0.25f, 0, 0}, 1e-6f));
  // 0.25 + 4 * 0.5 would be 2.25; the step is cut at the segment's end.
  traveled = m_Spline->MoveAlongSpline(m_Item, {}, traveled, 4.0f, 1);  // would carry on: stops at 0.5
  EXPECT_FLOAT_EQ(traveled, 0.5f);
  EXPECT_THAT(m_Item->WorldPosition(), Near3({0.5f, 0, 0}, 1e-6f));
  // A length exactly on a joint counts for the segment after it. The doubled joint has to be
  // passed over, as a step along its zero length would stay at 0.5 for good. Here 0.5 + 0.5 * 1 =
  // 1.
  traveled = m_Spline->MoveAlongSpline(m_Item, {}, traveled, 0.5f, 1);  // the next segment, 1 long
  EXPECT_FLOAT_EQ(traveled, 1.0f);
  EXPECT_THAT(m_Item->WorldPosition(), Near3({1.0f, 0, 0}, 1e-6f));
}

TEST_F(MoveTest, AtTheEndTheStepAnswersTheLengthAndLeavesTheItem) {
  m_Item->SetWorldPosition({7, 0, 0});
  EXPECT_FLOAT_EQ(m_Spline->MoveAlongSpline(m_Item, {}, 3.0f, 1, 1), 3.0f);
  // A length beyond the end is brought back to the curve's length, and the item is not snapped to
  // the end point.
  EXPECT_FLOAT_EQ(m_Spline->MoveAlongSpline(m_Item, {}, 10.0f, 1, 1), 3.0f);
  EXPECT_EQ(m_Item->WorldPosition(), (Vector3{7, 0, 0}));
}

TEST_F(MoveTest, TheRotationTurnsTheShareOfTheFrameTowardsTheTarget) {
  m_Spline->m_UseTrajectoryRotation = true;
  // A full share (smoothing 1 at 60 frames a second): the item looks along +x at once.
  m_Spline->MoveAlongSpline(m_Item, {}, 0.0f, 0.1f, 1.0f);
  // Looking along +x is a yaw of 90 degrees from the forward axis, +z.
  EXPECT_THAT(m_Item->WorldRotation() * Vector3::Forward, Near3({1, 0, 0}, 1e-5f));
  // An initial rotation adds to the trajectory's angles.
  m_Spline->MoveAlongSpline(m_Item, {0, 90, 0}, 0.1f, 0.1f, 1.0f);
  // The initial 90 degrees on top of the trajectory's 90 make 180, so the item faces -z.
  EXPECT_THAT(m_Item->WorldRotation() * Vector3::Forward, Near3({0, 0, -1}, 1e-5f));
  // Half the share at 30 frames a second with the same smoothing.
  Platform::Headless::Step(1, 1.0f / 120);
  // A new item starts without rotation, so half the share of a 90 degree turn is 45 degrees. The
  // share follows the frame rate: 0.25 * 120 / 60 = 0.5.
  const ObjectRef other = Scene::CreateObject("Other");
  m_Spline->MoveAlongSpline(other, {}, 0.0f, 0.1f, 0.25f);  // share 0.5
  EXPECT_NEAR(Platform::Angle(other->WorldRotation(), Platform::Euler(0, 45, 0)), 0.0f, 0.05f);
}

TEST_F(MoveTest, AFrameTimeOfZeroDoesNotTurn) {
  m_Spline->m_UseTrajectoryRotation = true;
  // The share depends on the frame time through a division, so zero needs its own answer: no turn,
  // and no NaN in the rotation.
  Platform::Headless::Step(1, 0.0f);
  m_Spline->MoveAlongSpline(m_Item, {}, 0.0f, 0.1f, 1.0f);
  const Platform::Quaternion q = m_Item->WorldRotation();
  EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
  EXPECT_EQ(q, Platform::Quaternion::Identity);
  // The position still advances, 0.1 * 0.5, because the step does not depend on the frame time.
  EXPECT_THAT(m_Item->WorldPosition(), Near3({0.05f, 0, 0}, 1e-6f));
}

TEST_F(MoveTest, TheInheritedRotationIsTheMeanOfThePairsAngles) {
  auto spline = BSpline::Create(Scene::CreateObject("Turned"), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 2,
                                std::vector<Vector3>(4, Vector3{0, 40, 0}), false, false, true);
  ASSERT_TRUE(spline->m_UseInheritedRotation);
  spline->MoveAlongSpline(m_Item, {}, 0.0f, 0.1f, 1.0f);
  // With equal angles at each control point, the mean is 40 degrees whichever pair is used. The
  // trajectory itself would give 90, so this also shows where the rotation came from.
  EXPECT_NEAR(Platform::Angle(m_Item->WorldRotation(), Platform::Euler(0, 40, 0)), 0.0f, 0.05f);
}

// --- Debug shapes --------------------------------------------------------------------------------------

struct DisplayCase {
  // Becomes part of the test's name through CaseName, so it may hold only letters and digits, and
  // no two cases may share it.
  std::string Name;
  bool Playing;
  bool OffMode;
  bool Runtime;
  bool Drawn;
};

class BSplineDisplayTest : public BSplineTest, public ::testing::WithParamInterface<DisplayCase> {};

// While playing only the runtime flag counts, otherwise only the off-mode flag. The other flag
// must have no effect, which the two "Only" cases show.
TEST_P(BSplineDisplayTest, DrawnUnderItsFlagsOnly) {
  Platform::Headless::SetEditor(true);
  Platform::Headless::SetPlaying(GetParam().Playing);
  auto spline = Given(c_Points, 2, false, false);
  spline->m_DisplayOnOffMode = GetParam().OffMode;
  spline->m_DisplayOnRuntime = GetParam().Runtime;
  Platform::Headless::Step();
  const auto shapes = Platform::Headless::DebugShapes();
  if (!GetParam().Drawn) {
    EXPECT_THAT(shapes, IsEmpty());
    return;
  }
  const Platform::Color yellow{1, 1, 0, 1};
  const Platform::Color red{1, 0, 0, 1};
  std::vector<Vector3> yellowSpheres;
  std::vector<Vector3> redSpheres;
  int yellowLines = 0;
  int redLines = 0;
  for (const Platform::DebugShape& shape : shapes) {
    // Colour tells the two sets apart: yellow for the control points and their legs, red for the
    // curve. A shape of another colour ends the test.
    const bool isYellow = shape.ShapeColor == yellow;
    ASSERT_TRUE(isYellow || shape.ShapeColor == red);
    if (shape.Kind == Platform::EDebugShape::Sphere) {
      EXPECT_FLOAT_EQ(shape.Radius, 0.1f);
      (isYellow ? yellowSpheres : redSpheres).push_back(shape.From);
    } else {
      ASSERT_EQ(shape.Kind, Platform::EDebugShape::Line);
      ++(isYellow ? yellowLines : redLines);
    }
  }
  // Compares order as well as positions: the spheres are drawn in the order of the control points.
  EXPECT_EQ(yellowSpheres, c_Points);
  EXPECT_EQ(yellowLines, 3);
  EXPECT_EQ(redSpheres, spline->m_ResultingVertices);
  // Six curve points give five lines, including the one of zero length at the doubled joint.
  EXPECT_EQ(redLines, static_cast<int>(spline->m_ResultingVertices.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(Flags, BSplineDisplayTest,
                         ::testing::Values(DisplayCase{"AuthoringWithOffMode", false, true, false, true},
                                           DisplayCase{"AuthoringWithRuntimeOnly", false, false, true, false},
                                           DisplayCase{"PlayingWithRuntime", true, false, true, true},
                                           DisplayCase{"PlayingWithOffModeOnly", true, true, false, false},
                                           DisplayCase{"Neither", false, false, false, false}),
                         RQTest::CaseName{});

TEST_F(BSplineTest, WithoutControlLinesOrCurvePointsTheirShapesShrink) {
  Platform::Headless::SetEditor(true);
  Platform::Headless::SetPlaying(false);
  auto spline = Given(c_Points, 2, false, false);
  spline->m_DisplayOnOffMode = true;
  spline->m_DisplayControlLines = false;
  spline->m_DisplayBSplinePoints = false;
  Platform::Headless::Step();
  int yellowLines = 0;
  for (const Platform::DebugShape& shape : Platform::Headless::DebugShapes()) {
    if (shape.Kind == Platform::EDebugShape::Line && shape.ShapeColor == Platform::Color{1, 1, 0, 1}) ++yellowLines;
    if (shape.Kind == Platform::EDebugShape::Sphere && shape.ShapeColor == Platform::Color{1, 0, 0, 1}) {
      // Switching the curve points off leaves their spheres in the list with a radius of 0,
      // whereas the control lines are not drawn at all.
      EXPECT_EQ(shape.Radius, 0.0f);
    }
  }
  EXPECT_EQ(yellowLines, 0);
  // A line must remain, and since none is yellow it belongs to the curve.
  EXPECT_THAT(Platform::Headless::DebugShapes(), Contains(::testing::Field(&Platform::DebugShape::Kind,
                                                                           Platform::EDebugShape::Line)));
}

TEST_F(BSplineTest, TheDrawingReadsAnEditedChainAgain) {
  Platform::Headless::SetEditor(true);
  Platform::Headless::SetPlaying(false);
  const ObjectRef chain = Scene::CreateObject("Chain");
  for (const Vector3& p : c_Points)
    Scene::CreateObject("Point", chain)->SetLocalPosition(p);
  auto spline = BSpline::Create(Scene::CreateObject("Curve"), chain, 2);
  spline->m_DisplayOnOffMode = true;
  // Moved after the curve was computed, so the new position can only arrive through a fresh read
  // of the children during the drawing step.
  chain->Child(3)->SetLocalPosition({9, 9, 0});
  Platform::Headless::Step();
  EXPECT_THAT(spline->m_ControlPoints.back(), Near3({9, 9, 0}, 1e-6f));
  // The middle of (2, 2, 0) and (9, 9, 0): the curve points were recomputed too, not just the
  // control points.
  EXPECT_THAT(spline->m_ResultingVertices.back(), Near3({5.5f, 5.5f, 0}, 1e-5f));
}

}  // namespace
