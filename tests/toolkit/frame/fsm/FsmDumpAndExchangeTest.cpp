// The machine's dumps and outlines, and the exchange table's reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/frame/FsmTestSupport.h"

namespace FsmTests {
namespace {

using RQTools::ValueList;
using RQTools::ValueTable;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- Dumps ------------------------------------------------------------------------------------------

using FsmDumpTest = FsmTest;

TEST_F(FsmDumpTest, LogStackListsStackQueueAndDeadOnlyWhileEnabled) {
  auto menu = Register(EScreen::Menu);
  auto game = Register(EScreen::Game);
  Register(EScreen::Shop);
  // SetState only queues a change and the next Update carries it out. After the two updates the
  // stack holds Game above Menu.
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  fsm->Update();
  // No Update follows these two, so they stay in the queue as entries 0 and 1.
  fsm->SetState(EScreen::Shop);
  fsm->SetState(EScreen::Menu, FSM::EStack::Push);

  fsm->LogStack();
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());

  RQTools::RQLog::EnableLogType("FSMDump", true);
  fsm->LogStack();
  // The whole dump is one message. Index 0 is the top of the stack, and in the queue it is the
  // change asked for first.
  EXPECT_THAT(Messages("FSMDump"),
              ElementsAre("Game at 0 - in Stack\nMenu at 1 - in Stack\nShop at 0 - in Next\n"
                          "Menu at 1 - in Next\nFSM: Main - Name: Main \n"));

