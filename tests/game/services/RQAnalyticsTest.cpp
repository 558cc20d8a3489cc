// The analytics front: reports only logged before its start, the start's two reports, the reports
// reaching the engine's analytics always and the game-analytics SDK only when its settings object is
// in the scene, and the second component's error.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

  std::shared_ptr<RQAnalytics> AddAnalytics() { return m_Root->AddRQComponent<RQAnalytics>(); }

  static const std::vector<std::string>& GameCalls() { return Headless::GameAnalytics()->Calls(); }
  static const std::vector<std::string>& EngineCalls() { return Headless::EngineAnalytics()->Calls(); }

  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
};

TEST_F(RQAnalyticsTest, ReportsBeforeTheStartAreOnlyLogged) {
  RQAnalytics::Custom("RateGame", "Stars", "4");
  RQAnalytics::Custom("NoData");
  RQAnalytics::TutorialStart();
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
  EXPECT_FALSE(RQAnalytics::IsGAInitialized());
  RQAnalytics::TutorialStart();
  RQAnalytics::LevelStart("Basilique", "FirstPlay");
  RQAnalytics::Custom("RateGame", "Stars", "4");

  EXPECT_THAT(GameCalls(), IsEmpty());
  EXPECT_THAT(EngineCalls(), ElementsAre("Custom Revision Revision=Git2892", "Custom Market Market=Default",
                                         "TutorialStart", "LevelStart Basilique", "Custom Start_FirstPlay",
                                         "Custom RateGame Stars=4"));
  EXPECT_THAT(RQTest::Messages("RQAnalytics"),
              ElementsAre("Custom | Revision", "Custom | Market", "TutorialStart", "LevelStart | Basilique",
                          "Custom | Start_FirstPlay", "Custom | RateGame"));
}

TEST_F(RQAnalyticsTest, WithTheSettingsObjectTheGameAnalyticsSdkStartsAndReceivesTheReportsToo) {
  Platform::Scene::CreateObject("GameAnalytics");
  AddAnalytics();
  EXPECT_TRUE(RQAnalytics::IsGAInitialized());
  RQAnalytics::TutorialStart();
  RQAnalytics::LevelStart("Calanques", "Replay");

  EXPECT_THAT(GameCalls(), ElementsAre("Initialize", "Design Revision Revision=Git2892", "Design Market Market=Default",
                                       "Progression Start Tutorial", "Progression Start Calanques",
                                       "Design Start_Replay"));
  EXPECT_THAT(EngineCalls(), ElementsAre("Custom Revision Revision=Git2892", "Custom Market Market=Default",
                                         "TutorialStart", "LevelStart Calanques", "Custom Start_Replay"));
}

TEST_F(RQAnalyticsTest, AnInactiveSettingsObjectIsNotFound) {
  Platform::Scene::CreateObject("GameAnalytics")->SetActive(false);
  AddAnalytics();
  EXPECT_FALSE(RQAnalytics::IsGAInitialized());
  EXPECT_THAT(GameCalls(), IsEmpty());
}

TEST_F(RQAnalyticsTest, ALevelStartWithoutAGameModeSendsNoStartEvent) {
  AddAnalytics();
  Headless::EngineAnalytics()->Reset();
  Headless::ClearConsole();
  RQAnalytics::LevelStart("Mucem", "");
  EXPECT_THAT(EngineCalls(), ElementsAre("LevelStart Mucem"));
  EXPECT_THAT(RQTest::Messages("RQAnalytics"), ElementsAre("LevelStart | Mucem"));
}

TEST_F(RQAnalyticsTest, ASecondComponentLogsItsErrorAndSendsNothingOfItsOwn) {
  Platform::Scene::CreateObject("GameAnalytics");
  AddAnalytics();
  Headless::ClearConsole();
  AddAnalytics();

  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("RQAnalytics is already initialized, do not create more than one RQAds class"));
  EXPECT_THAT(RQTest::Messages("RQAnalytics"), IsEmpty());
  // One start of the SDK and one pair of start reports, from the first component.
  EXPECT_THAT(GameCalls(), ElementsAre("Initialize", "Design Revision Revision=Git2892", "Design Market Market=Default"));
  EXPECT_EQ(EngineCalls().size(), 2u);
}

}  // namespace
