/*
 * Opens an SDL window and drives the engine through it, one frame per Step. Open creates the
 * renderer, fonts, backend, audio device and rasteriser in the order they need each other, then
 * installs the services. In a Step, events go to the backend's input, the off-screen texture and
 * the game's screen follow the window's size, Engine::RunFrame has the cameras draw into that
 * texture, and Present copies it to the window. Run repeats Step and sleeps between frames. The
 * texture keeps its pixels after presentation, so Capture and the screenshots read it rather than
 * the window.
 */
#include "platform/window/Window.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>

#include <SDL.h>

#include "platform/device/Console.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/render/RenderPass.h"
#include "platform/resources/Texture2D.h"
#include "platform/window/WindowAudio.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowFonts.h"
#include "platform/window/WindowRasterizer.h"

namespace Platform::Window {

namespace {

// Looks only at environment variables, so it can answer before SDL is started; a variable that is
// set but empty counts as unset.
bool HasDisplay() {
  // A driver named outright (the tests' offscreen one) is SDL's to judge.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

// Row 0 is the bottom row: in an image 4 wide, (1, 2) is index 2 * 4 + 1 = 9. The factors are
// widened before multiplying, so a large image does not overflow int.
Color32 WindowImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
  return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
}

// Each resource goes into the window as soon as it exists, so a null return at a later step lets
// the destructor release just what was made.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& failure) {
  if (!HasDisplay()) {
    failure = "No display: the window cannot open without DISPLAY or WAYLAND_DISPLAY";
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  if (options.Software) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    // Hints hold for the whole process, so those set for an earlier software window must be
    // cleared before an accelerated one opens.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failure = std::string("No display: the window cannot open (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Set only after success, because the destructor's SDL_QuitSubSystem must match a start that
  // counted.
  window->m_VideoStarted = true;
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window->m_Window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.Width < 1 ? 1 : options.Width, options.Height < 1 ? 1 : options.Height,
                                      flags);
  if (window->m_Window == nullptr) {
    failure = std::string("No display: the window cannot open (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (!options.Software)
    window->m_Renderer = SDL_CreateRenderer(
        window->m_Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  // The renderer is still null here either because software was asked for or because the
  // accelerated one failed. Both kinds need target textures, since m_Frame is one.
  if (window->m_Renderer == nullptr)
    window->m_Renderer = SDL_CreateRenderer(window->m_Window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (window->m_Renderer == nullptr) {
    failure = std::string("The window has no renderer (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(window->m_Renderer, &info) == 0)
    window->m_RendererVSync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  window->m_ScreenScale = options.ScreenScale < 1 ? 1 : options.ScreenScale;
  // The fonts come first, as the backend and the rasteriser are both given them.
  window->m_Fonts = std::make_unique<WindowFonts>();
  window->m_Backend = std::make_unique<WindowBackend>(options.PersistentDataPath, window->m_Fonts.get());
  // The backend first, so that the audio device's warning reaches its console.
  Backend::Install(window->m_Backend.get());
  window->m_Audio = std::make_shared<WindowAudio>();
  window->m_Rasterizer = std::make_unique<WindowRasterizer>(window->m_Renderer, *window->m_Fonts);
  window->FollowSize();
  // FollowSize returns nothing, so a null m_Frame is the sign that the first texture could not be
  // made.
  if (window->m_Frame == nullptr) {
    failure = std::string("The window has no frame to draw into (") + SDL_GetError() + ")";
    return nullptr;
  }
  window->Install();
  return window;
}

// Also runs on a half-opened window, hence the null checks. The rasteriser callback holds `this`,
// so it is withdrawn first; the fonts go after the backend and rasteriser that were given them,
// and the texture before its renderer.
Window::~Window() {
  if (m_Rasterizer != nullptr) RenderPass::ResetRasterizer();
  // Another device may have been installed since; that one is left in place.
  if (m_Audio != nullptr && &AudioDevice::Current() == m_Audio.get()) AudioDevice::Install(nullptr);
  m_Rasterizer.reset();
  m_Audio.reset();
  m_Backend.reset();  // uninstalls itself
  m_Fonts.reset();
  if (m_Frame != nullptr) SDL_DestroyTexture(m_Frame);
  if (m_Renderer != nullptr) SDL_DestroyRenderer(m_Renderer);
  if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
  if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Install() {
  Backend::Install(m_Backend.get());
  AudioDevice::Install(m_Audio);
  RenderPass::SetRasterizer([this](const Camera& camera, RenderTexture* target) {
    // Every camera draws into the frame, whatever target the one before left the renderer on.
    SDL_SetRenderTarget(m_Renderer, m_Frame);
    m_Rasterizer->Draw(camera, target);
    SDL_SetRenderTarget(m_Renderer, m_Frame);
  });
}

// With the default options and one pixel per unit, 540 x 960 units become a screen of 1080 x 1920.
WindowGeometry Window::Geometry() const {
  WindowGeometry geometry;
  SDL_GetWindowSize(m_Window, &geometry.Width, &geometry.Height);
  SDL_GetRendererOutputSize(m_Renderer, &geometry.PixelWidth, &geometry.PixelHeight);
  if (geometry.Width < 1) geometry.Width = 1;
  if (geometry.Height < 1) geometry.Height = 1;
  // Falls back on the window size, so this must come after that size is raised to 1.
  if (geometry.PixelWidth < 1) geometry.PixelWidth = geometry.Width;
  if (geometry.PixelHeight < 1) geometry.PixelHeight = geometry.Height;
  // The screen the game sees is the frame, the window's pixels times the screen scale.
  geometry.PixelWidth *= m_ScreenScale;
  geometry.PixelHeight *= m_ScreenScale;
  return geometry;
}

// Empties the queue even after a close request, and maps all input of one call with the geometry
// read at its start. Window events stop here and do not reach the input.
bool Window::Pump() {
  const WindowGeometry geometry = Geometry();
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      open = false;
      continue;
    }
    if (event.type == SDL_WINDOWEVENT) {
      SendAppEvent(event.window.event);
      continue;
    }
    m_Backend->Input().Handle(event, geometry);
  }
  return open;
}

void Window::SendAppEvent(std::uint8_t windowEvent) {
  // A minimised window is a phone's app sent to the background: the game pauses (and saves) once,
  // and resumes once the window is back. Focus follows the keyboard focus; repeats are not sent.
  bool paused = m_Paused;
  bool focused = m_Focused;
  switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED: paused = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: paused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
    // Resizing needs no case: FollowSize reads the size on each Step.
    default: break;
  }
  if (paused != m_Paused) {
    // Stored before the engine is called, so a callback that leads back here compares with the new
    // state.
    m_Paused = paused;
    Engine::SendAppPause(paused);
  }
  if (focused != m_Focused) {
    m_Focused = focused;
    Engine::SendAppFocus(focused);
  }
}

void Window::FollowSize() {
  int width = 0;
  int height = 0;
  // Without a usable size, the frame and the game's screen both stay as they were.
  if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0 || width < 1 || height < 1) return;
  if (m_Frame == nullptr || width != m_FrameWidth || height != m_FrameHeight) {
    // The new texture is made before the old one is destroyed. If that fails, the recorded size is
    // unchanged too, so the next Step tries again.
    SDL_Texture* frame = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (frame == nullptr) return;  // the old frame stays
    if (m_Frame != nullptr) SDL_DestroyTexture(m_Frame);
    m_Frame = frame;
    m_FrameWidth = width;
    m_FrameHeight = height;
  }
  const int display = SDL_GetWindowDisplayIndex(m_Window);
  SDL_DisplayMode mode{};
  // A rate of 0 means unknown; RequestScreen then keeps the rate it had.
  const int refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
  // A display that reports no density (Xvfb's) gives 0, the screen's "not reported".
  float dpi = 0.0f;
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
  // More pixels on the same glass mean a higher density: 96 dpi at scale 2 is reported as 192.
  dpi *= static_cast<float>(m_ScreenScale);
  // The game's screen is larger than the frame by the screen scale; the rasteriser draws it scaled.
  m_Backend->RequestScreen(width * m_ScreenScale, height * m_ScreenScale, dpi, refresh, !Engine::IsBusy());
}

// m_AppliedVSync starts at -1, so a first count of 0 is applied too. The count is remembered even
// when SDL refuses, which avoids asking again each frame. SDL is only told on or off here; for a
// count of 2, Run's sleep covers the extra refresh.
void Window::ApplyVSync() {
  const int count = m_Backend->VSyncCount();
  if (count == m_AppliedVSync) return;
  m_AppliedVSync = count;
  if (SDL_RenderSetVSync(m_Renderer, count > 0 ? 1 : 0) == 0) m_RendererVSync = count > 0;
}

bool Window::Step(float unscaledDelta) {
  if (Engine::IsBusy()) {
    Console::Write(ELogLevel::Error, "Window::Step cannot run inside a frame or a callback; ignored");
    // A refused call still reports an open window, so a caller's loop does not end because of it.
    return !m_Closed;
  }
  if (m_Closed || Engine::HasQuit()) return false;
  if (!Pump()) {
    m_Closed = true;
    return false;
  }
  // Done before the engine runs, so the screen the game lays out for matches the texture its
  // cameras draw into.
  FollowSize();
  ApplyVSync();
  m_Backend->AdvanceRealtime(unscaledDelta);
  // Present left the renderer on the window. The clear makes a frame that no camera draws come out
  // black.
  SDL_SetRenderTarget(m_Renderer, m_Frame);
  SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_Renderer);
  Engine::RunFrame(unscaledDelta);
  Present();
  WriteScreenshots();
  return !Engine::HasQuit();
}

void Window::Present() {
  SDL_SetRenderTarget(m_Renderer, nullptr);
  // Null rectangles stretch the whole texture over the whole window, so an old texture of another
  // size still fills it.
  SDL_RenderCopy(m_Renderer, m_Frame, nullptr, nullptr);
  SDL_RenderPresent(m_Renderer);
}

// A failed read gives an image of 0 x 0 without pixels, which WriteScreenshots tests for.
WindowImage Window::Capture() const {
  WindowImage image;
  if (m_Frame == nullptr) return image;
  // SDL writes four bytes a pixel in the order r, g, b, a; Color32 must keep that layout.
  std::vector<Color32> rows(static_cast<std::size_t>(m_FrameWidth) * static_cast<std::size_t>(m_FrameHeight));
  SDL_Texture* previous = SDL_GetRenderTarget(m_Renderer);
  SDL_SetRenderTarget(m_Renderer, m_Frame);
  const int read = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(),
                                        m_FrameWidth * static_cast<int>(sizeof(Color32)));
  SDL_SetRenderTarget(m_Renderer, previous);
  if (read != 0) {
    Console::Write(ELogLevel::Error, std::string("Window::Capture: the frame cannot be read (") + SDL_GetError() + ")");
    return image;
  }
  image.Width = m_FrameWidth;
  image.Height = m_FrameHeight;
  image.Pixels.resize(rows.size());
  // SDL reads the top row first; the image keeps the bottom row first, as screen points count.
  const auto width = static_cast<std::size_t>(m_FrameWidth);
  for (int y = 0; y < m_FrameHeight; ++y) {
    // With a height of 4, image row 0 is taken from read row 3 and image row 3 from read row 0.
    const std::size_t from = static_cast<std::size_t>(m_FrameHeight - 1 - y) * width;
    const std::size_t to = static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x) {
      Color32 pixel = rows[from + x];
      pixel.a = 255;  // the presented frame is opaque
      image.Pixels[to + x] = pixel;
    }
  }
  return image;
}

void Window::WriteScreenshots() {
  // Taking the names clears the requests, so a failed capture or encoding drops them instead of
  // retrying next frame.
  const std::vector<std::string> names = m_Backend->TakeScreenshots();
  if (names.empty()) return;
  const WindowImage image = Capture();
  if (image.Pixels.empty()) return;
  Texture2D texture(image.Width, image.Height);
  texture.SetPixels32(image.Pixels);
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();
  if (png.empty()) return;
  for (const std::string& name : names) {
    const std::string path = m_Backend->ScreenshotPath(name);
    // Caught per name, so one path that cannot be written does not stop the others.
    try {
      Files::WriteAllBytes(path, png);
    } catch (const std::exception& error) {
      Console::Write(ELogLevel::Error, "The screenshot '" + path + "' cannot be written: " + error.what());
    }
  }
}

// At 60 Hz, a count of 2 gives 2 / 60 s whatever the target rate; a count of 0 with a target of 30
// gives 1 / 30 s.
double Window::FrameInterval(int vSyncCount, int targetFrameRate, int refreshRate) noexcept {
  const double refresh = refreshRate >= 1 ? refreshRate : 60.0;
  if (vSyncCount > 0) return vSyncCount / refresh;
  return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / refresh;
}

void Window::Run() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  const auto interval = [this] {
    return FrameInterval(m_Backend->VSyncCount(), m_Backend->TargetFrameRate(), m_Backend->CurrentScreen().RefreshRate);
  };
  // The first frame has no predecessor to measure from, so it gets the nominal interval.
  float delta = static_cast<float>(interval());
  while (Step(delta)) {
    // The frame's interval from its start is slept. When the renderer syncs, Present has waited for a
    // vertical blank already: sleeping to the next one could miss it, so half a refresh is left to the
    // sync (and a driver that only claims to sync still runs at most twice the rate asked for).
    double wait = interval();
    // At 60 Hz a count of 1 sleeps until about 8.3 ms after the frame's start, a count of 2 until
    // about 25 ms.
    if (m_RendererVSync && m_Backend->VSyncCount() > 0) wait -= 0.5 * FrameInterval(1, 0, m_Backend->CurrentScreen().RefreshRate);
    // Counted from the frame's start, so its work is part of the interval; a frame that took
    // longer does not sleep.
    const Clock::time_point due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    if (due > Clock::now()) std::this_thread::sleep_until(due);
    const Clock::time_point now = Clock::now();
    delta = std::chrono::duration<float>(now - last).count();
    // The next interval starts at the actual time, not at `due`, so a late frame is not made up
    // for by shorter ones.
    last = now;
  }
}

}  // namespace Platform::Window
