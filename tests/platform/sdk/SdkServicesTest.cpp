// The outside SDKs' services: the null services the program installs, the recording fakes the
// headless backend installs, and the push fake's answers on the calling thread and on a real worker.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/sdk/Advertising.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PushMessaging.h"
#include "platform/sdk/Social.h"
#include "tests/platform/PlatformTest.h"

namespace {

using Platform::AdNotices;
using Platform::Advertising;
using Platform::EAdKind;
using Platform::EAdPosition;
using Platform::Analytics;
using Platform::EDependencyStatus;
using Platform::EProgressionStatus;
using Platform::PushMessage;
using Platform::PushMessaging;
using Platform::Social;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

using SdkServicesTest = PlatformTests::PlatformTest;

// Installing nullptr does not leave a service empty: Current(), Game() and Engine() still return
// something callable. The headless fakes stay reachable through Headless although they are no
// longer installed, so their empty call lists prove that nothing was routed to them.
TEST_F(SdkServicesTest, NullServicesAnswerLikeADeviceWithoutTheSdks) {
  Advertising::Install(nullptr);
  Analytics::InstallGame(nullptr);
  Analytics::InstallEngine(nullptr);
  PushMessaging::Install(nullptr);
  Social::Install(nullptr);

  Advertising::Current().Initialize();
  // Initialize returns normally but the service stays uninitialized, so a caller that waits for
  // IsInitialized would wait for good under the null service.
  EXPECT_FALSE(Advertising::Current().IsInitialized());
  // Ad objects exist but never load nor notify.
  bool notified = false;
  // A braced list needs a single element type, so the three kinds of ad can go through the same
  // steps here only because their Create functions return the same pointer type.
  for (const auto& ad : {Advertising::Current().CreateRewardedVideo("1_2", {"USER_ID", "REWARD_ID"}),
                         Advertising::Current().CreateInterstitial("1_3"), Advertising::Current().CreateBanner("1_4", 50)}) {
    ASSERT_NE(ad, nullptr);
    AdNotices notices;
    notices.Loaded = [&notified] { notified = true; };
    // The notices go in before Load, so that a notice fired from inside Load or Show would also
    // set the flag.
    ad->SetNotices(notices);
    ad->Register({});
    ad->Load();
    ad->Show(EAdPosition::Top);
    ad->Dispose();
  }
  EXPECT_FALSE(notified);
  EXPECT_THAT(Headless::Ads()->Calls(), IsEmpty());
  // The social SDK never starts and drops its notices.
  bool started = false;
  // Both callbacks are handed over, yet the completion must not run, neither here nor after
  // ActivateApp; started would show it.
  Social::Current().Initialize([&started] { started = true; }, [](bool) {});
  Social::Current().ActivateApp();
  EXPECT_FALSE(Social::Current().IsInitialized());
  EXPECT_FALSE(started);
  EXPECT_THAT(Headless::SocialSdk()->Calls(), IsEmpty());

  // Events go nowhere, and nothing reaches the fakes.
  Analytics::Game().Initialize();
  Analytics::Game().AddDesignEvent("Revision", {{"Revision", "Git"}});
  Analytics::Engine().CustomEvent("Revision", {{"Revision", "Git"}});
  Analytics::Engine().LevelStart("Basilique");
  EXPECT_THAT(Headless::GameAnalytics()->Calls(), IsEmpty());
  EXPECT_THAT(Headless::EngineAnalytics()->Calls(), IsEmpty());

  // The check never ends: its continuation is dropped at once, with what it holds.
  auto held = std::make_shared<int>(0);
  bool ran = false;
  PushMessaging::Current().CheckAndFixDependencies([held, &ran](EDependencyStatus) { ran = true; });
  EXPECT_FALSE(ran);
  // The lambda passed above was a temporary and is gone by now. A count of 1 therefore means the
  // service kept no copy of it; a stored continuation would make it 2.
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 0);
  PushMessaging::Current().RequestPermission([held, &ran](bool) { ran = true; });
  PushMessaging::Current().SetMessageReceived([held](const PushMessage&) {});
  PushMessaging::Current().Subscribe("News");
  // One check covers both the permission request and the message notice: either of them, if kept,
  // would raise the count above the test's own reference.
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_THAT(Headless::Push()->Calls(), IsEmpty());
}

