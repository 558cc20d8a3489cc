#pragma once
// Match: a few parent genomes that breed children gene by gene.
//
// Invariants: a child is mixed position by position up to the longest parent: the candidates at a
// position are the genes of the parents long enough, in parent order; a draw k in [0, parents) picks
// candidate k, or nothing when k is past the candidates (later genes then move up); a picked gene is
// copied, or replaced by a mutation with the configuration's mutation rate. The child's generation is
// the parents' highest plus 1. Children, their genes and the returned list come from the recycler.
// Ownership: a match shares its parents with the pool; Recycle forgets them without giving them back.
// Main thread only (the engine's random source).
// Failures: a child count below 1 is logged on Warning and sets the configuration's count to 1 (the
// change stays).

#include <memory>
#include <vector>

#include "toolkit/core/component/RQObject.h"
#include "toolkit/graphics/learning/Genome.h"
#include "toolkit/graphics/learning/SimConf.h"

namespace RQTools {

class Match final : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Match)

  using GenomeList = std::vector<std::shared_ptr<Genome>>;

  Match() = default;

  void AddGenome(std::shared_ptr<Genome> genome);
  const GenomeList& Genomes() const noexcept { return m_Genomes; }
  // The match's children, in a list taken from the recycler.
  std::shared_ptr<GenomeList> GenerateProsterity(SimConf& simConf);
  void Recycle() override;

 private:
  std::shared_ptr<Genome> Mix(const SimConf& simConf);

  GenomeList m_Genomes;
  std::vector<Gene*> m_Genes;  // the candidates at one position (scratch)
};

}  // namespace RQTools
