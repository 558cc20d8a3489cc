// The push-messaging front: the first component's start (its line, the topic save, the dependency
// check), the check's outcome logged from the SDK's worker thread, and later components left inactive.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "game/services/RQFirebase.h"
#include "platform/headless/Headless.h"
#include "platform/sdk/PushMessaging.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/save/SaveFile.h"

namespace {

using DEZuri::RQFirebase;
using Platform::EDependencyStatus;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

class RQFirebaseTest : public RQTest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RQTools::RQLog::EnableLogType(RQFirebase::c_Tag, true);
  }

  std::shared_ptr<RQFirebase> AddFirebase() { return m_Root->AddRQComponent<RQFirebase>(); }

  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
};

TEST_F(RQFirebaseTest, TheFirstComponentLogsCreatesItsTopicSaveAndStartsTheCheck) {
  const auto firebase = AddFirebase();
  EXPECT_TRUE(firebase->RQActive());
  EXPECT_TRUE(RQFirebase::HasInstance());
  // The line carries no time.
  EXPECT_THAT(ConsoleTexts(), ElementsAre("#####XX.XX - RQFirebase - RQFirebase.Initialize()"));
  EXPECT_EQ(ReadSave("RQFirebase"),
            nlohmann::ordered_json::parse(
                R"({"FileRevision":{"Rev":0,"Value":0},"News":{"Rev":0,"Value":1},"Cheat":{"Rev":0,"Value":0}})"));
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 1);
  EXPECT_EQ(Headless::Push()->PendingChecks(), 1u);
}

TEST_F(RQFirebaseTest, AStoredChoiceIsLoaded) {
  PutSave("RQFirebase", R"({"FileRevision":{"Rev":0,"Value":0},"News":{"Rev":0,"Value":0},"Cheat":{"Rev":0,"Value":1}})");
  AddFirebase();
  EXPECT_EQ(RQFirebase::SaveFile()->GetValue<std::int32_t>("News"), 0);
  EXPECT_EQ(RQFirebase::SaveFile()->GetValue<std::int32_t>("Cheat"), 1);
}

TEST_F(RQFirebaseTest, ASecondComponentIsInactiveSilentAndStartsNothing) {
  AddFirebase();
  Headless::ClearConsole();
  const auto second = AddFirebase();
  EXPECT_FALSE(second->RQActive());
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 1);
}

TEST_F(RQFirebaseTest, TheCheckIsLoggedWithoutTimeFromTheSdksWorkerThread) {
  struct Case {
    EDependencyStatus status;
    const char* line;
  };
  for (const Case& c :
       {Case{EDependencyStatus::Available,
             "#####XX.XX - RQFirebase - RQFirebase.Initialize() succeeded - task.Result: Available"},
        Case{EDependencyStatus::Missing,
             "#####XX.XX - Error - RQFirebase.Initialize() failed - Could not resolve all Firebase dependencies: "
             "Missing"},
        Case{EDependencyStatus::UpdateRequired,
             "#####XX.XX - Error - RQFirebase.Initialize() failed - Could not resolve all Firebase dependencies: "
             "UpdateRequired"}}) {
    SCOPED_TRACE(c.line);
    ResetEverything();
    RQTools::RQLog::EnableLogType(RQFirebase::c_Tag, true);
    AddFirebase();
    Headless::Step(2);  // the game goes on while the SDK works
    Headless::ClearConsole();

    Headless::Push()->CompleteChecksOnWorker(c.status);
    Headless::Push()->JoinWorkers();
    EXPECT_THAT(ConsoleTexts(), ElementsAre(c.line));
    const auto threads = Headless::Push()->CompletionThreads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_THAT(RQTools::RQLog::LogAsString(), EndsWith(std::string(c.line).substr(5) + "\n"));
    m_Root = RQTools::MakeRQ<RQTools::RQObject>();
  }
}

TEST_F(RQFirebaseTest, TheCheckMayEndAfterTheComponentIsGone) {
  auto firebase = AddFirebase();
  m_Root->RemoveRQComponent(firebase);
  firebase.reset();
  Headless::ClearConsole();
  Headless::Push()->CompleteChecksOnWorker(EDependencyStatus::Available);
  Headless::Push()->JoinWorkers();
  EXPECT_THAT(RQTest::Messages("RQFirebase"),
              ElementsAre("RQFirebase.Initialize() succeeded - task.Result: Available"));
}

}  // namespace
