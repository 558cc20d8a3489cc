// The black fader: both directions on unscaled time (time scale 0) with their easings, the 1/30 s
// step cap at 10 frames a second, a refused fade's line and its callback at once, an already black or
// clear screen, the fader drawn last, a missing template or image, a fade started from the end of the
// previous one, and the callbacks once the script is gone.

#include "game/ui/BlackFader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ERoot.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/headless/Headless.h"
#include "platform/math/Color.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/WidgetTestSupport.h"
#include "tests/support/CaseName.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/assets/AssetManager.h"

namespace {

using DEZuri::BlackFader;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Frames of 1/64 s: a 0.5 s fade moves by exactly 1/32 a frame.
constexpr float c_Frame = 1.0f / 64;

// The fader is reached through static calls, so tests need the script's own reference only to
// destroy it. Each fade's end is followed through the order of tags in m_Ended.
class BlackFaderTest : public RQTest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The creator has to be known before Instance() is asked for the asset manager in the next
    // statement.
    RQTools::SingletonConstructor::SetBuiltInCreators(
        {{RQTools::Type::Of<RQTools::AssetManager>(), &RQTools::AssetManager::CreateInstance}});
    // Maps the UI resource path to the folder "UI", which is how the template registered as
    // "UI/Common/BlackFader" can be found as "Common/BlackFader".
    RQTools::Singleton<RQTools::AssetManager>::Instance()->AddFolder(RQTools::Value(DEZuri::EResourcePath::UI),
                                                                     "UI");
    // Made before any fader, since the fader is placed under this canvas when it is created.
    m_Canvas = MakeCanvas();
    Platform::Time::SetTimeScale(0.0f);  // fades run on real time
  }

  // "UI/Common/BlackFader": a root with a child "Fader" carrying a black image (unless `withImage` is off).
  static void RegisterFaderTemplate(bool withImage = true) {
    Platform::Resources::Register(
        "UI/Common/BlackFader", std::make_shared<Platform::Prefab>("BlackFader", [withImage](Platform::ObjectRef root) {
          root->AddScript<Platform::UI::RectTransform>();
          Platform::ObjectRef fader = Platform::Scene::CreateObject("Fader", root);
          fader->AddScript<Platform::UI::RectTransform>();
          // The alpha of 0.3 is neither end state, so a later 0 or 1 proves that the script set it
          // and did not just keep the template's value.
          if (withImage) fader->AddScript<Platform::UI::Image>()->SetColor({0, 0, 0, 0.3f});
        }));
  }

  // The script on a kept object, its fader made at the first frame.
  Platform::Ref<BlackFader> AddFader(bool startActive = false) {
    ObjectRef main = Platform::Scene::CreateObject("Main");
    auto fader = main->AddScript<BlackFader>();
    // Must be set before the step below, because the first frame makes the fader and applies its
    // start state.
    fader->SetStartActive(startActive);
    Headless::Step(1, c_Frame);
    return fader;
  }

  static Platform::Ref<Platform::UI::Image> FaderImage() {
    // Needs a fader that was made from a template with an image; none of the lookups in this chain
    // is checked.
    return BlackFader::Fader()->FindChild("Fader")->GetScript<Platform::UI::Image>();
  }
  static float Alpha() { return FaderImage()->GetColor().a; }
  static bool Shown() { return BlackFader::Fader()->ActiveSelf(); }

  // A callback that notes `tag`.
  BlackFader::Action Note(const std::string& tag) {
    // The tag is copied into the callback, as the argument may be gone by the time a fade ends
    // many frames later.
    return [this, tag] { m_Ended.push_back(tag); };
  }

  ObjectRef m_Canvas;
  std::vector<std::string> m_Ended;
};

TEST_F(BlackFaderTest, TheFaderIsMadeUnderTheCanvasRootHiddenAndClear) {
  RegisterFaderTemplate();
  AddFader();
  // Stops the test if no fader was made, since the lines below use it directly.
  ASSERT_TRUE(BlackFader::Fader());
  EXPECT_EQ(BlackFader::Fader()->Name(), "BlackFader");
  EXPECT_EQ(BlackFader::Fader()->Parent(), m_Canvas);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(FaderImage()->GetColor().r, 0.0f);
  EXPECT_FALSE(BlackFader::IsFading());
}

