// The console: recording, levels and context, writers on several threads, echo, and the exceptions the
// engine catches in callbacks.

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Console;
using Platform::ELogLevel;
using Platform::ObjectRef;
using Platform::Scene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
namespace Headless = Platform::Headless;

// Entries are written through Console and read back through Headless, which keeps them in the
// order written until they are cleared.
class ConsoleTest : public PlatformTest {};

TEST_F(ConsoleTest, EntriesAreRecordedWithLevelTextAndContextUntilCleared) {
  ObjectRef object = Scene::CreateObject("Context");
  Console::Write(ELogLevel::Plain, "plain");
  Console::Write(ELogLevel::Warning, "careful", object);
  Console::Write(ELogLevel::Error, "broken");

  const auto entries = Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Level, ELogLevel::Plain);
  EXPECT_EQ(entries[0].Text, "plain");
  // An entry written without a context holds an empty reference.
  EXPECT_FALSE(entries[0].Context);
  EXPECT_EQ(entries[1].Level, ELogLevel::Warning);
  EXPECT_EQ(entries[1].Context, object);
  EXPECT_EQ(entries[2].Level, ELogLevel::Error);
  EXPECT_EQ(entries[2].Text, "broken");

  Headless::ClearConsole();
  EXPECT_THAT(Headless::ConsoleEntries(), IsEmpty());
}

TEST_F(ConsoleTest, AContextDestroyedBeforeTheEntryIsReadKeepsItsIdAndTestsAsNull) {
  ObjectRef later = Scene::CreateObject("Later");
  ObjectRef now = Scene::CreateObject("Now");
  Console::Write(ELogLevel::Warning, "about later", later);
  Console::Write(ELogLevel::Warning, "about now", now);
  // The two objects go by different routes, one through Destroy and a stepped frame, the other at
  // once. Entries about either must behave alike.
  Scene::Destroy(later);
  Scene::DestroyImmediate(now);
  Headless::Step(1);

  const auto entries = Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& entry : entries) {
    EXPECT_FALSE(entry.Context) << entry.Text;
    EXPECT_EQ(entry.Context.Get(), nullptr) << entry.Text;
    // Following the dead reference throws instead of reading a destroyed object.
    EXPECT_THROW(entry.Context->Name(), Platform::MissingObjectError) << entry.Text;
  }
  // The id outlives the object, so an entry can still be matched to what it was about.
  EXPECT_EQ(entries[0].Context.Id(), later.Id());
  EXPECT_EQ(entries[1].Context.Id(), now.Id());
}

TEST_F(ConsoleTest, WritersOnTwoThreadsLoseNothingAndKeepTheirOwnOrder) {
  // Being a compile-time constant, it can be used in the lambda below without a capture.
  constexpr int c_PerThread = 2000;
  const auto writer = [](const std::string& prefix) {
    for (int i = 0; i < c_PerThread; ++i)
      Console::Write(ELogLevel::Plain, prefix + std::to_string(i));
  };
  std::thread first(writer, "a");
  std::thread second(writer, "b");
  // Both threads must have finished before the entries are read, or the counts would depend on
  // timing.
  first.join();
  second.join();

  // The next number expected from each thread. The two may interleave in any way, but each must
  // run from 0 upwards without a gap: "a17" has to be the eighteenth entry that starts with "a".
  int nextA = 0;
  int nextB = 0;
  for (const auto& entry : Headless::ConsoleEntries()) {
    const int index = std::stoi(entry.Text.substr(1));
    if (entry.Text[0] == 'a')
      EXPECT_EQ(index, nextA++);
    else
      EXPECT_EQ(index, nextB++);
  }
  // Catches entries missing at the end, which the order check in the loop cannot see.
  EXPECT_EQ(nextA, c_PerThread);
  EXPECT_EQ(nextB, c_PerThread);
}

TEST_F(ConsoleTest, EchoIsOffAfterResetAndWritesWhenTurnedOn) {
  ::testing::internal::CaptureStderr();
  // Written before echo is turned on, so it must not show up in the captured output, not even
  // later.
  Console::Write(ELogLevel::Error, "silent");
  Headless::SetConsoleEcho(true);
  Console::Write(ELogLevel::Error, "loud");
  const std::string echoed = ::testing::internal::GetCapturedStderr();
  // The echo puts the level before the text and ends the line.
  EXPECT_EQ(echoed, "Error: loud\n");
  EXPECT_EQ(Headless::ConsoleEntries().size(), 2u);  // recorded either way
}

// --- Exceptions in callbacks --------------------------------------------------------------------------

struct ThrowCase {
  const char* Name;
  ECall Where;
};

class CallbackExceptionTest : public PlatformTest, public ::testing::WithParamInterface<ThrowCase> {};

// A throws from one callback; B, woken after it, must still get the whole life cycle, and A the rest of
// its own.
TEST_P(CallbackExceptionTest, TheEngineLogsTheErrorAndCarriesOn) {
  const ECall where = GetParam().Where;
  ObjectRef holder = Scene::CreateObject("Thrower");
  // A's action throws from the one callback under test; its other callbacks run normally.
  holder->AddScript<Probe>(m_Log, "A",
                           Probe::Actions{{where, [](Probe&) { throw std::runtime_error("boom"); }}});
  // Added second, so that it comes after A in every pass and would be the one skipped if the
  // exception ended the pass.
  AddProbe("B");
  Headless::Step(1);
  // Needed for the Deactivated and Removed cases, which would otherwise not throw before the
  // errors are counted.
  Scene::DestroyImmediate(holder);

  const auto errors = EntriesAt(ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The message is followed by a line break and further text, so only the start is compared.
  EXPECT_THAT(errors.front().Text, StartsWith("boom\n"));
  // Compared by id, since the holder is destroyed by now and the references test as null.
  EXPECT_EQ(errors.front().Context.Id(), holder.Id());
  // The list is the same whichever callback threw, and includes the throwing one because the probe
  // notes the call before its action runs. B has no "Removed", as only A's object is destroyed.
  EXPECT_THAT(Only({ECall::Begin, ECall::Frame, ECall::LateFrame, ECall::GUI, ECall::Removed}),
              ElementsAre("A:Begin", "B:Begin", "A:Frame", "B:Frame", "A:LateFrame", "B:LateFrame", "A:GUI",
                          "B:GUI", "A:Removed"));
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, CallbackExceptionTest,
    ::testing::Values(ThrowCase{"Wake", ECall::Wake}, ThrowCase{"Activated", ECall::Activated},
                      ThrowCase{"Begin", ECall::Begin}, ThrowCase{"Frame", ECall::Frame},
                      ThrowCase{"LateFrame", ECall::LateFrame}, ThrowCase{"GUI", ECall::GUI},
                      ThrowCase{"Deactivated", ECall::Deactivated}, ThrowCase{"Removed", ECall::Removed}),
    CaseName());

TEST_F(ConsoleTest, AnExceptionOfAnyTypeIsCaught) {
  auto probe = AddProbe("A");
  // An int has nothing in common with std::exception and carries no message, so the log can only
  // call it unknown.
  probe->On(ECall::Frame, [](Probe&) { throw 42; });
  Headless::Step(2);
  const auto errors = EntriesAt(ELogLevel::Error);
  // Two frames give two errors: a script that throws is not switched off and runs again in the
  // next frame.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors.front().Text, HasSubstr("unknown exception"));
}

}  // namespace
}  // namespace PlatformTests
