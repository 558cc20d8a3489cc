/*
 * Drives the logger through its static calls and compares the two places a line ends up: the
 * console entries of the headless platform, which carry project name, level and context, and the
 * trace returned by LogAsString, which has neither name nor level. A category must be switched on
 * before its lines reach either. The switches, project name, separator and trace are shared static
 * state, and expected traces are compared whole, so each test relies on starting from a fresh
 * state.
 */
#include "toolkit/core/log/RQLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/Files.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/value/Value.h"

namespace {

using RQTools::RQLog;
using RQTools::Value;
using ::testing::ElementsAre;

class RQLogTest : public RQTest::FreshProcessTest {
 protected:
  // Game time 3.5 s, in exactly representable steps.
  static void AdvanceTo3Point5() { Platform::Headless::Step(14, 0.25f); }
};

// The time fills five characters, so 3.5 s becomes " 3.50" and an untimed line gets "XX.XX". The
// default name "#####" has no blank of its own, while "DEZuri" gains one, which is why two blanks
// stand before 3.50 in the second console line.
TEST_F(RQLogTest, ConsoleAndTraceLineFormats) {
  AdvanceTo3Point5();
  RQLog::EnableLogType("Debug", true);
  RQLog::Log("hello");
  RQLog::SetProjectName("DEZuri");
  RQLog::Log("Error", "hello");
  RQLog::Log("Error", "untimed", false);

  EXPECT_THAT(ConsoleTexts(), ElementsAre("##### 3.50 - Debug - hello", "DEZuri  3.50 - Error - hello",
                                          "DEZuri XX.XX - Error - untimed"));
  EXPECT_EQ(RQLog::LogAsString(), " 3.50 - Debug - hello\n 3.50 - Error - hello\nXX.XX - Error - untimed\n");
}

TEST_F(RQLogTest, DebugCategoryIsOffUntilEnabled) {
  RQLog::Log("hello");
  EXPECT_TRUE(ConsoleTexts().empty());
  EXPECT_FALSE(RQLog::IsLogTypeEnabled("Debug"));
  RQLog::EnableLogType("Debug", true);
  RQLog::Log("hello");
  EXPECT_THAT(ConsoleTexts(), ElementsAre("##### 0.00 - Debug - hello"));
}

// The colour picks the level and not the category: "y" and "r" both go under "Errors", yet one is
// a warning and the other an error.
TEST_F(RQLogTest, LevelsFollowTheColourAndOneArgumentFormsUseErrors) {
  RQLog::LogYellow("y");
  RQLog::LogRed("r");
  RQLog::LogRed("Warning", "w", false);
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Warning);
  EXPECT_EQ(entries[0].Text, "##### 0.00 - Errors - y");
  EXPECT_EQ(entries[1].Level, Platform::ELogLevel::Error);
  EXPECT_EQ(entries[1].Text, "##### 0.00 - Errors - r");
  EXPECT_EQ(entries[2].Text, "#####XX.XX - Warning - w");
}

TEST_F(RQLogTest, ContextObjectIsAttachedToTheConsoleEntry) {
  auto object = Platform::Scene::CreateObject("Lamp");
  RQLog::LogWithContext("Error", "lit", object);
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Context, object);
}

