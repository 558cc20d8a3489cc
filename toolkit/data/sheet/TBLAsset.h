#pragma once
// TBLAsset: the sheet-data asset "Tablino/TBL": the editor's settings (server, spreadsheet, sheets,
// version id, baked JSON text), the device cache and the pull. TBLSheetDesc: one listed sheet. The
// cache (docs/formats/sheet-data.md) is described at Init.
// Invariants: the rows in use always hold every listed sheet whose row class is known: a cache that
// cannot be read, is not sheet data or lacks such a sheet gives an engine error, and the baked text
// is used and written back to the cache; a pull answer is read into a fresh result first and replaces
// rows, cache (and, when caching, the baked text) only once it is whole, else changes nothing.
// Ownership: a resource; TBL works on its own copy. Rows are shared with the lists handed out. An
// asynchronous pull that ends after its asset is gone only calls the completion, with false.
// Failures: engine console lines (warnings: unknown sheets and ids; errors: cache, pulls). Raised:
// TBLFormatError for text that is not sheet data (or repeats a row id), TBLTypeError for rows asked
// for as another class. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/device/Console.h"
#include "platform/resources/Resources.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLSerializer.h"

namespace RQTools {

// A sheet's rows asked for as a class they are not.
class TBLTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBLSheetDesc {
 public:
  RQ_NESTED_ENUM(RQTools.TBLSheetDesc, Dimension, int, Rows = 0, Columns = 1)

  TBLSheetDesc() = default;
  TBLSheetDesc(std::string sheetName, std::string targetClass, Dimension majorDimension = Dimension::Rows)
      : _sheetName(std::move(sheetName)),
        _targetClass(std::move(targetClass)),
        _majorDimension(majorDimension) {}

  const std::string& SheetName() const noexcept { return _sheetName; }
  const std::string& TargetClass() const noexcept { return _targetClass; }
  Dimension MajorDimension() const noexcept { return _majorDimension; }

 private:
  std::string _sheetName;
  std::string _targetClass;
  Dimension _majorDimension = Dimension::Rows;
};

// The five fields set in the editor.
struct TBLAssetFields {
  std::string ServerURL;
  std::string SpreadsheetId;
  std::vector<TBLSheetDesc> Sheets;
  std::string VersionId;
  std::string CachedJsonData;
};

class TBLAsset : public Platform::Resource {
  RQ_TYPE_NAME(RQTools, TBLAsset)

 public:
  using OnPulled = std::function<void(bool success)>;

  static constexpr std::string_view c_SaveName = "TBL.bin";
  static constexpr std::string_view c_VersionId = "Version.bin";
  static constexpr std::string_view c_CacheFolder = "TBL";
  // The resource path of the program's asset, and the type name its ".asset.json" file gives.
  static constexpr std::string_view c_ResourcePath = "Tablino/TBL";

  explicit TBLAsset(TBLAssetFields fields = {});
  TBLAsset(const TBLAsset& other);
  TBLAsset& operator=(const TBLAsset&) = delete;

  // --- Start-up -----------------------------------------------------------------------------------
  // On consoles, and while the engine is not playing, no file is read or written. Cache writes are
  // crash-safe; a failed one is an engine error and nothing more. The cache is the folder "TBL" of the
  // persistent data folder: "TBL.bin" (the JSON text, UTF-16LE without byte-order mark) and "Version.bin"
  // (the version id of the baked text it started from, ASCII, no line break). Init takes the baked text,
  // copies it into the cache on the first run and whenever the version id changed, and otherwise reads the
  // cache (so earlier pulls stay in use). Keeps both (no serializer: an engine message and a default one),
  // chooses the text (InitJsonSave, with the cache guard) and reads it (DeserializeData).
  bool Init(Platform::ScriptRef parent, std::shared_ptr<ITBLSerializer> serializer);
  void InitJsonSave();
  bool NeedJsonSave();
  void LoadSave();
  // SaveData and SaveVersionID log on Error for an empty text or version id.
  void SaveData(std::string_view data);
  void SaveVersionID();
  static std::string GetCacheFilePath(bool addFileName, std::string_view filename = {});
  static void DeleteFile(std::string_view filename);
  static void ClearSaves();

  // Reads `data` into the rows in use: false for an empty text or without a serializer (with an
  // engine warning); raises TBLFormatError.
  bool DeserializeData(std::string_view data);

  // --- Pulls --------------------------------------------------------------------------------------
  bool PullData(OnPulled onCompleted);
  bool PullData(bool cache, bool deserialize, OnPulled onCompleted);
  bool PullDataAndCache(std::string versionId);
  void SetVersionId(std::string versionId);
  // The request data: each listed sheet as "<name>:<Rows|Columns>", joined by ",".
  std::string RequestData() const;

