#pragma once
// Gene, CharGene, FloatingGene: the genes of the genetic search. A gene holds one value; it can take
// a random value, be copied, give a fresh random gene of its kind (a mutation), go back to the object
// recycler and tell its distance to another gene, 0 (same) to 1 (different).
// Invariants: every gene is made through Recycler::Create<kind>() (a pooled gene or a fresh one) and
// given back with ReturnToRecycler, which pushes it onto its kind's pool as it is; Duplicate and
// Mutate take new genes from the recycler.
// Ownership: genes are shared (std::shared_ptr, made by the recycler, so shared_from_this works); a
// genome owns its genes' references. Main thread only (the engine's random source).
// Failures: none.

#include <memory>
#include <string>

#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class Gene : public RQObject, public std::enable_shared_from_this<Gene> {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Gene)

  ~Gene() override = default;

  virtual void Randomize() = 0;
  virtual std::shared_ptr<Gene> Duplicate() const = 0;
  virtual std::shared_ptr<Gene> Mutate() const = 0;
  virtual void ReturnToRecycler() = 0;
  // 0 (same) to 1 (different); `other` may be null.
  virtual float Dif(const Gene* other) const = 0;
  virtual std::string ToString() const = 0;
  // The text form as UTF-16 code units, appended.
  virtual void AppendUtf16(std::u16string& out) const = 0;

 protected:
  Gene() = default;
};

// One 16-bit character, random in 0..254; distance 0 to a CharGene with the same character, 1 to
// anything else (nothing, or another kind). Its text form is the character (UTF-8).
class CharGene final : public Gene {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, CharGene)

  CharGene() = default;

  char16_t Value() const noexcept { return m_Value; }
  // For building a gene of a known value (tests, tools).
  void SetValue(char16_t value) noexcept { m_Value = value; }

  void Randomize() override;
  std::shared_ptr<Gene> Duplicate() const override;
  std::shared_ptr<Gene> Mutate() const override;
  void ReturnToRecycler() override;
  float Dif(const Gene* other) const override;
  std::string ToString() const override;
  void AppendUtf16(std::u16string& out) const override { out.push_back(m_Value); }

 private:
  char16_t m_Value = 0;
};

// A float, random in [0, 1]; distance |a - b| to a FloatingGene, else 1. Its text form is the
// float's invariant text.
class FloatingGene final : public Gene {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, FloatingGene)

  FloatingGene() = default;

  float Value() const noexcept { return m_Value; }
  void SetValue(float value) noexcept { m_Value = value; }

  void Randomize() override;
  std::shared_ptr<Gene> Duplicate() const override;
  std::shared_ptr<Gene> Mutate() const override;
  void ReturnToRecycler() override;
  float Dif(const Gene* other) const override;
  std::string ToString() const override;
  void AppendUtf16(std::u16string& out) const override;

 private:
  float m_Value = 0.0f;
};

}  // namespace RQTools
