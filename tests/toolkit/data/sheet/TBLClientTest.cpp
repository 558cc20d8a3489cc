// The sheet-data client on a temporary data folder: the baked text, the device cache and its guards,
// pulls (synchronous through the access point, asynchronous over stepped frames) with the recording
// HTTP fake, the listeners, and the ".asset.json" reader.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/sheet/SheetClientFixture.h"
#include "tests/toolkit/data/sheet/SheetRows.h"
#include "toolkit/core/value/JsonHelper.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/data/sheet/TBLAsset.h"
#include "toolkit/data/sheet/TBLFetchRequest.h"

namespace {

using Platform::ELogLevel;
using RQTools::TBL;
using RQTools::TBLAsset;
using RQTools::TBLAssetFields;
using RQTools::TBLFetchRequest;
using RQTools::TBLSheetDesc;
using SheetTest::CameraTBL;
using SheetTest::MoodTBL;
using SheetTest::SettingsTBL;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace Files = Platform::Files;
namespace Headless = Platform::Headless;
using Bytes = std::vector<std::uint8_t>;
using Dimension = TBLSheetDesc::Dimension;

using TBLClientTest = RQTest::SheetClientFixture;
using RQTest::c_Baked;
using RQTest::c_Pulled;

// A pulled answer whose first row has a cell of lists `depth` levels deep.
std::string AnswerWithADeepCell(std::size_t depth) {
  // Only the brackets vary, and a depth of 3 gives the cell [[[]]]. Both sheets are there and the
  // ids are unique, so the depth is the one thing that can get this answer refused.
  return R"({"Settings":[{"Id":"speed","Value":"9.5","Range":)" + std::string(depth, '[') +
         std::string(depth, ']') + R"(}],"Camera":[{"Zoom":"7"}]})";
}

// --- The cache --------------------------------------------------------------------------------------

TEST_F(TBLClientTest, TheFirstRunCopiesTheBakedTextIntoTheCache) {
  // The test makes no Initialize call of its own, so this read comes before the file checks. The
  // helper prints each row as its id and ten times its value: a Value of 1.5 shows as "speed=15".
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
  EXPECT_EQ(FileBytes("TBL.bin"), RQTools::ToUtf16LeBytes(c_Baked));  // UTF-16LE, no byte-order mark
  // These two bytes are checked without the conversion helper, so a fault shared by helper and
  // client would still show. A brace is 0x7B 0x00 with the low byte first, and a byte-order mark
  // would put 0xFF in front of it.
  EXPECT_EQ(FileBytes("TBL.bin")[0], '{');
  EXPECT_EQ(FileBytes("TBL.bin")[1], 0);
  EXPECT_EQ(FileBytes("Version.bin"), (Bytes{'v', '1'}));  // ASCII, no line break
  EXPECT_THAT(Lines(ELogLevel::Error), IsEmpty());
  EXPECT_THAT(Lines(ELogLevel::Warning), IsEmpty());
}

// The one cache goes through three starts: a pull overwrites it, a start with the same version id
// reads it back, and a start with another id discards it.
TEST_F(TBLClientTest, ALaterRunReadsThePulledPrettyPrintedCacheUntilTheVersionChanges) {
  ASSERT_TRUE(TBL::Initialized());
  // The fake answers from its queue, so the body has to be queued before the synchronous pull asks
  // for it.
  Headless::Web()->QueueBody(std::string(c_Pulled));
  TBL::PullData();
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
  // The cache holds the formatted text and not the bytes as they came, so the expected value goes
  // through the same formatter.
  EXPECT_EQ(CacheText(), RQTools::JsonHelper::FormatJson(c_Pulled));
  EXPECT_EQ(FileBytes("Version.bin"), (Bytes{'v', '1'}));  // a pull leaves the version alone

  // The id equals the one in "Version.bin", so the cache wins over the baked text of the asset.
  Restart(Fields("v1"));
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
  // The asset keeps the text it loaded as well as the rows, and that text is still the formatted
  // one.
  EXPECT_EQ(*TBL::DataAsset()->SavedJsonData(), RQTools::JsonHelper::FormatJson(c_Pulled));

  // A new build with another version id puts its baked text back, even over a newer pull.
  Restart(Fields("v2"));
  // The stored "v1" differs from "v2", so the pulled rows are dropped without being faulty in any
  // way, and both files are written anew.
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
  EXPECT_EQ(CacheText(), c_Baked);
  EXPECT_EQ(FileBytes("Version.bin"), (Bytes{'v', '2'}));
  EXPECT_THAT(Lines(ELogLevel::Error), IsEmpty());
}

// Each case pairs a matching version id with a cache that the reader refuses. Any fallback to the
// baked rows is then due to the content of the cache and not to the version check.
TEST_F(TBLClientTest, ACacheThatCannotBeTakenGivesTheBakedDataAndIsRewritten) {
  struct Case {
    const char* name;
    Bytes cache;
    const char* fault;
  };
  // This is valid sheet data in itself. It is refused because the fields of the asset also list
  // "Camera".
  const std::string lacking = R"({"Settings":[{"Id":"x"}]})";
  // The third column is a part of the reason that the error line gives in parentheses. It differs
  // with the kind of fault, so a case cannot pass because of some other failure.
  const Case cases[] = {
      {"not json", RQTools::ToUtf16LeBytes("garbage"), "not JSON"},
      {"not sheet data", RQTools::ToUtf16LeBytes("[1,2]"), "not a JSON object"},
      {"a repeated id", RQTools::ToUtf16LeBytes(R"({"Settings":[{"Id":"a"},{"Id":"a"}],"Camera":[]})"),
       "twice"},
      {"a sheet missing", RQTools::ToUtf16LeBytes(lacking), "lacks the sheet 'Camera'"},
      {"UTF-8 instead of UTF-16", Bytes(c_Pulled.begin(), c_Pulled.end()), "not JSON"},
      // What an earlier pull of a too deep cell left: refused, and the baked text replaces it.
      {"a cell nested 10,000 levels deep", RQTools::ToUtf16LeBytes(AnswerWithADeepCell(10000)),
       "a cell of the sheet 'Settings' nests deeper than 64 levels"},
      {"empty", Bytes{}, "it is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The id must match the one given to Restart below. With a different id the baked text would
    // replace the cache anyway, and the reason for the refusal would not be tested.
    Files::WriteAllBytes(Path("Version.bin"), Bytes{'v', '1'});
    Files::WriteAllBytes(Path("TBL.bin"), c.cache);
    // The console is emptied before the restart, so that the single error counted below belongs to
    // this case.
    Headless::ClearConsole();
    Restart(Fields("v1"));
    EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
    // The unusable file is replaced at once, so a later start with the same version finds a cache
    // it can read.
    EXPECT_EQ(CacheText(), c_Baked);
    const std::vector<std::string> errors = Lines(ELogLevel::Error);
    // This has to be an ASSERT, because the next checks index into the list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0],
                HasSubstr("[TBLAsset] Init : The cache '" + Path("TBL.bin") + "' cannot be used ("));
    EXPECT_THAT(errors[0], HasSubstr(c.fault));
  }
}

TEST_F(TBLClientTest, AVersionFileThatCannotBeReadCountsAsDifferentAndAFailedWriteOnlyLogs) {
  // A folder where "Version.bin" should be: it reads as no file, and writing it fails.
  Files::CreateDirectories(Path("Version.bin"));
  // The cache itself is valid and would give "speed=95". It loses only because no version id can
  // be read to vouch for it.
  PutCache(c_Pulled);
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
  EXPECT_EQ(CacheText(), c_Baked);
  const std::vector<std::string> errors = Lines(ELogLevel::Error);
  // One error means that the failed write is reported and the failed read is not: an unreadable
  // version file is treated like a missing one.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("[TBLAsset] SaveData : Cannot write '" + Path("Version.bin") + "'"));
}

TEST_F(TBLClientTest, LoadingTheCacheRemovesTheTemporariesOfKilledWrites) {
  // The first start creates both files with "v1". The restart below therefore finds a matching
  // version and takes the path that loads the cache, which is where the clean-up happens.
  TBL::Initialize();
  // A temporary is named after its target, followed by ".tmp" and six characters. The clean-up has
  // to recognise it by that pattern, since the process that made it is gone.
  Files::WriteAllBytes(Path("TBL.bin.tmpAb12Cd"), Bytes{1, 2});
  Files::WriteAllBytes(Path("Version.bin.tmpAb12Cd"), Bytes{1});
  Restart(Fields("v1"));
  TBL::Initialize();
  EXPECT_FALSE(Files::Exists(Path("TBL.bin.tmpAb12Cd")));
  EXPECT_TRUE(Files::Exists(Path("Version.bin.tmpAb12Cd")));  // only the loaded file's own
}

TEST_F(TBLClientTest, ConsolesAndEditorToolsTouchNoFile) {
  // The two conditions are tested one at a time: first a console that is playing, then a desktop
  // player platform that is not playing. Either one alone must keep the client off the disk.
  for (const bool console : {true, false}) {
    SCOPED_TRACE(console ? "console" : "not playing");
    if (console) {
      Headless::SetPlatform(Platform::ERuntimePlatform::PS4);
    } else {
      Headless::SetPlaying(false);
    }
    Restart(Fields("v1"));
    // With no cache to read or write, the rows come straight from the baked text of the asset.
    EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
    Headless::Web()->QueueBody(std::string(c_Pulled));
    TBL::PullData();
    // The pull still takes effect in memory, and the folder check that follows shows that it left
    // nothing on the disk.
    EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
    EXPECT_FALSE(Files::Exists(m_Folder));
    // A console gets the bare file name. When not playing, the full path is still built, although
    // nothing is written there.
    EXPECT_EQ(TBLAsset::GetCacheFilePath(true, "TBL.bin"), console ? "TBL.bin" : Path("TBL.bin"));
    // Both settings are put back at the end of each pass. Otherwise the second pass would still
    // run as a console and would not test the other condition.
    Headless::SetPlatform(Platform::ERuntimePlatform::LinuxPlayer);
    Headless::SetPlaying(true);
  }
}

TEST_F(TBLClientTest, AnEmptyVersionIdIsReportedAndTheCacheIsStillRead) {
  // A cache without a version file, so there is no stored id to compare either.
  PutCache(c_Pulled);
  // An empty id cannot tell one build from another. The cache is then kept rather than replaced,
  // which is why the pulled rows appear below.
  Restart(Fields(""));
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("Failed to convert save to JSON file"));
  // The empty id is not stored, so no empty version file is left behind for a later start to
  // compare with.
  EXPECT_FALSE(Files::Exists(Path("Version.bin")));
}

