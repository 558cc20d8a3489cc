// The camera: conversions between world, viewport and screen points for both projections (the centre,
// the edges, the depth, a turned camera, points behind it), rays, checked settings, and finding the
// enabled cameras and the main one.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "platform/math/QuaternionMath.h"
#include "platform/render/Camera.h"
#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::Camera;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::Vector3;

// Pins the camera's conversions, rays, setting checks and lookups to worked numbers on a headless
// screen of known size. Most tests share a fixture that builds one camera, then change its
// projection or transform and compare the results through tolerance matchers. The table-driven
// suites add their parameters to that same fixture. The lookup tests use a separate fixture
// without a camera, because a ready-made one would show up in the lists they check. The matcher
// here allows each of the three components its own absolute error of up to the given tolerance.
MATCHER_P2(IsWithin, expected, tolerance, ::testing::PrintToString(expected)) {
  const Vector3 e = expected;
  return std::fabs(arg.x - e.x) <= tolerance && std::fabs(arg.y - e.y) <= tolerance &&
         std::fabs(arg.z - e.z) <= tolerance;
}

// An 800 x 400 screen (aspect 2) and a camera at (0, 0, -10) looking along +z.
class CameraTest : public PlatformTest {
 protected:
  // Chooses no projection: the perspective tests set only a field of view, so they rely on a new
  // camera starting in perspective.
  void SetUp() override {
    PlatformTest::SetUp();
    Platform::Headless::SetScreen(800, 400);
    // The refused-setting tests look for this name in the error line.
    m_Object = Scene::CreateObject("MainCamera");
    // With the camera at z = -10, a world point at z = 0 has depth 10, which is the third number
    // in many of the expected values.
    m_Object->SetLocalPosition({0.0f, 0.0f, -10.0f});
    m_Camera = m_Object->AddScript<Camera>();
  }

  // The size is half the height of the view, and the width follows from the aspect: size 5 on 800
  // x 400 gives 10 by 20 units.
  void MakeOrthographic(float size) {
    m_Camera->SetOrthographic(true);
    m_Camera->SetOrthographicSize(size);
  }

  ObjectRef m_Object;
  Ref<Camera> m_Camera;
};

// --- Orthographic ---------------------------------------------------------------------------------------

TEST_F(CameraTest, OrthographicMapsTheViewBoxOntoTheScreen) {
  MakeOrthographic(5.0f);  // 10 units high, 20 wide
  EXPECT_THAT(m_Camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}), IsNear(Vector3{400.0f, 200.0f, 10.0f}));
  // 400 pixels over 10 units make 40 pixels a unit, so x = 400 + 10 * 40 = 800 and y = 200 + 5 *
  // 40 = 400, the top right corner.
  EXPECT_THAT(m_Camera->WorldToScreenPoint({10.0f, 5.0f, 0.0f}), IsNear(Vector3{800.0f, 400.0f, 10.0f}));
  // The screen's y grows upwards, so the lowest visible point is at 0. The depth is 3 - (-10) =
  // 13.
  EXPECT_THAT(m_Camera->WorldToScreenPoint({-10.0f, -5.0f, 3.0f}), IsNear(Vector3{0.0f, 0.0f, 13.0f}));
  // The depth does not change where an orthographic point lands.
  EXPECT_THAT(m_Camera->WorldToScreenPoint({5.0f, 0.0f, 90.0f}), IsNear(Vector3{600.0f, 200.0f, 100.0f}));
  // Viewport x and y run from 0 to 1: 5 / 20 + 0.5 = 0.75 and -2.5 / 10 + 0.5 = 0.25. The depth
  // stays in world units.
  EXPECT_THAT(m_Camera->WorldToViewportPoint({5.0f, -2.5f, 0.0f}), IsNear(Vector3{0.75f, 0.25f, 10.0f}));
}

TEST_F(CameraTest, OrthographicSizeSetsPixelsPerUnit) {
  // Set after the fixture made its camera, so the conversion has to use the current screen size.
  Platform::Headless::SetScreen(1000, 1000);
  MakeOrthographic(5.0f);
  // 10 units over 1000 pixels: 100 pixels a unit.
  const Vector3 a = m_Camera->WorldToScreenPoint({1.0f, 2.0f, 0.0f});
  const Vector3 b = m_Camera->WorldToScreenPoint({3.5f, 2.0f, 0.0f});
  // The difference cancels the offset of the screen's centre: 2.5 units * 100 pixels = 250.
  EXPECT_NEAR(b.x - a.x, 250.0f, 1e-3f);
}

