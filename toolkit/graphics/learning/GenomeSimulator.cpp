/*
 * Steps a genetic search and supplies one concrete problem, matching a fixed sentence. While a run
 * is on, each physics step calls SolveIteration, which the sentence search passes on to
 * SolveThemAll: score the pool's queued genomes, hand them in, breed the next ones. Initialize
 * must come before InitiateSimulation, because the run needs both the configuration and the pool.
 */
#include "toolkit/graphics/learning/GenomeSimulator.h"

#include <string>

#include "platform/device/Console.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

void GenomeSimulator::Initialize() {
  RQObject::Initialize();
  m_SimConf = AddRQComponent<RQTools::SimConf>();
  // Runs once m_SimConf is set, because an override such as CharGenomeSimulator's writes through
  // SimConf().
  ConfigureSimConf();
  m_GenomePool = AddRQComponent<GenomePool>();
}

void GenomeSimulator::InitiateSimulation() {
  if (!m_GenomePool) return;
  GenerateRandomPool(m_SimConf->StartPoolSize(), false);
  OnInitiateSimulation();
  m_Iterate = true;
}

void GenomeSimulator::FixedUpdate() {
  RQObject::FixedUpdate();
  if (m_GenomePool && m_Iterate && SolveIteration()) m_Iterate = false;
}

void GenomeSimulator::Reset() {
  RQObject::Reset();
  m_Iterate = false;
  m_IterationCount = 0;
}

bool GenomeSimulator::SolveThemAll() {
  bool solved = false;
  auto& untested = m_GenomePool->UntestedGenomes();
  // No early exit on a solution: the whole list is handed in below, so each genome needs its score
  // from this pass. The iteration is stamped first, as the pool reads it to decide on repeated
  // evaluations.
  for (std::size_t i = 0; i < untested.size(); ++i) {
    Genome& genome = *untested[i];
    genome.SetIteration(m_IterationCount);
    if (EvaluateGenome(genome)) solved = true;
  }
  // Comes before breeding, since parents are drawn from the sorted list that this call updates.
  m_GenomePool->EndGenomesTest(*m_SimConf);
  if (!solved) {
    m_GenomePool->GenerateProsterity(*m_SimConf);
    ++m_IterationCount;
  }
  return solved;
}

void CharGenomeSimulator::ConfigureSimConf() {
  GenomeSimulator::ConfigureSimConf();
  SimConf()->SetStartPoolSize(2000);
  // The same text gives the same score each time, so one evaluation per genome is enough.
  SimConf()->SetNeededEvaluationCount(0);
}

void CharGenomeSimulator::GenerateRandomPool(int genomeCount, bool /*force*/) {
  Pool()->GenerateRandomPool<CharGene>(genomeCount, GenomeSize());
}

bool CharGenomeSimulator::EvaluateGenome(Genome& genome) {
  m_Text.clear();
  for (const auto& gene : genome.Genes())
    gene->AppendUtf16(m_Text);
  // A full match scores 19 and solves; "To Be Or Not To Bee" scores 18 and does not.
  const int score = GetScore(std::u16string_view(m_Text), c_Target);
  genome.SetScore(static_cast<float>(score));
  return score == static_cast<int>(c_Target.size());
}

bool CharGenomeSimulator::SolveIteration() {
  const bool solved = SolveThemAll();
  if (const auto best = Pool()->BestGenome()) {
    Platform::Console::Write(Platform::ELogLevel::Plain, "Iteration: " + std::to_string(best->Iteration()) +
                                                             " - Gen: " + std::to_string(best->Generation()) +
                                                             " - " + best->ToString());
  }
  return solved;
}

int CharGenomeSimulator::GetScore(std::string_view strA, std::string_view strB) {
  // Converted before the lengths are compared, so a character of two UTF-8 bytes counts as one
  // position.
  const std::u16string a = Utf8ToUtf16(strA);
  const std::u16string b = Utf8ToUtf16(strB);
  if (a.size() != b.size()) {
    RQLog::Log(LogCategory::c_Debug, "CharGenomeSimulator.GetScore() failed - strA.Length != strB.Length - straA: " +
                                         std::string(strA) + " - strB; " + std::string(strB));
    return 999999999;
  }
  return GetScore(std::u16string_view(a), std::u16string_view(b));
}

int CharGenomeSimulator::GetScore(std::u16string_view strA, std::u16string_view strB) {
  if (strA.size() != strB.size()) {
    RQLog::Log(LogCategory::c_Debug, "CharGenomeSimulator.GetScore() failed - strA.Length != strB.Length - straA: " +
                                         Utf16ToUtf8(strA) + " - strB; " + Utf16ToUtf8(strB));
    return 999999999;
  }
  int same = 0;
  for (std::size_t i = 0; i < strA.size(); ++i)
    if (strA[i] == strB[i]) ++same;
  return same;
}

}  // namespace RQTools
