#include "toolkit/data/sheet/TBLSerializer.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/device/Console.h"
#include "toolkit/core/value/NumberText.h"

namespace RQTools {

// --- Rows and names -----------------------------------------------------------------------------

bool TBLSheetRows::Add(std::string id, std::shared_ptr<BaseTBL> row) {
  const auto [it, added] = m_Index.try_emplace(id, m_Rows.size());
  if (!added) return false;
  m_Rows.emplace_back(std::move(id), std::move(row));
  return true;
}

const std::shared_ptr<BaseTBL>* TBLSheetRows::Find(std::string_view id) const {
  const auto it = m_Index.find(std::string(id));
  return it == m_Index.end() ? nullptr : &m_Rows[it->second].second;
}

std::string_view TBLStringExt::GetCleanSheetName(std::string_view str) {
  const std::size_t bang = str.find('!');
  if (bang != std::string_view::npos) return str.substr(0, bang);
  Platform::Console::Write(Platform::ELogLevel::Plain, "NoNeed");
  return str;
}

// --- Reading ------------------------------------------------------------------------------------

namespace {

using Json = nlohmann::json;

bool IsIdName(std::string_view name) noexcept {
  return name.size() == 2 && (name[0] == 'i' || name[0] == 'I') && (name[1] == 'd' || name[1] == 'D');
}

// The members of one row class by column name, and which of them are id members.
struct MemberLookup {
  std::unordered_map<std::string_view, std::size_t> byName;
  std::vector<int> idSlot;  // per member: its place among the id members, or -1
  std::size_t idMembers = 0;

  explicit MemberLookup(const TBLRowType& type) {
    for (std::size_t i = 0; i < type.Members.size(); ++i) {
      byName.insert_or_assign(std::string_view(type.Members[i].Name), i);
      idSlot.push_back(IsIdName(type.Members[i].Name) ? static_cast<int>(idMembers++) : -1);
    }
  }
};

// The event reader: nlohmann-json walks the text once and calls these in text order. The levels
// are: 1 the root object, 2 a sheet's array, 3 a row object, 4 and deeper a list or object inside a
// cell (read as the empty text and otherwise skipped), at most c_MaxCellDepth of them.
class SheetReader final : public nlohmann::json_sax<Json> {
 public:
  SheetReader(const std::vector<SheetSerializeDesc>& descs, const ITBLConverter& converter)
      : m_Descs(descs), m_Converter(converter) {}

  TBLSheetData Take() { return std::move(m_Result); }