// --- Rows -------------------------------------------------------------------------------------------

TEST_F(TBLClientTest, SkipRowsAreLeftOutOnlyByTheAccessPoint) {
  // The baked sheet has three rows, and the middle one, "hidden", is marked to be skipped. The
  // access point filters it out, while the asset's own methods below still return it.
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
  const std::shared_ptr<TBLAsset> asset = TBL::DataAsset();
  EXPECT_THAT(SettingIds(asset->GetSheet<SettingsTBL>("Settings")),
              ElementsAre("speed=15", "hidden=20", "café=30"));
  // Positions count the skipped row too: "speed" is 0, "hidden" is 1 and "café" is 2. A position
  // taken from the filtered list of the access point would therefore name another row here.
  EXPECT_EQ(asset->GetFromSheet<SettingsTBL>(1, "Settings")->Id, "hidden");
  EXPECT_EQ(asset->GetFromSheet<SettingsTBL>("hidden", "Settings")->Value, 2.0f);
  // With three rows, 3 is the first position past the end. A position out of range gives null
  // without a warning, unlike the unknown row id further down.
  EXPECT_EQ(asset->GetFromSheet<SettingsTBL>(3, "Settings"), nullptr);
  EXPECT_EQ(asset->GetFromSheet<SettingsTBL>(-1, "Settings"), nullptr);
  EXPECT_THAT(Lines(ELogLevel::Warning), IsEmpty());

  // The lists share the cached rows.
  TBL::GetSheet<SettingsTBL>("Settings")[0]->Value = 6.0f;
  // The change made through the access point's list shows up in the asset, so callers must treat
  // the rows as shared state and not as their own copies.
  EXPECT_EQ(asset->GetFromSheet<SettingsTBL>("speed", "Settings")->Value, 6.0f);

  // An unknown sheet gives an empty list and a warning, not an exception. The three calls here
  // produce the three warnings below in the same order.
  EXPECT_TRUE(TBL::GetSheet<SettingsTBL>("Nope").empty());
  EXPECT_EQ(asset->GetFromSheet<SettingsTBL>("x", "Nope"), nullptr);
  EXPECT_EQ(asset->GetFromSheet<SettingsTBL>("x", "Settings"), nullptr);
  EXPECT_THAT(Lines(ELogLevel::Warning),
              ElementsAre("[TBLAsset] GetSheet : Cannot to find 'Nope' in cached data ...",
                          "[TBLAsset] GetFromSheet : Cannot to find 'Nope' in cached data ...",
                          "[TBLAsset] GetFromSheet : Cannot find the row 'x' in the sheet 'Settings' ..."));
  // Asking for a sheet with the wrong row class throws. An empty list would look like a sheet
  // without rows and hide the mistake in the calling code.
  EXPECT_THROW(TBL::GetSheet<CameraTBL>("Settings"), RQTools::TBLTypeError);
}

