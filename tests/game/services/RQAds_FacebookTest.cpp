// The phone's advertising wrapper on the recording SDK: the start once online, the loads and reloads,
// the notices turned into results, the disposals, the registration with the social starter's object,
// every "RQAds" line, the banner and the test device id.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/RQAds.h"
#include "game/services/RQAds_Facebook.h"
#include "game/services/RQAnalytics.h"
#include "game/services/RQServices.h"
#include "game/services/ServiceIds.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/log/RQLog.h"

namespace {

using DEZuri::EAdResult;
using DEZuri::RQAds;
using DEZuri::RQAds_Facebook;
using Platform::EAdKind;
using Platform::ENetworkReachability;
using Platform::Headless::HeadlessAd;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
namespace Headless = Platform::Headless;

// The three placement ids differ only in their last digit, so the exact call and log strings below
// fail if two kinds are ever swapped.
constexpr const char* c_Rewarded = "111111111111111_222222222222221";
constexpr const char* c_Interstitial = "111111111111111_222222222222222";
constexpr const char* c_Banner = "111111111111111_222222222222223";
constexpr const char* c_TestDevice = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";

// The wrapper in test mode, as a test build would set it.
class TestModeWrapper : public RQAds_Facebook {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest, TestModeWrapper)
  TestModeWrapper() { m_Test = true; }
};

// Nothing here runs by itself: the wrapper advances only when a test calls Frame(), and the SDK's
// notices come only when a test raises them on a HeadlessAd. That lets each test fix the order of
// the two.
class RQAds_FacebookTest : public RQTest::GameTest {
 protected:
  // TheRewardedNoticesGiveOneResultAndOneReload calls this again for each of its cases, so
  // everything a case relies on has to be set here and not in a constructor.
  void SetUp() override {
    GameTest::SetUp();
    RQTools::RQLog::EnableLogType(RQAds::c_Tag, true);
    auto ids = std::make_shared<DEZuri::ServiceIds>();
    ids->RewardedVideoPlacementId = c_Rewarded;
    ids->InterstitialPlacementId = c_Interstitial;
    ids->BannerPlacementId = c_Banner;
    ids->TestDeviceId = c_TestDevice;
    // Registered before any test adds a wrapper, so that the placements loaded later are the
    // constants above.
    Platform::Resources::Register(std::string(DEZuri::ServiceIds::c_ResourcePath), ids);
    // The component goes to the root held at this moment; a test that replaces m_Root must do so
    // before it calls SetUp() again.
    m_Root->AddRQComponent<DEZuri::RQAnalytics>();
  }

  // The social starter on "Services", as the boot scene holds it.
  static void AddSocialStarter() { Platform::Scene::CreateObject("Services")->AddScript<DEZuri::RQService_Facebook>(); }
  // The front with its wrapper.
  std::shared_ptr<RQAds_Facebook> AddWrapper() {
    // Adding the front is enough: it creates the phone wrapper as its own child, which is then
    // fetched from it.
    return m_Root->AddRQComponent<RQAds>()->GetRQComponent<RQAds_Facebook>();
  }
  // One frame of the entry script's component updates.
  void Frame(int frames = 1) {
    // Only the component tree is updated; no scene frame is stepped.
    for (int i = 0; i < frames; ++i)
      m_Root->Update();
  }
  // Online, one frame: the wrapper starts and loads both kinds.
  std::shared_ptr<RQAds_Facebook> Started() {
    // The wrapper is added first and started by the update that finds the network. Both kinds are
    // then loading, not loaded: a test must still call FinishLoad() before a video can be shown.
    auto wrapper = AddWrapper();
    Headless::SetInternetReachability(ENetworkReachability::ReachableViaLocalAreaNetwork);
    Frame();
    return wrapper;
  }
  // Gives the newest object of the kind, so after a reload it is no longer the one that was shown.
  // Tests keep the shown one in a local before they end it.
  static std::shared_ptr<HeadlessAd> Latest(EAdKind kind) { return Headless::Ads()->Latest(kind); }

  // The callback writes into the fixture, so results of successive requests gather in m_Results in
  // the order they arrive.
  DEZuri::RQAds_Base::OnEndAdCallback Noting() {
    return [this](EAdResult result) { m_Results.push_back(std::string(RQTools::EnumName(result))); };
  }

  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
  std::vector<std::string> m_Results;
};

