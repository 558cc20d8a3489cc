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
#include "tests/platform/PlatformTest.h"

namespace {

using Platform::Advertising;
using Platform::Analytics;
using Platform::EDependencyStatus;
using Platform::EProgressionStatus;
using Platform::PushMessaging;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

using SdkServicesTest = PlatformTests::PlatformTest;

TEST_F(SdkServicesTest, NullServicesAnswerLikeADeviceWithoutTheSdks) {
  Advertising::Install(nullptr);
  Analytics::InstallGame(nullptr);
  Analytics::InstallEngine(nullptr);
  PushMessaging::Install(nullptr);

  Advertising::Current().Initialize();
  EXPECT_FALSE(Advertising::Current().IsInitialized());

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
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 0);
}

TEST_F(SdkServicesTest, ResetInstallsTheRecordingFakesAgain) {
  PushMessaging::Install(nullptr);
  Advertising::Install(nullptr);
  Analytics::InstallGame(nullptr);
  Analytics::InstallEngine(nullptr);
  Headless::Reset();
  EXPECT_EQ(&Advertising::Current(), Headless::Ads().get());
  EXPECT_EQ(&Analytics::Game(), Headless::GameAnalytics().get());
  EXPECT_EQ(&Analytics::Engine(), Headless::EngineAnalytics().get());
  EXPECT_EQ(&PushMessaging::Current(), Headless::Push().get());
}

TEST_F(SdkServicesTest, AnalyticsFakesRecordEveryCallInOrder) {
  Analytics::Game().Initialize();
  Analytics::Game().AddDesignEvent("Market", {{"Market", "Default"}});
  Analytics::Game().AddDesignEvent("Start_Replay", {});
  Analytics::Game().AddProgressionEvent(EProgressionStatus::Start, "Tutorial");
  Analytics::Game().AddProgressionEvent(EProgressionStatus::Undefined, "Airport");
  Analytics::Engine().CustomEvent("WatchAd", {{"Total", "Airport_Clue"}});
  Analytics::Engine().CustomEvent("NoThanks", {});
  Analytics::Engine().TutorialStart();
  Analytics::Engine().LevelStart("Mucem");

  EXPECT_THAT(Headless::GameAnalytics()->Calls(),
              ElementsAre("Initialize", "Design Market Market=Default", "Design Start_Replay",
                          "Progression Start Tutorial", "Progression Undefined Airport"));
  EXPECT_THAT(Headless::EngineAnalytics()->Calls(),
              ElementsAre("Custom WatchAd Total=Airport_Clue", "Custom NoThanks", "TutorialStart", "LevelStart Mucem"));
  Headless::Reset();
  EXPECT_THAT(Headless::GameAnalytics()->Calls(), IsEmpty());
  EXPECT_THAT(Headless::EngineAnalytics()->Calls(), IsEmpty());
}

TEST_F(SdkServicesTest, AdvertisingFakeStartsWhenAskedUnlessStartsFail) {
  const auto& ads = Headless::Ads();
  EXPECT_FALSE(Advertising::Current().IsInitialized());
  ads->SetStartSucceeds(false);
  Advertising::Current().Initialize();
  EXPECT_FALSE(Advertising::Current().IsInitialized());
  ads->SetStartSucceeds(true);
  Advertising::Current().Initialize();
  EXPECT_TRUE(Advertising::Current().IsInitialized());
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
  for (const Case& c : {Case{EDependencyStatus::Available, "Available"}, Case{EDependencyStatus::Missing, "Missing"},
                        Case{EDependencyStatus::UpdateRequired, "UpdateRequired"},
                        Case{EDependencyStatus::Disabled, "Disabled"}, Case{EDependencyStatus::Failed, "Failed"},
                        Case{static_cast<EDependencyStatus>(42), "Failed"}})
    EXPECT_EQ(Platform::DependencyStatusName(c.status), c.name);
  EXPECT_EQ(Platform::ProgressionStatusName(EProgressionStatus::Complete), "Complete");
  EXPECT_EQ(Platform::ProgressionStatusName(EProgressionStatus::Fail), "Fail");
  EXPECT_EQ(Platform::ProgressionStatusName(static_cast<EProgressionStatus>(9)), "Undefined");
}

using Continuation = Platform::PushMessagingService::DependencyContinuation;

// A continuation that notes "<tag>:<status>" (its outcome is written by one thread at a time: the
// test reads it only after the answer returned or the workers were joined).
Continuation Noting(std::vector<std::string>& noted, std::string tag) {
  return [&noted, tag](EDependencyStatus status) {
    noted.push_back(tag + ":" + std::string(Platform::DependencyStatusName(status)));
  };
}

TEST_F(SdkServicesTest, PushFakeKeepsChecksUntilAnsweredThenRunsThemHereInOrder) {
  std::vector<std::string> noted;
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "a"));
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "b"));
  Headless::Step(3);
  EXPECT_THAT(noted, IsEmpty());
  EXPECT_EQ(Headless::Push()->PendingChecks(), 2u);

  Headless::Push()->CompleteChecks(EDependencyStatus::Missing);
  EXPECT_THAT(noted, ElementsAre("a:Missing", "b:Missing"));
  EXPECT_THAT(Headless::Push()->CompletionThreads(),
              ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));
  // Each check ends once.
  Headless::Push()->CompleteChecks(EDependencyStatus::Available);
  EXPECT_EQ(noted.size(), 2u);
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 2);
  EXPECT_EQ(Headless::Push()->PendingChecks(), 0u);
}

TEST_F(SdkServicesTest, PushFakeAnswersOnARealWorkerThread) {
  std::vector<std::string> noted;
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "a"));
  Headless::Push()->CompleteChecksOnWorker(EDependencyStatus::Available);
  // A check made while the worker runs waits for the next answer.
  PushMessaging::Current().CheckAndFixDependencies([](EDependencyStatus) {});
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

  Headless::Reset();
  // The worker has finished (joined), the pending check is gone with what it held.
  EXPECT_THAT(noted, ElementsAre("worker:Disabled"));
  EXPECT_EQ(held.use_count(), 1);
  Headless::Push()->CompleteChecks(EDependencyStatus::Available);
  EXPECT_THAT(noted, ElementsAre("worker:Disabled"));
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 0);
  EXPECT_THAT(Headless::Push()->CompletionThreads(), IsEmpty());
}

TEST_F(SdkServicesTest, PushFakeCatchesAThrowingContinuationAndRunsTheOthers) {
  std::vector<std::string> noted;
  PushMessaging::Current().CheckAndFixDependencies(
      [](EDependencyStatus) { throw std::runtime_error("no token"); });
  PushMessaging::Current().CheckAndFixDependencies(Noting(noted, "next"));
  Headless::Push()->CompleteChecksOnWorker(EDependencyStatus::Failed);
  Headless::Push()->JoinWorkers();

  EXPECT_THAT(noted, ElementsAre("next:Failed"));
  const auto entries = Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
  EXPECT_THAT(entries[0].Text, HasSubstr("a dependency continuation threw: no token"));
}

}  // namespace
