// Fuzz target of the varint reader. The input is read as a sequence of values whose types are
// chosen by the input itself. Every read either moves the position forward within the data or
// raises BoundsError and leaves it where it was; what is read writes back and reads back equal.
// The array forms (ReadVarints, WriteVarints) read and write what the single-value forms do.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "toolkit/data/serial/BinarySerializer.h"

namespace {

using RQTools::BinarySerializer;
using Buffer = std::span<const std::uint8_t>;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Reads a T at `idx`; written again, it reads back the same.
template <class T>
void ReadAndRoundTrip(Buffer input, std::size_t& idx) {
  T value{};
  BinarySerializer::UnSerializeB(input, idx, value);
  const auto bytes = BinarySerializer::SerializeB(value);
  std::size_t at = 0;
  T again{};
  BinarySerializer::UnSerializeB(bytes, at, again);
  Check(at == bytes.size());
  if constexpr (std::is_same_v<T, std::string>)
    Check(again == value);
  else
    Check(SameBits(again, value));
}

// Reads `count` varints at `idx` with the array form; the single-value form reads the same values
// and stops at the same place, or both run short. Written back at once, they give the bytes the
// single-value writer gives.
void ReadArrayAndCompare(Buffer input, std::size_t& idx, std::size_t count) {
  std::vector<std::uint32_t> values(count);
  std::size_t at = idx;
  bool ranShort = false;
  try {
    for (std::uint32_t& value : values)
      value = BinarySerializer::ReadVarint(input, at);
  } catch (const RQTools::BoundsError&) {
    ranShort = true;
  }
  std::vector<std::uint32_t> together(count);
  const std::size_t before = idx;
  try {
    BinarySerializer::ReadVarints(input, idx, together);
  } catch (const RQTools::BoundsError&) {
    Check(ranShort && idx == before);
    throw;
  }
  Check(!ranShort && idx == at && together == values);
  std::vector<std::uint8_t> single;
  for (const std::uint32_t value : values)
    BinarySerializer::AppendVarint(single, value);
  std::vector<std::uint8_t> bulk(count * BinarySerializer::c_MaxVarintSize);
  bulk.resize(BinarySerializer::WriteVarints(values, bulk.data()));
  Check(bulk == single);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Buffer input(data, size);
  std::size_t idx = 0;
  while (idx < size) {
    const std::uint8_t selector = input[idx++];
    const std::size_t before = idx;
    try {
      switch (selector % 13) {
        case 0: {
          const std::uint32_t value = BinarySerializer::ReadVarint(input, idx);
          std::uint8_t out[BinarySerializer::c_MaxVarintSize];
          const std::size_t written = BinarySerializer::WriteVarint(value, out);
          Check(written == BinarySerializer::VarintSize(value));
          Check(written <= idx - before);  // the shortest form is never longer than what was read
          std::size_t at = 0;
          Check(BinarySerializer::ReadVarint(Buffer(out, written), at) == value && at == written);
          break;
        }
        case 1:
          ReadAndRoundTrip<std::uint8_t>(input, idx);
          break;
        case 2:
          ReadAndRoundTrip<std::int16_t>(input, idx);
          break;
        case 3:
          ReadAndRoundTrip<std::uint16_t>(input, idx);
          break;
        case 4:
          ReadAndRoundTrip<bool>(input, idx);
          break;
        case 5:
          ReadAndRoundTrip<std::int32_t>(input, idx);
          break;
        case 6:
          ReadAndRoundTrip<std::int64_t>(input, idx);
          break;
        case 7:
          ReadAndRoundTrip<std::uint64_t>(input, idx);
          break;
        case 8:
          ReadAndRoundTrip<float>(input, idx);
          break;
        case 9:
          ReadAndRoundTrip<double>(input, idx);
          break;
        case 10:
          ReadAndRoundTrip<std::string>(input, idx);
          break;
        case 11:
          ReadAndRoundTrip<Platform::Vector3>(input, idx);
          break;
        default:
          // At least one value, so that the position moves.
          ReadArrayAndCompare(input, idx, 1 + selector / 13);
          break;
      }
      Check(idx > before && idx <= size);
    } catch (const RQTools::BoundsError&) {
      Check(idx == before);
      break;
    }
  }
  return 0;
}