  bool null() override { return Scalar(std::string_view()); }
  bool boolean(bool value) override { return Scalar(value ? "True" : "False"); }
  bool number_integer(number_integer_t value) override { return Scalar(IntToText(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(IntToText(value)); }
  bool number_float(number_float_t value, const string_t&) override { return Scalar(DoubleToText(value)); }
  bool string(string_t& value) override { return Scalar(value); }
  bool binary(binary_t&) override { return Scalar(std::string_view()); }

  bool start_object(std::size_t) override { return Open(true); }
  bool end_object() override {
    if (m_Level == 3) EndRow();
    --m_Level;
    return true;
  }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override {
    if (m_Level == 2) m_Table = nullptr;
    --m_Level;
    return true;
  }

  bool key(string_t& value) override {
    if (m_Level == 1 || m_Level == 3) m_Key = value;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    Fail(std::string("the sheet data is not JSON: ") + error.what());
  }

 private:
  [[noreturn]] static void Fail(const std::string& problem) { throw TBLFormatError(problem); }
  [[noreturn]] void NotARow() const { Fail("a row of the sheet '" + m_SheetName + "' is not an object"); }

  // An object or a list begins: the root, a sheet's rows, a row, or a list or object in a cell.
  bool Open(bool object) {
    switch (m_Level) {
      case 0:
        if (!object) Fail("the sheet data is not a JSON object");
        break;
      case 1:
        if (object) Fail("the member '" + m_Key + "' is not an array of rows");
        BeginSheet();
        break;
      case 2:
        if (!object) NotARow();
        BeginRow();
        break;
      case 3:
        Cell(std::string_view());
        break;
      default:
        if (m_Level - 3 >= static_cast<int>(TBLSerializerDefaultLit::c_MaxCellDepth))
          Fail("a cell of the sheet '" + m_SheetName + "' nests deeper than " +
               std::to_string(TBLSerializerDefaultLit::c_MaxCellDepth) + " levels");
        break;
    }
    ++m_Level;
    return true;
  }

  bool Scalar(std::string_view text) {
    switch (m_Level) {
      case 0:
        Fail("the sheet data is not a JSON object");
      case 1:
        Fail("the member '" + m_Key + "' is not an array of rows");
      case 2:
        NotARow();
      case 3:
        Cell(text);
        break;
      default:
        break;
    }
    return true;
  }

  void BeginSheet() {
    m_SheetName = m_Key;
    m_Table = nullptr;
    m_Type = nullptr;
    m_Lookup = nullptr;
    m_Position = 0;
    const std::string_view clean = TBLStringExt::GetCleanSheetName(m_SheetName);
    const SheetSerializeDesc* desc = nullptr;
    for (const SheetSerializeDesc& candidate : m_Descs) {
      if (candidate.SheetName == clean) {
        desc = &candidate;
        break;
      }
    }
    if (desc == nullptr) return;  // not listed: its rows are checked and dropped
    m_Table = &m_Result.try_emplace(std::string(clean)).first->second;
    m_Type = desc->TargetType.get();
    if (m_Type == nullptr) return;  // no row class: the sheet reads as empty
    auto found = m_Lookups.find(m_Type);
    if (found == m_Lookups.end()) found = m_Lookups.emplace(m_Type, MemberLookup(*m_Type)).first;
    m_Lookup = &found->second;
  }

  void BeginRow() {
    m_Record = m_Type != nullptr && m_Table != nullptr ? m_Type->Create() : nullptr;
    if (m_Lookup != nullptr) m_Ids.assign(m_Lookup->idMembers, std::nullopt);
  }

  void Cell(std::string_view text) {
    if (m_Record == nullptr) return;
    const auto member = m_Lookup->byName.find(std::string_view(m_Key));
    if (member == m_Lookup->byName.end()) return;
    const TBLMember& described = m_Type->Members[member->second];
    const Value value = m_Converter.Convert(text, *described.Type);
    described.Set(*m_Record, value);
    const int slot = m_Lookup->idSlot[member->second];
    if (slot >= 0) {
      std::optional<std::string>& id = m_Ids[static_cast<std::size_t>(slot)];
      id = value.IsNull() ? std::nullopt : std::optional<std::string>(value.ToString());
    }
  }

  void EndRow() {
    const std::size_t position = m_Position++;
    if (m_Record == nullptr) return;
    std::string id;
    for (auto it = m_Ids.rbegin(); it != m_Ids.rend(); ++it) {
      if (it->has_value()) {
        id = **it;  // the last id member with a value wins, as each one set replaces the one before
        break;
      }
    }
    if (id.empty()) id = std::to_string(position);
    if (!m_Table->Add(id, std::move(m_Record)))
      Fail("the sheet '" + m_SheetName + "' holds the row id '" + id + "' twice");
    m_Record = nullptr;
  }

  const std::vector<SheetSerializeDesc>& m_Descs;
  const ITBLConverter& m_Converter;
  TBLSheetData m_Result;
  std::unordered_map<const TBLRowType*, MemberLookup> m_Lookups;

  int m_Level = 0;
  std::string m_Key;  // the last member name at the root or in a row
  std::string m_SheetName;
  TBLSheetRows* m_Table = nullptr;  // the listed sheet being read, else null
  const TBLRowType* m_Type = nullptr;
  const MemberLookup* m_Lookup = nullptr;
  std::size_t m_Position = 0;
  std::shared_ptr<BaseTBL> m_Record;
  std::vector<std::optional<std::string>> m_Ids;
};

}  // namespace

TBLSerializerDefaultLit::TBLSerializerDefaultLit(std::shared_ptr<const ITBLConverter> converter)
    : _converter(std::move(converter)) {
  if (_converter != nullptr) return;
  Platform::Console::Write(Platform::ELogLevel::Plain,
                           "[TBLSerializerDefaultLit] Creating default converter 'TBLConverterDefault' ...");
  _converter = std::make_shared<TBLConverterAOT>();
}

TBLSheetData TBLSerializerDefaultLit::Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                                                  std::string_view szData) {
  SheetReader reader(sheetDesc, *_converter);
  Json::sax_parse(szData.begin(), szData.end(), &reader);
  return reader.Take();
}

}  // namespace RQTools