TEST_F(BlackFaderTest, BothDirectionsRunOnRealTimeWithTheirEasings) {
  RegisterFaderTemplate();
  AddFader();
  BlackFader::FadeIn(Note("in"), 0.5f);
  // The call itself shows the fader and marks the fade as running; no frame has passed yet.
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(BlackFader::IsFading());
  EXPECT_EQ(BlackFader::Fade(), BlackFader::EFade::In);
  // 16 frames of 1/64 s are 0.25 s of 0.5 s, so the alpha is about 0.293. The curve starts slowly
  // and rises steeply at the end.
  Headless::Step(16, c_Frame);  // half the time gone: 1 - sqrt(1/2)
  EXPECT_NEAR(Alpha(), 1.0f - std::sqrt(0.5f), 1e-5f);
  Headless::Step(8, c_Frame);  // a quarter left: 1 - sqrt(1/4)
  EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
  // The full time is 32 frames; this brings the total to 33, one to spare, so the end and its
  // callback have certainly been handled.
  Headless::Step(9, c_Frame);
  EXPECT_THAT(m_Ended, ElementsAre("in"));
  EXPECT_FALSE(BlackFader::IsFading());
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Alpha(), 1.0f);

  BlackFader::FadeOut(Note("out"), 0.5f);
  EXPECT_EQ(BlackFader::Fade(), BlackFader::EFade::Out);
  Headless::Step(16, c_Frame);
  // Halfway through, fading out gives 0.5 where fading in gave about 0.293, so the two directions
  // do not share one curve.
  EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
  EXPECT_TRUE(Shown());
  Headless::Step(17, c_Frame);
  EXPECT_THAT(m_Ended, ElementsAre("in", "out"));
  // Only the end of a fade-out hides the object; it was still shown halfway, and after a fade-in
  // it stays shown.
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(BlackFaderTest, AtTenFramesASecondEachStepIsCappedSoHalfASecondTakesAboutOneAndAHalf) {
  RegisterFaderTemplate();
  AddFader();
  BlackFader::FadeIn(Note("in"), 0.5f);
  // A frame of 0.1 s counts as 1/30 s, so 14 frames advance 14/30 of a second. That leaves 1/15 of
  // the 0.5 s, for an alpha of about 0.742.
  Headless::Step(14, 0.1f);  // 1.4 s of real time, 14 steps of 1/30 s
  EXPECT_THAT(m_Ended, IsEmpty());
  EXPECT_NEAR(Alpha(), 1.0f - std::sqrt(1.0f / 15.0f), 1e-4f);
  // 15 capped steps add up to 0.5 s; the 16th leaves room for rounding in the sum.
  Headless::Step(2, 0.1f);
  EXPECT_THAT(m_Ended, ElementsAre("in"));
}

TEST_F(BlackFaderTest, AFadeAskedForWhileAnotherRunsIsRefusedWithItsCallbackAtOnce) {
  RegisterFaderTemplate();
  AddFader();
  BlackFader::FadeIn(Note("first"), 0.5f);
  Headless::Step(4, c_Frame);
  Headless::ClearConsole();
  // The refused callbacks run inside these calls, so a caller waiting for its fade is not left
  // hanging. Both lines name FadeIn, also for the refused FadeOut.
  BlackFader::FadeOut(Note("refused out"), 0.5f);
  BlackFader::FadeIn(Note("refused in"), 0.5f);
  EXPECT_THAT(m_Ended, ElementsAre("refused out", "refused in"));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("BlackFader.FadeIn() failed - fader already in use!",
                                                     "BlackFader.FadeIn() failed - fader already in use!"));
  EXPECT_EQ(BlackFader::Fade(), BlackFader::EFade::In);
  // With the 4 frames before, 44 have passed, more than the 32 needed. "first" arriving last and
  // once shows that the refusals neither ended nor restarted the running fade.
  Headless::Step(40, c_Frame);
  EXPECT_THAT(m_Ended, ElementsAre("refused out", "refused in", "first"));
  EXPECT_TRUE(Shown());
}

TEST_F(BlackFaderTest, AnAlreadyBlackOrClearScreenEndsAtOnceWithoutError) {
  RegisterFaderTemplate();
  AddFader(true);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Alpha(), 1.0f);
  // The screen is black from the start, so there is nothing to fade: the callback runs within the
  // call and no fade begins.
  BlackFader::FadeIn(Note("already black"), 0.5f);
  EXPECT_THAT(m_Ended, ElementsAre("already black"));
  EXPECT_FALSE(BlackFader::IsFading());

  BlackFader::FadeOut(Note("out"), 0.0f);  // a time of 0 ends within the call
  EXPECT_THAT(m_Ended, ElementsAre("already black", "out"));
  EXPECT_FALSE(Shown());
  BlackFader::FadeOut(Note("already clear"), 0.5f);
  EXPECT_THAT(m_Ended, ElementsAre("already black", "out", "already clear"));
  EXPECT_FALSE(BlackFader::IsFading());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(BlackFaderTest, TheFaderIsDrawnOverScreensAddedAfterIt) {
  RegisterFaderTemplate();
  AddFader();
  const ObjectRef screen = Place(m_Canvas, "Menu", {0, 0, 100, 100});
  // Confirms the starting point: a screen added later has the higher index and would cover the
  // fader.
  EXPECT_GT(screen->SiblingIndex(), BlackFader::Fader()->SiblingIndex());
  BlackFader::FadeIn(Note("in"), 0.5f);
  EXPECT_EQ(BlackFader::Fader()->SiblingIndex(), m_Canvas->ChildCount() - 1);
  // Added while the fade runs, so moving the fader to the end at the start is not enough; one
  // frame later it must be last again.
  Place(m_Canvas, "Popup", {0, 0, 100, 100});
  Headless::Step(1, c_Frame);
  EXPECT_EQ(BlackFader::Fader()->SiblingIndex(), m_Canvas->ChildCount() - 1);
}

