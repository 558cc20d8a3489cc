// The game in a real window (under Xvfb in CI): booted to the map menu as the windowed program boots
// it, the tutorial played by the scripted player through the window's mouse, to its map-end pop-up and
// back. At each step the frame the window presented is checked against the scene state the player
// acted on: the map's icon on the map menu, the icon at each click, each character at its tap, the
// pop-up's button and panel at the click that validates it, each where the window drew it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "game/camera/CameraController.h"
#include "game/data/ERoot.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveBaseObjective.h"
#include "game/map/InteractiveObject.h"
#include "game/menus/GameAppState.h"
#include "game/menus/MapEndPopUp.h"
#include "game/play/InteractiveMapSelector.h"
#include "platform/content/ContentFolder.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/window/Window.h"
#include "player/ControlPoint.h"
#include "player/ScriptedPlayer.h"
#include "player/window/WindowDriver.h"
#include "tests/game/GameTestSupport.h"
#include "tests/player/window/DrawnCheck.h"
#include "toolkit/frame/fsm/FSM.h"

namespace {

using DEZuri::EMap;
using Platform::Vector2;
using RQTest::DrawnCheck;

enum class EStep { MapMenuShown, IconClicked, CharacterTapped, PopUpValidated };

const char* StepName(EStep step) {
  switch (step) {
    case EStep::MapMenuShown: return "the map menu shown";
    case EStep::IconClicked: return "the map icon clicked";
    case EStep::CharacterTapped: return "a character tapped";
    case EStep::PopUpValidated: return "the map-end pop-up validated";
  }
  return "?";
}

struct Checked {
  EStep Step;
  int Frame;
  DrawnCheck Check;
};

bool MapEndShown() {
  const DEZuri::GameAppState* game = DEZuri::GameAppState::ActiveInstance();
  RQTools::FSM* fsm = game ? game->GetGameFsm(0) : nullptr;
  return fsm && std::dynamic_pointer_cast<DEZuri::MapEndPopUp>(fsm->TopState());
}

// Whether a tap there finds something: an unfound objective on the hit object's chain.
bool FindsSomething(const DEZuri::HitableObject& hitable) {
  for (const Platform::Ref<DEZuri::InteractiveObject>& interactive : hitable.FindInteractiveObjects()) {
    const auto* objective = dynamic_cast<const DEZuri::InteractiveBaseObjective*>(interactive.Get());
    if (objective && !objective->Found()) return true;
  }
  return false;
}

// The sprite drawn on top at the point among the object's and its children's, by sorting layer, then
// order, then nearness, as the window draws them.
Platform::Ref<Platform::SpriteRenderer> TopSprite(const Platform::GameObject& object, const Platform::Camera& camera,
                                                  Vector2 point, const Platform::Window::WindowImage& image) {
  Platform::Ref<Platform::SpriteRenderer> top;
  float topDepth = 0.0f;
  for (const Platform::Ref<Platform::SpriteRenderer>& sprite : object.GetScriptsInChildren<Platform::SpriteRenderer>()) {
    if (!sprite || !sprite->Enabled() || !sprite->GetSprite()) continue;
    if (!RQTest::CheckSprite(image, camera, *sprite, point).PointInside) continue;
    const float depth = camera.WorldToViewportPoint(sprite->GameObject()->WorldPosition()).z;
    if (top && (sprite->SortingLayer() < top->SortingLayer() ||
                (sprite->SortingLayer() == top->SortingLayer() &&
                 (sprite->SortingOrder() < top->SortingOrder() ||
                  (sprite->SortingOrder() == top->SortingOrder() && depth > topDepth)))))
      continue;
    top = sprite;
    topDepth = depth;
  }
  return top;
}

// The frame moved by (dx, dy) pixels, what shows nothing where the scene state says.
Platform::Window::WindowImage Shifted(const Platform::Window::WindowImage& image, int dx, int dy) {
  Platform::Window::WindowImage moved = image;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      moved.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)] =
          image.At(x - dx, y - dy);
  return moved;
}

