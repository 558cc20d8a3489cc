// The start-up sheet load: the sheet text read into records (TBLAsset::DeserializeData, every cell
// converted and set on a new record) against nlohmann's event reader doing the same job in this file:
// the same text, the same row classes and cell conversion (TBLConverterAOT and the registered member
// setters), the same row ids, into the same sheet table; a handler of plain member functions that finds
// each column's member at its key. Both results are checked once, untimed, to hold the same records.
// - BM_SheetLoadShipped, the headline: the game's own sheet data, as the baked text of content/'s
//   Tablino/TBL asset (read through the content reader) with the game's row classes.
// - BM_SheetLoad, the scale lines: 7 sheets of 100 rows and 20 columns, the compact text a server sends
//   and the pretty-printed one of the cache file.
// Each iteration times both in turns after an untimed run of each (bench/PairedTiming.h). Counters:
// ours_ns and nlohmann_ns per row, x_nlohmann = the event reader's time over ours (above 1: ours is
// faster), bytes of the text and rows.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/PairedTiming.h"
#include "game/data/CameraTBL.h"
#include "game/data/EcoGestureTBL.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/SettingsTBL.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/map/LevelDesignTBL.h"
#include "game/play/MapMenuSoundifierTBL.h"
#include "platform/content/ContentFile.h"
#include "toolkit/core/value/JsonHelper.h"
#include "toolkit/core/value/NumberText.h"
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

std::shared_ptr<RQTools::TBLAsset> GeneratedAsset(bool pretty) {
  RQTools::TBLAssetFields fields;
  for (int s = 0; s < c_Sheets; ++s)
    fields.Sheets.emplace_back("Sheet" + std::to_string(s), "SheetBench.LevelTBL");
  fields.VersionId = "bench";
  fields.CachedJsonData = SheetText(pretty);
  return std::make_shared<RQTools::TBLAsset>(std::move(fields));
}

