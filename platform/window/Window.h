#pragma once
// Window: the windowed backend's SDL window and renderer, and the frame loop that drives the engine.
//
// Invariants: while a Window lives, its WindowBackend is the installed backend, its WindowAudio the audio
// device and its WindowRasterizer the render pass's rasteriser (Install puts them back after an engine
// reset). Each frame draws into an off-screen target of the window's pixel size, which is copied to the
// window and presented; Capture reads that target. The game's screen is that size times the screen scale.
// Ownership: owns the SDL window, renderer, fonts, backend, audio device and rasteriser; SDL's video
// system is started by Open and stopped by the destructor. Not copyable. Main thread only.
// Failures: Open gives null and one line saying why when no window can be opened (no display, a video
// driver that fails); the program then exits 2.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/window/WindowInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Window {

class WindowAudio;
class WindowBackend;
class WindowFonts;
class WindowRasterizer;

// What a window opens with.
struct WindowOptions {
  static constexpr int c_DefaultWidth = 540;
  static constexpr int c_DefaultHeight = 960;
  int Width = c_DefaultWidth;  // window units; the screen is the renderer's pixel size
  int Height = c_DefaultHeight;
  std::string Title = "BrightQuarter";
  // The persistent folder (saves, preferences); it is made when missing. Empty: a scratch folder of
  // the backend's, removed with it.
  std::string PersistentDataPath;
  // Whether the window is shown; a hidden one still draws and captures (tests).
  bool Hidden = false;
  // Draws with SDL's software renderer into the window system's own framebuffer, loading no GPU
  // driver (tests and sanitizer runs: the drivers keep memory to the end of the process).
  bool Software = false;
  // Screen pixels per pixel of the window: the game's interface is laid out in pixels of a 1080 x 1920
  // phone, so the default window shows that screen at half size. At least 1.
  int ScreenScale = 2;
};

// One captured frame: Width x Height pixels, row by row from the bottom row up.
struct WindowImage {
  int Width = 0;
  int Height = 0;
  std::vector<Color32> Pixels;
  // Pixel (x, y), x right and y up from the bottom left, as screen points are; transparent black
  // outside the image.
  Color32 At(int x, int y) const;
};

class Window {
 public:
  // Opens the window with its renderer (accelerated with vertical sync when available, else software)
  // and installs its services. Null when it cannot, with `failure` set to one line saying why.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& failure);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Renderer* Renderer() const noexcept { return m_Renderer; }
  SDL_Window* Handle() const noexcept { return m_Window; }
  const WindowFonts& Fonts() const noexcept { return *m_Fonts; }
  WindowBackend& Device() noexcept { return *m_Backend; }
  WindowAudio& Audio() noexcept { return *m_Audio; }
  // Screen pixels per pixel of the window (WindowOptions::ScreenScale).
  int ScreenScale() const noexcept { return m_ScreenScale; }
  // The window's size in its own units, and the game's screen it shows in pixels (the renderer's
  // pixels times the screen scale); each at least 1.
  WindowGeometry Geometry() const;

  // Installs the backend, the audio device and the rasteriser again (after an engine reset, which puts
  // the default rasteriser back).
  void Install();

  // One whole frame of `unscaledDelta` real seconds: pumps the SDL events into the input (latched at
  // the frame's step 1), runs Engine::RunFrame, presents and writes the screenshots asked for. False
  // once the window was closed or the game quit; then nothing more runs.
  bool Step(float unscaledDelta);
  // Steps frames until Step gives false, each with the real time since the last, paced by the game's
  // frame rate: the vertical sync when its count is above 0, else the target frame rate (the display's
  // refresh rate when that is the platform default).
  void Run();

  // The last presented frame as its pixels.
  WindowImage Capture() const;

  // The seconds from one frame's start to the next's that Run keeps: `vSyncCount` refreshes of the
  // display when above 0, else one frame of the target rate, else one refresh (a rate below 1 Hz
  // counts as 60 Hz).
  static double FrameInterval(int vSyncCount, int targetFrameRate, int refreshRate) noexcept;

 private:
  Window() = default;
  bool Pump();
  void SendAppEvent(std::uint8_t windowEvent);
  void FollowSize();
  void ApplyVSync();
  void Present();
  void WriteScreenshots();

  SDL_Window* m_Window = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  SDL_Texture* m_Frame = nullptr;  // the off-screen target each frame draws into
  int m_FrameWidth = 0;
  int m_FrameHeight = 0;
  bool m_VideoStarted = false;
  bool m_RendererVSync = false;
  int m_AppliedVSync = -1;
  bool m_Closed = false;
  bool m_Paused = false;   // minimised, the game told it is paused
  bool m_Focused = true;   // the game starts focused
  int m_ScreenScale = 1;
  std::unique_ptr<WindowFonts> m_Fonts;
  std::unique_ptr<WindowBackend> m_Backend;
  std::shared_ptr<WindowAudio> m_Audio;
  std::unique_ptr<WindowRasterizer> m_Rasterizer;
};

}  // namespace Platform::Window
