/*
 * Keeps a list of genes with its scores and evaluation state, measures how far two such lists
 * differ, and ties the list to one agent at a time. Within this class, AttachAgent alone sets or
 * clears the two-way link with an agent. Recycle goes through it too, so the agent no longer
 * points at a genome that has been emptied.
 */
#include "toolkit/graphics/learning/Genome.h"

#include <algorithm>

#include "platform/base/Diagnostics.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

Genome::Genome() {
  m_Genes.reserve(c_GeneCapacity);
}

void Genome::AddGene(std::shared_ptr<Gene> gene) {
  m_Genes.push_back(std::move(gene));
  ++m_VerifiedGenes;
}

void Genome::MaximizeScore(float newScore) noexcept {
  m_Score = std::max(m_Score, newScore);
}

float Genome::Dif(const Genome& other) const {
  const std::size_t smaller = std::min(m_Genes.size(), other.m_Genes.size());
  const std::size_t larger = std::max(m_Genes.size(), other.m_Genes.size());
  const int verified = std::max(m_VerifiedGenes, other.m_VerifiedGenes);
  if (verified <= 0 || smaller == 0) return 1.0f;
  const std::size_t n = std::min(smaller, static_cast<std::size_t>(verified));
  float sum = 0.0f;
  for (std::size_t i = 0; i < n; ++i)
    sum += m_Genes[i]->Dif(other.m_Genes[i].get());
  float dif = sum / static_cast<float>(n);
  // Surplus genes count through the length ratio alone: 4 genes against 5 with a mean distance of
  // 0.1 give 0.1 + (1 - 4/5) = 0.3.
  if (smaller != larger) dif += 1.0f - static_cast<float>(smaller) / static_cast<float>(larger);
  return std::clamp(dif, 0.0f, 1.0f);
}

void Genome::AttachAgent(std::shared_ptr<IGenomeAgent> agent) {
  if (agent && agent->AttachedGenome() != nullptr) {
    RQLog::Log(LogCategory::c_Error, "Genome.AttachAgent() semi failed() - New agent already has an owner");
    Platform::Diagnostics::DebugBreak();
  }
  if (m_Agent) {
    if (m_Agent->AttachedGenome() != this) {
      RQLog::Log(LogCategory::c_Error,
                 std::string("Genome.AttachAgent() semi failed() - Attached agent is not concious of previous "
                             "attachment - null: ") +
                     (m_Agent->AttachedGenome() == nullptr ? "True" : "False"));
      Platform::Diagnostics::DebugBreak();
    }
    // The old agent's pointer is cleared while m_Agent still holds it; the move below may drop the
    // last reference to that agent.
    m_Agent->SetAttachedGenome(nullptr);
  }
  m_Agent = std::move(agent);
  if (m_Agent) {
    m_Agent->SetAttachedGenome(this);
    m_Agent->ResetProps();
  }
}

std::string Genome::ToString() const {
  std::string text;
  for (const auto& gene : m_Genes)
    text += gene->ToString();
  return text;
}

std::u16string Genome::ToUtf16() const {
  std::u16string text;
  text.reserve(m_Genes.size());
  for (const auto& gene : m_Genes)
    gene->AppendUtf16(text);
  return text;
}

void Genome::Recycle() {
  RQObject::Recycle();
  for (const auto& gene : m_Genes)
    gene->ReturnToRecycler();
  // Drops the genome's own references, since a gene now in the pool may be handed to another
  // genome.
  m_Genes.clear();
  m_VerifiedGenes = 0;
  m_Score = -1.0f;
  m_MinScore = -1.0f;
  m_Generation = 0;
  m_EvaluationStep = 0;
  AttachAgent(nullptr);
}

}  // namespace RQTools