TEST_F(SdkServicesTest, ReachabilityIsAFactTheTestSetsAndResetPutsBackToNone) {
  using Platform::Application;
  using Platform::ENetworkReachability;
  // The fixture starts each test unreachable, so a test that needs a network has to set one
  // itself.
  EXPECT_EQ(Application::InternetReachability(), ENetworkReachability::NotReachable);
  Headless::SetInternetReachability(ENetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Application::InternetReachability(), ENetworkReachability::ReachableViaCarrierDataNetwork);
  Headless::SetInternetReachability(ENetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Application::ReachabilityName(Application::InternetReachability()), "ReachableViaLocalAreaNetwork");
  // 7 has no name of its own, so the lookup falls back to a fixed text instead of failing.
  EXPECT_EQ(Application::ReachabilityName(static_cast<ENetworkReachability>(7)), "Unknown");
  Headless::Reset();
  EXPECT_EQ(Application::InternetReachability(), ENetworkReachability::NotReachable);
}

// Every service is first replaced by its null one, so the comparisons after Reset can hold only if
// Reset itself installs the fakes again.
TEST_F(SdkServicesTest, ResetInstallsTheRecordingFakesAgain) {
  PushMessaging::Install(nullptr);
  Advertising::Install(nullptr);
  Analytics::InstallGame(nullptr);
  Analytics::InstallEngine(nullptr);
  Social::Install(nullptr);
  Headless::Reset();
  // Addresses are compared, not behaviour: the service that callers reach must be the very object
  // whose calls the test reads through Headless.
  EXPECT_EQ(&Social::Current(), Headless::SocialSdk().get());
  EXPECT_EQ(&Advertising::Current(), Headless::Ads().get());
  EXPECT_EQ(&Analytics::Game(), Headless::GameAnalytics().get());
  EXPECT_EQ(&Analytics::Engine(), Headless::EngineAnalytics().get());
  EXPECT_EQ(&PushMessaging::Current(), Headless::Push().get());
}

// The fake turns a call into one line: the event, its arguments, then the parameters as Key=Value.
// Game and engine events are interleaved here but land in separate lists, so order is checked
// within each list, not between the two.
TEST_F(SdkServicesTest, AnalyticsFakesRecordEveryCallInOrder) {
  Analytics::Game().Initialize();
  Analytics::Game().AddDesignEvent("Market", {{"Market", "Default"}});
  // An empty parameter list adds nothing to the line, not even a trailing space: the record is
  // exactly "Design Start_Replay".
  Analytics::Game().AddDesignEvent("Start_Replay", {});
  Analytics::Game().AddProgressionEvent(EProgressionStatus::Start, "Tutorial");
  Analytics::Game().AddProgressionEvent(EProgressionStatus::Undefined, "Airport");
  Analytics::Engine().CustomEvent("WatchAd", {{"Total", "Airport_Clue"}});
  Analytics::Engine().CustomEvent("NoThanks", {});
  Analytics::Game().AddAdEvent(Platform::EAdAction::RewardReceived, Platform::EAdType::RewardedVideo, "FacebookAds",
                               "Solution");
  Analytics::Engine().TutorialStart();
  Analytics::Engine().LevelStart("Mucem");
  Analytics::Engine().TutorialComplete();
  // Levels can be given by number or by name. A number is recorded with a leading #, so level 3
  // reads "LevelStart #3 Skin=Red" and cannot be confused with a level named "3".
  Analytics::Engine().LevelStart(3, {{"Skin", "Red"}});
  Analytics::Engine().LevelComplete("Mucem");
  Analytics::Engine().LevelComplete(3, {});
  Analytics::Engine().LevelFail("Mucem");
  Analytics::Engine().LevelFail(4, {});
  Analytics::Engine().LevelQuit("Mucem");
  Analytics::Engine().LevelQuit(5, {});
  // The leading flag is recorded as True or False ahead of the network name, which is why both
  // values appear among the three ad calls.
  Analytics::Engine().AdStart(true, "FacebookAds", {{"Context", "Clue"}});
  Analytics::Engine().AdSkip(false, "FacebookAds", {{"Context", "Time"}});
  Analytics::Engine().AdComplete(true, "FacebookAds", {{"Context", "Solution"}});

  EXPECT_THAT(Headless::GameAnalytics()->Calls(),
              ElementsAre("Initialize", "Design Market Market=Default", "Design Start_Replay",
                          "Progression Start Tutorial", "Progression Undefined Airport",
                          "Ad RewardReceived RewardedVideo FacebookAds Solution"));
  EXPECT_THAT(Headless::EngineAnalytics()->Calls(),
              ElementsAre("Custom WatchAd Total=Airport_Clue", "Custom NoThanks", "TutorialStart", "LevelStart Mucem",
                          "TutorialComplete", "LevelStart #3 Skin=Red", "LevelComplete Mucem", "LevelComplete #3",
                          "LevelFail Mucem", "LevelFail #4", "LevelQuit Mucem", "LevelQuit #5",
                          "AdStart True FacebookAds Context=Clue", "AdSkip False FacebookAds Context=Time",
                          "AdComplete True FacebookAds Context=Solution"));
  Headless::Reset();
  EXPECT_THAT(Headless::GameAnalytics()->Calls(), IsEmpty());
  EXPECT_THAT(Headless::EngineAnalytics()->Calls(), IsEmpty());
}

