// One drawn frame of a map scene against the 16.7 ms budget of a 60 Hz frame. The windowed backend's
// Window (540 x 960, its renderer accelerated when the display offers one, else software) is opened
// and the game booted on it as the program boots it (app/main.cpp, `--window`): the services, the
// registrations, the content folder, the scene "Boot", then frames until the map menu's first frame.
// The shipped "Calanques" map is loaded (its world, the game manager's canvas with its bars) and
// played for 5 s. Each iteration times one Window::Step: the SDL events pumped, the engine frame with
// the windowed rasteriser drawing every camera and canvas, the copy to the window and the present,
// while the camera glides between two corners of the map. The vertical sync is kept off (between the
// frames, outside the timing), or the display's refresh would be timed. Batches of 10 frames keep the
// fastest batch. Needs a display: scripts/bench.sh runs it under xvfb-run when none is set. Counters:
// frame_ms, sprites (the world's sprite renderers) and x_budget (16.7 ms over the measured frame).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>

#include "bench/game/GameBoot.h"
#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "game/app/ProgramServices.h"
#include "game/camera/CameraController.h"
#include "platform/content/ContentFolder.h"
#include "platform/device/FrameRate.h"
#include "platform/headless/Headless.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/window/Window.h"
#include "toolkit/core/base/ClassResets.h"

namespace {

constexpr double c_BudgetSeconds = 1.0 / 60.0;
constexpr int c_Width = 540;
constexpr int c_Height = 960;
constexpr int c_SettleFrames = 150;  // 5 s at 30 fps
constexpr int c_Batch = 10;
constexpr const char* c_Map = "Calanques";

// The game's services and content on the window's backend, as the program boots them.
void BootServices() {
  DEZuri::InstallProgramServices();
  DEZuri::RegisterAll();
  Platform::ContentFolder::Mount(RQ_CONTENT_DIR);
}

// One frame of the game at 30 fps with the vertical sync off.
bool Step(Platform::Window::Window& window) {
  Platform::FrameRate::SetVSyncCount(0);
  return window.Step(Bench::c_GameFrameTime);
}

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
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  Platform::Window::WindowOptions options;
  options.Width = c_Width;
  options.Height = c_Height;
  std::string failure;
  std::unique_ptr<Platform::Window::Window> window = Platform::Window::Window::Open(options, failure);
  if (!window) {
    state.SkipWithError(failure.c_str());
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window->Renderer(), &info);
  state.SetLabel(info.name != nullptr ? info.name : "");
  BootServices();
  auto watch = std::make_unique<DEZuri::BootWatch>();
  Platform::Scene::Load(std::string(Platform::Scene::c_BootSceneName));
  for (int frame = 0; frame < Bench::c_MapMenuBound && !watch->MainMenuReached(); ++frame) {
    Step(*window);
    watch->Look();
  }
  const bool reached = watch->MainMenuReached();
  if (reached) {
    Platform::Scene::Load(c_Map);
    for (int frame = 0; frame < c_SettleFrames; ++frame)
      Step(*window);
  }
  if (!reached || Platform::Scene::ActiveSceneName() != c_Map || !DEZuri::CameraController::Instance()) {
    state.SkipWithError("the map menu was not reached, or the map did not load with its camera controller");
    return;
  }

  bool towardMax = true;
  double fastest = std::numeric_limits<double>::infinity();
  double batch = 0.0;
  double total = 0.0;
  long frames = 0;
  for (auto _ : state) {
    KeepGliding(towardMax);
    Platform::FrameRate::SetVSyncCount(0);
    const auto start = std::chrono::steady_clock::now();
    window->Step(Bench::c_GameFrameTime);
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
  watch.reset();
  window.reset();
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  if (frames == 0) return;
  if (frames < c_Batch) fastest = total / static_cast<double>(frames);
  state.counters["frame_ms"] = 1e3 * fastest;
  state.counters["sprites"] = sprites;
  state.counters["x_budget"] = c_BudgetSeconds / fastest;
}
BENCHMARK(BM_WindowMapFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
