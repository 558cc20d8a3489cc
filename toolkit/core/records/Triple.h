#pragma once
// Triple<T1,T2,T3>, TripleExtensions: the three-item sibling of Pair, with the same item rules
// (equality, hashing and text of the items: see PairItems in Pair.h).
//
// Invariants: the hash is hash(A) + 32000 * hash(B) + 1024000000 * hash(C) in wrapping 32-bit
// arithmetic. Unlike Pair it has no virtual typed Equals to override, and it keeps its items through
// Recycle.
// Ownership: a triple is a plain value deriving from RQObject, never attached to a tree; copying
// copies the items. An absent triple is a null std::shared_ptr: Triple::Equals(a, b) compares two
// shared triples, two absent ones being equal. Main thread only.
// Failures: none at run time; as for Pair, an item without a text form stops the compilation of
// ToString.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/math/Vector.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/records/Pair.h"

namespace RQTools {

template <class T1, class T2, class T3>
class Triple : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Triple)

  static constexpr int c_HashHeight = 32000;
  static constexpr int c_HashWidth = 1024000000;

  Triple() = default;
  Triple(T1 item1, T2 item2, T3 item3) {
    SetA(std::move(item1));
    SetB(std::move(item2));
    SetC(std::move(item3));
  }
  // Copies the items; the copy is a new object, outside any tree.
  Triple(const Triple& t) : RQObject(), m_A(t.m_A), m_B(t.m_B), m_C(t.m_C) {}
  Triple& operator=(const Triple& t) {
    m_A = t.m_A;
    m_B = t.m_B;
    m_C = t.m_C;
    return *this;
  }
  ~Triple() override = default;

  // --- Items ---
  const T1& A() const noexcept { return m_A; }
  void SetA(T1 value) { m_A = std::move(value); }
  const T2& B() const noexcept { return m_B; }
  void SetB(T2 value) { m_B = std::move(value); }
  const T3& C() const noexcept { return m_C; }
  void SetC(T3 value) { m_C = std::move(value); }

  // --- Equality, hashing, text ---
  // False when `obj` is absent or no Triple<T1,T2,T3>; otherwise the items by their own equality.
  bool Equals(const RQObject* obj) const {
    const auto* other = dynamic_cast<const Triple*>(obj);
    return other != nullptr && PairItems::Equals(m_A, other->m_A) && PairItems::Equals(m_B, other->m_B) &&
           PairItems::Equals(m_C, other->m_C);
  }
  bool Equals(std::nullptr_t) const noexcept { return false; }
  // Both present: a->Equals(b); otherwise true only when both are absent.
  static bool Equals(const std::shared_ptr<const Triple>& a, const std::shared_ptr<const Triple>& b) {
    if (a && b) return a->Equals(b.get());
    return !a && !b;
  }
  friend bool operator==(const Triple& a, const Triple& b) { return a.Equals(&b); }

  std::int32_t GetHashCode() const {
    const auto a = static_cast<std::uint32_t>(PairItems::Hash(m_A));
    const auto b = static_cast<std::uint32_t>(PairItems::Hash(m_B));
    const auto c = static_cast<std::uint32_t>(PairItems::Hash(m_C));
    return PairItems::Wrap(a + static_cast<std::uint32_t>(c_HashHeight) * b +
                           static_cast<std::uint32_t>(c_HashWidth) * c);
  }
  // "(A, B, C)".
  std::string ToString() const {
    return "(" + PairItems::Text(m_A) + ", " + PairItems::Text(m_B) + ", " + PairItems::Text(m_C) + ")";
  }

 private:
  T1 m_A{};
  T2 m_B{};
  T3 m_C{};
};

class TripleExtensions {
 public:
  static Platform::Vector3 ToVector3(const Triple<int, int, int>& obj) noexcept {
    return {static_cast<float>(obj.A()), static_cast<float>(obj.B()), static_cast<float>(obj.C())};
  }
  static Platform::Vector3 ToVector3(const Triple<float, float, float>& obj) noexcept {
    return {obj.A(), obj.B(), obj.C()};
  }
  // x, y and z rounded to the nearest integer, halves to even.
  static Triple<int, int, int> ToIntTriple(const Platform::Vector3& obj) {
    return {PairItems::RoundHalfToEven(obj.x), PairItems::RoundHalfToEven(obj.y),
            PairItems::RoundHalfToEven(obj.z)};
  }
  static Triple<float, float, float> ToFloatTriple(const Platform::Vector3& obj) {
    return {obj.x, obj.y, obj.z};
  }
};

}  // namespace RQTools

template <class T1, class T2, class T3>
struct std::hash<RQTools::Triple<T1, T2, T3>> {
  std::size_t operator()(const RQTools::Triple<T1, T2, T3>& triple) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(triple.GetHashCode()));
  }
};