// The window's driver, with a check of the presented frame before each press and click.
class CheckingDriver final : public DEZuri::PlayerDriver {
 public:
  explicit CheckingDriver(Platform::Window::Window& window) : m_Window(window), m_Inner(window) {}

  void Press(Vector2 screen) override {
    CheckWorld(screen);
    m_Inner.Press(screen);
  }
  void Move(Vector2 screen) override { m_Inner.Move(screen); }
  void Release() override { m_Inner.Release(); }
  bool Click(std::string_view name) override {
    if (const std::optional<Vector2> point = DEZuri::ControlPoint(name)) CheckInterface(*point);
    return m_Inner.Click(name);
  }
  void Step(float unscaledDelta) override {
    m_Inner.Step(unscaledDelta);
    ++m_Frames;
  }

  // The map's icon on the map menu just shown.
  void CheckMapMenu(EMap map) {
    const Platform::Ref<Platform::Camera> camera = DEZuri::CameraController::Camera();
    ASSERT_TRUE(camera);
    const Platform::Window::WindowImage image = m_Window.Capture();
    for (const Platform::Ref<DEZuri::InteractiveMapSelector>& selector : DEZuri::InteractiveMapSelector::MapSelectors()) {
      if (!selector || selector->Map() != map || !selector->IsIcon()) continue;
      const Platform::Vector3 screen = camera->WorldToScreenPoint(selector->GameObject()->WorldPosition());
      const Vector2 point{screen.x, screen.y};
      const Platform::Ref<Platform::SpriteRenderer> sprite = TopSprite(*selector->GameObject(), *camera, point, image);
      if (!sprite) continue;
      const DrawnCheck check = RQTest::CheckSprite(image, *camera, *sprite, point);
      Record(EStep::MapMenuShown, check);
      // The same frame moved by half the icon fails the check: it tells where the icon was drawn. The
      // frame has the window's pixels, the screen the scale times as many.
      const float scale = static_cast<float>(m_Window.ScreenScale());
      const int dx = static_cast<int>(check.Screen.width * 0.5f / scale) + 1;
      const int dy = static_cast<int>(check.Screen.height * 0.5f / scale) + 1;
      EXPECT_FALSE(RQTest::CheckSprite(Shifted(image, dx, dy), *camera, *sprite, point).Passed());
    }
  }

  const std::vector<Checked>& Checks() const noexcept { return m_Checks; }

 private:
  void Record(EStep step, DrawnCheck check) { m_Checks.push_back({step, m_Frames, std::move(check)}); }

  // A press on the map: the object its ray hits first, when it is one a player taps.
  void CheckWorld(Vector2 point) {
    const Platform::Ref<Platform::Camera> camera = DEZuri::CameraController::Camera();
    if (!camera) return;
    const Platform::Ray ray = camera->ScreenPointToRay({point.x, point.y, 0.0f});
    const std::optional<Platform::RaycastHit> hit =
        Platform::Physics::Raycast(ray.origin, ray.direction, std::numeric_limits<float>::max(),
                                   1 << static_cast<int>(DEZuri::ELayer::Interactive));
    if (!hit || !hit->collider || !hit->collider->GameObject()) return;
    const Platform::ObjectRef object = hit->collider->GameObject();
    const Platform::Ref<DEZuri::HitableObject> hitable = object->GetScriptInParent<DEZuri::HitableObject>();
    if (!hitable) return;
    std::optional<EStep> step;
    if (object->GetScriptInParent<DEZuri::InteractiveMapSelector>())
      step = EStep::IconClicked;
    else if (FindsSomething(*hitable))
      step = EStep::CharacterTapped;
    if (!step) return;
    const Platform::Window::WindowImage image = m_Window.Capture();
    Platform::Ref<Platform::SpriteRenderer> sprite = TopSprite(*object, *camera, point, image);
    if (!sprite) sprite = TopSprite(*hitable->GameObject(), *camera, point, image);
    if (!sprite) {
      DrawnCheck none;
      none.What = object->Name();
      none.Detail = "no sprite of it covers the point";
      Record(*step, std::move(none));
      return;
    }
    Record(*step, RQTest::CheckSprite(image, *camera, *sprite, point));
  }