TEST_F(TBLClientTest, WithoutTheAssetEverySheetIsEmptyAndPullsDoNothing) {
  // This takes away the asset that the fixture registered, so the access point finds nothing to
  // load.
  Platform::Resources::Clear();
  EXPECT_FALSE(TBL::Initialized());
  EXPECT_TRUE(TBL::GetSheet<SettingsTBL>("Settings").empty());
  TBL::PullData();
  // The pull stops before it builds a request, as there is no asset to give it a server or a sheet
  // id.
  EXPECT_TRUE(Headless::Web()->Urls().empty());
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("Tablino/TBL is invalid"));  // once: it runs once
  // The asset is available again, but the failed start is remembered. The access point does not
  // try a second time, so it stays uninitialized.
  Register(Fields());
  EXPECT_FALSE(TBL::Initialized());
}

TEST_F(TBLClientTest, ARowClassThatIsNotRegisteredReadsAsEmpty) {
  TBLAssetFields fields = Fields();
  // The sheet is listed with a class name that the registry does not know, so its cells have no
  // members to go to.
  fields.Sheets.push_back(TBLSheetDesc("Moods", "SheetTest.Unknown"));
  Restart(fields);
  // The result is an empty list and not a TBLTypeError, because there are no rows whose class
  // could disagree with the one asked for.
  EXPECT_TRUE(TBL::GetSheet<MoodTBL>("Moods").empty());
  EXPECT_THAT(
      Lines(ELogLevel::Error),
      ElementsAre(
          "[TBLAsset] DeserializeData : The row class 'SheetTest.Unknown' of the sheet 'Moods' is not "
          "registered; the sheet reads as empty"));
  // Its sheet is not needed in an answer.
  Headless::Web()->QueueBody(std::string(c_Pulled));
  // The answer has no "Moods" sheet and is still taken. Only sheets with a known row class are
  // required, so one wrong class name does not block the pulls of the others.
  TBL::PullData();
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
}

