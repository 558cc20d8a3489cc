// The rich-text localiser: localising on activation (own text or the given id) and disabling itself,
// again at each language load, the parent's sizer following the new text, a new id written before
// enabling again, and no listening once removed.

#include "game/ui/RichTextLocalizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/ui/TextSizer.h"
#include "platform/content/ScriptTypes.h"
#include "platform/headless/Headless.h"
#include "platform/scene/Scene.h"
#include "tests/game/WidgetTestSupport.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using DEZuri::RichTextLocalizer;
using DEZuri::TextSizer;
using RQTools::Localization;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace Headless = Platform::Headless;

// Places labels on a canvas, adds the localiser and reads the text it writes. SetUp registers both
// languages with the same ids and loads English, so a later load of French changes the wording
// alone. The localiser works as soon as it is added or enabled, so most checks need no frame; only
// sizes wait for a step. Although it disables itself afterwards, it still answers language loads
// until it is removed.
class RichTextLocalizerTest : public RQTest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    AddLanguage("English", {{"play", "Play"}, {"credits", "Credits"}});
    AddLanguage("French", {{"play", "Jouer"}, {"credits", "Generique"}});
    Localization::LoadLanguage("English");
    m_Canvas = MakeCanvas();
  }

  ObjectRef m_Canvas;
};

TEST_F(RichTextLocalizerTest, ActivationLocalisesTheOwnTextAndDisablesTheScript) {
  const ObjectRef label = Place(m_Canvas, "Label", {0, 0, 200, 20});
  auto text = AddText(label, "play");
  auto localizer = label->AddScript<RichTextLocalizer>();
  EXPECT_EQ(text->GetText(), "Play");
  // The id is kept after the text is overwritten; a later language load could not look up "Play".
  EXPECT_EQ(localizer->TextId(), "play");
  EXPECT_FALSE(localizer->Enabled());
}

TEST_F(RichTextLocalizerTest, TheGivenIdWinsOverTheText) {
  const ObjectRef label = Place(m_Canvas, "Label", {0, 0, 200, 20});
  auto text = AddText(label, "whatever");
  // The field is passed along with the script's creation because localising happens on activation.
  // With a plain AddScript the text "whatever" would already have been used as the id.
  Platform::ScriptTypes::AddByName(label, "DEZuri.RichTextLocalizer", {{"m_OverridenTextId", std::string("credits")}});
  EXPECT_EQ(text->GetText(), "Credits");
}

TEST_F(RichTextLocalizerTest, ALanguageLoadLocalisesAgainAndTheParentsSizerFollows) {
  const ObjectRef box = Place(m_Canvas, "Box", {0, 0, 300, 50});
  const ObjectRef label = Place(box, "Label", {0, 0, 300, 50});
  auto text = AddText(label, "play");
  auto sizer = box->AddScript<TextSizer>();
  sizer->SetText(label);
  label->AddScript<RichTextLocalizer>();
  Headless::Step();
  // The box takes the text's width at 10 a character: "Play" gives 40, and "Jouer" below gives 50.
  EXPECT_EQ(SizeOf(box), (Platform::Vector2{40, 20}));  // "Play"

  Localization::LoadLanguage("French");
  // The text changes during the load itself, while the box gets its new size only with the next
  // frame.
  EXPECT_EQ(text->GetText(), "Jouer");
  Headless::Step();
  EXPECT_EQ(SizeOf(box), (Platform::Vector2{50, 20}));
}

TEST_F(RichTextLocalizerTest, EnablingAgainTakesTheIdWrittenIntoTheText) {
  const ObjectRef label = Place(m_Canvas, "Label", {0, 0, 200, 20});
  auto text = AddText(label, "play");
  auto localizer = label->AddScript<RichTextLocalizer>();
  // The new id must be in the text before the script is enabled, since enabling reads it. The
  // French load then shows that the stored id was replaced as well: the result is "Generique", not
  // "Jouer".
  text->SetText("credits");
  localizer->SetEnabled(true);
  EXPECT_EQ(text->GetText(), "Credits");
  Localization::LoadLanguage("French");
  EXPECT_EQ(text->GetText(), "Generique");
}

TEST_F(RichTextLocalizerTest, ARemovedLocalizerNoLongerListens) {
  const ObjectRef label = Place(m_Canvas, "Label", {0, 0, 200, 20});
  AddText(label, "play");
  // The count is compared with its earlier value rather than with zero, so handlers registered
  // elsewhere do not matter.
  const auto before = Localization::OnLoadLanguage().HandlerCount();
  auto localizer = label->AddScript<RichTextLocalizer>();
  EXPECT_EQ(Localization::OnLoadLanguage().HandlerCount(), before + 1);
  // The immediate form is needed because the count is read on the next line, with no frame in
  // between.
  Platform::Scene::DestroyImmediate(Platform::ScriptRef(localizer));
  EXPECT_EQ(Localization::OnLoadLanguage().HandlerCount(), before);
  EXPECT_TRUE(Localization::LoadLanguage("French"));
}

TEST_F(RichTextLocalizerTest, WithoutARichTextItIsReportedAndLocalisesNothing) {
  const ObjectRef label = Place(m_Canvas, "Bare", {0, 0, 200, 20});
  Headless::ClearConsole();
  label->AddScript<RichTextLocalizer>();
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(HasSubstr("Bare.Text is invalid")));
  // A language load must still succeed with a localiser present that has no text to write to.
  EXPECT_TRUE(Localization::LoadLanguage("French"));
}

}  // namespace