TEST_F(RQAds_FacebookTest, OfflineNothingStartsThenTheFirstFrameOnlineStartsOnceAndLoadsBothKinds) {
  AddSocialStarter();
  const auto wrapper = AddWrapper();
  // Three updates without a network must leave the SDK untouched, not even initialized.
  Frame(3);
  EXPECT_THAT(Headless::Ads()->Calls(), IsEmpty());
  RQAds::ShowVideo(Noting(), "Solution", true);
  Headless::SetInternetReachability(ENetworkReachability::ReachableViaCarrierDataNetwork);
  RQAds::ShowVideo(Noting(), "Solution", true);  // online, not started yet
  EXPECT_THAT(m_Results, ElementsAre("Failed_NoInternet", "Failed_NotInitialized"));
  Headless::ClearConsole();

  // The start needs one update; the two further ones would add a second "Initialize" or more loads
  // to the exact list below if the start were repeated.
  Frame(3);
  EXPECT_TRUE(wrapper->IsInitialized());
  // The order matters: the SDK is initialized before any object is created, and each object is
  // registered before it is loaded. "Services" is the name of the object that carries the social
  // starter.
  EXPECT_THAT(Headless::Ads()->Calls(),
              ElementsAre("Initialize", std::string("Create RewardedVideo ") + c_Rewarded + " USER_ID REWARD_ID",
                          "Register RewardedVideo Services", "Load RewardedVideo",
                          std::string("Create Interstitial ") + c_Interstitial, "Register Interstitial Services",
                          "Load Interstitial"));
  EXPECT_THAT(RQTest::Messages("RQAds"),
              ElementsAre("RQAds_Facebook.InitAds() - m_Test: False",
                          std::string("LoadRewardedVideoAd() - placementId: ") + c_Rewarded,
                          std::string("LoadInterstitialAd() - placementId: ") + c_Interstitial));
  EXPECT_EQ(wrapper->GetNetworkId(), "FacebookAds");
}

// The wrapper keeps its own started state: an SDK that is already initialized makes it skip the
// start, and IsInitialized() stays false.
TEST_F(RQAds_FacebookTest, AnSdkStartedElsewhereIsNotStartedAgainAndTheWrapperStaysUnstarted) {
  const auto wrapper = AddWrapper();
  Headless::Ads()->SetInitialized(true);
  Headless::SetInternetReachability(ENetworkReachability::ReachableViaLocalAreaNetwork);
  Frame(2);
  EXPECT_EQ(Headless::Ads()->InitializeCalls(), 0);
  EXPECT_FALSE(wrapper->IsInitialized());
}

// The same start as above but with no "Services" object in the scene, so no "Register" call may
// appear among the SDK's calls.
TEST_F(RQAds_FacebookTest, WithoutTheSocialStarterTheAdsAreNotRegistered) {
  Started();
  EXPECT_THAT(Headless::Ads()->Calls(), Not(Contains(HasSubstr("Register"))));
}

// A rewarded video shown and ended by the SDK's notices in a given order.
struct RewardedCase {
  const char* name;
  // Called once with the ad on show; its notices reach the wrapper before it returns, so the
  // results can be checked straight after.
  std::function<void(HeadlessAd&)> drive;
  std::vector<std::string> results;
  std::vector<std::string> lines;  // after the show's lines
};