// The game's asset, read from content/ as the program's content folder reads it; null when it cannot be.
std::shared_ptr<RQTools::TBLAsset> ShippedAsset(std::string& fault) {
  std::ifstream file(RQ_CONTENT_DIR "/Tablino/TBL.asset.json", std::ios::binary);
  if (!file) {
    fault = "no " RQ_CONTENT_DIR "/Tablino/TBL.asset.json";
    return nullptr;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  RQTools::TBLAsset::RegisterReader();
  auto asset = std::dynamic_pointer_cast<RQTools::TBLAsset>(Platform::ContentFile::ReadAsset(text, fault));
  if (asset == nullptr && fault.empty()) fault = "the asset is no sheet-data asset";
  return asset;
}

// --- The reference: nlohmann's event reader --------------------------------------------------------------

// Builds the sheet table from the parse events. Levels: 1 the root object, 2 a sheet's rows, 3 a row,
// 4 and deeper a list or an object inside a cell (the cell reads as the empty text). A text that is not
// sheet data, or repeats an id in a sheet, stops the parse (sax_parse gives false).
class RecordSax {
 public:
  using Json = nlohmann::json;

  RecordSax(const std::vector<RQTools::TBLSheetDesc>& sheets, const RQTools::ITBLConverter& converter)
      : m_Converter(converter) {
    m_Sheets.reserve(sheets.size());
    for (const RQTools::TBLSheetDesc& sheet : sheets)
      m_Sheets.push_back({sheet.SheetName(), RQTools::TBLRowTypes::Find(sheet.TargetClass())});
  }

  RQTools::TBLSheetData Take() { return std::move(m_Result); }

  bool null() { return Scalar({}); }
  bool boolean(bool value) { return Scalar(value ? "True" : "False"); }
  bool number_integer(Json::number_integer_t value) {
    char text[RQTools::c_IntTextCapacity];
    return Scalar({text, RQTools::IntToChars(text, value)});
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    char text[24];
    return Scalar({text, std::to_chars(text, text + sizeof(text), value).ptr});
  }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    char text[RQTools::c_DoubleTextCapacity];
    return Scalar({text, RQTools::DoubleToChars(text, value).end});
  }
  bool string(Json::string_t& value) { return Scalar(value); }
  bool binary(Json::binary_t&) { return Scalar({}); }

  bool key(Json::string_t& name) {
    if (m_Level == 1) {
      m_SheetName = name;
    } else if (m_Level == 3 && m_Members != nullptr) {
      const auto found = m_Members->byName.find(std::string_view(name));
      m_Member = found == m_Members->byName.end() ? -1 : static_cast<int>(found->second);
    }
    return true;
  }

  bool start_object(std::size_t) {
    if (m_Level == 1) return false;  // a sheet that is not an array
    if (m_Level == 2) BeginRow();
    if (m_Level == 3) Cell({});
    ++m_Level;
    return true;
  }
  bool end_object() {
    if (m_Level == 3 && !EndRow()) return false;
    --m_Level;
    return true;
  }
  bool start_array(std::size_t) {
    if (m_Level == 0 || m_Level == 2) return false;  // a root or a row that is not an object
    if (m_Level == 1) BeginSheet();
    if (m_Level == 3) Cell({});
    ++m_Level;
    return true;
  }
  bool end_array() {
    --m_Level;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  struct Sheet {
    std::string name;
    std::shared_ptr<const RQTools::TBLRowType> type;
  };
  // A row class's members by column name, and each id member's place among them.
  struct Members {
    std::unordered_map<std::string_view, std::size_t> byName;
    std::vector<int> idSlot;
    std::size_t ids = 0;
  };

  bool Scalar(std::string_view text) {
    if (m_Level != 3) return m_Level > 3;  // a scalar as the root, a sheet or a row
    Cell(text);
    return true;
  }

  void BeginSheet() {
    m_Rows = nullptr;
    m_Type = nullptr;
    m_Members = nullptr;
    m_Position = 0;
    const std::string_view clean = std::string_view(m_SheetName).substr(0, m_SheetName.find('!'));
    const Sheet* sheet = nullptr;
    for (const Sheet& candidate : m_Sheets) {
      if (candidate.name == clean) {
        sheet = &candidate;
        break;
      }
    }
    if (sheet == nullptr) return;
    m_Rows = &m_Result.try_emplace(std::string(clean)).first->second;
    m_Type = sheet->type.get();
    if (m_Type == nullptr) return;
    auto [found, added] = m_MembersOf.try_emplace(m_Type);
    if (added) {
      for (std::size_t i = 0; i < m_Type->Members.size(); ++i) {
        const std::string& name = m_Type->Members[i].Name;
        found->second.byName.insert_or_assign(std::string_view(name), i);
        const bool id = name.size() == 2 && (name[0] | 0x20) == 'i' && (name[1] | 0x20) == 'd';
        found->second.idSlot.push_back(id ? static_cast<int>(found->second.ids++) : -1);
      }
    }
    m_Members = &found->second;
  }

  void BeginRow() {
    m_Member = -1;
    m_Record = m_Type != nullptr ? m_Type->Create() : nullptr;
    if (m_Members != nullptr) m_Ids.assign(m_Members->ids, std::nullopt);
  }

  void Cell(std::string_view text) {
    if (m_Record == nullptr || m_Member < 0) return;
    const auto member = static_cast<std::size_t>(m_Member);
    const RQTools::TBLMember& described = m_Type->Members[member];
    const RQTools::Value value = m_Converter.Convert(text, *described.Type);
    described.Set(*m_Record, value);
    if (const int slot = m_Members->idSlot[member]; slot >= 0)
      m_Ids[static_cast<std::size_t>(slot)] = value.IsNull() ? std::nullopt : std::optional(value.ToString());
  }

  bool EndRow() {
    const std::size_t position = m_Position++;
    if (m_Record == nullptr) return true;
    std::string id;
    for (auto it = m_Ids.rbegin(); it != m_Ids.rend(); ++it) {
      if (it->has_value()) {
        id = std::move(**it);
        break;
      }
    }
    if (id.empty()) id = std::to_string(position);
    return m_Rows->Add(std::move(id), std::move(m_Record));
  }

  const RQTools::ITBLConverter& m_Converter;
  std::vector<Sheet> m_Sheets;
  std::unordered_map<const RQTools::TBLRowType*, Members> m_MembersOf;
  RQTools::TBLSheetData m_Result;

  int m_Level = 0;
  std::string m_SheetName;
  RQTools::TBLSheetRows* m_Rows = nullptr;
  const RQTools::TBLRowType* m_Type = nullptr;
  const Members* m_Members = nullptr;
  int m_Member = -1;
  std::size_t m_Position = 0;
  std::shared_ptr<RQTools::BaseTBL> m_Record;
  std::vector<std::optional<std::string>> m_Ids;
};

std::optional<RQTools::TBLSheetData> SaxLoad(const std::vector<RQTools::TBLSheetDesc>& sheets,
                                             const RQTools::ITBLConverter& converter, const std::string& text) {
  RecordSax sax(sheets, converter);
  if (!nlohmann::json::sax_parse(text, &sax)) return std::nullopt;
  return sax.Take();
}

// --- The same records ------------------------------------------------------------------------------------

// Whether two records are both of T and hold the same Skip flag and members.
template <class T, class... M>
bool SameFields(const RQTools::BaseTBL& a, const RQTools::BaseTBL& b, M T::*... members) {
  const T* x = dynamic_cast<const T*>(&a);
  const T* y = dynamic_cast<const T*>(&b);
  return x != nullptr && y != nullptr && x->Skip == y->Skip && ((x->*members == y->*members) && ...);
}

bool SameRecord(const RQTools::BaseTBL& a, const RQTools::BaseTBL& b) {
  using namespace DEZuri;
  if (dynamic_cast<const LevelTBL*>(&a) != nullptr)
    return SameFields<LevelTBL>(a, b, &LevelTBL::Id, &LevelTBL::Name, &LevelTBL::Scene, &LevelTBL::Time,
                                &LevelTBL::Speed, &LevelTBL::Zoom, &LevelTBL::Weight, &LevelTBL::Count,
                                &LevelTBL::Order, &LevelTBL::Score, &LevelTBL::Seed, &LevelTBL::Locked,
                                &LevelTBL::Bonus, &LevelTBL::Tier, &LevelTBL::Objectives, &LevelTBL::Range,
                                &LevelTBL::Color, &LevelTBL::Tags, &LevelTBL::Rewards, &LevelTBL::Text);
  if (dynamic_cast<const LevelDesignTBL*>(&a) != nullptr)
    return SameFields<LevelDesignTBL>(a, b, &LevelDesignTBL::Map, &LevelDesignTBL::Tutorial,
                                      &LevelDesignTBL::CheatOnly, &LevelDesignTBL::UnlockCharacterCount,
                                      &LevelDesignTBL::UnlockGestureCount, &LevelDesignTBL::StartCamPosition,
                                      &LevelDesignTBL::StartCamMove);
  if (dynamic_cast<const SettingsTBL*>(&a) != nullptr)
    return SameFields<SettingsTBL>(a, b, &SettingsTBL::AirportVoucherUnlockCount,
                                   &SettingsTBL::TutorialInfoDisplayTime, &SettingsTBL::TutorialInfoHeartBeatTime,
                                   &SettingsTBL::FillerColorFirstPlay, &SettingsTBL::FillerColorReplay);
  if (dynamic_cast<const MonetizationTBL*>(&a) != nullptr)
    return SameFields<MonetizationTBL>(a, b, &MonetizationTBL::RateGameFrequency,
                                       &MonetizationTBL::RateGameDefaultValue,
                                       &MonetizationTBL::RateGameStoreThreshold);
  if (dynamic_cast<const SoundVolumeTBL*>(&a) != nullptr)
    return SameFields<SoundVolumeTBL>(a, b, &SoundVolumeTBL::Harvest, &SoundVolumeTBL::Fire,
                                      &SoundVolumeTBL::MapMoveTo, &SoundVolumeTBL::MapSelected,
                                      &SoundVolumeTBL::Solar, &SoundVolumeTBL::Poo,
                                      &SoundVolumeTBL::EcoCitizenComplete, &SoundVolumeTBL::Bin);
  if (dynamic_cast<const CameraTBL*>(&a) != nullptr)
    return SameFields<CameraTBL>(a, b, &CameraTBL::KeyboardPanSpeed, &CameraTBL::KeyboardPinchSpeed,
                                 &CameraTBL::MouseRollPinchSpeed, &CameraTBL::SmartphonePinchSpeed,
                                 &CameraTBL::PinchDistanceStrength, &CameraTBL::PinchDistanceInfluence,
                                 &CameraTBL::ColliderSizeMin, &CameraTBL::OrthoSizeMinGap,
                                 &CameraTBL::MoveToMapZoomMu, &CameraTBL::MoveToObjectiveZoomMu,
                                 &CameraTBL::MoveToMinTime, &CameraTBL::SnifferMoveMus,
                                 &CameraTBL::SnifferRandomOffset, &CameraTBL::SnifferMoveTime);
  if (dynamic_cast<const MapMenuSoundifierTBL*>(&a) != nullptr)
    return SameFields<MapMenuSoundifierTBL>(a, b, &MapMenuSoundifierTBL::Volume, &MapMenuSoundifierTBL::StartTime,
                                            &MapMenuSoundifierTBL::FirstCharacterSounds,
                                            &MapMenuSoundifierTBL::EcoGestures, &MapMenuSoundifierTBL::Characters,
                                            &MapMenuSoundifierTBL::TimeRange);
  if (dynamic_cast<const EcoGestureTBL*>(&a) != nullptr)
    return SameFields<EcoGestureTBL>(a, b, &EcoGestureTBL::Gesture);
  return false;  // a class this check does not know
}

// The same sheets, each with the same ids in the same order and the same records.
bool SameSheets(const RQTools::TBLSheetData& a, const RQTools::TBLSheetData& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, rows] : a) {
    const auto other = b.find(name);
    if (other == b.end() || other->second.Count() != rows.Count()) return false;
    for (std::size_t k = 0; k < rows.Count(); ++k) {
      const auto& [id, row] = rows.Rows()[k];
      const auto& [otherId, otherRow] = other->second.Rows()[k];
      if (id != otherId || !SameRecord(*row, *otherRow)) return false;
    }
  }
  return true;
}