// `line` is a piece of the expected error text, searched for inside the messages.
struct MissingPartCase {
  const char* name;
  bool registered;
  bool withImage;
  const char* line;
};
// In the first row `withImage` has no effect, because no template is registered at all.
const MissingPartCase c_MissingPartCases[] = {{"NoTemplate", false, true, "Common/BlackFader is invalid"},
                                              {"NoImage", true, false, "BlackFader.Fader.Image is invalid"}};

class BlackFaderMissingPartTest : public BlackFaderTest, public ::testing::WithParamInterface<MissingPartCase> {};

TEST_P(BlackFaderMissingPartTest, WithoutTemplateOrImageTheFaderIsReportedAndCallbacksRunAtOnce) {
  const MissingPartCase& c = GetParam();
  if (c.registered) RegisterFaderTemplate(c.withImage);
  // Comes before AddFader because the missing part is reported while the fader is being made,
  // during that call.
  Headless::ClearConsole();
  AddFader();
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::Contains(::testing::HasSubstr(c.line)));
  // With nothing to draw, both fades still run their callbacks within the call, so code that
  // continues from a callback goes on.
  BlackFader::FadeIn(Note("in"), 0.5f);
  BlackFader::FadeOut(Note("out"), 0.5f);
  EXPECT_THAT(m_Ended, ElementsAre("in", "out"));
  EXPECT_FALSE(BlackFader::IsFading());
}

INSTANTIATE_TEST_SUITE_P(Cases, BlackFaderMissingPartTest, ::testing::ValuesIn(c_MissingPartCases),
                         RQTest::CaseName());

TEST_F(BlackFaderTest, AFadeFromBlackStartedFromTheEndOfAFadeToBlackRunsInFull) {
  RegisterFaderTemplate();
  AddFader();
  // To black, then straight back from black: the fade-out is not cut short by the fade-in's end.
  BlackFader::FadeIn([this] { BlackFader::FadeOut(Note("out"), 0.5f); }, 0.5f);
  Headless::Step(33, c_Frame);
  EXPECT_TRUE(BlackFader::IsFading());
  EXPECT_EQ(BlackFader::Fade(), BlackFader::EFade::Out);
  // Half the alpha after 16 more frames means the new fade began at zero and was given none of the
  // time of the frame that started it.
  Headless::Step(16, c_Frame);
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
  Headless::Step(17, c_Frame);
  EXPECT_THAT(m_Ended, ElementsAre("out"));
  EXPECT_FALSE(Shown());
}

TEST_F(BlackFaderTest, AFadeToBlackStartedFromTheEndOfAFadeFromBlackRuns) {
  RegisterFaderTemplate();
  AddFader(true);
  BlackFader::FadeOut(
      [this] {
        // Noted before the nested call, so "out" appears even if the fade started next were
        // refused.
        m_Ended.push_back("out");
        BlackFader::FadeIn(Note("in"), 0.5f);
      },
      0.5f);
  Headless::Step(33, c_Frame);
  EXPECT_TRUE(BlackFader::IsFading());
  // The fade-out's hiding must not come after its callback, or it would hide the fader that the
  // new fade-in has just shown.
  EXPECT_TRUE(Shown());
  EXPECT_THAT(m_Ended, ElementsAre("out"));
  Headless::Step(33, c_Frame);
  EXPECT_THAT(m_Ended, ElementsAre("out", "in"));
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(BlackFaderTest, OnceTheScriptIsGoneItsFadeEndsAndLaterOnesEndAtOnce) {
  RegisterFaderTemplate();
  auto fader = AddFader();
  BlackFader::FadeIn(Note("running"), 0.5f);
  Headless::Step(4, c_Frame);
  // The fade is 4 frames into 32 when its object is destroyed; its callback runs during the
  // destruction instead of being lost.
  Platform::Scene::DestroyImmediate(fader->GameObject());
  EXPECT_THAT(m_Ended, ElementsAre("running"));
  // No script is left to drive a fade, so the static call runs the callback at once and leaves
  // nothing marked as running.
  BlackFader::FadeOut(Note("later"), 0.5f);
  EXPECT_THAT(m_Ended, ElementsAre("running", "later"));
  EXPECT_FALSE(BlackFader::IsFading());
}

TEST_F(BlackFaderTest, ContentSetsTheStartState) {
  RegisterFaderTemplate();
  ObjectRef main = Platform::Scene::CreateObject("Main");
  // The field is given along with the script, before the first frame, which is when the start
  // state is applied.
  Platform::ScriptTypes::AddByName(main, "DEZuri.BlackFader", {{"m_StartActive", true}});
  Headless::Step(1, c_Frame);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Alpha(), 1.0f);
}

}  // namespace
