// The analytics front: reports only logged before its start, the start's two reports, every
// operation's line and what each sink gets, the engine's analytics always and the game-analytics SDK
// only when its settings object is in the scene, and the second component's error.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/RQAnalytics.h"
#include "platform/headless/Headless.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/log/RQLog.h"

namespace {

using DEZuri::RQAnalytics;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

class RQAnalyticsTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::RQLog::EnableLogType(RQAnalytics::c_Tag, true);
  }

  // Adding the component is what starts the analytics; tests that need the settings object create
  // it before this call.
  std::shared_ptr<RQAnalytics> AddAnalytics() { return m_Root->AddRQComponent<RQAnalytics>(); }

  // One text per call the SDK received, in order, such as "Design RateGame Stars=4" for a custom
  // event with one key and value.
  static const std::vector<std::string>& GameCalls() { return Headless::GameAnalytics()->Calls(); }
  static const std::vector<std::string>& EngineCalls() { return Headless::EngineAnalytics()->Calls(); }

  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
};

TEST_F(RQAnalyticsTest, ReportsBeforeTheStartAreOnlyLogged) {
  RQAnalytics::Custom("RateGame", "Stars", "4");
  RQAnalytics::Custom("NoData");
  RQAnalytics::TutorialStart();
  // Once started, this call also logs "Custom | Start_FirstPlay". Before the start that second
  // line is missing and just "LevelStart | Basilique" is left.
  RQAnalytics::LevelStart("Basilique", "FirstPlay");
  EXPECT_THAT(RQTest::Messages("RQAnalytics"),
              ElementsAre("Custom | RateGame", "Custom | NoData", "TutorialStart", "LevelStart | Basilique"));
  EXPECT_THAT(GameCalls(), IsEmpty());
  EXPECT_THAT(EngineCalls(), IsEmpty());
  EXPECT_FALSE(RQAnalytics::IsInitialized());
}

TEST_F(RQAnalyticsTest, WithoutTheSettingsObjectEveryReportStillReachesTheEngine) {
  AddAnalytics();
  EXPECT_TRUE(RQAnalytics::IsInitialized());
  // The two flags are separate: the front counts as started although the game-analytics SDK is
  // not.
  EXPECT_FALSE(RQAnalytics::IsGAInitialized());
  RQAnalytics::TutorialStart();
  RQAnalytics::LevelStart("Basilique", "FirstPlay");
  RQAnalytics::Custom("RateGame", "Stars", "4");

  EXPECT_THAT(GameCalls(), IsEmpty());
  // The first two entries come from the start itself, before any report of the test. The game mode
  // "FirstPlay" is not part of the level's own entry but follows as a custom event named
  // "Start_FirstPlay".
  EXPECT_THAT(EngineCalls(), ElementsAre("Custom Revision Revision=Git2892", "Custom Market Market=Default",
                                         "TutorialStart", "LevelStart Basilique", "Custom Start_FirstPlay",
                                         "Custom RateGame Stars=4"));
  EXPECT_THAT(RQTest::Messages("RQAnalytics"),
              ElementsAre("Custom | Revision", "Custom | Market", "TutorialStart", "LevelStart | Basilique",
                          "Custom | Start_FirstPlay", "Custom | RateGame"));
}

TEST_F(RQAnalyticsTest, WithTheSettingsObjectTheGameAnalyticsSdkStartsAndReceivesTheReportsToo) {
  // A bare object with this name is enough. It has to be in the scene before the component is
  // added, because the start is what looks for it.
  Platform::Scene::CreateObject("GameAnalytics");
  AddAnalytics();
  EXPECT_TRUE(RQAnalytics::IsGAInitialized());
  RQAnalytics::TutorialStart();
  RQAnalytics::LevelStart("Calanques", "Replay");

  // "Initialize" has to come before the first report. The SDK has its own shape for levels: the
  // tutorial is a progression named "Tutorial", while the game mode goes out as a design event.
  EXPECT_THAT(GameCalls(), ElementsAre("Initialize", "Design Revision Revision=Git2892", "Design Market Market=Default",
                                       "Progression Start Tutorial", "Progression Start Calanques",
                                       "Design Start_Replay"));
  // The engine gets the same five reports as without the settings object, so the SDK is an
  // addition and not a replacement.
  EXPECT_THAT(EngineCalls(), ElementsAre("Custom Revision Revision=Git2892", "Custom Market Market=Default",
                                         "TutorialStart", "LevelStart Calanques", "Custom Start_Replay"));
}

TEST_F(RQAnalyticsTest, AnInactiveSettingsObjectIsNotFound) {
  // The object exists under the right name, and being inactive is the one difference from the test
  // above.
  Platform::Scene::CreateObject("GameAnalytics")->SetActive(false);
  AddAnalytics();
  EXPECT_FALSE(RQAnalytics::IsGAInitialized());
  EXPECT_THAT(GameCalls(), IsEmpty());
}

