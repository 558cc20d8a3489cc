// One generation of the character genome search, against the same generation on freshly allocated
// objects, paired in one run.
// - Ours: a CharGenomeSimulator's pool: the 2,000 untested genomes evaluated, handed in (sorted pool of
//   20, diversity rules), then 20 matches of 100 children bred (2,000 children). Genes, genomes,
//   matches and work lists come from the recycler and go back to it.
// - Fresh: the same generation written here on the same classes, every genome, gene, match and list
//   allocated anew and released instead of given back.
// - String, for scale: the same generation on plain UTF-16 strings.
// Every side starts from the same 2,000 random genomes and reseeds the engine's random source with the
// same seed before each generation, so all three draw the same numbers and evolve the same pool (checked
// after the run). Counters: ours_ns, fresh_ns and string_ns per child; x_fresh = fresh time / ours
// (above 1: the recycler is faster), x_string likewise.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedTiming.h"
#include "platform/headless/Headless.h"
#include "platform/math/Random.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/component/Recycler.h"
#include "toolkit/graphics/learning/GenomeSimulator.h"

namespace {

using RQTools::CharGene;
using RQTools::CharGenomeSimulator;
using RQTools::Genome;
using RQTools::SimConf;

// All three starting pools are drawn from this seed. The timed generations count up from it, so
// the first one runs on 20241.
constexpr std::uint32_t c_FirstSeed = 20240;
// Divisor for the per-child times. It is not read from the SimConf, so it has to stay equal to
// MatchCount times ChildPerMatch (20 * 100).
constexpr int c_Children = 2000;
// Genes per starting genome. StringSearch::Breed also reads this many characters from every parent
// without a length check, so its texts must all have this length.
constexpr int c_GenomeSize = 19;

// --- Fresh objects ----------------------------------------------------------------------------------------

class FreshSearch {
 public:
  explicit FreshSearch(const SimConf& conf) : m_Conf(conf) {}

  // Draws one number per gene, genome by genome. StringSearch::Seed draws in the same order, which
  // is why the same seed gives both the same genomes.
  void Seed(int count) {
    for (int i = 0; i < count; ++i) {
      auto genome = RQTools::MakeRQ<Genome>();
      for (int g = 0; g < c_GenomeSize; ++g) {
        auto gene = RQTools::MakeRQ<CharGene>();
        gene->SetValue(static_cast<char16_t>(Platform::Random::Range(0, 255)));
        genome->AddGene(std::move(gene));
      }
      m_Untested.push_back(std::move(genome));
    }
  }

  void Generation(CharGenomeSimulator& evaluator) {
    for (const auto& genome : m_Untested)
      evaluator.EvaluateGenome(*genome);
    std::vector<std::shared_ptr<Genome>> handIn;
    // The swap empties m_Untested before Breed refills it with children. It also hands over the
    // list's storage, so the next list is allocated anew. The old genomes are let go within this
    // call, so their release is part of the measured time.
    handIn.swap(m_Untested);
    for (auto& genome : handIn)
      Insert(std::move(genome));
    Breed();
  }

  const std::vector<std::shared_ptr<Genome>>& Sorted() const { return m_Sorted; }