TEST_F(SdkServicesTest, AdvertisingFakeStartsWhenAskedUnlessStartsFail) {
  const auto& ads = Headless::Ads();
  EXPECT_FALSE(Advertising::Current().IsInitialized());
  // Failure is a switch on the fake and holds until it is changed. The failed start leaves the
  // service uninitialized, and a later Initialize may try again.
  ads->SetStartSucceeds(false);
  Advertising::Current().Initialize();
  EXPECT_FALSE(Advertising::Current().IsInitialized());
  ads->SetStartSucceeds(true);
  Advertising::Current().Initialize();
  EXPECT_TRUE(Advertising::Current().IsInitialized());
  // Attempts are counted, not successes: the failed start and the good one make 2.
  EXPECT_EQ(ads->InitializeCalls(), 2);

  Headless::Reset();
  EXPECT_FALSE(Advertising::Current().IsInitialized());
  EXPECT_EQ(ads->InitializeCalls(), 0);
}

TEST_F(SdkServicesTest, StatusNames) {
  struct Case {
    EDependencyStatus status;
    const char* name;
  };
  // 42 matches no status and reads as "Failed", so an unknown answer is never reported as
  // available. The fallback differs by function: further down, an unknown progression status gives
  // "Undefined" and an unknown ad kind "Unknown".
  for (const Case& c : {Case{EDependencyStatus::Available, "Available"}, Case{EDependencyStatus::Missing, "Missing"},
                        Case{EDependencyStatus::UpdateRequired, "UpdateRequired"},
                        Case{EDependencyStatus::Disabled, "Disabled"}, Case{EDependencyStatus::Failed, "Failed"},
                        Case{static_cast<EDependencyStatus>(42), "Failed"}})
    EXPECT_EQ(Platform::DependencyStatusName(c.status), c.name);
  EXPECT_EQ(Platform::ProgressionStatusName(EProgressionStatus::Complete), "Complete");
  EXPECT_EQ(Platform::ProgressionStatusName(EProgressionStatus::Fail), "Fail");
  EXPECT_EQ(Platform::ProgressionStatusName(static_cast<EProgressionStatus>(9)), "Undefined");
  EXPECT_EQ(Platform::AdActionName(Platform::EAdAction::Clicked), "Clicked");
  EXPECT_EQ(Platform::AdTypeName(Platform::EAdType::Video), "Video");
  EXPECT_EQ(Platform::AdKindName(EAdKind::Interstitial), "Interstitial");
  EXPECT_EQ(Platform::AdPositionName(EAdPosition::FullScreen), "FullScreen");
  EXPECT_EQ(Platform::AdKindName(static_cast<EAdKind>(9)), "Unknown");
}

