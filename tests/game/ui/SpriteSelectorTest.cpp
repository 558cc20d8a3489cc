// The sprite selector: SetSprite's cases as a table (in range, out of range with and without
// disabling, colours shorter than the sprites, the same sprite again after a miss), a missing image
// reported once, and the content fields with their refusals.

#include "game/ui/SpriteSelector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "tests/game/WidgetTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using DEZuri::SpriteSelector;
using Platform::Color;
using Platform::UI::Image;
using Platform::UI::Sprite;
using ::testing::ElementsAre;

// The colour expected of the image as long as no sprite colour has reached it.
constexpr Color c_White{1, 1, 1, 1};
constexpr Color c_Red{1, 0, 0, 1};

// Puts an image and a selector on one object, with three sprites but a single colour, so index 0
// is the only one that has both. Nothing hands the image to the selector; the tests rely on it
// finding the one beside it.
class SpriteSelectorTest : public RQTest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    for (const char* name : {"A", "B", "C"})
      m_Sprites.push_back(std::make_shared<const Sprite>(name, Platform::Vector2{8, 8}));
    const ObjectRef object = Place(MakeCanvas(), "Icon", {0, 0, 10, 10});
    m_Image = object->AddScript<Image>();
    m_Selector = object->AddScript<SpriteSelector>();
    m_Selector->SetSprites(m_Sprites);
    // One colour for three sprites on purpose: indices 1 and 2 are valid sprites without a colour,
    // which the table below needs.
    m_Selector->SetSpritesColors({c_Red});
  }

  SpriteSelector::SpriteList m_Sprites;
  Platform::Ref<Image> m_Image;
  Platform::Ref<SpriteSelector> m_Selector;
};

// One call to make; a case lists its calls in order, because the outcome depends on what earlier
// calls left on the image.
struct SetSpriteCall {
  int index;
  bool disableOnError;
};
struct SetSpriteCase {
  const char* name;
  std::vector<SetSpriteCall> calls;
  int selected;
  const char* shown;  // the sprite's name, "" for none
  Color color;
  bool enabled;
};
// A miss leaves selection, sprite and colour as they were and can change just the enabled state.
// In OutOfRangeDisabling, index 0 gives A in red, then index 5 with disabling keeps 0, A and red
// but turns the image off. In AnotherSpriteKeepsTheLastColour, index 2 has no colour of its own,
// so the red set by index 0 stays.
const SetSpriteCase c_SetSpriteCases[] = {
    {"NothingYet", {}, -1, "", c_White, true},
    {"ASpriteWithItsColour", {{0, false}}, 0, "A", c_Red, true},
    // Three sprites, one colour: sprite 1 shows with the colour it had.
    {"ASpriteWithoutAColour", {{1, false}}, 1, "B", c_White, true},
    {"OutOfRangeDisabling", {{0, false}, {5, true}}, 0, "A", c_Red, false},
    {"OutOfRangeBeforeAny", {{5, true}}, -1, "", c_White, false},
    {"OutOfRangeNotDisabling", {{2, false}, {-1, false}}, 2, "C", c_White, true},
    {"AnotherSpriteKeepsTheLastColour", {{0, false}, {2, false}}, 2, "C", c_Red, true},
    // After a miss disabled the image, asking for the sprite it still holds shows it again.
    {"TheSameSpriteAfterAMiss", {{0, false}, {3, true}, {0, false}}, 0, "A", c_Red, true},
};

class SpriteSelectorSetSpriteTest : public SpriteSelectorTest, public ::testing::WithParamInterface<SetSpriteCase> {};

