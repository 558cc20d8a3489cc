// The text localiser: one call of the hook when it becomes active, then disabled; nothing but the
// disabling without a hook; the field set by name and carried by clones.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/frame/ui/TextLocalizer.h"
#include "toolkit/frame/ui/UIScriptTypes.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace {

using Platform::ObjectRef;
using RQTools::TextLocalizer;
using RQTools::UIWrapper;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks a script that passes its object and text id to the LocalizeText hook as soon as it is
// active, then switches itself off. Tests call Listen before AddLocalizer, because on an active
// object the hook is expected to have run by the time AddLocalizer returns. The hook's handler
// writes into the fixture's list, which the tests compare with the script's enabled flag.
class TextLocalizerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::UIScriptTypes::Register();
  }

  // Records each call of the hook as "<object name>:<id>".
  void Listen() {
    UIWrapper::LocalizeText().Add([this](ObjectRef object, const std::string& id) {
      // A null object is recorded as "none", so a wrong call shows up in the list instead of
      // crashing the handler.
      calls.push_back((object ? object->Name() : std::string("none")) + ":" + id);
    });
  }

  static Platform::Ref<TextLocalizer> AddLocalizer(const ObjectRef& object, std::string id) {
    // The id goes in together with the script: on an active object a field set afterwards would
    // come too late for the hook.
    const Platform::ScriptRef script = Platform::ScriptTypes::AddByName(
        object, "RQTools.TextLocalizer", {{"m_OverridenTextId", std::move(id)}});
    return Platform::RefCast<TextLocalizer>(script);
  }

  std::vector<std::string> calls;
};

TEST_F(TextLocalizerTest, LocalisesOnceWhenActivatedAndDisablesItself) {
  Listen();
  const ObjectRef title = Platform::Scene::CreateObject("Title");
  const auto localizer = AddLocalizer(title, "Menu_Title");
  ASSERT_TRUE(localizer);
  EXPECT_THAT(calls, ElementsAre("Title:Menu_Title"));
  EXPECT_FALSE(localizer->Enabled());
  Platform::Headless::Step(3);
  // Switching the object off and on must not call the hook again, since the script is disabled by
  // then.
  title->SetActive(false);
  title->SetActive(true);
  EXPECT_THAT(calls, ElementsAre("Title:Menu_Title"));
}

TEST_F(TextLocalizerTest, WaitsForItsObjectToBecomeActive) {
  Listen();
  const ObjectRef panel = Platform::Scene::CreateObject("Panel");
  panel->SetActive(false);
  const ObjectRef label = Platform::Scene::CreateObject("Label", panel);
  // The label is inactive only through its parent. The empty id is still passed on, giving
  // "Label:" later.
  const auto localizer = AddLocalizer(label, "");
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_TRUE(localizer->Enabled());
  panel->SetActive(true);
  EXPECT_THAT(calls, ElementsAre("Label:"));
  EXPECT_FALSE(localizer->Enabled());
}

TEST_F(TextLocalizerTest, WithoutTheHookItOnlyDisablesItself) {
  const auto localizer = AddLocalizer(Platform::Scene::CreateObject("Title"), "Menu_Title");
  EXPECT_FALSE(localizer->Enabled());
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(TextLocalizerTest, EnablingItAgainLocalisesAgain) {
  Listen();
  const auto localizer = AddLocalizer(Platform::Scene::CreateObject("Title"), "Id");
  // Enabling runs the hook at once, with no frame step between.
  localizer->SetEnabled(true);
  EXPECT_THAT(calls, ElementsAre("Title:Id", "Title:Id"));
}

TEST_F(TextLocalizerTest, AClonedTemplateLocalisesItsOwnCopyWithTheSameId) {
  Listen();
  const ObjectRef templ = Platform::Scene::CreateObject("Button");
  templ->SetActive(false);
  // Under an inactive parent the template's own script stays enabled and unused, ready to be
  // cloned.
  AddLocalizer(Platform::Scene::CreateObject("Label", templ), "Play");
  const ObjectRef clone = Platform::Scene::Instantiate(templ);
  ASSERT_TRUE(clone);
  clone->SetActive(true);
  EXPECT_THAT(calls, ElementsAre("Label:Play"));
  EXPECT_FALSE(clone->FindChild("Label")->GetScript<TextLocalizer>()->Enabled());
  EXPECT_TRUE(templ->FindChild("Label")->GetScript<TextLocalizer>()->Enabled());
}

}  // namespace
