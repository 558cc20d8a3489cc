// The debug settings: their defaults when the scene has none (one warning per kind), the editor's
// share in EasyCheat, the content fields (names and numbers of enumeration members, refused values)
// and clones.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/DC_Editor.h"
#include "game/data/DC_Launcher.h"
#include "game/data/DC_Log.h"
#include "game/data/DC_Modifier.h"
#include "game/data/EMap.h"
#include "platform/content/ScriptTypes.h"
#include "platform/headless/Headless.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/core/managers/Finder.h"

namespace {

using DEZuri::DC_Editor;
using DEZuri::DC_Launcher;
using DEZuri::DC_Log;
using DEZuri::DC_Modifier;
using DEZuri::EMap;
using DEZuri::EStartState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

using DebugSettingsTest = RQTest::GameTest;

TEST_F(DebugSettingsTest, MissingLaunchSettingsAreAddedWithTheirDefaultsAndOneWarning) {
  // The scene holds no settings object, so this first read adds the component with its defaults
  // and logs the warning. The reads after it find that component, which is why six of them leave
  // one warning.
  EXPECT_EQ(DC_Launcher::StartState(), EStartState::Game);
  EXPECT_EQ(DC_Launcher::LevelToLoad(), EMap::MapMenu);
  EXPECT_FALSE(DC_Launcher::CheatMagnifyingGlass());
  EXPECT_FALSE(DC_Launcher::EasyCheat());
  EXPECT_FALSE(DC_Launcher::PreventRandomInteractiveFX());
  EXPECT_FALSE(DC_Launcher::Airport());

  EXPECT_THAT(RQTest::Messages("Warning"), ElementsAre("Missing DebugComponent 'DEZuri.DC_Launcher'"));
  // The added component sits on the root object CoreSystems, where later reads and other code can
  // find it.
  EXPECT_TRUE(RQTools::Finder::FindRoot("CoreSystems")->GetScript<DC_Launcher>());
}

TEST_F(DebugSettingsTest, EveryLogSwitchHasItsDefault) {
  struct Switch {
    const char* name;
    // Takes the address of the static getter, so one loop can read the whole table and name the
    // switch that failed.
    std::function<bool()> read;
    bool on;
  };
  // Errors, warnings and the FSM dump are on and the rest are off. A new switch needs a row here,
  // since both loops below check what the table lists.
  const std::vector<Switch> switches = {
      {"ErrorLogEnabled", &DC_Log::ErrorLogEnabled, true},
      {"WarningLogEnabled", &DC_Log::WarningLogEnabled, true},
      {"DebugLogEnabled", &DC_Log::DebugLogEnabled, false},
      {"ObjectLogEnabled", &DC_Log::ObjectLogEnabled, false},
      {"InfoLogEnabled", &DC_Log::InfoLogEnabled, false},
      {"DeviceLogEnabled", &DC_Log::DeviceLogEnabled, false},
      {"ClientLogEnabled", &DC_Log::ClientLogEnabled, false},
      {"NetLogEnabled", &DC_Log::NetLogEnabled, false},
      {"NotifierLogEnabled", &DC_Log::NotifierLogEnabled, false},
      {"RequestLogEnabled", &DC_Log::RequestLogEnabled, false},
      {"ContextLogEnabled", &DC_Log::ContextLogEnabled, false},
      {"MusicLogEnabled", &DC_Log::MusicLogEnabled, false},
      {"DownloadLogEnabled", &DC_Log::DownloadLogEnabled, false},
      {"SoundPlayerLogEnabled", &DC_Log::SoundPlayerLogEnabled, false},
      {"FSMLogEnabled", &DC_Log::FSMLogEnabled, false},
      {"FSMStateLogEnabled", &DC_Log::FSMStateLogEnabled, false},
      {"FSMDumpLogEnabled", &DC_Log::FSMDumpLogEnabled, true},
      {"BatteryLogEnabled", &DC_Log::BatteryLogEnabled, false},
      {"DurazadLogEnabled", &DC_Log::DurazadLogEnabled, false},
      {"AdsLogEnabled", &DC_Log::AdsLogEnabled, false},
      {"AnalyticsLogEnabled", &DC_Log::AnalyticsLogEnabled, false},
      {"InAppLogEnabled", &DC_Log::InAppLogEnabled, false},
  };
  for (const Switch& s : switches)
    EXPECT_EQ(s.read(), s.on) << s.name;
  EXPECT_THAT(RQTest::Messages("Warning"), ElementsAre("Missing DebugComponent 'DEZuri.DC_Log'"));

  // Each is a content field of its own name.
  const auto type = Platform::ScriptTypes::Find("DEZuri.DC_Log");
  // Asserted because the loop below goes through type, and a failed lookup would leave nothing to
  // ask.
  ASSERT_TRUE(type);
  // Content refers to a field by its text name, so renaming a member breaks stored settings. The
  // check ties the prefix m_ plus the getter's name to the registered field.
  for (const Switch& s : switches)
    EXPECT_TRUE(type->HasField(std::string("m_") + s.name)) << s.name;
}

TEST_F(DebugSettingsTest, EditorAndModifierDefaultsAndSetters) {
  EXPECT_FALSE(DC_Editor::ClearConsoleLogs());
  EXPECT_FALSE(DC_Editor::SimulateSmartPhone());
  // The setter works on the component that the first read added, so the value is there for the
  // next read.
  DC_Editor::SetClearConsoleLogs(true);
  EXPECT_TRUE(DC_Editor::ClearConsoleLogs());

  EXPECT_EQ(DC_Modifier::Float1(), 0.0f);
  EXPECT_EQ(DC_Modifier::Float2(), 0.0f);
  EXPECT_EQ(DC_Modifier::Float3(), 0.0f);
  EXPECT_EQ(DC_Modifier::Vector3(), Platform::Vector3::Zero);
  EXPECT_THAT(DC_Modifier::Strings(), IsEmpty());
  DC_Modifier::SetFloat2(1.5f);
  DC_Modifier::SetVector3({1, 2, 3});
  DC_Modifier::SetStrings({"a", "b"});
  EXPECT_EQ(DC_Modifier::Float2(), 1.5f);
  EXPECT_EQ(DC_Modifier::Vector3(), (Platform::Vector3{1, 2, 3}));
  EXPECT_THAT(DC_Modifier::Strings(), ElementsAre("a", "b"));

  // One warning for each kind, in the order of first use: the editor's settings are read before
  // the modifier's. The setters add no further one.
  EXPECT_THAT(RQTest::Messages("Warning"), ElementsAre("Missing DebugComponent 'DEZuri.DC_Editor'",
                                                       "Missing DebugComponent 'DEZuri.DC_Modifier'"));
}

TEST_F(DebugSettingsTest, EasyCheatIsTheSwitchOrTheEditor) {
  const Platform::ObjectRef settings = Platform::Scene::CreateObject("Settings");
  // The settings are placed in the scene before the first read, so no default component is added
  // and the list of warnings stays empty to the end.
  Platform::ScriptTypes::AddByName(settings, "DEZuri.DC_Launcher", {{"m_EasyCheat", false}});
  EXPECT_FALSE(DC_Launcher::EasyCheat());
  Headless::SetEditor(true);
  // The switch is still off here, so this answer comes from the editor alone.
  EXPECT_TRUE(DC_Launcher::EasyCheat());
  Headless::SetEditor(false);
  // Sets the field on the live component by its content name, with the editor off again, so that
  // the switch alone decides the next read.
  Platform::ScriptTypes::Find("DEZuri.DC_Launcher")->SetField(*settings->GetScript<DC_Launcher>(), "m_EasyCheat", true);
  EXPECT_TRUE(DC_Launcher::EasyCheat());
  EXPECT_THAT(RQTest::Messages("Warning"), IsEmpty());
}

TEST_F(DebugSettingsTest, ContentSetsEnumerationFieldsByNameOrNumber) {
  const Platform::ObjectRef settings = Platform::Scene::CreateObject("Settings");
  // The start state is given as a number and the map as a name, the two forms an enumeration field
  // takes from content; 0 stands for Game.
  Platform::ScriptTypes::AddByName(settings, "DEZuri.DC_Launcher",
                                   {{"m_StartState", std::int64_t{0}},
                                    {"m_LevelToLoad", std::string("VieuxPort")},
                                    {"m_CheatMagnifyingGlass", true},
                                    {"m_PreventRandomInteractiveFX", true},
                                    {"m_Airport", true}});
  EXPECT_EQ(DC_Launcher::StartState(), EStartState::Game);
  EXPECT_EQ(DC_Launcher::LevelToLoad(), EMap::VieuxPort);
  EXPECT_TRUE(DC_Launcher::CheatMagnifyingGlass());
  EXPECT_TRUE(DC_Launcher::PreventRandomInteractiveFX());
  EXPECT_TRUE(DC_Launcher::Airport());

  const auto type = Platform::ScriptTypes::Find("DEZuri.DC_Launcher");
  DC_Launcher& launcher = *settings->GetScript<DC_Launcher>();
  struct Case {
    Platform::FieldValue value;
    bool taken;
    // The map expected after the attempt, whether the value was taken or not.
    EMap read;
  };
  // The cases run in order on one component, so a refused value has to leave the Count set by the
  // second case. The number 13 is taken but 14 and -1 are not, an unknown name is refused, and so
  // are a floating-point value and a bool, even though 1.0 and true could be turned into a number.
  const std::vector<Case> cases = {
      {std::int64_t{13}, true, EMap::InteractiveTester}, {std::string("Count"), true, EMap::Count},
      {std::string("Nowhere"), false, EMap::Count},     {std::string("airport"), false, EMap::Count},
      {std::int64_t{14}, false, EMap::Count},           {std::int64_t{-1}, false, EMap::Count},
      {1.0, false, EMap::Count},                        {true, false, EMap::Count},
  };
  for (const Case& c : cases) {
    // The message gives the index of the alternative held, which tells a refused number from a
    // refused name or bool.
    EXPECT_EQ(type->SetField(launcher, "m_LevelToLoad", c.value), c.taken) << c.value.index();
    EXPECT_EQ(DC_Launcher::LevelToLoad(), c.read) << c.value.index();
  }
}

TEST_F(DebugSettingsTest, AClonedSettingsObjectCarriesItsFields) {
  const Platform::ObjectRef settings = Platform::Scene::CreateObject("Settings");
  Platform::ScriptTypes::AddByName(settings, "DEZuri.DC_Log", {{"m_DebugLogEnabled", true}, {"m_ErrorLogEnabled", false}});
  // The value 2.5 is given as a double while the getter is compared with a float; it is exact in
  // both, so plain equality holds below.
  Platform::ScriptTypes::AddByName(settings, "DEZuri.DC_Modifier", {{"m_Float3", 2.5},
                                    {"m_Vector3", Platform::Vector3{1, 0, 0}},
                                    {"m_Strings", std::vector<std::string>{"a", "b"}}});
  const Platform::ObjectRef copy = Platform::Scene::Instantiate(settings);
  // With the original gone at once, the values read below can come from the copy alone.
  Platform::Scene::DestroyImmediate(settings);

  EXPECT_TRUE(DC_Log::DebugLogEnabled());  // the clone woke last and is the instance now
  EXPECT_FALSE(DC_Log::ErrorLogEnabled());
  EXPECT_EQ(DC_Modifier::Float3(), 2.5f);
  EXPECT_EQ(DC_Modifier::Vector3(), (Platform::Vector3{1, 0, 0}));
  EXPECT_EQ(DC_Modifier::Strings(), (std::vector<std::string>{"a", "b"}));
  // Compares the objects by id, as equal field values alone would not show which object carries
  // the component.
  EXPECT_EQ(DC_Log::Inst()->GameObject().Id(), copy.Id());
  // An empty list shows that the reads found the copy's components and did not fall back on added
  // defaults.
  EXPECT_THAT(RQTest::Messages("Warning"), IsEmpty());
}

}  // namespace
