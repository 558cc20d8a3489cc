// The per-child cost of the frame fan-out of RQObject::Update over 10,000 active children,
// against a plain loop of virtual calls over a vector of shared_ptr doing the same work.

#include "bench/ComponentTreeBench.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int c_Children = 10000;

void BM_RQObjectUpdate(benchmark::State& state) {
  auto root = RQTools::MakeRQ<RQTools::RQObject>();
  for (int i = 0; i < c_Children; ++i)
    root->AddRQComponent<Bench::CountingChild>();
  for (auto _ : state)
    root->Update();
  state.SetItemsProcessed(state.iterations() * c_Children);
}
BENCHMARK(BM_RQObjectUpdate);

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::shared_ptr<Bench::PlainBase>> children;
  for (int i = 0; i < c_Children; ++i)
    children.push_back(Bench::MakePlainChild());
  for (auto _ : state) {
    for (const auto& child : children)
      child->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * c_Children);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace
