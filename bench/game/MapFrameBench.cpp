// One frame of a map scene of 300 scene objects during a camera glide, against a budget of 0.05 ms.
// The game is booted as the program boots it (GameBoot.h); the shipped "Calanques" scene is then
// registered again with objectives added to its map (a tappable object with its sprite and an
// objective or a gesture each) until the world, the game manager's canvas with its bars and their
// entries and the cloud spawner's clones included, holds 300 objects, and loaded. After 5 s of play
// each iteration times one engine frame (Headless::Step) while CameraController::MoveTo glides between
// two corners of the map (a glide that ended is restarted between frames, outside the timing). The
// empty frame is the same step on a freshly reset engine with no object at all, timed before the boot.
// Batches of 100 frames keep the fastest batch, the least disturbed by other work on the machine.
// Counters: frame_us and empty_us (the two frames), objects (the world's objects at the start of the
// timing) and x_budget (the budget over the measured frame; scripts/bench.sh checks it, at least 1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/game/GameBoot.h"
#include "game/camera/CameraController.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentTree.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {

constexpr std::size_t c_SceneObjects = 300;
constexpr int c_SettleFrames = 150;  // 5 s at 30 fps: the spawner's first clones are drifting
constexpr double c_BudgetSeconds = 5e-5;
constexpr const char* c_Map = "Calanques";

std::size_t CountObjects(const Platform::ObjectRef& object) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < object->ChildCount(); ++i)
    count += CountObjects(object->Child(i));
  return count;
}

std::size_t WorldObjects() {
  std::size_t count = 0;
  for (const Platform::ObjectRef& root : Platform::Scene::AllRootObjects())
    count += CountObjects(root);
  return count;
}

// The shipped map's scene text with `extra` objectives added to its "Map" root, spread over the map:
// two characters (InteractiveObjective) for each eco-citizen gesture.
std::string SceneWithObjectives(const std::string& shipped, std::size_t extra) {
  nlohmann::json scene = nlohmann::json::parse(shipped);
  for (nlohmann::json& root : scene["roots"]) {
    if (root["name"] != "Map") continue;
    for (std::size_t i = 0; i < extra; ++i) {
      const double x = -12.0 + 24.0 * static_cast<double>(i % 12) / 11.0;
      const double y = -18.0 + 36.0 * static_cast<double>(i / 12 % 20) / 19.0;
      nlohmann::json objective;
      const bool gesture = i % 3 == 2;
      objective["name"] = "Objective_Extra" + std::to_string(i);
      objective["position"] = {x, y, 0.0};
      nlohmann::json scripts = nlohmann::json::array();
      scripts.push_back({{"type", "DEZuri.HitableObject"}});
      scripts.push_back({{"type", "Platform.SpriteRenderer"},
                         {"fields", {{"m_Sprite", {{"string", gesture ? "Game/Sprites/Gesture" : "Game/Sprites/Character"}}}}}});
      if (gesture)
        scripts.push_back({{"type", "DEZuri.InteractiveEcoCitizenGesture"},
                           {"fields", {{"m_Gesture", {{"string", i % 2 == 0 ? "GreenBin" : "Bike"}}}}}});
      else
        scripts.push_back({{"type", "DEZuri.InteractiveObjective"},
                           {"fields",
                            {{"m_Group", {{"int", 0}}},
                             {"m_Priority", {{"int", 0}}},
                             {"m_SoundToPlay", {{"string", i % 2 == 0 ? "Man" : "Woman"}}}}}});
      objective["scripts"] = scripts;
      root["children"].push_back(objective);
    }
  }
  return scene.dump();
}

// Registers the map's scene with `extra` objectives, loads it and plays it for a few seconds; false
// when the scene does not read.
bool LoadMap(Bench::GameBoot& game, const std::string& shipped, std::size_t extra) {
  std::string fault;
  const std::shared_ptr<const Platform::ContentTree> tree =
      Platform::ContentFile::ReadScene(SceneWithObjectives(shipped, extra), fault);
  if (!tree) return false;
  Platform::SceneRegistry::Register(c_Map, [tree] { tree->BuildRoots(); });
  Platform::Scene::Load(c_Map);
  for (int frame = 0; frame < c_SettleFrames; ++frame)
    game.Step();
  return Platform::Scene::ActiveSceneName() == c_Map;
}

// Glides toward the corner the camera is farthest from, when no glide runs.
void KeepGliding(bool& towardMax) {
  if (DEZuri::CameraController::IsMoving()) return;
  const Platform::Vector3 target = towardMax ? Platform::Vector3{8.0f, 12.0f, 0.0f} : Platform::Vector3{-8.0f, -12.0f, 0.0f};
  towardMax = !towardMax;
  DEZuri::CameraController::MoveTo(target, -1.0f, {}, -1.0f, false, {});
}

void BM_MapFrame(benchmark::State& state) {
  const double empty = Bench::EmptyFrameSeconds();
  std::ifstream file(std::string(RQ_CONTENT_DIR) + "/Scenes/Maps/" + c_Map + ".scene.json", std::ios::binary);
  const std::string shipped{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Bench::GameBoot game(RQ_CONTENT_DIR);
  if (game.MapMenuFrame() == 0 || shipped.empty()) {
    state.SkipWithError("the map menu was not reached, or the map's scene is missing");
    return;
  }
  // The map as shipped tells how many objects the rest of the world takes, one map with a few
  // objectives more how many each adds (its bar entries with it); the objectives fill the world up.
  std::size_t base = 0;
  std::size_t extra = 0;
  std::size_t objects = 0;
  for (int attempt = 0; attempt < 4 && objects < c_SceneObjects; ++attempt) {
    if (!LoadMap(game, shipped, extra)) {
      state.SkipWithError("the map's scene did not load");
      return;
    }
    objects = WorldObjects();
    if (attempt == 0) {
      base = objects;
      extra = 10;
      continue;
    }
    const std::size_t each = std::max<std::size_t>(1, (objects > base ? objects - base : 0) / extra);
    if (objects < c_SceneObjects) extra += std::max<std::size_t>(1, (c_SceneObjects - objects) / each);
  }
  if (!DEZuri::CameraController::Instance()) {
    state.SkipWithError("the map has no camera controller");
    return;
  }

  bool towardMax = true;
  double fastest = std::numeric_limits<double>::infinity();  // per frame, of the whole batches
  double batch = 0.0;
  double total = 0.0;
  long frames = 0;
  for (auto _ : state) {
    KeepGliding(towardMax);
    const auto start = std::chrono::steady_clock::now();
    Platform::Headless::Step(1, Bench::c_GameFrameTime);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = Bench::Seconds(start, end);
    batch += seconds;
    total += seconds;
    if (++frames % Bench::c_BatchFrames == 0) {
      fastest = std::min(fastest, batch / Bench::c_BatchFrames);
      batch = 0.0;
    }
    state.SetIterationTime(seconds);
  }
  if (frames == 0) return;
  if (frames < Bench::c_BatchFrames) fastest = total / static_cast<double>(frames);
  state.counters["frame_us"] = 1e6 * fastest;
  state.counters["empty_us"] = 1e6 * empty;
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["x_budget"] = c_BudgetSeconds / fastest;
}
BENCHMARK(BM_MapFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
