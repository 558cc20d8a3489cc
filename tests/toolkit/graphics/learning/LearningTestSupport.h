#pragma once
// Genomes written as text for the genetic-search tests: one character gene per character.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/component/Recycler.h"
#include "toolkit/graphics/learning/Genome.h"

namespace LearningTests {

inline std::shared_ptr<RQTools::Genome> MakeGenome(const std::u16string& text, float score = -1.0f, int iteration = 0) {
  auto genome = RQTools::Recycler::Create<RQTools::Genome>();
  for (char16_t c : text) {
    auto gene = RQTools::Recycler::Create<RQTools::CharGene>();
    gene->SetValue(c);
    genome->AddGene(std::move(gene));
  }
  genome->SetScore(score);
  genome->SetIteration(iteration);
  return genome;
}

// Nineteen times the same character.
inline std::u16string Row(char16_t c) {
  return std::u16string(19, c);
}

// `text` with its first `count` characters replaced by 'z'.
inline std::u16string Changed(std::u16string text, int count) {
  for (int i = 0; i < count; ++i)
    text[static_cast<std::size_t>(i)] = u'z';
  return text;
}

inline std::vector<std::u16string> Texts(const std::vector<std::shared_ptr<RQTools::Genome>>& genomes) {
  std::vector<std::u16string> texts;
  for (const auto& genome : genomes)
    texts.push_back(genome->ToUtf16());
  return texts;
}

}  // namespace LearningTests
