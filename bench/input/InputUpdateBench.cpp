// The input manager's per-frame update on a phone with 0, 2 and 10 fingers moving, timed alone (the
// engine's frame and the headless latch run outside the timed part), with the heap allocations made
// during the update counted through this executable's own global operator new: the counter
// "allocs/frame" should read 0.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace {

std::atomic<std::uint64_t> s_Allocations{0};

void* Allocate(std::size_t size) {
  s_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  s_Allocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  s_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  s_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}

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

    const std::uint64_t before = s_Allocations.load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    manager->Update();
    const auto end = std::chrono::steady_clock::now();
    allocations += s_Allocations.load(std::memory_order_relaxed) - before;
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
