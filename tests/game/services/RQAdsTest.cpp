// The advertising front: the phone wrapper it registers, the banner requests it passes on or drops,
// and the base's show flow through a wrapper of the test's own: the refusals in their order, the ad
// at watch, the end of an ad with its reports, callback and OnWatchedAd.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/RQAds.h"
#include "game/services/RQAds_Facebook.h"
#include "game/services/RQAnalytics.h"
#include "platform/headless/Headless.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/log/RQLog.h"

namespace {

using DEZuri::EAdResult;
using DEZuri::RQAds;
using DEZuri::RQAds_Facebook;
using Platform::ENetworkReachability;
namespace Headless = Platform::Headless;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RQAdsTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::RQLog::EnableLogType(RQAds::c_Tag, true);
  }

  // The front added to a root as the entry script adds it.
  std::shared_ptr<RQAds> AddFront() { return m_Root->AddRQComponent<RQAds>(); }

  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
};

TEST_F(RQAdsTest, InitializeAddsThePhoneWrapperAsAnActiveChildAndRegistersIt) {
  const auto front = AddFront();
  ASSERT_EQ(front->ComponentCount(), 1u);
  const auto wrapper = front->GetRQComponent<RQAds_Facebook>();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(wrapper->RQActive());
  EXPECT_EQ(wrapper->RQParent(), front.get());
  ASSERT_EQ(RQAds::Wrappers().size(), 1u);
  EXPECT_EQ(RQAds::Wrappers()[0], wrapper);
  EXPECT_THAT(RQTest::Messages("RQAds"), ElementsAre("RQAds_Facebook.Initialize()"));
}

TEST_F(RQAdsTest, ARequestToShowTheBannerIsDroppedWhileTheBannerIsNotPermitted) {
  const auto wrapper = AddFront()->GetRQComponent<RQAds_Facebook>();
  Platform::Headless::ClearConsole();

  RQAds::ShowBanner(true);
  EXPECT_FALSE(wrapper->WantedBannerState());
  EXPECT_THAT(Platform::Headless::ConsoleEntries(), IsEmpty());

  // What the wrapper does with a request that gets through: it keeps the state and logs a show.
  wrapper->ShowBanner(true);
  ASSERT_TRUE(wrapper->WantedBannerState());
  EXPECT_THAT(RQTest::Messages("RQAds"), ElementsAre("RQAds_Base.ShowBanner() - b: True"));
  // A request to hide always reaches the first wrapper.
  RQAds::ShowBanner(false);
  EXPECT_FALSE(wrapper->WantedBannerState());
  EXPECT_EQ(RQTest::Messages("RQAds").size(), 1u);
}

TEST_F(RQAdsTest, OnlyTheFirstWrapperIsAddressed) {
  const auto first = AddFront()->GetRQComponent<RQAds_Facebook>();
  const auto second = AddFront()->GetRQComponent<RQAds_Facebook>();
  ASSERT_EQ(RQAds::Wrappers().size(), 2u);
  first->ShowBanner(true);
  second->ShowBanner(true);
  RQAds::ShowBanner(false);
  EXPECT_FALSE(first->WantedBannerState());
  EXPECT_TRUE(second->WantedBannerState());
}

TEST_F(RQAdsTest, WithoutAWrapperRequestsAreDropped) {
  RQAds::ShowBanner(false);
  RQAds::ShowBanner(true);
  EXPECT_THAT(RQAds::Wrappers(), IsEmpty());
  EXPECT_THAT(Platform::Headless::ConsoleEntries(), IsEmpty());
}

TEST_F(RQAdsTest, TheWrapperIsNotStartedBecauseTheSdkAloneSaysSo) {
  const auto wrapper = AddFront()->GetRQComponent<RQAds_Facebook>();
  Platform::Headless::Ads()->SetInitialized(true);
  EXPECT_FALSE(wrapper->IsInitialized());
  EXPECT_EQ(Platform::Headless::Ads()->InitializeCalls(), 0);
}

TEST_F(RQAdsTest, TheWrapperLivesOnInTheListAfterItsFrontIsShutDown) {
  auto front = AddFront();
  const RQAds_Facebook* wrapper = front->GetRQComponent<RQAds_Facebook>().get();
  m_Root->RemoveRQComponent(front);
  front.reset();
  ASSERT_EQ(RQAds::Wrappers().size(), 1u);
  EXPECT_EQ(RQAds::Wrappers()[0].get(), wrapper);
  RQAds::ShowBanner(false);  // still a live object: no use after free
  EXPECT_FALSE(RQAds::Wrappers()[0]->WantedBannerState());
}

