/*
 * Drives SaveFile through its whole life: keys are declared as a pattern with defaults, Initialize
 * merges a stored file into them or writes the defaults, values are read and set, and WriteSave
 * stores a dirty save. Most tests plant a file with Encode, run a save over it, then compare the
 * values, the dirty flag, the console lines and the file read back with Decode. Storage hooks and
 * write faults stand in for other storage and for failing disks. Hooks are set on the class, not
 * on one save, so a test that loops has to replace or clear them between rounds.
 */
#include "toolkit/data/save/SaveFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/headless/Headless.h"
#include "platform/math/Vector.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/CollectionSerializer.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"
#include "toolkit/data/serial/XmlTextWriter.h"

namespace SaveFileTestTypes {
// A member has no JSON or binary form in the save, which the refusal tests rely on. The XML form
// keeps its number, so Square comes back as 1.
RQ_ENUM(Tests, EShape, int, Round, Square)

// A table type of its own, as a change-tracking table would be.
class TrackedTable : public RQTools::ValueTable {
  RQ_DYNAMIC_TYPE_NAME(Tests, TrackedTable)
};
}  // namespace SaveFileTestTypes

namespace {

using Platform::ERuntimePlatform;
using Platform::Vector2;
using Platform::Vector3;
using RQTest::SameTree;
using RQTools::CollectionSerializer;
using RQTools::EValueKind;
using RQTools::RQLog;
using RQTools::SaveFile;
using RQTools::TypedBinarySerializer;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;
using SaveFileTestTypes::EShape;
using SaveFileTestTypes::TrackedTable;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Matcher;
using ::testing::StartsWith;
using EOutputMode = SaveFile::EOutputMode;
using Bytes = std::vector<std::uint8_t>;
namespace Files = Platform::Files;
namespace Headless = Platform::Headless;

// --- Constructor arguments never slide into each other's places ---------------------------------

using Text = const char (&)[6];  // a literal such as "cloud"
// A string literal decays to a pointer, and a pointer converts to bool without a cast, so "cloud"
// could quietly land in a flag parameter. The checks from here on pin which argument lists
// compile, with Text keeping the literal's array type as a real call would pass it.
static_assert(std::is_constructible_v<SaveFile, const char*, EOutputMode, int>);
static_assert(std::is_constructible_v<SaveFile, const char*, EOutputMode, Text, int>);
static_assert(std::is_constructible_v<SaveFile, const char*, EOutputMode, std::string, int, bool>);
static_assert(std::is_constructible_v<SaveFile, const char*, EOutputMode, int, bool, bool>);
// A text is neither a flag nor a revision; a number, a null pointer or a bool is no folder.
static_assert(!std::is_constructible_v<SaveFile, const char*, EOutputMode, int, Text>);
static_assert(!std::is_constructible_v<SaveFile, const char*, EOutputMode, int, bool, Text>);
// An int converts to bool implicitly, so a second number after the revision would otherwise be
// taken as the precision flag.
static_assert(!std::is_constructible_v<SaveFile, const char*, EOutputMode, int, int>);
// A null pointer would fit a std::string parameter through const char*, and building a string from
// null is undefined.
static_assert(!std::is_constructible_v<SaveFile, const char*, EOutputMode, std::nullptr_t, int>);
// A bool would otherwise pass as the revision, true meaning 1.
static_assert(!std::is_constructible_v<SaveFile, const char*, EOutputMode, Text, bool>);
static_assert(!std::is_constructible_v<SaveFile, const char*, EOutputMode, bool>);

// --- Fixture ---------------------------------------------------------------------------------------

Value Entry(int revision, Value value) {
  // "Rev" comes before "Value", the order in which SaveFile writes an entry (see c_DefaultJson).
  return Value::NewTable(ValueTable{{"Rev", revision}, {"Value", std::move(value)}});
}

// The stored form of the save most tests use (see MainSave).
Value Stored(Value volume, Value name, int fileRevision = 2) {
  // FileRevision is an entry like the others: its own Rev is 0 and its Value is the revision of
  // the whole save. Stored(9, "Bob", 3) is therefore a revision 3 file with Volume 9.
  return Value::NewTable(ValueTable{{"FileRevision", Entry(0, fileRevision)},
                                    {"Volume", Entry(1, std::move(volume))},
                                    {"Name", Entry(0, std::move(name))}});
}

std::string FileName(EOutputMode mode) {
  switch (mode) {
    case EOutputMode::Json:
      return "Main.json";
    case EOutputMode::Xml:
      return "Main.xml";
    case EOutputMode::Binary:
      return "Main.bin";
  }
  // Reached for a mode outside the enumeration, whose save has no extension; the test of unknown
  // modes uses a file of this name.
  return "Main";
}

// The table in the stored form of a mode (an Xml document is "SaveGame" around the table).
Bytes Encode(EOutputMode mode, const Value& table) {
  // Binary is handled first because its bytes need no text step; the other two modes build a text
  // and turn it into bytes at the end.
  if (mode == EOutputMode::Binary) return TypedBinarySerializer::ToBinary(table);
  std::string text;
  if (mode == EOutputMode::Xml) {
    pugi::xml_document document;
    // ToXML adds its "Hashtable" element under the "SaveGame" node made here; Decode walks down
    // the same two names.
    CollectionSerializer::ToXML(*table.AsTable(), document, document.append_child("SaveGame"));
    text = RQTools::XmlTextWriter::Write(document);
  } else {
    // A table with no JSON form gives an empty text here, so a comparison against it fails instead
    // of the test reading through an empty optional.
    text = CollectionSerializer::ToJson(table, true).value_or("");
  }
  return Bytes(text.begin(), text.end());
}

// The stored form read back; Null when it does not decode to a table.
Value Decode(EOutputMode mode, const Bytes& bytes) {
  if (mode == EOutputMode::Binary) return TypedBinarySerializer::ParseBinary(bytes);
  const std::string text(bytes.begin(), bytes.end());
  if (mode == EOutputMode::Json) return CollectionSerializer::HashtableFromJson(text);
  // The encoding is forced to UTF-8 below because the document's declaration says utf-16 while the
  // bytes are 8-bit text.
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return {};
  try {
    // A document that parses as XML but not as a table raises; this is turned into Null so that
    // the caller's comparison fails with a readable message rather than the test aborting.
    return CollectionSerializer::HashtableFromXML(document.child("SaveGame").child("Hashtable"));
  } catch (const RQTools::CollectionSerializerError&) {
    return {};
  }
}

// Builds a console line as ConsoleTexts returns it. The time in front is a fixed 0.00, so whole
// lines can be compared.
std::string Line(const std::string& category, const std::string& message) {
  return "##### 0.00 - " + category + " - " + message;
}

// The first-run JSON text of MainSave: tabs, ", " between members, no final line feed.
constexpr std::string_view c_DefaultJson =
    "{\n"
    "\t\"FileRevision\":\n"
    "\t{\n"
    "\t\t\"Rev\":0, \n"
    "\t\t\"Value\":2\n"
    "\t}, \n"
    "\t\"Volume\":\n"
    "\t{\n"
    "\t\t\"Rev\":1, \n"
    "\t\t\"Value\":5\n"
    "\t}, \n"
    "\t\"Name\":\n"
    "\t{\n"
    "\t\t\"Rev\":0, \n"
    "\t\t\"Value\":\"Ann\"\n"
    "\t}\n"
    "}";

// Every test runs in the fresh persistent data folder of the headless backend, made for the test and
// removed after it; the "Save" category is on.
class SaveFileTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQLog::EnableLogType(SaveFile::c_Tag, true);
    m_Root = Platform::Application::PersistentDataPath();
    m_Folder = m_Root + "/Saves";
    // The first-run tests need an empty start; a folder left over from elsewhere would turn them
    // into loads.
    ASSERT_FALSE(Files::Exists(m_Folder));
  }
  void TearDown() override {
    // The hook may hold references to the fixture or to a test's local variables, so it must not
    // outlive them.
    Files::SetWriteFaultHook({});
    FreshProcessTest::TearDown();
  }

  // Revision 2, "Volume" (revision 1, default 5), "Name" (revision 0, default "Ann").
  static std::unique_ptr<SaveFile> MainSave(EOutputMode mode, int revision = 2) {
    // The save is returned before Initialize, so a test can still declare further keys, set a
    // reference or install an upgrader.
    auto save = std::make_unique<SaveFile>("Main", mode, revision);
    // The default comes first and the key's revision second; "Name" below leaves the revision out
    // and gets 0.
    save->AddPatternEntry("Volume", 5, 1);
    save->AddPatternEntry("Name", "Ann");
    return save;
  }

  std::string At(const std::string& name) const { return m_Folder + "/" + name; }
  bool Has(const std::string& name) const { return Files::Exists(At(name)); }
  Bytes FileBytes(const std::string& name) const { return Files::ReadAllBytes(At(name)); }
  std::string FileText(const std::string& name) const {
    const Bytes bytes = FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
  void Put(const std::string& name, const Bytes& bytes) const { Files::WriteAllBytes(At(name), bytes); }
  void Put(const std::string& name, std::string_view text) const {
    Put(name, Bytes(text.begin(), text.end()));
  }
  // Writes the table without going through SaveFile, so a test can plant revisions, keys and
  // layouts that a current save would not produce.
  void PutTable(EOutputMode mode, const Value& table) const { Put(FileName(mode), Encode(mode, table)); }
  // The save file of the mode read back; Null when it does not decode.
  Value FileTable(EOutputMode mode) const { return Decode(mode, FileBytes(FileName(mode))); }

  // Records the target of every whole-file write from now on.
  void WatchWrites() {
    // Each write passes TempCreated once, as its first step, so one entry is recorded per write
    // however far it gets. Returning 0 injects no fault. Setting this hook replaces the one before
    // it.
    Files::SetWriteFaultHook([this](Files::EWriteStep step, const std::string& path) {
      if (step == Files::EWriteStep::TempCreated) m_Writes.push_back(path);
      return 0;
    });
  }

  std::string m_Root;
  std::string m_Folder;
  std::vector<std::string> m_Writes;
};

// --- First run and matching files ----------------------------------------------------------------

