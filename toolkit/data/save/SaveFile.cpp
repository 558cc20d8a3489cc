#include "toolkit/data/save/SaveFile.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <typeinfo>

#include <pugixml.hpp>

#include "platform/base/Diagnostics.h"
#include "platform/device/Application.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/Misc.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/core/value/ValuePrefetch.h"
#include "toolkit/data/io/IO.h"
#include "toolkit/data/serial/CollectionSerializer.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"
#include "toolkit/data/serial/XmlTextWriter.h"

namespace RQTools {

namespace {

struct SaveFileState {
  std::string customSavePath;
  SaveFile::ExistsDlg exists;
  SaveFile::LoadDataDlg loadData;
  SaveFile::SaveDataDlg saveData;
  SaveFile::DeleteDataDlg deleteData;
};

SaveFileState& State() {
  return ClassState<SaveFileState, &SaveFile::ResetState>();
}

bool IsHandled(SaveFile::EOutputMode mode) {
  return EnumIsDefined(mode);
}

// How many stored entries ahead the merge asks for an entry's elements (and for its table twice as
// far ahead): enough to overlap a few memory waits, few enough to stay in the cache.
constexpr std::size_t c_EntriesAhead = 2;

// --- Entries ---
// An entry is the table {"Rev": <revision>, "Value": <value>} that the live table and the stored
// table hold for each key.

const Value& RevisionKey() {
  static const Value s_Key(SaveFile::c_KeyRevision);
  return s_Key;
}

const Value& ValueKey() {
  static const Value s_Key(SaveFile::c_KeyValue);
  return s_Key;
}

// A new entry, "Rev" then "Value", holding the value object itself.
std::shared_ptr<ValueTable> NewEntry(int revision, Value value) {
  ValueTable::EntryList entries;
  entries.reserve(2);
  entries.emplace_back(RevisionKey(), revision);
  entries.emplace_back(ValueKey(), std::move(value));
  return std::allocate_shared<ValueTable>(CachedAllocator<ValueTable>(), std::move(entries));
}

// The entry table of a key's value (tables are shared, so a live entry changes through a const
// table); SaveFileError when the value is not a table.
ValueTable& EntryTable(const Value& key, const Value& entry) {
  ValueTable* table = entry.TryGetTable();
  if (table == nullptr)
    throw SaveFileError("SaveFile entry '" + key.ToString() +
                        "' is not a Hashtable of Rev and Value: " + std::string(entry.TypeName()));
  return *table;
}

// The "Rev" of an entry table; SaveFileError when it is not an Int (a missing one included).
int EntryRevision(const Value& key, const ValueTable& entry) {
  const Value& revision = entry.Get(RevisionKey());
  if (revision.Kind() != EValueKind::Int)
    throw SaveFileError("SaveFile entry '" + key.ToString() +
                        "' has a Rev that is not a 32-bit integer: " + std::string(revision.TypeName()));
  return revision.As<std::int32_t>();
}

// A stored entry that can stand in the live table as it is: held by its stored table alone, a plain
// table of "Rev" then "Value" under plain string keys, so that it is the very entry NewEntry would
// build from its value (its "Rev" the caller has compared with the declared one).
bool IsWrittenForm(const Value& stored, const ValueTable& entry) {
  if (stored.AsTable().use_count() != 1 || typeid(entry) != typeid(ValueTable) || entry.Count() != 2)
    return false;
  const Value& first = entry.begin()->key;
  const Value& second = std::next(entry.begin())->key;
  return first.Kind() == EValueKind::String && first.AsString() == SaveFile::c_KeyRevision &&
         second.Kind() == EValueKind::String && second.AsString() == SaveFile::c_KeyValue;
}

}  // namespace

// --- Class-wide state ----------------------------------------------------------------------------

const SaveFile::ExistsDlg& SaveFile::Exists() {
  return State().exists;
}
void SaveFile::SetExists(ExistsDlg exists) {
  State().exists = std::move(exists);
}
const SaveFile::LoadDataDlg& SaveFile::LoadData() {
  return State().loadData;
}
void SaveFile::SetLoadData(LoadDataDlg loadData) {
  State().loadData = std::move(loadData);
}
const SaveFile::SaveDataDlg& SaveFile::SaveData() {
  return State().saveData;
}
void SaveFile::SetSaveData(SaveDataDlg saveData) {
  State().saveData = std::move(saveData);
}
const SaveFile::DeleteDataDlg& SaveFile::DeleteData() {
  return State().deleteData;
}
void SaveFile::SetDeleteData(DeleteDataDlg deleteData) {
  State().deleteData = std::move(deleteData);
}
const std::string& SaveFile::CustomSavePath() {
  return State().customSavePath;
}
void SaveFile::SetCustomSavePath(std::string path) {
  State().customSavePath = std::move(path);
}
void SaveFile::ResetState() {
  State() = SaveFileState{};
}

// --- Construction and declaration ----------------------------------------------------------------

SaveFile::SaveFile(std::string saveName, EOutputMode outputMode, std::string cloudDataPath, int saveRevision,
                   bool highPrecisionNumber, bool allowModifyExtension, Declared)
    : m_SaveName(std::move(saveName)),
      m_OutputMode(outputMode),
      m_CloudDataPath(std::move(cloudDataPath)),
      m_HighPrecisionNumber(highPrecisionNumber),
      m_AllowModifyExtension(allowModifyExtension) {
  AddPatternEntry(std::string(c_FileRevision), saveRevision, 0);
}

void SaveFile::AddPatternEntry(const std::string& key, Value defaultValue, int revision) {
  if (!m_Reference.IsNull()) {
    RQLog::Log(LogCategory::c_Error,
               "SaveFile.AddPatternEntry cannot add new entries as the save file was already registered and "
               "initialized - Pattern Key: " +
                   key);
    return;
  }
  Value name(key);
  if (m_DeclaredKeys.Contains(name)) {
    RQLog::Log(LogCategory::c_Error, "SaveFile.Pattern already contains key: " + key);
    return;
  }
  m_DeclaredKeys.Add(std::move(name), static_cast<std::int32_t>(m_Declarations.size()));
  m_Declarations.push_back(Declaration{std::move(defaultValue), revision});
}

std::optional<std::size_t> SaveFile::DeclaredPosition(const Value& key, std::size_t hint) const {
  if (hint < m_DeclaredKeys.Count() &&
      (m_DeclaredKeys.begin() + static_cast<std::ptrdiff_t>(hint))->key == key)
    return hint;
  const Value* position = m_DeclaredKeys.Find(key);
  if (position == nullptr) return std::nullopt;
  return static_cast<std::size_t>(position->As<std::int32_t>());
}

void SaveFile::CreateSaveTable() {
  m_SaveTable->Clear();
  std::vector<Value> none(m_Declarations.size());
  BuildSaveTable(none);
}

void SaveFile::BuildSaveTable(std::span<Value> taken) {
  // The declared keys in their order; the live table holds the first ones, in the same order.
  ValueTable::EntryList entries;
  entries.reserve(taken.size());
  const auto declared = m_DeclaredKeys.begin();
  const auto live = m_SaveTable->begin();
  const std::size_t liveCount = m_SaveTable->Count();
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    Value entry = std::move(taken[i]);
    // A new entry holds the declared default object itself: a table default stays shared.
    if (entry.IsNull())
      entry = i < liveCount ? (live + at)->value
                            : Value(NewEntry(m_Declarations[i].revision, m_Declarations[i].defaultValue));
    entries.emplace_back((declared + at)->key, std::move(entry));
  }
  ValueTable built(std::move(entries));
  m_SaveTable->Clear();
  *m_SaveTable = std::move(built);
}

