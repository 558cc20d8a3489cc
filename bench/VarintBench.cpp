// The varint against protobuf's varint coding (CodedOutputStream::WriteVarint32ToArray and
// CodedInputStream::ReadVarint32), encoding 1M values into a flat buffer and decoding them into an
// array, for each of our length classes and a mix of them. Ours runs through the array forms
// (WriteVarints, ReadVarints), protobuf through a loop over its inline calls; both end with the
// same bytes per value and the same sum. The counter x_protobuf is protobuf's time over ours
// (target: at least 1).

#include <google/protobuf/io/coded_stream.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/PairedTiming.h"
#include "toolkit/data/serial/BinarySerializer.h"

namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;
using RQTools::BinarySerializer;

constexpr std::size_t c_Count = 1'000'000;

// 0: below 64 (1 byte), 1: to 16383 (2), 2: to 2^30 - 1 (4), 3: above (5), 4: a mix of all four.
std::vector<std::uint32_t> Values(int lengthClass) {
  static constexpr std::uint32_t c_Low[] = {0, 64, 16384, 1u << 30};
  static constexpr std::uint32_t c_High[] = {63, 16383, (1u << 30) - 1, 0xFFFFFFFFu};
  std::mt19937 random(1234u + static_cast<unsigned>(lengthClass));
  std::vector<std::uint32_t> values(c_Count);
  for (std::uint32_t& v : values) {
    const int c = lengthClass < 4 ? lengthClass : static_cast<int>(random() % 4);
    v = std::uniform_int_distribution<std::uint32_t>(c_Low[c], c_High[c])(random);
  }
  return values;
}

void BM_VarintEncode(benchmark::State& state) {
  const auto values = Values(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> ours(c_Count * BinarySerializer::c_MaxVarintSize);
  std::vector<std::uint8_t> theirs(c_Count * 5);
  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double oursTime = Bench::SecondsOf([&] {
      benchmark::DoNotOptimize(BinarySerializer::WriteVarints(values, ours.data()));
      benchmark::ClobberMemory();
    });
    const double theirTime = Bench::SecondsOf([&] {
      std::uint8_t* p = theirs.data();
      for (const std::uint32_t v : values)
        p = CodedOutputStream::WriteVarint32ToArray(v, p);
      benchmark::DoNotOptimize(p);
      benchmark::ClobberMemory();
    });
    state.SetIterationTime(oursTime);
    timing.AddOurs(oursTime);
    timing.AddReference(0, theirTime);
  }
  timing.Report(state, static_cast<double>(c_Count), "protobuf");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c_Count));
}

void BM_VarintDecode(benchmark::State& state) {
  const auto values = Values(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> ours;
  for (const std::uint32_t v : values)
    BinarySerializer::AppendVarint(ours, v);
  std::vector<std::uint8_t> theirs(c_Count * 5);
  const std::size_t theirSize = static_cast<std::size_t>([&] {
    std::uint8_t* p = theirs.data();
    for (const std::uint32_t v : values)
      p = CodedOutputStream::WriteVarint32ToArray(v, p);
    return p;
  }() - theirs.data());
  theirs.resize(theirSize);
  state.counters["bytes_ours"] = static_cast<double>(ours.size());
  state.counters["bytes_protobuf"] = static_cast<double>(theirs.size());

  std::vector<std::uint32_t> decoded(c_Count);
  Bench::PairedTiming timing;
  for (auto _ : state) {
    std::uint64_t oursSum = 0;
    std::uint64_t theirSum = 0;
    const double oursTime = Bench::SecondsOf([&] {
      std::size_t idx = 0;
      BinarySerializer::ReadVarints(ours, idx, decoded);
      for (const std::uint32_t v : decoded)
        oursSum += v;
      benchmark::DoNotOptimize(oursSum);
    });
    const double theirTime = Bench::SecondsOf([&] {
      CodedInputStream in(theirs.data(), static_cast<int>(theirs.size()));
      for (std::uint32_t& v : decoded)
        in.ReadVarint32(&v);
      for (const std::uint32_t v : decoded)
        theirSum += v;
      benchmark::DoNotOptimize(theirSum);
    });
    if (oursSum != theirSum) state.SkipWithError("the two decoders disagree");
    state.SetIterationTime(oursTime);
    timing.AddOurs(oursTime);
    timing.AddReference(0, theirTime);
  }
  timing.Report(state, static_cast<double>(c_Count), "protobuf");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c_Count));
}

// Arguments: the length class (0 to 3) and 4 for the mix.
BENCHMARK(BM_VarintEncode)
    ->DenseRange(0, 4)
    ->ArgName("class")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VarintDecode)
    ->DenseRange(0, 4)
    ->ArgName("class")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