TEST_F(SaveFileTest, FirstRunWritesTheDefaultsAtOnceAsPinnedJsonText) {
  auto save = MainSave(EOutputMode::Json);
  EXPECT_FALSE(save->IsDirty());  // a new save is clean until it is initialised
  // With no file present, the defaults make the save dirty and Initialize writes them before it
  // returns, so the flag is down again when the next checks look.
  save->Initialize();

  EXPECT_EQ(FileText("Main.json"), c_DefaultJson);
  EXPECT_FALSE(save->IsDirty());
  EXPECT_EQ(save->GetValue<int>("Volume"), 5);
  EXPECT_EQ(save->GetValue<std::string>("Name"), "Ann");
  // The save's own revision is readable like a declared key.
  EXPECT_EQ(save->GetValue<int>(std::string(SaveFile::c_FileRevision)), 2);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(SaveFileTest, AnXmlSaveIsTheIndentedSaveGameDocument) {
  SaveFile save("Main", EOutputMode::Xml, 2);
  save.Initialize();
  // The whole text is pinned, including the two spaces inside the type names and the quotes around
  // string values: files already stored in this form must stay readable.
  EXPECT_EQ(FileText("Main.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
            "<SaveGame>\n"
            "  <Hashtable Count=\"1\">\n"
            "    <Pair>\n"
            "      <Key Type=\"System.String,  System\">\"FileRevision\"</Key>\n"
            "      <Value Type=\"System.Collections.Hashtable,  System\">\n"
            "        <Hashtable Count=\"2\">\n"
            "          <Pair>\n"
            "            <Key Type=\"System.String,  System\">\"Rev\"</Key>\n"
            "            <Value Type=\"System.Int32,  System\">0</Value>\n"
            "          </Pair>\n"
            "          <Pair>\n"
            "            <Key Type=\"System.String,  System\">\"Value\"</Key>\n"
            "            <Value Type=\"System.Int32,  System\">2</Value>\n"
            "          </Pair>\n"
            "        </Hashtable>\n"
            "      </Value>\n"
            "    </Pair>\n"
            "  </Hashtable>\n"
            "</SaveGame>");
  EXPECT_FALSE(save.IsDirty());
}

TEST_F(SaveFileTest, FirstRunWritesTheDefaultsInEveryMode) {
  for (const EOutputMode mode : {EOutputMode::Json, EOutputMode::Xml, EOutputMode::Binary}) {
    SCOPED_TRACE(RQTools::EnumName(mode));
    auto save = MainSave(mode);
    save->Initialize();
    EXPECT_TRUE(SameTree(FileTable(mode), Stored(5, "Ann")));
    EXPECT_FALSE(save->IsDirty());
  }
  // The three modes differ in their extension alone, so their files sit side by side. The listing
  // is in name order and shows neither temporary files nor backups.
  EXPECT_THAT(Files::ListFiles(m_Folder), ElementsAre("Main.bin", "Main.json", "Main.xml"));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(SaveFileTest, AMatchingFileIsLoadedAndNotRewritten) {
  for (const EOutputMode mode : {EOutputMode::Json, EOutputMode::Xml, EOutputMode::Binary}) {
    SCOPED_TRACE(RQTools::EnumName(mode));
    {
      // The first save lives in its own block, so the second one can get its values from the file
      // alone.
      auto first = MainSave(mode);
      first->Initialize();
      first->SetValue("Volume", 9);
      first->SetValue("Name", "Bob");
      EXPECT_TRUE(first->IsDirty());
      first->WriteSave();
      EXPECT_FALSE(first->IsDirty());
    }
    const Bytes before = FileBytes(FileName(mode));
    m_Writes.clear();
    // Watching starts after the first save has written, so an entry in m_Writes can come from the
    // second save only.
    WatchWrites();

    auto second = MainSave(mode);
    second->Initialize();
    EXPECT_THAT(m_Writes, IsEmpty());
    // Compared as bytes: a rewrite with equal content would pass this check, which is why the
    // recorded writes are checked as well.
    EXPECT_EQ(FileBytes(FileName(mode)), before);
    EXPECT_FALSE(second->IsDirty());
    EXPECT_EQ(second->GetValue<int>("Volume"), 9);
    EXPECT_EQ(second->GetValue<std::string>("Name"), "Bob");
    // Nothing to write, so nothing is written.
    second->WriteSave();
    EXPECT_THAT(m_Writes, IsEmpty());
    Files::SetWriteFaultHook({});
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// --- Revisions -----------------------------------------------------------------------------------

// An earlier revision is retired; a later one (a later build's file) or a file without its revision is
// kept as ".bak" first, since this build cannot read what the player has there.
TEST_F(SaveFileTest, AFileOfAnotherRevisionIsDeletedAndReplacedByTheDefaults) {
  // "kept" tells whether a ".bak" copy is expected; "line" is the message of the replacement, with
  // the text of the save's reference between the quotes, or nothing for a null one.
  struct Case {
    const char* name;
    EOutputMode mode;
    Value stored;
    Value reference;
    std::string line;
    bool kept;
  };
  // The build under test declares revision 2. A file of revision 1 is dropped without a copy,
  // while revision 3 and a file with no revision at all are copied first.
  const Case cases[] = {
      {"older revision", EOutputMode::Json, Stored(9, "Bob", 1), Value(),
       "Recreating deprecated save file: ''", false},
      {"newer revision", EOutputMode::Binary, Stored(9, "Bob", 3), Value("Settings"),
       "Recreating deprecated save file: 'Settings'", true},
      {"no FileRevision entry", EOutputMode::Xml,
       Value::NewTable(ValueTable{{"Volume", Entry(1, 9)}, {"Name", Entry(0, "Bob")}}), Value(),
       "Recreating deprecated save file: ''", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless::ClearConsole();
    PutTable(c.mode, c.stored);
    const auto before = FileBytes(FileName(c.mode));
    // The deletion goes through the hook, so that its place among the writes shows.
    std::vector<std::string> events;
    // The hooks replace the built-in existence check and deletion, so they have to work on the
    // real file themselves, or the steps that follow would see the wrong state.
    SaveFile::SetExists([&](const std::string&) { return Files::FileExists(At(FileName(c.mode))); });
    SaveFile::SetDeleteData([&](const std::string& name) {
      events.push_back("delete " + name);
      Files::DeleteFile(At(FileName(c.mode)));
    });
    Files::SetWriteFaultHook([&](Files::EWriteStep step, const std::string& path) {
      if (step == Files::EWriteStep::TempCreated) events.push_back("write " + path);
      return 0;
    });

    auto save = MainSave(c.mode);
    save->SetReference(c.reference);
    save->Initialize();

    const std::string backup = FileName(c.mode) + ".bak";
    if (c.kept) {
      EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Save", c.line),
                                              Line("Save", "Unreadable save file kept as: " + At(backup))));
      // The order matters: the copy is written before the original is deleted, so a stop between
      // the steps still leaves the player's data in one of the two files.
      EXPECT_THAT(events, ElementsAre("write " + At(backup), "delete Main", "write " + At(FileName(c.mode))));
      EXPECT_EQ(FileBytes(backup), before);
    } else {
      EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Save", c.line)));
      EXPECT_THAT(events, ElementsAre("delete Main", "write " + At(FileName(c.mode))));
      EXPECT_FALSE(Has(backup));
    }
    EXPECT_TRUE(SameTree(FileTable(c.mode), Stored(5, "Ann")));
    EXPECT_EQ(save->GetValue<int>("Volume"), 5);
    EXPECT_FALSE(save->IsDirty());
    // The write hook refers to "events", which ends with this round; the next round's PutTable
    // would otherwise call it.
    Files::SetWriteFaultHook({});
    Files::DeleteFile(At(FileName(c.mode)));
    if (c.kept) Files::DeleteFile(At(backup));
  }
}

TEST_F(SaveFileTest, ALaterRevisionsFileIsNeitherDeletedNorOverwrittenWhileItsCopyCannotBeMade) {
  PutTable(EOutputMode::Json, Stored(9, "Bob", 3));
  const auto before = FileBytes(FileName(EOutputMode::Json));
  const std::string backup = At(FileName(EOutputMode::Json) + ".bak");
  // The fault hits the copy alone. A write of the save file itself would succeed, so an unchanged
  // file below means that the write was held back, not that it failed.
  Files::SetWriteFaultHook([&](Files::EWriteStep step, const std::string& path) {
    return step == Files::EWriteStep::TempCreated && path == backup ? ENOSPC : 0;
  });
  auto save = MainSave(EOutputMode::Json);
  save->Initialize();
  EXPECT_EQ(save->GetValue<int>("Volume"), 5);  // the defaults, in memory
  // The defaults are in memory but not on disk, and the dirty flag is what lets a later WriteSave
  // try again.
  EXPECT_TRUE(save->IsDirty());
  EXPECT_EQ(FileBytes(FileName(EOutputMode::Json)), before);
  save->WriteSave();
  EXPECT_EQ(FileBytes(FileName(EOutputMode::Json)), before);

  // Once the copy can be made, the first write makes it and replaces the file.
  Files::SetWriteFaultHook({});
  save->WriteSave();
  EXPECT_EQ(FileBytes(FileName(EOutputMode::Json) + ".bak"), before);
  EXPECT_TRUE(SameTree(FileTable(EOutputMode::Json), Stored(5, "Ann")));
  EXPECT_FALSE(save->IsDirty());
}

TEST_F(SaveFileTest, AChangedKeyRevisionGoesThroughTheUpgraderOrBackToTheDefault) {
  struct Call {
    Value key;
    int saveRevision;
    Value saveValue;
    int patternRevision;
    Value patternValue;
  };
  for (const bool withUpgrader : {false, true}) {
    SCOPED_TRACE(withUpgrader ? "upgrader" : "no upgrader");
    Headless::ClearConsole();
    // "Volume" is stored with key revision 0 and declared with 1, while "Name" and the file's
    // revision agree, so "Volume" is the one entry that needs upgrading.
    PutTable(EOutputMode::Json,
             Value::NewTable(ValueTable{
                 {"FileRevision", Entry(0, 2)}, {"Volume", Entry(0, 9)}, {"Name", Entry(0, "Bob")}}));
    std::vector<Call> calls;
    auto save = MainSave(EOutputMode::Json);
    if (withUpgrader) {
      // The upgrader receives both sides of the mismatch, and what it returns becomes the live
      // value: the stored 9 gives 90. Without an upgrader the default 5 is taken and the reset is
      // logged.
      save->SetUpgradeKey([&](const Value& key, int saveRevision, const Value& saveValue, int patternRevision,
                              const Value& patternValue) {
        calls.push_back({key, saveRevision, saveValue, patternRevision, patternValue});
        return Value(saveValue.As<std::int32_t>() * 10);
      });
    }
    save->Initialize();

    const int expected = withUpgrader ? 90 : 5;
    EXPECT_EQ(save->GetValue<int>("Volume"), expected);
    EXPECT_EQ(save->GetValue<std::string>("Name"), "Bob");
    // The written entry carries the declared revision.
    EXPECT_TRUE(SameTree(FileTable(EOutputMode::Json), Stored(expected, "Bob")));
    EXPECT_FALSE(save->IsDirty());
    if (withUpgrader) {
      // One call: keys whose revision matches do not go through the upgrader. The assertion also
      // guards the indexing below.
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_TRUE(SameTree(calls[0].key, Value("Volume")));
      EXPECT_EQ(calls[0].saveRevision, 0);
      EXPECT_TRUE(SameTree(calls[0].saveValue, Value(9)));
      EXPECT_EQ(calls[0].patternRevision, 1);
      EXPECT_TRUE(SameTree(calls[0].patternValue, Value(5)));
      EXPECT_THAT(ConsoleTexts(), IsEmpty());
    } else {
      EXPECT_THAT(ConsoleTexts(),
                  ElementsAre(Line("Save", "Resetting value to default as KeyRevision changed: 0 vs 1")));
    }
  }
}

TEST_F(SaveFileTest, ExtraKeysAreDroppedAndMissingKeysGetTheirDefaults) {
  struct Case {
    const char* name;
    EOutputMode mode;
    ValueTable stored;
    std::vector<std::string> lines;
    Value written;
  };
  const std::string removed = "Removing deprecated value from table: ";
  const std::string upgrading = "Upgrading save file with new entries";
  // Each unknown stored key is logged by name, while missing keys share one line at the end. In
  // the last case the stored key is the number 7, printed as "7", and "Volume" is missing, so its
  // default 5 is written.
  const Case cases[] = {
      {"extra key",
       EOutputMode::Json,
       {{"FileRevision", Entry(0, 2)},
        {"Old", Entry(0, 1)},
        {"Volume", Entry(1, 9)},
        {"Name", Entry(0, "Bob")}},
       {Line("Save", removed + "Old")},
       Stored(9, "Bob")},
      {"missing key",
       EOutputMode::Xml,
       {{"FileRevision", Entry(0, 2)}, {"Volume", Entry(1, 9)}},
       {Line("Save", upgrading)},
       Stored(9, "Ann")},
      {"both, and a key that is no text",
       EOutputMode::Binary,
       {{"FileRevision", Entry(0, 2)}, {7, Entry(0, 1)}, {"Name", Entry(0, "Bob")}},
       {Line("Save", removed + "7"), Line("Save", upgrading)},
       Stored(5, "Bob")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless::ClearConsole();
    PutTable(c.mode, Value::NewTable(c.stored));
    auto save = MainSave(c.mode);
    save->Initialize();
    EXPECT_THAT(ConsoleTexts(), ElementsAreArray(c.lines));
    EXPECT_TRUE(SameTree(FileTable(c.mode), c.written));
    EXPECT_FALSE(save->IsDirty());
  }
}

// --- Merging ---------------------------------------------------------------------------------------

// However a stored entry is laid out, the live entry and the file written from it are "Rev" then
// "Value" under plain string keys.
TEST_F(SaveFileTest, StoredEntriesComeBackInTheWrittenFormWhateverTheirLayout) {
  const Value reordered = Value::NewTable(ValueTable{{"Value", 9}, {"Rev", 1}});
  const Value withExtra = Value::NewTable(ValueTable{{"Rev", 0}, {"Value", "Bob"}, {"Note", "x"}});
  // The keys are UTF-16 strings, a different kind of Value from the plain ones, and must still be
  // recognised as "Rev" and "Value".
  const Value utf16Keys =
      Value::NewTable(ValueTable{{Value::StringUtf16("Rev"), 0}, {Value::StringUtf16("Value"), 3}});
  for (const EOutputMode mode : {EOutputMode::Json, EOutputMode::Xml, EOutputMode::Binary}) {
    SCOPED_TRACE(RQTools::EnumName(mode));
    PutTable(mode, Value::NewTable(ValueTable{{"FileRevision", Entry(0, 2)},
                                              {"Volume", reordered},
                                              {"Name", withExtra},
                                              {"Level", utf16Keys}}));
    auto save = MainSave(mode);
    save->AddPatternEntry("Level", 1);
    save->Initialize();
    // An unusual layout alone does not count as a change, so the file is left as it is until a
    // value is set.
    EXPECT_FALSE(save->IsDirty());
    EXPECT_EQ(save->GetValue<int>("Volume"), 9);
    EXPECT_EQ(save->GetValue<std::string>("Name"), "Bob");
    EXPECT_EQ(save->GetValue<int>("Level"), 3);
    // A real change is needed to force the write whose layout is checked next.
    save->SetValue("Name", "Cy");
    save->WriteSave();
    EXPECT_TRUE(SameTree(FileTable(mode), Value::NewTable(ValueTable{{"FileRevision", Entry(0, 2)},
                                                                     {"Volume", Entry(1, 9)},
                                                                     {"Name", Entry(0, "Cy")},
                                                                     {"Level", Entry(0, 3)}})));
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// A table large enough to be indexed, stored in another order than declared, with keys dropped,
// keys missing and revisions changed: the lines in stored order, the values merged, the file in
// declared order.
TEST_F(SaveFileTest, AManyKeyFileInAnotherOrderMergesKeyByKey) {
  // Every fifth key is left out of the file, and every seventh of the stored ones carries a wrong
  // revision. Multiples of 35 are left out, so the keys with a changed revision are 7, 14, 21 and
  // 28.
  constexpr int c_Keys = 40;
  const auto name = [](int i) { return "Key" + std::to_string(i); };
  const auto revision = [](int i) { return i % 3; };
  ValueTable stored{{"FileRevision", Entry(0, 2)}};
  std::vector<std::string> lines;
  // Stored from the highest key down while the pattern is declared upwards, so a merge by position
  // would mix up the values.
  for (int i = c_Keys - 1; i >= 0; --i) {
    if (i % 5 == 0) continue;  // missing: keeps its default
    const bool changed = i % 7 == 0;
    // Stored values are 1000 plus the index and defaults are the bare index, so each result tells
    // its source. Key 7 is declared with revision 1 (7 % 3) and stored with 2, which logs "2 vs 1"
    // and puts it back to 7.
    stored.Add(name(i), Entry(changed ? revision(i) + 1 : revision(i), 1000 + i));
    if (changed)
      lines.push_back(Line(
          "Save", "Resetting value to default as KeyRevision changed: " + std::to_string(revision(i) + 1) +
                      " vs " + std::to_string(revision(i))));
    if (i == 20) {
      stored.Add("Gone", Entry(0, 1));
      lines.push_back(Line("Save", "Removing deprecated value from table: Gone"));
    }
  }
  // The eight missing keys give one line together, after the lines of the stored keys.
  lines.push_back(Line("Save", "Upgrading save file with new entries"));
  PutTable(EOutputMode::Json, Value::NewTable(std::move(stored)));

  auto save = std::make_unique<SaveFile>("Main", EOutputMode::Json, 2);
  for (int i = 0; i < c_Keys; ++i)
    save->AddPatternEntry(name(i), i, revision(i));
  save->Initialize();

  EXPECT_THAT(ConsoleTexts(), ElementsAreArray(lines));
  ValueTable written{{"FileRevision", Entry(0, 2)}};
  for (int i = 0; i < c_Keys; ++i) {
    // Key 5 is missing and gives 5, key 7 has a changed revision and gives 7, key 8 is merged and
    // gives 1008.
    const int expected = i % 5 == 0 || i % 7 == 0 ? i : 1000 + i;
    EXPECT_EQ(save->GetValue<int>(name(i)), expected) << name(i);
    // Built in declared order, the order expected of the written file, and not the descending
    // order in which it was planted.
    written.Add(name(i), Entry(revision(i), expected));
  }
  EXPECT_TRUE(SameTree(FileTable(EOutputMode::Json), Value::NewTable(std::move(written))));
  EXPECT_FALSE(save->IsDirty());
}

// The upgrader may use the save: it sees the keys merged before its own (stored order) and the
// defaults of the others, and what it sets stays unless a later stored key replaces it.
TEST_F(SaveFileTest, AnUpgraderThatUsesTheSaveSeesTheKeysMergedBeforeIt) {
  // The stored order is what counts here: "Name" before "Volume", whose revision calls the
  // upgrader, and "Level" after it. "Stars" is not in the file.
  PutTable(EOutputMode::Json, Value::NewTable(ValueTable{{"FileRevision", Entry(0, 2)},
                                                         {"Name", Entry(0, "Bob")},
                                                         {"Volume", Entry(0, 9)},
                                                         {"Level", Entry(0, 4)}}));
  auto save = MainSave(EOutputMode::Json);
  save->AddPatternEntry("Level", 1);
  save->AddPatternEntry("Stars", 0);
  std::vector<std::string> seen;
  // The lambda reaches the save through the local pointer. It sets three keys: "Name", already
  // merged, keeps "Zed"; "Level", still to come, is overwritten by the stored 4; "Stars", not
  // stored, keeps 3.
  save->SetUpgradeKey([&](const Value& key, int, const Value& saveValue, int, const Value&) {
    seen.push_back(key.ToString() + " " + save->GetValue<std::string>("Name") + " " +
                   std::to_string(save->GetValue<int>("Level")));
    save->SetValue("Name", "Zed");
    save->SetValue("Level", 7);
    save->SetValue("Stars", 3);
    return Value(saveValue.As<std::int32_t>() * 10);
  });
  save->Initialize();
  // At the time of the call "Name" already holds the stored "Bob", while "Level" still shows its
  // default 1.
  EXPECT_THAT(seen, ElementsAre("Volume Bob 1"));
  EXPECT_EQ(save->GetValue<std::string>("Name"), "Zed");
  EXPECT_EQ(save->GetValue<int>("Volume"), 90);
  EXPECT_EQ(save->GetValue<int>("Level"), 4);
  EXPECT_EQ(save->GetValue<int>("Stars"), 3);
  EXPECT_TRUE(SameTree(FileTable(EOutputMode::Json), Value::NewTable(ValueTable{{"FileRevision", Entry(0, 2)},
                                                                                {"Volume", Entry(1, 90)},
                                                                                {"Name", Entry(0, "Zed")},
                                                                                {"Level", Entry(0, 4)},
                                                                                {"Stars", Entry(0, 3)}})));
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Save", "Upgrading save file with new entries")));
}

// Storage hooks that use the save while it loads see (and change) the defaults.
TEST_F(SaveFileTest, StorageHooksThatUseTheSaveWhileItLoadsSeeTheDefaults) {
  const std::string text = CollectionSerializer::ToJson(Stored(9, "Bob"), true).value_or("");
  // Declared before the hooks, which use it through a reference while it loads.
  std::unique_ptr<SaveFile> save = MainSave(EOutputMode::Json);
  std::vector<std::string> seen;
  SaveFile::SetExists([&](const std::string&) {
    seen.push_back("exists " + std::to_string(save->GetValue<int>("Volume")));
    return true;
  });
  // The text returned carries Volume 9 and Name "Bob". The values the hook sets first are replaced
  // when that text is merged, yet they leave their mark on the dirty flag.
  SaveFile::SetLoadData([&](const std::string&) -> std::optional<std::string> {
    seen.push_back("load " + save->GetValue<std::string>("Name"));
    save->SetValue("Name", "Cy");
    save->SetValue("Volume", 7);
    return text;
  });
  SaveFile::SetSaveData([&](const std::string&, const std::string&) { seen.push_back("save"); });
  save->Initialize();
  // The values set before the file was merged made the save dirty, so Initialize writes it.
  EXPECT_THAT(seen, ElementsAre("exists 5", "load Ann", "save"));
  EXPECT_EQ(save->GetValue<int>("Volume"), 9);
  EXPECT_EQ(save->GetValue<std::string>("Name"), "Bob");
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// An Exists hook that raises leaves the save on its defaults.
TEST_F(SaveFileTest, AnExistsHookThatRaisesLeavesTheDefaults) {
  SaveFile::SetExists([](const std::string&) -> bool { throw std::runtime_error("no storage"); });
  auto save = MainSave(EOutputMode::Json);
  // An error from the existence check passes through to the caller of Initialize; a load that
  // raises is logged and absorbed instead. The defaults are in place before the check runs, so the
  // save stays usable.
  EXPECT_THROW(save->Initialize(), std::runtime_error);
  EXPECT_EQ(save->GetValue<int>("Volume"), 5);
  EXPECT_EQ(save->GetValue<std::string>("Name"), "Ann");
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// Loading again merges into the live table as it stands: a key the file lacks keeps its live value,
// and a key declared after Initialize gets no live entry from it.
TEST_F(SaveFileTest, LoadingAgainMergesIntoTheLiveTableAsItStands) {
  auto save = MainSave(EOutputMode::Json);
  save->Initialize();
  // Not written to the file, so the 7 found after the second load can come from the live table
  // alone.
  save->SetValue("Volume", 7);
  // Declared after Initialize has built the live table, so "Late" is in the pattern but has no
  // live entry, even though the file planted next stores one.
  save->AddPatternEntry("Late", 3);
  PutTable(EOutputMode::Json,
           Value::NewTable(
               ValueTable{{"FileRevision", Entry(0, 2)}, {"Name", Entry(0, "Bob")}, {"Late", Entry(0, 8)}}));
  Headless::ClearConsole();
  save->LoadSave();
  EXPECT_EQ(save->GetValue<int>("Volume"), 7);
  EXPECT_EQ(save->GetValue<std::string>("Name"), "Bob");
  // This read is what logs the second line expected below, since the live table has no such key.
  EXPECT_TRUE(save->GetValue("Late").IsNull());
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Save", "Upgrading save file with new entries"),
                                          Line("Error", "SaveFile.SaveTable does not contain key: Late")));
}

// --- Files that fail to load ---------------------------------------------------------------------

TEST_F(SaveFileTest, AnUnreadableFileKeepsTheDefaultsAndABackupOfItsBytes) {
  // The start of the line logged for a load that raised; the quotes are empty because these saves
  // have no reference.
  const std::string failed = "SaveFile.LoadSave() failed - Recreating deprecated save file: '' - ";
  const Bytes validBinary = TypedBinarySerializer::ToBinary(Stored(9, "Bob"));
  const Bytes truncatedBinary(validBinary.begin(),
                              validBinary.begin() + static_cast<std::ptrdiff_t>(validBinary.size() / 2));
  // Tag 3, the count as a typed Int (tag and four bytes), then the first entry's key marker.
  Bytes wrongMarkerBinary = validBinary;
  // Index 0 holds the table tag and indexes 1 to 5 the typed count, so the first key marker is at
  // index 6. Changing this one byte breaks the first entry while the length stays right.
  wrongMarkerBinary.at(6) = wrongMarkerBinary.at(6) + 1;  // the key marker 05 becomes 06
  const std::string truncatedJson(c_DefaultJson.substr(0, c_DefaultJson.size() / 2));
  const Bytes validXml = Encode(EOutputMode::Xml, Stored(9, "Bob"));
  const std::string truncatedXml(validXml.begin(),
                                 validXml.begin() + static_cast<std::ptrdiff_t>(validXml.size() / 2));
  struct Case {
    const char* name;
    EOutputMode mode;
    Bytes content;
    std::vector<Matcher<std::string>> lines;
    bool rewrittenAtOnce;  // the load raised: the partly merged table is written by Initialize
  };
  const auto text = [](std::string_view t) { return Bytes(t.begin(), t.end()); };
  // The failures come in two kinds. Some are noticed by the load, which logs that the data is
  // empty or unreadable and returns. The others raise, are logged with the "failed" prefix and
  // make Initialize write at once. Lines that end in a parser's own text are matched by their
  // start.
  const Case cases[] = {
      {"empty JSON", EOutputMode::Json, {}, {Line("Error", "string file is Null Or Empty")}, false},
      {"truncated JSON",
       EOutputMode::Json,
       text(truncatedJson),
       {Line("Error", "Hashtable Unreadable in Json Save")},
       false},
      {"garbage with high bytes",
       EOutputMode::Json,
       {0xFF, 0xFE, 'n', 'o', 0x80, '{'},
       {Line("Error", "Hashtable Unreadable in Json Save")},
       false},
      {"a JSON list",
       EOutputMode::Json,
       text("[1, 2]"),
       {Line("Error", "Hashtable Unreadable in Json Save")},
       false},
      {"empty binary", EOutputMode::Binary, {}, {Line("Error", "string file is Null Or Empty")}, false},
      {"binary of no table",
       EOutputMode::Binary,
       TypedBinarySerializer::ToBinary(Value(7)),
       {Line("Error", "Binary file error: base type is not Hashtable but Int32"),
        Line("Error", "Hashtable Unreadable in Binary Save")},
       false},
      {"truncated binary", EOutputMode::Binary, truncatedBinary, {StartsWith(Line("Error", failed))}, true},
      // A faulty entry: the reader keeps only what came before it, which is not the player's save.
      {"binary with a wrong marker in its first entry",
       EOutputMode::Binary,
       wrongMarkerBinary,
       {Line("Error", "Can't parse binary: key type was expected (got Value)"),
        Line("Error", "Hashtable Unreadable in Binary Save")},
       false},
      {"empty XML",
       EOutputMode::Xml,
       {},
       {StartsWith(Line("Error", failed + "XML save unreadable: "))},
       true},
      {"truncated XML",
       EOutputMode::Xml,
       text(truncatedXml),
       {StartsWith(Line("Error", failed + "XML save unreadable: "))},
       true},
      {"XML of another document",
       EOutputMode::Xml,
       text("<Other />"),
       {Line("Error", failed + "XML save has no SaveGame element")},
       true},
      {"XML without a table",
       EOutputMode::Xml,
       text("<SaveGame>\n  <Other />\n</SaveGame>"),
       {Line("Error", failed + "XML save has no Hashtable element under SaveGame")},
       true},
      {"XML entry without a type",
       EOutputMode::Xml,
       text("<SaveGame><Hashtable Count=\"1\"><Pair><Key>\"FileRevision\"</Key><Value>2</Value></Pair>"
            "</Hashtable></SaveGame>"),
       {Line("Errors", "CollectionSerializer::Unserialized - No type Attribute Found"),
        StartsWith(Line("Error", failed))},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless::ClearConsole();
    const std::string file = FileName(c.mode);
    // Written as raw bytes, since several contents are empty, cut short or not text at all.
    Put(file, c.content);
    auto save = MainSave(c.mode);
    save->Initialize();

    std::vector<Matcher<std::string>> lines = c.lines;
    // Whatever the reason for the failure, the line about the copy comes after it.
    lines.push_back(Line("Save", "Unreadable save file kept as: " + At(file + ".bak")));
    EXPECT_THAT(ConsoleTexts(), ElementsAreArray(lines));
    EXPECT_EQ(FileBytes(file + ".bak"), c.content);
    EXPECT_EQ(save->GetValue<int>("Volume"), 5);
    EXPECT_FALSE(save->IsDirty());
    // After a load that raised, the file already holds the defaults. After one that was only
    // logged, the save is clean and the damaged file stays in place until a value changes.
    if (c.rewrittenAtOnce) {
      EXPECT_TRUE(SameTree(FileTable(c.mode), Stored(5, "Ann")));
    } else {
      EXPECT_EQ(FileBytes(file), c.content);
      // Sets a value to make the save dirty; this first real write replaces the damaged file.
      save->SetValue("Volume", 6);
      save->WriteSave();
      EXPECT_TRUE(SameTree(FileTable(c.mode), Stored(6, "Ann")));
    }
    // Checked again after the overwrite: the copy still holds the player's bytes and was not
    // replaced by a later one.
    EXPECT_EQ(FileBytes(file + ".bak"), c.content);
    Files::DeleteFile(At(file));
    Files::DeleteFile(At(file + ".bak"));
  }
}

TEST_F(SaveFileTest, AnEntryOfTheWrongShapeFailsTheLoadPartWay) {
  const std::string failed = "SaveFile.LoadSave() failed - Recreating deprecated save file: 'Settings' - ";
  struct Case {
    const char* name;
    std::string json;
    std::string reason;
    Value written;  // the entries merged before the failure keep their loaded values
  };
  // Entries are merged in stored order. "Name" stands before the faulty "Volume", so "Bob" is
  // already in when the load fails. A faulty FileRevision stops the load before a key is merged,
  // so "Ann" stays.
  const Case cases[] = {
      {"an entry that is a number",
       R"({"FileRevision":{"Rev":0,"Value":2},"Name":{"Rev":0,"Value":"Bob"},"Volume":7})",
       "SaveFile entry 'Volume' is not a Hashtable of Rev and Value: Int32", Stored(5, "Bob")},
      {"a Rev that is a float",
       R"({"FileRevision":{"Rev":0,"Value":2},"Name":{"Rev":0,"Value":"Bob"},"Volume":{"Rev":1.5,"Value":7}})",
       "SaveFile entry 'Volume' has a Rev that is not a 32-bit integer: Single", Stored(5, "Bob")},
      {"no Rev",
       R"({"FileRevision":{"Rev":0,"Value":2},"Name":{"Rev":0,"Value":"Bob"},"Volume":{"Value":7}})",
       "SaveFile entry 'Volume' has a Rev that is not a 32-bit integer: <null>", Stored(5, "Bob")},
      {"a FileRevision that is text",
       R"({"FileRevision":{"Rev":0,"Value":"2"},"Name":{"Rev":0,"Value":"Bob"}})",
       "SaveFile entry 'FileRevision' has a Value that is not a 32-bit integer: String", Stored(5, "Ann")},
      {"a FileRevision that is no table", R"({"FileRevision":2,"Name":{"Rev":0,"Value":"Bob"}})",
       "SaveFile entry 'FileRevision' is not a Hashtable of Rev and Value: Int32", Stored(5, "Ann")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless::ClearConsole();
    Put("Main.json", c.json);
    auto save = MainSave(EOutputMode::Json);
    save->SetReference("Settings");
    save->Initialize();

    EXPECT_THAT(ConsoleTexts(),
                ElementsAre(Line("Error", failed + c.reason),
                            Line("Save", "Unreadable save file kept as: " + At("Main.json.bak"))));
    // The failed load raised, so Initialize has already written this table over the planted file.
    EXPECT_TRUE(SameTree(FileTable(EOutputMode::Json), c.written));
    EXPECT_EQ(FileText("Main.json.bak"), c.json);
    EXPECT_FALSE(save->IsDirty());
    Files::DeleteFile(At("Main.json.bak"));
  }
}

TEST_F(SaveFileTest, ABackupThatCannotBeWrittenIsLoggedAndHoldsBackTheWrites) {
  Put("Main.json", std::string_view("{\"FileRevision\":"));
  Files::CreateDirectories(At("Main.json.bak"));  // a folder where the copy should go
  auto save = MainSave(EOutputMode::Json);
  save->Initialize();

  std::vector<std::string> lines = ConsoleTexts();
  // Two lines: the failed load, then the copy that could not be made. The second is compared by
  // its start because the system's error text follows.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Line("Error", "Hashtable Unreadable in Json Save"));
  EXPECT_THAT(lines[1], StartsWith(Line(
                            "Error", "SaveFile.BackUpUnreadableFile() failed - " + At("Main.json") + " - ")));
  EXPECT_EQ(save->GetValue<int>("Volume"), 5);
  Headless::ClearConsole();
  save->SetValue("Volume", 6);
  save->WriteSave();
  lines = ConsoleTexts();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], StartsWith(Line("Error", "SaveFile.WriteSave() held back: " + At("Main.json") +
                                                     " is unreadable and has no backup yet - ")));
  // The change is still pending, and the damaged file is intact because no copy of it exists yet.
  EXPECT_TRUE(save->IsDirty());
  EXPECT_EQ(FileText("Main.json"), "{\"FileRevision\":");

  // The folder goes: the next write makes the copy first.
  std::filesystem::remove(At("Main.json.bak"));
  Headless::ClearConsole();
  save->WriteSave();
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre(Line("Save", "Unreadable save file kept as: " + At("Main.json.bak"))));
  EXPECT_EQ(FileText("Main.json.bak"), "{\"FileRevision\":");
  // The change made while writes were held back is not lost: 6 is stored once the copy is there.
  EXPECT_TRUE(SameTree(FileTable(EOutputMode::Json), Stored(6, "Ann")));
  EXPECT_FALSE(save->IsDirty());
}

TEST_F(SaveFileTest, AnUnreadableFileWithoutABackupIsNeverOverwrittenOnAFullDisk) {
  const Bytes validXml = Encode(EOutputMode::Xml, Stored(9, "Bob"));
  const Bytes validBinary = TypedBinarySerializer::ToBinary(Stored(9, "Bob"));
  struct Case {
    const char* name;
    EOutputMode mode;
    Bytes content;
    // For these the load raises, so Initialize attempts a write and is held back once before the
    // test writes anything.
    bool loadRaises;  // Initialize writes the partly merged table at once
  };
  const Case cases[] = {
      {"truncated JSON", EOutputMode::Json,
       Bytes(c_DefaultJson.begin(),
             c_DefaultJson.begin() + static_cast<std::ptrdiff_t>(c_DefaultJson.size() / 2)),
       false},
      {"truncated XML", EOutputMode::Xml,
       Bytes(validXml.begin(), validXml.begin() + static_cast<std::ptrdiff_t>(validXml.size() / 2)), true},
      {"truncated binary", EOutputMode::Binary,
       Bytes(validBinary.begin(), validBinary.begin() + static_cast<std::ptrdiff_t>(validBinary.size() / 2)),
       true},
  };
  // With false, only the write of the ".bak" fails. The save file could then be written, so
  // finding it unchanged proves that the save waits for its copy.
  for (const bool everyWrite : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (everyWrite ? ", the disk full" : ", no room for the copy"));
      const std::string file = FileName(c.mode);
      const std::string heldBack = Line(
          "Error", "SaveFile.WriteSave() held back: " + At(file) + " is unreadable and has no backup yet - ");
      // Counts the lines that name this file and also carry the system's text for ENOSPC, so a
      // write held back for another reason is not counted.
      const auto countHeldBack = [&] {
        int count = 0;
        for (const std::string& line : ConsoleTexts())
          count += line.starts_with(heldBack) && line.find("No space left on device") != std::string::npos;
        return count;
      };
      Headless::ClearConsole();
      Put(file, c.content);
      auto save = MainSave(c.mode);
      {
        // A full disk: the write of the copy (or every write) fails as the system reports it.
        const Files::ScopedWriteFault full([everyWrite](Files::EWriteStep step, const std::string& path) {
          return step == Files::EWriteStep::HalfWritten && (everyWrite || path.ends_with(".bak")) ? ENOSPC
                                                                                                  : 0;
        });
        save->Initialize();
        // XML and binary cut short raise while loading and so try to write at once; JSON cut short
        // is only logged and leaves the save clean, with nothing to hold back.
        EXPECT_EQ(countHeldBack(), c.loadRaises ? 1 : 0);
        EXPECT_EQ(FileBytes(file), c.content);
        EXPECT_FALSE(Has(file + ".bak"));
        EXPECT_EQ(save->GetValue<int>("Volume"), 5);  // the game runs on the defaults

        // Each write says once why it is held back, and leaves the file as it is.
        save->SetValue("Volume", 6);
        // Tried twice to show that the refusal is not a one-time state: the reason is logged anew
        // each time and the change stays pending.
        for (int attempt = 0; attempt < 2; ++attempt) {
          Headless::ClearConsole();
          save->WriteSave();
          EXPECT_EQ(ConsoleTexts().size(), 1u);
          EXPECT_EQ(countHeldBack(), 1);
          EXPECT_TRUE(save->IsDirty());
          EXPECT_EQ(FileBytes(file), c.content);
        }

        // A later run on the same disk loads the file again, and does not overwrite it either.
        auto later = MainSave(c.mode);
        later->Initialize();
        later->SetValue("Name", "Cy");
        later->WriteSave();
        EXPECT_EQ(FileBytes(file), c.content);
        EXPECT_FALSE(Has(file + ".bak"));
      }

      // Room again: the first write makes the copy, then writes as it always did.
      Headless::ClearConsole();
      // The scoped fault has ended with its block, so this same save can now copy and write.
      save->WriteSave();
      EXPECT_THAT(ConsoleTexts(),
                  ElementsAre(Line("Save", "Unreadable save file kept as: " + At(file + ".bak"))));
      EXPECT_EQ(FileBytes(file + ".bak"), c.content);
      EXPECT_TRUE(SameTree(FileTable(c.mode), Stored(6, "Ann")));
      EXPECT_FALSE(save->IsDirty());
      Files::DeleteFile(At(file));
      Files::DeleteFile(At(file + ".bak"));
    }
  }
}

// --- Values the storage cannot hold, modes it does not know ----------------------------------------

TEST_F(SaveFileTest, AValueWithoutAFormIsNotWrittenAndStaysDirtyUntilItCanBe) {
  struct Case {
    const char* name;
    EOutputMode mode;
    Value value;
    Matcher<std::string> line;
  };
  const std::string json = Line("Error", "Failed to convert save to JSON file");
  const std::string binary = Line("Error", "Failed to convert save to Binary file");
  // The XML form raises, and the write reports the error's message.
  const Matcher<std::string> xml = StartsWith(Line("Error", ""));
  // What is refused depends on the mode: a bool has a JSON form but no binary one, a vector the
  // reverse, and XML refuses lists. A value nested in a list or table is refused as well.
  const Case cases[] = {
      {"JSON vector", EOutputMode::Json, Vector2{1, 2}, json},
      {"JSON enumeration member", EOutputMode::Json, EShape::Square, json},
      {"JSON list holding a vector", EOutputMode::Json, Value::NewList(ValueList{1, Vector3{1, 2, 3}}), json},
      {"binary bool", EOutputMode::Binary, true, binary},
      {"binary long", EOutputMode::Binary, std::int64_t{5}, binary},
      {"binary enumeration member", EOutputMode::Binary, EShape::Round, binary},
      {"binary table holding a bool", EOutputMode::Binary, Value::NewTable(ValueTable{{"on", false}}),
       binary},
      {"binary list holding a null", EOutputMode::Binary, Value::NewList(ValueList{1, Value()}), binary},
      {"XML null", EOutputMode::Xml, Value(), xml},
      {"XML list", EOutputMode::Xml, Value::NewList(ValueList{1}), xml},
      {"XML table holding a null", EOutputMode::Xml, Value::NewTable(ValueTable{{"none", Value()}}), xml},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless::ClearConsole();
    auto save = MainSave(c.mode);
    save->Initialize();
    // The file written from the defaults; it has to stay byte for byte the same through the
    // refused writes.
    const Bytes before = FileBytes(FileName(c.mode));

    save->SetValue("Name", c.value);
    save->WriteSave();
    EXPECT_THAT(ConsoleTexts(), ElementsAre(c.line));
    EXPECT_TRUE(save->IsDirty());
    EXPECT_EQ(FileBytes(FileName(c.mode)), before);

    save->WriteSave();  // retried, and refused again
    EXPECT_TRUE(save->IsDirty());
    // A plain string has a form in each of the three modes, so the write goes through and the save
    // is clean again.
    save->SetValue("Name", "Cy");
    save->WriteSave();
    EXPECT_FALSE(save->IsDirty());
    EXPECT_TRUE(SameTree(FileTable(c.mode), Stored(5, "Cy")));
    Files::DeleteFile(At(FileName(c.mode)));
  }
}

TEST_F(SaveFileTest, ADefaultWithoutAJsonFormLeavesTheFirstRunUnwritten) {
  auto save = MainSave(EOutputMode::Json);
  save->AddPatternEntry("Shape", EShape::Round);
  save->Initialize();
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "Failed to convert save to JSON file")));
  EXPECT_TRUE(save->IsDirty());
  // The conversion fails before the file layer is asked for anything, so not even the folder is
  // made.
  EXPECT_FALSE(Files::Exists(m_Folder));

  // The same member stored as a number has a JSON form, so the pending first write succeeds.
  save->SetValue("Shape", static_cast<int>(EShape::Round));
  save->WriteSave();
  EXPECT_FALSE(save->IsDirty());
  EXPECT_TRUE(Has("Main.json"));
}

TEST_F(SaveFileTest, AModeOutsideTheEnumerationIsReportedAndTouchesNoFile) {
  // The hook records write targets for the whole test; it is lifted in the loop while the test
  // plants its own file, so m_Writes can show the writes of a save alone.
  WatchWrites();
  for (const int raw : {7, -1}) {
    const auto mode = static_cast<EOutputMode>(raw);
    const std::string name = std::to_string(raw);
    SCOPED_TRACE(name);
    Headless::ClearConsole();
    // No file yet: the write is refused and the save stays dirty.
    auto save = MainSave(mode);
    save->Initialize();
    EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "ESaveOutputMode ot handled: " + name)));
    EXPECT_TRUE(save->IsDirty());

    // A file without extension is what the mode names: it is found but not read, deleted or written.
    Headless::ClearConsole();
    // Off for the test's own Put, which would otherwise be recorded as if a save had written.
    Files::SetWriteFaultHook({});
    Put("Main", std::string_view("keep me"));
    WatchWrites();
    auto loaded = MainSave(mode);
    loaded->Initialize();
    EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "No ESaveOutputMode Set")));
    // A file was found, so the defaults are not marked for writing, unlike in the case without a
    // file above.
    EXPECT_FALSE(loaded->IsDirty());

    Headless::ClearConsole();
    loaded->SetValue("Volume", 8);
    // With no file the mode can name, the deletion is reported and skipped, but the values still
    // go back to their defaults and the save is clean.
    loaded->DeleteSave();
    EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "No ESaveOutputMode Set")));
    EXPECT_FALSE(loaded->IsDirty());
    EXPECT_EQ(loaded->GetValue<int>("Volume"), 5);

    Headless::ClearConsole();
    // A reset is a deletion followed by a write, so both refusals are logged, and the write that
    // did not happen leaves the save dirty.
    loaded->ResetSave();
    EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "No ESaveOutputMode Set"),
                                            Line("Error", "ESaveOutputMode ot handled: " + name)));
    EXPECT_TRUE(loaded->IsDirty());
    EXPECT_THAT(Files::ListFiles(m_Folder), ElementsAre("Main"));
    EXPECT_EQ(FileText("Main"), "keep me");
    EXPECT_THAT(m_Writes, IsEmpty());
    Files::DeleteFile(At("Main"));
  }
}

