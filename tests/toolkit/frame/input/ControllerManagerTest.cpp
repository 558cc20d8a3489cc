// The controller manager: the fresh "Controllers" save on a phone and a desktop (every key in
// declaration order, with its revision), the default bindings, a save of another revision, setters
// that write at once, edited saves read back as the keys' defaults, the default table's bounds, the
// key names, and the manager's life cycle and updates of its controllers with their listeners.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/headless/Headless.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/CollectionSerializer.h"
#include "toolkit/frame/input/Controller.h"
#include "toolkit/frame/input/ControllerManager.h"

namespace RQTools {

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace of the enumerations. Failed comparisons then show a member's name.
inline void PrintTo(EController value, std::ostream* out) {
  *out << EnumName(value);
}
inline void PrintTo(EContinuousGesture value, std::ostream* out) {
  *out << EnumName(value);
}

}  // namespace RQTools

namespace {

using Platform::EKeyCode;
using Platform::ERuntimePlatform;
using RQTools::Controller;
using RQTools::ControllerManager;
using RQTools::EAxis;
using RQTools::EButton;
using RQTools::EContinuousGesture;
using RQTools::EController;
using RQTools::Value;
using RQTools::ValueList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// A controller that notes its hooks and updates, and can fire its actions.
class Probe : public Controller {
 public:
  RQ_DYNAMIC_TYPE_NAME(Tests, Probe)

  void Update() override {
    // The order matters for a callback that unregisters the probe: the Update line is already in
    // the log when the Shutdown line follows, and nothing touches the probe's fields after the
    // callback returns.
    Controller::Update();
    if (log != nullptr) log->push_back(name + ".Update");
    if (onUpdate) onUpdate();
  }
  void Shutdown() override {
    if (log != nullptr) log->push_back(name + ".Shutdown");
    Controller::Shutdown();
  }
  // The arguments are held by value until TrigAction returns, so listeners can read them
  // throughout the call.
  void Fire(const Value& action, std::vector<Value> args = {}) { TrigAction(action, args); }

  std::string name;
  // Not owned. Null means the probe writes nothing; otherwise the vector must live as long as the
  // probe can still be updated, enabled or shut down.
  std::vector<std::string>* log = nullptr;
  // Runs at the end of each Update when set, which lets a test change the manager's list in the
  // middle of its loop.
  std::function<void()> onUpdate;

