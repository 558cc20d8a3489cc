// The save JSON text (MiniJson) against nlohmann-json and RapidJSON, both ways, on save-like tables
// of 240 and 715 entries (a 10 KB and a 30 KB save, the game's sizes) and of 100, 1,000 and 10,000
// entries (scale).
//
// The comparison, kept fair:
// - Same content: one table of "key_<n>" entries holding what saves hold (Int, Float, Double, bool,
//   short strings with escapes and non-ASCII text, {"Rev": int, "Value": ...} entry tables, small
//   lists). Each library builds its own document from it once, untimed: a Value tree for us, an
//   nlohmann::json (its default std::map objects) and a rapidjson::Document (its default pool
//   allocator). Floats reach the other two as doubles, the way they hold every number with a point.
// - Encode: the library's document to indented text with tabs: MiniJson::JsonEncode at level 0,
//   nlohmann dump(1, '\t'), RapidJSON PrettyWriter with SetIndent('\t', 1) into a StringBuffer.
// - Decode: each library's own text to its own document: MiniJson::JsonDecode to a Value tree,
//   nlohmann::json::parse, rapidjson::Document::Parse with the default flags. The document is
//   destroyed inside the timed part, for all three.
// - Paired timing (PairedTiming.h): each iteration times the three in turns after a warm-up run;
//   each side keeps its fastest iteration.
// Counters per entry: ours_ns, nlohmann_ns, rapidjson_ns, and x_nlohmann / x_rapidjson = their
// time over ours (the targets are in bench/targets.txt); text sizes in bytes.

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "bench/PairedTiming.h"
#include "toolkit/data/serial/MiniJson.h"