TEST_F(SaveFileTest, AFailedWriteIsLoggedAndRetriedByTheNextWriteSave) {
  // The data folder is taken by a file, so the save folder cannot be made.
  Files::WriteAllText(m_Folder, "in the way");
  auto save = MainSave(EOutputMode::Json);
  save->Initialize();
  std::vector<std::string> lines = ConsoleTexts();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], StartsWith(Line("Error", "")));
  EXPECT_TRUE(save->IsDirty());
  // The obstacle goes, and the pending defaults reach the disk without a new change, because the
  // failed write left the dirty flag up.
  Files::DeleteFile(m_Folder);
  save->WriteSave();
  EXPECT_FALSE(save->IsDirty());
  EXPECT_EQ(FileText("Main.json"), c_DefaultJson);

  // A full disk: the old file stays, the save stays dirty, and the next write goes through.
  Headless::ClearConsole();
  save->SetValue("Volume", 7);
  {
    // Fails in the middle of the temporary file. The target is replaced by a rename at the end, so
    // the old text is still complete when it is read below.
    const Files::ScopedWriteFault full([](Files::EWriteStep step, const std::string&) {
      return step == Files::EWriteStep::HalfWritten ? ENOSPC : 0;
    });
    save->WriteSave();
  }
  lines = ConsoleTexts();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], StartsWith(Line("Error", "cannot write '" + At("Main.json") + "'")));
  EXPECT_TRUE(save->IsDirty());
  EXPECT_EQ(FileText("Main.json"), c_DefaultJson);
  // The scoped fault is gone, and the 7 set before the failure is still waiting to be written.
  save->WriteSave();
  EXPECT_FALSE(save->IsDirty());
  EXPECT_TRUE(SameTree(FileTable(EOutputMode::Json), Stored(7, "Ann")));
}