// --- Initialising and loading --------------------------------------------------------------------

void SaveFile::Initialize() {
  RQObject::Initialize();
  // The load builds the live table from what it reads; what it does not build is the defaults, made
  // when the load ends, or at once when a hook uses the save meanwhile (EnsureSaveTable). So no
  // default entry is made only to be replaced by the file's.
  m_SaveTable->Clear();
  m_LoadBuildsSaveTable = true;
  try {
    if (SaveExists()) {
      try {
        if (m_AllowModifyExtension && Platform::Application::IsEditor() &&
            m_OutputMode == EOutputMode::Binary)
          m_OutputMode = EOutputMode::Json;
        LoadSave();
      } catch (const std::exception& e) {
        OnLoadRaised(e.what());
      } catch (...) {
        OnLoadRaised("unknown exception");
      }
    } else {
      m_IsDirty = true;
    }
  } catch (...) {
    // An Exists hook that raised: the save still works on its defaults.
    EnsureSaveTable();
    m_LoadBuildsSaveTable = false;
    throw;
  }
  EnsureSaveTable();
  m_LoadBuildsSaveTable = false;
  WriteSave();
}

void SaveFile::EnsureSaveTable() {
  if (m_LoadBuildsSaveTable && m_SaveTable->Empty()) CreateSaveTable();
}