 private:
  // Ranks one evaluated genome into m_Sorted, best first, or drops it. Each way out goes through
  // Trim, so the pool is within BestPoolSize afterwards.
  void Insert(std::shared_ptr<Genome> genome) {
    // At evaluation step 0 the score itself becomes the minimum; at later steps the lowest score
    // so far is kept. The ranking below uses this minimum.
    genome->SetMinScore(genome->EvaluationStep() == 0 ? genome->Score() : std::min(genome->Score(), genome->MinScore()));
    std::size_t idx = 0;
    // Searches from the worst end for the last entry scoring at least as much, and takes the place
    // behind it, so a tie ranks after the entries already there. With scores 9, 7, 7, 4 a new 7
    // gets idx 3. When nothing scores as high, or the pool is empty, idx stays 0.
    for (std::size_t i = m_Sorted.size(); i > 0; --i) {
      if (m_Sorted[i - 1]->Score() >= genome->MinScore()) {
        idx = i;
        break;
      }
    }
    const auto best = static_cast<std::size_t>(m_Conf.BestPoolSize());
    if (idx >= best) return Trim();
    // Diversity rule, first half: a newcomer too similar to an entry ranked ahead of it is
    // dropped.
    for (std::size_t i = 0; i < idx; ++i)
      if (m_Sorted[i]->Dif(*genome) < m_Conf.ResearchAxisDif()) return Trim();
    // Second half: the newcomer displaces similar entries ranked behind it. After an erase, i
    // stays put because the next entry has moved into its place. Only positions from idx onwards
    // are erased, so idx remains the right insertion point.
    for (std::size_t i = idx; i < m_Sorted.size();) {
      if (m_Sorted[i]->Dif(*genome) < m_Conf.ResearchAxisDif()) {
        m_Sorted.erase(m_Sorted.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    m_Sorted.insert(m_Sorted.begin() + static_cast<std::ptrdiff_t>(idx), std::move(genome));
    Trim();
  }

  void Trim() {
    while (m_Sorted.size() > static_cast<std::size_t>(m_Conf.BestPoolSize()))
      m_Sorted.pop_back();
  }

  // Needs at least one sorted genome, since with count 0 the clamp's upper bound would be -1,
  // below its lower bound. With a pool of 5 and a MaxMatchRange of 20, hi becomes 5, and the clamp
  // on each pick keeps the index at 4 or below.
  void Breed() {
    const int count = static_cast<int>(m_Sorted.size());
    const int lo = std::clamp(m_Conf.MinMatchRange(), 0, count - 1);
    const int hi = std::min(m_Conf.MaxMatchRange(), count);
    std::vector<std::vector<std::shared_ptr<Genome>>> matches;
    // All matches draw their parents before any child is bred. Breeding inside this loop would use
    // the random numbers in another order and part this side's pool from the others. A genome can
    // be picked more than once for the same match.
    for (int m = 0; m < m_Conf.MatchCount(); ++m) {
      std::vector<std::shared_ptr<Genome>> parents;
      const int parentCount = Platform::Random::Range(1, m_Conf.GenomePerMatch());
      for (int p = 0; p < parentCount; ++p)
        parents.push_back(m_Sorted[static_cast<std::size_t>(std::clamp(Platform::Random::Range(lo, hi), 0, count - 1))]);
      matches.push_back(std::move(parents));
    }
    for (const auto& parents : matches)
      for (int c = 0; c < m_Conf.ChildPerMatch(); ++c)
        m_Untested.push_back(Mix(parents));
  }

  // Breeds one child, gene by gene, from randomly picked parents. Its generation is one above the
  // highest among them.
  std::shared_ptr<Genome> Mix(const std::vector<std::shared_ptr<Genome>>& parents) const {
    std::size_t count = 0;
    int generation = 0;
    for (const auto& parent : parents) {
      count = std::max(count, parent->GeneCount());
      generation = std::max(generation, parent->Generation());
    }
    auto child = RQTools::MakeRQ<Genome>();
    std::vector<const CharGene*> candidates;
    for (std::size_t idx = 0; idx < count; ++idx) {
      candidates.clear();
      // Only parents long enough to have a gene at idx are candidates. The cast is unchecked and
      // relies on Seed and Mix adding nothing but CharGene.
      for (const auto& parent : parents)
        if (parent->GeneCount() > idx) candidates.push_back(static_cast<const CharGene*>(parent->Genes()[idx].get()));
      // k is drawn over all parents, not just the candidates, so a position can be left out. With
      // parents of 19, 19 and 10 genes, idx 12 has two candidates and k = 2 adds no gene.
      const int k = Platform::Random::Range(0, static_cast<int>(parents.size()));
      if (static_cast<std::size_t>(k) >= candidates.size()) continue;
      auto gene = RQTools::MakeRQ<CharGene>();
      // The draws per gene are the parent, then the mutation chance, then a new value only on
      // mutation. StringSearch::Breed keeps this order too.
      if (Platform::Random::Value() < m_Conf.MutationRate()) {
        gene->SetValue(static_cast<char16_t>(Platform::Random::Range(0, 255)));
      } else {
        gene->SetValue(candidates[static_cast<std::size_t>(k)]->Value());
      }
      child->AddGene(std::move(gene));
    }
    child->SetGeneration(generation + 1);
    return child;
  }

  // Held by reference, so the simulator that owns the configuration must outlive this object.
  const SimConf& m_Conf;
  std::vector<std::shared_ptr<Genome>> m_Sorted;
  std::vector<std::shared_ptr<Genome>> m_Untested;
};

// --- Plain strings ----------------------------------------------------------------------------------------

class StringSearch {
 public:
  struct Entry {
    std::u16string text;
    float score = -1.0f;
    int generation = 0;
  };

  explicit StringSearch(const SimConf& conf) : m_Conf(conf) {}

  void Seed(int count) {
    for (int i = 0; i < count; ++i) {
      Entry entry;
      for (int g = 0; g < c_GenomeSize; ++g)
        entry.text.push_back(static_cast<char16_t>(Platform::Random::Range(0, 255)));
      m_Untested.push_back(std::move(entry));
    }
  }

  void Generation() {
    // Each entry is scored once and then handed in, so no minimum score is tracked here.
    for (Entry& entry : m_Untested)
      entry.score = static_cast<float>(CharGenomeSimulator::GetScore(entry.text, CharGenomeSimulator::c_Target));
    std::vector<Entry> handIn;
    handIn.swap(m_Untested);
    for (Entry& entry : handIn)
      Insert(std::move(entry));
    Breed();
  }

  const std::vector<Entry>& Sorted() const { return m_Sorted; }

 private:
  // Share of positions that differ: 2 of 19 gives about 0.105. The first text must not be empty,
  // and the second must be at least as long.
  static float Dif(const std::u16string& a, const std::u16string& b) {
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      differ += a[i] != b[i] ? 1 : 0;
    return static_cast<float>(differ) / static_cast<float>(a.size());
  }

  // Same ranking and diversity rules as FreshSearch::Insert. Any change to one must be made in the
  // other, or the pools drift apart.
  void Insert(Entry entry) {
    std::size_t idx = 0;
    for (std::size_t i = m_Sorted.size(); i > 0; --i) {
      if (m_Sorted[i - 1].score >= entry.score) {
        idx = i;
        break;
      }
    }
    const auto best = static_cast<std::size_t>(m_Conf.BestPoolSize());
    if (idx >= best) return Trim();
    for (std::size_t i = 0; i < idx; ++i)
      if (Dif(m_Sorted[i].text, entry.text) < m_Conf.ResearchAxisDif()) return Trim();
    for (std::size_t i = idx; i < m_Sorted.size();) {
      if (Dif(m_Sorted[i].text, entry.text) < m_Conf.ResearchAxisDif()) {
        m_Sorted.erase(m_Sorted.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    m_Sorted.insert(m_Sorted.begin() + static_cast<std::ptrdiff_t>(idx), std::move(entry));
    Trim();
  }

  void Trim() {
    while (m_Sorted.size() > static_cast<std::size_t>(m_Conf.BestPoolSize()))
      m_Sorted.pop_back();
  }

  void Breed() {
    const int count = static_cast<int>(m_Sorted.size());
    const int lo = std::clamp(m_Conf.MinMatchRange(), 0, count - 1);
    const int hi = std::min(m_Conf.MaxMatchRange(), count);
    // The parents are pointers into m_Sorted. They stay valid because breeding appends to
    // m_Untested only.
    std::vector<std::vector<const Entry*>> matches;
    for (int m = 0; m < m_Conf.MatchCount(); ++m) {
      std::vector<const Entry*> parents;
      const int parentCount = Platform::Random::Range(1, m_Conf.GenomePerMatch());
      for (int p = 0; p < parentCount; ++p)
        parents.push_back(&m_Sorted[static_cast<std::size_t>(std::clamp(Platform::Random::Range(lo, hi), 0, count - 1))]);
      matches.push_back(std::move(parents));
    }
    for (const auto& parents : matches) {
      int generation = 0;
      for (const Entry* parent : parents)
        generation = std::max(generation, parent->generation);
      for (int c = 0; c < m_Conf.ChildPerMatch(); ++c) {
        Entry child;
        child.generation = generation + 1;
        for (int idx = 0; idx < c_GenomeSize; ++idx) {
          // k indexes the parents directly, which relies on Range leaving out its upper bound.
          const int k = Platform::Random::Range(0, static_cast<int>(parents.size()));
          const char16_t picked = parents[static_cast<std::size_t>(k)]->text[static_cast<std::size_t>(idx)];
          child.text.push_back(Platform::Random::Value() < m_Conf.MutationRate()
                                   ? static_cast<char16_t>(Platform::Random::Range(0, 255))
                                   : picked);
        }
        m_Untested.push_back(std::move(child));
      }
    }
  }

  const SimConf& m_Conf;
  std::vector<Entry> m_Sorted;
  std::vector<Entry> m_Untested;
};

// --- The run --------------------------------------------------------------------------------------------

void OurGeneration(CharGenomeSimulator& simulator) {
  auto& pool = *simulator.Pool();
  for (const auto& genome : pool.UntestedGenomes())
    simulator.EvaluateGenome(*genome);
  pool.EndGenomesTest(*simulator.SimConf());
  pool.GenerateProsterity(*simulator.SimConf());
}

void BM_CharGenomeGeneration(benchmark::State& state) {
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  auto root = RQTools::MakeRQ<RQTools::RQObject>();
  auto simulator = root->AddRQComponent<CharGenomeSimulator>();
  const SimConf& conf = *simulator->SimConf();
  FreshSearch fresh(conf);
  StringSearch strings(conf);
  // Scores the fresh side's genomes, so that the measured simulator is not involved in that side's
  // work.
  CharGenomeSimulator evaluator;

  // Reseeding before each side's start gives all of them the same random sequence.
  Platform::Random::Seed(c_FirstSeed);
  simulator->InitiateSimulation();
  Platform::Random::Seed(c_FirstSeed);
  fresh.Seed(conf.StartPoolSize());
  Platform::Random::Seed(c_FirstSeed);
  strings.Seed(conf.StartPoolSize());

  Bench::PairedTiming timing;
  std::uint32_t seed = c_FirstSeed;
  for (auto _ : state) {
    ++seed;
    Platform::Random::Seed(seed);
    // Each side must run exactly once per iteration, because a generation advances its pool. An
    // extra run would put that side a generation ahead.
    const double ours = Bench::SecondsOf([&] { OurGeneration(*simulator); });
    Platform::Random::Seed(seed);
    const double allocated = Bench::SecondsOf([&] { fresh.Generation(evaluator); });
    Platform::Random::Seed(seed);
    const double plain = Bench::SecondsOf([&] { strings.Generation(); });
    benchmark::ClobberMemory();
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    // Reference 0 is the fresh side and 1 the strings, matching the order of the names given to
    // Report.
    timing.AddReference(0, allocated);
    timing.AddReference(1, plain);
  }
  // The three sides evolved the same pool.
  const auto& ourBest = simulator->Pool()->SortedGenomes();
  // Sizes are compared first, so the loop can index all three pools. It then compares the texts
  // rank by rank, so a different order also counts as a mismatch.
  bool same = ourBest.size() == fresh.Sorted().size() && ourBest.size() == strings.Sorted().size();
  for (std::size_t i = 0; same && i < ourBest.size(); ++i)
    same = ourBest[i]->ToUtf16() == fresh.Sorted()[i]->ToUtf16() && ourBest[i]->ToUtf16() == strings.Sorted()[i].text;
  if (!same) state.SkipWithError("the sides did not evolve the same pool");
  timing.Report(state, c_Children, "fresh", "string");
  state.SetItemsProcessed(state.iterations() * c_Children);
}
// Manual time makes the benchmark's own figure the recycler side's alone, as set by
// SetIterationTime.
BENCHMARK(BM_CharGenomeGeneration)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
