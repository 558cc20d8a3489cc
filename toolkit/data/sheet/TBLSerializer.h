#pragma once
// The sheet text read into records. ITBLSerializer: JSON text to rows. TBLSerializerDefaultLit: the
// serializer of the program, on nlohmann-json's event reader. SheetSerializeDesc: one sheet to read and
// its row class. TBLSheetRows: one sheet's rows by id, in data order. TBLStringExt: sheet names.
//
// The text is one JSON object; each member is a sheet (its name may carry a range after "!", which
// is dropped) whose value is an array of row objects, column name to cell. Members are taken in text
// order; a sheet without a description is skipped. Each row becomes a new record of the row class:
// every member whose name is a column (exact case) is set from the cell's text through the converter.
// A cell's text is a string's characters, an integer's digits, another number's invariant text with
// 15 digits (3.0 gives "3"), "True" or "False"; null, list and object cells give the empty text. The
// row's id is the text of the last id member (its name "id" in any case) in member order whose value
// is not Null, else the row's position ("0", "1", ...); a repeated column takes its last cell.
// Invariants: a sheet whose description names no row class (TargetType null) reads as empty; the
// reader never recurses on the text, so nesting costs no stack. Nothing is kept between calls.
// Ownership: the result owns its records (shared pointers, handed out to the callers of GetSheet).
// Failures: a text that is not JSON, not an object of arrays of row objects, or that repeats a row id
// within a sheet raises TBLFormatError and gives no result at all. Cells that do not parse give
// defaults silently. GetCleanSheetName writes the engine message "NoNeed" for a name without "!".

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
  // Without a converter it writes the engine message "[TBLSerializerDefaultLit] Creating default
  // converter 'TBLConverterDefault' ..." and uses the converter the package has, TBLConverterAOT.
  explicit TBLSerializerDefaultLit(std::shared_ptr<const ITBLConverter> converter);

  TBLSheetData Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                           std::string_view szData) override;

 private:
  std::shared_ptr<const ITBLConverter> _converter;
};

class TBLStringExt {
 public:
  // The text before the first "!"; a name without one comes back unchanged, after the engine message
  // "NoNeed".
  static std::string_view GetCleanSheetName(std::string_view str);
};

}  // namespace RQTools
