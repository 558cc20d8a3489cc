/*
 * Checks ScreenDevice: turning screen fractions into pixel rectangles, converting between world
 * units and pixels, and moving objects onto the screen. The fixture sets a known screen and an
 * orthographic camera, and the numbers in the tables rest on them; tests that need others change
 * the screen or camera after SetUp. Failures come in kinds that must stay apart: a bad grid logs
 * one error and gives an empty rectangle, a conversion answers 1 without a camera and throws for a
 * perspective one, and a placement throws when its object or camera is missing.
 */
#include "toolkit/core/engine/ScreenDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using Platform::ObjectRef;
using Platform::Rect;
using Platform::Scene;
using Platform::Vector2;
using Platform::Vector3;
using RQTools::EngineGUI::ScreenDevice;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Names a parameterised case after its `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

// Allows a thousandth of a pixel, since grid results such as 1000 / 6 are not exact in float.
void ExpectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Checks z as tightly as x and y, so a placement that changes the depth fails as well.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 1000 x 500 screen and an orthographic camera of size 5 at the origin looking along +z: the view
// spans x in [-10, 10] and y in [-5, 5], 50 pixels a unit.
class ScreenDeviceTest : public RQTest::FreshProcessTest {
 protected:
  // The height of 500 pixels covers 2 * 5 units, which gives 50 pixels a unit; the 2:1 screen
  // makes the view twice as wide as it is high. Changing either number shifts the expected values
  // in the tables.
  void SetUp() override {
    FreshProcessTest::SetUp();
    Platform::Headless::SetScreen(1000, 500);
    camera = Scene::CreateObject("Eye")->AddScript<Platform::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    object = Scene::CreateObject("Widget");
  }

  Platform::Ref<Platform::Camera> camera;
  ObjectRef object;
};

// --- Rectangles -----------------------------------------------------------------------------------------

TEST_F(ScreenDeviceTest, FractionsBecomePixelsOfTheCurrentScreen) {
  // The x values are fractions of the width 1000, the y values of the height 500. The second
  // screen below gives other pixels, so the size must be read at each call and not kept.
  EXPECT_EQ(ScreenDevice::CreateRect(0.1f, 0.2f, 0.5f, 0.5f), (Rect{100, 100, 500, 250}));
  Platform::Headless::SetScreen(200, 800);
  EXPECT_EQ(ScreenDevice::CreateRect(0.5f, 0.25f, 0.25f, 1.0f), (Rect{100, 200, 50, 800}));
}

struct GridCase {
  const char* name;
  Vector2 idx;
  Vector2 count;
  Vector2 offset;
  Vector2 size;
  // A gap stands before the first cell, between cells and after the last. Two columns have three
  // gaps, so a cell is (1 - 3 * 0.1) / 2 = 0.35 wide and the second one starts at 0.1 + 0.35 + 0.1
  // = 0.55.
  Vector2 space;
  Vector2 scale;
  Rect expected;  // in pixels of the 1000 x 500 screen
};

class GridCellTest : public ScreenDeviceTest, public ::testing::WithParamInterface<GridCase> {};

// Two cells side by side over the whole screen with a spacing of 0.1: 0.3 x 0.2 of it is lost to the
// spacing, a cell is 0.35 x 0.8, and cell (1, 0) starts at (0.55, 0.1).
TEST_P(GridCellTest, CellStartsOneSpacingInAndScalesFromItsCorner) {
  const GridCase& c = GetParam();
  ExpectNear(ScreenDevice::CreateRect(c.idx, c.count, c.offset, c.size, c.space, c.scale), c.expected);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// Scaled keeps the corner at (550, 50) and turns 350 x 400 into 175 x 800, which runs off the
// screen without an error. Offset adds 0.2 * 1000 and 0.4 * 500 pixels to the first cell's corner.
// An index of 0.5 is accepted and starts half a cell in.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridCellTest,
    ::testing::Values(
        GridCase{"FirstOfTwo", {0, 0}, {2, 1}, {0, 0}, {1, 1}, {0.1f, 0.1f}, {1, 1}, {100, 50, 350, 400}},
        GridCase{"SecondOfTwo", {1, 0}, {2, 1}, {0, 0}, {1, 1}, {0.1f, 0.1f}, {1, 1}, {550, 50, 350, 400}},
        GridCase{"Scaled", {1, 0}, {2, 1}, {0, 0}, {1, 1}, {0.1f, 0.1f}, {0.5f, 2}, {550, 50, 175, 800}},
        GridCase{"Offset", {0, 0}, {2, 1}, {0.2f, 0.4f}, {1, 1}, {0.1f, 0.1f}, {1, 1}, {300, 250, 350, 400}},
        GridCase{"ThreeByThreeCentre",
                 {1, 1},
                 {3, 3},
                 {0, 0},
                 {0.5f, 0.5f},
                 {0, 0},
                 {1, 1},
                 {1000.0f / 6, 500.0f / 6, 1000.0f / 6, 500.0f / 6}},
        GridCase{"FractionalIndex", {0.5f, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {500, 0, 1000, 500}}),
    CaseName{});

TEST_F(ScreenDeviceTest, GridWithoutScaleUsesScaleOne) {
  // The same cell as SecondOfTwo, so leaving out the scale must equal passing {1, 1}.
  ExpectNear(ScreenDevice::CreateRect({1, 0}, {2, 1}, {0, 0}, {1, 1}, {0.1f, 0.1f}), {550, 50, 350, 400});
}

struct GridErrorCase {
  const char* name;
  Vector2 idx;
  Vector2 count;
  Vector2 size;
  Vector2 space;
  // The end of the expected line. Count and index errors print index / count, the spacing error
  // prints space lost / area size, with one decimal.
  const char* message;
};

class GridErrorTest : public ScreenDeviceTest, public ::testing::WithParamInterface<GridErrorCase> {};

TEST_P(GridErrorTest, RefusesWithOneErrorLineAndTheEmptyRectangle) {
  const GridErrorCase& c = GetParam();
  EXPECT_EQ(ScreenDevice::CreateRect(c.idx, c.count, {0, 0}, c.size, c.space, {1, 1}), Rect{});
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
  EXPECT_THAT(entries[0].Text, EndsWith(std::string(" - Error - ") + c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridErrorTest,
    ::testing::Values(
        GridErrorCase{"NoColumns",
                      {0, 0},
                      {0, 1},
                      {1, 1},
                      {0, 0},
                      "btnCount.x < 1.0f || btnCount.y < 1.0f - (0.0, 0.0) / (0.0, 1.0)"},
        GridErrorCase{"LessThanOneRow",
                      {0, 0},
                      {2, 0.5f},
                      {1, 1},
                      {0, 0},
                      "btnCount.x < 1.0f || btnCount.y < 1.0f - (0.0, 0.0) / (2.0, 0.5)"},
        GridErrorCase{"CountIsCheckedBeforeIndex",
                      {5, 5},
                      {0, 0},
                      {1, 1},
                      {0, 0},
                      "btnCount.x < 1.0f || btnCount.y < 1.0f - (5.0, 5.0) / (0.0, 0.0)"},
        GridErrorCase{"IndexEqualsCountOnX",
                      {2, 0},
                      {2, 1},
                      {1, 1},
                      {0, 0},
                      "btnIdx.x >= btnCount.x || btnIdx.y >= btnCount.y - (2.0, 0.0) / (2.0, 1.0)"},
        GridErrorCase{"IndexEqualsCountOnY",
                      {0, 1},
                      {2, 1},
                      {1, 1},
                      {0, 0},
                      "btnIdx.x >= btnCount.x || btnIdx.y >= btnCount.y - (0.0, 1.0) / (2.0, 1.0)"},
        GridErrorCase{
            "SpacingUsesTheAreaExactly",
            {0, 0},
            {1, 1},
            {1, 1},
            {0.5f, 0.5f},
            "areaSpaceLost.x >= areaSize.x || areaSpaceLost.y >= areaSize.y - (1.0, 1.0) / (1.0, 1.0)"},
        GridErrorCase{
            "SpacingBeyondTheAreaOnY",
            {0, 0},
            {1, 3},
            {1, 1},
            {0.1f, 0.5f},
            "areaSpaceLost.x >= areaSize.x || areaSpaceLost.y >= areaSize.y - (0.2, 2.0) / (1.0, 1.0)"}),
    CaseName{});

struct InRectCase {
  const char* name;
  Vector2 pos;
  bool inside;
};

class IsInRectTest : public ScreenDeviceTest, public ::testing::WithParamInterface<InRectCase> {};

TEST_P(IsInRectTest, IncludesAllFourEdges) {
  // The rectangle is x, y, width, height, so it reaches from (10, 20) to (40, 60).
  EXPECT_EQ(ScreenDevice::IsInRect({10, 20, 30, 40}, GetParam().pos), GetParam().inside);
}

// The outside cases miss one edge by 0.01 while the other axis is well inside, so each of the four
// comparisons is tested alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsInRectTest,
    ::testing::Values(InRectCase{"Inside", {25, 30}, true}, InRectCase{"LowerCorner", {10, 20}, true},
                      InRectCase{"UpperCorner", {40, 60}, true}, InRectCase{"RightEdge", {40, 35}, true},
                      InRectCase{"TopEdge", {15, 60}, true}, InRectCase{"JustLeft", {9.99f, 30}, false},
                      InRectCase{"JustAbove", {20, 60.01f}, false},
                      InRectCase{"JustRight", {40.01f, 30}, false},
                      InRectCase{"JustBelow", {20, 19.99f}, false}),
    CaseName{});

// --- Units ----------------------------------------------------------------------------------------------

TEST_F(ScreenDeviceTest, OrthographicUnitsFollowTheSizeAndTheHeight) {
  Platform::Headless::SetScreen(1600, 1000);  // 1000 pixels high: 100 pixels a unit at size 5
  EXPECT_FLOAT_EQ(ScreenDevice::MeterToPixel(1.0f, camera), 100.0f);
  EXPECT_FLOAT_EQ(ScreenDevice::PixelToMeter(250.0f, camera), 2.5f);
  // The three components share one factor, z included, and signs are kept.
  ExpectNear(ScreenDevice::MeterToPixel(Vector3{1, -2, 0.5f}, camera), {100, -200, 50});
  ExpectNear(ScreenDevice::PixelToMeter(Vector3{250, 50, -1000}, camera), {2.5f, 0.5f, -10});
  // A given height replaces the screen's.
  EXPECT_FLOAT_EQ(ScreenDevice::MeterToPixel(1.0f, camera, 500.0f), 50.0f);
  EXPECT_FLOAT_EQ(ScreenDevice::PixelToMeter(50.0f, camera, 500.0f), 1.0f);
  // A height of 2000 gives 2000 / (2 * 5) = 200 pixels a unit, whatever the real screen is.
  ExpectNear(ScreenDevice::MeterToPixel(Vector3{2, 0, 0}, camera, 2000.0f), {400, 0, 0});
  ExpectNear(ScreenDevice::PixelToMeter(Vector3{0, 400, 0}, camera, 2000.0f), {0, 2, 0});
  // Half the size shows half as much of the world, so a unit covers twice the pixels: 1000 / (2 *
  // 2.5) = 200.
  camera->SetOrthographicSize(2.5f);
  EXPECT_FLOAT_EQ(ScreenDevice::MeterToPixel(1.0f, camera), 200.0f);
  // The two conversions undo each other.
  EXPECT_FLOAT_EQ(ScreenDevice::PixelToMeter(ScreenDevice::MeterToPixel(3.75f, camera), camera), 3.75f);
}

TEST_F(ScreenDeviceTest, WithoutACameraEveryConversionAnswersOne) {
  const Platform::Ref<Platform::Camera> none;
  // Taken before the object is destroyed, so it names a camera that is gone, unlike none, which
  // was never set. Both must be treated alike.
  const Platform::Ref<Platform::Camera> destroyed = camera;
  Scene::DestroyImmediate(camera->GameObject());
  for (const auto& cam : {none, destroyed}) {
    EXPECT_EQ(ScreenDevice::MeterToPixel(7.0f, cam), 1.0f);
    EXPECT_EQ(ScreenDevice::MeterToPixel(7.0f, cam, 300.0f), 1.0f);
    EXPECT_EQ(ScreenDevice::PixelToMeter(7.0f, cam), 1.0f);
    EXPECT_EQ(ScreenDevice::PixelToMeter(7.0f, cam, 300.0f), 1.0f);
    EXPECT_EQ(ScreenDevice::MeterToPixel(Vector3{7, 8, 9}, cam), Vector3::One);
    EXPECT_EQ(ScreenDevice::MeterToPixel(Vector3{7, 8, 9}, cam, 300.0f), Vector3::One);
    EXPECT_EQ(ScreenDevice::PixelToMeter(Vector3{7, 8, 9}, cam), Vector3::One);
    EXPECT_EQ(ScreenDevice::PixelToMeter(Vector3{7, 8, 9}, cam, 300.0f), Vector3::One);
  }
}

TEST_F(ScreenDeviceTest, PerspectiveCameraIsRefusedByEveryConversion) {
  camera->SetOrthographic(false);
  // Two directions, number or vector, with or without a height: each of the eight forms is wrapped
  // so that one loop can check them.
  const std::function<void()> calls[] = {
      [&] { ScreenDevice::MeterToPixel(1.0f, camera); },
      [&] { ScreenDevice::MeterToPixel(1.0f, camera, 100.0f); },
      [&] { ScreenDevice::PixelToMeter(1.0f, camera); },
      [&] { ScreenDevice::PixelToMeter(1.0f, camera, 100.0f); },
      [&] { ScreenDevice::MeterToPixel(Vector3::One, camera); },
      [&] { ScreenDevice::MeterToPixel(Vector3::One, camera, 100.0f); },
      [&] { ScreenDevice::PixelToMeter(Vector3::One, camera); },
      [&] { ScreenDevice::PixelToMeter(Vector3::One, camera, 100.0f); },
  };
  for (const auto& call : calls) {
    // A try block and not EXPECT_THROW, because the message is checked as well as the type.
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "camera is not ortho");
    }
  }
}

// --- Keeping objects on screen --------------------------------------------------------------------------

struct PlacementCase {
  const char* name;
  Vector3 start;
  Vector3 expected;
};

class CheckScreenPositionTest : public ScreenDeviceTest,
                                public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(CheckScreenPositionTest, ClampsOntoTheScreenAtTheSameDepth) {
  object->SetWorldPosition(GetParam().start);
  // For OffRight, x = 15 lies at 500 + 15 * 50 = 1250 pixels, is cut to 1000 and goes back to 10
  // units.
  ScreenDevice::CheckScreenPosition(object, camera);
  ExpectNear(object->WorldPosition(), GetParam().expected);
}

// The depths differ and one lies behind the camera, which must neither change z nor stop the
// clamp.
INSTANTIATE_TEST_SUITE_P(Cases, CheckScreenPositionTest,
                         ::testing::Values(PlacementCase{"OffRight", {15, 2, 7}, {10, 2, 7}},
                                           PlacementCase{"OffLeftAndBelow", {-12, -8, 3}, {-10, -5, 3}},
                                           PlacementCase{"OffTop", {4, 6, 1}, {4, 5, 1}},
                                           PlacementCase{"OnScreen", {1, 1, 1}, {1, 1, 1}},
                                           PlacementCase{"BehindTheCamera", {30, 0, -4}, {10, 0, -4}}),
                         CaseName{});

// An object on the screen's edges is left exactly where it is: no round trip through the conversions.
TEST_F(ScreenDeviceTest, ObjectOnTheEdgesIsNotTouched) {
  for (const Vector3& edge :
       {Vector3{10, 5, 2}, Vector3{-10, -5, 2}, Vector3{10, 0.3f, 9}, Vector3{0.7f, -5, 4}}) {
    object->SetWorldPosition(edge);
    ScreenDevice::CheckScreenPosition(object, camera);
    // Compared exactly on purpose: a trip to pixels and back could change the last digits of
    // values such as 0.3, and ExpectNear would hide that.
    EXPECT_EQ(object->WorldPosition(), edge);
  }
}

TEST_F(ScreenDeviceTest, PerspectiveClampKeepsTheDepth) {
  camera->SetOrthographic(false);
  object->SetWorldPosition({-40, 0, 10});
  ScreenDevice::CheckScreenPosition(object, camera);
  // Projected back to the screen, as the world x of the left edge depends on the camera's field of
  // view. The object starts on the view's middle line, so y must stay at half of 500.
  const Vector3 screen = camera->WorldToScreenPoint(object->WorldPosition());
  EXPECT_NEAR(screen.x, 0.0f, 1e-2f);
  EXPECT_NEAR(screen.y, 250.0f, 1e-2f);
  EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
}

// The renderer's half extents are taken as they are (world units) against pixels; only a centre that is
// off the screen moves.
TEST_F(ScreenDeviceTest, RendererFormClampsTheCentreWhenItsBoxCrossesAnEdge) {
  auto renderer = object->AddScript<Platform::Renderer>();
  renderer->SetLocalBounds({{0, 0, 0}, {1, 1, 1}});
  object->SetWorldPosition({12, 0, 5});
  ScreenDevice::CheckScreenPosition(Platform::Ref<Platform::Renderer>(renderer), camera);
  // The centre at 1100 pixels is cut to 1000, which is 10 units. The box's own size is not
  // subtracted, so half of it stays outside.
  ExpectNear(object->WorldPosition(), {10, 0, 5});

  object->SetWorldPosition({9.99f, 0, 5});  // centre at 999.5 px, the box reaches 1000.5: acts, stays
  ScreenDevice::CheckScreenPosition(Platform::Ref<Platform::Renderer>(renderer), camera);
  ExpectNear(object->WorldPosition(), {9.99f, 0, 5});

  object->SetWorldPosition({0, 0, 5});
  ScreenDevice::CheckScreenPosition(Platform::Ref<Platform::Renderer>(renderer), camera);
  // The centre is at 500 pixels, far from the edges, so the position must be exactly the one that
  // was set.
  EXPECT_EQ(object->WorldPosition(), (Vector3{0, 0, 5}));
}

TEST_F(ScreenDeviceTest, SetToCenterMovesToTheScreenCentreAtTheSameDepth) {
  object->SetWorldPosition({3, -2, 8});
  ScreenDevice::SetToCenter(object, camera);
  ExpectNear(object->WorldPosition(), {0, 0, 8});

  // The camera is now off the origin and 10 units from the object, no longer 8. The target follows
  // the camera's x and y while the object's world z stays 8.
  camera->GameObject()->SetWorldPosition({1, 1, -2});
  ScreenDevice::SetToCenter(object, camera);
  ExpectNear(object->WorldPosition(), {1, 1, 8});

  // The screen centre lies on the camera's axis, so perspective gives the same x and y at whatever
  // depth the object has.
  camera->SetOrthographic(false);
  object->SetWorldPosition({-6, 4, 3});
  ScreenDevice::SetToCenter(object, camera);
  ExpectNear(object->WorldPosition(), {1, 1, 3});
}

TEST_F(ScreenDeviceTest, PlacementOfAMissingObjectOrCameraThrows) {
  const Platform::Ref<Platform::Camera> none;
  // Unlike the unit conversions, which answer 1 without a camera, placement reports a missing one
  // by throwing.
  EXPECT_THROW(ScreenDevice::CheckScreenPosition(object, none), Platform::MissingObjectError);
  EXPECT_THROW(ScreenDevice::CheckScreenPosition(ObjectRef{}, camera), Platform::MissingObjectError);
  EXPECT_THROW(ScreenDevice::SetToCenter(ObjectRef{}, camera), Platform::MissingObjectError);
}

}  // namespace
