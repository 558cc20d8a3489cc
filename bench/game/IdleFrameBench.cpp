// An idle frame of the map menu against an empty engine frame. The game is booted as the program
// boots it (GameBoot.h) and left on its map menu for a second; each iteration then times one engine
// frame (Headless::Step) with nothing happening. The empty frame is the same step on a freshly reset
// engine with no object at all, timed before the game boots. Each side is averaged over batches of
// 100 frames (so that work done every few frames counts) and keeps its fastest batch, the least
// disturbed by other work on the machine. Counters: idle_us and empty_us (the two frames),
// budget_us_over_empty (their difference, which scripts/bench.sh checks against its budget in
// bench/targets.txt) and allocs/frame (heap allocations during an idle frame, counted through this
// executable's own operator new).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include "bench/CountedAllocations.h"
#include "bench/game/GameBoot.h"

namespace {

constexpr int c_SettleFrames = 30;
void BM_IdleMapMenuFrame(benchmark::State& state) {
  const double empty = Bench::EmptyFrameSeconds();
  Bench::GameBoot game(RQ_CONTENT_DIR);
  if (game.MapMenuFrame() == 0) {
    state.SkipWithError("the map menu was not reached");
    return;
  }
  for (int frame = 0; frame < c_SettleFrames; ++frame)
    game.Step();

  double fastest = std::numeric_limits<double>::infinity();  // per frame, of the whole batches
  double batch = 0.0;
  double total = 0.0;
  std::uint64_t allocations = 0;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    const std::uint64_t before = Bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    Platform::Headless::Step(1, Bench::c_GameFrameTime);
    const auto end = std::chrono::steady_clock::now();
    allocations += Bench::AllocationCount() - before;
    ++frames;
    const double seconds = Bench::Seconds(start, end);
    batch += seconds;
    total += seconds;
    if (frames % Bench::c_BatchFrames == 0) {
      fastest = std::min(fastest, batch / Bench::c_BatchFrames);
      batch = 0.0;
    }
    state.SetIterationTime(seconds);
  }
  if (frames == 0) return;
  if (frames < Bench::c_BatchFrames) fastest = total / static_cast<double>(frames);
  state.counters["idle_us"] = 1e6 * fastest;
  state.counters["empty_us"] = 1e6 * empty;
  state.counters["budget_us_over_empty"] = 1e6 * (fastest - empty);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_IdleMapMenuFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