// The ad is held twice: as the service's caller sees it (rewarded) and as the fake hands it to the
// test (ad). Notices set through the first are fired through the second.
TEST_F(SdkServicesTest, AdvertisingFakeRecordsItsAdsAndFiresTheirNoticesWhenTheTestSays) {
  const auto& ads = Headless::Ads();
  Platform::ObjectRef owner = Platform::Scene::CreateObject("Services");
  auto rewarded = Advertising::Current().CreateRewardedVideo("1_2", {"USER_ID", "REWARD_ID"});
  std::vector<std::string> noted;
  AdNotices notices;
  notices.Loaded = [&noted] { noted.push_back("loaded"); };
  notices.FailedToLoad = [&noted](const std::string& error) { noted.push_back("failed: " + error); };
  notices.RewardValidated = [&noted] { noted.push_back("validated"); };
  notices.RewardNotValidated = [&noted] { noted.push_back("not validated"); };
  notices.Closed = [&noted] { noted.push_back("closed"); };
  notices.ActivityDestroyed = [&noted] { noted.push_back("destroyed"); };
  notices.Impression = [&noted] { noted.push_back("impression"); };
  notices.Click = [&noted] { noted.push_back("click"); };
  rewarded->SetNotices(notices);
  rewarded->Register(owner);
  // Load and Show only record the call. No notice follows by itself, which is why the first entry
  // in noted is the failure fired by hand below.
  rewarded->Load();
  rewarded->Show(EAdPosition::FullScreen);
  auto banner = Advertising::Current().CreateBanner("1_4", 50);
  banner->Register({});
  banner->Show(EAdPosition::Top);
  banner->Dispose();
  Advertising::Current().AddTestDevice("0000");

  // Creation arguments follow the kind in the order they were passed. SetNotices leaves no line of
  // its own, so the list goes straight from Create to Register.
  EXPECT_THAT(ads->Calls(), ElementsAre("Create RewardedVideo 1_2 USER_ID REWARD_ID", "Register RewardedVideo Services",
                                        "Load RewardedVideo", "Show RewardedVideo FullScreen", "Create Banner 1_4 50",
                                        "Register Banner <none>", "Show Banner Top", "Dispose Banner",
                                        "AddTestDevice 0000"));
  EXPECT_EQ(ads->Created(EAdKind::RewardedVideo), 1);
  EXPECT_EQ(ads->Created(EAdKind::Interstitial), 0);
  EXPECT_EQ(ads->Disposals(EAdKind::Banner), 1);
  // Disposing does not remove an ad from the fake: the banner is still the latest of its kind and
  // now reports itself disposed. A kind that was never created gives null instead.
  EXPECT_TRUE(ads->Latest(EAdKind::Banner)->Disposed());
  EXPECT_EQ(ads->Latest(EAdKind::Interstitial), nullptr);

  // The test drives the notices, in any order; a disposed ad still delivers a late one.
  const auto ad = ads->Latest(EAdKind::RewardedVideo);
  // This must be an ASSERT, because the calls that follow dereference ad and rely on its notices
  // being those set through rewarded.
  ASSERT_EQ(ad.get(), rewarded.get());
  EXPECT_EQ(ad->Loads(), 1);
  EXPECT_EQ(ad->Shows(), 1);
  // A failure followed by a finished load, and a close before the reward, show that the fake
  // enforces no sequence: each call fires its one notice at once.
  ad->FailLoad("No fill");
  ad->FinishLoad();
  ad->Close();
  ad->ValidateReward();
  ad->LogImpression();
  ad->Click();
  // Disposal falls between the click and the last two notices, so "destroyed" and "not validated"
  // are the late deliveries.
  rewarded->Dispose();
  ad->DestroyActivity();
  ad->RefuseReward();
  EXPECT_THAT(noted, ElementsAre("failed: No fill", "loaded", "closed", "validated", "impression", "click", "destroyed",
                                 "not validated"));

  Headless::Reset();
  EXPECT_THAT(ads->Calls(), IsEmpty());
  EXPECT_EQ(ads->Created(EAdKind::RewardedVideo), 0);
}

TEST_F(SdkServicesTest, AnAdNoticeMayReplaceItsOwnNotices) {
  auto ad = Advertising::Current().CreateInterstitial("1_3");
  int closes = 0;
  AdNotices notices;
  // SetNotices destroys the stored closure. Were that closure run in place, its captured
  // references would be gone before closes is incremented.
  notices.Closed = [&] {
    ad->SetNotices({});  // the running notice is a copy: it runs to its end
    ++closes;
  };
  ad->SetNotices(notices);
  Headless::Ads()->Latest(EAdKind::Interstitial)->Close();
  // The second Close finds no Closed notice set and must pass over it quietly, so closes stays at
  // 1.
  Headless::Ads()->Latest(EAdKind::Interstitial)->Close();
  EXPECT_EQ(closes, 1);
}