void SaveFile::LoadSave() {
  m_BackedUp = false;
  m_BackupMissing = false;
  m_LoadingFromFiles = m_OutputMode == EOutputMode::Binary || !LoadData();
  // Temporary files of writes killed in an earlier run are whole copies of the save: drop them.
  if (m_LoadingFromFiles) IO::RemoveStaleTemporaries(GetFilePath(true));
  switch (m_OutputMode) {
    case EOutputMode::Binary: {
      std::optional<IO::Bytes> bytes;
      IO::LoadFile(GetFilePath(true), bytes);
      LoadBinarySave(bytes);
      break;
    }
    case EOutputMode::Xml:
      LoadXmlSave(LoadText());
      break;
    case EOutputMode::Json:
      LoadJsonSave(LoadText());
      break;
    default:
      RQLog::Log(LogCategory::c_Error, "No ESaveOutputMode Set");
      Platform::Diagnostics::DebugBreak();
      break;
  }
}

std::string SaveFile::LoadText() const {
  if (const LoadDataDlg hook = LoadData()) return hook(m_SaveName).value_or(std::string());
  std::optional<IO::Bytes> bytes;
  IO::LoadFile(GetFilePath(true), bytes);
  if (!bytes) return std::string();
  std::span<const std::uint8_t> text(*bytes);
  // A JSON save that an editor wrote back with a UTF-8 byte-order mark reads as if it had none;
  // read as ASCII, the mark would turn into three '?' and the file into an unreadable one.
  static constexpr std::uint8_t c_ByteOrderMark[] = {0xEF, 0xBB, 0xBF};
  if (m_OutputMode == EOutputMode::Json && text.size() >= 3 &&
      std::equal(text.begin(), text.begin() + 3, c_ByteOrderMark))
    text = text.subspan(3);
  return FromAsciiBytes(text);
}

void SaveFile::LoadJsonSave(const std::string& text) {
  if (text.empty()) {
    RQLog::Log(LogCategory::c_Error, "string file is Null Or Empty");
    OnLoadFailed();
    return;
  }
  ReloadSaveTable(CollectionSerializer::HashtableFromJson(text, m_HighPrecisionNumber));
}

void SaveFile::LoadXmlSave(const std::string& text) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = XmlTextWriter::Read(text, document);
  if (!parsed)
    throw SaveFileError("XML save unreadable: " + std::string(parsed.description()) + " at offset " +
                        std::to_string(parsed.offset));
  const pugi::xml_node root = document.child("SaveGame");
  if (!root) throw SaveFileError("XML save has no SaveGame element");
  const pugi::xml_node table = root.child("Hashtable");
  if (!table) throw SaveFileError("XML save has no Hashtable element under SaveGame");
  ReloadSaveTable(CollectionSerializer::HashtableFromXML(table));
}

void SaveFile::LoadBinarySave(const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes || bytes->empty()) {
    RQLog::Log(LogCategory::c_Error, "string file is Null Or Empty");
    OnLoadFailed();
    return;
  }
  // The root reader keeps what it read before a faulty entry (or nothing at all); such a table is
  // not the player's save, so a flagged read counts as unreadable and the file is backed up.
  std::size_t index = 0;
  bool error = false;
  const Value root = TypedBinarySerializer::ParseBinary(*bytes, true, index, error);
  if (root.Kind() != EValueKind::Table) {
    RQLog::Log(LogCategory::c_Error,
               "Binary file error: base type is not Hashtable but " + std::string(root.TypeName()));
    ReloadSaveTable(nullptr);
  } else {
    ReloadSaveTable(error ? nullptr : root.AsTable());
  }
}