  // --- Rows ---------------------------------------------------------------------------------------
  // Every row of the sheet in data order (Skip rows included); empty without data, and with an
  // engine warning for an unknown sheet.
  template <class T>
  std::vector<std::shared_ptr<T>> GetSheet(std::string_view sheet) const;
  // The row of that id (engine warnings for an unknown sheet or id), or of that position; null when
  // there is none.
  template <class T>
  std::shared_ptr<T> GetFromSheet(std::string_view id, std::string_view sheet) const;
  template <class T>
  std::shared_ptr<T> GetFromSheet(int index, std::string_view sheet) const;

  // --- Fields -------------------------------------------------------------------------------------
  const std::string& ServerURL() const noexcept { return _serverURL; }
  const std::string& SpreadsheetId() const noexcept { return _spreadsheetId; }
  const std::vector<TBLSheetDesc>& Sheets() const noexcept { return _sheets; }
  const std::string& VersionId() const noexcept { return _versionId; }
  const std::string& CachedJsonData() const noexcept { return _cachedJsonData; }
  const std::optional<std::string>& SavedJsonData() const noexcept { return _savedJsonData; }
  const std::optional<TBLSheetData>& CachedData() const noexcept { return _cachedData; }

  // Registers the reader of ".asset.json" files of the type "RQTools.TBLAsset" with the content
  // folder (Platform::DataAssetReaders), for the program's start-up and tests, before mounting.
  static void RegisterReader();

 private:
  // Rows read from `data` into a fresh result that holds every listed sheet with a known row class;
  // nullopt (and `missing` the first sheet lacking) otherwise, or for an empty text or without a
  // serializer. Raises TBLFormatError as DeserializeData does.
  std::optional<TBLSheetData> ReadSheets(std::string_view data, std::string& missing) const;
  std::vector<SheetSerializeDesc> Descriptions() const;
  const TBLSheetRows* FindSheet(std::string_view sheet, std::string_view operation) const;
  void OnAnswer(bool cache, bool deserialize, bool success, const std::string& text,
                const OnPulled& onCompleted);
  // Replaces a cache file with `bytes`; a failure is an engine error.
  static void WriteCacheFile(std::string_view fileName, std::span<const std::uint8_t> bytes);
  template <class T>
  static std::shared_ptr<T> As(const std::shared_ptr<BaseTBL>& row, std::string_view sheet);

  std::string _serverURL;
  std::string _spreadsheetId;
  std::vector<TBLSheetDesc> _sheets;
  std::string _versionId;
  std::string _cachedJsonData;
  std::optional<std::string> _savedJsonData;
  std::optional<TBLSheetData> _cachedData;
  Platform::ScriptRef _parent;
  std::shared_ptr<ITBLSerializer> _serializer;

  // The cache text LoadSave read, and why it could not be taken (empty when it could).
  bool m_FromCache = false;
  std::string m_CacheFault;
  // Alive while this asset is: an asynchronous pull's completion checks it before touching the asset.
  std::shared_ptr<const bool> m_Alive = std::make_shared<const bool>(true);
};

// --- Templates -------------------------------------------------------------------------------------

template <class T>
std::shared_ptr<T> TBLAsset::As(const std::shared_ptr<BaseTBL>& row, std::string_view sheet) {
  std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(row);
  if (typed == nullptr && row != nullptr)
    throw TBLTypeError("the rows of the sheet '" + std::string(sheet) + "' are not of the class " +
                       std::string(FullTypeNameOf<T>()));
  return typed;
}

template <class T>
std::vector<std::shared_ptr<T>> TBLAsset::GetSheet(std::string_view sheet) const {
  std::vector<std::shared_ptr<T>> rows;
  const TBLSheetRows* found = FindSheet(sheet, "GetSheet");
  if (found == nullptr) return rows;
  rows.reserve(found->Count());
  for (const auto& [id, row] : *found)
    rows.push_back(As<T>(row, sheet));
  return rows;
}

template <class T>
std::shared_ptr<T> TBLAsset::GetFromSheet(std::string_view id, std::string_view sheet) const {
  const TBLSheetRows* found = FindSheet(sheet, "GetFromSheet");
  if (found == nullptr) return nullptr;
  const std::shared_ptr<BaseTBL>* row = found->Find(id);
  if (row == nullptr) {
    Platform::Console::Write(Platform::ELogLevel::Warning, "[TBLAsset] GetFromSheet : Cannot find the row '" +
                                                               std::string(id) + "' in the sheet '" +
                                                               std::string(sheet) + "' ...");
    return nullptr;
  }
  return As<T>(*row, sheet);
}

template <class T>
std::shared_ptr<T> TBLAsset::GetFromSheet(int index, std::string_view sheet) const {
  const std::vector<std::shared_ptr<T>> rows = GetSheet<T>(sheet);
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
  return rows[static_cast<std::size_t>(index)];
}

}  // namespace RQTools