namespace {

using RQTools::EValueKind;
using RQTools::MiniJson;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;

// --- The content ----------------------------------------------------------------------------------------

std::string Word(std::mt19937& random) {
  std::string word(3 + random() % 10, 'a');
  for (char& c : word)
    c = static_cast<char>('a' + random() % 26);
  return word;
}

// Short texts, one in three with an escape or non-ASCII text.
std::string Text(std::mt19937& random) {
  static constexpr std::string_view c_Special[] = {
      "Level \"7\"",   "C:\\Saves\\slot1", "two\nlines", "caf\u00e9 cr\u00e8me", "\u65e5\u672c\u8a9e",
      "\U0001F600 ok", "tab\there",        "na\u00efve", "\u00c5ngstr\u00f6m",   "Stra\u00dfe 5"};
  if (random() % 3 == 0) return std::string(c_Special[random() % std::size(c_Special)]);
  std::string text = Word(random);
  if (random() % 2 == 0) text += " " + Word(random);
  return text;
}

Value Scalar(std::mt19937& random) {
  switch (random() % 5) {
    case 0:
      return static_cast<std::int32_t>(random() % 200000) - 1000;
    case 1:
      return static_cast<float>(random() % 100000) / 100.0f;
    case 2:
      return static_cast<double>(random()) / 7.0;
    case 3:
      return random() % 2 == 0;
    default:
      return Text(random);
  }
}

Value SmallList(std::mt19937& random) {
  auto list = std::make_shared<ValueList>();
  const auto count = 2 + random() % 5;
  for (unsigned i = 0; i < count; ++i)
    list->Add(random() % 2 == 0 ? Value(static_cast<std::int32_t>(random() % 1000))
                                : Value(static_cast<float>(random() % 4000) / 8.0f));
  return list;
}

// The entry table a save file stores per setting: its revision and its value.
Value Entry(std::mt19937& random, Value value) {
  auto entry = std::make_shared<ValueTable>();
  entry->Set("Rev", static_cast<std::int32_t>(random() % 50));
  entry->Set("Value", std::move(value));
  return entry;
}

Value SaveTable(int entries) {
  std::mt19937 random(20240501u + static_cast<unsigned>(entries));
  auto table = std::make_shared<ValueTable>();
  for (int i = 0; i < entries; ++i) {
    Value value;
    switch (i % 10) {
      case 0:
        value = static_cast<std::int32_t>(random() % 100000);
        break;
      case 1:
        value = static_cast<float>(random() % 100000) / 64.0f;
        break;
      case 2:
        value = static_cast<double>(random()) / 3.0;
        break;
      case 3:
        value = random() % 2 == 0;
        break;
      case 4:
        value = Text(random);
        break;
      case 5:
      case 6:
      case 7:
        value = Entry(random, Scalar(random));
        break;
      case 8:
        value = SmallList(random);
        break;
      default:
        value = Entry(random, SmallList(random));
        break;
    }
    table->Set("key_" + std::to_string(i), std::move(value));
  }
  return table;
}

// --- The other libraries' documents -----------------------------------------------------------------

nlohmann::json ToNlohmann(const Value& value) {
  switch (value.Kind()) {
    case EValueKind::Int:
      return value.As<std::int32_t>();
    case EValueKind::Float:
      return static_cast<double>(value.As<float>());
    case EValueKind::Double:
      return value.As<double>();
    case EValueKind::Bool:
      return value.As<bool>();
    case EValueKind::String:
      return value.AsString();
    case EValueKind::List: {
      nlohmann::json array = nlohmann::json::array();
      for (const Value& item : *value.AsList())
        array.push_back(ToNlohmann(item));
      return array;
    }
    case EValueKind::Table: {
      nlohmann::json object = nlohmann::json::object();
      for (const auto& entry : *value.AsTable())
        object[entry.key.AsString()] = ToNlohmann(entry.value);
      return object;
    }
    default:
      return nullptr;
  }
}

rapidjson::Value ToRapid(const Value& value, rapidjson::Document::AllocatorType& allocator) {
  rapidjson::Value out;
  switch (value.Kind()) {
    case EValueKind::Int:
      out.SetInt(value.As<std::int32_t>());
      break;
    case EValueKind::Float:
      out.SetDouble(static_cast<double>(value.As<float>()));
      break;
    case EValueKind::Double:
      out.SetDouble(value.As<double>());
      break;
    case EValueKind::Bool:
      out.SetBool(value.As<bool>());
      break;
    case EValueKind::String: {
      const std::string& text = value.AsString();
      out.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
      break;
    }
    case EValueKind::List:
      out.SetArray();
      for (const Value& item : *value.AsList())
        out.PushBack(ToRapid(item, allocator), allocator);
      break;
    case EValueKind::Table:
      out.SetObject();
      for (const auto& entry : *value.AsTable()) {
        const std::string& key = entry.key.AsString();
        rapidjson::Value name(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator);
        out.AddMember(name, ToRapid(entry.value, allocator), allocator);
      }
      break;
    default:
      out.SetNull();
      break;
  }
  return out;
}

std::string RapidText(const rapidjson::Document& document) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.SetIndent('\t', 1);
  document.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

// The three documents of one size, built once.
struct Documents {
  Value ours;
  nlohmann::json nlohmann;
  rapidjson::Document rapid;
};

const Documents& DocumentsOf(int entries) {
  static std::map<int, std::unique_ptr<Documents>> s_Documents;
  std::unique_ptr<Documents>& which = s_Documents[entries];
  if (!which) {
    auto documents = std::make_unique<Documents>();
    documents->ours = SaveTable(entries);
    documents->nlohmann = ToNlohmann(documents->ours);
    rapidjson::Value root = ToRapid(documents->ours, documents->rapid.GetAllocator());
    static_cast<rapidjson::Value&>(documents->rapid).Swap(root);
    which = std::move(documents);
  }
  return *which;
}

// --- The benchmarks ---------------------------------------------------------------------------------------

void BM_JsonEncode(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const Documents& documents = DocumentsOf(entries);
  Bench::PairedTiming timing;
  std::size_t sizes[3] = {0, 0, 0};
  for (auto _ : state) {
    const double ours = Bench::WarmSecondsOf([&] {
      const std::optional<std::string> text = MiniJson::JsonEncode(documents.ours, 0);
      sizes[0] = text ? text->size() : 0;
      benchmark::DoNotOptimize(text->data());
    });
    const double nlohmann = Bench::WarmSecondsOf([&] {
      const std::string text = documents.nlohmann.dump(1, '\t');
      sizes[1] = text.size();
      benchmark::DoNotOptimize(text.data());
    });
    const double rapid = Bench::WarmSecondsOf([&] {
      rapidjson::StringBuffer buffer;
      rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
      writer.SetIndent('\t', 1);
      documents.rapid.Accept(writer);
      sizes[2] = buffer.GetSize();
      benchmark::DoNotOptimize(buffer.GetString());
    });
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    timing.AddReference(0, nlohmann);
    timing.AddReference(1, rapid);
  }
  timing.Report(state, entries, "nlohmann", "rapidjson");
  state.counters["bytes_ours"] = static_cast<double>(sizes[0]);
  state.counters["bytes_nlohmann"] = static_cast<double>(sizes[1]);
  state.counters["bytes_rapidjson"] = static_cast<double>(sizes[2]);
}

void BM_JsonDecode(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const Documents& documents = DocumentsOf(entries);
  const std::string ours = MiniJson::JsonEncode(documents.ours, 0).value_or("");
  const std::string nlohmannText = documents.nlohmann.dump(1, '\t');
  const std::string rapidText = RapidText(documents.rapid);
  if (!MiniJson::JsonDecode(ours) ||
      nlohmann::json::parse(nlohmannText).size() != static_cast<std::size_t>(entries)) {
    state.SkipWithError("the texts do not read back");
    return;
  }

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double oursTime = Bench::WarmSecondsOf([&] {
      const std::optional<Value> back = MiniJson::JsonDecode(ours);
      benchmark::DoNotOptimize(back);
    });
    const double nlohmannTime = Bench::WarmSecondsOf([&] {
      const nlohmann::json back = nlohmann::json::parse(nlohmannText);
      benchmark::DoNotOptimize(back);
    });
    const double rapidTime = Bench::WarmSecondsOf([&] {
      rapidjson::Document back;
      back.Parse(rapidText.data(), rapidText.size());
      benchmark::DoNotOptimize(back);
    });
    state.SetIterationTime(oursTime);
    timing.AddOurs(oursTime);
    timing.AddReference(0, nlohmannTime);
    timing.AddReference(1, rapidTime);
  }
  timing.Report(state, entries, "nlohmann", "rapidjson");
  state.counters["bytes_ours"] = static_cast<double>(ours.size());
  state.counters["bytes_nlohmann"] = static_cast<double>(nlohmannText.size());
  state.counters["bytes_rapidjson"] = static_cast<double>(rapidText.size());
}

// Argument: the number of entries of the table (240 and 715 give a 10 KB and a 30 KB text).
BENCHMARK(BM_JsonEncode)
    ->Arg(240)
    ->Arg(715)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("entries")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonDecode)
    ->Arg(240)
    ->Arg(715)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("entries")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