  // A click on the interface: the image drawn under the point (the control's own or the one it sits
  // on); at the map-end pop-up, also its panel, the first larger image around the control.
  void CheckInterface(Vector2 point) {
    if (!MapEndShown()) return;
    const Platform::Ref<Platform::UI::EventDispatcher> dispatcher = Platform::UI::EventDispatcher::Current();
    if (!dispatcher) return;
    const Platform::Window::WindowImage image = m_Window.Capture();
    const std::vector<Platform::Ref<Platform::UI::Graphic>> hits = dispatcher->RaycastAll(point);
    if (hits.empty() || !hits.front()) return;
    const Platform::UI::Image* control = nullptr;
    float controlArea = 0.0f;
    for (Platform::ObjectRef at = hits.front()->GameObject(); at; at = at->Parent()) {
      const Platform::Ref<Platform::UI::Image> drawn = at->GetScript<Platform::UI::Image>();
      if (!drawn || !drawn->Enabled() || drawn->GetColor().a < 0.99f) continue;
      const DrawnCheck check = RQTest::CheckImage(image, *drawn, point);
      if (!control) {
        control = drawn.Get();
        controlArea = check.Screen.width * check.Screen.height;
        Record(EStep::PopUpValidated, check);
      } else if (check.Screen.width * check.Screen.height > controlArea * 1.5f) {
        Record(EStep::PopUpValidated, check);
        return;
      }
    }
  }

  Platform::Window::Window& m_Window;
  DEZuri::WindowDriver m_Inner;
  std::vector<Checked> m_Checks;
};

class WindowRunTest : public RQTest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // No sound card is needed: SDL's audio stays silent.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The window the program opens: 540 x 960, showing the 1080 x 1920 screen the interface is laid
    // out for at half size. Xvfb has no graphics card: SDL's own software renderer draws, and no GL
    // emulation is loaded (its libraries would be unloaded with allocations the leak check reports).
    Platform::Window::WindowOptions options;
    options.Software = true;
    std::string failure;
    window = Platform::Window::Window::Open(options, failure);
    ASSERT_NE(window, nullptr) << failure << " (the run needs a display: xvfb-run -a)";
  }
  void TearDown() override {
    player.reset();
    driver.reset();
    watch.reset();
    window.reset();
    GameTest::TearDown();
  }

  std::unique_ptr<Platform::Window::Window> window;
  std::unique_ptr<DEZuri::BootWatch> watch;
  std::unique_ptr<CheckingDriver> driver;
  std::unique_ptr<DEZuri::ScriptedPlayer> player;
};

