/*
 * Keeps running statistics in four table entries: a push reads the current values, combines them
 * with the new ones and writes all four back through Store. The averages are computed from these
 * entries on demand.
 */
#include "toolkit/graphics/scene/Accumulator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/core/math/Matht.h"

namespace RQTools {

namespace {

// a + b held in the int range.
int SaturatedSum(int a, int b) {
  // Adding in long long avoids signed overflow before the clamp.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Accumulator::Accumulator() {
  // The extremes start inverted so that the first value replaces both: min(largest float, 3) and
  // max(-largest float, 3) are 3.
  Store(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0f, 0);
}

float Accumulator::ReadFloat(std::string_view key, float initial) const {
  const Value* stored = Find(Value(std::string(key)));
  return stored != nullptr && stored->Is<float>() ? stored->As<float>() : initial;
}

int Accumulator::EntryCount() const {
  const Value* stored = Find(Value(std::string(c_EntryCount)));
  return stored != nullptr && stored->Is<int>() ? stored->As<int>() : 0;
}

void Accumulator::Store(float min, float max, float accumulation, int entryCount) {
  SetValue(Value(std::string(c_Min)), Value(min));
  SetValue(Value(std::string(c_Max)), Value(max));
  SetValue(Value(std::string(c_Accumulation)), Value(accumulation));
  SetValue(Value(std::string(c_EntryCount)), Value(entryCount));
}

// Pushing -2 with absolute set offers -2 to min and max but adds 2 to the sum. A NaN leaves min
// and max as they were, yet makes the sum NaN.
void Accumulator::PushValue(float value, bool absolute) {
  Store(std::min(Min(), value), std::max(Max(), value), Accumulation() + (absolute ? std::fabs(value) : value),
        SaturatedSum(EntryCount(), 1));
}

// All arguments are read before Store writes, so pushing an accumulator into itself doubles its
// sum and count.
void Accumulator::PushAccumulator(const Accumulator& accumulator) {
  Store(std::min(Min(), accumulator.Min()), std::max(Max(), accumulator.Max()),
        Accumulation() + accumulator.Accumulation(), SaturatedSum(EntryCount(), accumulator.EntryCount()));
}

float Accumulator::GetAverage() const {
  const int count = EntryCount();
  return count <= 0 ? 0.0f : Accumulation() / static_cast<float>(count);
}

float Accumulator::GetAverageMu() const {
  return Matht::GetMu(Min(), Max(), GetAverage(), 1e-8f, 0.0f);
}

}  // namespace RQTools