// --- Pulls --------------------------------------------------------------------------------------------

TEST_F(TBLClientTest, TheRequestNamesEverySheetWithItsDimension) {
  Headless::Web()->QueueBody(std::string(c_Pulled));
  TBL::PullData();
  // The colon and comma of the request data are escaped as %3A and %2C, since they are part of a
  // single query value. RequestData below gives the same text before escaping.
  EXPECT_THAT(
      Headless::Web()->Urls(),
      ElementsAre(
          "http://sheets.test/api/getSheets?spreadsheetId=sheet-42&requestData=Settings%3ARows%2CCamera%"
          "3AColumns"));
  EXPECT_EQ(TBL::DataAsset()->RequestData(), "Settings:Rows,Camera:Columns");
  // Adding the slash twice is harmless: a URL that already ends in one comes back unchanged.
  EXPECT_EQ(TBLFetchRequest::AddTrailingSlash("http://a/"), "http://a/");
  EXPECT_EQ(TBLFetchRequest::AddTrailingSlash("http://a"), "http://a/");
  // A single sheet has its own address form. The space becomes %20 and not a plus sign, and the
  // missing slash after the host is added here as well.
  EXPECT_EQ(TBLFetchRequest::Create("http://a", "id", {})->SheetUrl("My Sheet"),
            "http://a/getData?spreadsheetId=id&sheetName=My%20Sheet");
  // Every pull has the class-wide bounds.
  EXPECT_EQ(Headless::Web()->LastSettings().TotalTimeout, 30.0);
  // These are the settings of the last request sent, which is the pull above; building the sheet
  // URL sends nothing.
  EXPECT_EQ(Headless::Web()->LastSettings().ConnectTimeout, 10.0);
  EXPECT_EQ(Headless::Web()->LastSettings().MaxRedirects, 5);
  // The shift gives 16 * 1,048,576 = 16,777,216 bytes, the largest body a pull accepts by default.
  EXPECT_EQ(Headless::Web()->LastSettings().MaxBodyBytes, 16u << 20);
  EXPECT_THAT(ConsoleTexts(), ::testing::Contains("[TBLAsset] PullData : Do not cache, Deserialize"));
}