TEST_F(WindowRunTest, TheTutorialPlayedWithTheMouseIsDrawnWhereTheSceneStateSaysAtEachStep) {
  DEZuri::RegisterAll();
  ASSERT_EQ(Platform::ContentFolder::Mount(RQ_GAME_CONTENT).Refused, 0);
  watch = std::make_unique<DEZuri::BootWatch>();
  driver = std::make_unique<CheckingDriver>(*window);
  DEZuri::ScriptedPlayer::Options options;
  // The tutorial takes some 220 frames headless.
  options.MapFrameBudget = 30 * 60;
  player = std::make_unique<DEZuri::ScriptedPlayer>(*watch, *driver, options);
  Platform::Scene::Load(std::string(Platform::Scene::c_BootSceneName));
  ASSERT_TRUE(player->ReachMapMenu(300)) << player->Failure();
  ASSERT_NO_FATAL_FAILURE(driver->CheckMapMenu(EMap::Basilique));

  ASSERT_TRUE(player->Play(EMap::Basilique)) << player->Failure();
  EXPECT_EQ(player->Finds().size(), 4u);
  EXPECT_EQ(driver->Frames(), player->Frame());

  int steps[4] = {};
  for (const Checked& checked : driver->Checks()) {
    ++steps[static_cast<int>(checked.Step)];
    const DrawnCheck& check = checked.Check;
    EXPECT_TRUE(check.Passed()) << StepName(checked.Step) << " at frame " << checked.Frame << ": " << check.What
                                << (check.Placeholder ? " (placeholder)" : "") << " at (" << check.Screen.x << ", "
                                << check.Screen.y << ") " << check.Screen.width << " x " << check.Screen.height
                                << (check.PointInside ? "" : ", the point outside it") << ": " << check.Matched
                                << " of " << check.Compared << " points as drawn; " << check.Detail;
  }
  for (const EStep step : {EStep::MapMenuShown, EStep::IconClicked, EStep::CharacterTapped, EStep::PopUpValidated})
    EXPECT_GE(steps[static_cast<int>(step)], 1) << StepName(step) << " was never checked";
  // The icon is tapped twice: a first tap selects the map, a second opens it.
  EXPECT_GE(steps[static_cast<int>(EStep::IconClicked)], 2);
  // The pop-up's button and its panel.
  EXPECT_GE(steps[static_cast<int>(EStep::PopUpValidated)], 2);
}

struct DriverCase {
  Vector2 Press;
  Vector2 Move;
};

// The driver's finger reaches the game as the touch of finger 0 at the centre of the window pixel
// that holds the screen point, through the window's own input.
TEST_F(WindowRunTest, TheDriversFingerIsTheGamesTouchAtThePoint) {
  DEZuri::WindowDriver fingers(*window);
  fingers.Step(1.0f / 30);
  const int width = Platform::Screen::Width(), height = Platform::Screen::Height();
  ASSERT_GT(width, 0);
  const float scale = static_cast<float>(window->ScreenScale());
  const auto centreX = [&](float x) { return (std::floor(x / scale) + 0.5f) * scale; };
  const auto centreY = [&](float y) {
    return static_cast<float>(height) - (std::floor((static_cast<float>(height) - y) / scale) + 0.5f) * scale;
  };
  for (const DriverCase& test : {DriverCase{{10.5f, 20.5f}, {300.5f, 1500.5f}},
                                 DriverCase{{static_cast<float>(width) - 0.5f, static_cast<float>(height) - 0.5f},
                                            {0.5f, 0.5f}}}) {
    const auto touch = [] {
      EXPECT_EQ(Platform::Input::TouchCount(), 1);
      return Platform::Input::TouchCount() == 1 ? Platform::Input::Touches()[0] : Platform::Touch{};
    };
    fingers.Press(test.Press);
    fingers.Step(1.0f / 30);
    Platform::Touch down = touch();
    EXPECT_EQ(down.Phase, Platform::ETouchPhase::Began);
    EXPECT_FLOAT_EQ(down.Position.x, centreX(test.Press.x));
    EXPECT_FLOAT_EQ(down.Position.y, centreY(test.Press.y));
    fingers.Move(test.Move);
    fingers.Step(1.0f / 30);
    Platform::Touch moved = touch();
    EXPECT_EQ(moved.Phase, Platform::ETouchPhase::Moved);
    EXPECT_FLOAT_EQ(moved.Position.x, centreX(test.Move.x));
    EXPECT_FLOAT_EQ(moved.Position.y, centreY(test.Move.y));
    fingers.Release();
    fingers.Step(1.0f / 30);
    EXPECT_EQ(touch().Phase, Platform::ETouchPhase::Ended);
    fingers.Step(1.0f / 30);
    EXPECT_EQ(Platform::Input::TouchCount(), 0);
  }
  EXPECT_EQ(fingers.Frames(), 9);
  EXPECT_TRUE(fingers.Open());
}

}  // namespace