TEST_F(CameraTest, OrthographicScreenToWorldTakesTheDepthFromZ) {
  MakeOrthographic(5.0f);
  // The z of the screen point is a depth from the camera, not a world z: -10 + 10 = 0.
  EXPECT_THAT(m_Camera->ScreenToWorldPoint({0.0f, 0.0f, 10.0f}), IsNear(Vector3{-10.0f, -5.0f, 0.0f}));
  // (600 - 400) / 40 = 5 and (300 - 200) / 40 = 2.5, with the world z at -10 + 4 = -6.
  EXPECT_THAT(m_Camera->ScreenToWorldPoint({600.0f, 300.0f, 4.0f}), IsNear(Vector3{5.0f, 2.5f, -6.0f}));
  // Depth 0 is the camera's own plane, not the near clip plane.
  EXPECT_THAT(m_Camera->ViewportToWorldPoint({0.5f, 0.5f, 0.0f}), IsNear(Vector3{0.0f, 0.0f, -10.0f}));
}

// --- Perspective ----------------------------------------------------------------------------------------

TEST_F(CameraTest, PerspectiveWidensWithTheDepth) {
  m_Camera->SetFieldOfView(90.0f);  // the view is as high as twice the depth
  EXPECT_THAT(m_Camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}), IsNear(Vector3{400.0f, 200.0f, 10.0f}));
  // At depth 10 the half height is 10 * tan(45 degrees) = 10 and the aspect doubles it to a half
  // width of 20, so this point is the top right corner.
  EXPECT_THAT(m_Camera->WorldToScreenPoint({20.0f, 10.0f, 0.0f}),
              IsWithin(Vector3{800.0f, 400.0f, 10.0f}, 1e-3f));
  // Half the depth, half the size for the same place on the screen.
  EXPECT_THAT(m_Camera->WorldToScreenPoint({10.0f, 5.0f, -5.0f}),
              IsWithin(Vector3{800.0f, 400.0f, 5.0f}, 1e-3f));
  // The inverse of the case above: at depth 5 the corner is 10 right and 5 up, at z = -10 + 5.
  EXPECT_THAT(m_Camera->ScreenToWorldPoint({800.0f, 400.0f, 5.0f}),
              IsWithin(Vector3{10.0f, 5.0f, -5.0f}, 1e-4f));
}

TEST_F(CameraTest, PerspectiveUsesTheVerticalFieldOfView) {
  m_Camera->SetFieldOfView(60.0f);
  // Half the angle spans half the height, so at depth 10 the top edge is 10 * tan(30 degrees),
  // about 5.77.
  const float top = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
  EXPECT_THAT(m_Camera->WorldToViewportPoint({0.0f, top, 0.0f}), IsWithin(Vector3{0.5f, 1.0f, 10.0f}, 1e-5f));
  // The right edge lies at the aspect, 2, times the top. If the angle were taken as the horizontal
  // one, this check and the one above would both fail.
  EXPECT_THAT(m_Camera->WorldToViewportPoint({2.0f * top, 0.0f, 0.0f}),
              IsWithin(Vector3{1.0f, 0.5f, 10.0f}, 1e-5f));
}

TEST_F(CameraTest, PerspectivePointsBehindComeOutMirroredAndDepthZeroStaysFinite) {
  m_Camera->SetFieldOfView(90.0f);
  // Above the axis, but 10 behind the camera: below the centre, depth negative.
  const Vector3 behind = m_Camera->WorldToViewportPoint({0.0f, 5.0f, -20.0f});
  // Dividing by the negative depth turns the sign: 5 / -10 = -0.5 of the half height, so y = 0.5 -
  // 0.25 = 0.25.
  EXPECT_THAT(behind, IsNear(Vector3{0.5f, 0.25f, -10.0f}));
  // This point lies in the camera's plane, where a plain perspective division would divide by
  // zero. Only finiteness is asked of x and y, while the depth must be exactly 0.
  const Vector3 inPlane = m_Camera->WorldToScreenPoint({1.0f, 1.0f, -10.0f});
  EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
  EXPECT_EQ(inPlane.z, 0.0f);
  // At the camera's own position the offsets are zero as well, and the point comes out at the
  // screen's centre.
  EXPECT_THAT(m_Camera->WorldToScreenPoint({0.0f, 0.0f, -10.0f}), IsNear(Vector3{400.0f, 200.0f, 0.0f}));
}

