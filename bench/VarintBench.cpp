// The varint against protobuf's varint, batched call against batched call, on 1M values.
// - The values: four classes in which both forms take the same length for every value (1 byte:
//   0..63, 2 bytes: 128..16383, 4 bytes: 2^21..2^28-1, 5 bytes: 2^30 and up) and a mix drawing
//   each value's class at random. Both sides write the same number of bytes (checked).
// - Encode: ours BinarySerializer::WriteVarints over the array; protobuf its packed-field writer,
//   WireFormatLite::WriteUInt32NoTagToArray over a RepeatedField holding the same values. Each
//   is charged for the writing only, into a buffer made once.
// - Decode: ours BinarySerializer::ReadVarints (bounds-checked) into an array; protobuf the loop
//   of its generated parsers for packed fields, internal::ReadPackedVarintArray (unchecked: it
//   relies on slop bytes past the end, which the buffer has), storing into the same kind of
//   array. Each is charged for the decoding only. Both results are checked value for value
//   against the input, outside the timed part.
// Counters: ours_ns, protobuf_ns per value and x_protobuf = protobuf's time over ours.

#include <google/protobuf/parse_context.h>
#include <google/protobuf/repeated_field.h>
#include <google/protobuf/wire_format_lite.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/PairedTiming.h"
#include "toolkit/data/serial/BinarySerializer.h"

namespace {

using google::protobuf::RepeatedField;
using google::protobuf::internal::WireFormatLite;
using RQTools::BinarySerializer;

constexpr std::size_t c_Count = 1'000'000;
constexpr int c_Mix = 4;
// Readable bytes the protobuf parser may touch past the end of its data.
constexpr std::size_t c_Slop = 16;

// Class 0 to 3: the value ranges of the same length in both forms; c_Mix: a class drawn per value.
std::vector<std::uint32_t> Values(int lengthClass) {
  static constexpr std::uint32_t c_Low[] = {0, 128, 1u << 21, 1u << 30};
  static constexpr std::uint32_t c_High[] = {63, 16383, (1u << 28) - 1, 0xFFFFFFFFu};
  std::mt19937 random(1234u + static_cast<unsigned>(lengthClass));
  std::vector<std::uint32_t> values(c_Count);
  for (std::uint32_t& v : values) {
    const int c = lengthClass < c_Mix ? lengthClass : static_cast<int>(random() % 4);
    v = std::uniform_int_distribution<std::uint32_t>(c_Low[c], c_High[c])(random);
  }
  return values;
}

RepeatedField<std::uint32_t> Field(const std::vector<std::uint32_t>& values) {
  RepeatedField<std::uint32_t> field;
  field.Reserve(static_cast<int>(values.size()));
  for (const std::uint32_t v : values)
    field.Add(v);
  return field;
}

// The protobuf form of the values, with c_Slop zero bytes after it (not counted in `size`).
struct ProtobufBytes {
  std::vector<std::uint8_t> bytes;
  std::size_t size = 0;
};

ProtobufBytes ProtobufForm(const std::vector<std::uint32_t>& values) {
  ProtobufBytes form;
  form.bytes.assign(values.size() * 5 + c_Slop, 0);
  const std::uint8_t* end = WireFormatLite::WriteUInt32NoTagToArray(Field(values), form.bytes.data());
  form.size = static_cast<std::size_t>(end - form.bytes.data());
  return form;
}

// Decodes the protobuf form into `out`; the count of values read, or out.size() + 1 on a failure.
std::size_t ReadProtobuf(const ProtobufBytes& form, std::vector<std::uint32_t>& out) {
  const auto* begin = reinterpret_cast<const char*>(form.bytes.data());
  std::uint32_t* target = out.data();
  std::size_t read = 0;
  const std::size_t room = out.size();
  const char* end =
      google::protobuf::internal::ReadPackedVarintArray(begin, begin + form.size, [&](std::uint64_t varint) {
        if (read < room) target[read] = static_cast<std::uint32_t>(varint);
        ++read;
      });
  return end == begin + form.size && read <= room ? read : room + 1;
}

void BM_VarintEncode(benchmark::State& state) {
  const auto values = Values(static_cast<int>(state.range(0)));
  const RepeatedField<std::uint32_t> field = Field(values);
  std::vector<std::uint8_t> ours(c_Count * BinarySerializer::c_MaxVarintSize);
  std::vector<std::uint8_t> theirs(c_Count * 5 + c_Slop);
  std::size_t oursSize = 0;
  std::size_t theirSize = 0;
  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double oursTime = Bench::SecondsOf([&] {
      oursSize = BinarySerializer::WriteVarints(values, ours.data());
      benchmark::DoNotOptimize(oursSize);
      benchmark::ClobberMemory();
    });
    const double theirTime = Bench::SecondsOf([&] {
      const std::uint8_t* end = WireFormatLite::WriteUInt32NoTagToArray(field, theirs.data());
      theirSize = static_cast<std::size_t>(end - theirs.data());
      benchmark::DoNotOptimize(theirSize);
      benchmark::ClobberMemory();
    });
    state.SetIterationTime(oursTime);
    timing.AddOurs(oursTime);
    timing.AddReference(0, theirTime);
  }
  // Both outputs read back to the values, and have the same length.
  std::vector<std::uint32_t> decoded(c_Count);
  std::size_t idx = 0;
  BinarySerializer::ReadVarints(std::span(ours.data(), oursSize), idx, decoded);
  const bool oursGood = idx == oursSize && decoded == values;
  ProtobufBytes written;
  written.bytes.assign(theirs.begin(), theirs.end());
  written.size = theirSize;
  const bool theirsGood = ReadProtobuf(written, decoded) == c_Count && decoded == values;
  if (!oursGood || !theirsGood || oursSize != theirSize) {
    state.SkipWithError("an encoder wrote bytes that do not read back, or the lengths differ");
    return;
  }
  timing.Report(state, static_cast<double>(c_Count), "protobuf");
  state.counters["bytes"] = static_cast<double>(oursSize);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c_Count));
}

