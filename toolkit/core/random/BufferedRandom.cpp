/*
 * Supplies the type-independent half of the shuffle bags and the range fillers for integer bags.
 * DrawValue in the template asks DrawIndex for a position, which comes from the Range delegate or
 * the platform source and is checked before the cycle is refilled or an element removed. The
 * fillers only append source values, so a cycle already under way does not change and the
 * additions show up after the next refill.
 */
#include "toolkit/core/random/BufferedRandom.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math/Random.h"
#include "toolkit/core/base/FloatToInt.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/math/Matht.h"

namespace RQTools {

// --- BufferedRandomBase -------------------------------------------------------------------------------

void BufferedRandomBase::Initialize() {
  RQObject::Initialize();
  SetRQActive(false);
}

void BufferedRandomBase::Shutdown() {
  RQObject::Shutdown();
  // Releases whatever the callable captured; a later draw would fall back to the platform source.
  Range = nullptr;
}

int BufferedRandomBase::DrawIndex(std::size_t count) const {
  // Bags hold far fewer than 2^31 elements; the bound keeps the conversion exact regardless.
  const int n = static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
  // The upper bound is exclusive, and DrawValue has already returned for an empty bag, so n is at
  // least 1.
  const int index = Range ? Range(0, n) : Platform::Random::Range(0, n);
  CheckIndex(index, count);
  return index;
}

void BufferedRandomBase::CheckIndex(int index, std::size_t count) {
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    throw std::out_of_range(
        fmt::format("BufferedRandom.DrawValue() failed - index {0} is outside [0, {1})", index, count));
  }
}

void BufferedRandomBase::LogEmptyDraw() {
  RQLog::Log(LogCategory::c_Error,
             "BufferedRandom.DrawValue() failed - m_Buffer.Count == 0! You should consider adding valid "
             "values first by calling AddValue()");
}

// --- IntBufferedRandom --------------------------------------------------------------------------------

void IntBufferedRandom::AddValueRange(int min, int max, int occurenceCount) {
  // v < max <= INT_MAX, so ++v never overflows.
  for (int v = min; v < max; ++v)
    AddValue(v, occurenceCount, false);
}

void IntBufferedRandom::AddGaussianValueRange(int min, int max, int maxOccurenceCount, float gaussianCenter) {
  // Widened to 64 bits because max - min can exceed the int range.
  const std::int64_t count = std::max<std::int64_t>(0, static_cast<std::int64_t>(max) - min);
  const float center = std::clamp(gaussianCenter, 0.1f, 0.9f);
  // Leaving here keeps last at 1 or more, so the division by it below is never by zero.
  if (count <= 1) {
    AddValueRange(min, max, 1);
    return;
  }
  const auto lerp = [](float a, float b, float t) {
    const float clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    return a + (b - a) * clamped;
  };
  const float last = static_cast<float>(count - 1);
  for (std::int64_t i = 0; i < count; ++i) {
    const float a = static_cast<float>(i) / last;  // relative position in [0, 1]
    // The phase of a raised cosine: 0 at the first value, 0.5 at the centre, 1 at the last.
    const float phase =
        a < center ? lerp(0.0f, 0.5f, a / center) : lerp(0.5f, 1.0f, (a - center) / (1.0f - center));
    const float raw = 0.5f + 0.5f * std::cos(2.0f * Matht::c_Pi * phase + Matht::c_Pi);
    const float w = raw > 0.0f ? (raw < 1.0f ? raw : 1.0f) : 0.0f;
    // Truncation drops fractions: for min 0, max 5, maxOccurenceCount 10 and centre 0.5, the
    // weights 0, 0.5, 1, 0.5, 0 give 1, 5, 10, 5, 1 occurrences.
    const int occurrences =
        TruncateToInt(static_cast<double>(lerp(1.0f, static_cast<float>(maxOccurenceCount), w)));
    AddValue(static_cast<int>(min + i), occurrences, false);
  }
}

}  // namespace RQTools
