#pragma once
// Keyframe and AnimationCurve: a value over time given by keys with slopes, for interface animations
// (scale and alpha factors over a normalised time) and any other timed value content describes.
//
// Invariants:
// - Keys are kept sorted by time; keys of equal time keep the order they were given in. Keys whose
//   time is not finite are never kept (the constructor drops them, AddKey refuses them).
// - Evaluate(t): an empty curve gives 0 (IsEmpty() tells it apart from a curve that gives 0); one key
//   gives its value everywhere; before the first key the first key's value, from the last key on the
//   last key's value; a NaN time counts as before the first key. Between the keys k0 and k1 around t
//   (k0.time <= t < k1.time; keys of equal time are a step to the later key's value):
//   - with dt = k1.time - k0.time, u = (t - k0.time) / dt, m0 = k0.outTangent, m1 = k1.inTangent
//     (slopes in value per unit of time);
//   - when m0 or m1 is not finite the segment holds k0.value (a step at k1);
//   - otherwise the segment is the cubic Bezier in (normalised time, value) with the control points
//     (0, v0), (w0, v0 + w0 m0 dt), (1 - w1, v1 - w1 m1 dt), (1, v1), where w0 = k0.outWeight when k0's
//     weighted mode is Out or Both and 1/3 otherwise, w1 = k1.inWeight when k1's mode is In or Both and
//     1/3 otherwise, each clamped to [0, 1] (NaN counts as 1/3). The value at t is the curve's value at
//     the parameter whose time is u. With both weights 1/3 the time is the parameter itself and the
//     segment is exactly the cubic Hermite segment of v0, v1, m0 dt and m1 dt, evaluated directly;
//     otherwise the parameter is found by bisection (the time is non-decreasing in the parameter for
//     weights in [0, 1]), to within 2^-40 of u.
// - Weights of 0 on both sides give the straight line from v0 to v1 whatever the slopes.
// Ownership: values; copies are independent. Any thread.
// Failures: none; every call answers for every input and nothing is undefined (non-finite values and
// slopes flow through the arithmetic as floats do).

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Platform {

enum class EWeightedMode { None, In, Out, Both };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // the slope arriving at the key
  float outTangent = 0.0f;  // the slope leaving the key
  float inWeight = 1.0f / 3.0f;
  float outWeight = 1.0f / 3.0f;
  EWeightedMode weightedMode = EWeightedMode::None;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  // An empty curve.
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

  const std::vector<Keyframe>& Keys() const noexcept { return m_Keys; }
  std::size_t Length() const noexcept { return m_Keys.size(); }
  bool IsEmpty() const noexcept { return m_Keys.empty(); }

  // Inserts after the keys of the same time or earlier; gives the key's index, or -1 when its time is
  // not finite (nothing changes).
  int AddKey(const Keyframe& key);
  void ClearKeys() noexcept { m_Keys.clear(); }

  float Evaluate(float time) const noexcept;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> m_Keys;
};

}  // namespace Platform
