#pragma once
// Pair<T1,T2>, IntPair, PairExtensions, IntPairExtensions: small reference value types of the
// toolkit, with value equality, a 32-bit hash and a text form.
// Invariants: equality, hashing and text follow the item rules of PairItems (below), shared with
// Triple.
// Ownership: pairs derive from RQObject so that they can be recycled and counted like other toolkit
// objects, but they are plain values: never attached to a tree. Copying a pair copies its items only
// (the copy has no parent and no children). An absent pair is a null std::shared_ptr, which keeps its
// own pointer comparison; Pair::Equals(a, b) gives the value comparison of two shared pairs. Main
// thread only (HashWidth is class-wide, reset through ClassResets).
// Failures: none at run time; an item type without a text form stops the compilation of ToString.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

// PairItems: the item rules shared by Pair and Triple.
// - integers (and enumeration members) compare by value and hash to themselves (64-bit ones fold
//   their halves); bool hashes to 1 or 0;
// - floats and doubles compare exactly, except that NaN equals NaN; equal values hash equal, so
//   0.0 and -0.0 hash alike (a float hashes as its bits, a double as its two halves folded);
// - vectors compare component by component, exactly, and hash from their components;
// - strings compare by text and hash by a fixed 32-bit function of their bytes; Values as Values do;
// - engine handles compare by id; shared objects by the object's own Equals and GetHashCode when it
//   has them, else by identity. An absent (null) item equals only another absent item, hashes to 0
//   and reads as "".
// - Text: integers in decimal, floats and doubles in the invariant general form, vectors as
//   "(1.0, 2.5)", bool as "True"/"False", enumeration members by name, handles by the object's name
//   ("null" once destroyed), shared objects by their ToString.
// Hashes are computed in wrapping 32-bit arithmetic.
namespace PairItems {

inline std::int32_t Wrap(std::uint32_t bits) noexcept {
  return static_cast<std::int32_t>(bits);
}

inline std::int32_t HashBits32(std::uint32_t bits) noexcept {
  return Wrap(bits);
}
inline std::int32_t HashBits64(std::uint64_t bits) noexcept {
  return Wrap(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

inline std::int32_t HashFloat(float value) noexcept {
  if (value == 0.0f) return 0;  // 0.0 and -0.0
  if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return HashBits32(bits);
}
inline std::int32_t HashDouble(double value) noexcept {
  if (value == 0.0) return 0;
  if (std::isnan(value)) value = std::numeric_limits<double>::quiet_NaN();
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return HashBits64(bits);
}

// 32-bit FNV-1a of the text's bytes: fixed, so hashes are the same on every run.
inline std::int32_t HashText(std::string_view text) noexcept {
  std::uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return Wrap(hash);
}

// Folds component hashes as h0 ^ (h1 << 2) ^ (h2 >> 2) ^ (h3 >> 1), on the unsigned bits.
inline std::int32_t CombineComponents(std::int32_t h0, std::int32_t h1, std::int32_t h2 = 0,
                                      std::int32_t h3 = 0) noexcept {
  const auto u = [](std::int32_t h) { return static_cast<std::uint32_t>(h); };
  return Wrap(u(h0) ^ (u(h1) << 2) ^ (u(h2) >> 2) ^ (u(h3) >> 1));
}

template <class T>
concept HasOwnEquals = requires(const T& a, const T& b) {
  { a.Equals(&b) } -> std::convertible_to<bool>;
};
template <class T>
concept HasOwnHash = requires(const T& a) {
  { a.GetHashCode() } -> std::convertible_to<std::int32_t>;
};
template <class T>
concept HasOwnText = requires(const T& a) {
  { a.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Platform::Ref<T>> : std::true_type {};

// --- Equality ---

template <class T>
bool Equals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (std::is_same_v<T, Platform::Vector2>) {
    return Equals(a.x, b.x) && Equals(a.y, b.y);
  } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
    return Equals(a.x, b.x) && Equals(a.y, b.y) && Equals(a.z, b.z);
  } else if constexpr (IsSharedPtr<T>::value) {
    if (!a || !b) return !a && !b;
    using Element = typename T::element_type;
    if constexpr (HasOwnEquals<Element>) {
      return a->Equals(b.get());
    } else {
      return a == b;
    }
  } else {
    return a == b;
  }
}

// --- Hashing ---

template <class T>
std::int32_t Hash(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (sizeof(T) <= 4) {
      return Wrap(static_cast<std::uint32_t>(value));
    } else {
      return HashBits64(static_cast<std::uint64_t>(value));
    }
  } else if constexpr (std::is_enum_v<T>) {
    return Hash(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    return HashFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return HashDouble(value);
  } else if constexpr (std::is_same_v<T, Platform::Vector2>) {
    return CombineComponents(HashFloat(value.x), HashFloat(value.y));
  } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
    return CombineComponents(HashFloat(value.x), HashFloat(value.y), HashFloat(value.z));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return HashText(value);
  } else if constexpr (std::is_same_v<T, Value>) {
    return HashBits64(static_cast<std::uint64_t>(value.Hash()));
  } else if constexpr (IsRef<T>::value) {
    return HashBits64(value.Id());
  } else if constexpr (IsSharedPtr<T>::value) {
    if (!value) return 0;
    using Element = typename T::element_type;
    if constexpr (HasOwnHash<Element>) {
      return value->GetHashCode();
    } else {
      return HashBits64(static_cast<std::uint64_t>(std::hash<const void*>{}(value.get())));
    }
  } else {
    return HashBits64(static_cast<std::uint64_t>(std::hash<T>{}(value)));
  }
}

// --- Text ---

template <class T>
std::string Text(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (IsRQEnum<T>) {
    return EnumName(value);
  } else if constexpr (std::is_integral_v<T>) {
    return IntToText(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToText(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return DoubleToText(value);
  } else if constexpr (std::is_same_v<T, Platform::Vector2> || std::is_same_v<T, Platform::Vector3>) {
    return Value(value).ToString();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<T, Value>) {
    return value.ToString();
  } else if constexpr (IsRef<T>::value) {
    if (const auto* target = value.Get()) return target->Name();
    return "null";
  } else if constexpr (IsSharedPtr<T>::value) {
    if (!value) return "";
    using Element = typename T::element_type;
    static_assert(HasOwnText<Element>, "a shared item needs a ToString() for the text form");
    return value->ToString();
  } else {
    static_assert(HasOwnText<T>, "this item type has no text form");
    return value.ToString();
  }
}

// Rounds to the nearest integer, halves to the even neighbour, whatever the floating-point rounding
// mode. NaN gives 0; values beyond int's range give its nearest end.
int RoundHalfToEven(float value) noexcept;

}  // namespace PairItems

template <class T1, class T2>
class Pair : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Pair)

  static constexpr int c_DefaultHashWidth = 65535;

  Pair() = default;
  Pair(T1 item1, T2 item2) : m_A(std::move(item1)), m_B(std::move(item2)) {}
  // Copies the items; the copy is a new object, outside any tree.
  Pair(const Pair& p) : RQObject(), m_A(p.m_A), m_B(p.m_B) {}
  Pair& operator=(const Pair& p) {
    m_A = p.m_A;
    m_B = p.m_B;
    return *this;
  }
  ~Pair() override = default;

  // --- Items ---
  const T1& A() const noexcept { return m_A; }
  void SetA(T1 value) { m_A = std::move(value); }
  const T2& B() const noexcept { return m_B; }
  void SetB(T2 value) { m_B = std::move(value); }

  // --- The hash width of this combination of item types (65535 until set) ---
  static int HashWidth() { return Width(); }
  static void SetHashWidth(int width) { Width() = width; }

  // --- Equality, hashing, text ---
  // False when `other` is absent; otherwise the items compared by their own equality.
  virtual bool Equals(const Pair* other) const {
    return other != nullptr && PairItems::Equals(m_A, other->m_A) && PairItems::Equals(m_B, other->m_B);
  }
  bool Equals(std::nullptr_t) const noexcept { return false; }
  // False unless `obj` is a Pair<T1,T2> (or derived from one); then the typed Equals.
  bool Equals(const RQObject* obj) const {
    const auto* other = dynamic_cast<const Pair*>(obj);
    return other != nullptr && Equals(other);
  }
  // Both present: a->Equals(b); otherwise true only when both are absent.
  static bool Equals(const std::shared_ptr<const Pair>& a, const std::shared_ptr<const Pair>& b) {
    if (a && b) return a->Equals(b.get());
    return !a && !b;
  }
  friend bool operator==(const Pair& a, const Pair& b) { return a.Equals(&b); }

  // hash(A) + HashWidth * hash(B), wrapping.
  std::int32_t GetHashCode() const {
    const auto a = static_cast<std::uint32_t>(PairItems::Hash(m_A));
    const auto b = static_cast<std::uint32_t>(PairItems::Hash(m_B));
    return PairItems::Wrap(a + static_cast<std::uint32_t>(HashWidth()) * b);
  }
  // "(A, B)".
  std::string ToString() const { return "(" + PairItems::Text(m_A) + ", " + PairItems::Text(m_B) + ")"; }

  // --- Recycling: the base fan-out, then both items back to their defaults ---
  void Recycle() override {
    RQObject::Recycle();
    m_A = T1{};
    m_B = T2{};
  }

  static void ResetState() { Width() = c_DefaultHashWidth; }

 protected:
  T1 m_A{};
  T2 m_B{};

 private:
  static int& Width() {
    static int s_HashWidth = c_DefaultHashWidth;
    ClassResets::RegisterOnce<&Pair::ResetState>();
    return s_HashWidth;
  }
};

// An integer pair with addition.
class IntPair : public Pair<int, int> {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, IntPair)

