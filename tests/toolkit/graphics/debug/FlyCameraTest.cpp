// The fly camera, driven by scripted keys, mouse and stored preferences: moving with the arrows (flat
// while Control is held), the shift factor, turning with the mouse and the lock, the twelve viewpoints
// (store, go to and lock, preview while held), following a parent and a target, and the help text.

#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "platform/device/Prefs.h"
#include "platform/gui/GUI.h"
#include "platform/math/QuaternionMath.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/data/text/Str.h"
#include "toolkit/graphics/debug/FlyCamera.h"

namespace {

using Platform::EKeyCode;
using Platform::Prefs;
using Platform::Quaternion;
using Platform::Vector3;
using RQTools::FlyCamera;
namespace Headless = Platform::Headless;

// Plays scripted input to a FlyCamera on a headless platform and checks where the camera object
// ends up. A test sets keys, mouse or stored preferences, runs a frame so that the script acts on
// them, then reads the object's position and rotation or the script's own state. Keys pressed and
// the lock carry over from frame to frame, so the steps within a test depend on one another.
// Distances follow from the fixed frame time, and angles from how far the mouse has moved since
// the frame before.
constexpr float c_Frame = 0.1f;  // 2.5 units a frame at the default speed

// Compares each component on its own with a tolerance of 1e-4. A NaN component fails, since
// comparisons with NaN are false.
MATCHER_P(NearVector, expected, "") {
  return std::fabs(arg.x - expected.x) < 1e-4f && std::fabs(arg.y - expected.y) < 1e-4f &&
         std::fabs(arg.z - expected.z) < 1e-4f;
}

class FlyCameraTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    // The mouse is placed before the script's first frame, so the pixel offsets in the tests count
    // from (100, 100).
    Headless::SetMousePosition({100, 100});
    camera = Platform::Scene::CreateObject("Camera");
    fly = camera->AddScript<FlyCamera>();
    Frame();  // begins
  }

  static void Frame() { Headless::Step(1, c_Frame); }
  // One frame with `key` held, then released at the next.
  static void Hold(EKeyCode key) {
    // The key stays down after this frame and acts in later frames as well, until Release is
    // called for it.
    Headless::PressKey(key);
    Frame();
  }
  static void Release(EKeyCode key) {
    Headless::ReleaseKey(key);
    Frame();
  }
  static void Tap(EKeyCode key) {
    Headless::TapKey(key);
    Frame();
  }
  Vector3 Position() const { return camera->WorldPosition(); }

  Platform::ObjectRef camera;
  Platform::Ref<FlyCamera> fly;
};

TEST_F(FlyCameraTest, ArrowsAndPagesMoveAlongTheCamerasAxesAndControlKeepsTheMoveFlat) {
  // The frame that releases the key adds no further move: z is still 2.5 after Page Up has raised
  // the camera.
  Hold(EKeyCode::UpArrow);
  EXPECT_THAT(Position(), NearVector(Vector3{0, 0, 2.5f}));
  Release(EKeyCode::UpArrow);
  Hold(EKeyCode::PageUp);
  EXPECT_THAT(Position(), NearVector(Vector3{0, 2.5f, 2.5f}));
  Release(EKeyCode::PageUp);

  // With Control held Page Up moves nothing, and on a camera pitched down 30 degrees the arrows move
  // it only horizontally.
  Headless::PressKey(EKeyCode::LeftControl);
  Hold(EKeyCode::PageUp);
  EXPECT_THAT(Position(), NearVector(Vector3{0, 2.5f, 2.5f}));
  Release(EKeyCode::PageUp);
  camera->SetWorldRotation(Platform::Euler(30, 0, 0));
  camera->SetWorldPosition({});
  Hold(EKeyCode::UpArrow);
  // Control is still held from above. Only the horizontal part of the forward step is kept, and it
  // is not stretched back to full length: 2.5 * cos 30 = 2.165 along z.
  EXPECT_NEAR(Position().y, 0.0f, 1e-5f);
  EXPECT_NEAR(Position().z, 2.5f * std::cos(30.0f * 3.14159265f / 180.0f), 1e-4f);
}

