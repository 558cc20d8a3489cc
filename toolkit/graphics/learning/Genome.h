#pragma once
// Genome and IGenomeAgent: a genome is a list of genes with the scores of its evaluations; an agent
// is whatever evaluates a genome over time (the toolkit has none of its own).
// Invariants: scores: -1 means not evaluated (m_Score) and no evaluation yet (m_MinScore).
// Ownership: a genome shares ownership of its genes and of its agent; an agent only points back at
// its genome (AttachedGenome is a plain pointer that the genome clears when it lets the agent go).
// Main thread only.
// Failures: AttachAgent logs on Error, with a debugger break request, an agent that already has an
// owner and a previous agent that does not know it was attached; the attachment goes on.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/component/RQObject.h"
#include "toolkit/graphics/learning/Gene.h"

namespace RQTools {

class Genome;

class IGenomeAgent {
 public:
  virtual ~IGenomeAgent() = default;
  virtual Genome* AttachedGenome() const = 0;
  virtual void SetAttachedGenome(Genome* genome) = 0;
  virtual bool IsDead() const = 0;
  virtual void EvaluateGenome() = 0;
  virtual void MarkProps() = 0;
  virtual void ResetProps() = 0;
  virtual void SetVisible(bool b) = 0;
  virtual void Activate(bool b) = 0;
  virtual void ActivateRecorderMode(bool b) = 0;
  virtual void ApplyNextInput() = 0;
};

class Genome final : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Genome)

  static constexpr std::size_t c_GeneCapacity = 128;

  Genome();

  // Appends and counts the gene as verified; only the leading verified genes count in Dif.
  void AddGene(std::shared_ptr<Gene> gene);
  // m_Score = max(m_Score, newScore).
  void MaximizeScore(float newScore) noexcept;
  // n = min(smaller gene count, larger VerifiedGenes); 1 when n <= 0; else the mean distance of genes
  // 0..n-1, plus 1 - smaller count / larger count when the counts differ, clamped to [0, 1].
  float Dif(const Genome& other) const;
  void AttachAgent(std::shared_ptr<IGenomeAgent> agent);
  // The genes' text forms joined (UTF-8), and the same as UTF-16 code units.
  std::string ToString() const;
  std::u16string ToUtf16() const;
  // Gives every gene back to the recycler, empties the list, returns every field to its first value
  // but Iteration and AdditionalScore, and detaches the agent.
  void Recycle() override;

  const std::vector<std::shared_ptr<Gene>>& Genes() const noexcept { return m_Genes; }
  std::size_t GeneCount() const noexcept { return m_Genes.size(); }
  int VerifiedGenes() const noexcept { return m_VerifiedGenes; }
  float Score() const noexcept { return m_Score; }
  void SetScore(float score) noexcept { m_Score = score; }
  float MinScore() const noexcept { return m_MinScore; }
  void SetMinScore(float score) noexcept { m_MinScore = score; }
  int Generation() const noexcept { return m_Generation; }
  void SetGeneration(int generation) noexcept { m_Generation = generation; }
  int Iteration() const noexcept { return m_Iteration; }
  void SetIteration(int iteration) noexcept { m_Iteration = iteration; }
  int EvaluationStep() const noexcept { return m_EvaluationStep; }
  void SetEvaluationStep(int step) noexcept { m_EvaluationStep = step; }
  const std::shared_ptr<IGenomeAgent>& Agent() const noexcept { return m_Agent; }
  float AdditionalScore() const noexcept { return m_AdditionalScore; }
  void SetAdditionalScore(float score) noexcept { m_AdditionalScore = score; }

 private:
  std::vector<std::shared_ptr<Gene>> m_Genes;
  int m_VerifiedGenes = 0;
  float m_Score = -1.0f;
  float m_MinScore = -1.0f;
  int m_Generation = 0;
  int m_Iteration = 0;
  int m_EvaluationStep = 0;
  std::shared_ptr<IGenomeAgent> m_Agent;
  float m_AdditionalScore = 0.0f;
};

}  // namespace RQTools
