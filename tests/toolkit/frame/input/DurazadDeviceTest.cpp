// The state beside the touch records: key lists, the on-screen keyboard stub, acceleration (and its
// simulation in the editor), the two device-orientation filters, the screen orientation and
// resolution events, the rotation permissions and a few screen utilities.

#include <gmock/gmock.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/CaseName.h"
#include "tests/toolkit/frame/InputTestSupport.h"

namespace InputTests {
namespace {

using Platform::EDeviceOrientation;
using Platform::EScreenOrientation;
using Platform::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Exposes the graphics-chip table.
class ChipTable : public Durazad {
 public:
  using Durazad::ComputeMaxTextureSizeByGPU;
};

class DurazadDeviceTest : public InputTest {};

// A is pressed before Space, yet both lists give Space first, because they are ordered by key code
// and not by time. PressedKeys holds the keys that are held, KeysDown those that went down in this
// frame.
TEST_F(DurazadDeviceTest, KeyListsHoldTheKeysOfThisFrameInKeyCodeOrder) {
  StartDesktop();
  Frame();
  EXPECT_THAT(Durazad::PressedKeys(), IsEmpty());
  Headless::PressKey(EKeyCode::A);
  Headless::PressKey(EKeyCode::Space);
  Frame();
  EXPECT_THAT(Durazad::PressedKeys(), ElementsAre(EKeyCode::Space, EKeyCode::A));
  EXPECT_THAT(Durazad::KeysDown(), ElementsAre(EKeyCode::Space, EKeyCode::A));
  // A tapped key goes down and up again within one frame, so Return shows up in KeysDown but not
  // in PressedKeys. Space and A are still held but did not go down in this frame, so they leave
  // KeysDown.
  Headless::TapKey(EKeyCode::Return);
  Frame();
  EXPECT_THAT(Durazad::PressedKeys(), ElementsAre(EKeyCode::Space, EKeyCode::A));
  EXPECT_THAT(Durazad::KeysDown(), ElementsAre(EKeyCode::Return));
  Headless::ReleaseKey(EKeyCode::A);
  Headless::ReleaseKey(EKeyCode::Space);
  Frame();
  EXPECT_THAT(Durazad::PressedKeys(), IsEmpty());
  EXPECT_THAT(Durazad::KeysDown(), IsEmpty());
}

TEST_F(DurazadDeviceTest, JoystickButtonsAreKeysToo) {
  StartDesktop();
  Headless::PressKey(Platform::JoystickButton(2, 7));
  Frame();
  // Button 7 of joystick 2 has the key code 377 and is listed like a key of the keyboard.
  EXPECT_THAT(Durazad::PressedKeys(), ElementsAre(static_cast<EKeyCode>(377)));
}

struct KeyboardCase {
  const char* name;
  ERuntimePlatform platform;
};

class DurazadKeyboardTest : public DurazadDeviceTest, public ::testing::WithParamInterface<KeyboardCase> {};

// Opening the keyboard does not leave it open: IsKeyboardOpened stays false, and on Android each
// following update reports an end. The first end carries the item name "Name" with an empty text,
// not the initial "Bob". The name is used up by then, so the second end carries two empty strings.
// The desktop player reports nothing.
TEST_P(DurazadKeyboardTest, TheOnScreenKeyboardEndsEveryUpdateOnPhonesOnly) {
  const ERuntimePlatform platform = GetParam().platform;
  std::vector<std::pair<std::string, std::string>> ended;
  Durazad::OnKeyboardEnded().Subscribe(
      [&ended](const std::string& item, const std::string& text) { ended.emplace_back(item, text); });
  Start(platform).OpenKeyboard("Name", "Bob", Durazad::EKeyboardType::ASCIICapable);
  EXPECT_FALSE(manager->IsKeyboardOpened());
  Frames(2);
  if (platform == ERuntimePlatform::Android)
    EXPECT_THAT(ended, ElementsAre(Pair("Name", ""), Pair("", "")));
  else
    EXPECT_THAT(ended, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Platforms, DurazadKeyboardTest,
                         ::testing::Values(KeyboardCase{"Android", ERuntimePlatform::Android},
                                           KeyboardCase{"WindowsPlayer", ERuntimePlatform::WindowsPlayer}),
                         RQTest::CaseName());

TEST_F(DurazadDeviceTest, AccelerationComesFromThePlatformOutsideTheEditor) {
  StartPhone();
  // Before a frame has read another value the acceleration is one unit straight down, which is
  // also the starting point of the simulated cases below.
  EXPECT_EQ(Durazad::Acceleration(), (Vector3{0.0f, -1.0f, 0.0f}));
  Headless::SetAcceleration({0.25f, -0.5f, 0.75f});
  Frame();
  EXPECT_EQ(Durazad::Acceleration(), (Vector3{0.25f, -0.5f, 0.75f}));
}

// `keys` are held down during the whole test, and `target` is the vector that the smoothed
// acceleration closes in on.
struct SimulatedCase {
  const char* name;
  std::vector<EKeyCode> keys;
  Vector3 target;
};
// The targets start from (0, -1, 0). An arrow or page key adds one unit on its axis, then each
// shift doubles the whole vector and each control halves it. Down, PageUp and one shift give (0,
// -2, 1) * 2 = (0, -4, 2). Right with both controls gives (1, -1, 0) * 0.25 = (0.25, -0.25, 0).
const SimulatedCase c_SimulatedCases[] = {
    {"NoKey", {}, {0.0f, -1.0f, 0.0f}},
    {"Right", {EKeyCode::RightArrow}, {1.0f, -1.0f, 0.0f}},
    {"LeftAndUp", {EKeyCode::LeftArrow, EKeyCode::UpArrow}, {-1.0f, 0.0f, 0.0f}},
    {"DownAndPageUpShifted",
     {EKeyCode::DownArrow, EKeyCode::PageUp, EKeyCode::LeftShift},
     {0.0f, -4.0f, 2.0f}},
    {"PageDownWithBothShifts",
     {EKeyCode::PageDown, EKeyCode::LeftShift, EKeyCode::RightShift},
     {0.0f, -4.0f, -4.0f}},
    {"RightWithBothControls",
     {EKeyCode::RightArrow, EKeyCode::LeftControl, EKeyCode::RightControl},
     {0.25f, -0.25f, 0.0f}},
};

class DurazadSimulatedAccelerationTest : public DurazadDeviceTest,
                                         public ::testing::WithParamInterface<SimulatedCase> {};

TEST_P(DurazadSimulatedAccelerationTest, TheEditorSimulatesAccelerationFromTheKeys) {
  const SimulatedCase& c = GetParam();
  Start(ERuntimePlatform::OSXEditor, true);
  Headless::SetAcceleration({9.0f, 9.0f, 9.0f});  // not read in the editor
  // The keys are pressed and not tapped, so the target stays the same through all the frames that
  // follow.
  for (const EKeyCode key : c.keys)
    Headless::PressKey(key);
  Frame();
  // One smoothing step from (0, -1, 0).
  const Vector3 expected{0.0f + (c.target.x - 0.0f) * 0.035f, -1.0f + (c.target.y + 1.0f) * 0.035f,
                         0.0f + (c.target.z - 0.0f) * 0.035f};
  // One frame covers 3.5% of the distance to the target. For the Right case x goes from 0 to
  // 0.035, while y stays at -1 because it is already there.
  EXPECT_FLOAT_EQ(Durazad::Acceleration().x, expected.x);
  EXPECT_FLOAT_EQ(Durazad::Acceleration().y, expected.y);
  EXPECT_FLOAT_EQ(Durazad::Acceleration().z, expected.z);
  // Each step leaves 96.5% of the distance, so after 301 frames about 0.00002 of it remains. Even
  // the largest distance in the table, 4 units, has then shrunk to about 0.0001, well inside the
  // tolerance of 0.001.
  Frames(300);
  EXPECT_NEAR(Durazad::Acceleration().x, c.target.x, 1e-3f);
  EXPECT_NEAR(Durazad::Acceleration().y, c.target.y, 1e-3f);
  EXPECT_NEAR(Durazad::Acceleration().z, c.target.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Keys, DurazadSimulatedAccelerationTest, ::testing::ValuesIn(c_SimulatedCases),
                         RQTest::CaseName());

// Each filter's changes as (from, to) pairs.
using Changes = std::vector<std::pair<EDeviceOrientation, EDeviceOrientation>>;

// Both filters see the same device but keep their own mask and their own last valid orientation,
// so their event lists drift apart. The handlers are attached before the start, and the lists
// begin with the change to Portrait, so taking the default raises no event.
TEST_F(DurazadDeviceTest, TheTwoOrientationFiltersFollowTheDeviceEachWithItsOwnMask) {
  Changes game;
  Changes gui;
  Durazad::OnDeviceOrientationChanged().Subscribe(
      [&game](EDeviceOrientation from, EDeviceOrientation to) { game.emplace_back(from, to); });
  Durazad::OnDeviceOrientationGUIChanged().Subscribe(
      [&gui](EDeviceOrientation from, EDeviceOrientation to) { gui.emplace_back(from, to); });
  StartPhone();  // the device reports Unknown: both start at their default, LandscapeLeft
  EXPECT_EQ(Durazad::DeviceOrientation(), EDeviceOrientation::LandscapeLeft);
  EXPECT_EQ(Durazad::DeviceOrientationGUI(), EDeviceOrientation::LandscapeLeft);
  // Portrait passes both filters and FaceUp only the game filter. Unknown passes neither, so both
  // keep what they had. At LandscapeRight the game filter therefore comes from FaceUp and the
  // interface filter from Portrait.
  for (const EDeviceOrientation o : {EDeviceOrientation::Portrait, EDeviceOrientation::FaceUp,
                                     EDeviceOrientation::Unknown, EDeviceOrientation::LandscapeRight}) {
    Headless::SetDeviceOrientation(o);
    Frame();
  }
  EXPECT_EQ(Durazad::DeviceOrientation(), EDeviceOrientation::LandscapeRight);
  EXPECT_THAT(game, ElementsAre(Pair(EDeviceOrientation::LandscapeLeft, EDeviceOrientation::Portrait),
                                Pair(EDeviceOrientation::Portrait, EDeviceOrientation::FaceUp),
                                Pair(EDeviceOrientation::FaceUp, EDeviceOrientation::LandscapeRight)));
  EXPECT_THAT(gui, ElementsAre(Pair(EDeviceOrientation::LandscapeLeft, EDeviceOrientation::Portrait),
                               Pair(EDeviceOrientation::Portrait, EDeviceOrientation::LandscapeRight)));
  EXPECT_TRUE(Durazad::IsDeviceOrientationEnabled(EDeviceOrientation::FaceUp));
  EXPECT_FALSE(Durazad::IsDeviceOrientationGUIEnabled(EDeviceOrientation::FaceUp));
  EXPECT_FALSE(Durazad::IsDeviceOrientationEnabled(EDeviceOrientation::Unknown));
}

TEST_F(DurazadDeviceTest, AForcedLandscapeLeftKeepsTheInterfaceInLandscapeLeft) {
  Changes gui;
  Durazad::OnDeviceOrientationGUIChanged().Subscribe(
      [&gui](EDeviceOrientation from, EDeviceOrientation to) { gui.emplace_back(from, to); });
  Headless::SetDeviceOrientation(EDeviceOrientation::LandscapeLeft);
  StartPhone();
  // Of the four upright orientations this leaves only LandscapeLeft enabled, so the Portrait set
  // on the device below cannot pass the interface filter.
  for (const EDeviceOrientation o : {EDeviceOrientation::Portrait, EDeviceOrientation::PortraitUpsideDown,
                                     EDeviceOrientation::LandscapeRight})
    Durazad::EnableDeviceOrientationGUI(o, false);
  Headless::SetDeviceOrientation(EDeviceOrientation::Portrait);
  // The forced orientation equals the current one, so applying it is no change and raises no
  // event.
  Durazad::SetDeviceOrientationGUI(EDeviceOrientation::LandscapeLeft);
  Frame();
  // The force is used up in the frame before. These three frames check that the filter then stays
  // at its last valid orientation instead of following the device.
  Frames(3);
  EXPECT_EQ(Durazad::DeviceOrientationGUI(), EDeviceOrientation::LandscapeLeft);
  EXPECT_THAT(gui, IsEmpty());
  // The game filter still follows the device.
  EXPECT_EQ(Durazad::DeviceOrientation(), EDeviceOrientation::Portrait);
}

// The filter is built and updated by hand, without the input manager, so the test decides exactly
// which update uses up the force.
TEST_F(DurazadDeviceTest, AForceLastsOneUpdateAndOnlyMattersForADisabledOrientation) {
  // Unknown and Portrait disabled.
  Durazad::DeviceOrientationUpdater filter(1 | 1 << static_cast<int>(EDeviceOrientation::Portrait),
                                           EDeviceOrientation::LandscapeRight, false);
  // Without a force, a disabled orientation is replaced by the last valid one, which is still the
  // default given to the constructor.
  EXPECT_EQ(filter.EnsureOrientation(EDeviceOrientation::Portrait), EDeviceOrientation::LandscapeRight);
  filter.SetOrientation(EDeviceOrientation::FaceDown);
  // EnsureOrientation answers with the force but does not use it up, so the force is still there
  // for the Update further down. An enabled orientation such as FaceUp passes unchanged in spite
  // of it.
  EXPECT_EQ(filter.EnsureOrientation(EDeviceOrientation::Portrait), EDeviceOrientation::FaceDown);
  EXPECT_EQ(filter.EnsureOrientation(EDeviceOrientation::FaceUp), EDeviceOrientation::FaceUp);
  Headless::SetDeviceOrientation(EDeviceOrientation::Portrait);
  Headless::Step(1);
  // The device reports the disabled Portrait, so this update takes the forced FaceDown and then
  // drops the force.
  filter.Update();
  EXPECT_EQ(filter.Orientation(), EDeviceOrientation::FaceDown);
  filter.Update();  // the force is gone; FaceDown is now the last valid one
  EXPECT_EQ(filter.Orientation(), EDeviceOrientation::FaceDown);
  EXPECT_EQ(filter.LastValidDeviceOrientation(), EDeviceOrientation::FaceDown);
}

// The mask is an int with one bit for each orientation, so a value must be checked before it is
// used as a shift count. In C++ shifting an int by a negative count or by 32 or more is undefined,
// and where the count wraps, 32 would hit bit 0, the one for Unknown.
TEST_F(DurazadDeviceTest, OrientationsOutsideTheirRangeCountAsDisabledAndAreNotChanged) {
  Durazad::DeviceOrientationUpdater filter(1, EDeviceOrientation::Portrait, true);
  for (const int value : {-1, 7, 31, 32, 1000}) {
    const auto o = static_cast<EDeviceOrientation>(value);
    filter.EnableOrientation(o, false);
    filter.EnableOrientation(o, true);
    EXPECT_FALSE(filter.IsOrientationEnabled(o)) << value;
    // The mask must still be the 1 given to the constructor after both calls, with the bit for
    // Unknown neither cleared nor joined by another.
    EXPECT_EQ(filter.DisabledDeviceOrientations(), 1) << value;
    // An orientation outside the range is treated like a disabled one, so the answer is the last
    // valid orientation, here the default Portrait.
    EXPECT_EQ(filter.EnsureOrientation(o), EDeviceOrientation::Portrait) << value;
  }
  filter.EnableOrientation(EDeviceOrientation::FaceDown, false);
  // FaceDown is bit 6, the highest one accepted, so the mask becomes 1 + 64 = 65.
  EXPECT_EQ(filter.DisabledDeviceOrientations(), 65);
}

// A filter must not start on an orientation that its own mask disables, since it falls back on
// that value whenever the device reports a disabled one. The constructor replaces such a default
// and logs one error.
TEST_F(DurazadDeviceTest, ADisabledDefaultIsReplacedByLandscapeLeft) {
  const Durazad::DeviceOrientationUpdater filter(1 << static_cast<int>(EDeviceOrientation::Portrait),
                                                 EDeviceOrientation::Portrait, false);
  EXPECT_EQ(filter.LastValidDeviceOrientation(), EDeviceOrientation::LandscapeLeft);
  EXPECT_THAT(Errors(),
              ElementsAre("Durazad::DeviceOrientationUpdater - defaultOrientation is not enabled : reset to "
                          "LandscapeLeft"));
}

TEST_F(DurazadDeviceTest, TheScreenOrientationIsFollowedWithItsEvent) {
  std::vector<std::pair<EScreenOrientation, EScreenOrientation>> changes;
  Durazad::OnScreenOrientationChanged().Subscribe(
      [&changes](EScreenOrientation from, EScreenOrientation to) { changes.emplace_back(from, to); });
  StartPhone();
  EXPECT_EQ(Durazad::ScreenOri(), EScreenOrientation::Portrait);
  EXPECT_FALSE(Durazad::IsLandscape());
  Headless::SetScreenOrientation(EScreenOrientation::LandscapeRight);
  // Two frames run but one event is expected: the change is raised in the frame that notices it
  // and not again while the orientation stays. The starting Portrait raises no event either.
  Frames(2);
  EXPECT_EQ(Durazad::ScreenOri(), EScreenOrientation::LandscapeRight);
  EXPECT_TRUE(Durazad::IsLandscape());
  EXPECT_THAT(changes, ElementsAre(Pair(EScreenOrientation::Portrait, EScreenOrientation::LandscapeRight)));
}

// The remembered size starts at -1 by -1, so the first update counts as a change whatever the real
// size is. The detailed event comes before the plain one. Two frames follow each size to show that
// an unchanged size raises nothing.
TEST_F(DurazadDeviceTest, TheFirstUpdateReportsTheResolutionFromMinusOne) {
  std::vector<std::string> events;
  Durazad::OnScreenResolutionChangedDetailed().Subscribe([&events](int ow, int oh, int nw, int nh) {
    events.push_back(std::to_string(ow) + "x" + std::to_string(oh) + ">" + std::to_string(nw) + "x" +
                     std::to_string(nh));
  });
  Durazad::OnScreenResolutionChanged().Subscribe([&events] { events.push_back("changed"); });
  StartPhone();
  Frames(2);
  Headless::SetScreen(800, 600);
  Frames(2);
  EXPECT_THAT(events, ElementsAre("-1x-1>1080x1920", "changed", "1080x1920>800x600", "changed"));
}

// The vector (x, y) stays as it is in Portrait and becomes (-x, -y) upside down, (-y, x) in
// LandscapeLeft and (y, -x) in LandscapeRight. With (2, 3) the four results differ, so a mixed-up
// case cannot pass.
TEST_F(DurazadDeviceTest, VectorsTurnWithTheScreenOrientation) {
  struct Case {
    EScreenOrientation orientation;
    Vector2 expected;
  };
  const Case cases[] = {{EScreenOrientation::Portrait, {2.0f, 3.0f}},
                        {EScreenOrientation::PortraitUpsideDown, {-2.0f, -3.0f}},
                        {EScreenOrientation::LandscapeLeft, {-3.0f, 2.0f}},
                        {EScreenOrientation::LandscapeRight, {3.0f, -2.0f}}};
  StartPhone();
  for (const Case& c : cases) {
    Headless::SetScreenOrientation(c.orientation);
    // The input state follows the screen orientation in its update, so a frame must run before the
    // vector is turned.
    Frame();
    EXPECT_EQ(Durazad::TransformWithOrientation({2.0f, 3.0f}), c.expected);
  }
}

TEST_F(DurazadDeviceTest, AutoRotationPermissionsGoToThePlatform) {
  StartPhone();
  // Two permissions are given and two refused, so code that set all four alike would fail here.
  Durazad::ActivateScreenAutoRotate(true, false, false, true);
  EXPECT_TRUE(Platform::Screen::AutorotateToLandscapeLeft());
  EXPECT_FALSE(Platform::Screen::AutorotateToLandscapeRight());
  EXPECT_FALSE(Platform::Screen::AutorotateToPortrait());
  EXPECT_TRUE(Platform::Screen::AutorotateToPortraitUpsideDown());
}

// ChipTable makes the table function of Durazad callable from here. The samples cover the four
// sizes from 1024 to 8192, including names that differ only at the end: "PowerVR SGX 543 MP3"
// gives 2048 and "PowerVR SGX 543 MP4" gives 4096.
TEST_F(DurazadDeviceTest, TheGraphicsChipTableGivesEachChipItsLargestTextureSide) {
  const auto table = ChipTable::ComputeMaxTextureSizeByGPU();
  EXPECT_EQ(table.size(), 35u);
  const std::pair<const char*, int> samples[] = {
      {"PowerVR MBX Lite", 1024},    {"PowerVR MBX Lite 3D", 1024},  {"PowerVR SGX 535", 2048},
      {"PowerVR SGX 543 MP3", 2048}, {"PowerVR SGX 543 MP4", 4096},  {"PowerVR SGX 554 MP4", 4096},
      {"PowerVR SGX 530", 2048},     {"PowerVR SGX 544", 2048},      {"Tegra 2/3", 2048},
      {"Videocore IV", 2048},        {"Mali 400 MP", 4096},          {"Mali T604", 4096},
      {"Adreno 200", 4096},          {"Android PixelFlinger", 4096}, {"GC 400", 8192},
      {"Immersion.16", 8192}};
  for (const auto& [chip, side] : samples) {
    const auto it = table.find(chip);
    // ASSERT ends the test here when a chip is not found, because the next line would otherwise
    // read through the end iterator.
    ASSERT_NE(it, table.end()) << chip;
    EXPECT_EQ(it->second, side) << chip;
  }
  // The table has no entry for this chip, so code that looks up a name must handle a missing one.
  EXPECT_EQ(table.find("Adreno 430"), table.end());
}

TEST_F(DurazadDeviceTest, TheScreenHelpersWithoutEffectAnswerTheirDefaults) {
  StartPhone();
  EXPECT_FALSE(Durazad::IsFourthGenAppleDevice());
  EXPECT_FALSE(Durazad::CameraToCapture());
  const Platform::ObjectRef plane = Platform::Scene::CreateObject("Plane");
  // The plane is kept and handed back as the same object.
  Durazad::SetExchangePlane(plane);
  EXPECT_EQ(Durazad::ExchangePlane(), plane);
}

// With Motion and Screen off, a frame neither reads the new acceleration nor compares the screen
// size, so the resting vector stays and no event comes.
TEST_F(DurazadDeviceTest, SwitchedOffFeaturesAreNotUpdated) {
  StartPhone();
  Durazad::ActivateFeature(Durazad::EFeatureType::Motion, false);
  Durazad::ActivateFeature(Durazad::EFeatureType::Screen, false);
  int resolutions = 0;
  Durazad::OnScreenResolutionChanged().Subscribe([&resolutions] { ++resolutions; });
  Headless::SetAcceleration({1.0f, 2.0f, 3.0f});
  Frame();
  EXPECT_EQ(Durazad::Acceleration(), (Vector3{0.0f, -1.0f, 0.0f}));
  EXPECT_EQ(resolutions, 0);
  // Switching everything on again lets the next frame catch up: it reads the acceleration set
  // earlier and raises the first resolution event, which was still outstanding because no screen
  // update had run.
  Durazad::ActivateFeature(Durazad::EFeatureType::All, true);
  Frame();
  EXPECT_EQ(Durazad::Acceleration(), (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(resolutions, 1);
}

}  // namespace
}  // namespace InputTests
