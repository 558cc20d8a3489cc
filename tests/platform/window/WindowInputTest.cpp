/*
 * Pushes SDL mouse, wheel and key events into a hidden window and checks what the engine's input
 * reports after each frame. Events wait in SDL's queue until Step handles them, so the number of
 * Step calls between pushes decides which events share a frame. Mouse presses come out as touches
 * with a phase, never as mouse buttons, and one test follows them on to a button's click listener.
 * The last tests need no window: they call the key mapping and the coordinate conversion directly.
 */
#include "platform/window/WindowInput.h"

#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "tests/platform/window/WindowFixture.h"

namespace Platform::Window {
namespace {

// The touches of the current frame.
std::vector<Touch> Touches() {
  // A copy, so the result keeps the frame it was taken in when a later Step changes the input.
  return {Input::Touches().begin(), Input::Touches().end()};
}

// A mouse button is reported as a touch only, so the game sees a click once.
void ExpectNoMouseButtons() {
  for (int button = 0; button < Input::c_MouseButtonCount; ++button) {
    EXPECT_FALSE(Input::GetMouseButton(button)) << button;
    EXPECT_FALSE(Input::GetMouseButtonDown(button)) << button;
    EXPECT_FALSE(Input::GetMouseButtonUp(button)) << button;
  }
}

// Window coordinates at pixel centres, y up from the bottom.
Vector2 Point(int x, int y) {
  // Window rows count down from the top and screen points count up from the bottom, so the row is
  // subtracted from the height. In a window 400 high, row 300 has its centre at y 99.5.
  return {static_cast<float>(x) + 0.5f, static_cast<float>(Screen::Height()) - static_cast<float>(y) - 0.5f};
}

// Follows one finger through its whole life: Began, Moved, Stationary, Ended, then gone. Each
// phase takes one Step.
TEST_F(WindowTest, APressDragReleaseIsFingerZeroOnce) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
  Step();
  std::vector<Touch> touches = Touches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].FingerId, 0);
  EXPECT_EQ(touches[0].Phase, ETouchPhase::Began);
  EXPECT_EQ(touches[0].Position, Point(100, 200));
  EXPECT_EQ(Input::MousePosition(), Point(100, 200));
  ExpectNoMouseButtons();

  // Two motions in one frame become a single Moved touch at the last position. Its delta is
  // measured from the previous frame: 150 - 100 = 50 across, and 100 rows down, which is -100 with
  // y up.
  PushMotion(130, 260);
  PushMotion(150, 300);
  Step();
  touches = Touches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].Phase, ETouchPhase::Moved);
  EXPECT_EQ(touches[0].Position, Point(150, 300));
  EXPECT_EQ(touches[0].DeltaPosition, (Vector2{50.0f, -100.0f}));
  ExpectNoMouseButtons();

  // No event arrives, but the button is still held, so the touch stays and turns Stationary.
  Step();
  ASSERT_EQ(Touches().size(), 1u);
  EXPECT_EQ(Touches()[0].Phase, ETouchPhase::Stationary);

  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 300);
  Step();
  touches = Touches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].Phase, ETouchPhase::Ended);
  EXPECT_EQ(touches[0].Position, Point(150, 300));
  ExpectNoMouseButtons();

  // Ended is reported for one frame only; the next frame has no touch at all.
  Step();
  EXPECT_TRUE(Touches().empty());
}

// A button whose rectangle is `place` in screen points, on a canvas over the screen, with an event
// dispatcher; its clicks are counted in `clicks`.
Ref<UI::Button> MakeButton(const Rect& place, int& clicks) {
  Scene::CreateObject("EventDispatcher")->AddScript<UI::EventDispatcher>();
  const ObjectRef canvas = Scene::CreateObject("Canvas");
  canvas->AddScript<UI::RectTransform>();
  canvas->AddScript<UI::Canvas>();
  const ObjectRef object = Scene::CreateObject("Button", canvas);
  const Ref<UI::RectTransform> rect = object->AddScript<UI::RectTransform>();
  // With both anchors and the pivot at the parent's lower left corner, the anchored position and
  // the size delta are the rectangle's own position and size in screen points.
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({0.0f, 0.0f});
  rect->SetPivot({0.0f, 0.0f});
  rect->SetAnchoredPosition({place.x, place.y});
  rect->SetSizeDelta({place.width, place.height});
  object->AddScript<UI::Image>();
  const Ref<UI::Button> button = object->AddScript<UI::Button>();
  // The listener keeps a reference, so the caller's counter must outlive each Step that can click
  // the button.
  button->OnClick().AddListener([&clicks] { ++clicks; });
  return button;
}