// A wrapper of the test's own: started, loaded and ended as the test says; it notes the notices it
// gets, and can give results no phone wrapper gives (Skipped) and a banner on screen.
class TestWrapper : public DEZuri::RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest, TestWrapper)

  std::string GetNetworkId() const override { return "TestAds"; }
  void Start() { m_Initialized = true; }
  void Load(bool rewarded) { (rewarded ? m_RewardedLoaded : m_InterstitialLoaded) = true; }
  void End(EAdResult result) { OnEndAd(result); }
  void PutBannerOnScreen(bool shown) { m_CurrentBannerState = shown; }

  std::vector<std::string> m_Noted;

 protected:
  void StartAd(bool rewarded) override {
    RQAds_Base::StartAd(rewarded);
    m_Noted.push_back(rewarded ? "start rewarded" : "start interstitial");
  }
  void OnEndAd(EAdResult result, bool rewarded) override {
    m_Noted.push_back(std::string("end ") + std::string(RQTools::EnumName(result)) + (rewarded ? " rewarded" : ""));
  }
  using RQAds_Base::OnEndAd;
};

// The front with the test's wrapper first, online, analytics started.
class RQAdsFlowTest : public RQAdsTest {
 protected:
  void SetUp() override {
    RQAdsTest::SetUp();
    m_Root->AddRQComponent<DEZuri::RQAnalytics>();
    RQAds::AddWrapper(m_Wrapper);
    Headless::SetInternetReachability(ENetworkReachability::ReachableViaLocalAreaNetwork);
    m_WatchedToken = RQAds::OnWatchedAd().Subscribe([this] { ++m_Watched; });
    Headless::EngineAnalytics()->Reset();
    Headless::ClearConsole();
  }

  // A callback that notes its result.
  DEZuri::RQAds_Base::OnEndAdCallback Noting() {
    return [this](EAdResult result) { m_Results.push_back(std::string(RQTools::EnumName(result))); };
  }
  static const std::vector<std::string>& EngineCalls() { return Headless::EngineAnalytics()->Calls(); }

  std::shared_ptr<TestWrapper> m_Wrapper = RQTools::MakeRQ<TestWrapper>();
  std::vector<std::string> m_Results;
  int m_Watched = 0;
  RQTools::Event<>::Token m_WatchedToken = 0;
};

TEST_F(RQAdsFlowTest, RefusalsComeInTheirOrderAndOnlyTheAdAtWatchOneIsLogged) {
  // Offline and not started: no network comes first.
  Headless::SetInternetReachability(ENetworkReachability::NotReachable);
  RQAds::ShowVideo(Noting(), "Solution", true);
  Headless::SetInternetReachability(ENetworkReachability::ReachableViaCarrierDataNetwork);
  RQAds::ShowVideo(Noting(), "Solution", true);
  m_Wrapper->Start();
  // Started but nothing loaded: one line, no analytics, no OnWatchedAd.
  RQAds::ShowVideo(Noting(), "Solution", true);
  EXPECT_THAT(m_Results, ElementsAre("Failed_NoInternet", "Failed_NotInitialized", "Failed_NotReady"));
  EXPECT_THAT(RQTest::Messages("RQAds"), ElementsAre("RQAds_Base.ShowVideo() failed - video is not ready"));
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  EXPECT_THAT(EngineCalls(), IsEmpty());
  EXPECT_EQ(m_Watched, 0);
  EXPECT_FALSE(RQAds::IsVideoReady(true));

  // A second request while one is at watch: refused with the Error line, the first kept.
  m_Wrapper->Load(true);
  EXPECT_TRUE(RQAds::IsVideoReady(true));
  EXPECT_FALSE(RQAds::IsVideoReady(false));
  RQAds::ShowVideo(Noting(), "Solution", true);
  m_Results.clear();
  m_Wrapper->Load(true);
  RQAds::ShowVideo(Noting(), "Clue", true);
  EXPECT_THAT(m_Results, ElementsAre("Failed_AlreadyPlayingAd"));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("RQAds_Base.CanShowVideo() failed - an ad is already at watch"));
  EXPECT_EQ(m_Wrapper->AdContext(), "Solution");
  EXPECT_TRUE(RQAds::IsShowingVideo());
  m_Wrapper->End(EAdResult::Finished);
  EXPECT_THAT(m_Results, ElementsAre("Failed_AlreadyPlayingAd", "Finished"));
}

TEST_F(RQAdsFlowTest, AnAcceptedAdIsAtWatchLoggedReportedAndStarted) {
  m_Wrapper->Start();
  m_Wrapper->Load(false);
  RQAds::ShowVideo(Noting(), "Time", false);
  EXPECT_THAT(m_Results, IsEmpty());
  EXPECT_TRUE(m_Wrapper->IsShowingVideo());
  EXPECT_FALSE(m_Wrapper->InterstitialLoaded());
  EXPECT_EQ(m_Wrapper->AdContext(), "Time");
  EXPECT_THAT(m_Wrapper->m_Noted, ElementsAre("start interstitial"));
  EXPECT_THAT(RQTest::Messages("RQAds"), ElementsAre("RQAds_Base.ShowVideo() - rewarded: False"));
  EXPECT_THAT(EngineCalls(), ElementsAre("AdStart False TestAds Context=Time"));
}

