// The service starters: the social starter's start, activation report, single instance and the
// time scale frozen while the social SDK covers the game (with the mended hide and show cases); the
// MoPub starter's two sets; the Ohayoo starter's ids.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/services/RQServices.h"
#include "game/services/ServiceIds.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"

namespace {

using DEZuri::RQService_Facebook;
using DEZuri::RQService_MoPub;
using Platform::ObjectRef;
using Platform::Scene;
using Platform::Time;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Each test puts a starter on an object and then plays the SDK's part through the headless one:
// its call list tells what the starter asked for, and CompleteInitialization and Hide deliver the
// notices the starter waits for. The time scale, the kept instance and the published ad unit lists
// are static state that outlives a single call, so the order of set-up lines matters throughout.
class RQServicesTest : public RQTest::GameTest {
 protected:
  // The starter wakes inside AddScript, so whatever it reads from the SDK as it starts has to be
  // set before this call. The name only tells two objects apart.
  static Platform::Ref<RQService_Facebook> AddFacebook(const std::string& name = "Services") {
    return Scene::CreateObject(name)->AddScript<RQService_Facebook>();
  }
};

TEST_F(RQServicesTest, TheFirstSocialStarterStartsTheSdkReportsAtCompletionAndIsKept) {
  const auto starter = AddFacebook();
  EXPECT_EQ(RQService_Facebook::Instance(), starter);
  // Only the start is on the list here: the activation report waits for the completion, which the
  // test gives by hand below.
  EXPECT_THAT(Headless::SocialSdk()->Calls(), ElementsAre("Initialize"));
  EXPECT_THAT(Scene::KeptRootObjects(), ElementsAre(starter->GameObject()));
  Headless::SocialSdk()->CompleteInitialization();
  EXPECT_THAT(Headless::SocialSdk()->Calls(), ElementsAre("Initialize", "ActivateApp"));
}

TEST_F(RQServicesTest, AnSdkAlreadyStartedGetsTheActivationReportAtOnce) {
  // Set before the starter exists, because it looks at the SDK's state as it wakes. With the SDK
  // already up there is no "Initialize" on the list, only the report.
  Headless::SocialSdk()->SetInitialized(true);
  AddFacebook();
  EXPECT_THAT(Headless::SocialSdk()->Calls(), ElementsAre("ActivateApp"));
}

TEST_F(RQServicesTest, ASecondSocialStarterRemovesItsObjectAndLeavesTheInstance) {
  const auto first = AddFacebook();
  const auto second = AddFacebook("LaterServices");
  // The object is held on its own before the step, since the test must still ask about it once the
  // script `second` has gone with it.
  const ObjectRef secondObject = second->GameObject();
  EXPECT_EQ(RQService_Facebook::Instance(), first);
  // The surplus object goes during the next frame and not inside AddScript, so the check needs
  // this step.
  Headless::Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(RQService_Facebook::Instance(), first);
  // One "Initialize" for two starters: the second makes no SDK call before it goes.
  EXPECT_THAT(Headless::SocialSdk()->Calls(), ElementsAre("Initialize"));
}

TEST_F(RQServicesTest, HideThenShowRestoresTheTimeScaleThatWasInForce) {
  // 0 is the telling case: a game already frozen must come back frozen, so a remembered 0 has to
  // differ from nothing remembered. That is why the empty mark is -1 and not 0.
  for (const float before : {1.0f, 0.0f, 0.5f}) {
    SCOPED_TRACE(before);
    // Each scale needs its own first starter. With the one of the round before still in place, the
    // new one would remove itself as a second starter does. The script types are registered again
    // before AddScript uses them.
    ResetEverything();
    DEZuri::GameScriptTypes::Register();
    AddFacebook();
    Time::SetTimeScale(before);
    // The argument tells whether the game is shown: false means the SDK now covers it, true that
    // it is visible again.
    Headless::SocialSdk()->Hide(false);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Headless::Step(3);  // the game stays frozen while covered
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Headless::SocialSdk()->Hide(true);
    EXPECT_EQ(Time::TimeScale(), before);
    EXPECT_EQ(RQService_Facebook::Instance()->RememberedTimeScale(), -1.0f);
  }
}

// Mended: a show before any hide left the time scale at -1 (refused, but meant); two hides in a row
// remembered 0 and left the game frozen after the show.
TEST_F(RQServicesTest, AShowWithoutAHideChangesNothingAndTwoHidesRestoreTheFirstScale) {
  AddFacebook();
  // A scale other than the usual 1, so that going back to a default would not pass for restoring.
  Time::SetTimeScale(0.75f);
  Headless::ClearConsole();
  Headless::SocialSdk()->Hide(true);
  EXPECT_EQ(Time::TimeScale(), 0.75f);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());  // no refused setting either