// A message that is empty or begins with a blank, a line break or a hyphen goes into the trace
// without time and category. Only the first character counts, so "x-y" still gets the prefix.
TEST_F(RQLogTest, TraceKeepsBareMessagesThatStartWithBlankBreakOrHyphen) {
  struct Case {
    const char* message;
    const char* trace;
  };
  const Case cases[] = {
      {"", "\n"},
      {" lead", " lead\n"},
      {"\nbreak", "\nbreak\n"},
      {"-dash", "-dash\n"},
      {"x-y", " 0.00 - Error - x-y\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // LogAsString returns everything since the last reset, so without this each case would also
    // see the lines of the cases before it.
    RQLog::ResetState();
    RQLog::Log("Error", c.message);
    EXPECT_EQ(RQLog::LogAsString(), c.trace);
  }
}

// SetIsLog is a master switch over the category table: while it is off nothing is written, but
// "Error" still reads as enabled. A category that was never set, or an empty name, reads as off.
TEST_F(RQLogTest, SwitchesSilenceLinesButKeepTheTable) {
  RQLog::SetIsLog(false);
  RQLog::Log("Error", "silent");
  RQLog::LB("Error", {"a", "b"});
  EXPECT_TRUE(ConsoleTexts().empty());
  EXPECT_EQ(RQLog::LogAsString(), "");
  EXPECT_TRUE(RQLog::IsLogTypeEnabled("Error"));

  RQLog::SetIsLog(true);
  RQLog::EnableLogType("Error", false);
  RQLog::Log("Error", "off");
  RQLog::Log("NeverEnabled", "unknown");
  EXPECT_TRUE(ConsoleTexts().empty());
  EXPECT_FALSE(RQLog::IsLogTypeEnabled("NeverEnabled"));
  EXPECT_FALSE(RQLog::IsLogTypeEnabled(""));
}

TEST_F(RQLogTest, DefaultCategoriesAreOn) {
  for (const char* category :
       {"Warning", "Warnings", "Error", "Errors", "Exception", "Exceptions", "Infos", "Object"})
    EXPECT_TRUE(RQLog::IsLogTypeEnabled(category)) << category;
  for (const char* category : {"Debug", "Info", "FSM", "Save"})
    EXPECT_FALSE(RQLog::IsLogTypeEnabled(category)) << category;
}

// An empty name is ignored and leaves the current one in place, at the start as well as after
// "DEZuri" was set. A name already ending in a blank does not get a second one.
TEST_F(RQLogTest, ProjectNameGetsOneTrailingBlank) {
  RQLog::SetProjectName("");
  EXPECT_EQ(RQLog::ProjectName(), "#####");
  RQLog::SetProjectName("Game ");
  EXPECT_EQ(RQLog::ProjectName(), "Game ");
  RQLog::SetProjectName("DEZuri");
  EXPECT_EQ(RQLog::ProjectName(), "DEZuri ");
  RQLog::SetProjectName("");
  EXPECT_EQ(RQLog::ProjectName(), "DEZuri ");
}

// Pieces are joined with " | ", except after a piece ending in ": ", so "Loaded: ", "MainSave", 2
// gives "Loaded: MainSave | 2". A null value is spelled out as "null", while an empty list of
// pieces logs no line at all, leaving five entries for six calls.
TEST_F(RQLogTest, JoiningPieces) {
  RQLog::LB("Error", {"Loaded: ", "MainSave", 2});
  RQLog::LB("Error", {"a", Value(), "c"});
  RQLog::LB("Error", {});
  RQLog::LBS("Error", {"x", "y: ", "z"});
  RQLog::LBError("Error", {true, 1.5f});
  // The separator stays changed for later calls, so this has to come after the lines that expect "
  // | ".
  RQLog::SetSerparator(",");
  RQLog::LB("Error", {"p", "q"});

  EXPECT_EQ(RQLog::LogAsString(),
            " 0.00 - Error - Loaded: MainSave | 2\n"
            " 0.00 - Error - a | null | c\n"
            " 0.00 - Error - x | y: z\n"
            " 0.00 - Error - True | 1.5\n"
            " 0.00 - Error - p,q\n");
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[3].Level, Platform::ELogLevel::Error);
}

TEST_F(RQLogTest, JoiningIsAlwaysTimed) {
  RQLog::LBS("Error", {"only"});
  EXPECT_EQ(RQLog::LogAsString(), " 0.00 - Error - only\n");
}

// Each nesting level adds one tab. A collection inside a table starts on the line below its key,
// at the key's own depth. The dump ends with a line break and the logger adds another, hence the
// blank line that closes the expected trace.
TEST_F(RQLogTest, DumpsOfListsArraysAndTables) {
  auto inner = std::make_shared<RQTools::ValueList>();
  inner->Add(2);
  inner->Add(3);
  auto outer = std::make_shared<RQTools::ValueList>();
  outer->Add(1);
  outer->Add(Value(inner));

  std::string text;
  RQLog::AddToString(outer.get(), text, 0);
  EXPECT_EQ(text, "[\n\t1\n\t[\n\t\t2\n\t\t3\n\t]\n]\n");

  auto table = std::make_shared<RQTools::ValueTable>();
  table->Set("name", "Door");
  table->Set("list", Value(inner));
  auto nested = std::make_shared<RQTools::ValueTable>();
  nested->Set(7, 1.5);
  table->Set("sub", Value(nested));
  RQLog::Log("Error", Value(table));
  EXPECT_EQ(RQLog::LogAsString(),
            " 0.00 - Error - {\n"
            "\tname: Door\n"
            "\tlist:\n"
            "\t[\n"
            "\t\t2\n"
            "\t\t3\n"
            "\t]\n"
            "\tsub:\n"
            "\t{\n"
            "\t\t7: 1.5\n"
            "\t}\n"
            "}\n"
            "\n");
}