// --- Round trips ---------------------------------------------------------------------------------

struct RoundTrip {
  const char* name;
  Value stored;
  // What a new save reads back; it differs from "stored" where the form cannot keep the exact
  // kind.
  Value loaded;
  // Passed to both saves of the round trip, since it decides whether decimals are read as double.
  bool highPrecision = false;
};

class SaveFileRoundTripTest : public SaveFileTest {
 protected:
  // Stores the value under "Item", loads it into a new save and checks what comes back.
  void Check(EOutputMode mode, const RoundTrip& c) {
    SCOPED_TRACE(c.name);
    Headless::ClearConsole();
    {
      // The default is the text "default", which no case stores, so a value that was not loaded
      // would show.
      SaveFile first("Main", mode, 1, c.highPrecision);
      first.AddPatternEntry("Item", "default");
      first.Initialize();
      first.SetValue("Item", c.stored);
      first.WriteSave();
      // A value that was refused would leave the save dirty; stopping here keeps that failure
      // apart from a wrong read. A fatal assertion leaves this function only, so the caller goes
      // on with the next case.
      ASSERT_FALSE(first.IsDirty());
    }
    SaveFile second("Main", mode, 1, c.highPrecision);
    second.AddPatternEntry("Item", "default");
    second.Initialize();
    EXPECT_TRUE(SameTree(second.GetValue("Item"), c.loaded));
    EXPECT_FALSE(second.IsDirty());
    EXPECT_THAT(ConsoleTexts(), IsEmpty());
    Files::DeleteFile(At(FileName(mode)));
  }
};