 protected:
  void OnEnable() override {
    if (log != nullptr) log->push_back(name + ".OnEnable");
  }
  void OnDisable() override {
    if (log != nullptr) log->push_back(name + ".OnDisable");
  }
};

class ControllerManagerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    // Registers the manager's creator before a test asks for the instance. Without an entry here,
    // CreateInstance logs a warning, which the test with an empty table relies on.
    RQTools::SingletonConstructor::SetBuiltInCreators(
        {{RQTools::Type::Of<ControllerManager>(), &ControllerManager::CreateInstance}});
  }
  void TearDown() override {
    // Released before the base class tears down, and while the fixture's log, which registered
    // probes reach through a raw pointer, still exists.
    manager.reset();
    FreshProcessTest::TearDown();
  }

  // The platform has to be set before the first Instance() call, because creating the manager
  // loads or writes the save and the default controller depends on the platform. For the same
  // reason a test that needs a prepared save writes it before calling Start.
  ControllerManager& Start(ERuntimePlatform platform = ERuntimePlatform::WindowsPlayer) {
    Headless::SetPlatform(platform);
    manager = ControllerManager::Instance();
    return *manager;
  }

  static std::string SaveFolder() { return Platform::Application::PersistentDataPath() + "/Saves"; }
  static std::string SavePath() { return SaveFolder() + "/Controllers.json"; }
  // A missing file gives an empty string: inserting a buffer without characters merely sets the
  // stream's fail bit.
  static std::string ReadSaveText() {
    std::ifstream in(SavePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The stored table: key -> {"Rev", "Value"}.
  static std::shared_ptr<RQTools::ValueTable> ReadSave() {
    return RQTools::CollectionSerializer::HashtableFromJson(ReadSaveText());
  }
  // Reads and parses the file again on each call, so a check sees what is on disk and not what the
  // manager holds in memory. An entry that is not a table gives a null Value. The save must exist
  // and parse, as the table is used without a check.
  static Value Stored(const std::string& key) {
    const auto table = ReadSave();
    const RQTools::ValueTable* entry = table->Get(Value(key)).TryGetTable();
    return entry != nullptr ? entry->Get(Value("Value")) : Value();
  }
  // A save of revision 3 holding the given entries (JSON texts) at their declared revisions.
  static void WriteSave(const std::vector<std::pair<std::string, std::string>>& entries, int revision = 3) {
    // An output stream does not create folders, so the folder has to exist before the file is
    // opened.
    std::filesystem::create_directories(SaveFolder());
    std::ofstream out(SavePath());
    // Values are inserted as raw JSON, so a string needs its own quotes: "\"abc\"" is stored as
    // text and "7" as a number. The file closes when this function returns, which makes it
    // complete before the manager reads it.
    out << "{\"FileRevision\":{\"Rev\":0, \"Value\":" << revision << "}";
    for (const auto& [key, value] : entries) {
      // The revision must match the one the manager declares for the key, or the stored value is
      // replaced by its default at load. Controller keys are at 1 and binding keys at 0, so
      // "0-Controller" gets 1 and "0-Keyboard-Left-Key" gets 0.
      const int rev = key.ends_with("-Controller") ? 1 : 0;
      out << ", \"" << key << "\":{\"Rev\":" << rev << ", \"Value\":" << value << "}";
    }
    out << "}";
  }
  static std::vector<std::string> Errors() { return RQTest::Messages("Error"); }

  // A probe that notes its calls in `log`.
  std::shared_ptr<Probe> MakeProbe(std::string name) {
    const auto probe = RQTools::MakeRQ<Probe>();
    probe->name = std::move(name);
    probe->log = &log;
    return probe;
  }

  // Holds the instance for the length of a test; TearDown releases it.
  std::shared_ptr<ControllerManager> manager;
  std::vector<std::string> log;
};

struct PlatformCase {
  const char* name;
  ERuntimePlatform platform;
};
const PlatformCase c_FreshSavePlatforms[] = {{"Android", ERuntimePlatform::Android},
                                             {"IPhone", ERuntimePlatform::IPhone},
                                             {"WindowsPlayer", ERuntimePlatform::WindowsPlayer},
                                             {"LinuxPlayer", ERuntimePlatform::LinuxPlayer},
                                             {"WebGL", ERuntimePlatform::WebGL}};

class ControllerManagerFreshSaveTest : public ControllerManagerTest,
                                       public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(ControllerManagerFreshSaveTest, AFreshSaveDeclaresEveryKeyPlayerByPlayerInOrder) {
  const ERuntimePlatform platform = GetParam().platform;
  Start(platform);
  // Mirrors the rule under test: both phone platforms start on the touch screen, and the other
  // three cases, WebGL included, on the keyboard.
  const bool phone = platform == ERuntimePlatform::Android || platform == ERuntimePlatform::IPhone;
  const auto table = ReadSave();
  ASSERT_TRUE(table);
  std::vector<std::string> expected{"FileRevision"};
  // Each player has 4 kinds times 7 buttons, 28 binding keys, followed by one controller key. That
  // makes 29 keys for a player and 16 x 29 = 464 in all, plus the file revision that comes first.
  for (int p = 0; p < 16; ++p) {
    for (const char* kind : {"Keyboard", "GamePad", "ArcadeStick", "TouchScreen"})
      for (const char* button : {"Left", "Right", "Up", "Down", "A", "B", "Start"})
        expected.push_back(std::to_string(p) + "-" + kind + "-" + button + "-Key");
    expected.push_back(std::to_string(p) + "-Controller");
  }
  std::vector<std::string> keys;
  // The keys are collected in the table's own iteration order and compared as a vector, so a key
  // declared in another place fails the test even when the set of keys is the same.
  for (const auto& entry : *table) {
    keys.push_back(entry.key.ToString());
    const auto* inner = entry.value.TryGetTable();
    ASSERT_NE(inner, nullptr);
    const int rev = inner->Get(Value("Rev")).As<std::int32_t>();
    EXPECT_EQ(rev, keys.back().ends_with("-Controller") ? 1 : 0) << keys.back();
  }
  EXPECT_EQ(keys.size(), 465u);  // the revision and 464 keys
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(Stored("FileRevision").As<std::int32_t>(), 3);
  for (int p = 0; p < 16; ++p) {
    EXPECT_EQ(manager->GetController(p), phone ? EController::TouchScreen : EController::Keyboard) << p;
    // The save holds the controller kind as an integer: 3 for TouchScreen and 0 for Keyboard.
    EXPECT_EQ(Stored(ControllerManager::GetControllerSaveKey(p)).As<std::int32_t>(), phone ? 3 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Platforms, ControllerManagerFreshSaveTest, ::testing::ValuesIn(c_FreshSavePlatforms),
                         RQTest::CaseName());

TEST_F(ControllerManagerTest, TheDefaultBindingsOfPlayersZeroOneTwoAndFifteen) {
  Start();
  struct Case {
    int player;
    EController ctrl;
    std::vector<int> bindings;  // Left, Right, Up, Down, A, B, Start
  };
  // Players from 2 upwards get no default keyboard keys; their seven bindings are stored as 0 and
  // still have entries in the save.
  const std::vector<int> none(7, 0);
  // The touch screen defaults are the same for the players listed here. Going by button order, Up
  // is 4, A is 6 and B is 7, which reads back as MediumTap further down.
  const std::vector<int> gestures{2, 3, 4, 5, 6, 7, 8};
  // Game pad codes move up by 20 for each player: A is 350 + 20 x player, so 350, 370, 390 and,
  // for player 15, 650. The other buttons keep a fixed distance from A, for example Left at +4 and
  // Start at +7. The arcade stick shares the game pad's codes.
  const Case cases[] = {
      {0, EController::Keyboard, {106, 108, 105, 107, 97, 113, 32}},
      {1, EController::Keyboard, {276, 275, 273, 274, 305, 303, 13}},
      {2, EController::Keyboard, none},
      {15, EController::Keyboard, none},
      {0, EController::GamePad, {354, 355, 363, 353, 350, 351, 357}},
      {0, EController::ArcadeStick, {354, 355, 363, 353, 350, 351, 357}},
      {1, EController::GamePad, {374, 375, 383, 373, 370, 371, 377}},
      {2, EController::ArcadeStick, {394, 395, 403, 393, 390, 391, 397}},
      {15, EController::GamePad, {654, 655, 663, 653, 650, 651, 657}},
      {0, EController::TouchScreen, gestures},
      {1, EController::TouchScreen, gestures},
      {2, EController::TouchScreen, gestures},
      {15, EController::TouchScreen, gestures},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.player) + " " + RQTools::EnumName(c.ctrl));
    for (int b = 0; b < 7; ++b) {
      // The columns are turned into buttons by index, so they must follow the enumeration's order,
      // from Left at 0 to Start at 6.
      const auto btn = static_cast<EButton>(b);
      // On a fresh save the default table, the value the manager gives and the value on disk must
      // all agree.
      EXPECT_EQ(manager->GetDefaultInputData(c.player, c.ctrl, btn), Value(c.bindings[b])) << b;
      EXPECT_EQ(manager->GetInputData(c.player, c.ctrl, btn), Value(c.bindings[b])) << b;
      EXPECT_EQ(Stored(ControllerManager::GetSaveKey(c.player, c.ctrl, btn)), Value(c.bindings[b])) << b;
    }
  }
  EXPECT_EQ(manager->GetInputAsKeyCode(1, EController::Keyboard, EButton::Start), EKeyCode::Return);
  // Players count from 0 and joysticks from 1, so player 15 uses joystick 16.
  EXPECT_EQ(manager->GetInputAsKeyCode(15, EController::GamePad, EButton::A), Platform::JoystickButton(16, 0));
  EXPECT_EQ(manager->GetInputAsGesture(7, EController::TouchScreen, EButton::B), EContinuousGesture::MediumTap);
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(ControllerManagerTest, ASaveOfAnotherRevisionIsRecreatedWithTheDefaults) {
  // Both entries carry the right key revision and differ from the defaults, so losing them can be
  // put down to the file revision, 2 instead of 3.
  WriteSave({{"0-Keyboard-Left-Key", "42"}, {"0-Controller", "2"}}, 2);
  Start();
  EXPECT_EQ(manager->GetInputAsKeyCode(0, EController::Keyboard, EButton::Left), EKeyCode::J);
  EXPECT_EQ(manager->GetController(0), EController::Keyboard);
  EXPECT_EQ(Stored("FileRevision"), Value(3));
  EXPECT_EQ(Stored("0-Keyboard-Left-Key"), Value(106));
  // The old file held three entries; the new one has the full set, so it was rebuilt and not
  // patched.
  EXPECT_EQ(ReadSave()->Count(), 465u);
}

TEST_F(ControllerManagerTest, AStoredBindingOfTheSameRevisionIsKeptAndAControllerKeyOfRevisionZeroIsReset) {
  std::filesystem::create_directories(SaveFolder());
  // Written by hand because WriteSave would give the controller key revision 1, and this case
  // needs 0. The stream is a temporary, so the file is closed at the end of the statement, before
  // Start reads it.
  std::ofstream(SavePath()) << "{\"FileRevision\":{\"Rev\":0, \"Value\":3}, \"0-Keyboard-Left-Key\":{\"Rev\":0, "
                               "\"Value\":120}, \"0-Controller\":{\"Rev\":0, \"Value\":2}}";
  Start();
  // The stored 120 is X and survives, since both the file revision and the key revision match. The
  // default would have been J, 106.
  EXPECT_EQ(manager->GetInputAsKeyCode(0, EController::Keyboard, EButton::Left), EKeyCode::X);
  EXPECT_EQ(manager->GetController(0), EController::Keyboard);  // the key revision changed to 1
  // Keys missing from the file are added with their defaults, so three entries grow to 465.
  EXPECT_EQ(ReadSave()->Count(), 465u);
}

TEST_F(ControllerManagerTest, EverySetterWritesTheSaveAtOnce) {
  // On Android the default controller is TouchScreen, so a stored GamePad for player 3 can only
  // come from the setter.
  Start(ERuntimePlatform::Android);
  manager->SetController(3, EController::GamePad);
  EXPECT_EQ(Stored("3-Controller"), Value(1));
  EXPECT_EQ(manager->GetController(3), EController::GamePad);
  manager->SetInputAsKeyCode(0, EController::Keyboard, EButton::A, EKeyCode::Z);
  EXPECT_EQ(Stored("0-Keyboard-A-Key"), Value(122));
  manager->SetInputAsGesture(2, EController::TouchScreen, EButton::Start, EContinuousGesture::ShortTap);
  EXPECT_EQ(Stored("2-TouchScreen-Start-Key"), Value(6));
  EXPECT_EQ(manager->GetInputAsGesture(2, EController::TouchScreen, EButton::Start), EContinuousGesture::ShortTap);
  manager->SetInputData(4, EController::TouchScreen, EButton::Up, Value(EContinuousGesture::DownMove));
  EXPECT_EQ(Stored("4-TouchScreen-Up-Key"), Value(5));  // an enumeration member as its integer
  // An axis binding replaces the key code with a list of name and sign. Axis names count players
  // from 1, so player 0 gives "L_XAxis_1".
  manager->SetInputAsAxis(0, EController::GamePad, EButton::Left, ControllerManager::GetAxisName(EAxis::L_XAxis, 0),
                          -1);
  const Value axis = Stored("0-GamePad-Left-Key");
  // Stops the test here if the entry is no list, because the next line dereferences it.
  ASSERT_NE(axis.TryGetList(), nullptr);
  EXPECT_THAT(axis.AsList()->Items(), ElementsAre(Value("L_XAxis_1"), Value(-1)));
  const auto read = manager->GetInputAsAxis(0, EController::GamePad, EButton::Left);
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)[0], Value("L_XAxis_1"));
  EXPECT_EQ((*read)[1], Value(-1));
  // A fresh manager reads them back.
  ControllerManager::KillInstance();
  // The member still holds the old manager until this assignment. Killing the instance makes
  // Instance() build a new one, whose values have to come from the file.
  manager = ControllerManager::Instance();
  EXPECT_EQ(manager->GetController(3), EController::GamePad);
  EXPECT_EQ(manager->GetInputAsKeyCode(0, EController::Keyboard, EButton::A), EKeyCode::Z);
  EXPECT_TRUE(manager->GetInputAsAxis(0, EController::GamePad, EButton::Left));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(ControllerManagerTest, EditedValuesReadAsTheKeysDefaults) {
  // File and key revisions all match, so loading keeps these odd values and the getters are the
  // ones that have to deal with them. Among the controllers only the entry of player 4 is valid,
  // and among the game pad bindings only Left is a proper axis.
  WriteSave({{"0-Controller", "\"abc\""},
             {"1-Controller", "7"},
             {"2-Controller", "-1"},
             {"3-Controller", "1.0"},
             {"4-Controller", "2"},
             {"0-Keyboard-Left-Key", "\"abc\""},
             {"0-Keyboard-Right-Key", "[\"L_XAxis_1\", 1]"},
             {"1-TouchScreen-A-Key", "{\"x\":1}"},
             {"0-GamePad-Left-Key", "[\"L_XAxis_1\", 1]"},
             {"0-GamePad-Right-Key", "[\"L_XAxis_1\"]"},
             {"0-GamePad-Up-Key", "[1, 1]"},
             {"0-GamePad-Down-Key", "[\"L_YAxis_1\", 1.5]"},
             {"0-GamePad-A-Key", "[\"L_YAxis_1\", 1, 2]"}});
  // On a phone the fallback is TouchScreen, 3, which cannot be mistaken for a zero value, as
  // Keyboard could.
  Start(ERuntimePlatform::IPhone);
  // Drops what starting the manager may have logged, so the list below holds the getters' messages
  // alone.
  Headless::ClearConsole();
  EXPECT_EQ(manager->GetController(0), EController::TouchScreen);
  EXPECT_EQ(manager->GetController(1), EController::TouchScreen);
  EXPECT_EQ(manager->GetController(2), EController::TouchScreen);
  // 1.0 is refused although 1 is in range: the value must be stored as an integer. The message
  // shows it as '1'.
  EXPECT_EQ(manager->GetController(3), EController::TouchScreen);
  EXPECT_EQ(manager->GetController(4), EController::ArcadeStick);
  EXPECT_EQ(manager->GetInputAsKeyCode(0, EController::Keyboard, EButton::Left), EKeyCode::J);
  EXPECT_EQ(manager->GetInputAsKeyCode(0, EController::Keyboard, EButton::Right), EKeyCode::L);
  EXPECT_EQ(manager->GetInputAsGesture(1, EController::TouchScreen, EButton::A), EContinuousGesture::ShortTap);
  EXPECT_TRUE(manager->GetInputAsAxis(0, EController::GamePad, EButton::Left));
  // An axis has no default to fall back on, so a bad one gives an empty result. The four edited
  // cases break one rule each: a missing sign, a name that is no string, a sign that is no
  // integer, and a third element.
  EXPECT_FALSE(manager->GetInputAsAxis(0, EController::GamePad, EButton::Right));
  EXPECT_FALSE(manager->GetInputAsAxis(0, EController::GamePad, EButton::Up));
  EXPECT_FALSE(manager->GetInputAsAxis(0, EController::GamePad, EButton::Down));
  EXPECT_FALSE(manager->GetInputAsAxis(0, EController::GamePad, EButton::A));
  EXPECT_FALSE(manager->GetInputAsAxis(0, EController::GamePad, EButton::B));  // a key code
  // One message for each refused read, in the order of the calls: four controllers, two key codes,
  // one gesture and five axes. The two valid reads, controller 4 and axis Left, add none. Lists
  // and tables are shown by their type name, not their contents.
  EXPECT_THAT(
      Errors(),
      ElementsAre("ControllerManager.GetController() failed - 0-Controller holds 'abc', not a controller kind from 0 "
                  "to 3; giving TouchScreen",
                  "ControllerManager.GetController() failed - 1-Controller holds '7', not a controller kind from 0 to "
                  "3; giving TouchScreen",
                  "ControllerManager.GetController() failed - 2-Controller holds '-1', not a controller kind from 0 "
                  "to 3; giving TouchScreen",
                  "ControllerManager.GetController() failed - 3-Controller holds '1', not a controller kind from 0 to "
                  "3; giving TouchScreen",
                  "ControllerManager.GetInputAsKeyCode() failed - 0-Keyboard-Left-Key holds 'abc', not a key code; "
                  "giving the default",
                  "ControllerManager.GetInputAsKeyCode() failed - 0-Keyboard-Right-Key holds "
                  "'System.Collections.ArrayList', not a key code; giving the default",
                  "ControllerManager.GetInputAsGesture() failed - 1-TouchScreen-A-Key holds "
                  "'System.Collections.Hashtable', not a gesture; giving the default",
                  "ControllerManager.GetInputAsAxis() failed - 0-GamePad-Right-Key holds "
                  "'System.Collections.ArrayList', not an axis [name, sign]",
                  "ControllerManager.GetInputAsAxis() failed - 0-GamePad-Up-Key holds "
                  "'System.Collections.ArrayList', not an axis [name, sign]",
                  "ControllerManager.GetInputAsAxis() failed - 0-GamePad-Down-Key holds "
                  "'System.Collections.ArrayList', not an axis [name, sign]",
                  "ControllerManager.GetInputAsAxis() failed - 0-GamePad-A-Key holds "
                  "'System.Collections.ArrayList', not an axis [name, sign]",
                  "ControllerManager.GetInputAsAxis() failed - 0-GamePad-B-Key holds '351', not an axis [name, "
                  "sign]"));
}

TEST_F(ControllerManagerTest, TheDefaultTableIsReachedOnlyInsideItsBounds) {
  Start();
  Headless::ClearConsole();
  struct Case {
    int player;
    EController ctrl;
    EButton btn;
    std::string shown;
  };
  // Each case puts one argument out of range and keeps the other two valid. Players 16 and -1 lie
  // just outside 0 to 15, Count is the first value past the real members, and a value without a
  // name, such as -2 or 40, is printed as its number.
  const Case cases[] = {{16, EController::Keyboard, EButton::Left, "player 16, Keyboard, Left"},
                        {-1, EController::GamePad, EButton::A, "player -1, GamePad, A"},
                        {0, EController::Count, EButton::Left, "player 0, Count, Left"},
                        {0, static_cast<EController>(-2), EButton::Left, "player 0, -2, Left"},
                        {0, EController::Keyboard, EButton::Count, "player 0, Keyboard, Count"},
                        {15, EController::TouchScreen, static_cast<EButton>(40), "player 15, TouchScreen, 40"}};
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // The refused write must leave nothing behind: reading the same place gives null and not 99.
    // Each call reports on its own, so a case adds two messages, first for the setter and then for
    // the getter.
    manager->SetDefaultInputData(c.player, c.ctrl, c.btn, Value(99));
    EXPECT_TRUE(manager->GetDefaultInputData(c.player, c.ctrl, c.btn).IsNull());
    expected.push_back("ControllerManager.SetDefaultInputData() failed - " + c.shown +
                       " is outside the default bindings");
    expected.push_back("ControllerManager.GetDefaultInputData() failed - " + c.shown +
                       " is outside the default bindings");
  }
  EXPECT_EQ(Errors(), expected);
  // Inside: an enumeration member is kept as its integer.
  manager->SetDefaultInputData(15, EController::TouchScreen, EButton::Start, Value(EContinuousGesture::UpMove));
  // Player 15, TouchScreen and Start are the highest valid positions, so this also shows that the
  // bounds include the last cell.
  EXPECT_EQ(manager->GetDefaultInputData(15, EController::TouchScreen, EButton::Start), Value(4));
}

