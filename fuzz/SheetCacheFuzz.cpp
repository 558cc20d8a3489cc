// Fuzz target of the sheet cache reader: the bytes of a "TBL.bin" (JSON text in UTF-16LE) read into
// records for a fixed sheet list. Any input either gives rows or raises TBLFormatError; the rows only
// belong to listed sheets, are records of the sheet's class, and have ids unique within their sheet.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/sheet/TBLSerializer.h"

namespace SheetFuzz {

RQ_ENUM(SheetFuzz, EKind, int, Small, Large)

// One member of every kind the converter has.
class RowTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(SheetFuzz, RowTBL)

 public:
  std::string Id;
  bool Flag = false;
  std::int16_t Short = 0;
  std::uint16_t UShort = 0;
  int Int = 0;
  unsigned UInt = 0;
  std::int64_t Long = 0;
  std::uint64_t ULong = 0;
  float Float = 0;
  double Double = 0;
  std::string Text;
  EKind Kind = EKind::Small;
  std::vector<int> Ints;
  std::vector<std::string> Texts;
  std::vector<EKind> Kinds;
  std::array<float, 3> Floats{};
};
RQ_TBL_ROW(RowTBL, (Id), Flag, Short, UShort, Int, UInt, Long, ULong, Float, Double, Text, Kind, Ints, Texts,
           Kinds, Floats)

}  // namespace SheetFuzz

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Platform::Headless::ClearConsole();  // the reader's "NoNeed" lines would pile up in the recorder
  const std::string text = RQTools::FromUtf16LeBytes(std::span(data, size));
  const std::shared_ptr<const RQTools::TBLRowType> type = RQTools::TBLRowTypes::Of<SheetFuzz::RowTBL>();
  const std::vector<RQTools::SheetSerializeDesc> descs = {
      {"Settings", type}, {"Levels", type}, {"Unknown", nullptr}};
  RQTools::TBLSerializerDefaultLit serializer(std::make_shared<RQTools::TBLConverterAOT>());
  RQTools::TBLSheetData sheets;
  try {
    sheets = serializer.Deserialize(descs, text);
  } catch (const RQTools::TBLFormatError&) {
    return 0;
  }
  for (const auto& [name, rows] : sheets) {
    Check(name == "Settings" || name == "Levels" || name == "Unknown");
    if (name == "Unknown") Check(rows.Empty());
    std::set<std::string> ids;
    for (const auto& [id, row] : rows) {
      Check(!id.empty());
      Check(ids.insert(id).second);
      Check(dynamic_cast<const SheetFuzz::RowTBL*>(row.get()) != nullptr);
      Check(rows.Find(id) != nullptr && rows.Find(id)->get() == row.get());
    }
  }
  return 0;
}