// The result and the reload are separate steps. A validation or a refusal gives the result at
// once, and the close that follows only reloads. A close with no answer before it gives Failed,
// then reloads. A destroyed activity does both, unless the ad has already closed.
TEST_F(RQAds_FacebookTest, TheRewardedNoticesGiveOneResultAndOneReload) {
  const std::string reload = std::string("LoadRewardedVideoAd() - placementId: ") + c_Rewarded;
  const std::vector<RewardedCase> cases = {
      {"ValidatedThenClosed",
       [](HeadlessAd& ad) {
         // The expected lines show the order: OnEndAd is logged before "did close", so the
         // player's result does not wait for the close.
         ad.ValidateReward();
         ad.Close();
       },
       {"Finished"},
       {"Rewarded video ad validated by server", "RQAds_Facebook.OnEndAd() - rewarded: True",
        "Rewarded video ad did close.", reload}},
      {"ClosedAlone", [](HeadlessAd& ad) { ad.Close(); },
       {"Failed"},
       {"Rewarded video ad did close.", "RewardedVideoAdDidClose but without a success of a failure event",
        "RQAds_Facebook.OnEndAd() - rewarded: True", reload}},
      {"NotValidatedThenClosed",
       [](HeadlessAd& ad) {
         ad.RefuseReward();
         ad.Close();
       },
       {"Failed"},
       {"Rewarded video ad not validated, or no response from server", "RQAds_Facebook.OnEndAd() - rewarded: True",
        "Rewarded video ad did close.", reload}},
      {"DestroyedWithoutClose", [](HeadlessAd& ad) { ad.DestroyActivity(); },
       {"Failed"},
       {"Rewarded video activity destroyed without being closed first.",
        "Game should resume. User should not get a reward.", "RQAds_Facebook.OnEndAd() - rewarded: True", reload}},
      {"DestroyedAfterClose",
       [](HeadlessAd& ad) {
         ad.ValidateReward();
         ad.Close();
         ad.DestroyActivity();  // ignored: the ad has closed
       },
       {"Finished"},
       {"Rewarded video ad validated by server", "RQAds_Facebook.OnEndAd() - rewarded: True",
        "Rewarded video ad did close.", reload}},
  };
  for (const RewardedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The new root comes before SetUp(), which adds the analytics to it; the other way round they
    // would stay on the root of the previous case.
    m_Root = RQTools::MakeRQ<RQTools::RQObject>();
    m_Results.clear();
    SetUp();  // a fresh process again
    const auto wrapper = Started();
    int watched = 0;
    RQAds::OnWatchedAd().Subscribe([&watched] { ++watched; });
    // Held here because the reload replaces the latest object, and the checks on disposal below
    // are about this one.
    const auto first = Latest(EAdKind::RewardedVideo);
    // Without a finished load the request below would be refused with Failed_NotReady and there
    // would be nothing to end.
    first->FinishLoad();
    EXPECT_TRUE(wrapper->RewardedLoaded());
    RQAds::ShowVideo(Noting(), "Solution", true);
    EXPECT_EQ(first->Shows(), 1);
    EXPECT_FALSE(wrapper->DidClose());
    // Drops the lines of the start, the load and the show, so that c.lines holds just what the
    // notices log.
    Headless::ClearConsole();

    c.drive(*first);
    EXPECT_EQ(m_Results, c.results);
    // One result means one OnWatchedAd, also for a failed ad and also when two or three notices
    // arrive.
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(RQTest::Messages("RQAds"), c.lines);
    // One reload: the old object disposed, a new one loading.
    EXPECT_EQ(Headless::Ads()->Created(EAdKind::RewardedVideo), 2);
    EXPECT_TRUE(first->Disposed());
    // The new object has been told to load but has not finished, so the kind is not ready and the
    // request below adds Failed_NotReady as one more result.
    EXPECT_EQ(Latest(EAdKind::RewardedVideo)->Loads(), 1);
    EXPECT_FALSE(wrapper->RewardedLoaded());
    RQAds::ShowVideo(Noting(), "Solution", true);
    EXPECT_EQ(m_Results.back(), "Failed_NotReady");
  }
}

