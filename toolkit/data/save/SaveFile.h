#pragma once
// SaveFile: a named, revisioned save file of keyed values with defaults and per-key revisions. The
// owner declares the keys with their defaults and revisions (the pattern), calls Initialize once,
// reads and writes values by key and calls WriteSave when the application pauses or quits. Where the
// file lies, the table it holds, how a load merges it and the stored texts: docs/formats/save-json.md.
// Invariants: a live entry always carries its declared "Rev"; loading and SetValue only replace
// "Value". A save is never lost through its own format: the dirty flag clears only once the data is
// handed over (see WriteSave) or by DeleteSave.
// Ownership: the save owns its pattern and live table; GetValue gives the live value itself (a table
// or list is shared, not copied). The class-wide state (CustomSavePath and the four hooks) is
// registered with ClassResets. Main thread only.
// Failures: logged through RQLog (load and upgrade notes on c_Tag, failures on Error). Initialize and
// WriteSave catch the exceptions of the load and of the write; a delete's file errors reach the caller.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

// A stored entry of the wrong shape: an entry that is not a table, or a "Rev" or a "FileRevision"
// value that is not a 32-bit integer. Raised while loading and caught by SaveFile::Initialize.
class SaveFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace SaveFileDetail {

// Constructor arguments are strict, so that one never slides into another's place: a text (for the
// cloud data path) is no number, and only a real int and a real bool are a revision and a flag.
template <class T>
concept Text = std::convertible_to<const T&, std::string_view> && !std::is_null_pointer_v<T>;
template <class T>
concept Revision = std::same_as<T, int>;
template <class T>
concept Flag = std::same_as<T, bool>;

}  // namespace SaveFileDetail