void SaveFile::ReloadSaveTable(const std::shared_ptr<ValueTable>& table) {
  if (!table) {
    RQLog::Log(LogCategory::c_Error,
               "Hashtable Unreadable in " + std::string(EnumName(m_OutputMode)) + " Save");
    OnLoadFailed();
    return;
  }
  if (ShouldDeleteFile(*table)) {
    RQLog::Log(c_Tag, "Recreating deprecated save file: '" + ReferenceText() + "'");
    // A file of a later revision (a later build's) or without one is player data this build cannot
    // read: it is kept as ".bak" first, as an unreadable file is. An earlier revision is retired.
    if (!IsEarlierRevision(*table)) {
      OnLoadFailed();
      if (m_BackupMissing) {
        // Not deleted: the defaults stand in memory and the writes wait for the copy.
        CreateSaveTable();
        m_IsDirty = true;
        return;
      }
    }
    DeleteSave();
    m_IsDirty = true;
    return;
  }
  // The live table to be: every declared key while Initialize loads, else the keys it holds. The
  // merge gathers the entries it takes by declared position and builds the table once at the end,
  // also when it raises part way (so that the entries merged before stay merged).
  const std::size_t liveCount = m_LoadBuildsSaveTable ? m_Declarations.size() : m_SaveTable->Count();
  std::vector<Value> taken(liveCount);
  // The reader's table, when nothing else holds it, gives its entries as they are instead of copies.
  const bool storedIsOurs = table.use_count() == 1;
  // Gathered until a hook runs: before it may look at the save, the live table is built with what
  // was gathered so far, and the rest is set into it key by key (where it holds the key).
  bool gathering = true;
  const auto take = [&](std::size_t position, const Value& key, Value entry) {
    if (gathering)
      taken[position] = std::move(entry);
    else if (m_SaveTable->Contains(key))
      m_SaveTable->Set(key, std::move(entry));
  };
  std::size_t matched = 0;
  try {
    // Keys are never Null (the table refuses them), so every key can be looked up as it is. A save
    // written by this build holds its keys in the declared order, so each is first looked for at
    // its own place; the entry tables a few keys on are asked for early, so that their memory
    // waits overlap (ValuePrefetch.h).
    const ValueTable::Entry* const first = table->Empty() ? nullptr : &*table->begin();
    const std::size_t count = table->Count();
    for (std::size_t index = 0; index < count; ++index) {
      if (index + 2 * c_EntriesAhead < count) ValuePrefetch::Object(first[index + 2 * c_EntriesAhead].value);
      if (index + c_EntriesAhead < count) ValuePrefetch::Elements(first[index + c_EntriesAhead].value);
      const ValueTable::Entry& stored = first[index];
      const Value& key = stored.key;
      const std::optional<std::size_t> position = DeclaredPosition(key, index);
      if (!position) {
        RQLog::Log(c_Tag, "Removing deprecated value from table: " + key.ToString());
        m_IsDirty = true;
        continue;
      }
      const ValueTable& entry = EntryTable(key, stored.value);
      const int storedRevision = EntryRevision(key, entry);
      const int declaredRevision = m_Declarations[*position].revision;
      // A key declared after the live table was built has no live entry until the next rebuild.
      const bool live = *position < liveCount;
      if (storedRevision == declaredRevision) {
        if (live)
          take(*position, key,
               storedIsOurs && IsWrittenForm(stored.value, entry)
                   ? stored.value
                   : Value(NewEntry(declaredRevision, entry.Get(ValueKey()))));
      } else if (const UpgradeKeyDlg upgrade = m_UpgradeKey) {
        if (gathering) {
          BuildSaveTable(taken);
          gathering = false;
        }
        // The hook may declare keys: its default is a copy of the value, not a reference into them.
        const Value declaredValue = m_Declarations[*position].defaultValue;
        Value upgraded = upgrade(key, storedRevision, entry.Get(ValueKey()), declaredRevision, declaredValue);
        if (live) take(*position, key, NewEntry(declaredRevision, std::move(upgraded)));
        m_IsDirty = true;
      } else {
        RQLog::Log(c_Tag, "Resetting value to default as KeyRevision changed: " +
                              std::to_string(storedRevision) + " vs " + std::to_string(declaredRevision));
        m_IsDirty = true;
      }
      ++matched;
    }
  } catch (...) {
    if (gathering) BuildSaveTable(taken);
    throw;
  }
  if (gathering) BuildSaveTable(taken);
  if (matched == m_Declarations.size()) return;
  RQLog::Log(c_Tag, "Upgrading save file with new entries");
  m_IsDirty = true;
}