TEST_F(ControllerManagerTest, KeysOfPlayersTheSaveDoesNotDeclareAreReportedByTheSave) {
  Start();
  Headless::ClearConsole();
  // Player 16 has no key in the save, so the getter falls back to the platform's default
  // controller, Keyboard on the desktop that Start picks.
  EXPECT_EQ(manager->GetController(16), EController::Keyboard);
  // The default table has no row for such a player either, so a key code or gesture ends as None
  // and an axis as an empty result.
  EXPECT_EQ(manager->GetInputAsKeyCode(16, EController::Keyboard, EButton::Left), EKeyCode::None);
  EXPECT_EQ(manager->GetInputAsGesture(-1, EController::TouchScreen, EButton::Left), EContinuousGesture::None);
  EXPECT_FALSE(manager->GetInputAsAxis(16, EController::GamePad, EButton::Left));
  manager->SetController(16, EController::GamePad);
  // Count is refused by the manager itself before it reaches the save, so player 0 keeps Keyboard
  // and the message has another origin than the five above it.
  manager->SetController(0, EController::Count);
  EXPECT_EQ(manager->GetController(0), EController::Keyboard);
  EXPECT_THAT(Errors(), ElementsAre("SaveFile.SaveTable does not contain key: 16-Controller",
                                    "SaveFile.SaveTable does not contain key: 16-Keyboard-Left-Key",
                                    "SaveFile.SaveTable does not contain key: -1-TouchScreen-Left-Key",
                                    "SaveFile.SaveTable does not contain key: 16-GamePad-Left-Key",
                                    "SaveFile.SaveTable does not contain key: 16-Controller",
                                    "ControllerManager.SetController() failed - Count is no controller kind"));
}