std::size_t RowCount(const RQTools::TBLSheetData& data) {
  std::size_t rows = 0;
  for (const auto& entry : data)
    rows += entry.second.Count();
  return rows;
}

// --- The benchmarks --------------------------------------------------------------------------------------

void LoadBench(benchmark::State& state, const std::shared_ptr<RQTools::TBLAsset>& asset, std::size_t rowsExpected) {
  const auto converter = std::make_shared<RQTools::TBLConverterAOT>();
  asset->Init({}, std::make_shared<RQTools::TBLSerializerDefaultLit>(converter));
  const std::string text = asset->CachedJsonData();
  {
    asset->DeserializeData(text);
    const std::optional<RQTools::TBLSheetData> reference = SaxLoad(asset->Sheets(), *converter, text);
    if (!asset->CachedData() || RowCount(*asset->CachedData()) != rowsExpected) {
      state.SkipWithError("the sheets were not read whole");
      return;
    }
    if (!reference || !SameSheets(*asset->CachedData(), *reference)) {
      state.SkipWithError("the event reader did not build the same records");
      return;
    }
  }

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double ours = Bench::WarmSecondsOf([&] { benchmark::DoNotOptimize(asset->DeserializeData(text)); });
    const double sax = Bench::WarmSecondsOf([&] {
      std::optional<RQTools::TBLSheetData> rows = SaxLoad(asset->Sheets(), *converter, text);
      benchmark::DoNotOptimize(rows);
    });
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    timing.AddReference(0, sax);
  }
  timing.Report(state, static_cast<double>(rowsExpected), "nlohmann");
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["rows"] = static_cast<double>(rowsExpected);
}

void BM_SheetLoadShipped(benchmark::State& state) {
  std::string fault;
  const std::shared_ptr<RQTools::TBLAsset> asset = ShippedAsset(fault);
  if (asset == nullptr) {
    state.SkipWithError(("the shipped sheet data cannot be read: " + fault).c_str());
    return;
  }
  // Every row of the baked text's listed sheets.
  std::size_t rows = 0;
  const nlohmann::json baked = nlohmann::json::parse(asset->CachedJsonData());
  for (const RQTools::TBLSheetDesc& sheet : asset->Sheets())
    if (baked.contains(sheet.SheetName())) rows += baked[sheet.SheetName()].size();
  LoadBench(state, asset, rows);
}
BENCHMARK(BM_SheetLoadShipped)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SheetLoad(benchmark::State& state) {
  LoadBench(state, GeneratedAsset(state.range(0) != 0), static_cast<std::size_t>(c_Sheets) * c_Rows);
}
BENCHMARK(BM_SheetLoad)->ArgName("pretty")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace SheetBench
