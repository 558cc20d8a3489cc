// The start-up sheet load: the sheet text read into records (TBLAsset::DeserializeData: 7 sheets of
// 100 rows and 20 columns, every cell converted and set on a new record), against a bare
// nlohmann::json::parse of the same text, which only builds the document. The counter "ratio" is
// our time over the parse's; the target is at most 1.3. Two texts: the compact one a server sends (as
// baked) and the pretty-printed one of the cache file.
//
// Each iteration times both in turns after an untimed warm-up run of each, and each side keeps its
// fastest iteration, the least disturbed by other work on the machine; the benchmark's own time is
// ours (manual time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "toolkit/core/value/JsonHelper.h"
#include "toolkit/data/sheet/TBLAsset.h"

namespace SheetBench {

RQ_ENUM(SheetBench, ETier, int, Bronze, Silver, Gold)

// Twenty columns of the kinds the game's sheets have.
class LevelTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(SheetBench, LevelTBL)

 public:
  std::string Id;
  std::string Name;
  std::string Scene;
  float Time = 0;
  float Speed = 0;
  float Zoom = 0;
  double Weight = 0;
  int Count = 0;
  int Order = 0;
  int Score = 0;
  std::int64_t Seed = 0;
  bool Locked = false;
  bool Bonus = false;
  ETier Tier = ETier::Bronze;
  std::vector<int> Objectives;
  std::vector<float> Range;
  std::vector<float> Color;
  std::vector<std::string> Tags;
  std::vector<ETier> Rewards;
  std::string Text;
};
RQ_TBL_ROW(LevelTBL, (Id), Name, Scene, Time, Speed, Zoom, Weight, Count, Order, Score, Seed, Locked, Bonus, Tier,
           Objectives, Range, Color, Tags, Rewards, Text)

constexpr int c_Sheets = 7;
constexpr int c_Rows = 100;

std::string SheetText(bool pretty) {
  std::string text = "{";
  for (int s = 0; s < c_Sheets; ++s) {
    if (s > 0) text += ',';
    text += "\"Sheet" + std::to_string(s) + "!A1:T101\":[";
    for (int r = 0; r < c_Rows; ++r) {
      const std::string n = std::to_string(r);
      if (r > 0) text += ',';
      text += R"({"Id":"L)" + n + R"(","Name":"Level )" + n + R"(","Scene":"Basilique","Time":"9)" + n +
              R"(.5","Speed":"1.25","Zoom":"0.)" + n + R"(","Weight":"12.0625","Count":")" + n +
              R"(","Order":"-)" + n + R"(","Score":"1500","Seed":"123456789012","Locked":"FALSE","Bonus":"True",)" +
              R"("Tier":"silver","Objectives":"1,2,3,4)" + n + R"(","Range":"0.5,1.5","Color":"255,128,0",)" +
              R"("Tags":"map,hidden,eco","Rewards":"Bronze,Gold","Text":"Find the )" + n + R"( hidden citizens"})";
    }
    text += ']';
  }
  text += '}';
  return pretty ? RQTools::JsonHelper::FormatJson(text) : text;
}

RQTools::TBLAssetFields Fields(bool pretty) {
  RQTools::TBLAssetFields fields;
  for (int s = 0; s < c_Sheets; ++s)
    fields.Sheets.emplace_back("Sheet" + std::to_string(s), "SheetBench.LevelTBL");
  fields.VersionId = "bench";
  fields.CachedJsonData = SheetText(pretty);
  return fields;
}

template <class F>
double SecondsOf(F&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SheetLoad(benchmark::State& state) {
  const bool pretty = state.range(0) != 0;
  RQTools::TBLAsset asset(Fields(pretty));
  asset.Init({}, std::make_shared<RQTools::TBLSerializerDefaultLit>(std::make_shared<RQTools::TBLConverterAOT>()));
  const std::string& text = asset.CachedJsonData();
  double ours = std::numeric_limits<double>::infinity();
  double parse = std::numeric_limits<double>::infinity();
  std::size_t rows = 0;
  const auto load = [&] {
    asset.DeserializeData(text);
    rows = asset.CachedData()->at("Sheet6").Count();
  };
  const auto bare = [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); };
  for (auto _ : state) {
    load();
    bare();
    const double oursTime = SecondsOf(load);
    const double parseTime = SecondsOf(bare);
    ours = std::min(ours, oursTime);
    parse = std::min(parse, parseTime);
    state.SetIterationTime(oursTime);
  }
  if (rows != static_cast<std::size_t>(c_Rows)) state.SkipWithError("the sheets were not read whole");
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["ours_ms"] = 1e3 * ours;
  state.counters["parse_ms"] = 1e3 * parse;
  state.counters["ratio"] = ours / parse;
  // The speed-up form scripts/bench.sh reads: the bare parse's time over ours (at most 1.3 times the
  // parse is x_nlohmann >= 0.769).
  state.counters["x_nlohmann"] = parse / ours;
}
BENCHMARK(BM_SheetLoad)->ArgName("pretty")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace SheetBench
