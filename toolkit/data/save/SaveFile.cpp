#include "toolkit/data/save/SaveFile.h"

#include <algorithm>

#include <pugixml.hpp>

#include "platform/base/Diagnostics.h"
#include "platform/device/Application.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/Misc.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/TextEncoding.h"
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
  if (m_Pattern->Contains(key)) {
    RQLog::Log(LogCategory::c_Error, "SaveFile.Pattern already contains key: " + key);
    return;
  }
  auto entry = std::make_shared<ValueTable>();
  entry->Add(c_KeyRevision, revision);
  entry->Add(c_KeyValue, std::move(defaultValue));
  m_Pattern->Add(key, std::move(entry));
}

void SaveFile::CreateSaveTable() {
  m_SaveTable->Clear();
  for (const ValueTable::Entry& declared : *m_Pattern) {
    // A new entry table holding the pattern's own objects: a table default stays shared.
    m_SaveTable->Add(declared.key, std::make_shared<ValueTable>(*declared.value.AsTable()));
  }
}

// --- Initialising and loading --------------------------------------------------------------------

void SaveFile::Initialize() {
  RQObject::Initialize();
  CreateSaveTable();
  if (SaveExists()) {
    try {
      if (m_AllowModifyExtension && Platform::Application::IsEditor() && m_OutputMode == EOutputMode::Binary)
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
  WriteSave();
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
  std::size_t matched = 0;
  // Keys are never Null (the table refuses them), so every key can be looked up as it is.
  for (const ValueTable::Entry& stored : *table) {
    const Value& key = stored.key;
    if (!m_Pattern->Contains(key)) {
      RQLog::Log(c_Tag, "Removing deprecated value from table: " + key.ToString());
      m_IsDirty = true;
      continue;
    }
    const int storedRevision = ReadRevision(*table, key);
    const int declaredRevision = ReadRevision(*m_Pattern, key);
    if (storedRevision == declaredRevision) {
      WriteValue(*m_SaveTable, key, ReadValue(*table, key));
    } else if (const UpgradeKeyDlg upgrade = m_UpgradeKey) {
      Value upgraded =
          upgrade(key, storedRevision, ReadValue(*table, key), declaredRevision, ReadValue(*m_Pattern, key));
      WriteValue(*m_SaveTable, key, std::move(upgraded));
      m_IsDirty = true;
    } else {
      RQLog::Log(c_Tag, "Resetting value to default as KeyRevision changed: " +
                            std::to_string(storedRevision) + " vs " + std::to_string(declaredRevision));
      m_IsDirty = true;
    }
    ++matched;
  }
  if (matched == m_Pattern->Count()) return;
  RQLog::Log(c_Tag, "Upgrading save file with new entries");
  m_IsDirty = true;
}

bool SaveFile::ShouldDeleteFile(const ValueTable& table) const {
  const Value key(c_FileRevision);
  if (!table.Contains(key)) return true;
  const Value stored = ReadValue(table, key);
  const Value declared = ReadValue(*m_Pattern, key);
  if (stored.Kind() != EValueKind::Int)
    throw SaveFileError("SaveFile entry 'FileRevision' has a Value that is not a 32-bit integer: " +
                        std::string(stored.TypeName()));
  return stored.As<std::int32_t>() != declared.As<std::int32_t>();
}

bool SaveFile::IsEarlierRevision(const ValueTable& table) const {
  const Value key(c_FileRevision);
  if (!table.Contains(key)) return false;
  return ReadValue(table, key).As<std::int32_t>() < ReadValue(*m_Pattern, key).As<std::int32_t>();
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
  if (!m_SaveTable->Contains(name)) {
    ReportMissingKey(key);
    return {};
  }
  return ReadValue(*m_SaveTable, name);
}

void SaveFile::SetValue(const std::string& key, Value value) {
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

namespace {

// The entry table of a key (entries are shared tables, so a live entry can be changed through a
// const table); null without an entry.
ValueTable* EntryOf(const ValueTable& table, const Value& key) {
  const Value* entry = table.Find(key);
  if (entry == nullptr) return nullptr;
  if (entry->Kind() != EValueKind::Table)
    throw SaveFileError("SaveFile entry '" + key.ToString() +
                        "' is not a Hashtable of Rev and Value: " + std::string(entry->TypeName()));
  return entry->AsTable().get();
}

}  // namespace

Value SaveFile::ReadValue(const ValueTable& table, const Value& key) {
  const ValueTable* entry = EntryOf(table, key);
  return entry != nullptr ? entry->Get(c_KeyValue) : Value();
}

int SaveFile::ReadRevision(const ValueTable& table, const Value& key) {
  const ValueTable* entry = EntryOf(table, key);
  if (entry == nullptr) return 0;
  const Value& revision = entry->Get(c_KeyRevision);
  if (revision.Kind() != EValueKind::Int)
    throw SaveFileError("SaveFile entry '" + key.ToString() +
                        "' has a Rev that is not a 32-bit integer: " + std::string(revision.TypeName()));
  return revision.As<std::int32_t>();
}

void SaveFile::WriteValue(ValueTable& table, const Value& key, Value value) {
  ValueTable* entry = EntryOf(table, key);
  if (entry != nullptr) entry->Set(c_KeyValue, std::move(value));
}

}  // namespace RQTools