TEST_F(TBLClientTest, ListenersOfRowClassesRunFirstThenTheOthers) {
  std::vector<std::string> calls;
  // Only the addresses of these integers matter. Each serves as the key under which a listener is
  // registered and later removed.
  int a = 0, b = 0, c = 0, never = 0;
  // The last argument picks the list: true for listeners of row classes, false for the others. The
  // registrations are mixed on purpose, so that the order of the calls cannot simply be the order
  // of registration.
  TBL::RegisterOnPullSuccess(
      &a, [&] { calls.push_back("other a"); }, false);
  TBL::RegisterOnPullSuccess(
      &b, [&] { calls.push_back("rows b"); }, true);
  TBL::RegisterOnPullSuccess(
      &c, [&] { calls.push_back("other c"); }, false);
  // The same key is used a second time with the other list. The earlier registration stays in
  // force, so c is called twice for one pull.
  TBL::RegisterOnPullSuccess(
      &c, [&] { calls.push_back("rows c"); }, true);
  TBL::UnregisterOnPullSuccess(&never);  // never registered: nothing changes
  Headless::Web()->QueueBody(std::string(c_Pulled));
  TBL::PullData();
  // The row-class list runs first, so that other listeners find the derived row data up to date.
  // Within a list the order is that of registration.
  EXPECT_THAT(calls, ElementsAre("rows b", "rows c", "other a", "other c"));

  // The record of c names the list of its last registration.
  TBL::UnregisterOnPullSuccess(&c);
  // After this, c has lost only "rows c", its last registration, and a has lost its single one.
  // The next pull therefore calls "rows b" and "other c".
  TBL::UnregisterOnPullSuccess(&a);
  calls.clear();
  Headless::Web()->QueueBody(std::string(c_Pulled));
  TBL::PullData();
  EXPECT_THAT(calls, ElementsAre("rows b", "other c"));
}