void BM_VarintDecode(benchmark::State& state) {
  const auto values = Values(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> ours;
  for (const std::uint32_t v : values)
    BinarySerializer::AppendVarint(ours, v);
  const ProtobufBytes theirs = ProtobufForm(values);
  if (ours.size() != theirs.size) {
    state.SkipWithError("the two forms of the values differ in length");
    return;
  }

  std::vector<std::uint32_t> oursDecoded(c_Count);
  std::vector<std::uint32_t> theirDecoded(c_Count);
  std::size_t oursEnd = 0;
  std::size_t theirCount = 0;
  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double oursTime = Bench::SecondsOf([&] {
      std::size_t idx = 0;
      BinarySerializer::ReadVarints(ours, idx, oursDecoded);
      oursEnd = idx;
      benchmark::DoNotOptimize(oursDecoded.data());
      benchmark::ClobberMemory();
    });
    const double theirTime = Bench::SecondsOf([&] {
      theirCount = ReadProtobuf(theirs, theirDecoded);
      benchmark::DoNotOptimize(theirDecoded.data());
      benchmark::ClobberMemory();
    });
    state.SetIterationTime(oursTime);
    timing.AddOurs(oursTime);
    timing.AddReference(0, theirTime);
  }
  if (oursEnd != ours.size() || oursDecoded != values || theirCount != c_Count || theirDecoded != values) {
    state.SkipWithError("a decoder did not give back the values");
    return;
  }
  timing.Report(state, static_cast<double>(c_Count), "protobuf");
  state.counters["bytes"] = static_cast<double>(ours.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c_Count));
}

// Argument: the length class, 0 to 3 (1, 2, 4 and 5 bytes), and 4 for the mix.
BENCHMARK(BM_VarintEncode)
    ->DenseRange(0, c_Mix)
    ->ArgName("class")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VarintDecode)
    ->DenseRange(0, c_Mix)
    ->ArgName("class")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