TEST_F(FlyCameraTest, ShiftScalesTheMoveAndPlusAndMinusScaleTheShift) {
  Tap(EKeyCode::Plus);
  Tap(EKeyCode::KeypadPlus);
  Tap(EKeyCode::Plus);
  // Three presses multiply by 1.1 each: 0.5 * 1.331 = 0.6655. The keypad key counts like the main
  // one.
  EXPECT_FLOAT_EQ(fly->Shift(), 0.6655f);
  Tap(EKeyCode::Minus);
  // Minus multiplies by 0.9, so it does not undo a plus exactly: 0.6655 becomes 0.59895, not
  // 0.605.
  EXPECT_FLOAT_EQ(fly->Shift(), 0.6655f * 0.9f);
  Tap(EKeyCode::KeypadMinus);
  EXPECT_FLOAT_EQ(fly->Shift(), 0.6655f * 0.9f * 0.9f);

  Headless::PressKey(EKeyCode::RightShift);
  Hold(EKeyCode::RightArrow);
  EXPECT_THAT(Position(), NearVector(Vector3{2.5f * fly->Shift(), 0, 0}));
}

TEST_F(FlyCameraTest, TheMouseTurnsTheCameraUnlessLockedAndUnlockingNeverJumps) {
  Headless::SetMousePosition({140, 100});  // 40 px right: 10 degrees of yaw
  Frame();
  // The mouse turns the camera by a quarter of a degree per pixel, so 40 px give 10 degrees.
  EXPECT_NEAR(Platform::EulerAngles(camera->WorldRotation()).y, 10.0f, 1e-3f);
  Headless::SetMousePosition({140, 140});  // 40 px up: pitch up by 10 degrees
  Frame();
  // Pitching up is a negative turn about x, and the Euler angle reads -10 as 350.
  EXPECT_NEAR(Platform::EulerAngles(camera->WorldRotation()).x, 350.0f, 1e-3f);

  const Quaternion before = camera->WorldRotation();
  Headless::ClickMouseButton(1);
  Frame();
  EXPECT_TRUE(fly->Locked());
  // While locked the camera must ignore both this mouse move and the arrow key. The move is 160 px
  // across and 120 px down, which would be 40 degrees of yaw and 30 of pitch if unlocking applied
  // it late.
  Headless::SetMousePosition({300, 20});
  Headless::PressKey(EKeyCode::UpArrow);
  Frame();
  EXPECT_EQ(camera->WorldRotation(), before);
  EXPECT_EQ(Position(), Vector3{});
  // The arrow goes up before unlocking, so that the frame which unlocks has no move to make.
  Headless::ReleaseKey(EKeyCode::UpArrow);
  Headless::ClickMouseButton(1);
  Frame();
  EXPECT_FALSE(fly->Locked());
  EXPECT_LT(Platform::Angle(camera->WorldRotation(), before), 1e-3f);
}

TEST_F(FlyCameraTest, ControlStoresAViewpointShiftGoesThereAndLocks) {
  camera->SetWorldPosition({1, 2, 3});
  camera->SetWorldRotation(Platform::Euler(0, 90, 0));
  // Taken before storing, as the text that the preference must hold.
  const std::string storedRotation = RQTools::Str::ToString(camera->WorldRotation());
  Headless::PressKey(EKeyCode::LeftControl);
  Tap(EKeyCode::F3);
  Release(EKeyCode::LeftControl);
  EXPECT_EQ(Prefs::GetString("F3Pos"), RQTools::Str::ToString(Vector3{1, 2, 3}));
  EXPECT_EQ(Prefs::GetString("F3Rot"), storedRotation);

  // Moved and turned away first, so that arriving at the stored viewpoint shows.
  camera->SetWorldPosition({9, 9, 9});
  camera->SetWorldRotation(Quaternion::Identity);
  Headless::PressKey(EKeyCode::LeftShift);
  Tap(EKeyCode::F3);
  Release(EKeyCode::LeftShift);
  EXPECT_THAT(Position(), NearVector(Vector3{1, 2, 3}));
  // The rotation has been through its text form, so it is compared as text and not component by
  // component.
  EXPECT_EQ(RQTools::Str::ToString(camera->WorldRotation()), storedRotation);
  EXPECT_TRUE(fly->Locked());
  // Going to a viewpoint sets the same lock that mouse button 1 toggles, so one click frees the
  // camera again.
  Headless::ClickMouseButton(1);
  Frame();
  EXPECT_FALSE(fly->Locked());
}

TEST_F(FlyCameraTest, HoldingAKeyPreviewsItsViewpointAndReleasingItComesBack) {
  Prefs::SetString("F3Pos", "5, 0, 0");
  Prefs::SetString("F3Rot", "0, 0, 0, 1");
  Prefs::SetString("F4Pos", "0, 0, 7");
  camera->SetWorldPosition({1, 1, 1});
  Hold(EKeyCode::F3);
  EXPECT_THAT(Position(), NearVector(Vector3{5, 0, 0}));
  Hold(EKeyCode::F4);  // no second preview while F3 is held
  EXPECT_THAT(Position(), NearVector(Vector3{5, 0, 0}));
  Release(EKeyCode::F4);
  // Letting go of the ignored key must not end the preview that F3 started; only releasing F3
  // brings back the position held before it.
  EXPECT_THAT(Position(), NearVector(Vector3{5, 0, 0}));
  Release(EKeyCode::F3);
  EXPECT_THAT(Position(), NearVector(Vector3{1, 1, 1}));
  EXPECT_FALSE(fly->Locked());
}