// The two null pointers give different texts. A null table becomes an empty message, which is
// traced as a bare line break, whereas a null list becomes "null" with its own line break and so
// keeps the prefix.
TEST_F(RQLogTest, DumpsOfMissingCollections) {
  RQLog::Log("Error", static_cast<const RQTools::ValueTable*>(nullptr));
  RQLog::Log("Error", static_cast<const RQTools::ValueList*>(nullptr));
  EXPECT_EQ(RQLog::LogAsString(), "\n 0.00 - Error - null\n\n");
}

TEST_F(RQLogTest, TimeTextIgnoresTheMachineLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because the string returned by setlocale may be overwritten by the next call that
  // changes the locale.
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; then the test still checks "."
  AdvanceTo3Point5();
  RQLog::Log("Error", "t");
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(RQLog::LogAsString(), " 3.50 - Error - t\n");
}

// Both threads log untimed lines, so the pattern needs no clock value. A line torn or mixed with
// one from the other thread would fail the match, and a lost one would leave the count below 2 *
// 2000 = 4000.
TEST_F(RQLogTest, TwoThreadsLoggingLeaveAWellFormedTrace) {
  constexpr int c_Lines = 2000;
  auto writer = [](const char* category) {
    for (int i = 0; i < c_Lines; ++i)
      RQLog::Log(category, "line " + std::to_string(i), false);
  };
  RQLog::EnableLogType("ThreadA", true);
  RQLog::EnableLogType("ThreadB", true);
  std::thread first(writer, "ThreadA");
  std::thread second(writer, "ThreadB");
  first.join();
  second.join();

  const std::string trace = RQLog::LogAsString();
  const std::regex line("XX\\.XX - Thread[AB] - line [0-9]+");
  int count = 0;
  std::size_t start = 0;
  while (start < trace.size()) {
    const std::size_t end = trace.find('\n', start);
    // Has to stop the test: with npos, end + 1 wraps round to 0 and the loop would start over from
    // the beginning without end.
    ASSERT_NE(end, std::string::npos);
    ASSERT_TRUE(std::regex_match(trace.substr(start, end - start), line)) << trace.substr(start, end - start);
    ++count;
    start = end + 1;
  }
  EXPECT_EQ(count, 2 * c_Lines);
  EXPECT_EQ(Platform::Headless::ConsoleEntries().size(), static_cast<std::size_t>(2 * c_Lines));
}

// The member names serve as the category names, so Error is on and Debug is off by default.
RQ_ENUM(Tests, ELogCategory, int, Error, Debug)

TEST_F(RQLogTest, CategoryGivenAsEnumerationMember) {
  EXPECT_TRUE(RQLog::IsLogTypeEnabled(ELogCategory::Error));
  EXPECT_FALSE(RQLog::IsLogTypeEnabled(ELogCategory::Debug));
  // 42 belongs to no member, so there is no category to look up. The answer is false and the call
  // itself logs the one line expected below; asking for a disabled member logs nothing.
  EXPECT_FALSE(RQLog::IsLogTypeEnabled(static_cast<ELogCategory>(42)));
  EXPECT_EQ(RQLog::LogAsString(), " 0.00 - Error - Logger.IsLogTypeEnabled.type is invalid\n");
}

// The returned text is the title on a line of its own followed by the trace. The file under "Logs"
// in the persistent data folder must hold the same bytes, so line breaks have to be written
// unconverted.
TEST_F(RQLogTest, SaveLogsWritesTitleAndTrace) {
  const std::string folder = ::testing::TempDir() + "rqlog_save";
  Platform::Headless::SetPersistentDataPath(folder);
  RQLog::Log("Error", "kept");
  const std::string text = RQLog::SaveLogs("trace.txt", "Title");
  EXPECT_EQ(text, "Title\n 0.00 - Error - kept\n");
  const auto bytes = Platform::Files::ReadAllBytes(folder + "/Logs/trace.txt");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

}  // namespace