TEST_F(WindowTest, AClickReachesTheInterfaceOnce) {
  int clicks = 0;
  MakeButton({100.0f, 100.0f, 200.0f, 100.0f}, clicks);
  const int y = Screen::Height() - 150;  // the window's row of screen point y 150
  // A click within one frame, then a press, a drag within the button and a release in later frames.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, y);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, y);
  // A press and a release pushed together are still reported in two separate frames, so one Step
  // would not finish the click. The third leaves room for a second, unwanted click to show.
  for (int frame = 0; frame < 3; ++frame) Step();
  EXPECT_EQ(clicks, 1);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, y);
  Step();
  // Five window rows up is five screen points up, so the pointer moves to (130, 155), still inside
  // the button's 100 to 300 by 100 to 200.
  PushMotion(130, y - 5);
  Step();
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, y - 5);
  for (int frame = 0; frame < 3; ++frame) Step();
  EXPECT_EQ(clicks, 2);
  // Outside the button: none.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, y);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, y);
  for (int frame = 0; frame < 3; ++frame) Step();
  EXPECT_EQ(clicks, 2);
}

TEST_F(WindowTest, AClickWithinOneFrameBeginsAndThenEnds) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
  // A second click in the same frame waits until the first has ended.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40);
  std::vector<ETouchPhase> phases;
  std::vector<Vector2> positions;
  // Two clicks need four frames, as each one begins in one frame and ends in the next. The fifth
  // shows that nothing follows.
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    for (const Touch& touch : Touches()) {
      EXPECT_EQ(touch.FingerId, 0);
      phases.push_back(touch.Phase);
      positions.push_back(touch.Position);
    }
  }
  EXPECT_EQ(phases, (std::vector<ETouchPhase>{ETouchPhase::Began, ETouchPhase::Ended, ETouchPhase::Began,
                                              ETouchPhase::Ended}));
  EXPECT_EQ(positions, (std::vector<Vector2>{Point(10, 20), Point(10, 20), Point(30, 40), Point(30, 40)}));
}

TEST_F(WindowTest, ARightDragWithAModifierIsASecondFinger) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 50);
  Step();
  EXPECT_TRUE(Touches().empty());  // no modifier: nothing
  // Lets go of the right button first, so that the press below is a new one made with the modifier
  // down.
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 50, 50);
  Step();

  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
  // The pushed button events carry no modifier, so it is set in SDL's global keyboard state. It
  // must stay set until Step has handled the press, and it is cleared right after so that it does
  // not leak into later input.
  SDL_SetModState(KMOD_LCTRL);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 200);
  Step();
  SDL_SetModState(KMOD_NONE);
  std::vector<Touch> touches = Touches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].FingerId, 0);
  EXPECT_EQ(touches[1].FingerId, 1);
  EXPECT_EQ(touches[1].Phase, ETouchPhase::Began);
  EXPECT_EQ(touches[1].Position, Point(200, 200));

  PushMotion(220, 180);  // both fingers follow the pointer
  // The modifier is already up here. It matters only when the second finger begins; the release
  // still ends that finger, while the left button keeps finger 0 moving.
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 220, 180);
  Step();
  touches = Touches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].Phase, ETouchPhase::Moved);
  EXPECT_EQ(touches[1].Phase, ETouchPhase::Ended);
  EXPECT_EQ(touches[1].Position, Point(220, 180));
  ExpectNoMouseButtons();
}