TEST_F(ControllerManagerTest, KeysAndAxesAreNamedFromTheirParts) {
  // Save keys use the player number as it is, from 0, while axis names add one: player 15 gives
  // "15-Controller" but "TriggersR_16".
  EXPECT_EQ(ControllerManager::GetSaveKey(0, EController::Keyboard, EButton::Left), "0-Keyboard-Left-Key");
  EXPECT_EQ(ControllerManager::GetSaveKey(12, EController::ArcadeStick, EButton::Start), "12-ArcadeStick-Start-Key");
  EXPECT_EQ(ControllerManager::GetSaveAxis(3, EController::GamePad, EButton::B), "3-GamePad-B-Axis");
  EXPECT_EQ(ControllerManager::GetControllerSaveKey(15), "15-Controller");
  EXPECT_EQ(ControllerManager::GetAxisName(EAxis::L_XAxis, 0), "L_XAxis_1");
  EXPECT_EQ(ControllerManager::GetAxisName(EAxis::TriggersR, 15), "TriggersR_16");
}

TEST_F(ControllerManagerTest, TheManagerHasItsSceneObjectUntilItsShutdownDestroysItAtOnce) {
  Start();
  const Platform::ObjectRef object = RQTools::Finder::FindRoot("ControllerManager");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->Parent()->Name(), "CoreSystems");
  manager->Shutdown();
  // The reference does not keep the object alive and turns false once it is destroyed. Checking it
  // straight after Shutdown shows that the destruction does not wait for a later frame.
  EXPECT_FALSE(object);
  EXPECT_FALSE(Platform::Scene::Find("ControllerManager"));
  manager->Shutdown();  // nothing more
}

