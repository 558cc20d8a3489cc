// The interface's script types in content: a template carrying a canvas, rectangles, a picture with
// its sprite by path, a button, a toggle, a scroll rect with its content by reference and a dispatcher
// with its layer mask; every type registered after a reset; clones keeping references in their copy.

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "platform/content/ContentFile.h"
#include "platform/content/ContentTree.h"
#include "platform/content/ScriptTypes.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

using Platform::ScriptTypes;
using ::testing::IsEmpty;

// Checks that content data can name the interface's scripts, fill their fields and survive
// cloning. One test asks the script registry for each type by full name. The next reads a JSON
// template, makes a prefab of the tree, instantiates it and reads the fields back through the
// scripts' own getters, then clones part of the result. The last skips the template and hands
// field values straight to the registry's add by name, to see what becomes of bad ones. The error
// log is the shared evidence: empty after a good template, counted after bad values.
class UIContentTest : public UITest {};

TEST_F(UIContentTest, EveryInterfaceTypeIsRegisteredUnderItsFullName) {
  for (const std::string_view name :
       {UI::Canvas::c_FullTypeName, UI::RectTransform::c_FullTypeName, UI::Image::c_FullTypeName,
        UI::Text::c_FullTypeName, UI::Button::c_FullTypeName, UI::Toggle::c_FullTypeName,
        UI::InputField::c_FullTypeName, UI::ScrollRect::c_FullTypeName, UI::EventDispatcher::c_FullTypeName,
        UI::VerticalLayoutGroup::c_FullTypeName, UI::HorizontalLayoutGroup::c_FullTypeName,
        UI::ContentSizeFitter::c_FullTypeName, UI::RichText::c_FullTypeName}) {
    const auto type = ScriptTypes::Find(name);
    // Stops the test at the first name that is not found, since the next line uses the type; the
    // streamed name tells which one it was.
    ASSERT_TRUE(type) << name;
    EXPECT_TRUE(type->CanClone()) << name;
  }
  // Content files store the full name as plain text, as the template in the next test does, so
  // changing it would orphan existing content even where the code still compiles.
  EXPECT_EQ(UI::Button::c_TypeName, "Button");
  EXPECT_EQ(UI::Button::c_FullTypeName, "Platform.UI.Button");
}

