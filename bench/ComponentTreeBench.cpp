// The frame fan-out of RQObject::Update against a plain loop doing the same work, paired in one run.
// - Ours: a root RQObject with 10,000 active CountingChild components; one Update of the root
//   (each child counts and walks its own empty child list, as the tree does).
// - The plain loop: a std::vector of 10,000 std::shared_ptr to children of a plain virtual base,
//   each Update counting and walking an empty child vector.
// Both are built once, untimed; each is charged for one pass over its children. The callees live in
// ComponentTreeChildren.cpp, so neither loop is devirtualised. Counters: ours_ns and plain_ns per
// child, x_plain = the plain loop's time over ours (above 1: the tree is faster).

#include <benchmark/benchmark.h>

#include "bench/ComponentTreeBench.h"
#include "bench/PairedTiming.h"

namespace {

constexpr int c_Children = 10000;

void BM_RQObjectUpdate(benchmark::State& state) {
  auto root = RQTools::MakeRQ<RQTools::RQObject>();
  for (int i = 0; i < c_Children; ++i)
    root->AddRQComponent<Bench::CountingChild>();
  std::vector<std::shared_ptr<Bench::PlainBase>> children;
  for (int i = 0; i < c_Children; ++i)
    children.push_back(Bench::MakePlainChild());

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double ours = Bench::WarmSecondsOf([&] {
      root->Update();
      benchmark::ClobberMemory();
    });
    const double plain = Bench::WarmSecondsOf([&] {
      for (const auto& child : children)
        child->Update();
      benchmark::ClobberMemory();
    });
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    timing.AddReference(0, plain);
  }
  timing.Report(state, c_Children, "plain");
  state.SetItemsProcessed(state.iterations() * c_Children);
}
BENCHMARK(BM_RQObjectUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
