/*
 * Breeds children from the parents of one match. GenerateProsterity calls Mix once per child, and
 * Mix walks the gene positions, drawing a candidate parent gene at each and copying or mutating
 * it. The candidate list is a member that Mix refills at each position, so it carries nothing from
 * one child to the next.
 */
#include "toolkit/graphics/learning/Match.h"

#include <algorithm>
#include <string>

#include "platform/math/Random.h"
#include "toolkit/core/component/Recycler.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

void Match::AddGenome(std::shared_ptr<Genome> genome) {
  m_Genomes.push_back(std::move(genome));
}

std::shared_ptr<Match::GenomeList> Match::GenerateProsterity(SimConf& simConf) {
  auto children = Recycler::Create<GenomeList>();
  if (simConf.ChildPerMatch() < 1) {
    RQLog::Log(LogCategory::c_Warning,
               "Match.GenerateProsterity() failed - ChildPerMatch: " + std::to_string(simConf.ChildPerMatch()));
    simConf.SetChildPerMatch(1);
  }
  for (int i = 0; i < simConf.ChildPerMatch(); ++i)
    children->push_back(Mix(simConf));
  return children;
}

std::shared_ptr<Genome> Match::Mix(const SimConf& simConf) {
  std::size_t count = 0;
  int generation = 0;
  for (const auto& parent : m_Genomes) {
    count = std::max(count, parent->GeneCount());
    generation = std::max(generation, parent->Generation());
  }
  auto child = Recycler::Create<Genome>();
  const int parents = static_cast<int>(m_Genomes.size());
  for (std::size_t idx = 0; idx < count; ++idx) {
    m_Genes.clear();
    for (const auto& parent : m_Genomes)
      if (parent->GeneCount() > idx) m_Genes.push_back(parent->Genes()[idx].get());
    // Drawn over all parents, not over the candidates: with parents of 5, 3 and 3 genes, position
    // 4 has one candidate, so k = 1 or 2 adds no gene and the child ends shorter than 5.
    const int k = Platform::Random::Range(0, parents);
    if (k < 0 || static_cast<std::size_t>(k) >= m_Genes.size()) continue;
    const Gene& selected = *m_Genes[static_cast<std::size_t>(k)];
    const float r = Platform::Random::Value();
    child->AddGene(r < simConf.MutationRate() ? selected.Mutate() : selected.Duplicate());
  }
  m_Genes.clear();
  child->SetGeneration(generation + 1);
  return child;
}

void Match::Recycle() {
  RQObject::Recycle();
  m_Genomes.clear();
}

}  // namespace RQTools