TEST_F(SaveFileRoundTripTest, JsonKeepsIntsAndReadsDecimalsAsFloatOrDouble) {
  const auto table = [](ValueTable t) { return Value::NewTable(std::move(t)); };
  const auto list = [](ValueList l) { return Value::NewList(std::move(l)); };
  // JSON text keeps no number kind beyond whole and decimal: 0.1 stored as a double reads as a
  // float unless high precision is on, and the long 5 is written as a decimal and reads as 5.0f.
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int literal.
  const RoundTrip cases[] = {
      {"int", 7, 7},
      {"smallest int", std::int32_t{-2147483647 - 1}, std::int32_t{-2147483647 - 1}},
      {"float", 0.25f, 0.25f},
      {"float of 15 digits", 0.1f, 0.1f},
      {"float, high precision", 0.25f, 0.25, true},
      {"double, high precision", 0.1, 0.1, true},
      {"double", 0.1, 0.1f},
      {"long becomes a decimal", std::int64_t{5}, 5.0f},
      {"bool", true, true},
      {"null", Value(), Value()},
      {"text with escapes", "a\"b\\c\n\tcaf\u00e9", "a\"b\\c\n\tcaf\u00e9"},
      {"empty text", "", ""},
      {"nested tables", table({{"a", 1}, {"b", table({{"c", "x"}, {"d", table({})}})}}),
       table({{"a", 1}, {"b", table({{"c", "x"}, {"d", table({})}})}})},
      {"list", list({1, "two", 2.5f, list({})}), list({1, "two", 2.5f, list({})})},
      {"int array becomes a list", Value(Value::IntArray{1, 2}), list({1, 2})},
  };
  for (const RoundTrip& c : cases)
    Check(EOutputMode::Json, c);
}

