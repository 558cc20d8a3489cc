// The push-messaging front: the first component's start (its line, the topic save, the dependency
// check), the messaging start and the stored topics applied, the topic operations, the message and
// token notices, and later components left inactive. The SDK answers inline or on a real worker
// thread; either way its work reaches the main thread at the next frame's hand-over.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "game/services/RQFirebase.h"
#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "platform/sdk/PushMessaging.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/save/SaveFile.h"

namespace {

using DEZuri::RQFirebase;
using Platform::EDependencyStatus;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
namespace Headless = Platform::Headless;

// Whether the SDK answers on the calling thread or on a real worker thread that the test joins.
enum class EAnswer { Inline, Worker };

// The name becomes part of the test's name, where GoogleTest accepts letters and digits but no
// spaces or dashes.
std::string AnswerName(const ::testing::TestParamInfo<EAnswer>& info) {
  return info.param == EAnswer::Inline ? "Inline" : "Worker";
}

class RQFirebaseTest : public RQTest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RQTools::RQLog::EnableLogType(RQFirebase::c_Tag, true);
  }

  // Adding the component runs its start, so a stored save has to be put in place before this call.
  std::shared_ptr<RQFirebase> AddFirebase() { return m_Root->AddRQComponent<RQFirebase>(); }

  // Gives the result of the pending dependency check. On return the SDK has answered, but the
  // front acts on the answer only at the next `Headless::Step()`.
  static void AnswerCheck(EAnswer answer, EDependencyStatus status) {
    if (answer == EAnswer::Inline) {
      Headless::Push()->CompleteChecks(status);
    } else {
      Headless::Push()->CompleteChecksOnWorker(status);
      // Joining makes sure the worker's answer has been queued before the test goes on; without it
      // the next frame could run too early and the result would depend on timing.
      Headless::Push()->JoinWorkers();
    }
  }
  // Works like `AnswerCheck` for the permission request, which exists only after a passed check
  // has been handed over.
  static void AnswerPermission(EAnswer answer, bool isCompleted) {
    if (answer == EAnswer::Inline) {
      Headless::Push()->CompletePermissionRequests(isCompleted);
    } else {
      Headless::Push()->CompletePermissionRequestsOnWorker(isCompleted);
      Headless::Push()->JoinWorkers();
    }
  }
  // The check passes and the permission request completes, each handed over at the next frame.
  static void StartMessaging(EAnswer answer) {
    AnswerCheck(answer, EDependencyStatus::Available);
    // This frame cannot be left out: it handles the passed check and makes the permission request
    // that the next line completes.
    Headless::Step();
    AnswerPermission(answer, true);
    Headless::Step();
  }
  // Gives the topic calls so far, oldest first, with "+" for a subscription and "-" for its
  // removal, as in "-News". The list grows over a test and is not emptied by reading it.
  static std::vector<std::string> Subscriptions() {
    std::vector<std::string> texts;
    for (const auto& s : Headless::Push()->Subscriptions()) {
      // The helper runs on the test's own thread, which is the main one here, so a topic call made
      // straight from an SDK worker fails with its topic named.
      EXPECT_EQ(s.Thread, std::this_thread::get_id()) << s.Topic;
      texts.push_back((s.Subscribed ? "+" : "-") + s.Topic);
    }
    return texts;
  }

  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
};

// Tests on this fixture run once per way of answering and must come out the same; those on the
// plain fixture run once.
class RQFirebaseAnswerTest : public RQFirebaseTest, public ::testing::WithParamInterface<EAnswer> {};

TEST_F(RQFirebaseTest, TheFirstComponentLogsCreatesItsTopicSaveAndStartsTheCheck) {
  const auto firebase = AddFirebase();
  EXPECT_TRUE(firebase->RQActive());
  EXPECT_TRUE(RQFirebase::HasInstance());
  // The line carries no time.
  EXPECT_THAT(ConsoleTexts(), ElementsAre("#####XX.XX - RQFirebase - RQFirebase.Initialize()"));
  // The whole file is compared, which fixes the defaults too: News starts at 1 and Cheat at 0.
  EXPECT_EQ(ReadSave("RQFirebase"),
            nlohmann::ordered_json::parse(
                R"({"FileRevision":{"Rev":0,"Value":0},"News":{"Rev":0,"Value":1},"Cheat":{"Rev":0,"Value":0}})"));
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 1);
  // The check has been asked for but not answered, so it is still waiting and nothing further has
  // started.
  EXPECT_EQ(Headless::Push()->PendingChecks(), 1u);
}