bool SaveFile::ShouldDeleteFile(const ValueTable& table) const {
  const Value key(c_FileRevision);
  if (!table.Contains(key)) return true;
  const Value stored = ReadValue(table, key);
  const Value& declared = DeclaredFileRevision();
  if (stored.Kind() != EValueKind::Int)
    throw SaveFileError("SaveFile entry 'FileRevision' has a Value that is not a 32-bit integer: " +
                        std::string(stored.TypeName()));
  return stored.As<std::int32_t>() != declared.As<std::int32_t>();
}

bool SaveFile::IsEarlierRevision(const ValueTable& table) const {
  const Value key(c_FileRevision);
  if (!table.Contains(key)) return false;
  return ReadValue(table, key).As<std::int32_t>() < DeclaredFileRevision().As<std::int32_t>();
}

const Value& SaveFile::DeclaredFileRevision() const {
  // Declared first by every constructor.
  return m_Declarations.front().defaultValue;
}

void SaveFile::OnLoadRaised(std::string_view reason) {
  RQLog::Log(LogCategory::c_Error, "SaveFile.LoadSave() failed - Recreating deprecated save file: '" +
                                       ReferenceText() + "' - " + std::string(reason));
  OnLoadFailed();
  m_IsDirty = true;
}

void SaveFile::OnLoadFailed() {
  if (!m_LoadingFromFiles || m_BackedUp) return;
  m_BackedUp = true;
  std::string reason;
  if (BackUpUnreadableFile(reason)) return;
  m_BackupMissing = true;
  RQLog::Log(LogCategory::c_Error,
             "SaveFile.BackUpUnreadableFile() failed - " + GetFilePath(true) + " - " + reason);
}

bool SaveFile::BackUpUnreadableFile(std::string& reason) const {
  const std::string path = GetFilePath(true);
  const std::string backupName = m_SaveName + std::string(GetExtension()) + ".bak";
  try {
    if (!IO::FileExists(path)) return true;  // nothing left to keep
    std::optional<IO::Bytes> bytes;
    IO::LoadFile(path, bytes);
    if (!bytes) return true;  // nothing is read on this platform
    IO::SaveFile(GetSavePath(), backupName, std::span<const std::uint8_t>(*bytes));
    RQLog::Log(c_Tag, "Unreadable save file kept as: " + GetFilePath(false) + "/" + backupName);
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
    return false;
  }
}

bool SaveFile::SaveExists() const {
  if (const ExistsDlg hook = Exists()) return hook(m_SaveName);
  return IO::FileExists(GetFilePath(true));
}

// --- Writing and deleting ------------------------------------------------------------------------

void SaveFile::WriteSave() {
  if (!m_IsDirty) return;
  EnsureSaveTable();
  if (m_BackupMissing) {
    // The unreadable file is the player's only copy: it is replaced only once its copy is made.
    std::string reason;
    if (!BackUpUnreadableFile(reason)) {
      RQLog::Log(LogCategory::c_Error, "SaveFile.WriteSave() held back: " + GetFilePath(true) +
                                           " is unreadable and has no backup yet - " + reason);
      return;
    }
    m_BackupMissing = false;
  }
  try {
    bool handedOver = false;
    switch (m_OutputMode) {
      case EOutputMode::Json:
        handedOver = WriteJsonSave(m_SaveTable);
        break;
      case EOutputMode::Xml:
        handedOver = WriteXmlSave(m_SaveTable);
        break;
      case EOutputMode::Binary:
        handedOver = WriteBinarySave(m_SaveTable);
        break;
      default:
        RQLog::Log(LogCategory::c_Error,
                   "ESaveOutputMode ot handled: " + std::string(EnumName(m_OutputMode)));
        Platform::Diagnostics::DebugBreak();
        break;
    }
    if (handedOver) m_IsDirty = false;
  } catch (const std::exception& e) {
    RQLog::Log(LogCategory::c_Error, e.what());
  } catch (...) {
    RQLog::Log(LogCategory::c_Error, "SaveFile.WriteSave() failed - unknown exception");
  }
}

bool SaveFile::WriteJsonSave(const std::shared_ptr<ValueTable>& table) {
  const std::optional<std::string> text = CollectionSerializer::ToJson(Value(table), true);
  if (!text || text->empty()) {
    RQLog::Log(LogCategory::c_Error, "Failed to convert save to JSON file");
    return false;
  }
  StoreText(*text);
  return true;
}

bool SaveFile::WriteXmlSave(const std::shared_ptr<ValueTable>& table) {
  pugi::xml_document document;
  const pugi::xml_node root = document.append_child("SaveGame");
  CollectionSerializer::ToXML(*table, document, root);
  StoreText(XmlTextWriter::Write(document));
  return true;
}

