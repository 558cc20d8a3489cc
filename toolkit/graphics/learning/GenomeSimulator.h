#pragma once
// GenomeSimulator: the abstract run of a genetic search, one generation per physics step until a
// genome solves the problem; CharGenomeSimulator: a run that evolves a string of characters toward a
// fixed sentence.
// Invariants: Initialize makes the configuration (SimConf, then ConfigureSimConf) and the pool as
// active child components; InitiateSimulation fills the untested list and starts the run; each
// FixedUpdate then runs SolveIteration until it reports a solution. Reset empties the pool and stops
// the run.
// Ownership: the simulator owns its configuration and pool as child components. Main thread only.
// Failures: GetScore of texts of different lengths logs both texts on Debug and gives 999999999.

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/core/component/RQObject.h"
#include "toolkit/graphics/learning/GenomePool.h"
#include "toolkit/graphics/learning/SimConf.h"

namespace RQTools {

class GenomeSimulator : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, GenomeSimulator)

  ~GenomeSimulator() override = default;

  void Initialize() override;
  void FixedUpdate() override;
  void Reset() override;

  // Fills the untested list, runs OnInitiateSimulation and starts the run (with a pool only).
  void InitiateSimulation();

  const std::shared_ptr<GenomePool>& Pool() const noexcept { return m_GenomePool; }
  const std::shared_ptr<RQTools::SimConf>& SimConf() const noexcept { return m_SimConf; }
  bool Iterate() const noexcept { return m_Iterate; }
  int IterationCount() const noexcept { return m_IterationCount; }

  virtual void GenerateRandomPool(int genomeCount, bool force) = 0;
  virtual int GenomeSize() const = 0;
  virtual void ConfigureSimConf() {}
  virtual void OnInitiateSimulation() {}
  // True when the genome solves the problem.
  virtual bool EvaluateGenome(Genome& genome) = 0;
  // True when solved.
  virtual bool SolveIteration() = 0;

 protected:
  GenomeSimulator() = default;

  // Evaluates every untested genome in order (all of them, even after one solves), hands them in,
  // and only when none solved breeds the next generation and counts the iteration.
  bool SolveThemAll();

 private:
  std::shared_ptr<GenomePool> m_GenomePool;
  int m_IterationCount = 0;
  std::shared_ptr<RQTools::SimConf> m_SimConf;
  bool m_Iterate = false;
};

// Genomes of 19 character genes, scored by the number of positions equal to c_Target (16-bit
// characters compared, so a character above 127 is one position like any other); 2000 random genomes
// to start, no repeated evaluations.
class CharGenomeSimulator final : public GenomeSimulator {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, CharGenomeSimulator)

  static constexpr std::u16string_view c_Target = u"To Be Or Not To Be.";

  CharGenomeSimulator() = default;

  int GenomeSize() const override { return static_cast<int>(c_Target.size()); }
  void ConfigureSimConf() override;
  void GenerateRandomPool(int genomeCount, bool force) override;
  bool EvaluateGenome(Genome& genome) override;
  bool SolveIteration() override;

  // The number of positions holding the same 16-bit character in both texts (UTF-8 at the interface).
  static int GetScore(std::string_view strA, std::string_view strB);
  static int GetScore(std::u16string_view strA, std::u16string_view strB);

 private:
  std::u16string m_Text;  // the evaluated genome's text (scratch)
};

}  // namespace RQTools