TEST_F(RQFirebaseTest, AStoredChoiceIsLoaded) {
  // Both values are the opposite of the defaults, so a save that was ignored or overwritten by the
  // start would show up below.
  PutSave("RQFirebase", R"({"FileRevision":{"Rev":0,"Value":0},"News":{"Rev":0,"Value":0},"Cheat":{"Rev":0,"Value":1}})");
  AddFirebase();
  EXPECT_EQ(RQFirebase::SaveFile()->GetValue<std::int32_t>("News"), 0);
  EXPECT_EQ(RQFirebase::SaveFile()->GetValue<std::int32_t>("Cheat"), 1);
  EXPECT_FALSE(RQFirebase::IsTopicRegistered(RQFirebase::ETopic::News));
  EXPECT_TRUE(RQFirebase::IsTopicRegistered(RQFirebase::ETopic::Cheat));
  // `Count` stands for the managed topics when registering, but it is no topic with a stored
  // value, so asking for it gives false.
  EXPECT_FALSE(RQFirebase::IsTopicRegistered(RQFirebase::ETopic::Count));
}

TEST_F(RQFirebaseTest, ASecondComponentIsInactiveSilentAndStartsNothing) {
  AddFirebase();
  Headless::ClearConsole();
  const auto second = AddFirebase();
  EXPECT_FALSE(second->RQActive());
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
  // Still the one check of the first component.
  EXPECT_EQ(Headless::Push()->DependencyChecks(), 1);
}

TEST_P(RQFirebaseAnswerTest, FirstLaunchStartsTheMessagingOnTheMainThreadAndSubscribesNews) {
  AddFirebase();
  Headless::ClearConsole();
  StartMessaging(GetParam());

  EXPECT_TRUE(RQFirebase::IsMessagingStarted());
  // The order matters: both handlers are set before the permission is asked for, and the topic
  // call comes last, after the request has completed.
  EXPECT_THAT(Headless::Push()->Calls(),
              ElementsAre("CheckAndFixDependencies", "SetTokenRegistrationOnInit True", "SetMessageReceived",
                          "SetTokenReceived", "RequestPermission", "Subscribe News"));
  EXPECT_THAT(Subscriptions(), ElementsAre("+News"));
  // "save: False" marks a stored choice being applied at the start; a choice made through
  // `RegisterTopic` in the tests below logs "save: True".
  EXPECT_THAT(RQTest::Messages("RQFirebase"),
              ElementsAre("RQFirebase.Initialize() succeeded - task.Result: Available",
                          "InitializeFirebaseMessaging() - IsCompleted: True",
                          "RegisterTopic - topic: News - b: True - save: False"));
  EXPECT_EQ(ReadSave("RQFirebase")["News"]["Value"], 1);
  EXPECT_EQ(ReadSave("RQFirebase")["Cheat"]["Value"], 0);
}

TEST_P(RQFirebaseAnswerTest, TheCheckLineComesAtTheNextFrameUnchangedAndAFailureStartsNothing) {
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
    // The root of the case before is replaced, so the component added next starts on an empty one.
    m_Root = RQTools::MakeRQ<RQTools::RQObject>();
    AddFirebase();
    Headless::Step(2);  // the game goes on while the SDK works
    // Removes the line of the start, which leaves the answer's line as the only entry to compare.
    Headless::ClearConsole();

    AnswerCheck(GetParam(), c.status);
    EXPECT_THAT(ConsoleTexts(), IsEmpty());  // nothing on the SDK's thread
    Headless::Step();
    EXPECT_THAT(ConsoleTexts(), ElementsAre(c.line));
    // The trace has the same text without the five leading "#" signs, hence `substr(5)`:
    // "#####XX.XX - Error" becomes "XX.XX - Error". The line break ends the entry.
    EXPECT_THAT(RQTools::RQLog::LogAsString(), EndsWith(std::string(c.line).substr(5) + "\n"));
    const bool passed = c.status == EDependencyStatus::Available;
    // The permission request is the next step of the start, so its presence shows whether the
    // start went on after the check.
    EXPECT_EQ(Headless::Push()->PendingPermissionRequests(), passed ? 1u : 0u);
    // The rest concerns failed checks; a passed one is followed further in the other tests.
    if (passed) continue;
    // A failed check: nothing more, whatever the stored topics say.
    Headless::Step(3);
    // No handler is set and no topic is sent, although the default save has News at 1.
    EXPECT_THAT(Headless::Push()->Calls(), ElementsAre("CheckAndFixDependencies"));
    EXPECT_FALSE(RQFirebase::IsMessagingStarted());
    EXPECT_EQ(ConsoleTexts().size(), 1u);
  }
}