TEST_F(SdkServicesTest, SocialFakeStartsWhenTheTestCompletesItAndFiresTheHideNotice) {
  const auto& social = Headless::SocialSdk();
  std::vector<std::string> noted;
  // The first callback reports completion, once; the second is told each time the SDK hides or
  // shows the application, and its flag is true for shown.
  Social::Current().Initialize([&noted] { noted.push_back("initialized"); },
                               [&noted](bool shown) { noted.push_back(shown ? "shown" : "hidden"); });
  EXPECT_FALSE(Social::Current().IsInitialized());
  // The hide notice works from the moment Initialize is called, before completion, so "hidden"
  // comes first in the list.
  social->Hide(false);
  social->CompleteInitialization();
  social->CompleteInitialization();  // the completion runs once
  social->Hide(true);
  Social::Current().ActivateApp();
  EXPECT_TRUE(Social::Current().IsInitialized());
  EXPECT_THAT(noted, ElementsAre("hidden", "initialized", "shown"));
  // Only calls made through the service are recorded. Hide and CompleteInitialization are the
  // test's own controls and leave no line.
  EXPECT_THAT(social->Calls(), ElementsAre("Initialize", "ActivateApp"));

  Headless::Reset();
  EXPECT_FALSE(Social::Current().IsInitialized());
  // Reset has dropped the hide notice, so this call reaches nobody and the three earlier entries
  // stay as they are.
  social->Hide(false);
  EXPECT_EQ(noted.size(), 3u);
  EXPECT_THAT(social->Calls(), IsEmpty());
}

using Continuation = Platform::PushMessagingService::DependencyContinuation;

// A continuation that notes "<tag>:<status>" (its outcome is written by one thread at a time: the
// test reads it only after the answer returned or the workers were joined).
Continuation Noting(std::vector<std::string>& noted, std::string tag) {
  // The tag is copied into the closure, since the parameter dies when Noting returns. The list is
  // held by reference and must outlive any check that could still be answered.
  return [&noted, tag](EDependencyStatus status) {
    noted.push_back(tag + ":" + std::string(Platform::DependencyStatusName(status)));
  };
}

TEST_F(SdkServicesTest, PushFakeKeepsChecksUntilAnsweredThenRunsThemHereInOrder) {
  std::vector<std::string> noted;
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "a"));
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "b"));
  // Running frames answers nothing: a check stays pending until the test completes it.
  Headless::Step(3);
  EXPECT_THAT(noted, IsEmpty());
  EXPECT_EQ(Headless::Push()->PendingChecks(), 2u);

  // One call answers all pending checks with the same status, oldest first, and notes the
  // answering thread once per check, here twice the test's own.
  Headless::Push()->CompleteChecks(EDependencyStatus::Missing);
  EXPECT_THAT(noted, ElementsAre("a:Missing", "b:Missing"));
  EXPECT_THAT(Headless::Push()->CompletionThreads(),
              ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));
  // Each check ends once.
  Headless::Push()->CompleteChecks(EDependencyStatus::Available);
  EXPECT_EQ(noted.size(), 2u);
  // DependencyChecks counts the checks asked for, answered or not, so it stays at 2 while
  // PendingChecks falls to 0.
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 2);
  EXPECT_EQ(Headless::Push()->PendingChecks(), 0u);
}

TEST_F(SdkServicesTest, PushFakeAnswersOnARealWorkerThread) {
  std::vector<std::string> noted;
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "a"));
  // The worker gets only the checks pending at this moment, so what is asked afterwards cannot
  // slip into its batch.
  Headless::Push()->CompleteChecksOnWorker(EDependencyStatus::Available);
  // A check made while the worker runs waits for the next answer.
  PushMessaging::Current().CheckAndFixDependencies([](EDependencyStatus) {});
  // The join must come before noted is read: the list has no lock, and without the join the worker
  // could still be writing to it.
  Headless::Push()->JoinWorkers();

  EXPECT_THAT(noted, ElementsAre("a:Available"));
  const std::vector<std::thread::id> threads = Headless::Push()->CompletionThreads();
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_EQ(Headless::Push()->PendingChecks(), 1u);
}

TEST_F(SdkServicesTest, PushFakeResetJoinsItsWorkersAndDropsWhatIsPending) {
  std::vector<std::string> noted;
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "worker"));
  Headless::Push()->CompleteChecksOnWorker(EDependencyStatus::Disabled);
  auto held = std::make_shared<int>(0);
  PushMessaging::Current().CheckAndFixDependencies([held, &noted](EDependencyStatus) { noted.push_back("late"); });

  // Reset has to wait for the worker, because its continuation writes to a local of this test. No
  // JoinWorkers call is needed before the check below.
  Headless::Reset();
  // The worker has finished (joined), the pending check is gone with what it held.
  EXPECT_THAT(noted, ElementsAre("worker:Disabled"));
  EXPECT_EQ(held.use_count(), 1);
  // There is nothing left to answer, so "late" never appears.
  Headless::Push()->CompleteChecks(EDependencyStatus::Available);
  EXPECT_THAT(noted, ElementsAre("worker:Disabled"));
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 0);
  EXPECT_THAT(Headless::Push()->CompletionThreads(), IsEmpty());
}

