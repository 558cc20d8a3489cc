// A save load as the game does it, against the JSON decode of the same text: a SaveFile made, its
// keys declared, Initialize (the file read through the file layer, decoded and merged into the live
// table), the save let go; against CollectionSerializer::HashtableFromJson of the file's text, the
// tree let go. The load is the decode plus what the save adds to it (the declaration, the file, the
// merge), so the ratio says how much of the load is the decode.
// - The headline lines: saves of 10 KB and 30 KB, the sizes of the game's own saves.
// - The scale line: a save of 1 MB.
// The content: a progress save as a game keeps it, one declared key per setting or per level fact
// (counters, times, flags, names with an escape or non-ASCII text now and then, lists of found
// objects, small tables), each stored as {"Rev": n, "Value": ...}. The file is written once, untimed,
// by the save itself from the played values, so that each load reads a file that matches its
// declaration (nothing is rewritten); the first load is checked to give every played value back.
// Each iteration times both in turns after an untimed run of each (bench/PairedTiming.h). Counters:
// ours_ns and decode_ns per key, x_decode = the decode's time over the load's (the target in
// bench/targets.txt), the text's bytes and the declared keys.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/PairedTiming.h"
#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/headless/Headless.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/save/SaveFile.h"
#include "toolkit/data/serial/CollectionSerializer.h"

namespace {

using RQTools::CollectionSerializer;
using RQTools::SaveFile;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;

constexpr int c_SaveRevision = 3;
constexpr std::string_view c_SaveName = "Progress";

struct Declaration {
  std::string key;
  Value defaultValue;
  int revision;
  Value played;  // the value the file holds
};

std::string Word(std::mt19937& random) {
  std::string word(3 + random() % 8, 'a');
  for (char& c : word)
    c = static_cast<char>('a' + random() % 26);
  return word;
}

std::string Name(std::mt19937& random) {
  static constexpr std::string_view c_Special[] = {"Caf\u00e9 du Port", "Tom's \"Den\"", "\u00c5sa",
                                                   "Stra\u00dfe 5", "\u65e5\u672c"};
  if (random() % 4 == 0) return std::string(c_Special[random() % std::size(c_Special)]);
  return Word(random);
}

// The objects found in a level: their indices.
Value FoundList(std::mt19937& random) {
  auto list = std::make_shared<ValueList>();
  const auto count = 3 + random() % 10;
  for (unsigned i = 0; i < count; ++i)
    list->Add(static_cast<std::int32_t>(random() % 120));
  return list;
}

// A level's summary: a few facts by name.
Value LevelTable(std::mt19937& random) {
  auto table = std::make_shared<ValueTable>();
  table->Set("Stars", static_cast<std::int32_t>(random() % 4));
  table->Set("Best", static_cast<float>(random() % 60000) / 100.0f);
  table->Set("Hints", static_cast<std::int32_t>(random() % 5));
  table->Set("Done", random() % 2 == 0);
  return table;
}

// The level facts of a progress save, until the stored text reaches `bytes`.
std::vector<Declaration> Declarations(std::size_t bytes) {
  std::mt19937 random(20250301u);
  std::vector<Declaration> declarations;
  // An entry's text is some 50 bytes of "Rev" and "Value" around its value: about 83 in all.
  const std::size_t keys = bytes / 83;
  for (std::size_t i = 0; i < keys; ++i) {
    const std::string level = "Level" + std::to_string(i / 6);
    const auto revision = static_cast<int>(random() % 3);
    switch (i % 6) {
      case 0:
        declarations.push_back(
            {level + ".Score", Value(0), revision, Value(static_cast<std::int32_t>(random() % 100000))});
        break;
      case 1:
        declarations.push_back(
            {level + ".Time", Value(0.0f), revision, Value(static_cast<float>(random() % 90000) / 64.0f)});
        break;
      case 2:
        declarations.push_back({level + ".Unlocked", Value(false), revision, Value(random() % 2 == 0)});
        break;
      case 3:
        declarations.push_back({level + ".Found", Value::NewList(), revision, FoundList(random)});
        break;
      case 4:
        declarations.push_back({level + ".Summary", Value::NewTable(), revision, LevelTable(random)});
        break;
      default:
        declarations.push_back({level + ".Friend", Value(""), revision, Value(Name(random))});
        break;
    }
  }
  return declarations;
}

std::unique_ptr<SaveFile> Declared(const std::vector<Declaration>& declarations) {
  auto save =
      std::make_unique<SaveFile>(std::string(c_SaveName), SaveFile::EOutputMode::Json, c_SaveRevision);
  for (const Declaration& declaration : declarations)
    save->AddPatternEntry(declaration.key, declaration.defaultValue, declaration.revision);
  return save;
}

void BM_SaveLoad(benchmark::State& state) {
  const auto kilobytes = static_cast<std::size_t>(state.range(0));
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  SaveFile::SetCustomSavePath(Platform::Application::PersistentDataPath());
  const std::vector<Declaration> declarations = Declarations(kilobytes * 1024);

  // The file, written by the save from the played values; then its text as the load reads it.
  {
    const std::unique_ptr<SaveFile> save = Declared(declarations);
    save->Initialize();
    for (const Declaration& declaration : declarations)
      save->SetValue(declaration.key, declaration.played);
    save->WriteSave();
  }
  const std::string path = SaveFile::CustomSavePath() + "/Saves/" + std::string(c_SaveName) + ".json";
  const std::vector<std::uint8_t> bytes = Platform::Files::ReadAllBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  {
    const std::unique_ptr<SaveFile> save = Declared(declarations);
    save->Initialize();
    bool same = !save->IsDirty() && CollectionSerializer::HashtableFromJson(text) != nullptr;
    for (const Declaration& declaration : declarations)
      same = same && CollectionSerializer::ToJson(save->GetValue(declaration.key), false) ==
                         CollectionSerializer::ToJson(declaration.played, false);
    if (!same) {
      state.SkipWithError("the save does not load back as written");
      return;
    }
  }

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double load = Bench::WarmSecondsOf([&] {
      std::unique_ptr<SaveFile> save = Declared(declarations);
      save->Initialize();
      benchmark::DoNotOptimize(save.get());
      save.reset();
    });
    const double decode = Bench::WarmSecondsOf([&] {
      std::shared_ptr<ValueTable> table = CollectionSerializer::HashtableFromJson(text);
      benchmark::DoNotOptimize(table.get());
      table.reset();
    });
    state.SetIterationTime(load);
    timing.AddOurs(load);
    timing.AddReference(0, decode);
  }
  timing.Report(state, static_cast<double>(declarations.size()), "decode");
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["keys"] = static_cast<double>(declarations.size());
  RQTools::ClassResets::ResetAll();
  Platform::Headless::Reset();
}

// Argument: the size of the save's text in KB (1024 bytes).
BENCHMARK(BM_SaveLoad)
    ->ArgName("kb")
    ->Arg(10)
    ->Arg(30)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
