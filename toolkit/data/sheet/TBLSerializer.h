#pragma once
// The sheet text read into records. ITBLSerializer: JSON text to rows. TBLSerializerDefaultLit: the
// serializer of the program, on nlohmann-json's event reader. SheetSerializeDesc: one sheet to read
// and its row class. TBLSheetRows: one sheet's rows by id, in data order. TBLStringExt: sheet names.
// The text and how it is read, cell by cell: docs/formats/sheet-data.md.
// Invariants: a sheet whose description names no row class (TargetType null) reads as empty; the
// reader never recurses on the text, so nesting costs no stack. Nothing is kept between calls.
// Ownership: the result owns its records (shared pointers, handed out to the callers of GetSheet).
// Failures: a text that is not JSON, not an object of arrays of row objects, that repeats a row id
// within a sheet or has a cell nested deeper than c_MaxCellDepth raises TBLFormatError and gives no
// result at all. Cells that do not parse give defaults silently.

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLConverter.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace RQTools {

class TBLFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SheetSerializeDesc {
  std::string SheetName;
  std::shared_ptr<const TBLRowType> TargetType;  // null: no registered class
};

// One sheet's rows: id to record, in data order.
class TBLSheetRows {
 public:
  using Row = std::pair<std::string, std::shared_ptr<BaseTBL>>;

  // False (and nothing added) when the id is there already.
  bool Add(std::string id, std::shared_ptr<BaseTBL> row);
  // nullptr for an unknown id.
  const std::shared_ptr<BaseTBL>* Find(std::string_view id) const;
  std::size_t Count() const noexcept { return m_Rows.size(); }
  bool Empty() const noexcept { return m_Rows.empty(); }
  const std::vector<Row>& Rows() const noexcept { return m_Rows; }
  std::vector<Row>::const_iterator begin() const noexcept { return m_Rows.begin(); }
  std::vector<Row>::const_iterator end() const noexcept { return m_Rows.end(); }

 private:
  std::vector<Row> m_Rows;
  std::unordered_map<std::string, std::size_t> m_Index;
};

// Sheet name to its rows.
using TBLSheetData = std::map<std::string, TBLSheetRows, std::less<>>;

class ITBLSerializer {
 public:
  virtual ~ITBLSerializer() = default;
  virtual TBLSheetData Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                                   std::string_view szData) = 0;
};

class TBLSerializerDefaultLit final : public ITBLSerializer {
  RQ_TYPE_NAME(RQTools, TBLSerializerDefaultLit)

 public:
  // How deep the lists and objects of one cell may nest: a cell `[[1]]` is two levels deep.
  static constexpr std::size_t c_MaxCellDepth = 64;

  // Without a converter it writes an engine message and uses the converter the package has,
  // TBLConverterAOT.
  explicit TBLSerializerDefaultLit(std::shared_ptr<const ITBLConverter> converter);

  // Members are taken in text order, a sheet without a description skipped; each row becomes a new
  // record whose members named after a column (exact case) are set from the cell's text through the
  // converter. The row's id is its last non-Null "id" member (any case), else its position.
  TBLSheetData Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                           std::string_view szData) override;

 private:
  std::shared_ptr<const ITBLConverter> _converter;
};

class TBLStringExt {
 public:
  // The text before the first "!" (a range after it is dropped); a name without one comes back
  // unchanged, after an engine message.
  static std::string_view GetCleanSheetName(std::string_view str);
};

}  // namespace RQTools