// --- Round trips ----------------------------------------------------------------------------------------

struct RoundTripCase {
  std::string Name;
  bool Orthographic;
  // x and y in pixels, z the depth in world units.
  Vector3 Screen;

  // GoogleTest finds this friend by argument lookup and prints the case's name in its messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.Name; }
};

class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

// A turned, moved camera under a moved parent: screen -> world -> screen and world -> viewport ->
// world give the points back.
TEST_P(CameraRoundTripTest, ScreenToWorldToScreenGivesThePointBack) {
  const RoundTripCase& c = GetParam();
  ObjectRef rig = Scene::CreateObject("Rig");
  rig->SetLocalPosition({3.0f, -2.0f, 7.0f});
  // The parent and the camera are both turned, so the conversions must work with the camera's
  // world pose and not just its local one.
  rig->SetLocalRotation(Platform::Euler(0.0f, 30.0f, 0.0f));
  m_Object->SetParent(rig, false);
  m_Object->SetLocalRotation(Platform::Euler(20.0f, -50.0f, 10.0f));
  m_Camera->SetOrthographic(c.Orthographic);
  m_Camera->SetFieldOfView(70.0f);
  const Vector3 world = m_Camera->ScreenToWorldPoint(c.Screen);
  // The tolerance is in pixels here, in world units for the viewport trip below.
  EXPECT_THAT(m_Camera->WorldToScreenPoint(world), IsWithin(c.Screen, 2e-3f));
  EXPECT_THAT(m_Camera->ViewportToWorldPoint(m_Camera->WorldToViewportPoint(world)), IsWithin(world, 1e-3f));
  // The depth is the distance along the camera's forward.
  const Vector3 forward = m_Object->TransformDirection(Vector3::Forward);
  // A round trip would still pass if both directions shared the same mistake in depth, so the
  // depth is also measured on its own, by projecting the offset from the camera onto its forward.
  EXPECT_NEAR(Platform::Dot(world - m_Object->WorldPosition(), forward), c.Screen.z, 1e-3f);
}

// The off-screen cases, such as (-120, 950) on 800 x 400, need conversions that do not clamp to
// the screen.
INSTANTIATE_TEST_SUITE_P(Table, CameraRoundTripTest,
                         ::testing::Values(RoundTripCase{"OrthographicCentre", true, {400, 200, 10}},
                                           RoundTripCase{"OrthographicCorner", true, {0, 400, 3}},
                                           RoundTripCase{"OrthographicOffScreen", true, {-120, 950, 25}},
                                           RoundTripCase{"PerspectiveCentre", false, {400, 200, 10}},
                                           RoundTripCase{"PerspectiveCorner", false, {800, 0, 2.5f}},
                                           RoundTripCase{"PerspectiveFar", false, {123, 321, 500}},
                                           RoundTripCase{"PerspectiveOffScreen", false, {-300, 700, 8}}),
                         CaseName{});

TEST_F(CameraTest, ATurnedCameraSeesAlongItsForwardAndIgnoresItsScale) {
  // At (10, 0, 0) looking along -x: the screen's right is world +z.
  m_Object->SetLocalPosition({10.0f, 0.0f, 0.0f});
  m_Object->SetLocalRotation(Platform::Euler(0.0f, -90.0f, 0.0f));
  // The scale must not reach the view: 10 units shrunk to 10 / 3 would no longer land on the
  // screen's edge below.
  m_Object->SetLocalScale({3.0f, 3.0f, 3.0f});
  MakeOrthographic(5.0f);
  EXPECT_THAT(m_Camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}),
              IsWithin(Vector3{400.0f, 200.0f, 10.0f}, 1e-3f));
  // The depth is 10 - 4 = 6 along -x, and 10 units along +z are the whole half width, so x = 800.
  EXPECT_THAT(m_Camera->WorldToScreenPoint({4.0f, 0.0f, 10.0f}),
              IsWithin(Vector3{800.0f, 200.0f, 6.0f}, 1e-3f));
  EXPECT_THAT(m_Camera->WorldToScreenPoint({0.0f, 5.0f, 0.0f}),
              IsWithin(Vector3{400.0f, 400.0f, 10.0f}, 1e-3f));
}