TEST_F(SdkServicesTest, PushFakeCatchesAThrowingContinuationAndRunsTheOthers) {
  std::vector<std::string> noted;
  // The throwing check is queued first, so "next" can run only if the loop carries on after the
  // exception. On a worker thread, an exception that escaped would end the whole program.
  PushMessaging::Current().CheckAndFixDependencies(
      [](EDependencyStatus) { throw std::runtime_error("no token"); });
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "next"));
  Headless::Push()->CompleteChecksOnWorker(EDependencyStatus::Failed);
  Headless::Push()->JoinWorkers();

  EXPECT_THAT(noted, ElementsAre("next:Failed"));
  const auto entries = Headless::ConsoleEntries();
  // The size is asserted because entries[0] is read next; it also shows that the failure is logged
  // exactly once.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
  EXPECT_THAT(entries[0].Text, HasSubstr("a dependency continuation threw: no token"));
}

TEST_F(SdkServicesTest, PushFakeAnswersPermissionsAndDeliversMessagesAndTokensHereOrOnAWorker) {
  const auto& push = Headless::Push();
  std::vector<std::string> noted;  // written by one thread at a time: read after the joins
  PushMessaging::Current().SetTokenRegistrationOnInitEnabled(true);
  PushMessaging::Current().SetMessageReceived(
      [&noted](const PushMessage& message) { noted.push_back("message from " + message.From); });
  PushMessaging::Current().SetTokenReceived([&noted](const std::string& token) { noted.push_back("token " + token); });
  PushMessaging::Current().RequestPermission([&noted](bool completed) {
    noted.push_back(completed ? "permission completed" : "permission not completed");
  });
  EXPECT_EQ(push->PendingPermissionRequests(), 1u);

  PushMessage message;
  message.From = "sender";
  push->DeliverMessage(message);
  // Each worker is joined before the next delivery starts. That keeps the writes to noted from
  // overlapping and fixes the order the expectation below relies on.
  push->CompletePermissionRequestsOnWorker(true);
  push->JoinWorkers();
  push->DeliverTokenOnWorker("t0k3n");
  push->JoinWorkers();
  push->DeliverMessageOnWorker(message);
  push->JoinWorkers();
  EXPECT_THAT(noted, ElementsAre("message from sender", "permission completed", "token t0k3n", "message from sender"));
  const auto threads = push->CompletionThreads();
  // One entry for each delivery or answer: message, permission, token, message. Only the first was
  // made on the test's thread.
  ASSERT_EQ(threads.size(), 4u);
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  // The worker ids are compared with the test's thread but not with each other, since an id may be
  // used again once its thread has been joined.
  for (std::size_t i = 1; i < threads.size(); ++i)
    EXPECT_NE(threads[i], std::this_thread::get_id());
  EXPECT_EQ(push->PendingPermissionRequests(), 0u);

  // Subscriptions are recorded with the thread that made them.
  PushMessaging::Current().Subscribe("News");
  std::thread worker([] { PushMessaging::Current().Unsubscribe("News"); });
  worker.join();
  // Subscribing and unsubscribing share one list, told apart by the flag. The worker was joined
  // first, so its entry is surely there and comes second.
  const auto subscriptions = push->Subscriptions();
  ASSERT_EQ(subscriptions.size(), 2u);
  EXPECT_TRUE(subscriptions[0].Subscribed);
  EXPECT_EQ(subscriptions[0].Thread, std::this_thread::get_id());
  EXPECT_FALSE(subscriptions[1].Subscribed);
  EXPECT_NE(subscriptions[1].Thread, std::this_thread::get_id());
  EXPECT_THAT(push->Calls(), ElementsAre("SetTokenRegistrationOnInit True", "SetMessageReceived", "SetTokenReceived",
                                         "RequestPermission", "Subscribe News", "Unsubscribe News"));

  // A reset drops the notices: nothing arrives afterwards.
  Headless::Reset();
  // With no token notice left this delivery is dropped, and noted keeps its four entries.
  push->DeliverToken("late");
  EXPECT_EQ(noted.size(), 4u);
  EXPECT_THAT(push->Calls(), IsEmpty());
  EXPECT_THAT(push->Subscriptions(), IsEmpty());
}

}  // namespace