class SaveFile : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, SaveFile)

  // How the file is stored. Messages call it "ESaveOutputMode". A value outside the members is
  // kept as it is: it has no extension and no storage, and is reported at each load, write and
  // delete.
  RQ_NESTED_ENUM(RQTools.SaveFile, EOutputMode, std::int32_t, Json = 0, Xml = 1, Binary = 2)

  static constexpr std::string_view c_Tag = "Save";                   // category of the load notes
  static constexpr std::string_view c_FileRevision = "FileRevision";  // key of the save revision
  static constexpr std::string_view c_KeyValue = "Value";             // the value inside an entry
  static constexpr std::string_view c_KeyRevision = "Rev";            // the revision inside an entry

  // --- Storage hooks (class-wide; none set at start-up) -------------------------------------------
  // Json and Xml texts go through LoadData / SaveData when they are set; Binary always goes through
  // the file layer (IO). Exists and DeleteData replace the existence test and the deletion for every
  // mode.

  // Whether the save exists, in place of the file test.
  using ExistsDlg = std::function<bool(const std::string& saveName)>;
  // The text of a Json or Xml save, in place of reading the file; nullopt for no text.
  using LoadDataDlg = std::function<std::optional<std::string>(const std::string& saveName)>;
  // Stores the text of a Json or Xml save, in place of writing the file.
  using SaveDataDlg = std::function<void(const std::string& saveName, const std::string& saveFile)>;
  // Deletes the save, in place of deleting the file.
  using DeleteDataDlg = std::function<void(const std::string& saveName)>;
  // The value to keep for a key whose stored revision differs from the declared one.
  using UpgradeKeyDlg = std::function<Value(const Value& key, int saveRevision, const Value& saveValue,
                                            int patternRevision, const Value& patternValue)>;

  static const ExistsDlg& Exists();
  static void SetExists(ExistsDlg exists);
  static const LoadDataDlg& LoadData();
  static void SetLoadData(LoadDataDlg loadData);
  static const SaveDataDlg& SaveData();
  static void SetSaveData(SaveDataDlg saveData);
  static const DeleteDataDlg& DeleteData();
  static void SetDeleteData(DeleteDataDlg deleteData);
  // When not empty, the base folder of every save, in place of the cloud or persistent data folder.
  static const std::string& CustomSavePath();
  static void SetCustomSavePath(std::string path);
  // No hooks and no custom path, as at start-up.
  static void ResetState();

  // --- Construction -------------------------------------------------------------------------------
  // Defaults: no cloud data path, highPrecisionNumber false (JSON numbers with a decimal point read
  // as Float, not Double), allowModifyExtension true (in the editor a Binary save whose file exists
  // is loaded and written as Json from then on).

  SaveFile(std::string saveName, EOutputMode outputMode, const SaveFileDetail::Text auto& cloudDataPath,
           SaveFileDetail::Revision auto saveRevision, SaveFileDetail::Flag auto highPrecisionNumber,
           SaveFileDetail::Flag auto allowModifyExtension)
      : SaveFile(std::move(saveName), outputMode, std::string(std::string_view(cloudDataPath)), saveRevision,
                 highPrecisionNumber, allowModifyExtension, Declared{}) {}
  SaveFile(std::string saveName, EOutputMode outputMode, const SaveFileDetail::Text auto& cloudDataPath,
           SaveFileDetail::Revision auto saveRevision, SaveFileDetail::Flag auto allowModifyExtension)
      : SaveFile(std::move(saveName), outputMode, std::string(std::string_view(cloudDataPath)), saveRevision,
                 false, allowModifyExtension, Declared{}) {}
  SaveFile(std::string saveName, EOutputMode outputMode, const SaveFileDetail::Text auto& cloudDataPath,
           SaveFileDetail::Revision auto saveRevision)
      : SaveFile(std::move(saveName), outputMode, std::string(std::string_view(cloudDataPath)), saveRevision,
                 false, true, Declared{}) {}
  SaveFile(std::string saveName, EOutputMode outputMode, SaveFileDetail::Revision auto saveRevision,
           SaveFileDetail::Flag auto highPrecisionNumber, SaveFileDetail::Flag auto allowModifyExtension)
      : SaveFile(std::move(saveName), outputMode, std::string(), saveRevision, highPrecisionNumber,
                 allowModifyExtension, Declared{}) {}
  SaveFile(std::string saveName, EOutputMode outputMode, SaveFileDetail::Revision auto saveRevision,
           SaveFileDetail::Flag auto highPrecisionNumber)
      : SaveFile(std::move(saveName), outputMode, std::string(), saveRevision, highPrecisionNumber, true,
                 Declared{}) {}
  SaveFile(std::string saveName, EOutputMode outputMode, SaveFileDetail::Revision auto saveRevision)
      : SaveFile(std::move(saveName), outputMode, std::string(), saveRevision, false, true, Declared{}) {}

  // --- Declaring the pattern (before Initialize) --------------------------------------------------

  // Declares a key with its default and revision. Refused with a line on "Error" when the key is
  // already declared or once Reference is set. A declaration made after Initialize takes effect at
  // the next rebuild of the live table (DeleteSave, ResetSave, a deprecated file). The live table
  // holds the default object itself: a table or list default is shared with it until a load or
  // SetValue replaces it, so changing it in place changes the default too.
  void AddPatternEntry(const std::string& key, Value defaultValue, int revision = 0);

  // --- Life-cycle -----------------------------------------------------------------------------------

  // Builds the live table from the pattern, loads the file when it exists (LoadSave) and writes the
  // result when it is dirty: a new file, a deprecated file revision, removed, added, upgraded or
  // reset keys, or a load that raised (the partly merged table is written after the failure is logged
  // on Error with the reason).
  void Initialize() override;

  // Reads the file in the current mode and merges it into the live table: stored keys at their
  // declared revision are taken, other revisions go through UpgradeKey (or back to the default),
  // undeclared keys are dropped and missing keys keep their defaults, each change marking the save
  // dirty. Raises SaveFileError (and the errors of the file layer and the readers) on a failure;
  // Initialize catches them. A file read through the file layer that fails to load is copied beside
  // itself as "<file>.bak" (replacing an older one) before anything can rewrite it: here when the
  // text or bytes were empty or did not decode to a table, in Initialize when the load raised. A file
  // with another file revision is not a failure: it is deleted and replaced by the defaults.
  void LoadSave();

  // Writes the live table when dirty; clears the flag once the data is handed to the file layer or
  // to the SaveData hook. A value the storage form cannot encode (no JSON form: vectors, enumeration
  // members; no typed binary form: bools, 64-bit integers, enumeration members, a Null inside a
  // list; an XML write that raises), an output mode not handled or a failing write keeps it set, so
  // the next WriteSave tries again. Each is logged on "Error"; exceptions are caught.
  // While the file that failed to load has no ".bak" copy (its write failed, a full disk), nothing
  // is written: each WriteSave first tries the copy again, and if it fails says so once on "Error"
  // and keeps the flag set; once the copy is made (or that file is gone) it writes as usual.
  void WriteSave();
  // Deletes the file and returns to the defaults without writing; clears the dirty flag.
  void DeleteSave();
  // Deletes the file, returns to the defaults and writes them at once.
  void ResetSave();

  // --- Values ---------------------------------------------------------------------------------------

  // The live value of a declared key; Null with a line on "Error" for an undeclared one.
  Value GetValue(const std::string& key) const;
  // The live value as a V: std::int32_t and float when it is exactly an Int or a Float (else 0),
  // std::shared_ptr<ValueTable> for a table of any derived type (else null), std::string for a text
  // (String or StringUtf16; else ""), Value as it is.
  template <class V>
  V GetValue(const std::string& key) const;
  // Replaces the live value of a declared key and marks the save dirty (nothing is written, nothing
  // is compared); a line on "Error" and nothing else for an undeclared key.
  void SetValue(const std::string& key, Value value);

  // --- Properties -----------------------------------------------------------------------------------

  // An optional owner object; its text names the save in two messages. Once set (not Null) the
  // pattern is closed.
  const Value& Reference() const noexcept { return m_Reference; }
  void SetReference(Value reference) { m_Reference = std::move(reference); }
  const std::string& SaveName() const noexcept { return m_SaveName; }
  bool IsDirty() const noexcept { return m_IsDirty; }
  const UpgradeKeyDlg& UpgradeKey() const noexcept { return m_UpgradeKey; }
  void SetUpgradeKey(UpgradeKeyDlg upgradeKey) { m_UpgradeKey = std::move(upgradeKey); }

 private:
  struct Declared {};
  SaveFile(std::string saveName, EOutputMode outputMode, std::string cloudDataPath, int saveRevision,
           bool highPrecisionNumber, bool allowModifyExtension, Declared);

  // A declared key's default and revision.
  struct Declaration {
    Value defaultValue;
    int revision;
  };

  // The live table of the defaults of every declared key.
  void CreateSaveTable();
  // While Initialize loads and the live table is not built yet: builds it from the defaults, for a
  // hook that uses the save meanwhile and at the end of a load that built nothing. Nothing otherwise.
  void EnsureSaveTable();
  // Builds the live table of the first taken.size() declared keys, in declared order: each from
  // its taken entry, else from the live entry at its place, else from its default (a new entry
  // holding the default object). The taken entries are moved from.
  void BuildSaveTable(std::span<Value> taken);
  void ReloadSaveTable(const std::shared_ptr<ValueTable>& table);
  bool ShouldDeleteFile(const ValueTable& table) const;
  // The stored file revision is below the declared one (ShouldDeleteFile has checked its kind).
  bool IsEarlierRevision(const ValueTable& table) const;
  const Value& DeclaredFileRevision() const;
  // The declared position of a key: `hint` when the key declared there is this one, else looked
  // up; nullopt for a key that is not declared.
  std::optional<std::size_t> DeclaredPosition(const Value& key, std::size_t hint) const;

  std::string LoadText() const;
  void LoadJsonSave(const std::string& text);
  void LoadXmlSave(const std::string& text);
  void LoadBinarySave(const std::optional<std::vector<std::uint8_t>>& bytes);
  // Each gives whether the data was handed to the storage.
  bool WriteJsonSave(const std::shared_ptr<ValueTable>& table);
  bool WriteXmlSave(const std::shared_ptr<ValueTable>& table);
  bool WriteBinarySave(const std::shared_ptr<ValueTable>& table);
  void StoreText(const std::string& text);

  // A load that raised: the "Error" line, the backup, and the dirty flag, so that Initialize writes
  // the partly merged table.
  void OnLoadRaised(std::string_view reason);
  // Notes a load failure: copies the file that failed beside itself as "<file>.bak" when it was read
  // through the file layer, once per load. A failing copy is logged, holds back the writes until a
  // copy is made (m_BackupMissing), and the load goes on.
  void OnLoadFailed();
  // Copies the file beside itself as "<file>.bak" with the "Save" line; true when done or when there
  // is no file (or no read on this platform) to keep, false with the reason when the copy failed.
  bool BackUpUnreadableFile(std::string& reason) const;
  bool SaveExists() const;
  std::string ReferenceText() const { return m_Reference.ToString(); }

  std::string GetFilePath(bool addFileNameAndExtension) const;
  std::string GetSavePath() const;
  std::string_view GetExtension() const;

  // Entry helpers: Null / nothing for a key without an entry; SaveFileError for an entry that is not
  // a table.
  static Value ReadValue(const ValueTable& table, const Value& key);
  static void WriteValue(ValueTable& table, const Value& key, Value value);

  void ReportMissingKey(const std::string& key) const;

  std::string m_SaveName;
  Value m_Reference;
  // The pattern: each declared key to its position in m_Declarations (an Int), in declared order.
  ValueTable m_DeclaredKeys;
  std::vector<Declaration> m_Declarations;
  // The live table: key -> {"Rev", "Value"}, the first declared keys (all of them once built by
  // Initialize, DeleteSave or ResetSave) in declared order.
  std::shared_ptr<ValueTable> m_SaveTable = std::make_shared<ValueTable>();
  EOutputMode m_OutputMode = EOutputMode::Xml;
  std::string m_CloudDataPath;
  bool m_HighPrecisionNumber = false;
  bool m_IsDirty = false;
  bool m_AllowModifyExtension = true;
  UpgradeKeyDlg m_UpgradeKey;
  // Set by LoadSave: the data being loaded came from the file layer, and whether its .bak is made.
  bool m_LoadingFromFiles = false;
  // Set while Initialize loads: the live table is empty until the load (or EnsureSaveTable) builds
  // it over every declared key.
  bool m_LoadBuildsSaveTable = false;
  bool m_BackedUp = false;
  // The file failed to load and its .bak could not be written: WriteSave must not replace it.
  bool m_BackupMissing = false;
};

// ---------------------------------------------------------------------------------------------

template <class V>
V SaveFile::GetValue(const std::string& key) const {
  const Value value = GetValue(key);
  if constexpr (std::same_as<V, Value>) {
    return value;
  } else if constexpr (std::same_as<V, std::int32_t> || std::same_as<V, float>) {
    return value.TryAs<V>().value_or(V{});
  } else if constexpr (std::same_as<V, std::shared_ptr<ValueTable>>) {
    return value.Kind() == EValueKind::Table ? value.AsTable() : nullptr;
  } else if constexpr (std::same_as<V, std::string>) {
    const std::string* text = value.TryGetString();
    return text != nullptr ? *text : std::string();
  } else {
    static_assert(std::same_as<V, Value>,
                  "GetValue<V>: V is std::int32_t, float, a table, std::string or Value");
  }
}

}  // namespace RQTools