TEST_F(FlyCameraTest, UnreadableViewpointsFallBackAndKeysWithoutOneDoNothing) {
  Prefs::SetString("F5Pos", "not, a vector");
  Prefs::SetString("F5Rot", "1, 2");
  camera->SetWorldPosition({4, 4, 4});
  Headless::PressKey(EKeyCode::RightShift);
  Tap(EKeyCode::F5);
  // Text that does not parse gives the fallback position (0, 1, 0), and two numbers are too few
  // for a rotation, which falls back to identity. The jump still happens and still locks.
  EXPECT_THAT(Position(), NearVector(Vector3{0, 1, 0}));
  EXPECT_EQ(camera->WorldRotation(), Quaternion::Identity);

  Headless::ClickMouseButton(1);  // unlock
  Frame();
  camera->SetWorldPosition({4, 4, 4});
  // Shift is still held here, so this asks for a jump to F6. With nothing stored under that key
  // the camera neither moves nor locks.
  Tap(EKeyCode::F6);
  EXPECT_EQ(Position(), (Vector3{4, 4, 4}));
  EXPECT_FALSE(fly->Locked());
}

TEST_F(FlyCameraTest, WithAParentAndATargetItSitsOnTheParentAndLooksAtTheTarget) {
  Platform::ObjectRef parent = Platform::Scene::CreateObject("Parent");
  parent->SetWorldPosition({0, 0, -10});
  Platform::ObjectRef target = Platform::Scene::CreateObject("Target");
  target->SetWorldPosition({10, 0, -10});
  fly->SetParentNode(parent);
  fly->SetTargetNode(target);
  fly->SetFreeTargeting(true);
  Headless::PressKey(EKeyCode::UpArrow);
  Frame();
  // The arrow key is down, yet the parent's position wins over the move.
  EXPECT_THAT(Position(), NearVector(Vector3{0, 0, -10}));
  // From (0, 0, -10) the target at (10, 0, -10) lies straight along +x. Free targeting, switched
  // on above, reads false after this frame.
  EXPECT_THAT(camera->WorldRotation() * Vector3::Forward, NearVector(Vector3{1, 0, 0}));
  EXPECT_FALSE(fly->FreeTargeting());

  // A parent alone, without free targeting: its orientation too.
  fly->SetTargetNode({});
  parent->SetWorldRotation(Platform::Euler(0, 180, 0));
  Frame();
  EXPECT_THAT(camera->WorldRotation() * Vector3::Forward, NearVector(Vector3{0, 0, -1}));
}

TEST_F(FlyCameraTest, TheHelpTextShowsInTheGUIPassAndHTogglesIt) {
  Frame();
  const auto labels = Headless::Gui()->LastPass().Of(Platform::EGUIControl::Label);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, FlyCamera::HelpText());
  EXPECT_THAT(labels[0].text, ::testing::StartsWith("\nFlyCamera shortcuts...\n\nMove: Arrows\n"));
  EXPECT_THAT(labels[0].text, ::testing::EndsWith("Deactivate FlyCam: F + C\nShow / Hide Help: H\n"));
  EXPECT_EQ(labels[0].style.alignment, Platform::ETextAnchor::UpperRight);
  EXPECT_EQ(labels[0].style.normal.textColor, (Platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(labels[0].rect, (Platform::Rect{54, 96, 972, 1728}));  // 5 % to 95 % of 1080 x 1920
  EXPECT_EQ(labels[1].text, "Locked: False\n");
  EXPECT_EQ(labels[1].style.normal.textColor, (Platform::Color{0, 1, 0, 1}));
  // Both labels share one rectangle; the lock line is a label of its own because it has a
  // different text colour.
  EXPECT_EQ(labels[1].rect, labels[0].rect);

  Tap(EKeyCode::H);
  EXPECT_FALSE(fly->DisplayGui());
  Frame();
  EXPECT_TRUE(Headless::Gui()->LastPass().calls.empty());
  // Enabling the script again turns the help back on, even after H has hidden it.
  fly->SetEnabled(false);
  fly->SetEnabled(true);
  EXPECT_TRUE(fly->DisplayGui());
}

}  // namespace