  Headless::SocialSdk()->Hide(false);
  // The second hide finds 0 in force. It must leave the remembered 0.75 alone, or the show below
  // would put back 0.
  Headless::SocialSdk()->Hide(false);
  EXPECT_EQ(RQService_Facebook::Instance()->RememberedTimeScale(), 0.75f);
  Headless::SocialSdk()->Hide(true);
  EXPECT_EQ(Time::TimeScale(), 0.75f);
  Headless::SocialSdk()->Hide(true);  // a second show: nothing remembered, nothing changes
  EXPECT_EQ(Time::TimeScale(), 0.75f);
}

TEST_F(RQServicesTest, AHideNoticeAfterTheStarterIsGoneDoesNothing) {
  const auto starter = AddFacebook();
  // Destroyed within the call, so the notice that follows meets no starter. One still listening
  // would set the scale to 0.
  Scene::DestroyImmediate(starter->GameObject());
  Headless::SocialSdk()->Hide(false);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(RQServicesTest, TheMoPubStarterPublishesTheSetItsSetupNames) {
  EXPECT_THAT(RQService_MoPub::BannerAdUnits(), IsEmpty());
  struct Case {
    const char* setup;
    std::vector<std::string> banner, interstitial, rewarded;
  };
  // No reset between the rounds: the second starter wakes beside the first and its set replaces
  // the lists, so the banner list goes from "rq-b" to "demo-b". The Demo rewarded list has two
  // entries to show that the whole list is taken, in order.
  for (const Case& c : {Case{"RQ", {"rq-b"}, {"rq-i"}, {"rq-r"}}, Case{"Demo", {"demo-b"}, {"demo-i"}, {"demo-r1", "demo-r2"}}}) {
    SCOPED_TRACE(c.setup);
    const ObjectRef object = Scene::CreateObject("MoPub");
    // Both sets are given each time and only m_Setup differs, so the choice rests on that field
    // alone. The fields are in place before the script wakes and publishes.
    Platform::ScriptTypes::AddByName(object, "DEZuri.RQService_MoPub",
                                     {{"m_Setup", std::string(c.setup)},
                                      {"Demo_BannerAdUnits", std::vector<std::string>{"demo-b"}},
                                      {"Demo_InterstitialAdUnits", std::vector<std::string>{"demo-i"}},
                                      {"Demo_RewardedAdUnits", std::vector<std::string>{"demo-r1", "demo-r2"}},
                                      {"RQ_BannerAdUnits", std::vector<std::string>{"rq-b"}},
                                      {"RQ_InterstitialAdUnits", std::vector<std::string>{"rq-i"}},
                                      {"RQ_RewardedAdUnits", std::vector<std::string>{"rq-r"}}});
    EXPECT_EQ(RQService_MoPub::BannerAdUnits(), c.banner);
    EXPECT_EQ(RQService_MoPub::InterstitialAdUnits(), c.interstitial);
    EXPECT_EQ(RQService_MoPub::RewardedAdUnits(), c.rewarded);
  }
}

TEST_F(RQServicesTest, TheOhayooStarterGivesTheIdsOfTheServiceIds) {
  // The asset is filled directly and not through its reader, so short values do here. All four
  // differ, so two ids swapped would show.
  auto ids = std::make_shared<DEZuri::ServiceIds>();
  ids->OhayooOpenUserId = "5";
  ids->OhayooBannerAdUnit = "6";
  ids->OhayooInterstitialAdUnit = "7";
  ids->OhayooRewardedAdUnit = "8";
  // Registered before the first id is asked for. The ids come from static calls, with no starter
  // object in the scene.
  Platform::Resources::Register(std::string(DEZuri::ServiceIds::c_ResourcePath), ids);
  EXPECT_EQ(DEZuri::RQService_Ohayoo::OpenUserId(), "5");
  EXPECT_EQ(DEZuri::RQService_Ohayoo::BannerAdUnit(), "6");
  EXPECT_EQ(DEZuri::RQService_Ohayoo::InterstitialAdUnit(), "7");
  EXPECT_EQ(DEZuri::RQService_Ohayoo::RewardedAdUnit(), "8");
}

}  // namespace