TEST_F(UIContentTest, ATemplateCarriesTheInterfacesScriptsAndFields) {
  // Registered before the template is used, because the picture holds only the path and needs a
  // sprite to be found there.
  Platform::Resources::Register("UI/Sprites/Star", std::make_shared<UI::Sprite>("Star", Vector2{64, 32}));
  std::string fault;
  // Each value carries its kind as a key, such as int, double or vector2. The object reference is
  // a path that starts at the root's own name: Menu/List/Content.
  const auto tree = Platform::ContentFile::ReadTemplate(R"({
    "name": "Menu",
    "scripts": [ { "type": "Platform.UI.RectTransform" }, { "type": "Platform.UI.Canvas",
                   "fields": { "m_SortingOrder": { "int": 3 }, "m_RenderMode": { "int": 0 } } },
                 { "type": "Platform.UI.EventDispatcher", "fields": { "m_LayerMask": { "int": 4293918719 } } } ],
    "children": [
      { "name": "Play", "layer": 5, "scripts": [
          { "type": "Platform.UI.RectTransform", "fields": {
              "m_AnchorMin": { "vector2": [0, 0] }, "m_AnchorMax": { "vector2": [0, 0] },
              "m_Pivot": { "vector2": [0, 0] }, "m_AnchoredPosition": { "vector2": [10, 20] },
              "m_SizeDelta": { "vector2": [100, 50] } } },
          { "type": "Platform.UI.Image", "fields": { "m_Sprite": { "string": "UI/Sprites/Star" },
              "m_FillAmount": { "double": 0.25 }, "m_Color": { "color": [1, 0, 0, 1] } } },
          { "type": "Platform.UI.Button", "fields": { "m_Interactable": { "bool": false } } } ] },
      { "name": "Sound", "scripts": [ { "type": "Platform.UI.RectTransform" },
          { "type": "Platform.UI.Toggle", "fields": { "m_IsOn": { "bool": true } } } ] },
      { "name": "List", "scripts": [ { "type": "Platform.UI.RectTransform" },
          { "type": "Platform.UI.ScrollRect", "fields": { "m_Content": { "object": "Menu/List/Content" },
              "m_Horizontal": { "bool": false } } },
          { "type": "Platform.UI.VerticalLayoutGroup", "fields": { "m_Spacing": { "double": 4 },
              "m_Padding": { "vector4": [1, 2, 3, 4] }, "m_ChildAlignment": { "int": 4 } } },
          { "type": "Platform.UI.ContentSizeFitter", "fields": { "m_VerticalFit": { "int": 2 } } } ],
        "children": [ { "name": "Content", "scripts": [ { "type": "Platform.UI.RectTransform" } ] } ] }
    ] })",
                                                        "Menu", fault);
  ASSERT_TRUE(tree) << fault;
  const ObjectRef menu = Scene::Instantiate(*Platform::ContentTree::MakePrefab(tree));
  ASSERT_TRUE(menu);
  // A refused field is logged as an error while its script is still added, so an empty log here
  // shows that no value was dropped on the way.
  EXPECT_THAT(EntriesAt(Platform::ELogLevel::Error), IsEmpty());

  EXPECT_EQ(menu->GetScript<UI::Canvas>()->SortingOrder(), 3);
  // 4293918719 is 0xFFFFFFFF less 0x100000, so every bit but bit 20 is set. It is above the
  // largest signed 32-bit number, so the content's int must be read wider than that.
  EXPECT_EQ(menu->GetScript<UI::EventDispatcher>()->LayerMask(), 0xFFEFFFFFu);
  const ObjectRef play = menu->FindChild("Play");
  // With anchors and pivot at the lower-left corner, the anchored position (10, 20) is the corner
  // itself and the size delta (100, 50) is the whole size.
  EXPECT_EQ(UI::RectTransform::Of(*play)->ScreenRect(), (Rect{10, 20, 100, 50}));
  const auto image = play->GetScript<UI::Image>();
  ASSERT_TRUE(image->GetSprite());
  EXPECT_EQ(image->GetSprite()->Name(), "Star");
  // 0.25 has an exact float form, so the double from the content compares equal after narrowing.
  EXPECT_EQ(image->FillAmount(), 0.25f);
  EXPECT_EQ(image->GetColor(), (Platform::Color{1, 0, 0, 1}));
  EXPECT_FALSE(play->GetScript<UI::Button>()->Interactable());
  EXPECT_TRUE(menu->FindChild("Sound")->GetScript<UI::Toggle>()->IsOn());
  const ObjectRef list = menu->FindChild("List");
  const auto scroll = list->GetScript<UI::ScrollRect>();
  EXPECT_EQ(scroll->Content(), list->FindChild("Content"));
  EXPECT_FALSE(scroll->Horizontal());
  const auto group = list->GetScript<UI::VerticalLayoutGroup>();
  EXPECT_EQ(group->Spacing(), 4.0f);
  EXPECT_EQ(group->Padding(), (Platform::Vector4{1, 2, 3, 4}));
  // Enumerations are stored as numbers, here 4 and, for the fitter below, 2; renumbering the
  // enumerators would change the meaning of existing content.
  EXPECT_EQ(group->ChildAlignment(), UI::EChildAlignment::MiddleCenter);
  EXPECT_EQ(list->GetScript<UI::ContentSizeFitter>()->VerticalFit(),
            UI::ContentSizeFitter::EFitMode::PreferredSize);

  // A clone keeps its reference inside its own copy.
  const ObjectRef copy = Scene::Instantiate(list, menu);
  // Both lists now stand under the same menu, each with its own Content child, so a reference
  // still pointing at the original's child would fail here.
  EXPECT_EQ(copy->GetScript<UI::ScrollRect>()->Content(), copy->FindChild("Content"));
}

TEST_F(UIContentTest, ValuesOutOfRangeAreRefusedFieldByField) {
  const ObjectRef object = Scene::CreateObject("Picture");
  // The values have the types that the content's int, string and double give. Each is bad in its
  // own way: an unknown enumerator, a path with no sprite and a number above the range.
  ScriptTypes::AddByName(
      object, "Platform.UI.Image",
      {{"m_Type", std::int64_t{9}}, {"m_Sprite", std::string("UI/Missing")}, {"m_FillAmount", 3.0}});
  const auto image = object->GetScript<UI::Image>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Type(), UI::Image::EType::Simple);
  EXPECT_FALSE(image->GetSprite());
  EXPECT_EQ(image->FillAmount(), 1.0f);  // clamped into [0, 1]
  // Three bad values leave two error lines: the fill amount is brought into range and kept, not
  // refused.
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace PlatformTests::UITesting