TEST_F(SaveFileRoundTripTest, BinaryKeepsEveryKindOfTheTypedForm) {
  const auto table = [](ValueTable t) { return Value::NewTable(std::move(t)); };
  const auto list = [](ValueList l) { return Value::NewList(std::move(l)); };
  // For values expected back unchanged in kind as well as content; the null case below is spelled
  // out because its value is not stored at all.
  const auto same = [](const char* name, Value v) { return RoundTrip{name, v, v}; };
  const RoundTrip cases[] = {
      same("int", -7),
      same("unsigned int", std::uint32_t{2147483647}),
      same("byte", std::uint8_t{200}),
      same("short", std::int16_t{-300}),
      same("float", 0.1f),
      same("double", 0.1),
      same("ASCII text", "plain \"x\" text"),
      same("UTF-16 text", Value::StringUtf16("\u00e9t\u00e9")),
      same("vector2", Vector2{1.5f, -2}),
      same("vector3", Vector3{1, 2, 3}),
      same("byte array", Value(Value::ByteArray{0, 255})),
      same("int array", Value(Value::IntArray{-1, 70000})),
      same("float array", Value(Value::FloatArray{0.5f, -1})),
      same("nested tables", table({{1, "one"}, {"t", table({{"u", table({})}})}})),
      same("list", list({1, "two", Vector2{3, 4}, list({})})),
      // A null value is not written; the entry then reads back without one.
      {"null", Value(), Value()},
  };
  for (const RoundTrip& c : cases)
    Check(EOutputMode::Binary, c);
}

TEST_F(SaveFileRoundTripTest, XmlKeepsTheKindsItsTypeTagsName) {
  const auto table = [](ValueTable t) { return Value::NewTable(std::move(t)); };
  const auto same = [](const char* name, Value v) { return RoundTrip{name, v, v}; };
  // The unsigned and long cases lie outside the 32-bit signed range, so reading them by way of an
  // int would show. The text with markup checks that angle brackets and ampersands are escaped.
  const RoundTrip cases[] = {
      same("int", -7),
      same("unsigned int", std::uint32_t{4000000000u}),
      same("short", std::int16_t{-300}),
      same("byte", std::uint8_t{200}),
      same("long", std::int64_t{-5000000000}),
      same("float", 0.1f),
      same("double", 0.1),
      same("bool", false),
      same("text with markup", "a < b && c > \"d\""),
      same("empty text", ""),
      same("vector3", Vector3{1, 2.5f, -3}),
      same("nested tables", table({{"a", 1}, {2, table({{"c", "x"}, {"d", table({})}})}})),
      {"enumeration member reads as its number", EShape::Square, 1},
  };
  for (const RoundTrip& c : cases)
    Check(EOutputMode::Xml, c);
}

// --- Storage hooks and folders -------------------------------------------------------------------

TEST_F(SaveFileTest, TextSavesLiveInTheStorageHooksWhenTheyAreSet) {
  // Binary is left out: its bytes do not pass through the load and save hooks, which carry text.
  for (const EOutputMode mode : {EOutputMode::Json, EOutputMode::Xml}) {
    SCOPED_TRACE(RQTools::EnumName(mode));
    std::map<std::string, std::string> store;
    std::vector<std::string> calls;
    SaveFile::SetExists([&](const std::string& name) {
      calls.push_back("exists " + name);
      return store.count(name) > 0;
    });
    SaveFile::SetLoadData([&](const std::string& name) -> std::optional<std::string> {
      calls.push_back("load " + name);
      // at() throws for an unknown name, so a load without a successful existence check before it
      // could not go unnoticed.
      return store.at(name);
    });
    SaveFile::SetSaveData([&](const std::string& name, const std::string& text) {
      calls.push_back("save " + name);
      store[name] = text;
    });
    SaveFile::SetDeleteData([&](const std::string& name) {
      calls.push_back("delete " + name);
      store.erase(name);
    });
    const auto stored = [&] { return Decode(mode, Bytes(store["Main"].begin(), store["Main"].end())); };

    MainSave(mode)->Initialize();
    // A first run asks whether the save exists and then saves; nothing is loaded.
    EXPECT_THAT(calls, ElementsAre("exists Main", "save Main"));
    // The very text the file would hold.
    const Bytes defaults = Encode(mode, Stored(5, "Ann"));
    EXPECT_EQ(store["Main"], std::string(defaults.begin(), defaults.end()));
    if (mode == EOutputMode::Json) {
      EXPECT_EQ(store["Main"], c_DefaultJson);
    }

    calls.clear();
    auto save = MainSave(mode);
    save->Initialize();
    // The stored text matches the pattern, so there is no save call after the load.
    EXPECT_THAT(calls, ElementsAre("exists Main", "load Main"));
    save->SetValue("Volume", 8);
    save->WriteSave();
    EXPECT_TRUE(SameTree(stored(), Stored(8, "Ann")));

    calls.clear();
    save->ResetSave();
    // The existence check guards the deletion, and the defaults are saved after it.
    EXPECT_THAT(calls, ElementsAre("exists Main", "delete Main", "save Main"));
    EXPECT_TRUE(SameTree(stored(), Stored(5, "Ann")));
    calls.clear();
    save->DeleteSave();
    EXPECT_THAT(calls, ElementsAre("exists Main", "delete Main"));
    EXPECT_TRUE(store.empty());
  }
  // With all four hooks set, nothing goes to disk, and the folder is not even made.
  EXPECT_FALSE(Files::Exists(m_Folder));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(SaveFileTest, TextFromTheLoadHookThatFailsMakesNoBackup) {
  // A file of the same name on disk is not what failed: it is neither copied nor touched.
  Put("Main.json", std::string_view("on disk"));
  // Two failures of the hook: no text at all, and text that is not JSON.
  for (const std::optional<std::string>& text :
       {std::optional<std::string>(), std::optional<std::string>("oops")}) {
    SCOPED_TRACE(text.value_or("no text"));
    Headless::ClearConsole();
    std::vector<std::string> saved;
    SaveFile::SetExists([](const std::string&) { return true; });
    SaveFile::SetLoadData([&](const std::string&) { return text; });
    SaveFile::SetSaveData([&](const std::string&, const std::string& t) { saved.push_back(t); });
    auto save = MainSave(EOutputMode::Json);
    save->Initialize();
    EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", text ? "Hashtable Unreadable in Json Save"
                                                               : "string file is Null Or Empty")));
    // The failed load leaves the defaults and a clean save, so the text held by the hook's storage
    // is not overwritten either.
    EXPECT_FALSE(save->IsDirty());
    EXPECT_THAT(saved, IsEmpty());
    // No "Main.json.bak" appears: the copy is made for data that was read from the file, and here
    // the file was not read.
    EXPECT_THAT(Files::ListFiles(m_Folder), ElementsAre("Main.json"));
    EXPECT_EQ(FileText("Main.json"), "on disk");
  }
}