TEST_P(RQFirebaseAnswerTest, AStoredZeroUnsubscribesAtTheStart) {
  PutSave("RQFirebase", R"({"FileRevision":{"Rev":0,"Value":0},"News":{"Rev":0,"Value":0},"Cheat":{"Rev":0,"Value":0}})");
  AddFirebase();
  StartMessaging(GetParam());
  // Cheat is stored as 0 as well, yet no "-Cheat" follows: the start applies the managed topics,
  // and here that is News alone.
  EXPECT_THAT(Subscriptions(), ElementsAre("-News"));
}

TEST_P(RQFirebaseAnswerTest, NotCompletedPermissionStillStartsAndSaysSo) {
  AddFirebase();
  AnswerCheck(GetParam(), EDependencyStatus::Available);
  Headless::Step();
  // False means that the request did not complete. The start still goes through, and the value
  // ends up in the log line.
  AnswerPermission(GetParam(), false);
  EXPECT_FALSE(RQFirebase::IsMessagingStarted());  // handed over, not yet run
  Headless::Step();
  EXPECT_TRUE(RQFirebase::IsMessagingStarted());
  EXPECT_THAT(RQTest::Messages("RQFirebase"), Contains("InitializeFirebaseMessaging() - IsCompleted: False"));
  EXPECT_THAT(Subscriptions(), ElementsAre("+News"));
}

// Runs every test of the parameterized fixture twice, with names ending in "/Inline" and
// "/Worker".
INSTANTIATE_TEST_SUITE_P(Answers, RQFirebaseAnswerTest, ::testing::Values(EAnswer::Inline, EAnswer::Worker),
                         AnswerName);

TEST_F(RQFirebaseTest, RegisterTopicCountStoresEveryManagedTopicAndIsAppliedAtTheStartThenAtOnce) {
  AddFirebase();
  Headless::ClearConsole();
  // Before the messaging start: stored, not applied.
  RQFirebase::RegisterTopic(false, RQFirebase::ETopic::Count);
  EXPECT_THAT(Headless::Push()->Subscriptions(), IsEmpty());
  // The default is 1, so this 0 was written by the call above even though the messaging has not
  // started.
  EXPECT_EQ(ReadSave("RQFirebase")["News"]["Value"], 0);
  EXPECT_EQ(ReadSave("RQFirebase")["Cheat"]["Value"], 0);
  // One line, for News: `Count` covers the topics placed before it in the enum, and Cheat lies
  // beyond it.
  EXPECT_THAT(RQTest::Messages("RQFirebase"), ElementsAre("RegisterTopic - topic: News - b: False - save: True"));

  StartMessaging(EAnswer::Inline);
  // The start reads the choice stored earlier; with the default it would have been "+News".
  EXPECT_THAT(Subscriptions(), ElementsAre("-News"));
  // Afterwards: applied at once and stored; "Cheat" is never touched.
  RQFirebase::RegisterTopic(true, RQFirebase::ETopic::Count);
  // The earlier "-News" is still in the list, so the new call is the second entry.
  EXPECT_THAT(Subscriptions(), ElementsAre("-News", "+News"));
  EXPECT_EQ(ReadSave("RQFirebase")["News"]["Value"], 1);
  EXPECT_EQ(ReadSave("RQFirebase")["Cheat"]["Value"], 0);
  // A single topic beyond Count is its own key.
  RQFirebase::RegisterTopic(true, RQFirebase::ETopic::Cheat);
  EXPECT_EQ(ReadSave("RQFirebase")["Cheat"]["Value"], 1);
  EXPECT_THAT(Subscriptions(), ElementsAre("-News", "+News", "+Cheat"));
}

TEST_F(RQFirebaseTest, ATopicChoiceBeforeTheSaveIsPreparedIsNeitherStoredNorAnError) {
  // No component has been added, so there is no save to write to, and the call has to return
  // quietly.
  RQFirebase::RegisterTopic(false, RQFirebase::ETopic::News);
  EXPECT_FALSE(SaveExists("RQFirebase"));
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  // The default of 1 for News comes with the save; without one the topic counts as not registered.
  EXPECT_FALSE(RQFirebase::IsTopicRegistered(RQFirebase::ETopic::News));
}