// --- Rays -----------------------------------------------------------------------------------------------

TEST_F(CameraTest, PerspectiveRaysLeaveTheCameraThroughThePoint) {
  m_Camera->SetFieldOfView(90.0f);
  m_Camera->SetNearClipPlane(0.5f);
  const Platform::Ray centre = m_Camera->ScreenPointToRay({400.0f, 200.0f, 0.0f});
  // Rays start on the near clip plane: -10 + 0.5 = -9.5.
  EXPECT_THAT(centre.origin, IsNear(Vector3{0.0f, 0.0f, -9.5f}));
  EXPECT_THAT(centre.direction, IsNear(Vector3::Forward));
  // The top edge: 45 degrees up from the forward, and through every point of the screen point at depth.
  const Platform::Ray top = m_Camera->ScreenPointToRay({400.0f, 400.0f, 123.0f});
  // The ray was asked for with z = 123, which must change neither its origin nor its direction.
  EXPECT_NEAR(Platform::Magnitude(top.direction), 1.0f, 1e-6f);
  EXPECT_THAT(top.direction, IsNear(Platform::Normalized(Vector3{0.0f, 1.0f, 1.0f})));
  // At depth 0.5 the half height is also 0.5, so the ray through the top edge starts 0.5 above the
  // axis.
  EXPECT_THAT(top.origin, IsNear(Vector3{0.0f, 0.5f, -9.5f}));
  const Vector3 far = m_Camera->ScreenToWorldPoint({400.0f, 400.0f, 20.0f});
  // The direction has length 1, so the distance to a point on the ray is the parameter GetPoint
  // needs to reach it.
  const float along = Platform::Distance(far, top.origin);
  EXPECT_THAT(top.GetPoint(along), IsWithin(far, 1e-4f));
}

TEST_F(CameraTest, OrthographicRaysRunAlongTheForward) {
  MakeOrthographic(5.0f);
  m_Object->SetLocalRotation(Platform::Euler(0.0f, 90.0f, 0.0f));  // looking along +x
  for (const Vector3& screen :
       {Vector3{400.0f, 200.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{750, 31, 0}}) {
    const Platform::Ray ray = m_Camera->ScreenPointToRay(screen);
    EXPECT_THAT(ray.direction, IsNear(Vector3::Right));
    // Parallel rays differ only in origin, which is the pixel's own point at depth 0.3. No near
    // plane is set in this test, so the number goes with the camera's default.
    EXPECT_THAT(ray.origin, IsNear(m_Camera->ScreenToWorldPoint({screen.x, screen.y, 0.3f})));
  }
}

// --- Settings -------------------------------------------------------------------------------------------

TEST_F(CameraTest, ThePixelRectAndAspectFollowTheScreen) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(m_Camera->PixelRect(), (Platform::Rect{0.0f, 0.0f, 800.0f, 400.0f}));
  EXPECT_FLOAT_EQ(m_Camera->Aspect(), 2.0f);
  // The same camera must report the new size without being told of it.
  Platform::Headless::SetScreen(640, 480);
  EXPECT_EQ(m_Camera->PixelRect(), (Platform::Rect{0.0f, 0.0f, 640.0f, 480.0f}));
  EXPECT_FLOAT_EQ(m_Camera->Aspect(), 640.0f / 480.0f);
}

struct RefusedSetting {
  std::string Name;
  // Takes the camera as an argument because the table is built before the fixture has made one.
  std::function<void(Camera&)> Apply;

  friend void PrintTo(const RefusedSetting& c, std::ostream* out) { *out << c.Name; }
};

class CameraSettingTest : public CameraTest, public ::testing::WithParamInterface<RefusedSetting> {};

TEST_P(CameraSettingTest, AnOutOfRangeValueIsRefusedWithAnErrorLine) {
  // Drops earlier lines, so that the single error counted below can only come from the setter.
  Platform::Headless::ClearConsole();
  GetParam().Apply(*m_Camera);
  // All four settings are compared, whichever one the case tried to change, so a refusal may not
  // disturb its neighbours either.
  EXPECT_EQ(m_Camera->OrthographicSize(), Camera::c_DefaultOrthographicSize);
  EXPECT_EQ(m_Camera->FieldOfView(), Camera::c_DefaultFieldOfView);
  EXPECT_EQ(m_Camera->NearClipPlane(), Camera::c_DefaultNearClipPlane);
  EXPECT_EQ(m_Camera->FarClipPlane(), Camera::c_DefaultFarClipPlane);
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // An assertion that stops the test, since the next lines read the first entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text, ::testing::HasSubstr("MainCamera"));
  // The context is the object that holds the camera, not the camera script.
  EXPECT_EQ(errors[0].Context, m_Object);
}