  // During a removal the exiting record is in the dead list.
  Platform::Headless::ClearConsole();
  // Empties the queue, so that the Update below carries out the removal of Game and not the
  // waiting changes as well.
  fsm->ClearNextStates();
  // The dump is made from inside the exit callback. By then Game has left the stack and Menu has
  // moved from index 1 to 0.
  game->onExit = [this] { fsm->LogStack(); };
  game->EndState();
  fsm->Update();
  EXPECT_THAT(Messages("FSMDump"),
              ElementsAre("Menu at 0 - in Stack\nGame at 0 - in Dead\nFSM: Main - Name: Main \n"));
}

TEST_F(FsmDumpTest, LogStateTableListsTheRegisteredStates) {
  RQTools::RQLog::EnableLogType("FSMDump", true);
  Register(EScreen::Menu);
  fsm->RegisterState(std::make_shared<PlainState>(Value("Popup")));
  fsm->LogStateTable();
  // The count comes first, then one line per state with its key and the name of its class. Keys of
  // an enumeration and string keys are listed alike.
  EXPECT_THAT(Messages("FSMDump"), ElementsAre("2 states\nMenu:\t\tRecorder\nPopup:\t\tPlainState\n"));
}

TEST_F(FsmDumpTest, OutlinesIndentEachLevelOfTheHierarchy) {
  auto game = std::make_shared<PlainState>(EScreen::Game);
  fsm->RegisterState(game);
  auto flow = std::make_shared<FSM>(Value("Flow"));
  flow->RegisterState(std::make_shared<PlainState>(Value("Play")));
  game->PushSubFsm(flow);
  // The change is asked of the inner machine before the outer one has entered Game. The single
  // Update of the outer machine below is enough for both to take place.
  flow->SetState("Play");
  fsm->SetState(EScreen::Game);
  fsm->Update();

  // From level 0 the lines have 1, 2, 4 and 5 tabs: a state sits one tab deeper than its machine,
  // and a machine two tabs deeper than the state that owns it. The outline of Game from level 1
  // below keeps the same distances with 1, 3 and 4.
  EXPECT_EQ(fsm->FormatSubStatesList(0), "\tMain\n\t\tGame\n\t\t\t\tFlow\n\t\t\t\t\tPlay\n");
  EXPECT_EQ(game->FormatSubStatesList(1), "\tGame\n\t\t\tFlow\n\t\t\t\tPlay\n");
  // A machine or a state built without a key gives an empty outline, not a line of bare tabs.
  EXPECT_EQ(FSM(Value()).FormatSubStatesList(0), "");
  EXPECT_EQ(PlainState().FormatSubStatesList(0), "");
}

// --- Exchange table ----------------------------------------------------------------------------------

using ExchangeTableTest = RQTest::FreshProcessTest;

// A stored null counts as present, so the default is passed over. Each read gives the zero of its
// type instead: false, 0, empty text, the enumerator Menu or a null pointer. None of this is
// logged as a wrong type.
TEST_F(ExchangeTableTest, StoredNullReadsAsTheTypesZeroNotTheDefault) {
  FSMState::WriteValue("Flag", Value());
  EXPECT_FALSE(FSMState::ReadValue<bool>("Flag", true));
  EXPECT_EQ(FSMState::ReadValue<int>("Flag", 7), 0);
  EXPECT_EQ(FSMState::ReadValue<std::string>("Flag", "text"), "");
  EXPECT_EQ(FSMState::ReadValue<EScreen>("Flag", EScreen::Shop), EScreen::Menu);
  EXPECT_EQ(FSMState::ReadRQValue<ValueList>("Flag", std::make_shared<ValueList>()), nullptr);
  EXPECT_TRUE(FSMState::ReadValueSimple("Flag", 5).IsNull());
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(ExchangeTableTest, StoredValueOfTheRequestedTypeIsReturned) {
  FSMState::WriteValue(EScreen::Credits, true);
  FSMState::WriteValue("Count", 12);
  FSMState::WriteValue("Level", EScreen::Game);
  // Stored as UTF-16 text and read back below as a std::string with the same characters.
  FSMState::WriteValue("Title", RQTools::Value::StringUtf16("Quarter"));
  const auto list = std::make_shared<ValueList>(ValueList{1, 2});
  FSMState::WriteValue("List", list);
  EXPECT_TRUE(FSMState::ReadValue<bool>(EScreen::Credits, false));
  EXPECT_EQ(FSMState::ReadValue<int>("Count", 0), 12);
  EXPECT_EQ(FSMState::ReadValue<EScreen>("Level", EScreen::Menu), EScreen::Game);
  EXPECT_EQ(FSMState::ReadValue<std::string>("Title", ""), "Quarter");
  // Comparing shared pointers compares addresses, so this is the very list that was stored and not
  // a copy.
  EXPECT_EQ(FSMState::ReadRQValue<ValueList>("List", nullptr), list);
  EXPECT_EQ(FSMState::ReadValueSimple("Count", "other"), Value(12));
  // Keys of different enumerations are different keys.
  EXPECT_FALSE(FSMState::ReadValue<bool>(ELayer::Game, false));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(ExchangeTableTest, ValueOfAnotherTypeIsLoggedAndGivesTheDefault) {
  // One row of the table: the value to store, a read that returns true when it got its default
  // back, and the log line expected for the pair of types.
  struct Case {
    Value stored;
    std::function<bool()> readGivesDefault;
    std::string line;
  };
  const auto table = std::make_shared<ValueTable>();
  const auto fallback = std::make_shared<ValueList>();
  // The types must match exactly; not even a widening conversion is made. A stored int 5 read as a
  // 64-bit integer gives the default 9, and a float 1.5 read as a double gives 2.0.
  const Case cases[] = {
      {Value(5), [] { return FSMState::ReadValue<std::int64_t>("Key", 9) == 9; },
       "Hastable.ReadValue - Trying to convert 'System.Int32' to 'System.Int64'"},
      {Value(1.5f), [] { return FSMState::ReadValue<double>("Key", 2.0) == 2.0; },
       "Hastable.ReadValue - Trying to convert 'System.Single' to 'System.Double'"},
      {Value("yes"), [] { return FSMState::ReadValue<bool>("Key", true); },
       "Hastable.ReadValue - Trying to convert 'System.String' to 'System.Boolean'"},
      {Value(EScreen::Game), [] { return FSMState::ReadValue<ELayer>("Key", ELayer::Game) == ELayer::Game; },
       "Hastable.ReadValue - Trying to convert 'Tests.EScreen' to 'Tests.ELayer'"},
      {Value(table), [&fallback] { return FSMState::ReadRQValue<ValueList>("Key", fallback) == fallback; },
       "Hastable.ReadValue - Trying to convert 'System.Collections.Hashtable' to "
       "'System.Collections.ArrayList'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Cleared for each row, so the count of one below belongs to this write and read alone.
    Platform::Headless::ClearConsole();
    FSMState::WriteValue("Key", c.stored);
    EXPECT_TRUE(c.readGivesDefault());
    const auto entries = Platform::Headless::ConsoleEntries();
    ASSERT_EQ(entries.size(), 1u);
    // The entry reaches the console at the plain level; that it is an error is told by the
    // category inside its text.
    EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Plain);
    EXPECT_EQ(entries[0].Text, "##### 0.00 - Error - " + c.line);
    EXPECT_EQ(FSMState::ExchangeTable().Get("Key"), c.stored);  // left in place
  }
}

TEST_F(ExchangeTableTest, AbsentKeyGivesTheDefaultAndStoresItWhenAsked) {
  EXPECT_EQ(FSMState::ReadValue<int>("Lives", 3), 3);
  EXPECT_FALSE(FSMState::ExchangeTable().Contains("Lives"));

  // The last argument asks for the default to be stored when the key is absent. The next read
  // offers 8 but gets 3, since the key is now present.
  EXPECT_EQ(FSMState::ReadValue<int>("Lives", 3, true), 3);
  EXPECT_EQ(FSMState::ReadValue<int>("Lives", 8), 3);

  const auto list = std::make_shared<ValueList>();
  EXPECT_EQ(FSMState::ReadRQValue<ValueList>("Items", list, true), list);
  EXPECT_EQ(FSMState::ReadRQValue<ValueList>("Items", nullptr), list);

  EXPECT_EQ(FSMState::ReadValueSimple("Origin", EScreen::Credits, true), Value(EScreen::Credits));
  EXPECT_EQ(FSMState::ReadValueSimple("Origin", EScreen::Menu), Value(EScreen::Credits));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// A null key is refused before the table is touched. Each read logs a line naming its own method
// and returns the default, even though it was asked to store it, and the write is dropped.
TEST_F(ExchangeTableTest, NullKeyFailsTheKeyCheckAndGivesTheDefault) {
  EXPECT_TRUE(FSMState::ReadValue<bool>(Value(), true, true));
  EXPECT_EQ(FSMState::ReadRQValue<ValueList>(Value(), nullptr, true), nullptr);
  EXPECT_EQ(FSMState::ReadValueSimple(Value(), 4, true), Value(4));
  FSMState::WriteValue(Value(), 1);
  EXPECT_THAT(ConsoleTexts(), ElementsAre("##### 0.00 - Error - Hashtable.ReadValue.key is invalid",
                                          "##### 0.00 - Error - Hashtable.ReadRQValue.key is invalid",
                                          "##### 0.00 - Error - Hashtable.ReadValueSimple.key is invalid",
                                          "##### 0.00 - Error - Hashtable.WriteValue.key is invalid"));
  EXPECT_TRUE(FSMState::ExchangeTable().Empty());
}

// Two writes under one key leave one entry holding the later value. The last read uses Menu as its
// default, which differs from the stored Shop, so it can tell that the table was emptied.
TEST_F(ExchangeTableTest, WriteReplacesAndClearEmpties) {
  FSMState::WriteValue("Map", EScreen::Game);
  FSMState::WriteValue("Map", EScreen::Shop);
  EXPECT_EQ(FSMState::ExchangeTable().Count(), 1u);
  EXPECT_EQ(FSMState::ReadValue<EScreen>("Map", EScreen::Menu), EScreen::Shop);
  FSMState::ClearExchangeTable();
  EXPECT_EQ(FSMState::ReadValue<EScreen>("Map", EScreen::Menu), EScreen::Menu);
}

}  // namespace
}  // namespace FsmTests