TEST_F(RQAnalyticsTest, ALevelStartWithoutAGameModeSendsNoStartEvent) {
  AddAnalytics();
  // Drops the Revision and Market reports of the start, so that the lists below hold the level's
  // output alone.
  Headless::EngineAnalytics()->Reset();
  Headless::ClearConsole();
  // An empty mode means no second event at all, rather than one with the bare name "Start_".
  RQAnalytics::LevelStart("Mucem", "");
  EXPECT_THAT(EngineCalls(), ElementsAre("LevelStart Mucem"));
  EXPECT_THAT(RQTest::Messages("RQAnalytics"), ElementsAre("LevelStart | Mucem"));
}

TEST_F(RQAnalyticsTest, ASecondComponentLogsItsErrorAndSendsNothingOfItsOwn) {
  Platform::Scene::CreateObject("GameAnalytics");
  AddAnalytics();
  // Cleared between the two components, so the lines checked below belong to the second. The
  // recorded calls are not reset and still hold those of the first.
  Headless::ClearConsole();
  AddAnalytics();

  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("RQAnalytics is already initialized, do not create more than one RQAds class"));
  EXPECT_THAT(RQTest::Messages("RQAnalytics"), IsEmpty());
  // One start of the SDK and one pair of start reports, from the first component.
  EXPECT_THAT(GameCalls(), ElementsAre("Initialize", "Design Revision Revision=Git2892", "Design Market Market=Default"));
  // Two is the Revision and Market pair of the first component; a second start would have made it
  // four.
  EXPECT_EQ(EngineCalls().size(), 2u);
}

// One operation: its call, its lines, and what the game-analytics SDK and the engine's analytics get.
struct Row {
  const char* name;
  // Kept as a function because the table test runs it three times per row: before the start, with
  // the settings object and without it.
  std::function<void()> call;
  // The operation's own line must come first and the list must not be empty, since the check
  // before the start compares with `lines.front()` alone.
  std::vector<std::string> lines;
  // Expected only in the run with the settings object; in the other run the test puts an empty
  // list in its place.
  std::vector<std::string> game;
  // Expected in both runs after the start, as the engine's analytics do not depend on the settings
  // object.
  std::vector<std::string> engine;
};

// The three lists of a row may differ in length. `LevelStart(3, "Red", "FirstPlay")` logs two
// lines, but the SDK gets three calls, since the skin goes out as a design event of its own,
// "LevelStart:Red". The engine gets two, with the skin inside "LevelStart #3 Skin=Red". Without a
// skin the SDK's extra event is dropped, while the engine still gets an empty "Skin=".
std::vector<Row> Rows() {
  return {
      {"Custom", [] { RQAnalytics::Custom("RateGame", "Stars", "4"); }, {"Custom | RateGame"},
       {"Design RateGame Stars=4"}, {"Custom RateGame Stars=4"}},
      {"CustomWithoutData", [] { RQAnalytics::Custom("NoData"); }, {"Custom | NoData"}, {"Design NoData"},
       {"Custom NoData"}},
      {"TutorialStart", [] { RQAnalytics::TutorialStart(); }, {"TutorialStart"}, {"Progression Start Tutorial"},
       {"TutorialStart"}},
      {"TutorialComplete", [] { RQAnalytics::TutorialComplete(); }, {"TutorialComplete"},
       {"Progression Complete Tutorial"}, {"TutorialComplete"}},
      {"LevelStart", [] { RQAnalytics::LevelStart("Basilique", "FirstPlay"); },
       {"LevelStart | Basilique", "Custom | Start_FirstPlay"}, {"Progression Start Basilique", "Design Start_FirstPlay"},
       {"LevelStart Basilique", "Custom Start_FirstPlay"}},
      {"LevelComplete", [] { RQAnalytics::LevelComplete("Calanques", "EndedOnce"); },
       {"LevelComplete | Calanques", "Custom | Complete_EndedOnce"},
       {"Progression Complete Calanques", "Design Complete_EndedOnce"},
       {"LevelComplete Calanques", "Custom Complete_EndedOnce"}},
      {"LevelCompleteWithoutMode", [] { RQAnalytics::LevelComplete("Calanques", ""); }, {"LevelComplete | Calanques"},
       {"Progression Complete Calanques"}, {"LevelComplete Calanques"}},
      {"LevelFail", [] { RQAnalytics::LevelFail("Studio", "Replay"); }, {"LevelFail | Studio", "Custom | Fail_Replay"},
       {"Progression Fail Studio", "Design Fail_Replay"}, {"LevelFail Studio", "Custom Fail_Replay"}},
      // A quit is a progression of undefined status, not a fail.
      {"LevelQuit", [] { RQAnalytics::LevelQuit("Mucem", "EndedAgain"); },
       {"LevelQuit | Mucem", "Custom | Quit_EndedAgain"}, {"Progression Undefined Mucem", "Design Quit_EndedAgain"},
       {"LevelQuit Mucem", "Custom Quit_EndedAgain"}},
      {"LevelStartByIndex", [] { RQAnalytics::LevelStart(3, "Red", "FirstPlay"); },
       {"LevelStart | 3", "Custom | Start_FirstPlay"},
       {"Progression Start 3", "Design LevelStart:Red", "Design Start_FirstPlay"},
       {"LevelStart #3 Skin=Red", "Custom Start_FirstPlay"}},
      {"LevelStartByIndexWithoutSkin", [] { RQAnalytics::LevelStart(4, "", ""); }, {"LevelStart | 4"},
       {"Progression Start 4"}, {"LevelStart #4 Skin="}},
      {"LevelCompleteByIndex", [] { RQAnalytics::LevelComplete(5, "Replay"); },
       {"LevelComplete | 5", "Custom | Complete_Replay"}, {"Progression Complete 5", "Design Complete_Replay"},
       {"LevelComplete #5", "Custom Complete_Replay"}},
      {"LevelFailByIndex", [] { RQAnalytics::LevelFail(6, ""); }, {"LevelFail | 6"}, {"Progression Fail 6"},
       {"LevelFail #6"}},
      {"LevelQuitByIndex", [] { RQAnalytics::LevelQuit(7, "FirstPlay"); }, {"LevelQuit | 7", "Custom | Quit_FirstPlay"},
       {"Progression Undefined 7", "Design Quit_FirstPlay"}, {"LevelQuit #7", "Custom Quit_FirstPlay"}},
      {"AdStart", [] { RQAnalytics::AdStart(true, "Solution", "FacebookAds"); }, {"AdStart | True | Context | Solution"},
       {"Ad Show RewardedVideo FacebookAds Solution"}, {"AdStart True FacebookAds Context=Solution"}},
      // A skip is the ad action clicked.
      {"AdSkip", [] { RQAnalytics::AdSkip(false, "Time", "FacebookAds"); }, {"AdSkip | False | Context | Time"},
       {"Ad Clicked Video FacebookAds Time"}, {"AdSkip False FacebookAds Context=Time"}},
      {"AdComplete", [] { RQAnalytics::AdComplete(true, "Clue", "FacebookAds"); }, {"AdComplete | True | Context | Clue"},
       {"Ad RewardReceived RewardedVideo FacebookAds Clue"}, {"AdComplete True FacebookAds Context=Clue"}},
      {"SkinUpgrade", [] { RQAnalytics::SkinUpgrade("Gold", 2); }, {"SkinUpgrade | Gold | lvlIdx | 2"},
       {"Design SkinUpgrade:2", "Design PerSkinUpgrade:Gold:2"},
       {"Custom SkinUpgrade lvlIdx=2", "Custom PerSkinUpgrade Skin=Gold lvlIdx=2"}},
      {"OnNoThanks", [] { RQAnalytics::OnNoThanks(); }, {"OnNoThanks"}, {"Design NoThanks"}, {"Custom NoThanks"}},
  };
}

