// A sprite's picture from content: named by resource path in the sprite asset, read neither at the
// sprite's load nor at a scene's build but at the first Texture(), once; a path that holds no picture
// (none there, or a damaged file) is one error line and no texture; a texture given in code stays.

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Color32;
using Platform::Resources;
using Platform::Scene;
using Platform::Texture2D;
using Platform::UI::Sprite;
using ::testing::ElementsAre;

class SpriteTextureTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    m_Folder = Platform::Application::TemporaryCachePath() + "/content";
    Platform::Files::CreateDirectories(m_Folder);
  }

  // A PNG of a w x h picture in one colour.
  void WritePicture(const std::string& relativePath, int w, int h, Color32 colour) const {
    Texture2D texture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) texture.SetPixel(x, y, colour);
    Platform::Files::WriteAllBytes(m_Folder + "/" + relativePath, texture.EncodeToPNG());
  }
  void WriteSprite(const std::string& relativePath, const std::string& texturePath) const {
    Platform::Files::WriteAllText(m_Folder + "/" + relativePath,
                                  R"({"type": "Platform.UI.Sprite", "fields": {"m_Size": {"vector2": [4, 2]},
                                      "m_Texture": {"string": ")" + texturePath + R"("}}})");
  }

  static std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    for (const auto& entry : EntriesAt(Platform::ELogLevel::Error)) texts.push_back(entry.Text);
    return texts;
  }

  std::string m_Folder;
};

TEST_F(SpriteTextureTest, ASceneBuildsItsSpritesWithoutReadingThePictureThatTheFirstTextureReads) {
  WritePicture("Pictures/UI/Star.png", 4, 2, Color32{200, 10, 10, 255});
  WriteSprite("UI/Star.asset.json", "Pictures/UI/Star");
  Platform::Files::WriteAllText(m_Folder + "/Maps/Sky.scene.json", R"({"roots": [{"name": "Star", "scripts": [
    {"type": "Platform.SpriteRenderer", "fields": {"m_Sprite": {"string": "UI/Star"}}}]}]})");
  EXPECT_EQ(Platform::ContentFolder::Mount(m_Folder).Indexed, 3);
  Scene::Load("Sky");
  Platform::Headless::Step(1);
  const Platform::ObjectRef star = Scene::Find("Star");
  ASSERT_TRUE(star);
  const auto sprite = star->GetScript<Platform::SpriteRenderer>()->GetSprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite, Resources::Load<Sprite>("UI/Star"));
  EXPECT_EQ(sprite->TexturePath(), "Pictures/UI/Star");
  // The scene built and its sprite read, the picture is not yet: redrawn now, the first Texture()
  // reads it as it is then.
  WritePicture("Pictures/UI/Star.png", 3, 1, Color32{0, 0, 250, 128});
  const std::shared_ptr<const Texture2D> texture = sprite->Texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->GetPixel(2, 0), (Color32{0, 0, 250, 128}));
  // Once: the same texture again, from the sprite and at its path, without the file.
  std::filesystem::remove_all(m_Folder);
  EXPECT_EQ(sprite->Texture(), texture);
  EXPECT_EQ(Resources::Load<Texture2D>("Pictures/UI/Star"), texture);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SpriteTextureTest, APathThatHoldsNoPictureIsOneLineAtTheFirstTextureAndNoTexture) {
  Platform::Files::WriteAllText(m_Folder + "/Pictures/Cut.png", "\x89PNG\r\n\x1a\n cut short");
  WriteSprite("Sprites/Cut.asset.json", "Pictures/Cut");
  WriteSprite("Sprites/Missing.asset.json", "Pictures/Nowhere");
  Platform::Files::WriteAllText(m_Folder + "/Pictures/Words.txt", "a text, not a picture");
  WriteSprite("Sprites/Words.asset.json", "Pictures/Words");
  Platform::ContentFolder::Mount(m_Folder);
  const auto cut = Resources::Load<Sprite>("Sprites/Cut");
  const auto missing = Resources::Load<Sprite>("Sprites/Missing");
  const auto words = Resources::Load<Sprite>("Sprites/Words");
  ASSERT_TRUE(cut && missing && words);
  EXPECT_TRUE(Errors().empty()) << "loading the sprites reads no picture";
  EXPECT_FALSE(cut->Texture());
  EXPECT_FALSE(missing->Texture());
  EXPECT_FALSE(words->Texture());
  const std::string noPicture = "' is no picture; the sprite has no texture";
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("'Pictures/Cut.png' is refused: "));
  EXPECT_EQ(errors[1], "Sprite 'Cut': its texture 'Pictures/Cut" + noPicture);
  EXPECT_EQ(errors[2], "Sprite 'Missing': its texture 'Pictures/Nowhere" + noPicture);
  EXPECT_EQ(errors[3], "Sprite 'Words': its texture 'Pictures/Words" + noPicture);
  // Each fault is told once: later calls give the same empty texture silently.
  EXPECT_FALSE(cut->Texture());
  EXPECT_FALSE(missing->Texture());
  EXPECT_EQ(Errors().size(), 4u);
}

TEST_F(SpriteTextureTest, ATextureGivenInCodeStaysAndSettingAPathLoadsThePicture) {
  auto given = std::make_shared<const Texture2D>(2, 2, "Given");
  Sprite sprite("Face", {2, 2}, given);
  EXPECT_EQ(sprite.Texture(), given);
  EXPECT_EQ(sprite.TexturePath(), "");
  auto registered = std::make_shared<Texture2D>(1, 1, "Registered");
  Resources::Register("Pictures/Face", registered);
  sprite.SetTexturePath("Pictures/Face");
  EXPECT_EQ(sprite.Texture(), registered);
  EXPECT_THAT(Errors(), ElementsAre());
}

}  // namespace
}  // namespace PlatformTests
