/*
 * Keeps keyframes in time order and computes the curve's value between them. The constructor sorts
 * and AddKey inserts in place, and Evaluate's binary search relies on that order. Evaluate answers
 * for times outside the keys itself and hands the rest to EvaluateSegment.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {

namespace {

constexpr double c_Third = 1.0 / 3.0;
constexpr int c_Bisections = 40;

bool IsFinite(float f) noexcept { return std::isfinite(f); }

double Weight(float weight, bool used) noexcept {
  // Gives c_Third itself, which EvaluateSegment compares for exactly. A used weight of 1.0f / 3.0f
  // differs from it in double precision and goes through the bisection.
  if (!used || std::isnan(weight)) return c_Third;
  return std::clamp(static_cast<double>(weight), 0.0, 1.0);
}

bool WeightsOut(EWeightedMode mode) noexcept {
  return mode == EWeightedMode::Out || mode == EWeightedMode::Both;
}

bool WeightsIn(EWeightedMode mode) noexcept {
  return mode == EWeightedMode::In || mode == EWeightedMode::Both;
}

// The cubic Bezier of the four ordinates at parameter s.
double Bezier(double p0, double p1, double p2, double p3, double s) noexcept {
  const double r = 1.0 - s;
  return r * r * r * p0 + 3.0 * r * r * s * p1 + 3.0 * r * s * s * p2 + s * s * s * p3;
}

float EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float time) noexcept {
  const float m0 = k0.outTangent;
  const float m1 = k1.inTangent;
  if (!IsFinite(m0) || !IsFinite(m1)) return k0.value;
  const double dt = static_cast<double>(k1.time) - static_cast<double>(k0.time);
  // Evaluate passes k0.time <= time < k1.time, so dt is positive. Keys at 2 and 4 with time 3 give
  // u = 0.5.
  const double u = (static_cast<double>(time) - static_cast<double>(k0.time)) / dt;
  const double v0 = k0.value;
  const double v1 = k1.value;
  const double w0 = Weight(k0.outWeight, WeightsOut(k0.weightedMode));
  const double w1 = Weight(k1.inWeight, WeightsIn(k1.weightedMode));
  const double y1 = v0 + w0 * m0 * dt;
  const double y2 = v1 - w1 * m1 * dt;
  // With inner control times at 1/3 and 2/3, time equals the parameter, so u needs no search.
  // Values 0 and 1 with flat slopes give 0.15625 at u = 0.25.
  if (w0 == c_Third && w1 == c_Third) return static_cast<float>(Bezier(v0, y1, y2, v1, u));
  // The time of the parameter s is non-decreasing for weights in [0, 1]: bisect for u.
  double low = 0.0;
  double high = 1.0;
  // Forty halvings narrow the interval to about 1e-12, finer than the float result needs.
  for (int i = 0; i < c_Bisections; ++i) {
    const double middle = 0.5 * (low + high);
    if (Bezier(0.0, w0, 1.0 - w1, 1.0, middle) < u)
      low = middle;
    else
      high = middle;
  }
  return static_cast<float>(Bezier(v0, y1, y2, v1, 0.5 * (low + high)));
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
  // Must precede the sort: a NaN time would break the ordering that the comparison has to provide.
  std::erase_if(m_Keys, [](const Keyframe& key) { return !IsFinite(key.time); });
  std::stable_sort(m_Keys.begin(), m_Keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!IsFinite(key.time)) return -1;
  const auto at = std::upper_bound(m_Keys.begin(), m_Keys.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  // Taken before the insertion, which may invalidate the iterator. Adding time 1 to keys at 0, 1,
  // 1, 2 gives index 3.
  const auto index = at - m_Keys.begin();
  m_Keys.insert(at, key);
  return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const noexcept {
  if (m_Keys.empty()) return 0.0f;
  if (!(time >= m_Keys.front().time)) return m_Keys.front().value;  // NaN too
  const auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  if (next == m_Keys.end()) return m_Keys.back().value;
  // The first key is not later than time here, so next is never the first key and next - 1 exists.
  return EvaluateSegment(*(next - 1), *next, time);
}

}  // namespace Platform