TEST_F(RQAdsFlowTest, TheEndOfAnAdReportsItsResultThenTheWrapperTheCallbackAndOnWatchedAd) {
  struct Case {
    EAdResult result;
    const char* report;  // "" for none
  };
  for (const Case& c : {Case{EAdResult::Finished, "AdComplete True TestAds Context=Solution"},
                        Case{EAdResult::Skipped, "AdSkip True TestAds Context=Solution"},
                        Case{EAdResult::Failed, ""}}) {
    SCOPED_TRACE(RQTools::EnumName(c.result));
    m_Results.clear();
    m_Wrapper->m_Noted.clear();
    m_Watched = 0;
    m_Wrapper->Start();
    m_Wrapper->Load(true);
    RQAds::ShowVideo(
        [this](EAdResult result) {
          // The ad is no longer at watch when the callback runs, and OnWatchedAd comes after.
          EXPECT_FALSE(m_Wrapper->IsShowingVideo());
          EXPECT_EQ(m_Wrapper->AdContext(), "");
          EXPECT_EQ(m_Watched, 0);
          m_Results.push_back(std::string(RQTools::EnumName(result)));
        },
        "Solution", true);
    Headless::EngineAnalytics()->Reset();

    m_Wrapper->End(c.result);
    EXPECT_THAT(m_Results, ElementsAre(std::string(RQTools::EnumName(c.result))));
    EXPECT_THAT(m_Wrapper->m_Noted, ElementsAre("start rewarded", "end " + std::string(RQTools::EnumName(c.result)) + " rewarded"));
    EXPECT_EQ(m_Watched, 1);
    if (*c.report != '\0')
      EXPECT_THAT(EngineCalls(), ElementsAre(c.report));
    else
      EXPECT_THAT(EngineCalls(), IsEmpty());

    // A late end with nothing at watch does nothing at all.
    m_Wrapper->End(EAdResult::Finished);
    EXPECT_EQ(m_Results.size(), 1u);
    EXPECT_EQ(m_Watched, 1);
    EXPECT_EQ(m_Wrapper->m_Noted.size(), 2u);
  }
}

TEST_F(RQAdsFlowTest, ACallbackThatAsksAgainIsAccepted) {
  m_Wrapper->Start();
  m_Wrapper->Load(true);
  RQAds::ShowVideo(
      [this](EAdResult) {
        m_Wrapper->Load(true);
        RQAds::ShowVideo(Noting(), "Clue", true);
      },
      "Solution", true);
  m_Wrapper->End(EAdResult::Finished);
  EXPECT_THAT(m_Results, IsEmpty());  // the second is at watch, not refused
  EXPECT_EQ(m_Wrapper->AdContext(), "Clue");
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  m_Wrapper->End(EAdResult::Failed);
  EXPECT_THAT(m_Results, ElementsAre("Failed"));
  EXPECT_EQ(m_Watched, 2);
}

TEST_F(RQAdsFlowTest, AnAdStartedWithoutACallbackIsNotAtWatchAndItsEndSaysNothing) {
  m_Wrapper->Start();
  m_Wrapper->Load(true);
  RQAds::ShowVideo({}, "Solution", true);
  EXPECT_FALSE(RQAds::IsShowingVideo());
  EXPECT_THAT(m_Wrapper->m_Noted, ElementsAre("start rewarded"));
  m_Wrapper->End(EAdResult::Finished);
  EXPECT_EQ(m_Watched, 0);
  EXPECT_THAT(m_Wrapper->m_Noted, ElementsAre("start rewarded"));
}

TEST_F(RQAdsFlowTest, WithoutAWrapperAVideoRequestFailsAtOnce) {
  RQAds::ResetState();
  EXPECT_FALSE(RQAds::HasImplementation());
  EXPECT_FALSE(RQAds::IsVideoReady(true));
  RQAds::ShowVideo(Noting(), "Solution", true);
  RQAds::ShowVideo({}, "Solution", true);  // no callback: nothing
  EXPECT_THAT(m_Results, ElementsAre("Failed"));
  EXPECT_FALSE(RQAds::IsShowingVideo());
  EXPECT_FALSE(RQAds::IsShowingBanner());
}

TEST_F(RQAdsFlowTest, TheShowingQueriesLookAtEveryWrapper) {
  const auto phone = AddFront()->GetRQComponent<RQAds_Facebook>();
  ASSERT_EQ(RQAds::Wrappers().size(), 2u);
  EXPECT_TRUE(RQAds::HasImplementation());
  EXPECT_FALSE(RQAds::IsShowingBanner());
  m_Wrapper->PutBannerOnScreen(true);
  EXPECT_TRUE(RQAds::IsShowingBanner());
  EXPECT_FALSE(phone->IsShowingBanner());
  // A request to hide reaches the first wrapper only.
  RQAds::ShowBanner(false);
  EXPECT_FALSE(m_Wrapper->WantedBannerState());
  EXPECT_FALSE(RQAds::IsShowingVideo());
}

}  // namespace
