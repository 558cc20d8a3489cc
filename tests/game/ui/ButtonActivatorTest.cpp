// The button activator and the greyable controller: a disabled button refuses the driver's click and
// takes it again once enabled, a missing button is reported, greying one image leaves another that
// shared its material alone, a material without the grey level stays as it was, and the content
// fields of the controller.

#include "game/ui/ButtonActivator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/content/ScriptTypes.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "tests/game/WidgetTestSupport.h"

namespace {

using DEZuri::ButtonActivator;
using DEZuri::GrayableUIController;
using Platform::UI::Image;
using Platform::Material;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

using ButtonActivatorTest = RQTest::WidgetTest;

TEST_F(ButtonActivatorTest, ADisabledButtonRefusesClicksUntilEnabledAgain) {
  // Set up before any click, as the clicks below go through the UI driver and not straight to the
  // button.
  MakeDispatcher();
  const ObjectRef object = Place(MakeCanvas(), "Play", {0, 0, 100, 40});
  object->AddScript<Image>();
  auto button = object->AddScript<Platform::UI::Button>();
  int clicks = 0;
  button->OnClick().AddListener([&clicks] { ++clicks; });
  // Added after the button, because the activator looks for it on its own object as it is created.
  auto activator = object->AddScript<ButtonActivator>();
  EXPECT_FALSE(activator->Enabled());  // no frame calls of its own
  EXPECT_EQ(activator->Button(), button);

  activator->ActivateButton(false);
  // The driver returns false for a refused click. The final count of 1 also shows that this click
  // was not kept and delivered after enabling.
  EXPECT_FALSE(Headless::HeadlessUI::Click("Play"));
  activator->ActivateButton(true);
  ASSERT_TRUE(Headless::HeadlessUI::Click("Play"));
  Headless::Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonActivatorTest, WithoutAButtonItIsReportedAndDoesNothing) {
  const ObjectRef object = Place(MakeCanvas(), "Plain", {0, 0, 10, 10});
  auto activator = object->AddScript<ButtonActivator>();
  // The report comes from adding the script, before any call to it, and its text says
  // "TutorialButton" and not the activator's own name.
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(HasSubstr("TutorialButton.Button is invalid")));
  // No expectation follows: the check is that the call returns normally without a button.
  activator->ActivateButton(true);
}

class GrayableTest : public RQTest::WidgetTest {
 protected:
  static std::shared_ptr<Material> GreyMaterial() {
    // Each call makes a new material with the level at 0, so tests do not affect each other
    // through it.
    return std::make_shared<Material>("Grey", "UI/Grayable", std::map<std::string, float, std::less<>>{{"_GrayLevel", 0}});
  }
};

TEST_F(GrayableTest, GreyingOneImageLeavesTheSharedMaterialAlone) {
  const auto shared = GreyMaterial();
  const ObjectRef canvas = MakeCanvas();
  const ObjectRef first = Place(canvas, "First", {0, 0, 10, 10});
  const ObjectRef second = Place(canvas, "Second", {20, 0, 10, 10});
  auto firstImage = first->AddScript<Image>();
  auto secondImage = second->AddScript<Image>();
  firstImage->SetMaterial(shared);
  secondImage->SetMaterial(shared);

  // The material is handed over before the script starts, which is when the controller makes its
  // own copy and gives it to the image.
  auto controller = first->AddScriptPrepared<GrayableUIController>(
      [&shared](GrayableUIController& c) { c.SetMaterial(shared); });
  EXPECT_FALSE(controller->Enabled());
  ASSERT_TRUE(controller->Material());
  // A separate object is what keeps the grey level local; writing to `shared` would grey the
  // second image too.
  EXPECT_NE(controller->Material(), shared);
  EXPECT_EQ(firstImage->GetMaterial(), controller->Material());

  // Only the copy changes: the first image reads 1 while the second image and the shared material
  // stay at 0.
  controller->SetGrayLevel(1);
  EXPECT_EQ(firstImage->GetMaterial()->GetFloat("_GrayLevel"), 1);
  EXPECT_EQ(secondImage->GetMaterial()->GetFloat("_GrayLevel"), 0);
  EXPECT_EQ(shared->GetFloat("_GrayLevel"), 0);
  controller->SetGrayLevel(0.25f);
  EXPECT_EQ(firstImage->GetMaterial()->GetFloat("_GrayLevel"), 0.25f);
}

TEST_F(GrayableTest, AMaterialWithoutTheGreyLevelOrNoMaterialStaysAsItWas) {
  const auto plain = std::make_shared<Material>("Plain", "UI/Default");
  const ObjectRef object = Place(MakeCanvas(), "Icon", {0, 0, 10, 10});
  auto image = object->AddScript<Image>();
  auto controller =
      object->AddScriptPrepared<GrayableUIController>([&plain](GrayableUIController& c) { c.SetMaterial(plain); });
  // Setting the level must not add "_GrayLevel" to a material that lacks it.
  controller->SetGrayLevel(1);
  EXPECT_FALSE(image->GetMaterial()->HasFloat("_GrayLevel"));

  const ObjectRef bare = Place(MakeCanvas("Other"), "Bare", {0, 0, 10, 10});
  auto bareImage = bare->AddScript<Image>();
  // Neither the controller nor its image has a material here; the call must leave the image
  // without one and write no error.
  auto none = bare->AddScript<GrayableUIController>();
  none->SetGrayLevel(1);
  EXPECT_FALSE(bareImage->GetMaterial());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(GrayableTest, ContentNamesTheMaterialByPathAndTheImageByItsObject) {
  // Registered before the script is added, since the content field names the material by this
  // path.
  Platform::Resources::Register("UI/Materials/Grey", GreyMaterial());
  const ObjectRef canvas = MakeCanvas();
  const ObjectRef holder = Place(canvas, "Holder", {0, 0, 10, 10});
  const ObjectRef icon = Place(holder, "Icon", {0, 0, 10, 10});
  auto holderImage = holder->AddScript<Image>();
  auto iconImage = icon->AddScript<Image>();
  // The image field is given an object, and the controller ends up with the image on it. Both
  // objects carry an image, so the result shows that the field wins over the controller's own
  // object.
  auto controller = Platform::RefCast<GrayableUIController>(Platform::ScriptTypes::AddByName(
      holder, "DEZuri.GrayableUIController",
      {{"m_Material", std::string("UI/Materials/Grey")}, {"m_GraybleImage", icon}}));
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->GraybleImage(), iconImage);
  controller->SetGrayLevel(1);
  EXPECT_EQ(iconImage->GetMaterial()->GetFloat("_GrayLevel"), 1);
  // The holder's image was not chosen, so it gets no material, although the controller sits on the
  // same object.
  EXPECT_FALSE(holderImage->GetMaterial());

  const auto type = Platform::ScriptTypes::Find("DEZuri.GrayableUIController");
  ASSERT_TRUE(type);
  // A path with no material behind it makes SetField return false, so the caller can tell that the
  // value was not accepted.
  EXPECT_FALSE(type->SetField(*controller, "m_Material", std::string("UI/Materials/None")));
}

}  // namespace
