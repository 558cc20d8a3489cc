// The orientation faker: left shift with a key raises the orientation of that key for the device kind,
// through the filters of the input manager; repeats and keys without shift raise nothing; an orientation
// that one filter disables raises only the other filter's event.

#include "toolkit/frame/input/DeviceOrientationFaker.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/toolkit/frame/InputTestSupport.h"

namespace InputTests {
namespace {

using Platform::EDeviceOrientation;
using RQTools::DeviceOrientationFaker;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Name(EDeviceOrientation o) {
  // DeviceOrientationName's result is copied into a string so that it can be joined with + into
  // the event texts.
  return std::string(Platform::Input::DeviceOrientationName(o));
}

class FakerTest : public InputTest {
 protected:
  // The faker gets one frame before the handlers are attached, so whatever that frame raises stays
  // out of `events`. Each handler adds one text, such as "game Unknown>Portrait", and both write
  // to the same vector, which lets a test check the order of the two filters as well as their
  // values.
  void SetUp() override {
    InputTest::SetUp();
    Start(Platform::ERuntimePlatform::WindowsEditor, true);
    faker = manager->AddRQComponent<DeviceOrientationFaker>();
    Frame();
    Durazad::OnDeviceOrientationChanged().Subscribe([this](EDeviceOrientation from, EDeviceOrientation to) {
      events.push_back("game " + Name(from) + ">" + Name(to));
    });
    Durazad::OnDeviceOrientationGUIChanged().Subscribe(
        [this](EDeviceOrientation from, EDeviceOrientation to) {
          events.push_back("gui " + Name(from) + ">" + Name(to));
        });
  }

  // One frame with left shift held and `key` tapped.
  void ShiftTap(EKeyCode key) {
    // Shift is pressed but not released here, so it stays held in the frames after this call. A
    // test that needs a key without shift must tap it before its first ShiftTap.
    Headless::PressKey(EKeyCode::LeftShift);
    Headless::TapKey(key);
    Frame();
  }

