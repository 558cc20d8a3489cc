// The interface hooks' initializer: the hooks filled once however many initializers wake (and still
// answering once the first is gone), text localisation by own text or given id, pointer questions
// with and without a dispatcher, and the vertical container found or reported.

#include "game/ui/UIWrapperInitializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/Headless.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/game/WidgetTestSupport.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace {

using DEZuri::UIWrapperInitializer;
using Platform::UI::Text;
using RQTools::UIWrapper;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Adds one language whose ids differ from their texts by case alone: "play" shown as "Play" means
// that the lookup took place.
class UIWrapperInitializerTest : public RQTest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    AddLanguage("English", {{"play", "Play"}, {"quit", "Quit"}});
  }

  // Adding the script is enough: the tests use the hooks straight afterwards, without stepping a
  // frame.
  static ObjectRef AddInitializer(const std::string& name) {
    ObjectRef object = Platform::Scene::CreateObject(name);
    object->AddScript<UIWrapperInitializer>();
    return object;
  }
};

TEST_F(UIWrapperInitializerTest, TheFirstInitializerFillsEachHookOnce) {
  // The flag is shared by all initializers, so it has to be down at the start or the first one
  // added here would fill nothing.
  EXPECT_FALSE(UIWrapperInitializer::Initialized());
  const ObjectRef first = AddInitializer("Boot");
  AddInitializer("Again");
  EXPECT_TRUE(UIWrapperInitializer::Initialized());
  // The hooks can hold several handlers, so a second initializer that added its own would show as
  // 2 here. Each of the five is counted, as each is filled separately.
  EXPECT_EQ(UIWrapper::LocalizeText().HandlerCount(), 1u);
  EXPECT_EQ(UIWrapper::IsPointerOverUI().HandlerCount(), 1u);
  EXPECT_EQ(UIWrapper::IsPointerOverUIWithParam().HandlerCount(), 1u);
  EXPECT_EQ(UIWrapper::GetVerticalLayoutGroupContainer().HandlerCount(), 1u);
  EXPECT_EQ(UIWrapper::CurrentEventSystemIsNull().HandlerCount(), 1u);

  // The handlers keep nothing of the script that added them.
  Platform::Scene::DestroyImmediate(first);
  const ObjectRef label = Place(MakeCanvas(), "Label", {0, 0, 100, 20});
  label->AddScript<Text>()->SetText("play");
  // An empty id means that the label's own text, "play", serves as the id.
  UIWrapper::LocalizeText().Invoke(label, "");
  EXPECT_EQ(label->GetScript<Text>()->GetText(), "Play");
}

TEST_F(UIWrapperInitializerTest, TextsAreLocalisedFromTheirOwnTextOrTheGivenId) {
  AddInitializer("Boot");
  const ObjectRef canvas = MakeCanvas();
  const ObjectRef own = Place(canvas, "Own", {0, 0, 100, 20});
  own->AddScript<Text>()->SetText("play");
  const ObjectRef given = Place(canvas, "Given", {0, 30, 100, 20});
  given->AddScript<Text>()->SetText("play");
  const ObjectRef empty = Place(canvas, "Empty", {0, 60, 100, 20});
  // Neither a text nor an id: there is nothing to look up, and the label must stay empty.
  empty->AddScript<Text>();

  UIWrapper::LocalizeText().Invoke(own, "");
  // The given id wins over the label's own text: "play" turns into "Quit".
  UIWrapper::LocalizeText().Invoke(given, "quit");
  UIWrapper::LocalizeText().Invoke(empty, "");
  EXPECT_EQ(own->GetScript<Text>()->GetText(), "Play");
  EXPECT_EQ(given->GetScript<Text>()->GetText(), "Quit");
  EXPECT_EQ(empty->GetScript<Text>()->GetText(), "");
}

// The label does carry a text, but a rich one, and the hook handles the plain Text script. The
// message names the object of the initializer, "Boot", and not the label.
TEST_F(UIWrapperInitializerTest, AnObjectWithoutPlainTextIsReportedUnderTheInitializersName) {
  AddInitializer("Boot");
  const ObjectRef rich = Place(MakeCanvas(), "Rich", {0, 0, 100, 20});
  AddText(rich, "play");
  Headless::ClearConsole();
  UIWrapper::LocalizeText().Invoke(rich, "");
  // An empty object is reported in the same way, even though a usable id came with it.
  UIWrapper::LocalizeText().Invoke({}, "play");
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre(HasSubstr("Boot.Text is invalid"), HasSubstr("Boot.Text is invalid")));
  // The rich text is left as it was, not translated by another route.
  EXPECT_EQ(rich->GetScript<Platform::UI::RichText>()->GetText(), "play");
}

TEST_F(UIWrapperInitializerTest, PointerQuestionsAskTheCurrentDispatcher) {
  AddInitializer("Boot");
  // Without a dispatcher the two pointer questions answer no, so callers may ask them before an
  // interface exists.
  EXPECT_TRUE(UIWrapper::CurrentEventSystemIsNull().Invoke());
  EXPECT_FALSE(UIWrapper::IsPointerOverUI().Invoke());
  EXPECT_FALSE(UIWrapper::IsPointerOverUIWithParam().Invoke(0));

  MakeDispatcher();
  Place(MakeCanvas(), "Panel", {0, 0, 100, 100})->AddScript<Platform::UI::Image>();
  EXPECT_FALSE(UIWrapper::CurrentEventSystemIsNull().Invoke());
  Headless::SetMousePosition({50, 50});
  // The touch lands outside the 100 x 100 panel while the mouse is inside it, so the two questions
  // must give different answers.
  Headless::TouchDown(3, {300, 300});
  // The positions are taken up during a frame, so each move is followed by a step before asking.
  Headless::Step();
  EXPECT_TRUE(UIWrapper::IsPointerOverUI().Invoke());
  EXPECT_FALSE(UIWrapper::IsPointerOverUIWithParam().Invoke(3));
  Headless::TouchMove(3, {20, 20});
  Headless::Step();
  EXPECT_TRUE(UIWrapper::IsPointerOverUIWithParam().Invoke(3));
  Headless::SetMousePosition({500, 500});
  Headless::Step();
  // Touch 3 is still over the panel at (20, 20), yet the answer is no: the question without a
  // parameter follows the mouse alone.
  EXPECT_FALSE(UIWrapper::IsPointerOverUI().Invoke());
}

TEST_F(UIWrapperInitializerTest, TheVerticalContainerIsFoundBelowTheObjectOrReported) {
  AddInitializer("Boot");
  const ObjectRef dropdown = Place(MakeCanvas(), "Dropdown", {0, 0, 100, 100});
  const ObjectRef view = Place(dropdown, "View", {0, 0, 100, 100});
  const ObjectRef list = Place(view, "List", {0, 0, 100, 100});
  // No layout group exists yet, so the result is an empty reference together with one error;
  // callers have to check what they get.
  EXPECT_FALSE(UIWrapper::GetVerticalLayoutGroupContainer().Invoke(dropdown));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(HasSubstr("UIWrapperInitializer.VerticalLayoutGroup is invalid")));

  list->AddScript<Platform::UI::VerticalLayoutGroup>();
  // The group sits two levels down, so the search goes deeper than the direct children.
  EXPECT_EQ(UIWrapper::GetVerticalLayoutGroupContainer().Invoke(dropdown), list);
  // The search includes the object it starts from.
  EXPECT_EQ(UIWrapper::GetVerticalLayoutGroupContainer().Invoke(list), list);
}

}  // namespace
