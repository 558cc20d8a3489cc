#pragma once
// Accumulator: minimum, maximum, sum and count statistics kept as entries of a toolkit hashtable, so
// that an accumulator can be stored or sent wherever a hashtable can.
//
// Invariants: the entries "min" (float, the largest finite float at first), "max" (float, minus that),
// "acc" (float, 0) and "ec" (int, 0) are written through the tracked SetValue. PushValue adds the value
// (its absolute value when asked) to "acc" and 1 to "ec"; "min" and "max" always take the value itself.
// Ownership: a shared table (make it with std::make_shared, as every RQHashtable). Main thread only.
// Failures: none; an entry of another type reads as its initial value.

#include <limits>
#include <string_view>

#include "toolkit/data/system/RQHashtable.h"

namespace RQTools {

class Accumulator : public RQHashtable {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Accumulator)

  static constexpr std::string_view c_Min = "min";
  static constexpr std::string_view c_Max = "max";
  static constexpr std::string_view c_Accumulation = "acc";
  static constexpr std::string_view c_EntryCount = "ec";

  Accumulator();

  float Min() const { return ReadFloat(c_Min, std::numeric_limits<float>::max()); }
  float Max() const { return ReadFloat(c_Max, -std::numeric_limits<float>::max()); }
  float Accumulation() const { return ReadFloat(c_Accumulation, 0.0f); }
  int EntryCount() const;

  void PushValue(float value, bool absolute);
  void PushAccumulator(const Accumulator& accumulator);
  // 0 without entries, else acc / ec.
  float GetAverage() const;
  // Where the average lies between min and max: 0 when they are within 1e-8 of each other.
  float GetAverageMu() const;

 private:
  float ReadFloat(std::string_view key, float initial) const;
  void Store(float min, float max, float accumulation, int entryCount);
};

}  // namespace RQTools
