// The input manager's per-frame update on a phone with 0, 2 and 10 fingers moving, timed alone (the
// engine's frame and the headless latch run outside the timed part), with the heap allocations made
// during the update counted through this executable's own global operator new: the counter
// "allocs/frame" should read 0.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "bench/CountedAllocations.h"
#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace {

using RQTools::Durazad;
namespace Headless = Platform::Headless;

// A phone whose interface layer is there and has no control under any finger, as in the game.
std::shared_ptr<Durazad> StartPhone() {
  Headless::Reset();
  RQTools::ClassResets::ResetAll();
  Headless::SetPlatform(Platform::ERuntimePlatform::Android);
  RQTools::SingletonConstructor::SetBuiltInCreators(
      {{RQTools::Type::Of<Durazad>(), &Durazad::CreateInstance}});
  RQTools::UIWrapper::CurrentEventSystemIsNull().Add([] { return false; });
  RQTools::UIWrapper::IsPointerOverUIWithParam().Add([](int) { return false; });
  return Durazad::Instance();
}

void BM_InputUpdate(benchmark::State& state) {
  const int fingers = static_cast<int>(state.range(0));
  const std::shared_ptr<Durazad> manager = StartPhone();
  for (int f = 0; f < fingers; ++f)
    Headless::TouchDown(f, {100.0f + 80.0f * static_cast<float>(f), 500.0f});

  std::uint64_t allocations = 0;
  std::uint64_t frames = 0;
  float offset = 0.0f;
  for (auto _ : state) {
    // The fingers move 40 px each frame, back and forth; the frame latches them.
    offset = offset == 0.0f ? 40.0f : 0.0f;
    for (int f = 0; f < fingers; ++f)
      Headless::TouchMove(f, {100.0f + 80.0f * static_cast<float>(f), 500.0f + offset});
    Headless::Step(1, 1.0f / 60);

    const std::uint64_t before = Bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    manager->Update();
    const auto end = std::chrono::steady_clock::now();
    allocations += Bench::AllocationCount() - before;
    ++frames;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["touches"] = static_cast<double>(Durazad::TouchCount());
  state.counters["allocs/frame"] =
      frames == 0 ? 0.0 : static_cast<double>(allocations) / static_cast<double>(frames);
  Headless::Reset();
  RQTools::ClassResets::ResetAll();
}
BENCHMARK(BM_InputUpdate)->Arg(0)->Arg(2)->Arg(10)->UseManualTime();

}  // namespace