// Wheel events within a frame add up and each unit is worth 0.1 on the axis, so 2 and 1 give 0.3.
// The value does not carry over: the next frame holds only its own -0.1, and a frame without
// events reads 0.
TEST_F(WindowTest, TheWheelIsTheScrollAxisForItsFrame) {
  EXPECT_EQ(Input::GetAxis(Input::c_ScrollWheelAxis), 0.0f);
  PushWheel(2.0f);
  PushWheel(1.0f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::c_ScrollWheelAxis), 0.3f);
  PushWheel(-1.0f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::c_ScrollWheelAxis), -0.1f);
  Step();
  EXPECT_EQ(Input::GetAxis(Input::c_ScrollWheelAxis), 0.0f);
}

TEST_F(WindowTest, AKeyIsHeldBetweenItsEdges) {
  PushKey(SDL_KEYDOWN, SDLK_a);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(EKeyCode::A));
  EXPECT_TRUE(Input::GetKey(EKeyCode::A));
  // Built by hand because PushKey leaves the repeat flag at 0. The system's auto-repeat must not
  // look like a second press: the key stays held, but its down edge is not reported again.
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.sym = SDLK_a;
  repeat.key.repeat = 1;
  SDL_PushEvent(&repeat);
  Step();
  EXPECT_FALSE(Input::GetKeyDown(EKeyCode::A));
  EXPECT_TRUE(Input::GetKey(EKeyCode::A));
  PushKey(SDL_KEYUP, SDLK_a);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(EKeyCode::A));
  EXPECT_FALSE(Input::GetKey(EKeyCode::A));
  // A tap within one frame: down and up, not held.
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYUP, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(EKeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(EKeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(EKeyCode::Escape));
}

struct KeyCase {
  SDL_Keycode Key;
  EKeyCode Code;
};

class WindowKeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeyCodeTest, MapsTheSdlKey) {
  EXPECT_EQ(WindowInput::KeyCode(GetParam().Key), GetParam().Code);
}

// Takes both ends of the letters, the digits and the function keys, where a mapping by offset
// would go wrong first. Caps Lock stands for keys without a counterpart, which map to None.
INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyCodeTest,
                         ::testing::Values(KeyCase{SDLK_a, EKeyCode::A}, KeyCase{SDLK_z, EKeyCode::Z},
                                           KeyCase{SDLK_0, EKeyCode::Alpha0}, KeyCase{SDLK_9, EKeyCode::Alpha9},
                                           KeyCase{SDLK_SPACE, EKeyCode::Space},
                                           KeyCase{SDLK_RETURN, EKeyCode::Return},
                                           KeyCase{SDLK_ESCAPE, EKeyCode::Escape},
                                           KeyCase{SDLK_BACKSPACE, EKeyCode::Backspace},
                                           KeyCase{SDLK_UP, EKeyCode::UpArrow},
                                           KeyCase{SDLK_LEFT, EKeyCode::LeftArrow},
                                           KeyCase{SDLK_F1, EKeyCode::F1}, KeyCase{SDLK_F12, EKeyCode::F12},
                                           KeyCase{SDLK_KP_PLUS, EKeyCode::KeypadPlus},
                                           KeyCase{SDLK_LSHIFT, EKeyCode::LeftShift},
                                           KeyCase{SDLK_RCTRL, EKeyCode::RightControl},
                                           KeyCase{SDLK_CAPSLOCK, EKeyCode::None}));

TEST(WindowInputPointTest, WindowCoordinatesBecomePixelCentresFromTheBottom) {
  // One pixel per unit. The first unit's centre is 0.5 from the left and 200 - 0.5 = 199.5 from
  // the bottom.
  const WindowGeometry geometry{100, 200, 100, 200};
  EXPECT_EQ(WindowInput::ScreenPoint(0.0f, 0.0f, geometry), (Vector2{0.5f, 199.5f}));
  EXPECT_EQ(WindowInput::ScreenPoint(99.0f, 199.0f, geometry), (Vector2{99.5f, 0.5f}));
  // A window of twice as many pixels as units.
  const WindowGeometry dense{100, 200, 200, 400};
  // The centre is taken in window units and then scaled: 0.5 * 2 = 1 pixel from the left, and 400
  // - 1 = 399 from the bottom.
  EXPECT_EQ(WindowInput::ScreenPoint(0.0f, 0.0f, dense), (Vector2{1.0f, 399.0f}));
}

}  // namespace
}  // namespace Platform::Window
