// The game booted as the program boots it, on its own content folder: the scene "Boot" starts the
// application object, which reaches the map menu under "Canvas" while the screen fades from black;
// then the main menu driven by the interface test driver.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shell/BlackFader.h"
#include "game/shell/BootWatch.h"
#include "game/shell/Main.h"
#include "platform/content/ContentFolder.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/data/sheet/TBLAsset.h"
#include "toolkit/frame/input/ControllerManager.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/frame/ui/UIScriptTypes.h"
#include "toolkit/sound/MusicManager.h"
#include "toolkit/sound/SoundManager.h"

namespace RQTest {
namespace {

using Platform::ObjectRef;
using Platform::Scene;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr float c_Frame = 1.0f / 30.0f;
constexpr int c_MapMenuBound = 300;

class BootTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The program's start-up registrations (app/main.cpp), before the content is mounted.
    using RQTools::Type;
    RQTools::SingletonConstructor::SetBuiltInCreators({
        {Type::Of<RQTools::AssetManager>(), &RQTools::AssetManager::CreateInstance},
        {Type::Of<RQTools::ControllerManager>(), &RQTools::ControllerManager::CreateInstance},
        {Type::Of<RQTools::Durazad>(), &RQTools::Durazad::CreateInstance},
        {Type::Of<RQTools::SoundManager>(), &RQTools::SoundManager::CreateInstance},
        {Type::Of<RQTools::MusicManager>(), &RQTools::MusicManager::CreateInstance},
        {Type::Of<RQTools::Context::ContextManager>(), &RQTools::Context::ContextManager::CreateInstance},
    });
    RQTools::UIScriptTypes::Register();
    RQTools::TBLAsset::RegisterReader();
    const Platform::ContentFolder::MountReport report = Platform::ContentFolder::Mount(RQ_GAME_CONTENT);
    ASSERT_EQ(report.Refused, 0);
    // After the fresh-process reset, which drops the machines' listeners.
    watch = std::make_unique<DEZuri::BootWatch>();
  }
  void TearDown() override {
    watch.reset();
    GameTest::TearDown();
  }

  // Loads "Boot" and steps frames until the map menu's state is entered, then one frame more.
  void BootToMapMenu() {
    Scene::Load(std::string(Scene::c_BootSceneName));
    for (int frame = 0; frame < c_MapMenuBound && !watch->MainMenuReached(); ++frame)
      Step();
    ASSERT_TRUE(watch->MainMenuReached()) << "the map menu was not reached";
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Platform::Headless::Step(1, c_Frame);
      watch->Look();
    }
  }

  static std::vector<std::string> CanvasChildren() {
    std::vector<std::string> names;
    const ObjectRef canvas = Scene::Find("Canvas");
    if (!canvas) return names;
    for (const ObjectRef& child : canvas->Children())
      names.push_back(child->Name());
    return names;
  }
  static std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) lines.push_back(entry.Text);
    return lines;
  }

  std::unique_ptr<DEZuri::BootWatch> watch;
};

TEST_F(BootTest, BootTakesTheSavedLanguageAndTheLogDefaultsAndReportsTheRevisionAndMarket) {
  Platform::Headless::SetSystemLanguage(Platform::ESystemLanguage::English);
  PutSave("MainSave", R"({"FileRevision":{"Rev":0,"Value":2},"LN":{"Rev":0,"Value":"French"}})");
  BootToMapMenu();

  EXPECT_EQ(RQTools::Localization::GetLanguage(), "French");
  EXPECT_EQ(RQTools::RQLog::ProjectName(), "DEZuri ");
  for (const char* on : {"Error", "Errors", "Warning", "Warnings", "FSMDump", "Game", "Save"})
    EXPECT_TRUE(RQTools::RQLog::IsLogTypeEnabled(on)) << on;
  EXPECT_FALSE(RQTools::RQLog::IsLogTypeEnabled("Debug"));

  const ObjectRef core = Scene::Find("CoreSystems");
  ASSERT_TRUE(core);
  std::vector<std::string> managers;
  for (const ObjectRef& child : core->Children())
    managers.push_back(child->Name());
  EXPECT_THAT(managers, Contains("ContextManager"));

  const auto& sent = Platform::Headless::EngineAnalytics()->Calls();
  EXPECT_THAT(sent, Contains(StartsWith("Custom Revision Revision=")));
  EXPECT_THAT(sent, Contains("Custom Market Market=Default"));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, BootGoesThroughLoadingToTheMapMenuUnderTheCanvasFadingFromBlack) {
  BootToMapMenu();

  EXPECT_THAT(watch->Entered(), ElementsAre("Application/GameAppState - EAppState.Game",
                                           "Game/LoadingState - EGameState.Loading",
                                           "Game/MainMenuState - EAppState.MainMenu"));
  EXPECT_EQ(Scene::ActiveSceneName(), "MapMenu");
  EXPECT_THAT(CanvasChildren(), Contains("MainMenu"));
  ASSERT_TRUE(DEZuri::BlackFader::Fader());
  EXPECT_TRUE(DEZuri::BlackFader::Fader()->ActiveSelf()) << "the map menu's first frame is still black";
  EXPECT_EQ(DEZuri::BlackFader::Fade(), DEZuri::BlackFader::EFade::Out);

  Step(90);
  EXPECT_FALSE(DEZuri::BlackFader::IsFading());
  EXPECT_FALSE(DEZuri::BlackFader::Fader()->ActiveSelf()) << "the fade from black hides the fader";
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

}  // namespace
}  // namespace RQTest
