// One drawn frame of a map scene against the 16.7 ms budget of a 60 Hz frame. The game is booted as
// the program boots it (GameBoot.h) on a screen of the window's size (540 x 960), the shipped
// "Calanques" map is loaded (its world, the game manager's canvas with its bars) and played for 5 s;
// a real SDL window with its renderer (accelerated when the display offers it, else software; no
// vertical sync, which would time the display instead) draws each engine frame through the windowed
// rasteriser (WindowRasterizer.h, installed with RenderPass::SetRasterizer as the backend installs it).
// Each iteration times one frame: the engine frame (Headless::Step, the drawing included) and the
// present, while the camera glides between two corners of the map. Batches of 10 frames keep the
// fastest batch, the least disturbed by other work on the machine. Needs a display (scripts/bench.sh
// runs it under xvfb-run when none is set). Counters: frame_ms, sprites (the world's sprite renderers)
// and x_budget (16.7 ms over the measured frame; scripts/bench.sh checks it, at least 1).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>

#include "bench/game/GameBoot.h"
#include "game/camera/CameraController.h"
#include "platform/headless/Headless.h"
#include "platform/math/Vector.h"
#include "platform/render/RenderPass.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/window/WindowFonts.h"
#include "platform/window/WindowRasterizer.h"

namespace {

constexpr double c_BudgetSeconds = 1.0 / 60.0;
constexpr int c_Width = 540;
constexpr int c_Height = 960;
constexpr int c_SettleFrames = 150;  // 5 s at 30 fps
constexpr int c_Batch = 10;
constexpr const char* c_Map = "Calanques";

// The SDL window and its renderer, closed with the benchmark.
struct SdlWindow {
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;

  SdlWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    Window = SDL_CreateWindow("Bright Quarter", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, c_Width,
                              c_Height, SDL_WINDOW_RESIZABLE);
    if (Window == nullptr) return;
    Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED);
    if (Renderer == nullptr) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
  }
  ~SdlWindow() {
    if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
    if (Window != nullptr) SDL_DestroyWindow(Window);
    SDL_Quit();
  }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
};

int CountSprites() {
  int count = 0;
  for (const Platform::ObjectRef& root : Platform::Scene::AllRootObjects())
    count += static_cast<int>(root->GetScriptsInChildren<Platform::SpriteRenderer>().size());
  return count;
}

// Glides toward the corner the camera is farthest from, when no glide runs.
void KeepGliding(bool& towardMax) {
  if (DEZuri::CameraController::IsMoving()) return;
  const Platform::Vector3 target =
      towardMax ? Platform::Vector3{8.0f, 12.0f, 0.0f} : Platform::Vector3{-8.0f, -12.0f, 0.0f};
  towardMax = !towardMax;
  DEZuri::CameraController::MoveTo(target, -1.0f, {}, -1.0f, false, {});
}

void BM_WindowMapFrame(benchmark::State& state) {
  SdlWindow window;
  if (window.Renderer == nullptr) {
    state.SkipWithError("no display: the window or its renderer could not be made");
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window.Renderer, &info);
  state.SetLabel(info.name != nullptr ? info.name : "");
  const Platform::Window::WindowFonts fonts;
  Platform::Window::WindowRasterizer rasterizer(window.Renderer, fonts);

  Bench::GameBoot game(RQ_CONTENT_DIR);
  if (game.MapMenuFrame() == 0) {
    state.SkipWithError("the map menu was not reached");
    return;
  }
  Platform::Headless::SetScreen(c_Width, c_Height);
  Platform::RenderPass::SetRasterizer(
      [&rasterizer](const Platform::Camera& camera, Platform::RenderTexture* target) {
        rasterizer.Draw(camera, target);
      });
  Platform::Scene::Load(c_Map);
  // Each frame presented, as the window does: the renderer keeps what it was told to draw until then.
  for (int frame = 0; frame < c_SettleFrames; ++frame) {
    SDL_PumpEvents();
    game.Step();
    SDL_RenderPresent(window.Renderer);
  }
  if (Platform::Scene::ActiveSceneName() != c_Map || !DEZuri::CameraController::Instance()) {
    state.SkipWithError("the map's scene did not load, or it has no camera controller");
    return;
  }

  bool towardMax = true;
  double fastest = std::numeric_limits<double>::infinity();
  double batch = 0.0;
  double total = 0.0;
  long frames = 0;
  for (auto _ : state) {
    KeepGliding(towardMax);
    const auto start = std::chrono::steady_clock::now();
    SDL_PumpEvents();
    Platform::Headless::Step(1, Bench::c_GameFrameTime);
    SDL_RenderPresent(window.Renderer);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = Bench::Seconds(start, end);
    batch += seconds;
    total += seconds;
    if (++frames % c_Batch == 0) {
      fastest = std::min(fastest, batch / c_Batch);
      batch = 0.0;
    }
    state.SetIterationTime(seconds);
  }
  const int sprites = CountSprites();
  Platform::RenderPass::ResetRasterizer();
  if (frames == 0) return;
  if (frames < c_Batch) fastest = total / static_cast<double>(frames);
  state.counters["frame_ms"] = 1e3 * fastest;
  state.counters["sprites"] = sprites;
  state.counters["x_budget"] = c_BudgetSeconds / fastest;
}
BENCHMARK(BM_WindowMapFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
