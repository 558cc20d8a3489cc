// Fuzz target of the typed binary reader. Any input is either read or refused with BoundsError
// (or a repeated table key, std::invalid_argument); the position never passes the end. What is
// read without an error writes back to a canonical form that reads back to itself.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace {

using RQTools::TypedBinarySerializer;
using RQTools::Value;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Written again, the value reads back without an error and writes the same bytes.
void CheckRoundTrip(const Value& value) {
  std::vector<std::uint8_t> first;
  try {
    first = TypedBinarySerializer::ToBinary(value);
  } catch (const std::overflow_error&) {
    return;  // a uint read from 4 raw bytes above the int range has no typed form
  }
  std::size_t index = 0;
  bool error = true;
  const Value again = TypedBinarySerializer::ParseBinary(first, index, error);
  Check(!error);
  Check(index == first.size());
  Check(TypedBinarySerializer::ToBinary(again) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Quiet = (RQTools::RQLog::SetIsLog(false), true);  // no console or trace growth
  (void)s_Quiet;
  const std::span<const std::uint8_t> input(data, size);
  for (const bool typed : {true, false}) {
    std::size_t index = 0;
    bool error = false;
    try {
      const Value value = TypedBinarySerializer::ParseBinary(input, typed, index, error);
      Check(index <= size);
      if (typed && !error) CheckRoundTrip(value);
    } catch (const RQTools::BoundsError&) {
      Check(index <= size);
    } catch (const std::invalid_argument&) {
    }
  }
  try {
    TypedBinarySerializer::ParseBinary(input);
  } catch (const RQTools::BoundsError&) {
  } catch (const std::invalid_argument&) {
  }
  try {
    TypedBinarySerializer::FromBinaryString(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
