/*
 * Runs the population of a genetic search as two lists: genomes waiting for a test, and the best
 * tested ones with the highest ranks first. GenerateRandomPool and GenerateProsterity fill the
 * waiting list, the latter with children of matches drawn from the best. Waiting genomes need a
 * score of 0 or more before EndGenomeTest or EndGenomesTest passes them to InsertGenome, which
 * ranks them, queues them again or drops them. The first generation must be random, as FindMatches
 * has no parents until a tested genome has been kept.
 */
#include "toolkit/graphics/learning/GenomePool.h"

#include <algorithm>
#include <string>

#include "platform/math/Random.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/NumberText.h"

namespace RQTools {

namespace {

void LogNegativeScore(const Genome& genome) {
  RQLog::Log(LogCategory::c_Error, "GenomePool.EndGenomeTest() failed - genome.Score is negative - genome.Score: " +
                                       FloatToText(genome.Score()));
}

}  // namespace

void GenomePool::GenerateRandomPool(int genomeCount, const GenerateRandomGenomeDlg& dlg) {
  for (int i = 0; i < genomeCount; ++i) {
    auto genome = Recycler::Create<Genome>();
    if (dlg) dlg(genome);
    if (!genome || genome->GeneCount() == 0) {
      RQLog::Log(LogCategory::c_Error, "GenomePool.GenerateRandomPool() failed - GeneCount == 0");
      GiveBack(std::move(genome));
      return;
    }
    m_UntestedGenomes.push_back(std::move(genome));
  }
}

std::shared_ptr<GenomePool::MatchList> GenomePool::FindMatches(const SimConf& simConf) {
  auto matches = Recycler::Create<MatchList>();
  const int count = BestCount();
  // An empty list must leave here, since the clamps below need an upper bound, count - 1, of at
  // least 0.
  if (count == 0) {
    RQLog::Log(LogCategory::c_Error,
               "GenomePool.FindMatches() failed - no genomes to mix, think of runing a first simulation  to get new "
               "basis");
    return matches;
  }
  // Ranks inside the sorted list: [lo, hi) clamped into it; Range gives lo when the range is empty.
  const int lo = std::clamp(simConf.MinMatchRange(), 0, count - 1);
  // With 4 genomes and a configured range of 2 to 10, lo is 2 and hi is 4, so ranks 2 and 3 can be
  // drawn.
  const int hi = std::min(simConf.MaxMatchRange(), count);
  for (int m = 0; m < simConf.MatchCount(); ++m) {
    auto match = Recycler::Create<Match>();
    // Range gives 1 when the bound is 1 or less, so every match has a parent.
    const int parents = Platform::Random::Range(1, simConf.GenomePerMatch());
    for (int p = 0; p < parents; ++p) {
      const int rank = std::clamp(Platform::Random::Range(lo, hi), 0, count - 1);
      match->AddGenome(m_SortedGenomes[static_cast<std::size_t>(rank)]);
    }
    matches->push_back(std::move(match));
  }
  return matches;
}

void GenomePool::GenerateProsterity(SimConf& simConf) {
  auto matches = FindMatches(simConf);
  for (const auto& match : *matches) {
    auto children = match->GenerateProsterity(simConf);
    m_UntestedGenomes.insert(m_UntestedGenomes.end(), children->begin(), children->end());
    Recycler::ReturnList(std::move(children), false, true);
  }
  Recycler::ReturnListRQ(std::move(matches), true, true);
}

void GenomePool::EndGenomeTest(const std::shared_ptr<Genome>& genome, const SimConf& simConf) {
  if (!genome) return;
  if (genome->Score() < 0.0f) {
    LogNegativeScore(*genome);
    return;
  }
  // Holds its own reference, because genome may refer to the very list element that the erase
  // below removes.
  std::shared_ptr<Genome> held = genome;
  auto at = std::find(m_UntestedGenomes.begin(), m_UntestedGenomes.end(), held);
  if (at != m_UntestedGenomes.end()) m_UntestedGenomes.erase(at);
  InsertGenome(std::move(held), simConf);
}

void GenomePool::EndGenomesTest(const SimConf& simConf) {
  // Walk the list as it stands now; insertion may queue genomes again, into the emptied list.
  m_HandIn.swap(m_UntestedGenomes);
  for (auto& genome : m_HandIn) {
    if (genome->Score() < 0.0f) {
      LogNegativeScore(*genome);
      m_UntestedGenomes.push_back(std::move(genome));
      continue;
    }
    InsertGenome(std::move(genome), simConf);
  }
  m_HandIn.clear();
}

// Scans from the lowest rank up, so a tie goes below its equals: with scores 9, 7, 5 a MinScore of
// 7 gives spot 2.
std::size_t GenomePool::SortedSpot(const Genome& genome) const {
  for (std::size_t i = m_SortedGenomes.size(); i > 0; --i)
    if (m_SortedGenomes[i - 1]->Score() >= genome.MinScore()) return i;
  return 0;
}

void GenomePool::InsertGenome(std::shared_ptr<Genome> genome, const SimConf& simConf) {
  genome->AttachAgent(nullptr);
  // On the first evaluation MinScore may still be -1, which would win the min, so Score is taken
  // as it is. Later evaluations keep the worst: a 6 after a 4 leaves 4, and the genome is ranked
  // by that.
  genome->SetMinScore(genome->EvaluationStep() == 0 ? genome->Score()
                                                    : std::min(genome->Score(), genome->MinScore()));
  const std::size_t idx = SortedSpot(*genome);
  const int best = simConf.BestPoolSize();
  const float research = simConf.ResearchAxisDif();
  const auto trim = [&] {
    if (best < 1) return;
    while (m_SortedGenomes.size() > static_cast<std::size_t>(best)) {
      GiveBack(std::move(m_SortedGenomes.back()));
      m_SortedGenomes.pop_back();
    }
  };
  if (best >= 1 && idx >= static_cast<std::size_t>(best)) {
    GiveBack(std::move(genome));
    trim();
    return;
  }
  for (std::size_t i = 0; i < idx; ++i) {
    if (m_SortedGenomes[i]->Dif(*genome) < research) {
      genome.reset();  // discarded: released with its genes
      trim();
      return;
    }
  }
  // A genome with Iteration 1 or more must pass the checks above in several tests: with a needed
  // count of 3 it is queued again twice and goes in on the third. With Iteration 0 one test is
  // enough.
  if (genome->Iteration() >= 1) {
    genome->SetEvaluationStep(genome->EvaluationStep() + 1);
    if (genome->EvaluationStep() < simConf.NeededEvaluationCount()) {
      genome->SetScore(-1.0f);
      m_UntestedGenomes.push_back(std::move(genome));
      return;
    }
  }
  // Comes after the requeue, so a genome still under test evicts nothing. Erasing only from idx
  // onward keeps idx valid for the insert.
  for (std::size_t i = idx; i < m_SortedGenomes.size();) {
    if (m_SortedGenomes[i]->Dif(*genome) < research) {
      GiveBack(std::move(m_SortedGenomes[i]));
      m_SortedGenomes.erase(m_SortedGenomes.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  m_SortedGenomes.insert(m_SortedGenomes.begin() + static_cast<std::ptrdiff_t>(idx), std::move(genome));
  trim();
}

void GenomePool::Reset() {
  RQObject::Reset();
  for (auto& genome : m_SortedGenomes)
    GiveBack(std::move(genome));
  for (auto& genome : m_UntestedGenomes)
    GiveBack(std::move(genome));
  m_SortedGenomes.clear();
  m_UntestedGenomes.clear();
}

}  // namespace RQTools