TEST_F(RQAnalyticsTest, EveryOperationLogsItsLineAndSendsToEachSinkWithAndWithoutTheSettingsObject) {
  for (const Row& row : Rows()) {
    // Names the row in any failure message, as all rows share the same expectations.
    SCOPED_TRACE(row.name);
    // Before the start: the operation's own line only.
    ResetEverything();
    // The reset just above is followed by the same step as in `SetUp()`, so that the lines of this
    // tag can be read back.
    RQTools::RQLog::EnableLogType(RQAnalytics::c_Tag, true);
    row.call();
    // For `LevelFail("Studio", "Replay")` this expects "LevelFail | Studio" alone; "Custom |
    // Fail_Replay" appears only after the start.
    EXPECT_THAT(RQTest::Messages("RQAnalytics"), ElementsAre(row.lines.front()));
    EXPECT_THAT(GameCalls(), IsEmpty());
    EXPECT_THAT(EngineCalls(), IsEmpty());

    for (const bool withSettings : {true, false}) {
      SCOPED_TRACE(withSettings ? "with GameAnalytics" : "without GameAnalytics");
      ResetEverything();
      RQTools::RQLog::EnableLogType(RQAnalytics::c_Tag, true);
      // Must come before `AddAnalytics()`, as the start decides then whether the SDK takes part.
      if (withSettings) Platform::Scene::CreateObject("GameAnalytics");
      // A new root replaces the one of the run before, so the component added next is not a second
      // one beside an older one.
      m_Root = RQTools::MakeRQ<RQTools::RQObject>();
      AddAnalytics();
      // The start has already sent its own calls by now: "Initialize", Revision and Market to the
      // SDK, and the last two to the engine. Both records and the console are emptied so that the
      // row lists just what its operation causes.
      Headless::GameAnalytics()->Reset();
      Headless::EngineAnalytics()->Reset();
      Headless::ClearConsole();

      row.call();
      // Whole lists are compared, so an extra, missing or reordered line fails the row.
      EXPECT_EQ(RQTest::Messages("RQAnalytics"), row.lines);
      // The empty vector is spelled out with its type because both branches of the conditional
      // need a common one.
      EXPECT_EQ(GameCalls(), withSettings ? row.game : std::vector<std::string>{});
      EXPECT_EQ(EngineCalls(), row.engine);
    }
  }
}

}  // namespace