  std::shared_ptr<DeviceOrientationFaker> faker;
  std::vector<std::string> events;
};

// `landscapeDevice` goes to SetDefaultIsLandscape and selects the mapping, so the same key can
// stand in two rows with different results.
struct KeyCase {
  EKeyCode key;
  bool landscapeDevice;
  EDeviceOrientation wanted;
};

class FakerKeyTest : public FakerTest, public ::testing::WithParamInterface<KeyCase> {};

// Both filters allow the four upright orientations; the interface filter disables FaceUp and FaceDown.
TEST_P(FakerKeyTest, ShiftAndTheKeyRaiseItsOrientationForTheDeviceKind) {
  faker->SetDefaultIsLandscape(GetParam().landscapeDevice);
  ShiftTap(GetParam().key);
  // The fixture raises no orientation before the tap, so the old value is Unknown in both filters.
  const std::string change = "Unknown>" + Name(GetParam().wanted);
  const bool flat =
      GetParam().wanted == EDeviceOrientation::FaceUp || GetParam().wanted == EDeviceOrientation::FaceDown;
  // ElementsAre also checks the order: the game event comes before the interface event. For FaceUp
  // and FaceDown the interface event must be absent altogether.
  if (flat)
    EXPECT_THAT(events, ElementsAre("game " + change));
  else
    EXPECT_THAT(events, ElementsAre("game " + change, "gui " + change));
  // The faker reports the wanted orientation even for the flat cases, where the interface filter
  // lets nothing through.
  EXPECT_EQ(faker->CurrentOrientation(), GetParam().wanted);
}

// The arrow keys depend on the device kind: LeftArrow gives LandscapeLeft on a portrait device and
// PortraitUpsideDown on a landscape one. PageUp and PageDown give the same result for both kinds.
INSTANTIATE_TEST_SUITE_P(
    Keys, FakerKeyTest,
    ::testing::Values(KeyCase{EKeyCode::LeftArrow, false, EDeviceOrientation::LandscapeLeft},
                      KeyCase{EKeyCode::RightArrow, false, EDeviceOrientation::LandscapeRight},
                      KeyCase{EKeyCode::UpArrow, false, EDeviceOrientation::PortraitUpsideDown},
                      KeyCase{EKeyCode::DownArrow, false, EDeviceOrientation::Portrait},
                      KeyCase{EKeyCode::PageUp, false, EDeviceOrientation::FaceUp},
                      KeyCase{EKeyCode::PageDown, false, EDeviceOrientation::FaceDown},
                      KeyCase{EKeyCode::LeftArrow, true, EDeviceOrientation::PortraitUpsideDown},
                      KeyCase{EKeyCode::RightArrow, true, EDeviceOrientation::Portrait},
                      KeyCase{EKeyCode::UpArrow, true, EDeviceOrientation::LandscapeRight},
                      KeyCase{EKeyCode::DownArrow, true, EDeviceOrientation::LandscapeLeft},
                      KeyCase{EKeyCode::PageUp, true, EDeviceOrientation::FaceUp},
                      KeyCase{EKeyCode::PageDown, true, EDeviceOrientation::FaceDown}));

TEST_F(FakerTest, StartsAsALandscapeDeviceWithNoOrientation) {
  EXPECT_TRUE(faker->DefaultIsLandscape());
  EXPECT_EQ(faker->CurrentOrientation(), EDeviceOrientation::Unknown);
}

TEST_F(FakerTest, RepeatsAndKeysWithoutShiftRaiseNothing) {
  // A new faker counts as a landscape device, where LeftArrow would give PortraitUpsideDown. The
  // events expected below need the portrait mapping.
  faker->SetDefaultIsLandscape(false);
  Headless::TapKey(EKeyCode::LeftArrow);
  Frame();
  EXPECT_THAT(events, IsEmpty());
  // The second tap asks for the orientation that is already current, so the two taps together
  // leave one event for each filter.
  ShiftTap(EKeyCode::LeftArrow);
  ShiftTap(EKeyCode::LeftArrow);
  Frame();  // shift still held, no key
  EXPECT_THAT(events, ElementsAre("game Unknown>LandscapeLeft", "gui Unknown>LandscapeLeft"));
  // A different key raises events again, and their old value is the orientation raised last,
  // LandscapeLeft, not Unknown.
  ShiftTap(EKeyCode::DownArrow);
  EXPECT_THAT(events, ElementsAre("game Unknown>LandscapeLeft", "gui Unknown>LandscapeLeft",
                                  "game LandscapeLeft>Portrait", "gui LandscapeLeft>Portrait"));
}

TEST_F(FakerTest, AnOrientationTheInterfaceFilterDisablesRaisesOnlyTheGameEvent) {
  faker->SetDefaultIsLandscape(false);
  // Only the interface mask changes. The game filter has its own mask, so it still lets Portrait
  // through, as the last two checks show.
  Durazad::EnableDeviceOrientationGUI(EDeviceOrientation::Portrait, false);
  ShiftTap(EKeyCode::DownArrow);
  EXPECT_THAT(events, ElementsAre("game Unknown>Portrait"));
  EXPECT_FALSE(Durazad::IsDeviceOrientationGUIEnabled(EDeviceOrientation::Portrait));
  EXPECT_TRUE(Durazad::IsDeviceOrientationEnabled(EDeviceOrientation::Portrait));
}

// Both keys go down in the same frame, PageDown first. The result is still UpArrow's
// PortraitUpsideDown, so the order of the faker's key table decides, not the order of the taps,
// and one frame raises one orientation.
TEST_F(FakerTest, TheFirstKeyOfTheTableWins) {
  faker->SetDefaultIsLandscape(false);
  Headless::PressKey(EKeyCode::LeftShift);
  Headless::TapKey(EKeyCode::PageDown);
  Headless::TapKey(EKeyCode::UpArrow);
  Frame();
  EXPECT_THAT(events, ElementsAre("game Unknown>PortraitUpsideDown", "gui Unknown>PortraitUpsideDown"));
}

}  // namespace
}  // namespace InputTests