TEST_F(RQFirebaseTest, TheCheckMayEndAfterTheComponentIsGone) {
  auto firebase = AddFirebase();
  m_Root->RemoveRQComponent(firebase);
  // The root has let go of the component and this drops the test's own pointer, so the answer
  // below arrives with neither of them holding it.
  firebase.reset();
  Headless::ClearConsole();
  Headless::Push()->CompleteChecksOnWorker(EDependencyStatus::Available);
  Headless::Push()->JoinWorkers();
  Headless::Step();
  // The line is still logged, so handling the answer must not rely on the component being there.
  EXPECT_THAT(RQTest::Messages("RQFirebase"),
              ElementsAre("RQFirebase.Initialize() succeeded - task.Result: Available"));
}

TEST_F(RQFirebaseTest, AMessageIsLoggedAtTheNextFrameTheEntriesWithTheTime) {
  AddFirebase();
  StartMessaging(EAnswer::Inline);
  Headless::ClearConsole();
  Platform::PushMessage message;
  message.Notification = Platform::PushNotification{"New map", "Le Panier is open"};
  message.From = "/topics/News";
  message.Link = "https://example.test/panier";
  // Given as "map" then "at", but the log lists "at" first: the entries come out in key order.
  message.Data = {{"map", "PanierStreet"}, {"at", "10"}};
  Headless::Push()->DeliverMessageOnWorker(message);
  Headless::Push()->JoinWorkers();
  // The worker has finished, yet nothing is logged until the next frame takes the message over.
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
  Headless::Step();

  EXPECT_THAT(RQTest::Messages("RQFirebase"),
              ElementsAre("Received a new message", "title: New map", "body: Le Panier is open", "from: /topics/News",
                          "link: https://example.test/panier", "data:", "  at: 10", "  map: PanierStreet"));
  const auto texts = ConsoleTexts();
  // An `ASSERT_`, because the checks below index up to `texts[7]` and would read past the end of a
  // shorter list.
  ASSERT_EQ(texts.size(), 8u);
  // Indexes 0 to 5 run from "Received a new message" to the "data:" heading; 6 and 7 are the two
  // data entries, the ones that carry the time.
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_THAT(texts[i], HasSubstr("XX.XX")) << texts[i];
  EXPECT_THAT(texts[6], Not(HasSubstr("XX.XX")));
  EXPECT_THAT(texts[7], Not(HasSubstr("XX.XX")));

  // A bare message: the first line only.
  Headless::ClearConsole();
  // With no notification, sender, link or data, those lines are left out rather than logged empty,
  // and the "data:" heading goes too.
  Headless::Push()->DeliverMessage({});
  Headless::Step();
  EXPECT_THAT(RQTest::Messages("RQFirebase"), ElementsAre("Received a new message"));
}

TEST_F(RQFirebaseTest, ATokenIsInNoConsoleEntryNoTraceAndNoFile) {
  const std::string token = "fcm-token-7c1e4a9b2d";
  AddFirebase();
  StartMessaging(EAnswer::Worker);
  Headless::Push()->DeliverTokenOnWorker(token);
  Headless::Push()->JoinWorkers();
  Headless::Step();
  RQFirebase::RegisterTopic(true, RQFirebase::ETopic::News);  // a save written after the token came

  // Shows that the token did arrive; without this the searches below would pass even if nothing
  // had been delivered.
  EXPECT_THAT(RQTest::Messages("RQFirebase"), Contains("Received Registration Token"));
  for (const std::string& text : ConsoleTexts())
    EXPECT_THAT(text, Not(HasSubstr(token)));
  // The trace is a separate text from the console entries, so it is searched on its own.
  EXPECT_THAT(RQTools::RQLog::LogAsString(), Not(HasSubstr(token)));
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Platform::Application::PersistentDataPath())) {
    // The walk also yields directories, which have no content to read.
    if (!entry.is_regular_file()) continue;
    ++files;
    // Binary mode reads the bytes as they are stored, with no line ends changed.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_THAT(bytes.str(), Not(HasSubstr(token))) << entry.path();
  }
  // Guards against an empty folder, where the loop would check nothing; the topic save written
  // above makes at least one file.
  EXPECT_GE(files, 1);
}

}  // namespace