TEST_P(SpriteSelectorSetSpriteTest, SetSprite) {
  const SetSpriteCase& c = GetParam();
  // Each call passes blue, yet no row expects blue: a change that let this argument colour the
  // image would fail the rows that select a sprite.
  for (const SetSpriteCall& call : c.calls)
    m_Selector->SetSprite(call.index, Color{0, 0, 1, 1}, call.disableOnError);
  EXPECT_EQ(m_Selector->SelectedImage(), c.selected);
  // An image without a sprite is read as an empty name, which matches the "" in the table and
  // avoids using a null sprite.
  EXPECT_EQ(m_Image->GetSprite() ? m_Image->GetSprite()->Name() : std::string(), c.shown);
  EXPECT_EQ(m_Image->GetColor(), c.color);
  EXPECT_EQ(m_Image->Enabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteSelectorSetSpriteTest, ::testing::ValuesIn(c_SetSpriteCases),
                         RQTest::CaseName());

// Indices 0 and 1 are both in range here, so it is the missing image alone that keeps the
// selection at -1.
TEST_F(SpriteSelectorTest, WithoutAnImageItIsReportedOnceAndStaysInert) {
  const ObjectRef bare = Place(MakeCanvas(), "Bare", {0, 0, 10, 10});
  auto selector = bare->AddScript<SpriteSelector>();
  selector->SetSprites(m_Sprites);
  // Drops what the set-up logged, so the count below covers just the two calls that follow.
  Platform::Headless::ClearConsole();
  selector->SetSprite(0);
  selector->SetSprite(1);
  EXPECT_EQ(selector->SelectedImage(), -1);
  // ElementsAre with one matcher demands exactly one message, so the second SetSprite must stay
  // silent.
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(::testing::HasSubstr("ImageSelector.Image is invalid")));
}

TEST_F(SpriteSelectorTest, HexColoursParseInBothLengthsAndOthersAreRefused) {
  EXPECT_EQ(SpriteSelector::ParseHexColor("#FF0000"), c_Red);
  // Eight digits carry the alpha last: 80 in hex is 128, giving 128/255, about 0.5. With six
  // digits, as above, alpha is 1. The lower-case ff shows that letter case does not matter.
  EXPECT_EQ(SpriteSelector::ParseHexColor("#00ff0080"), (Color{0, 1, 0, 128.0f / 255.0f}));
  // In order: empty, no leading #, five digits, a digit that is not hexadecimal, seven digits, and
  // a colour name.
  for (const char* bad : {"", "FF0000", "#FF000", "#GG0000", "#FF0000F", "red"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SpriteSelector::ParseHexColor(bad));
  }
}

TEST_F(SpriteSelectorTest, ContentSetsSpritesByPathAndColoursAsHexTexts) {
  // The store takes its resources as they were made; these were made here.
  Platform::Resources::Register("UI/Icons/On", std::const_pointer_cast<Sprite>(m_Sprites[0]));
  Platform::Resources::Register("UI/Icons/Off", std::const_pointer_cast<Sprite>(m_Sprites[1]));
  const ObjectRef object = Place(MakeCanvas("Other"), "Toggle", {0, 0, 10, 10});
  auto image = object->AddScript<Image>();
  // The sprites arrive as resource paths, so both must be registered before this call. The colours
  // mix the eight-digit and six-digit forms in one list.
  auto made = Platform::RefCast<SpriteSelector>(Platform::ScriptTypes::AddByName(
      object, "DEZuri.SpriteSelector",
      {{"m_Sprites", std::vector<std::string>{"UI/Icons/On", "UI/Icons/Off"}},
       {"m_SpritesColors", std::vector<std::string>{"#FF0000FF", "#0000FF"}}}));
  ASSERT_TRUE(made);
  ASSERT_EQ(made->Sprites().size(), 2u);
  made->SetSprite(1);
  // Compares pointers, not names: the image must show the very sprite registered under the path.
  EXPECT_EQ(image->GetSprite(), m_Sprites[1]);
  EXPECT_EQ(image->GetColor(), (Color{0, 0, 1, 1}));

  const auto type = Platform::ScriptTypes::Find("DEZuri.SpriteSelector");
  ASSERT_TRUE(type);
  // The first path is known and the second is not; one bad entry refuses the whole list.
  EXPECT_FALSE(type->SetField(*made, "m_Sprites", std::vector<std::string>{"UI/Icons/On", "UI/Icons/None"}));
  EXPECT_FALSE(type->SetField(*made, "m_SpritesColors", std::vector<std::string>{"blue"}));
  // Both lists keep their two entries after the refusals. Taking over the good part of the new
  // values would have left one sprite and no colours.
  EXPECT_EQ(made->Sprites().size(), 2u);
  EXPECT_EQ(made->SpritesColors().size(), 2u);
}

}  // namespace