bool SaveFile::WriteBinarySave(const std::shared_ptr<ValueTable>& table) {
  const Value root(table);
  // The writer would put a "no form" tag in place of a value without one, and the file would then
  // read back as no table at all: such a table is not written.
  if (!TypedBinarySerializer::HasForm(root)) {
    RQLog::Log(LogCategory::c_Error, "Failed to convert save to Binary file");
    return false;
  }
  const IO::Bytes bytes = TypedBinarySerializer::ToBinary(root);
  IO::SaveFile(GetSavePath(), m_SaveName + std::string(GetExtension()), std::span<const std::uint8_t>(bytes));
  return true;
}

void SaveFile::StoreText(const std::string& text) {
  if (const SaveDataDlg hook = SaveData()) {
    hook(m_SaveName, text);
    return;
  }
  IO::SaveFile(GetSavePath(), m_SaveName + std::string(GetExtension()), std::string_view(text));
}

void SaveFile::DeleteSave() {
  if (!IsHandled(m_OutputMode)) {
    RQLog::Log(LogCategory::c_Error, "No ESaveOutputMode Set");
    Platform::Diagnostics::DebugBreak();
  } else {
    const std::string path = GetFilePath(true);
    if (SaveExists()) {
      if (const DeleteDataDlg hook = DeleteData())
        hook(m_SaveName);
      else
        IO::DeleteFile(path);
    }
  }
  CreateSaveTable();
  m_IsDirty = false;
}

void SaveFile::ResetSave() {
  DeleteSave();
  m_IsDirty = true;
  WriteSave();
}

// --- Values --------------------------------------------------------------------------------------

Value SaveFile::GetValue(const std::string& key) const {
  const Value name(key);
  const Value* entry = m_SaveTable->Find(name);
  if (entry != nullptr) return EntryTable(name, *entry).Get(ValueKey());
  // A hook that reads the save while Initialize loads it, before the live table is built, reads the
  // defaults that the live table would hold.
  if (m_LoadBuildsSaveTable && m_SaveTable->Empty()) {
    if (const Value* position = m_DeclaredKeys.Find(name))
      return m_Declarations[static_cast<std::size_t>(position->As<std::int32_t>())].defaultValue;
  }
  ReportMissingKey(key);
  return {};
}

void SaveFile::SetValue(const std::string& key, Value value) {
  EnsureSaveTable();
  const Value name(key);
  if (!m_SaveTable->Contains(name)) {
    ReportMissingKey(key);
    return;
  }
  WriteValue(*m_SaveTable, name, std::move(value));
  m_IsDirty = true;
}

void SaveFile::ReportMissingKey(const std::string& key) const {
  RQLog::Log(LogCategory::c_Error, "SaveFile.SaveTable does not contain key: " + key);
}

// --- Paths ---------------------------------------------------------------------------------------

std::string SaveFile::GetFilePath(bool addFileNameAndExtension) const {
  if (!addFileNameAndExtension) return GetSavePath();
  return GetSavePath() + "/" + m_SaveName + std::string(GetExtension());
}

std::string SaveFile::GetSavePath() const {
  if (Misc::IsConsole()) return {};
  const std::string& custom = CustomSavePath();
  if (!custom.empty()) return custom + "/Saves";
  if (!m_CloudDataPath.empty()) return m_CloudDataPath + "/Saves";
  return Platform::Application::PersistentDataPath() + "/Saves";
}

std::string_view SaveFile::GetExtension() const {
  switch (m_OutputMode) {
    case EOutputMode::Json:
      return ".json";
    case EOutputMode::Xml:
      return ".xml";
    case EOutputMode::Binary:
      return ".bin";
    default:
      return "";
  }
}

// --- Entry helpers -------------------------------------------------------------------------------

Value SaveFile::ReadValue(const ValueTable& table, const Value& key) {
  const Value* entry = table.Find(key);
  return entry != nullptr ? EntryTable(key, *entry).Get(ValueKey()) : Value();
}

void SaveFile::WriteValue(ValueTable& table, const Value& key, Value value) {
  const Value* entry = table.Find(key);
  // Live entries are the save's own tables, shared with nothing: the value is set in place.
  if (entry != nullptr) EntryTable(key, *entry).Set(ValueKey(), std::move(value));
}

}  // namespace RQTools