// At namespace scope the lambdas of the table can use these without capturing them.
const float c_Infinity = std::numeric_limits<float>::infinity();
// Every ordered comparison with NaN is false, so a check that only asks for value <= 0 would let
// it through.
const float c_NaN = std::numeric_limits<float>::quiet_NaN();

// Zero and 180 degrees are the excluded ends of the field of view: at 180 the half angle is 90
// degrees, where the tangent has no finite value.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraSettingTest,
    ::testing::Values(RefusedSetting{"SizeZero", [](Camera& c) { c.SetOrthographicSize(0.0f); }},
                      RefusedSetting{"SizeNegative", [](Camera& c) { c.SetOrthographicSize(-1.0f); }},
                      RefusedSetting{"SizeNaN", [](Camera& c) { c.SetOrthographicSize(c_NaN); }},
                      RefusedSetting{"SizeInfinite", [](Camera& c) { c.SetOrthographicSize(c_Infinity); }},
                      RefusedSetting{"FieldOfViewZero", [](Camera& c) { c.SetFieldOfView(0.0f); }},
                      RefusedSetting{"FieldOfViewHalfATurn", [](Camera& c) { c.SetFieldOfView(180.0f); }},
                      RefusedSetting{"FieldOfViewNaN", [](Camera& c) { c.SetFieldOfView(c_NaN); }},
                      RefusedSetting{"NearZero", [](Camera& c) { c.SetNearClipPlane(0.0f); }},
                      RefusedSetting{"NearNegative", [](Camera& c) { c.SetNearClipPlane(-0.1f); }},
                      RefusedSetting{"FarInfinite", [](Camera& c) { c.SetFarClipPlane(c_Infinity); }}),
    CaseName{});

// --- Finding cameras ------------------------------------------------------------------------------------

class CameraListTest : public PlatformTest {
 protected:
  static Ref<Camera> AddCamera(const std::string& name, ObjectRef parent = {}) {
    return Scene::CreateObject(name, parent)->AddScript<Camera>();
  }
};

TEST_F(CameraListTest, AllCamerasListsTheEnabledOnesInSearchOrder) {
  Ref<Camera> kept = AddCamera("Kept");
  // Made first but expected last: kept objects come after those of the scene.
  Scene::KeepAcrossLoads(kept->GameObject());
  ObjectRef root = Scene::CreateObject("Root");
  Ref<Camera> outer = AddCamera("Outer", root);
  Ref<Camera> disabled = AddCamera("Disabled", root);
  disabled->SetEnabled(false);
  ObjectRef hidden = Scene::CreateObject("Hidden", root);
  AddCamera("Asleep", hidden);
  // Switches off the camera below through its parent, although that camera itself stays enabled.
  hidden->SetActive(false);
  // Created after its sibling branches yet listed straight after its parent, because the search
  // goes down through children before the next root.
  Ref<Camera> inner = AddCamera("Inner", outer->GameObject());
  Ref<Camera> second = AddCamera("Second");
  EXPECT_THAT(Camera::AllCameras(), ::testing::ElementsAre(outer, inner, second, kept));
}

TEST_F(CameraListTest, MainIsTheFirstEnabledCameraNamedMainCamera) {
  EXPECT_FALSE(Camera::Main());
  Ref<Camera> other = AddCamera("Other");
  // A camera of another name is no fallback.
  EXPECT_FALSE(Camera::Main());
  Ref<Camera> first = AddCamera("MainCamera");
  Ref<Camera> later = AddCamera("MainCamera");
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), later);
  // This time the object goes inactive while its camera stays enabled, and that rules it out as
  // well.
  later->GameObject()->SetActive(false);
  EXPECT_FALSE(Camera::Main());
  // A plain object with the name but no camera does not count.
  Scene::CreateObject("MainCamera");
  EXPECT_FALSE(Camera::Main());
  (void)other;
}

}  // namespace
}  // namespace PlatformTests
