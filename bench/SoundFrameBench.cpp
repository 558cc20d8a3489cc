// One frame of the sound manager against its budget of 0.1 ms: 64 looping elements playing in the five
// groups, 16 of them with edge fades armed, 8 in a one-shot fade-in and 8 in a volume ramp (both far
// longer than the run, so they stay in their lists), on a headless engine with one frame stepped so
// that every source has begun. Each iteration times SoundManager::Update (the manager's work of one
// frame: ramps, fades, the live elements, the listener); batches of 100 updates keep the fastest batch,
// the least disturbed by other work on the machine. Counters: frame_us and x_budget (the budget over
// the measured frame; scripts/bench.sh checks it against bench/targets.txt, at least 1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/sound/audio/EAudioGroup.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace {

constexpr int c_Elements = 64;
constexpr int c_BatchFrames = 100;
constexpr double c_BudgetSeconds = 1e-4;
constexpr float c_Long = 1.0e6f;  // seconds: fades and ramps that outlast the run

std::shared_ptr<RQTools::SoundManager> PlayingManager() {
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  RQTools::SingletonConstructor::SetBuiltInCreators(
      {{RQTools::Type::Of<RQTools::AssetManager>(), &RQTools::AssetManager::CreateInstance},
       {RQTools::Type::Of<RQTools::SoundManager>(), &RQTools::SoundManager::CreateInstance}});
  const auto sound = RQTools::SoundManager::Instance();
  for (int group = 0; group < static_cast<int>(RQTools::EAudioGroup::Count); ++group)
    sound->AddGroup(static_cast<RQTools::EAudioGroup>(group));
  for (int i = 0; i < c_Elements; ++i) {
    const std::string path = "Sound/Bench/" + std::to_string(i);
    Platform::Resources::Register(path, std::make_shared<Platform::AudioClip>(600.0f));
    sound->AddClipPath(RQTools::Value(i), path);
    const auto group = static_cast<RQTools::EAudioGroup>(i % static_cast<int>(RQTools::EAudioGroup::Count));
    const float edge = i < 16 ? 2.0f : 0.0f;
    const auto element = sound->Play(RQTools::Value(i), group, edge, edge, true, false, false);
    if (i >= 16 && i < 24) sound->FadeIn(element, c_Long);
    if (i >= 24 && i < 32) sound->ChangeVolume(element, 0.25f, c_Long);
  }
  Platform::Headless::Step(1, 1.0f / 30);
  return sound;
}

void BM_SoundManagerFrame(benchmark::State& state) {
  const auto sound = PlayingManager();
  if (!sound || sound->AudioElements().size() != static_cast<std::size_t>(c_Elements)) {
    state.SkipWithError("the 64 elements are not playing");
    return;
  }
  double fastest = std::numeric_limits<double>::infinity();
  double batch = 0.0;
  double total = 0.0;
  long frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sound->Update();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    batch += seconds;
    total += seconds;
    if (++frames % c_BatchFrames == 0) {
      fastest = std::min(fastest, batch / c_BatchFrames);
      batch = 0.0;
    }
    state.SetIterationTime(seconds);
  }
  if (frames == 0) return;
  if (frames < c_BatchFrames) fastest = total / static_cast<double>(frames);
  state.counters["frame_us"] = 1e6 * fastest;
  state.counters["x_budget"] = c_BudgetSeconds / fastest;
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
}

}  // namespace

BENCHMARK(BM_SoundManagerFrame)->UseManualTime();