  IntPair() = default;
  IntPair(int item1, int item2) : Pair(item1, item2) {}
  IntPair(const IntPair& p) = default;
  IntPair& operator=(const IntPair& p) = default;
  ~IntPair() override = default;

  using Pair::Equals;
  bool Equals(const Pair<int, int>* other) const override {
    return other != nullptr && m_A == other->A() && m_B == other->B();
  }

  // (p1.A + p2.A, p1.B + p2.B), wrapping.
  friend IntPair operator+(const IntPair& p1, const IntPair& p2) {
    const auto add = [](int a, int b) {
      return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    };
    return IntPair(add(p1.m_A, p2.m_A), add(p1.m_B, p2.m_B));
  }
};

class PairExtensions {
 public:
  static Platform::Vector2 ToVector2(const Pair<int, int>& obj) noexcept {
    return {static_cast<float>(obj.A()), static_cast<float>(obj.B())};
  }
  static Platform::Vector2 ToVector2(const Pair<float, float>& obj) noexcept { return {obj.A(), obj.B()}; }
  // x and y rounded to the nearest integer, halves to even.
  static Pair<int, int> ToPairIntInt(const Platform::Vector2& obj) {
    return {PairItems::RoundHalfToEven(obj.x), PairItems::RoundHalfToEven(obj.y)};
  }
  static Pair<float, float> ToPairFloatFloat(const Platform::Vector2& obj) { return {obj.x, obj.y}; }
};

class IntPairExtensions {
 public:
  static Platform::Vector2 ToVector2(const IntPair& obj) noexcept { return PairExtensions::ToVector2(obj); }
  // x and y rounded to the nearest integer, halves to even.
  static IntPair ToIntPair(const Platform::Vector2& obj) {
    return {PairItems::RoundHalfToEven(obj.x), PairItems::RoundHalfToEven(obj.y)};
  }
};

}  // namespace RQTools

template <class T1, class T2>
struct std::hash<RQTools::Pair<T1, T2>> {
  std::size_t operator()(const RQTools::Pair<T1, T2>& pair) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(pair.GetHashCode()));
  }
};

template <>
struct std::hash<RQTools::IntPair> {
  std::size_t operator()(const RQTools::IntPair& pair) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(pair.GetHashCode()));
  }
};
