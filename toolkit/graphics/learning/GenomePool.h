#pragma once
// GenomePool: the evaluated genomes kept sorted by score, best first, diverse, and the genomes
// waiting for evaluation; it breeds each generation from matches of its best genomes.
// Invariants: genomes, genes, matches and the work lists come from the recycler and go back to it; a
// discarded genome is released with its genes.
// Ownership: the pool shares its genomes with the matches and lists it hands out. Main thread only
// (the engine's random source).
// Failures, each logged on Error: a first seed asked of a pool that is not empty (nothing returned),
// a random pool of no genes (the operation ends), a genome handed in with a negative score (it stays
// untested), matches asked without sorted genomes (no matches).

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/component/Recycler.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/graphics/learning/Genome.h"
#include "toolkit/graphics/learning/Match.h"
#include "toolkit/graphics/learning/SimConf.h"

namespace RQTools {

class GenomePool final : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, GenomePool)

  using GenomeList = std::vector<std::shared_ptr<Genome>>;
  using MatchList = std::vector<std::shared_ptr<Match>>;
  // Fills the genome it is given with genes.
  using GenerateRandomGenomeDlg = std::function<void(std::shared_ptr<Genome>& genome)>;

  GenomePool() = default;

  // With both lists empty: one random genome of `genomeSize` genes of kind T, put straight into the
  // sorted list and returned; otherwise the error line and nothing.
  template <class T>
  std::shared_ptr<Genome> GenerateFirstSeed(int genomeSize);
  // `genomeCount` random genomes of `genomeSize` genes of kind T, appended to the untested list.
  template <class T>
  void GenerateRandomPool(int genomeCount, int genomeSize);
  void GenerateRandomPool(int genomeCount, const GenerateRandomGenomeDlg& dlg);

  // `m_MatchCount` matches of parents drawn from the sorted list (empty without sorted genomes): parent
  // ranks are drawn inside it (the range clamped into it), at least one parent per match.
  virtual std::shared_ptr<MatchList> FindMatches(const SimConf& simConf);
  // One generation of children appended to the untested list.
  void GenerateProsterity(SimConf& simConf);
  // Inserts an evaluated genome: its agent is let go; its MinScore takes its first score, then the
  // lowest; its spot is after every sorted genome whose score reaches its MinScore (so after equals).
  // A spot at or past m_BestPoolSize (when at least 1) gives it back at once; a better genome closer
  // to it than m_ResearchAxisDif discards it; a genome of simulator iteration 1 or later with fewer
  // than m_NeededEvaluationCount hand-ins is queued again with the score -1; otherwise every worse
  // genome closer than m_ResearchAxisDif is given back, it takes its spot, and the list is trimmed.
  void EndGenomeTest(const std::shared_ptr<Genome>& genome, const SimConf& simConf);
  // Hands in the untested genomes as they stood when it began; genomes queued again during it, and
  // genomes with a negative score, stay queued for the next pass.
  void EndGenomesTest(const SimConf& simConf);

  std::shared_ptr<Genome> BestGenome() const { return m_SortedGenomes.empty() ? nullptr : m_SortedGenomes.front(); }
  std::shared_ptr<Genome> LastBestGenome() const {
    return m_SortedGenomes.empty() ? nullptr : m_SortedGenomes.back();
  }
  int BestCount() const noexcept { return static_cast<int>(m_SortedGenomes.size()); }
  const GenomeList& SortedGenomes() const noexcept { return m_SortedGenomes; }
  const GenomeList& UntestedGenomes() const noexcept { return m_UntestedGenomes; }
  GenomeList& UntestedGenomes() noexcept { return m_UntestedGenomes; }

  // The base reset, then every genome of both lists given back (the lists stay, empty).
  void Reset() override;

 protected:
  template <class T>
  std::shared_ptr<Genome> GenerateRandomGenome(int genomeSize);

 private:
  void InsertGenome(std::shared_ptr<Genome> genome, const SimConf& simConf);
  std::size_t SortedSpot(const Genome& genome) const;
  static void GiveBack(std::shared_ptr<Genome> genome) { Recycler::ReturnRQ(std::move(genome)); }

  GenomeList m_SortedGenomes;
  GenomeList m_UntestedGenomes;
  GenomeList m_HandIn;  // the untested list as EndGenomesTest found it (scratch)
};

// ---------------------------------------------------------------------------------------------

template <class T>
std::shared_ptr<Genome> GenomePool::GenerateRandomGenome(int genomeSize) {
  auto genome = Recycler::Create<Genome>();
  for (int i = 0; i < genomeSize; ++i) {
    auto gene = Recycler::Create<T>();
    gene->Randomize();
    genome->AddGene(std::move(gene));
  }
  return genome;
}

template <class T>
std::shared_ptr<Genome> GenomePool::GenerateFirstSeed(int genomeSize) {
  if (!m_SortedGenomes.empty() || !m_UntestedGenomes.empty()) {
    RQLog::Log(LogCategory::c_Error, "GenomePool.GenerateFirstSeed() failed - pool are not empty");
    return nullptr;
  }
  auto genome = GenerateRandomGenome<T>(genomeSize);
  m_SortedGenomes.push_back(genome);
  return genome;
}

template <class T>
void GenomePool::GenerateRandomPool(int genomeCount, int genomeSize) {
  for (int i = 0; i < genomeCount; ++i)
    m_UntestedGenomes.push_back(GenerateRandomGenome<T>(genomeSize));
}

}  // namespace RQTools
