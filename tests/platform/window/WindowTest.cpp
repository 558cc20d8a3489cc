/*
 * Checks a window that stands in for a phone by running it a frame at a time and looking at what
 * the game and the user would see. Most tests change something through SDL or the platform's
 * services, call Step, and then read the result from a capture, a file, a script's log or the
 * services again. The order matters, because resizes, window events and screenshot requests are
 * expected to have taken effect once Step returns. The services are shared by the whole process,
 * so the tests that work without the fixture reset the engine themselves. The frame interval is
 * plain arithmetic and is tested without a window.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/device/Application.h"
#include "platform/device/FrameRate.h"
#include "platform/device/Screen.h"
#include "platform/device/Time.h"
#include "platform/files/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPass.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Script.h"
#include "tests/platform/window/WindowFixture.h"
#include "tests/support/PngRead.h"

namespace Platform::Window {
namespace {

constexpr Color32 c_Red{255, 0, 0, 255};
constexpr Color32 c_Green{0, 255, 0, 255};

// Fills the frame red and its bottom-left 10 x 10 pixels green, through the window's renderer.
void DrawRedWithGreenCorner(SDL_Renderer* renderer) {
  // The camera and the target are ignored and the window's renderer is drawn on directly. The
  // lambda keeps the raw pointer, so the window must outlive every frame drawn with it.
  RenderPass::SetRasterizer([renderer](const Camera&, RenderTexture*) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
    // SDL counts rows from the top, so the bottom-left square starts at height - 10: row 410 in a
    // window 420 high.
    const SDL_Rect corner{0, height - 10, 10, 10};
    SDL_RenderFillRect(renderer, &corner);
  });
}

TEST_F(WindowTest, TheScreenIsAPhonesAndFollowsAResize) {
  EXPECT_EQ(Screen::Width(), WindowOptions::c_DefaultWidth);
  EXPECT_EQ(Screen::Height(), WindowOptions::c_DefaultHeight);
  EXPECT_GE(Screen::RefreshRate(), 1);
  EXPECT_GE(Screen::Dpi(), 0.0f);
  EXPECT_NE(Screen::Dpi(), ScreenFacts::c_DefaultDpi);  // the display's, not the phone default
  SDL_SetWindowSize(m_Window->Handle(), 300, 420);
  // The new size reaches Screen through this frame, so it is read only afterwards.
  Step();
  EXPECT_EQ(Screen::Width(), 300);
  EXPECT_EQ(Screen::Height(), 420);
  // The safe area is the whole window; no border is kept free.
  EXPECT_EQ(Screen::SafeArea(), (Rect{0.0f, 0.0f, 300.0f, 420.0f}));
  const WindowImage image = m_Window->Capture();
  EXPECT_EQ(image.Width, 300);
  EXPECT_EQ(image.Height, 420);
}

TEST_F(WindowTest, ACaptureReadsBackTheCamerasBackground) {
  const Ref<Camera> camera = Scene::CreateObject("Main Camera")->AddScript<Camera>();
  camera->SetClearFlags(ECameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color{0.0f, 0.0f, 1.0f, 1.0f});
  Step();
  const WindowImage image = m_Window->Capture();
  ASSERT_EQ(image.Width, Screen::Width());
  ASSERT_EQ(image.Height, Screen::Height());
  EXPECT_EQ(image.At(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(image.At(image.Width - 1, image.Height - 1), (Color32{0, 0, 255, 255}));
  // A position outside the image gives a default colour and must not read beyond the pixels.
  EXPECT_EQ(image.At(-1, 0), Color32{});
}

TEST_F(WindowTest, ACaptureCountsFromTheBottomLeft) {
  Scene::CreateObject("Main Camera")->AddScript<Camera>();
  DrawRedWithGreenCorner(m_Window->Renderer());
  Step();
  const WindowImage image = m_Window->Capture();
  // The middle of the green square. If the image were counted from the top, this point would be
  // red and the next one, near the top edge, green.
  EXPECT_EQ(image.At(5, 5), c_Green);
  EXPECT_EQ(image.At(5, image.Height - 5), c_Red);
  EXPECT_EQ(image.At(20, 5), c_Red);
}

TEST_F(WindowTest, AScreenshotIsThePresentedFrameAsAPng) {
  Scene::CreateObject("Main Camera")->AddScript<Camera>();
  DrawRedWithGreenCorner(m_Window->Renderer());
  // This only asks for the picture; the file must be there once the next Step returns. A bare file
  // name lands in the persistent data folder.
  ScreenCapture::CaptureScreenshot("shot.png");
  Step();
  const std::string path = Application::PersistentDataPath() + "/shot.png";
  ASSERT_TRUE(Files::FileExists(path));
  const std::optional<RQTest::DecodedPng> png = RQTest::DecodePng(Files::ReadAllBytes(path));
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, Screen::Width());
  EXPECT_EQ(png->height, Screen::Height());
  // The first row of a PNG is the top one: its first pixel red, the last row's first green.
  const std::size_t lastRow = static_cast<std::size_t>(png->height - 1) * png->width * png->channels;
  EXPECT_EQ(png->rows[0], 255);
  EXPECT_EQ(png->rows[1], 0);
  EXPECT_EQ(png->rows[lastRow], 0);
  EXPECT_EQ(png->rows[lastRow + 1], 255);
}

TEST_F(WindowTest, AScreenshotWithAFullPathIsWrittenThere) {
  const std::string path = m_Folder.Path() + "/Elsewhere/shot.png";
  // A full path is taken as it is and not joined to the persistent folder. This test makes no
  // camera, and the frame must still give a readable PNG.
  ScreenCapture::CaptureScreenshot(path);
  Step();
  ASSERT_TRUE(Files::FileExists(path));
  EXPECT_TRUE(RQTest::DecodePng(Files::ReadAllBytes(path)).has_value());
}

TEST_F(WindowTest, InstallPutsTheServicesBackAfterAnEngineReset) {
  // The reset puts the headless services in place while the window object lives on, so Install can
  // be called on it a second time.
  Headless::Reset();
  EXPECT_EQ(Application::Platform(), ERuntimePlatform::LinuxPlayer);  // the headless backend's
  m_Window->Install();
  EXPECT_EQ(Application::Platform(), ERuntimePlatform::Android);
  // Made after the reset, so that it belongs to the scene that the next Step draws.
  const Ref<Camera> camera = Scene::CreateObject("Main Camera")->AddScript<Camera>();
  camera->SetClearFlags(ECameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
  Step();
  EXPECT_EQ(m_Window->Capture().At(10, 10), c_Green);
}

TEST_F(WindowTest, TheGamesSettingsAreKeptAsSet) {
  FrameRate::SetVSyncCount(0);
  FrameRate::SetTargetFrameRate(30);
  Screen::SetSleepTimeout(Screen::c_NeverSleep);
  Screen::SetAutorotateToLandscapeLeft(false);
  // The frame must not write the window's own values over the settings made by the game.
  Step();
  EXPECT_EQ(FrameRate::VSyncCount(), 0);
  EXPECT_EQ(FrameRate::TargetFrameRate(), 30);
  EXPECT_EQ(Screen::SleepTimeout(), Screen::c_NeverSleep);
  EXPECT_FALSE(Screen::AutorotateToLandscapeLeft());
  // Only landscape left was switched off; the other directions keep their setting.
  EXPECT_TRUE(Screen::AutorotateToPortrait());
  FrameRate::SetVSyncCount(2);
  Step();
  EXPECT_EQ(FrameRate::VSyncCount(), 2);
}

TEST_F(WindowTest, TheFactsAreAPhonesWithTheGivenFolder) {
  EXPECT_EQ(Application::Platform(), ERuntimePlatform::Android);
  EXPECT_EQ(Application::PersistentDataPath(), m_Folder.Path() + "/Persistent");
  EXPECT_TRUE(std::filesystem::is_directory(Application::PersistentDataPath()));
  // Copied before the window goes, since the path can no longer be asked of its backend once that
  // is destroyed.
  const std::string cache = Application::TemporaryCachePath();
  EXPECT_TRUE(std::filesystem::is_directory(cache));
  EXPECT_FALSE(Application::DataPath().empty());
  m_Window.reset();
  EXPECT_FALSE(std::filesystem::exists(cache));  // the cache goes with the backend
}

TEST_F(WindowTest, StepStopsOnceTheWindowIsClosed) {
  Step();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(m_Window->Step(1.0f / 30.0f));
  // No second quit event is pushed, so the window has to remember that it was closed.
  EXPECT_FALSE(m_Window->Step(1.0f / 30.0f));
}

// Writes down the application events it is sent.
class AppEventLog : public Script {
 public:
  std::vector<std::string> Events;

 protected:
  void OnAppPause(bool paused) override { Events.push_back(paused ? "Pause" : "Resume"); }
  void OnAppFocus(bool focused) override { Events.push_back(focused ? "Focus" : "Blur"); }
};

void PushWindowEvent(SDL_WindowEventID id, Uint32 windowId) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  // The events carry the window's id, so that they count as this window's own. SDL copies the
  // event into its queue, so the local variable may go out of scope.
  event.window.windowID = windowId;
  SDL_PushEvent(&event);
}

TEST_F(WindowTest, MinimisingPausesAndFocusFollowsTheWindowOnceEach) {
  const Ref<AppEventLog> log = Scene::CreateObject("Log")->AddScript<AppEventLog>();
  // A first frame lets the script start before any event is sent, and it must log nothing itself,
  // since the lists below are compared whole.
  Step();
  const Uint32 id = SDL_GetWindowID(m_Window->Handle());
  // The second minimise must not log a second Pause, and the expose that follows must not count as
  // coming back.
  for (SDL_WindowEventID event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                                  SDL_WINDOWEVENT_EXPOSED})
    PushWindowEvent(event, id);
  Step();
  EXPECT_EQ(log->Events, (std::vector<std::string>{"Blur", "Pause"}));
  // Restored and shown both mean the window is back, but give one Resume between them; likewise
  // two focus gains give one Focus.
  for (SDL_WindowEventID event : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED,
                                  SDL_WINDOWEVENT_FOCUS_GAINED})
    PushWindowEvent(event, id);
  Step();
  EXPECT_EQ(log->Events, (std::vector<std::string>{"Blur", "Pause", "Resume", "Focus"}));
}

TEST_F(WindowTest, StepStopsOnceTheGameQuits) {
  Step();
  Application::Quit();
  EXPECT_FALSE(m_Window->Step(1.0f / 30.0f));
}

TEST_F(WindowTest, TheRealTimeClockMovesByTheFramesTime) {
  const double before = Time::RealtimeSinceStartup();
  // The clock moves by the seconds passed in, not by the time the test really took. A quarter is
  // exact in float and in double, so the conversion adds no error.
  ASSERT_TRUE(m_Window->Step(0.25f));
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup() - before, 0.25);
}

struct IntervalCase {
  int VSyncCount;
  int TargetFrameRate;
  int RefreshRate;
  double Seconds;
};

TEST(WindowFrameIntervalTest, TheSyncCountsFirstThenTheTargetThenTheRefresh) {
  // A sync count of 2 waits for two refreshes, 2/60 of a second. With a count of 1 the target of
  // 30 is ignored and the result stays 1/60. Without sync, a target of 0 or -1 means no target and
  // falls back to the refresh rate. A refresh rate of 0 is taken as 60, which also avoids a
  // division by zero.
  const std::vector<IntervalCase> cases = {
      {1, -1, 60, 1.0 / 60}, {2, -1, 60, 2.0 / 60}, {1, 30, 60, 1.0 / 60},  // the sync wins
      {0, 30, 60, 1.0 / 30}, {0, 120, 60, 1.0 / 120},                      // the target
      {0, -1, 75, 1.0 / 75}, {0, 0, 75, 1.0 / 75},                         // the platform's default
      {1, -1, 0, 1.0 / 60},                                                // no refresh rate: 60 Hz
  };
  for (const IntervalCase& c : cases)
    EXPECT_DOUBLE_EQ(Window::FrameInterval(c.VSyncCount, c.TargetFrameRate, c.RefreshRate), c.Seconds)
        << c.VSyncCount << " " << c.TargetFrameRate << " " << c.RefreshRate;
}

// --- Without a display ----------------------------------------------------------------------------

// Sets or clears an environment variable for the scope, then puts the old value back.
class EnvironmentScope {
 public:
  // Only the pointer to the name is kept, so the name must outlive the scope, as a string literal
  // does. A null `value` clears the variable.
  EnvironmentScope(const char* name, const char* value) : m_Name(name) {
    const char* old = std::getenv(name);
    // Copied at once, because the text getenv points to may change or vanish with the setenv or
    // unsetenv below.
    if (old != nullptr) m_Old = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvironmentScope() {
    // An empty optional means the variable was not set before, which is different from one set to
    // an empty text, so it is removed again.
    if (m_Old)
      setenv(m_Name, m_Old->c_str(), 1);
    else
      unsetenv(m_Name);
  }
  // A copy would put the old value back a second time, at the end of its own life.
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  const char* m_Name;
  std::optional<std::string> m_Old;
};

TEST(WindowOpenTest, AVideoDriverThatCannotOpenIsNoDisplay) {
  Headless::Reset();
  const EnvironmentScope driver("SDL_VIDEODRIVER", "no-such-driver");
  std::string failure;
  EXPECT_EQ(Window::Open(WindowOptions{}, failure), nullptr);
  // rfind from position 0 can match only at the very start, so this asks whether the message
  // begins with these words.
  EXPECT_EQ(failure.rfind("No display", 0), 0u) << failure;
  EXPECT_EQ(failure.find('\n'), std::string::npos);
  Headless::Reset();
}

TEST(WindowOpenTest, NoDisplayVariableIsNoDisplay) {
  Headless::Reset();
  // The driver setting is cleared as well, because it could name a driver that needs no display,
  // and the window would then open.
  const EnvironmentScope driver("SDL_VIDEODRIVER", nullptr);
  const EnvironmentScope x11("DISPLAY", nullptr);
  const EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
  std::string failure;
  EXPECT_EQ(Window::Open(WindowOptions{}, failure), nullptr);
  EXPECT_EQ(failure.rfind("No display", 0), 0u) << failure;
  Headless::Reset();
}

}  // namespace
}  // namespace Platform::Window
