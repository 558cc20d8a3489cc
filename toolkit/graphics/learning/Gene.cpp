/*
 * Supplies two concrete kinds of gene, one holding a character and one a float, with the same set
 * of operations. New genes come from the recycler, which may hand out a used one with its old
 * value, so Duplicate and Mutate write the value before returning it. Mutate ignores the current
 * value and draws afresh.
 */
#include "toolkit/graphics/learning/Gene.h"

#include <cmath>

#include "platform/math/Random.h"
#include "toolkit/core/component/Recycler.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

void CharGene::Randomize() {
  m_Value = static_cast<char16_t>(Platform::Random::Range(0, 255));
}

std::shared_ptr<Gene> CharGene::Duplicate() const {
  auto copy = Recycler::Create<CharGene>();
  copy->m_Value = m_Value;
  return copy;
}

std::shared_ptr<Gene> CharGene::Mutate() const {
  auto mutation = Recycler::Create<CharGene>();
  mutation->Randomize();
  return mutation;
}

void CharGene::ReturnToRecycler() {
  Recycler::Return(std::static_pointer_cast<CharGene>(shared_from_this()));
}

float CharGene::Dif(const Gene* other) const {
  // The cast gives null both for a null other and for a gene of another kind, so both count as
  // fully different.
  const auto* same = dynamic_cast<const CharGene*>(other);
  return same != nullptr && same->m_Value == m_Value ? 0.0f : 1.0f;
}

std::string CharGene::ToString() const {
  return Utf16ToUtf8(std::u16string_view(&m_Value, 1));
}

void FloatingGene::Randomize() {
  m_Value = Platform::Random::Range(0.0f, 1.0f);
}

std::shared_ptr<Gene> FloatingGene::Duplicate() const {
  auto copy = Recycler::Create<FloatingGene>();
  copy->m_Value = m_Value;
  return copy;
}

std::shared_ptr<Gene> FloatingGene::Mutate() const {
  auto mutation = Recycler::Create<FloatingGene>();
  mutation->Randomize();
  return mutation;
}

void FloatingGene::ReturnToRecycler() {
  Recycler::Return(std::static_pointer_cast<FloatingGene>(shared_from_this()));
}

float FloatingGene::Dif(const Gene* other) const {
  // Values 0.2 and 0.7 are 0.5 apart; null or another kind gives 1.
  const auto* same = dynamic_cast<const FloatingGene*>(other);
  return same != nullptr ? std::fabs(m_Value - same->m_Value) : 1.0f;
}

std::string FloatingGene::ToString() const {
  return FloatToText(m_Value);
}

void FloatingGene::AppendUtf16(std::u16string& out) const {
  out += Utf8ToUtf16(ToString());
}

}  // namespace RQTools