TEST_F(ControllerManagerTest, CreatedOutsideTheTablesTheManagerWarnsAndRegistersItself) {
  // Removes the entry SetUp registered, so the direct call below finds no creator for its type.
  RQTools::SingletonConstructor::SetBuiltInCreators({});
  EXPECT_FALSE(RQTools::SingletonConstructor::ContainsConstructor(RQTools::Type::Of<ControllerManager>()));
  // The call warns but still returns a working object and adds the type to the constructors, which
  // the last check confirms.
  const auto made = ControllerManager::CreateInstance();
  EXPECT_TRUE(made);
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("ControllerManager.CreateInstance() was called without being defined in SingletonCreator "
                          "tables. This function is not meant to be used directly!"));
  EXPECT_TRUE(RQTools::SingletonConstructor::ContainsConstructor(RQTools::Type::Of<ControllerManager>()));
}

TEST_F(ControllerManagerTest, OnlyEnabledControllersAreUpdatedInRegistrationOrder) {
  Start();
  const auto first = MakeProbe("first");
  const auto second = MakeProbe("second");
  // The flag differs between the two registrations, yet neither probe is updated before it is
  // enabled, and the flag does not change the order seen below.
  manager->RegisterController(first, true);
  manager->RegisterController(second, false);
  manager->Update();
  EXPECT_THAT(log, IsEmpty());  // controllers start disabled
  // The second probe is enabled first on purpose: the hooks follow the order of enabling, but the
  // updates still run first, then second.
  second->SetEnabled(true);
  second->SetEnabled(true);  // no change: no hook
  first->SetEnabled(true);
  manager->Update();
  first->SetEnabled(false);
  manager->Update();
  EXPECT_THAT(log, ElementsAre("second.OnEnable", "first.OnEnable", "first.Update", "second.Update",
                               "first.OnDisable", "second.Update"));
  log.clear();
  // Unregistering shuts the controller down. The probe is still enabled at this point, yet it gets
  // Shutdown alone and no OnDisable.
  manager->UnRegisterController(second);
  EXPECT_THAT(log, ElementsAre("second.Shutdown"));
  EXPECT_EQ(manager->Controllers(), (std::vector<std::shared_ptr<Controller>>{first}));
}