TEST_F(TBLClientTest, AnAnswerThatLacksASheetChangesNothing) {
  ASSERT_TRUE(TBL::Initialized());
  int listened = 0;
  TBL::RegisterOnPullSuccess(
      &listened, [&] { ++listened; }, true);
  // One sheet missing, both sheets missing, and a body with no text at all. None of them throws
  // here, in contrast to text that is not sheet data.
  for (const char* answer : {R"({"Settings":[{"Id":"x"}]})", "{}", ""}) {
    SCOPED_TRACE(answer);
    Headless::ClearConsole();
    Headless::Web()->QueueBody(answer);
    TBL::PullData();
    EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
    EXPECT_EQ(CacheText(), c_Baked);
    const std::vector<std::string> errors = Lines(ELogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // The failure line of the access point comes last, after the asset has logged its own reason.
    EXPECT_EQ(errors.back(), "TBLManager.PullData() failed");
    // Only the first answer is longer than two characters, and only there is "Camera" the missing
    // sheet. For "{}" the first sheet missed is "Settings", and the empty body has no sheets to
    // name.
    if (std::string_view(answer).size() > 2) {
      EXPECT_EQ(errors.front(), "[TBLAsset] PullData : The answer lacks the sheet 'Camera'; nothing changes");
    }
  }
  // Checked once after the loop: none of the three refused pulls may have told the listener of a
  // success.
  EXPECT_EQ(listened, 0);
}

TEST_F(TBLClientTest, AnAnswerThatIsNoSheetDataRaisesAndChangesNothing) {
  ASSERT_TRUE(TBL::Initialized());
  // Each answer breaks a different rule: no JSON, a sheet that is not a list, a repeated row id,
  // and cells nested too deep. The deepest is there to show that the depth cannot exhaust the
  // stack.
  const std::string answers[] = {"<html>", R"({"Settings":{}})",
                                 R"({"Settings":[{"Id":"a"},{"Id":"a"}],"Camera":[]})",
                                 // Whole sheet data but for one cell nested beyond the reader's bound.
                                 AnswerWithADeepCell(10000), AnswerWithADeepCell(100000)};
  for (const std::string& answer : answers) {
    // The trace is cut to 60 characters, because the nested answers are up to 200,000 brackets
    // long.
    SCOPED_TRACE(answer.substr(0, 60));
    Headless::Web()->QueueBody(answer);
    // A synchronous pull passes the reader's exception on to its caller. The checks after it show
    // that the answer is read completely before any row or file is replaced.
    EXPECT_THROW(TBL::PullData(), RQTools::TBLFormatError);
    EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
    EXPECT_EQ(CacheText(), c_Baked);
  }
}

TEST_F(TBLClientTest, AServerErrorIsLoggedWithoutACompletion) {
  ASSERT_TRUE(TBL::Initialized());
  Headless::Web()->QueueError("HTTP 500");
  TBL::PullData();
  // The exact match also shows what is absent: a server error ends the pull without a completion,
  // so the access point adds no failure line of its own.
  EXPECT_THAT(Lines(ELogLevel::Error),
              ElementsAre("[TBLFetchRequestSync] FetchSheet : Server returned 'HTTP 500'"));
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
}

TEST_F(TBLClientTest, AFailedCacheWriteAfterAPullKeepsThePulledRowsAndTheListeners) {
  ASSERT_TRUE(TBL::Initialized());
  int listened = 0;
  TBL::RegisterOnPullSuccess(
      &listened, [&] { ++listened; }, false);
  // The hook returns an errno value to make a step fail and 0 to let it pass. It stays installed
  // until the end of the test. A temporary's name would not end in "TBL.bin", so the hook matches
  // on the path of the target.
  const Files::ScopedWriteFault full([](Files::EWriteStep step, const std::string& path) {
    return step == Files::EWriteStep::Written && path.ends_with("TBL.bin") ? ENOSPC : 0;
  });
  Headless::Web()->QueueBody(std::string(c_Pulled));
  TBL::PullData();
  // The rows in memory are replaced even though the disk is full, and the listener is told. What
  // is lost is only the copy for the next start.
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(CacheText(), c_Baked);  // the old cache, whole
  const std::vector<std::string> errors = Lines(ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("[TBLAsset] SaveData : Cannot write '" + Path("TBL.bin") + "'"));
}

TEST_F(TBLClientTest, ACachingPullReplacesTheBakedTextOnly) {
  ASSERT_TRUE(TBL::Initialized());
  const std::shared_ptr<TBLAsset> asset = TBL::DataAsset();
  Headless::Web()->QueueBody(std::string(c_Pulled));
  // This pull is meant for the asset and not for the running client: it stores the answer as the
  // new baked text, together with the version id given.
  asset->PullDataAndCache("v9");
  EXPECT_EQ(asset->CachedJsonData(), RQTools::JsonHelper::FormatJson(c_Pulled));
  EXPECT_EQ(asset->VersionId(), "v9");
  // The rows already read and the device cache stay on the old text, as this kind of pull touches
  // neither.
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
  EXPECT_EQ(CacheText(), c_Baked);
  // An answer that lacks a sheet leaves the baked text too.
  Headless::Web()->QueueBody("{}");
  asset->PullDataAndCache("");
  EXPECT_EQ(asset->CachedJsonData(), RQTools::JsonHelper::FormatJson(c_Pulled));
}

// --- The asynchronous request -------------------------------------------------------------------------

class Caller : public Platform::Script {};

TEST_F(TBLClientTest, AnAsynchronousPullIsPolledOverSteppedFramesByATaskThatRemovesItself) {
  const Platform::ObjectRef object = Platform::Scene::CreateObject("Menu");
  const Platform::ScriptRef caller = object->AddScript<Caller>();
  // The asset is made directly and not through the access point, so its lists below include the
  // row marked to be skipped.
  auto asset = std::make_shared<TBLAsset>(Fields());
  // Giving the asset a live script as its caller makes its pulls asynchronous: the request is then
  // polled by a task on the caller's object.
  ASSERT_TRUE(asset->Init(caller, nullptr));
  // The second argument delays the answer by frames. With 3, it is still pending after the first
  // two steps below and has arrived after four.
  Headless::Web()->QueueBody(std::string(c_Pulled), 3);
  std::vector<bool> completions;
  // False here does not mean failure. The result is not known yet, and the completion is the one
  // place where it is reported.
  EXPECT_FALSE(asset->PullData([&](bool success) { completions.push_back(success); }));
  EXPECT_EQ(object->ScriptCount(), 2u);  // the task
  // The request goes out at once, before any frame has been stepped; the frames only poll for its
  // answer.
  EXPECT_THAT(Headless::Web()->Urls(), ::testing::SizeIs(1));

  Headless::Step(2);
  EXPECT_TRUE(completions.empty());
  // Until the answer has arrived and been accepted, readers keep getting the old rows, so there is
  // no moment with an empty sheet.
  EXPECT_THAT(SettingIds(asset->GetSheet<SettingsTBL>("Settings")),
              ElementsAre("speed=15", "hidden=20", "café=30"));
  Headless::Step(2);
  EXPECT_THAT(completions, ElementsAre(true));
  EXPECT_THAT(SettingIds(asset->GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
  EXPECT_EQ(CacheText(), RQTools::JsonHelper::FormatJson(c_Pulled));
  // Only the caller is left on the object. A task that stayed would add one script for every pull.
  EXPECT_EQ(object->ScriptCount(), 1u);

  // A failure: the error line and (false, "{}"), data unchanged.
  Headless::Web()->QueueError("HTTP 404", 1);
  EXPECT_FALSE(asset->PullData([&](bool success) { completions.push_back(success); }));
  Headless::Step(3);
  // The list still holds the true of the first pull, so exactly one completion was added for the
  // failure.
  EXPECT_THAT(completions, ElementsAre(true, false));
  EXPECT_THAT(Lines(ELogLevel::Error),
              ElementsAre("[TBLFetchRequestAsync] RequestCoroutine : Server returned 'HTTP 404'"));
  EXPECT_THAT(SettingIds(asset->GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
}

TEST_F(TBLClientTest, AnAsynchronousPullOfAnAnswerThatIsNoSheetDataCompletesWithFailure) {
  const Platform::ObjectRef object = Platform::Scene::CreateObject("Menu");
  const Platform::ScriptRef caller = object->AddScript<Caller>();
  auto asset = std::make_shared<TBLAsset>(Fields());
  ASSERT_TRUE(asset->Init(caller, nullptr));
  std::vector<bool> completions;
  struct Case {
    std::string answer;
    std::string error;  // a part of the reader's error text
  };
  const Case cases[] = {
      {"<html>garbage</html>", "the sheet data is not JSON: "},
      {R"({"Settings":[{"Id":"a"},{"Id":"a"}],"Camera":[]})",
       "the sheet 'Settings' holds the row id 'a' twice"},
      {AnswerWithADeepCell(10000), "a cell of the sheet 'Settings' nests deeper than 64 levels"},
  };
  // The same asset and caller serve every case, so each pass also shows that a refused answer does
  // not block the next pull.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.substr(0, 60));
    completions.clear();
    Headless::ClearConsole();
    Headless::Web()->QueueBody(c.answer, 1);
    // No exception may leave the task, since it runs inside a frame with no caller to catch it.
    // The refusal reaches the completion as false instead.
    EXPECT_FALSE(asset->PullData([&](bool success) { completions.push_back(success); }));
    Headless::Step(3);
    // As a server error: one line with the reader's error text, then (false); data and cache unchanged.
    EXPECT_THAT(completions, ElementsAre(false));
    const std::vector<std::string> errors = Lines(ELogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The match stops after the start of the reader's text, because for broken JSON the parser's
    // own detail follows it.
    EXPECT_THAT(errors[0], ::testing::StartsWith("[TBLFetchRequestAsync] RequestCoroutine : The answer was "
                                                 "refused: '" +
                                                 c.error));
    EXPECT_THAT(SettingIds(asset->GetSheet<SettingsTBL>("Settings")),
                ElementsAre("speed=15", "hidden=20", "café=30"));
    EXPECT_EQ(CacheText(), c_Baked);
    EXPECT_EQ(object->ScriptCount(), 1u);  // the task is gone
  }
}

TEST_F(TBLClientTest, AnAsynchronousPullOutlivedByNothing) {
  const Platform::ObjectRef object = Platform::Scene::CreateObject("Menu");
  const Platform::ScriptRef caller = object->AddScript<Caller>();
  std::vector<bool> completions;
  {
    // The asset goes before the answer comes: only the completion hears of it.
    auto asset = std::make_shared<TBLAsset>(Fields());
    asset->Init(caller, nullptr);
    Headless::Web()->QueueBody(std::string(c_Pulled), 1);
    // The asset is destroyed at the end of this block, while the request is still waiting for its
    // answer.
    asset->PullData([&](bool success) { completions.push_back(success); });
  }
  Headless::Step(2);
  // The answer itself was good, but there is no asset left to take it. The task does not keep the
  // asset alive and reports false, so the caller is not left waiting.
  EXPECT_THAT(completions, ElementsAre(false));

  // The caller's object goes: the task goes with it, and no completion comes.
  auto asset = std::make_shared<TBLAsset>(Fields());
  asset->Init(caller, nullptr);
  // The delay of 5 frames leaves the request open when the object is destroyed below.
  Headless::Web()->QueueBody(std::string(c_Pulled), 5);
  asset->PullData([&](bool success) { completions.push_back(success); });
  Platform::Scene::Destroy(object);
  // Six steps go past the frame on which the answer would have come, so a completion that was
  // merely late would show up here.
  Headless::Step(6);
  EXPECT_THAT(completions, ElementsAre(false));

  // A caller that is gone: no request at all.
  Headless::ClearConsole();
  // The asset still refers to the destroyed script. It notices this before sending anything, logs
  // the error and never calls the completion, so a caller must not rely on being called back in
  // this case.
  EXPECT_FALSE(asset->PullData([&](bool success) { completions.push_back(success); }));
  EXPECT_THAT(
      Lines(ELogLevel::Error),
      ElementsAre("[TBLFetchRequestAsync] Fetch : Invalid caller passed, a valid script must be given"));
}

// --- The asset file -----------------------------------------------------------------------------------

TEST_F(TBLClientTest, TheAssetFileGivesTheFiveFieldsWithTheSheetsAsJson) {
  // The asset registered by the fixture would otherwise be found under the same name, and the file
  // would not be read.
  Platform::Resources::Clear();
  TBLAsset::RegisterReader();
  const std::string folder = Platform::Application::TemporaryCachePath() + "/content";
  // Plain texts stand under "string" and structured values under "json". The dimension is given
  // once by name and once as a number, and both forms must be accepted.
  Files::WriteAllText(folder + "/Tablino/TBL.asset.json", R"({"type": "RQTools.TBLAsset", "fields": {
      "_serverURL": {"string": "http://sheets.test/"},
      "_spreadsheetId": {"string": "abc"},
      "_sheets": {"json": [{"_sheetName": "Settings", "_targetClass": "SheetTest.SettingsTBL", "_majorDimension": "Rows"},
                           {"_sheetName": "Camera", "_targetClass": "SheetTest.CameraTBL", "_majorDimension": 1}]},
      "_versionId": {"string": "v3"},
      "_cachedJsonData": {"json": {"Settings": [{"Id": "a", "Value": 2.5}], "Camera": []}}}})");
  // The sheet name is a number where a text is needed. The file is well-formed JSON, so the fault
  // shows only when the fields are read.
  Files::WriteAllText(
      folder + "/Tablino/Bad.asset.json",
      R"({"type": "RQTools.TBLAsset", "fields": {"_sheets": {"json": [{"_sheetName": 3}]}}})");
  const Platform::ContentFolder::MountReport report = Platform::ContentFolder::Mount(folder);
  // Mounting lists both files, the bad one included, since it does not look into their fields yet.
  EXPECT_EQ(report.Indexed, 2);
  EXPECT_EQ(report.Refused, 0);
  EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("a=25"));
  // The bad file is refused when it is read, at its first load.
  EXPECT_THAT(Lines(ELogLevel::Error), IsEmpty());
  // A refused asset loads as nothing and logs one error, and the good asset beside it is not
  // affected.
  EXPECT_FALSE(Platform::Resources::Load("Tablino/Bad"));
  const std::vector<std::string> errors = Lines(ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("'Tablino/Bad.asset.json' is refused: "));
  const std::shared_ptr<TBLAsset> asset = TBL::DataAsset();
  EXPECT_EQ(asset->ServerURL(), "http://sheets.test/");
  EXPECT_EQ(asset->SpreadsheetId(), "abc");
  EXPECT_EQ(asset->VersionId(), "v3");
  // "Camera" was given as dimension 1 and comes out as Columns, the same as if it had been named.
  EXPECT_EQ(asset->RequestData(), "Settings:Rows,Camera:Columns");
  // The baked data is written as nested JSON in the file but kept as compact text, the form in
  // which the sheet reader takes it.
  EXPECT_EQ(asset->CachedJsonData(), R"({"Settings":[{"Id":"a","Value":2.5}],"Camera":[]})");
}

}  // namespace
