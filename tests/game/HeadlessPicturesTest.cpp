// The headless game pays nothing for pixels: booted on a copy of its content folder to the map menu
// and played into a map and back, it has read none of the sprites' pictures (taken away then, every
// one of them is still to be read, and each fails as its first load does).

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentFolder.h"
#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"

namespace RQTest {
namespace {

namespace fs = std::filesystem;
using Platform::Scene;

constexpr float c_Frame = 1.0f / 30.0f;
constexpr int c_Bound = 300;

class HeadlessPicturesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    DEZuri::RegisterAll();
    m_Folder = Platform::Application::TemporaryCachePath() + "/content";
    fs::copy(RQ_GAME_CONTENT, m_Folder, fs::copy_options::recursive);
    ASSERT_EQ(Platform::ContentFolder::Mount(m_Folder).Refused, 0);
    m_Watch = std::make_unique<DEZuri::BootWatch>();
  }
  void TearDown() override {
    m_Watch.reset();
    GameTest::TearDown();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Platform::Headless::Step(1, c_Frame);
      m_Watch->Look();
    }
  }
  bool StepUntilScene(const std::string& name) {
    for (int frame = 0; frame < c_Bound && Scene::ActiveSceneName() != name; ++frame) Step();
    return Scene::ActiveSceneName() == name;
  }

  std::string m_Folder;
  std::unique_ptr<DEZuri::BootWatch> m_Watch;
};

TEST_F(HeadlessPicturesTest, BootAndPlayReadNoPicture) {
  Scene::Load(std::string(Scene::c_BootSceneName));
  for (int frame = 0; frame < c_Bound && !m_Watch->MainMenuReached(); ++frame) Step();
  ASSERT_TRUE(m_Watch->MainMenuReached());
  Step(30);
  const auto clicked = Platform::Headless::HeadlessUI::Click("PlayButton");
  ASSERT_TRUE(clicked) << clicked.Failure;
  ASSERT_TRUE(StepUntilScene("Basilique"));
  Step(60);

  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(m_Folder))
    if (entry.is_regular_file() && entry.path().extension() == Platform::ContentFile::c_PictureEnding) ++pictures;
  ASSERT_GT(pictures, 0);
  fs::remove_all(m_Folder + "/Pictures");
  Platform::Headless::ClearConsole();
  // Every file no load has read yet is read now: the pictures are among them, and none can be.
  const Platform::ContentFolder::ReadReport read = Platform::ContentFolder::ReadAll();
  EXPECT_EQ(read.Refused, pictures);
  int lines = 0;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    if (entry.Level == Platform::ELogLevel::Error) {
      EXPECT_THAT(entry.Text, ::testing::HasSubstr("': 'Pictures/")) << entry.Text;
      ++lines;
    }
  EXPECT_EQ(lines, pictures);
}

}  // namespace
}  // namespace RQTest