TEST_F(SaveFileTest, BinarySavesUseTheFilesAndOnlyTheExistsAndDeleteHooks) {
  std::vector<std::string> calls;
  // Answers from the real file, because binary data is written there whatever the hooks hold.
  SaveFile::SetExists([&](const std::string& name) {
    calls.push_back("exists " + name);
    return Files::FileExists(At(name + ".bin"));
  });
  // The load and save hooks are set just to record a call; if the binary path used them, they
  // would show up in the list checked at the end.
  SaveFile::SetLoadData([&](const std::string& name) -> std::optional<std::string> {
    calls.push_back("load " + name);
    return std::nullopt;
  });
  SaveFile::SetSaveData(
      [&](const std::string& name, const std::string&) { calls.push_back("save " + name); });
  SaveFile::SetDeleteData([&](const std::string& name) {
    calls.push_back("delete " + name);
    Files::DeleteFile(At(name + ".bin"));
  });

  MainSave(EOutputMode::Binary)->Initialize();
  EXPECT_TRUE(SameTree(FileTable(EOutputMode::Binary), Stored(5, "Ann")));
  auto save = MainSave(EOutputMode::Binary);
  save->Initialize();
  save->SetValue("Volume", 3);
  save->WriteSave();
  EXPECT_TRUE(SameTree(FileTable(EOutputMode::Binary), Stored(3, "Ann")));
  save->DeleteSave();
  // One check for each of the two Initialize calls, then the check and the deletion of DeleteSave;
  // no "load" or "save" is among them.
  EXPECT_THAT(calls, ElementsAre("exists Main", "exists Main", "exists Main", "delete Main"));
  EXPECT_FALSE(Has("Main.bin"));
}

TEST_F(SaveFileTest, TheBaseFolderIsTheCustomPathThenTheCloudPathThenThePersistentFolder) {
  struct Case {
    const char* name;
    std::string custom;
    std::string cloud;
    std::string folder;
  };
  const Case cases[] = {
      {"neither", "", "", m_Root + "/Saves"},
      {"cloud path", "", m_Root + "/cloud", m_Root + "/cloud/Saves"},
      {"custom path over the cloud path", m_Root + "/custom", m_Root + "/cloud", m_Root + "/custom/Saves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The custom path belongs to the class and holds for later saves too. An empty one falls back
    // to the next choice, as the first two cases show.
    SaveFile::SetCustomSavePath(c.custom);
    SaveFile save("Main", EOutputMode::Json, c.cloud, 2);
    save.Initialize();
    EXPECT_TRUE(Files::FileExists(c.folder + "/Main.json"));
    // Deleting through the save also shows that it looks in the same folder that it wrote to.
    save.DeleteSave();
    EXPECT_FALSE(Files::Exists(c.folder + "/Main.json"));
  }
}

TEST_F(SaveFileTest, EachConstructorPassesItsArgumentsAndItsDefaults) {
  // In the editor, a Binary save whose .bin exists moves to Json when allowed: then its .json is
  // read, with high precision or not; else the .bin is read. Each file holds its own "Ratio".
  Headless::SetEditor(true);
  const std::string cloud = m_Root + "/cloud";
  using Factory = std::function<std::unique_ptr<SaveFile>()>;
  struct Case {
    const char* name;
    Factory make;
    std::string folder;
    Value ratio;
  };
  const EOutputMode bin = EOutputMode::Binary;
  // The ratio tells how the arguments arrived: 0.25f comes from the .bin, 0.5f from the .json, and
  // the double 0.5 from the .json with high precision. The folder tells whether the path was
  // taken. Leaving out the last flag allows the switch, leaving out the one before it turns high
  // precision off.
  const Case cases[] = {
      {"all six", [&] { return std::make_unique<SaveFile>("Main", bin, cloud, 3, true, true); }, cloud, 0.5},
      {"all six, no switch", [&] { return std::make_unique<SaveFile>("Main", bin, cloud, 3, true, false); },
       cloud, 0.25f},
      {"path, revision, switch flag",
       [&] { return std::make_unique<SaveFile>("Main", bin, cloud, 3, false); }, cloud, 0.25f},
      {"path, revision", [&] { return std::make_unique<SaveFile>("Main", bin, cloud, 3); }, cloud, 0.5f},
      {"revision, both flags", [&] { return std::make_unique<SaveFile>("Main", bin, 3, true, true); }, m_Root,
       0.5},
      {"revision, both flags, no switch",
       [&] { return std::make_unique<SaveFile>("Main", bin, 3, true, false); }, m_Root, 0.25f},
      {"revision, high precision", [&] { return std::make_unique<SaveFile>("Main", bin, 3, true); }, m_Root,
       0.5},
      {"revision", [&] { return std::make_unique<SaveFile>("Main", bin, 3); }, m_Root, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = c.folder + "/Saves";
    // Both files carry revision 3, the one passed by each factory; an argument in the wrong place
    // would make the file look like another revision and log a line.
    const Value bytes =
        Value::NewTable(ValueTable{{"FileRevision", Entry(0, 3)}, {"Ratio", Entry(0, 0.25f)}});
    // Both files are planted for each case, so the choice between them rests on the constructor's
    // arguments and not on what exists.
    Files::WriteAllBytes(folder + "/Main.bin", TypedBinarySerializer::ToBinary(bytes));
    Files::WriteAllText(folder + "/Main.json",
                        R"({"FileRevision":{"Rev":0,"Value":3},"Ratio":{"Rev":0,"Value":0.5}})");
    auto save = c.make();
    // The default 0 equals neither stored ratio, so falling back to it would show.
    save->AddPatternEntry("Ratio", 0);
    save->Initialize();
    EXPECT_EQ(save->SaveName(), "Main");
    EXPECT_TRUE(SameTree(save->GetValue("Ratio"), c.ratio));
    EXPECT_FALSE(save->IsDirty());
    Files::DeleteFile(folder + "/Main.bin");
    Files::DeleteFile(folder + "/Main.json");
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// --- Resetting and deleting ----------------------------------------------------------------------

TEST_F(SaveFileTest, DeleteSaveRestoresTheDefaultsWithoutWritingAndResetSaveWritesThem) {
  PutTable(EOutputMode::Json, Stored(9, "Bob"));
  auto save = MainSave(EOutputMode::Json);
  save->Initialize();
  save->SetValue("Name", "Cy");

  save->DeleteSave();
  EXPECT_FALSE(Has("Main.json"));
  EXPECT_FALSE(save->IsDirty());
  EXPECT_EQ(save->GetValue<int>("Volume"), 5);
  EXPECT_EQ(save->GetValue<std::string>("Name"), "Ann");
  // The deletion left the save clean, so this writes nothing and the file does not come back by
  // itself.
  save->WriteSave();
  EXPECT_FALSE(Has("Main.json"));

  save->SetValue("Volume", 1);
  // Unlike the deletion, the reset writes the defaults at once, and the file is byte for byte that
  // of a first run.
  save->ResetSave();
  EXPECT_FALSE(save->IsDirty());
  EXPECT_EQ(FileText("Main.json"), c_DefaultJson);
  EXPECT_EQ(save->GetValue<int>("Volume"), 5);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(SaveFileTest, ATableDefaultFilledInPlaceIsWhatAResetRestores) {
  // Shared with the pattern: the test keeps its own pointer to the very table that serves as the
  // default.
  const auto bag = std::make_shared<ValueTable>();
  auto save = MainSave(EOutputMode::Json);
  save->AddPatternEntry("Bag", bag);
  save->Initialize();

  // The live value is the default itself, so filling it fills the default.
  ASSERT_EQ(save->GetValue<std::shared_ptr<ValueTable>>("Bag"), bag);
  bag->Set("found", 3);
  // SetValue swaps the live entry for another table and does not touch the one in the pattern,
  // which still holds "found".
  save->SetValue("Bag", Value::NewTable());  // a later value replaces it...
  save->ResetSave();                         // ...and a reset brings back the filled default
  EXPECT_EQ(save->GetValue<std::shared_ptr<ValueTable>>("Bag"), bag);
  EXPECT_TRUE(SameTree(
      CollectionSerializer::HashtableFromJson(FileText("Main.json"))->Get("Bag").AsTable()->Get("Value"),
      Value::NewTable(ValueTable{{"found", 3}})));

  // An owner that wants an empty table back clears the default first.
  bag->Clear();
  // The pattern still points to the same table, now empty, so this reset writes an empty one.
  save->ResetSave();
  EXPECT_TRUE(SameTree(
      CollectionSerializer::HashtableFromJson(FileText("Main.json"))->Get("Bag").AsTable()->Get("Value"),
      Value::NewTable()));
}

// --- Editor and consoles -------------------------------------------------------------------------

TEST_F(SaveFileTest, InTheEditorABinarySaveWithAFileMovesToJson) {
  struct Case {
    const char* name;
    bool editor;
    bool allowModifyExtension;
    bool binFile;
    bool jsonFile;
    // Empty for the cases that load without trouble, and also for the missing .bin, which is a
    // plain first run.
    std::vector<Matcher<std::string>> lines;
    const char* writtenFile;  // after a change and WriteSave
    int volume;               // loaded
  };
  const std::string failed = "SaveFile.LoadSave() failed - Recreating deprecated save file: '' - ";
  const Case cases[] = {
      // The file test looks for the .bin, the load then for the .json, which is missing: the load
      // fails and the defaults go to the .json. The .bin stays as it was.
      {"only a .bin",
       true,
       true,
       true,
       false,
       {Line("Error", failed + "cannot open '" + At("Main.json") + "': No such file or directory")},
       "Main.json",
       5},
      {"a .bin and a .json", true, true, true, true, {}, "Main.json", 8},
      {"no .bin: stays Binary", true, true, false, true, {}, "Main.bin", 5},
      {"switch not allowed", true, false, true, true, {}, "Main.bin", 9},
      {"outside the editor", false, true, true, true, {}, "Main.bin", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless::ClearConsole();
    Headless::SetEditor(c.editor);
    // The volume tells which source was used: 9 is in the .bin, 8 in the .json, and 5 is the
    // default.
    const Bytes bin = TypedBinarySerializer::ToBinary(Stored(9, "Bob"));
    if (c.binFile) Put("Main.bin", bin);
    if (c.jsonFile) PutTable(EOutputMode::Json, Stored(8, "Bob"));
    SaveFile save("Main", EOutputMode::Binary, 2, false, c.allowModifyExtension);
    save.AddPatternEntry("Volume", 5, 1);
    save.AddPatternEntry("Name", "Ann");
    save.Initialize();
    EXPECT_THAT(ConsoleTexts(), ElementsAreArray(c.lines));
    EXPECT_EQ(save.GetValue<int>("Volume"), c.volume);
    EXPECT_FALSE(save.IsDirty());

    // A change forces a write, and the place where the 4 turns up shows which mode the save ended
    // in.
    save.SetValue("Volume", 4);
    save.WriteSave();
    const EOutputMode written =
        std::string(c.writtenFile) == "Main.json" ? EOutputMode::Json : EOutputMode::Binary;
    const Value file = FileTable(written);
    // FileTable gives Null for data that does not decode, so this stops the test before the table
    // is read through a null pointer.
    ASSERT_EQ(file.Kind(), EValueKind::Table);
    EXPECT_TRUE(SameTree(file.AsTable()->Get("Volume"), Entry(1, 4)));
    if (c.binFile && written == EOutputMode::Json) {
      EXPECT_EQ(FileBytes("Main.bin"), bin);
    }
    // A .json that is merely missing is no unreadable file, so the failed load leaves nothing to
    // copy.
    EXPECT_FALSE(Has("Main.json.bak"));
    EXPECT_FALSE(Has("Main.bin.bak"));
    // Some cases leave both files behind; each has to go, or the next case would find a file that
    // it says is absent.
    for (const std::string& name : Files::ListFiles(m_Folder))
      Files::DeleteFile(At(name));
  }
}

TEST_F(SaveFileTest, OnConsolesTheSaveWorksFromItsDefaultsInMemory) {
  for (const ERuntimePlatform platform :
       {ERuntimePlatform::PS4, ERuntimePlatform::XboxOne, ERuntimePlatform::Switch}) {
    SCOPED_TRACE(std::string(Platform::Application::PlatformName(platform)));
    Headless::ClearConsole();
    Headless::SetPlatform(platform);
    for (const EOutputMode mode : {EOutputMode::Json, EOutputMode::Binary}) {
      // No file: the defaults are handed to the file layer, which writes nothing there.
      auto save = MainSave(mode);
      save->Initialize();
      // The save counts as written although the file layer did nothing, so the game does not retry
      // a write that cannot happen on these platforms.
      EXPECT_FALSE(save->IsDirty());
      save->SetValue("Volume", 6);
      save->WriteSave();
      EXPECT_FALSE(save->IsDirty());
      EXPECT_EQ(save->GetValue<int>("Volume"), 6);

      // A save said to exist reads as no data at all, and deleting it touches nothing.
      SaveFile::SetExists([](const std::string&) { return true; });
      auto found = MainSave(mode);
      found->Initialize();
      // Loading gives no data, which is logged as an empty file, and the defaults stay. No copy is
      // attempted, as the console check below shows.
      EXPECT_EQ(found->GetValue<int>("Volume"), 5);
      EXPECT_FALSE(found->IsDirty());
      found->ResetSave();
      EXPECT_FALSE(found->IsDirty());
      // Back to the built-in check, so that the next mode starts again as a save without a file.
      SaveFile::SetExists({});
    }
    // One line for each of the two modes, from the save that was said to exist; the first save of
    // each round logs nothing.
    EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "string file is Null Or Empty"),
                                            Line("Error", "string file is Null Or Empty")));
    // Asked through Files, which is not guarded by platform, so this reports what is really on
    // disk.
    EXPECT_FALSE(Files::Exists(m_Folder));
    EXPECT_FALSE(Files::Exists("Main.json"));  // nothing relative to the working folder either
    EXPECT_FALSE(Files::Exists("Main.bin"));
  }
}

// --- Declarations and values ---------------------------------------------------------------------

TEST_F(SaveFileTest, DeclarationsAreRefusedForARepeatedKeyAndOnceAReferenceIsSet) {
  auto save = MainSave(EOutputMode::Json);
  save->AddPatternEntry("Volume", 50, 3);
  // The constructor has already declared this key for the save's own revision, so a second
  // declaration is refused like any repeated key.
  save->AddPatternEntry(std::string(SaveFile::c_FileRevision), 9);
  save->SetReference(Value());  // a null reference leaves the pattern open
  save->AddPatternEntry("Open", 1);
  // A reference that is not null closes the pattern: "Open" above is accepted, "Late" below is
  // refused.
  save->SetReference("Owner");
  save->AddPatternEntry("Late", 1);
  EXPECT_EQ(save->Reference().ToString(), "Owner");
  EXPECT_THAT(
      ConsoleTexts(),
      ElementsAre(
          Line("Error", "SaveFile.Pattern already contains key: Volume"),
          Line("Error", "SaveFile.Pattern already contains key: FileRevision"),
          Line("Error",
               "SaveFile.AddPatternEntry cannot add new entries as the save file was already registered and "
               "initialized - Pattern Key: Late")));

  Headless::ClearConsole();
  save->Initialize();
  // The refused declaration changed neither the default nor the key revision, as the entry read
  // back from the file shows: 1 and 5, not 3 and 50.
  EXPECT_EQ(save->GetValue<int>("Volume"), 5);  // the first declaration is kept
  EXPECT_EQ(save->GetValue<int>("Open"), 1);
  EXPECT_TRUE(SameTree(FileTable(EOutputMode::Json).AsTable()->Get("Volume"), Entry(1, 5)));
  EXPECT_TRUE(save->GetValue("Late").IsNull());
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "SaveFile.SaveTable does not contain key: Late")));
}