TEST_F(ControllerManagerTest, AControllerMayUnregisterItselfDuringTheUpdate) {
  Start();
  const auto leaving = MakeProbe("leaving");
  const auto staying = MakeProbe("staying");
  // Captures by reference; a copy of the shared pointer inside the probe's own callback would make
  // the probe keep itself alive.
  leaving->onUpdate = [&] { manager->UnRegisterController(leaving); };
  manager->RegisterController(leaving, true);
  manager->RegisterController(staying, true);
  leaving->SetEnabled(true);
  staying->SetEnabled(true);
  // In the first pass the probe removes itself while the manager is walking its controllers, and
  // the one behind it must still get its update in that same pass. The second pass reaches staying
  // alone.
  manager->Update();
  manager->Update();
  EXPECT_THAT(log, ElementsAre("leaving.OnEnable", "staying.OnEnable", "leaving.Update", "leaving.Shutdown",
                               "staying.Update", "staying.Update"));
  EXPECT_EQ(manager->Controllers().size(), 1u);
  // A null controller is reported and refused, so later updates have no empty entry to trip over.
  manager->RegisterController(nullptr, true);
  EXPECT_THAT(Errors(), ElementsAre("ControllerManager.RegisterController.ctrl is invalid"));
}

TEST_F(ControllerManagerTest, ListenersAreCalledInOrderAndMayLeaveDuringTheCall) {
  const auto controller = RQTools::MakeRQ<Probe>();
  std::vector<std::string> calls;
  const Value jump("Jump");
  // This listener is removed by the token it gets back, the next one by its owner. Both ways work
  // on the same action.
  const auto firstToken = controller->RegisterListener(jump, [&](std::span<const Value> args) {
    calls.push_back("first " + (args.empty() ? std::string() : args[0].ToString()));
  });
  // Its address alone identifies the listener; the value is never read.
  int owner = 0;
  controller->RegisterListener(jump, &owner, [&](std::span<const Value>) {
    calls.push_back("second");
    controller->UnRegisterListener(jump, &owner);  // leaves during the call
  });
  controller->RegisterListener(Value(EButton::A), [&](std::span<const Value>) { calls.push_back("A"); });
  // Both listeners run in the order they were registered. The second leaves during this call, so
  // firing again reaches just the first, which gives "first 3", "second" and "first 4".
  controller->Fire(jump, {Value(3)});
  controller->Fire(jump, {Value(4)});
  controller->UnRegisterListener(jump, firstToken);
  // With the token's listener gone as well, nobody hears the action; firing it, or one that was
  // never registered, does nothing.
  controller->Fire(jump);
  controller->Fire(Value("Unknown"));
  controller->Fire(Value(EButton::A));
  controller->Fire(Value(static_cast<int>(EButton::A)));  // another reference than the member
  EXPECT_THAT(calls, ElementsAre("first 3", "second", "first 4", "A"));
}

TEST_F(ControllerManagerTest, ANullActionIsRefusedByTheListenerOperations) {
  const auto controller = RQTools::MakeRQ<Probe>();
  // A refused registration returns token 0.
  EXPECT_EQ(controller->RegisterListener(Value(), [](std::span<const Value>) {}), 0u);
  // The null action is reported before the token matters, so any token would do here.
  controller->UnRegisterListener(Value(), Controller::Token{1});
  EXPECT_THAT(Errors(), ElementsAre("Controller.RegisterListener.action is invalid",
                                    "Controller.UnRegisterListener.action is invalid"));
  // A fresh controller belongs to no player, shown as -1, and starts disabled; the refused calls
  // leave that unchanged.
  EXPECT_EQ(controller->PlayerId(), -1);
  EXPECT_FALSE(controller->Enabled());
}

}  // namespace
