#pragma once
// Keyframe and AnimationCurve: a value over time given by keys with slopes, for interface animations
// (scale and alpha factors over a normalised time) and any other timed value content describes.
//
// Invariants: keys are kept sorted by time; keys of equal time keep the order they were given in. Keys
// whose time is not finite are never kept (the constructor drops them, AddKey refuses them).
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
  // Where a segment's inner control points sit, as fractions of its duration (clamped to [0, 1], NaN as
  // 1/3); a side counts only when weightedMode weights it, else 1/3: both at 1/3 is the Hermite segment.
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

  // 0 when empty; the end keys' values outside the keys (a NaN time counts as before the first); a step
  // at keys of equal time, or where a slope is not finite. Between keys k0, k1: the cubic Bezier in
  // (normalised time, value) with inner control points at the weights along the slopes.
  float Evaluate(float time) const noexcept;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> m_Keys;
};

}  // namespace Platform
