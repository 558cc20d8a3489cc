#pragma once
// Paired timing for the comparison benchmarks: each iteration runs our code and the reference
// libraries on the same input, timed separately and in turns, so that one run prints the ratios
// as counters. Each side keeps its fastest iteration, which is the least disturbed by other work
// on the machine. The benchmark's own time is ours (manual time); the counters give the best time
// per item of each side ("<name>_ns") and the speed-up "x_<name>" = their time / our time (above 1:
// we are faster). scripts/bench.sh reads the x_ counters and checks them against bench/targets.txt.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

namespace Bench {

template <class F>
double SecondsOf(F&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

// The same after one untimed run, so that each side starts with the input as warm in the caches as
// the other side left it for itself (not as the side before it left it).
template <class F>
double WarmSecondsOf(F&& run) {
  run();
  return SecondsOf(run);
}

class PairedTiming {
 public:
  static constexpr int c_MaxReferences = 2;

  void AddOurs(double seconds) { m_Ours = std::min(m_Ours, seconds); }
  void AddReference(int which, double seconds) { m_Reference[which] = std::min(m_Reference[which], seconds); }

  // The counters, for `items` items per iteration; references without a name are left out.
  void Report(benchmark::State& state, double items, const std::string& first,
              const std::string& second = {}) const {
    if (items <= 0 || state.iterations() == 0) return;
    state.counters["ours_ns"] = 1e9 * m_Ours / items;
    const std::string names[c_MaxReferences] = {first, second};
    for (int i = 0; i < c_MaxReferences; ++i) {
      if (names[i].empty()) continue;
      state.counters[names[i] + "_ns"] = 1e9 * m_Reference[i] / items;
      state.counters["x_" + names[i]] = m_Reference[i] / m_Ours;
    }
  }

 private:
  double m_Ours = std::numeric_limits<double>::infinity();
  double m_Reference[c_MaxReferences] = {std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::infinity()};
};

}  // namespace Bench
