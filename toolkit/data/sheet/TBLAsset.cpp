/*
 * Holds the text and the parsed rows of a set of sheets and moves them between the baked asset, a
 * cache on disk and the server. Init settles on the baked or the cached text and parses it; a pull
 * checks the answer against the sheet list before it replaces anything. _cachedJsonData is the
 * baked text, _savedJsonData the one chosen for use, and _cachedData the rows. LoadSave reports to
 * Init through m_FromCache and m_CacheFault. The last part builds an asset from the fields of a
 * content file.
 */
#include "toolkit/data/sheet/TBLAsset.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/content/DataAssetReaders.h"
#include "platform/device/Application.h"
#include "toolkit/core/engine/Misc.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/JsonHelper.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/io/IO.h"
#include "toolkit/data/sheet/TBLFetchRequest.h"

namespace RQTools {

namespace {

using Platform::ELogLevel;

void EngineLog(ELogLevel level, const std::string& text) {
  Platform::Console::Write(level, text);
}

void ReportEmptySave() {
  RQLog::Log(LogCategory::c_Error, "Failed to convert save to JSON file");
}

// Files are touched only while the engine plays and not on a console.
bool CacheInUse() {
  return Platform::Application::IsPlaying() && !Misc::IsConsole();
}

}  // namespace

// Only takes the fields over; no text is parsed until Init or a pull.
TBLAsset::TBLAsset(TBLAssetFields fields)
    : _serverURL(std::move(fields.ServerURL)),
      _spreadsheetId(std::move(fields.SpreadsheetId)),
      _sheets(std::move(fields.Sheets)),
      _versionId(std::move(fields.VersionId)),
      _cachedJsonData(std::move(fields.CachedJsonData)) {}

// A copy is a new asset: it shares the rows' objects but has its own life token.
TBLAsset::TBLAsset(const TBLAsset& other)
    : Resource(other),
      _serverURL(other._serverURL),
      _spreadsheetId(other._spreadsheetId),
      _sheets(other._sheets),
      _versionId(other._versionId),
      _cachedJsonData(other._cachedJsonData),
      _savedJsonData(other._savedJsonData),
      _cachedData(other._cachedData),
      _parent(other._parent),
      _serializer(other._serializer),
      m_FromCache(other.m_FromCache),
      m_CacheFault(other.m_CacheFault) {}

// --- Start-up -----------------------------------------------------------------------------------

bool TBLAsset::Init(Platform::ScriptRef parent, std::shared_ptr<ITBLSerializer> serializer) {
  _parent = std::move(parent);
  _serializer = std::move(serializer);
  if (_serializer == nullptr) {
    EngineLog(ELogLevel::Plain,
              "[TBLAsset] Init : Initializing default TBL serializer 'TBLSerializerDefaultLit'");
    _serializer = std::make_shared<TBLSerializerDefaultLit>(nullptr);
  }
  InitJsonSave();
  // Taken when the baked text is in force: outside play, on a console, after a change of version,
  // or when there is no cache file. A file that could not be read leaves m_FromCache false but a
  // fault set, and goes on to the fallback.
  if (!m_FromCache && m_CacheFault.empty()) return DeserializeData(_savedJsonData.value_or(std::string()));

  // The cache guard: the cached text is taken only when it is whole sheet data.
  if (m_FromCache) {
    std::string missing;
    try {
      // The rows go to a local first, so a cache that fails the check leaves _cachedData
      // untouched.
      if (std::optional<TBLSheetData> rows = ReadSheets(*_savedJsonData, missing)) {
        _cachedData = std::move(*rows);
        return true;
      }
      m_CacheFault = missing.empty() ? "it holds no sheet data" : "it lacks the sheet '" + missing + "'";
    } catch (const TBLFormatError& error) {
      m_CacheFault = error.what();
    }
  }
  EngineLog(ELogLevel::Error,
            fmt::format("[TBLAsset] Init : The cache '{0}' cannot be used ({1}); the baked data "
                        "is used and written to it",
                        GetCacheFilePath(true, c_SaveName), m_CacheFault));
  // Cleared only after the message above has used the fault.
  m_FromCache = false;
  m_CacheFault.clear();
  _savedJsonData = _cachedJsonData;
  // Overwrites the bad file, so that the next start does not meet it again. An empty baked text is
  // not written.
  SaveData(_cachedJsonData);
  return DeserializeData(_cachedJsonData);
}

// Starts from the baked text and lets the cache replace it only when the stored version id matches
// or the asset has none. Pulled data thus survives restarts until the asset comes with another id,
// whose baked text then overwrites the cache.
void TBLAsset::InitJsonSave() {
  _savedJsonData = _cachedJsonData;
  m_FromCache = false;
  m_CacheFault.clear();
  if (!CacheInUse()) return;
  if (!NeedJsonSave()) {
    LoadSave();
  } else {
    // The data goes before the id: if the program stops between the two, the old id remains and
    // the next start writes the data again.
    SaveData(*_savedJsonData);
    SaveVersionID();
  }
}

// True when the baked text must replace the cache: with "7" stored and "8" in the asset, or with
// no id file, as on a first start. Without an id in the asset there is nothing to compare, so the
// cache is left in place.
bool TBLAsset::NeedJsonSave() {
  if (Misc::IsConsole()) return false;
  if (_versionId.empty()) {
    ReportEmptySave();
    return false;
  }
  const std::string path = GetCacheFilePath(true, c_VersionId);
  if (!IO::FileExists(path)) return true;
  try {
    std::string stored;
    IO::LoadFile(path, stored);
    return stored != _versionId;
  } catch (const std::exception&) {
    return true;  // an id that cannot be read differs from every id
  }
}

// Ends in one of three ways: nothing set when there is no file, a fault for a file that is
// unreadable or empty, or the decoded text with m_FromCache true.
void TBLAsset::LoadSave() {
  if (Misc::IsConsole()) return;
  const std::string path = GetCacheFilePath(true, c_SaveName);
  if (!IO::FileExists(path)) return;
  IO::RemoveStaleTemporaries(path);
  std::optional<IO::Bytes> bytes;
  try {
    IO::LoadFile(path, bytes);
  } catch (const std::exception& error) {
    m_CacheFault = error.what();
    return;
  }
  if (!bytes) return;  // nothing is read on this platform
  if (bytes->empty()) {
    m_CacheFault = "it is empty";
    return;
  }
  _savedJsonData = FromUtf16LeBytes(*bytes);
  // Set only once _savedJsonData holds the text, because Init dereferences it on the strength of
  // this flag.
  m_FromCache = true;
}

void TBLAsset::SaveData(std::string_view data) {
  if (data.empty()) {
    ReportEmptySave();
    return;
  }
  // Checked here as well as in InitJsonSave, because pulls and Init's fallback call this directly,
  // also outside play.
  if (!CacheInUse()) return;
  // The same encoding LoadSave decodes; change both together.
  const std::vector<std::uint8_t> bytes = ToUtf16LeBytes(data);
  WriteCacheFile(c_SaveName, bytes);
}

void TBLAsset::SaveVersionID() {
  if (Misc::IsConsole()) return;
  if (_versionId.empty()) {
    ReportEmptySave();
    return;
  }
  const std::vector<std::uint8_t> bytes = ToAsciiBytes(_versionId);
  WriteCacheFile(c_VersionId, bytes);
}

// A failed write is logged and goes no further: the rows and texts in memory do not depend on the
// file.
void TBLAsset::WriteCacheFile(std::string_view fileName, std::span<const std::uint8_t> bytes) {
  try {
    IO::SaveFile(GetCacheFilePath(false), std::string(fileName), bytes);
  } catch (const std::exception& error) {
    EngineLog(ELogLevel::Error, fmt::format("[TBLAsset] SaveData : Cannot write '{0}': {1}",
                                            GetCacheFilePath(true, fileName), error.what()));
  }
}

// Gives the cache folder, or with addFileName the file in it. A console gets the bare name back,
// so callers test for one before they touch a file.
std::string TBLAsset::GetCacheFilePath(bool addFileName, std::string_view filename) {
  if (Misc::IsConsole()) return std::string(filename);
  std::string path = IO::DataPath() + "/" + std::string(c_CacheFolder);
  if (addFileName) path += "/" + std::string(filename);
  return path;
}

void TBLAsset::DeleteFile(std::string_view filename) {
  if (Misc::IsConsole()) return;
  IO::DeleteFile(GetCacheFilePath(true, filename));
}

// With the id file gone too, the next start that uses the cache counts as a new version and writes
// the baked text afresh. Rows already in memory stay.
void TBLAsset::ClearSaves() {
  DeleteFile(c_SaveName);
  DeleteFile(c_VersionId);
}

// --- Reading ------------------------------------------------------------------------------------

std::vector<SheetSerializeDesc> TBLAsset::Descriptions() const {
  std::vector<SheetSerializeDesc> descs;
  descs.reserve(_sheets.size());
  for (const TBLSheetDesc& sheet : _sheets) {
    std::shared_ptr<const TBLRowType> type = TBLRowTypes::Find(sheet.TargetClass());
    if (type == nullptr)
      EngineLog(ELogLevel::Error,
                fmt::format("[TBLAsset] DeserializeData : The row class '{0}' of the sheet '{1}' "
                            "is not registered; the sheet reads as empty",
                            sheet.TargetClass(), sheet.SheetName()));
    // A sheet of an unknown class stays in the list with a null type, and ReadSheets does not
    // require it in the data.
    descs.push_back({sheet.SheetName(), std::move(type)});
  }
  return descs;
}

// The lenient read, for the baked text: unlike ReadSheets it does not ask whether every sheet is
// there.
bool TBLAsset::DeserializeData(std::string_view data) {
  if (data.empty()) return false;
  if (_serializer == nullptr) {
    EngineLog(ELogLevel::Warning, "[TBLAsset] DeserializeData : _serialized is null");
    return false;
  }
  // Assigned only after the parse returns, so an error raised by it keeps the former rows.
  _cachedData = _serializer->Deserialize(Descriptions(), data);
  return true;
}

// Parses without changing the asset, so the caller decides what to do with the rows. No value and
// an empty `missing` means there was no text or no serializer; otherwise `missing` names the first
// sheet that was not found.
std::optional<TBLSheetData> TBLAsset::ReadSheets(std::string_view data, std::string& missing) const {
  missing.clear();
  if (data.empty()) return std::nullopt;
  if (_serializer == nullptr) {
    EngineLog(ELogLevel::Warning, "[TBLAsset] DeserializeData : _serialized is null");
    return std::nullopt;
  }
  const std::vector<SheetSerializeDesc> descs = Descriptions();
  TBLSheetData rows = _serializer->Deserialize(descs, data);
  for (const SheetSerializeDesc& desc : descs) {
    // With Items and Levels listed and only Items in the data, `missing` becomes Levels and the
    // rows of Items are dropped too.
    if (desc.TargetType != nullptr && rows.find(desc.SheetName) == rows.end()) {
      missing = desc.SheetName;
      return std::nullopt;
    }
  }
  return rows;
}

// Null without a message when no data has been read yet, and with a warning when the sheet is not
// in it. The pointer leads into _cachedData, so it must not be kept across an Init or a pull.
const TBLSheetRows* TBLAsset::FindSheet(std::string_view sheet, std::string_view operation) const {
  if (!_cachedData) return nullptr;
  const auto found = _cachedData->find(sheet);
  if (found == _cachedData->end()) {
    EngineLog(ELogLevel::Warning,
              fmt::format("[TBLAsset] {0} : Cannot to find '{1}' in cached data ...", operation, sheet));
    return nullptr;
  }
  return &found->second;
}

// --- Pulls --------------------------------------------------------------------------------------

std::string TBLAsset::RequestData() const {
  // Builds a list such as Items:Rows,Levels:Columns, in the order of _sheets.
  std::string data;
  for (const TBLSheetDesc& sheet : _sheets) {
    if (!data.empty()) data += ',';
    data += fmt::format("{0}:{1}", sheet.SheetName(), EnumName(sheet.MajorDimension()));
  }
  return data;
}

bool TBLAsset::PullData(OnPulled onCompleted) {
  return PullData(false, true, std::move(onCompleted));
}

bool TBLAsset::PullData(bool cache, bool deserialize, OnPulled onCompleted) {
  EngineLog(ELogLevel::Plain, fmt::format("[TBLAsset] PullData : {0}, {1}", cache ? "Cache" : "Do not cache",
                                          deserialize ? "Deserialize" : "Do not deserialize"));
  const std::unique_ptr<TBLFetchRequest> request =
      TBLFetchRequest::Create(_serverURL, _spreadsheetId, RequestData(), _parent);
  // Here the caller learns of the failure from the result alone; onCompleted is not called.
  if (request == nullptr) return false;
  // The callback holds a bare `this`, so it must test this token before it touches a member.
  const std::weak_ptr<const bool> alive = m_Alive;
  return request->Fetch(
      [this, alive, cache, deserialize, onCompleted](bool success, const std::string& text) {
        if (alive.expired()) {
          if (onCompleted) onCompleted(false);  // the asset went while the answer was on its way
          return;
        }
        OnAnswer(cache, deserialize, success, text, onCompleted);
      });
}

void TBLAsset::OnAnswer(bool cache, bool deserialize, bool success, const std::string& text,
                        const OnPulled& onCompleted) {
  if (success) {
    std::string missing;
    // Comes before every change, so a bad answer leaves rows, texts and cache file as they were.
    // An error raised here also skips onCompleted.
    std::optional<TBLSheetData> rows = ReadSheets(text, missing);  // raises for text that is no sheet data
    if (!rows) {
      if (!missing.empty())
        EngineLog(
            ELogLevel::Error,
            fmt::format("[TBLAsset] PullData : The answer lacks the sheet '{0}'; nothing changes", missing));
      success = false;
    } else {
      const std::string formatted = JsonHelper::FormatJson(text);
      // Changes the baked text in memory only; nothing is written to disk for it.
      if (cache) _cachedJsonData = formatted;
      if (deserialize) {
        _cachedData = std::move(*rows);
        _savedJsonData = formatted;
        // The id file is left alone, so a later start with the same version id takes this text
        // from the cache.
        SaveData(formatted);
      }
    }
  }
  // Last, so the callback already finds the new rows.
  if (onCompleted) onCompleted(success);
}

// Puts the answer into the baked text and leaves the rows and the cache file alone. The new id is
// set before the fetch and stays even if that fails; an empty one keeps the present id.
bool TBLAsset::PullDataAndCache(std::string versionId) {
  if (!versionId.empty()) _versionId = std::move(versionId);
  return PullData(true, false, nullptr);
}

// Unlike PullDataAndCache this also accepts an empty id, with which NeedJsonSave reports an error
// and leaves the cache in place.
void TBLAsset::SetVersionId(std::string versionId) {
  _versionId = std::move(versionId);
}

// --- The content folder's reader ----------------------------------------------------------------

namespace {

using Json = nlohmann::ordered_json;

std::string TextField(const Platform::FieldValue& value, const std::string& name) {
  const std::string* text = std::get_if<std::string>(&value);
  if (text == nullptr) throw std::invalid_argument("the field " + name + " is a text");
  return *text;
}

// Strict on purpose of the format: an unknown member or one of the wrong kind raises an error
// instead of being passed over. Only _majorDimension may be left out, and then means Rows.
std::vector<TBLSheetDesc> ReadSheetList(const std::string& text) {
  const Json json = Json::parse(text);  // raises on text that is no JSON
  if (!json.is_array()) throw std::invalid_argument("the field _sheets is an array of sheets");
  std::vector<TBLSheetDesc> sheets;
  for (const Json& item : json) {
    if (!item.is_object()) throw std::invalid_argument("a sheet of _sheets is an object");
    std::string name;
    std::string target;
    TBLSheetDesc::Dimension dimension = TBLSheetDesc::Dimension::Rows;
    for (const auto& member : item.items()) {
      const Json& value = member.value();
      // Name and kind are tested together, so a known name with a value of the wrong kind falls
      // through to the error at the end.
      if (member.key() == "_sheetName" && value.is_string()) {
        name = value.get<std::string>();
      } else if (member.key() == "_targetClass" && value.is_string()) {
        target = value.get<std::string>();
      } else if (member.key() == "_majorDimension" && value.is_string()) {
        const auto parsed = EnumParse<TBLSheetDesc::Dimension>(value.get<std::string>());
        if (!parsed) throw std::invalid_argument("_majorDimension is Rows or Columns");
        dimension = *parsed;
      } else if (member.key() == "_majorDimension" && value.is_number_integer()) {
        // Read at 64 bits so that the range check sees the whole number: 4294967296 cut to 32 bits
        // would pass as 0.
        const auto number = value.get<std::int64_t>();
        if (number != 0 && number != 1)
          throw std::invalid_argument("_majorDimension is 0 (Rows) or 1 (Columns)");
        dimension = static_cast<TBLSheetDesc::Dimension>(number);
      } else {
        throw std::invalid_argument(
            "a sheet of _sheets has _sheetName and _targetClass (texts) and "
            "_majorDimension; \"" +
            member.key() + "\" is not one of them or not of its kind");
      }
    }
    // An absent member and an empty text are treated alike.
    if (name.empty() || target.empty())
      throw std::invalid_argument("a sheet of _sheets needs a _sheetName and a _targetClass");
    sheets.emplace_back(std::move(name), std::move(target), dimension);
  }
  return sheets;
}

// Fields may come in any order and may be absent, which leaves their defaults; an unknown name
// raises an error, so a misspelt field does not go unnoticed.
std::shared_ptr<Platform::Resource> ReadAsset(const Platform::FieldValues& fields) {
  TBLAssetFields read;
  for (const auto& [name, value] : fields) {
    if (name == "_serverURL") {
      read.ServerURL = TextField(value, name);
    } else if (name == "_spreadsheetId") {
      read.SpreadsheetId = TextField(value, name);
    } else if (name == "_sheets") {
      read.Sheets = ReadSheetList(TextField(value, name));
    } else if (name == "_versionId") {
      read.VersionId = TextField(value, name);
    } else if (name == "_cachedJsonData") {
      read.CachedJsonData = TextField(value, name);
    } else {
      throw std::invalid_argument("a TBLAsset has no field " + name);
    }
  }
  return std::make_shared<TBLAsset>(std::move(read));
}

}  // namespace

void TBLAsset::RegisterReader() {
  // The only way to ReadAsset, which is local to this code; it has to run before content of this
  // type is read.
  Platform::DataAssetReaders::Register(std::string(c_FullTypeName), &ReadAsset);
}

}  // namespace RQTools