TEST_F(SaveFileTest, UndeclaredKeysAreReportedAndChangeNothing) {
  auto save = MainSave(EOutputMode::Json);
  save->Initialize();
  EXPECT_TRUE(save->GetValue("Missing").IsNull());
  // A typed read of an unknown key gives the type's empty value, 0 or "", so a caller cannot tell
  // it from a stored 0 without looking at the log.
  EXPECT_EQ(save->GetValue<int>("Missing"), 0);
  EXPECT_EQ(save->GetValue<std::string>("Missing"), "");
  save->SetValue("Missing", 3);
  // The refused set did not add the key, so there is nothing to write.
  EXPECT_FALSE(save->IsDirty());
  const std::string line = Line("Error", "SaveFile.SaveTable does not contain key: Missing");
  // Three reads and one set, each reported with the same line.
  EXPECT_THAT(ConsoleTexts(), ElementsAre(line, line, line, line));
}

TEST_F(SaveFileTest, TypedReadsGiveTheValueOnlyWhenItIsOfThatType) {
  const auto table = std::make_shared<ValueTable>();
  const auto tracked = std::make_shared<TrackedTable>();
  struct Case {
    const char* name;
    Value value;
    int asInt;
    float asFloat;
    std::shared_ptr<ValueTable> asTable;
    std::string asText;
  };
  // No conversion takes place between number kinds: a long 5 read as int gives 0, and a double 2.5
  // read as float gives 0.0f. Both text kinds read as std::string, and a derived table reads
  // through the base pointer.
  const Case cases[] = {
      {"int", 5, 5, 0.0f, nullptr, ""},
      {"float", 2.5f, 0, 2.5f, nullptr, ""},
      {"double", 2.5, 0, 0.0f, nullptr, ""},
      {"long", std::int64_t{5}, 0, 0.0f, nullptr, ""},
      {"short", std::int16_t{5}, 0, 0.0f, nullptr, ""},
      {"text", "x", 0, 0.0f, nullptr, "x"},
      {"UTF-16 text", Value::StringUtf16("y"), 0, 0.0f, nullptr, "y"},
      {"table", table, 0, 0.0f, table, ""},
      {"derived table", tracked, 0, 0.0f, tracked, ""},
      {"null", Value(), 0, 0.0f, nullptr, ""},
  };
  auto save = MainSave(EOutputMode::Json);
  // A null default declares the key without tying it to a type; the loop then puts a value of each
  // kind in it.
  save->AddPatternEntry("Item", Value());
  save->Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save->SetValue("Item", c.value);
    EXPECT_EQ(save->GetValue<std::int32_t>("Item"), c.asInt);
    EXPECT_EQ(save->GetValue<float>("Item"), c.asFloat);
    // Compares pointers, so the read must give back the same shared table and not a copy of it.
    EXPECT_EQ(save->GetValue<std::shared_ptr<ValueTable>>("Item"), c.asTable);
    EXPECT_EQ(save->GetValue<std::string>("Item"), c.asText);
    EXPECT_TRUE(SameTree(save->GetValue<Value>("Item"), c.value));
  }
  // A read of the wrong type is silent; only an unknown key is logged.
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

}  // namespace

// --- Leftovers of earlier runs -------------------------------------------------------------------

TEST_F(SaveFileTest, AJsonSaveWithAByteOrderMarkReadsAsWithout) {
  // An editor that saves the file back with a UTF-8 byte-order mark leaves it readable; without the
  // mark's skip it would read as unreadable and be replaced by the defaults.
  for (const bool throughHook : {false, true}) {
    SCOPED_TRACE(throughHook ? "load hook" : "file");
    // The three bytes EF BB BF are the UTF-8 byte-order mark, put in front of an otherwise normal
    // save of the current revision.
    std::string text = "\xEF\xBB\xBF" + CollectionSerializer::ToJson(Stored(9, "Bob"), true).value_or("");
    if (throughHook) {
      SaveFile::SetExists([](const std::string&) { return true; });
      // The text is captured by value, so the hook keeps its own copy whatever happens to the
      // local string.
      SaveFile::SetLoadData([text](const std::string&) { return std::optional<std::string>(text); });
    } else {
      Put("Main.json", text);
    }
    auto save = MainSave(EOutputMode::Json);
    save->Initialize();
    EXPECT_EQ(save->GetValue<int>("Volume"), 9);
    EXPECT_EQ(save->GetValue<std::string>("Name"), "Bob");
    EXPECT_FALSE(save->IsDirty());
    EXPECT_THAT(ConsoleTexts(), IsEmpty());
    if (!throughHook) {
      EXPECT_EQ(FileText("Main.json"), text);  // nothing rewritten
    }
    // Empty hooks bring the built-in storage back, and neither may leak into another round.
    SaveFile::SetExists({});
    SaveFile::SetLoadData({});
  }
}

TEST_F(SaveFileTest, ABinarySaveStartingWithTheMarkBytesIsNotCut) {
  // Only JSON text has a byte-order mark; binary bytes are read as they are.
  Put("Main.bin", Bytes{0xEF, 0xBB, 0xBF, 0x01});
  auto save = MainSave(EOutputMode::Binary);
  save->Initialize();
  // The bytes hold no table, so the load fails and the file is copied. All four bytes are in the
  // copy, the first three included.
  EXPECT_EQ(FileBytes("Main.bin.bak"), (Bytes{0xEF, 0xBB, 0xBF, 0x01}));
}

TEST_F(SaveFileTest, LoadingRemovesTheTemporaryFilesOfKilledWrites) {
  // A write killed before its rename leaves "<file>.tmpXXXXXX", a whole copy of the save; the next
  // load removes those of this very file and nothing else.
  for (const EOutputMode mode : {EOutputMode::Json, EOutputMode::Xml, EOutputMode::Binary}) {
    SCOPED_TRACE(RQTools::EnumName(mode));
    const std::string file = FileName(mode);
    PutTable(mode, Stored(7, "Cy"));
    // A complete, readable save with another volume: if the load took the temporary file for the
    // save, Volume would be 8 instead of 7.
    Put(file + ".tmpAbC123", Encode(mode, Stored(8, "Di")));
    // The second leftover is not a valid save, which shows that the removal goes by the file's
    // name and not by its content.
    Put(file + ".tmp9z9z9z", Bytes{1, 2});
    Put(file + ".bak", Bytes{3});
    Put("Other.json.tmpAbC123", Bytes{4});
    m_Writes.clear();
    WatchWrites();
    auto save = MainSave(mode);
    save->Initialize();
    // Lifted before the next round plants its own files, which would otherwise be recorded as
    // well.
    Files::SetWriteFaultHook({});
    EXPECT_THAT(m_Writes, IsEmpty());  // the load alone did it
    EXPECT_EQ(save->GetValue<int>("Volume"), 7);
    EXPECT_FALSE(Has(file + ".tmpAbC123"));
    EXPECT_FALSE(Has(file + ".tmp9z9z9z"));
    // The backup of this save and the temporary file of another save share the folder and must
    // both survive.
    EXPECT_TRUE(Has(file + ".bak"));
    EXPECT_TRUE(Has("Other.json.tmpAbC123"));
  }
}