// An interstitial has no reward to validate, so a close alone is Finished, where a rewarded video
// closed alone is Failed.
TEST_F(RQAds_FacebookTest, AClosedInterstitialFinishesAndADestroyedOneFailsEachDisposedAndReloaded) {
  const auto wrapper = Started();
  const auto first = Latest(EAdKind::Interstitial);
  first->FinishLoad();
  RQAds::ShowVideo(Noting(), "Time", false);
  EXPECT_EQ(first->Shows(), 1);
  Headless::ClearConsole();
  first->Close();
  // Were it not ignored, it would add a Failed result and a third interstitial to the checks
  // below.
  first->DestroyActivity();  // after the close: ignored
  EXPECT_THAT(m_Results, ElementsAre("Finished"));
  EXPECT_THAT(RQTest::Messages("RQAds"),
              ElementsAre("Interstitial ad did close.", "RQAds_Facebook.OnEndAd() - rewarded: False",
                          std::string("LoadInterstitialAd() - placementId: ") + c_Interstitial));
  EXPECT_TRUE(first->Disposed());
  ASSERT_EQ(Headless::Ads()->Created(EAdKind::Interstitial), 2);

  // The activity destroyed before any close: Failed, and the replaced interstitial is disposed.
  const auto second = Latest(EAdKind::Interstitial);
  second->FinishLoad();
  RQAds::ShowVideo(Noting(), "Found", false);
  Headless::ClearConsole();
  second->DestroyActivity();
  EXPECT_THAT(m_Results, ElementsAre("Finished", "Failed"));
  EXPECT_THAT(RQTest::Messages("RQAds"),
              ElementsAre("Interstitial activity destroyed without being closed first.", "Game should resume.",
                          "RQAds_Facebook.OnEndAd() - rewarded: False",
                          std::string("LoadInterstitialAd() - placementId: ") + c_Interstitial));
  EXPECT_TRUE(second->Disposed());
  EXPECT_EQ(Headless::Ads()->Created(EAdKind::Interstitial), 3);
  // Three created and two disposed: the third is the reload after the second one ended, still
  // loading, which is why the kind is not ready.
  EXPECT_EQ(Headless::Ads()->Disposals(EAdKind::Interstitial), 2);
  EXPECT_FALSE(wrapper->InterstitialLoaded());
}

TEST_F(RQAds_FacebookTest, AFailedLoadIsLoggedNotRetriedAndLeavesTheKindNotReady) {
  Started();
  Headless::ClearConsole();
  Latest(EAdKind::RewardedVideo)->FailLoad("No fill");
  Latest(EAdKind::Interstitial)->FailLoad("Network error");
  // Gives a retry five updates in which to show itself; the counts of one object for each kind
  // prove that none came.
  Frame(5);
  EXPECT_THAT(RQTest::Messages("RQAds"), ElementsAre("RewardedVideo ad failed to load with error: No fill",
                                                     "Interstitial ad failed to load with error: Network error"));
  EXPECT_EQ(Headless::Ads()->Created(EAdKind::RewardedVideo), 1);
  EXPECT_EQ(Headless::Ads()->Created(EAdKind::Interstitial), 1);
  RQAds::ShowVideo(Noting(), "Solution", true);
  RQAds::ShowVideo(Noting(), "Time", false);
  EXPECT_THAT(m_Results, ElementsAre("Failed_NotReady", "Failed_NotReady"));
}

TEST_F(RQAds_FacebookTest, EveryObjectIsRegisteredWithTheSocialStartersObjectAndLogsItsNotices) {
  AddSocialStarter();
  const auto wrapper = Started();
  // Asked of the wrapper directly, since RQAds::ShowBanner(true) drops the request while the
  // banner is not permitted.
  wrapper->ShowBanner(true);
  // The banner object is made by the update, not by the request; without this frame there would be
  // no banner for Latest() to return in the loop.
  Frame();
  Headless::ClearConsole();
  for (const EAdKind kind : {EAdKind::RewardedVideo, EAdKind::Interstitial, EAdKind::Banner}) {
    Latest(kind)->FinishLoad();
    Latest(kind)->LogImpression();
    Latest(kind)->Click();
  }
  // Raised after a finished load only to get the banner's failure line; the fixture lets notices
  // come in any order.
  Latest(EAdKind::Banner)->FailLoad("Too small");
  EXPECT_THAT(RQTest::Messages("RQAds"),
              ElementsAre("RewardedVideo ad loaded.", "RewardedVideo ad logged impression.", "RewardedVideo ad clicked.",
                          "Interstitial ad loaded.", "Interstitial ad logged impression.", "Interstitial ad clicked.",
                          "Banner loaded", "Banner logged impression.", "Banner clicked.",
                          "Banner failed to load with error: Too small"));
  for (const char* kind : {"RewardedVideo", "Interstitial", "Banner"})
    EXPECT_THAT(Headless::Ads()->Calls(), Contains(std::string("Register ") + kind + " Services"));
}

// Follows the banner through its states: wanted, loading, on screen, disposed. OnShowBanner tells
// of changes on screen, not of requests, so it stays silent until the load has finished and a
// frame has passed.
TEST_F(RQAds_FacebookTest, TheBannerIsLoadedOnceShownAtTheTopAndDisposedWithItsEvents) {
  const auto wrapper = Started();
  std::vector<bool> shown;
  RQAds::OnShowBanner().Subscribe([&shown](bool b) { shown.push_back(b); });
  Headless::ClearConsole();
  wrapper->ShowBanner(true);  // as a permitted request would reach it
  Frame();
  wrapper->ShowBanner(true);  // wanted again while the load is under way: still one view
  Frame(2);
  EXPECT_EQ(Headless::Ads()->Created(EAdKind::Banner), 1);
  EXPECT_THAT(Headless::Ads()->Calls(), Contains(std::string("Create Banner ") + c_Banner + " 50"));
  // Two requests are logged but only one load, because the second finds a view already under way.
  EXPECT_THAT(RQTest::Messages("RQAds"),
              ElementsAre("RQAds_Base.ShowBanner() - b: True", std::string("LoadBannerAd() - placementId: ") + c_Banner,
                          "RQAds_Base.ShowBanner() - b: True"));
  EXPECT_THAT(shown, IsEmpty());
  EXPECT_FALSE(RQAds::IsShowingBanner());

  Latest(EAdKind::Banner)->FinishLoad();
  Frame();
  EXPECT_EQ(Headless::Ads()->Calls().back(), "Show Banner Top");
  EXPECT_TRUE(RQAds::IsShowingBanner());
  EXPECT_THAT(shown, ElementsAre(true));
  // Further frames with the banner on screen must not raise the event again.
  Frame(2);
  EXPECT_THAT(shown, ElementsAre(true));

  // A request to hide can go through the front, as it needs no permission and reaches the first
  // wrapper, the only one here.
  RQAds::ShowBanner(false);
  Frame();
  EXPECT_EQ(Headless::Ads()->Calls().back(), "Dispose Banner");
  EXPECT_FALSE(wrapper->HasBannerView());
  EXPECT_FALSE(RQAds::IsShowingBanner());
  EXPECT_THAT(shown, ElementsAre(true, false));
}

// The wrapper is added straight to the root, without the front, and still starts from the root's
// updates. Its m_Test is set in the constructor, so it is in place before the start reads it.
TEST_F(RQAds_FacebookTest, TestModeAddsTheTestDeviceWithoutLoggingIt) {
  const auto wrapper = m_Root->AddRQComponent<TestModeWrapper>();
  Headless::SetInternetReachability(ENetworkReachability::ReachableViaLocalAreaNetwork);
  Frame();
  EXPECT_THAT(Headless::Ads()->Calls(), Contains(std::string("AddTestDevice ") + c_TestDevice));
  EXPECT_THAT(RQTest::Messages("RQAds"), Contains("RQAds_Facebook.InitAds() - m_Test: True"));
  // Looks through the whole console, not just the "RQAds" lines, since the id could leak through
  // any log type. Placement ids, by contrast, are logged on purpose.
  for (const std::string& text : ConsoleTexts())
    EXPECT_THAT(text, Not(HasSubstr(c_TestDevice)));
}

// The SDK's object can outlive the wrapper, so its notices must not reach a destroyed one.
TEST_F(RQAds_FacebookTest, ANoticeAfterTheWrapperIsGoneDoesNothing) {
  auto wrapper = Started();
  const auto ad = Latest(EAdKind::RewardedVideo);
  // Three owners have to let go before the wrapper is destroyed: the static list here, the front
  // on the root, and the local pointer. With one left, the notices would still find a live wrapper
  // and the test would prove nothing.
  RQAds::ResetState();
  m_Root->RemoveRQComponent(m_Root->GetRQComponent<RQAds>());
  wrapper.reset();
  Headless::ClearConsole();
  ad->FinishLoad();
  // With a live wrapper this close would create a second rewarded video; the count of one shows
  // that nothing reacted.
  ad->Close();
  EXPECT_THAT(RQTest::Messages("RQAds"), IsEmpty());
  EXPECT_EQ(Headless::Ads()->Created(EAdKind::RewardedVideo), 1);
}

}  // namespace
