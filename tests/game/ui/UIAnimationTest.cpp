// Interface animations over real time with the game paused (time scale 0): the bump and its end,
// a second bump in the same frame, an animation of no length, curves and colours of the base
// animator, its refusals and stops, the bump's default curves and their log; the heart beat's wait,
// pulses, snap back and restart, its boost; the tester; and the four types in content.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/UI_AnimationTester.h"
#include "game/ui/UI_BaseAnimator.h"
#include "game/ui/UI_BumpAnim.h"
#include "game/ui/UI_HeartBeat.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentTree.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/headless/Headless.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "tests/game/GameTestSupport.h"

namespace {

using DEZuri::UI_BaseAnimator;
using DEZuri::UI_BumpAnim;
using DEZuri::UI_HeartBeat;
using Platform::AnimationCurve;
using Platform::FieldValues;
using Platform::Keyframe;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::ScriptTypes;
using Platform::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace UI = Platform::UI;

// A frame length that adds up exactly in binary.
constexpr float c_Frame = 1.0f / 16;

// Drives the animations by stepping frames of a chosen length. With the time scale at 0, an
// animation that read scaled time would not move at all, so each progress check here also proves
// the use of real time.
class UIAnimationTest : public RQTest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Everything here runs on real time: the game stays paused throughout.
    Platform::Time::SetTimeScale(0.0f);
  }

  // At the default length 16 frames make one second, so frame counts in the tests turn into
  // seconds without rounding: 4 frames are 0.25 s.
  static void Frames(int count, float delta = c_Frame) { Platform::Headless::Step(count, delta); }

  static ObjectRef MakeObject(const std::string& name, const Vector3& scale = Vector3::One) {
    ObjectRef object = Scene::CreateObject(name);
    object->SetLocalScale(scale);
    return object;
  }

  // A script of `type` added from content with `fields`.
  template <class T>
  static Ref<T> AddFromContent(const ObjectRef& object, std::string_view type, const FieldValues& fields) {
    // The fields go in together with the script, because its wake already acts on some of them:
    // m_DeactivateAtAwake decides there whether the object is hidden. Setting them afterwards
    // would be too late.
    return Platform::RefCast<T>(ScriptTypes::AddByName(object, type, fields));
  }

  // A straight line from `from` at 0 to `to` at 1.
  static AnimationCurve Line(float from, float to) {
    // Both tangents of both keys equal the slope over a length of 1, which makes the curve between
    // them exactly straight. Line(1, 3) gives 1.8 at 0.4.
    return AnimationCurve{Keyframe{0.0f, from, to - from, to - from}, Keyframe{1.0f, to, to - from, to - from}};
  }
};

// --- The bump --------------------------------------------------------------------------------------------

TEST_F(UIAnimationTest, ABumpPeaksAtHalfTimeEndsAtItsScaleCallsBackOnceAndGoes) {
  struct Case {
    float scale, strength, peak;
  };
  for (const Case& c : {Case{2.0f, 1.0f, 2.4f}, Case{1.0f, 2.0f, 1.4f}}) {
    SCOPED_TRACE(c.strength);
    const ObjectRef target = MakeObject("Target", Vector3::One * c.scale);
    int ends = 0;
    UI_BaseAnimator::BumpOnceAndDelete(target, {}, [&ends] { ++ends; }, c.strength);
    ASSERT_TRUE(target->GetScript<UI_BumpAnim>());
    // The base animator hides its object at wake by default; a bump has to leave it visible, here
    // and after its end.
    EXPECT_TRUE(target->ActiveSelf());

    Frames(1, 0.1f);
    EXPECT_NEAR(target->LocalScale().x, c.peak, 1e-5f);
    EXPECT_NEAR(target->LocalScale().y, c.peak, 1e-5f);
    EXPECT_EQ(ends, 0);

    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(target->LocalScale().x, c.scale);
    EXPECT_EQ(ends, 1);
    // The script removes itself once it is over, which leaves the object free for a later bump.
    EXPECT_FALSE(target->GetScript<UI_BumpAnim>());
    EXPECT_TRUE(target->ActiveSelf());

    // Extra frames after the end show that the callback does not fire again and the scale does not
    // drift.
    Frames(3);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(target->LocalScale().x, c.scale);
  }
}

TEST_F(UIAnimationTest, ABumpRisesAndFallsSmoothly) {
  const ObjectRef target = MakeObject("Target");
  UI_BaseAnimator::BumpOnceAndDelete(target);
  std::vector<float> scales;
  // Eight steps of 0.025 s cover the whole 0.2 s, so the fourth sample, at index 3, falls on the
  // peak.
  for (int i = 0; i < 8; ++i) {
    Frames(1, 0.025f);
    scales.push_back(target->LocalScale().x);
  }
  // Up to the peak at 0.1 s, then down again; never beyond the peak.
  EXPECT_TRUE(std::is_sorted(scales.begin(), scales.begin() + 4));
  // Read from the back, the five samples from index 7 to index 3 must rise. The peak at index 3
  // belongs to both ranges, so no step between rise and fall goes unchecked.
  EXPECT_TRUE(std::is_sorted(scales.rbegin(), scales.rbegin() + 5));
  EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.2f, 1e-5f);
  // The first step already shows growth; the bump has no idle frame at its start.
  EXPECT_GT(scales.front(), 1.0f);
}

TEST_F(UIAnimationTest, ASecondBumpInTheSameFrameIsDroppedWithItsCallback) {
  const ObjectRef target = MakeObject("Target", Vector3::One * 2.0f);
  std::vector<std::string> ends;
  UI_BaseAnimator::BumpOnceAndDelete(target, {}, [&ends] { ends.push_back("first"); }, 1.0f);
  // The strength differs so that the scale tells which bump runs: strength 3 would peak at 2 x 1.6
  // = 3.2, while the first one gives 2.4.
  UI_BaseAnimator::BumpOnceAndDelete(target, {}, [&ends] { ends.push_back("second"); }, 3.0f);
  EXPECT_EQ(target->GetScripts<UI_BumpAnim>().size(), 1u);

  Frames(1, 0.1f);
  EXPECT_NEAR(target->LocalScale().x, 2.4f, 1e-5f);
  Frames(1, 0.1f);
  // The dropped bump's callback is lost, not postponed; a caller that waits for it would wait
  // forever.
  EXPECT_THAT(ends, ElementsAre("first"));
  EXPECT_FLOAT_EQ(target->LocalScale().x, 2.0f);
}

TEST_F(UIAnimationTest, ABumpMovesToItsAnchorFirst) {
  const ObjectRef target = MakeObject("Target");
  const ObjectRef anchor = MakeObject("Anchor");
  anchor->SetWorldPosition({3.0f, -2.0f, 1.0f});
  UI_BaseAnimator::BumpOnceAndDelete(target, anchor);
  // Read without stepping a frame: the move happens within the call, before the animation's first
  // step.
  EXPECT_EQ(target->WorldPosition(), (Vector3{3.0f, -2.0f, 1.0f}));
}

// Covers a reference to a destroyed object as well as an empty one. Both calls do nothing and log
// no error, so callers need no check of their own.
TEST_F(UIAnimationTest, NothingBumpsWithoutAnObject) {
  const ObjectRef gone = MakeObject("Gone");
  Scene::DestroyImmediate(gone);
  UI_BaseAnimator::BumpOnceAndDelete(gone);
  UI_BaseAnimator::BumpOnceAndDelete({});
  Frames(1);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

// --- The base animator -----------------------------------------------------------------------------------

TEST_F(UIAnimationTest, AnAnimationOfNoLengthEndsAtItsFirstStep) {
  const ObjectRef target = MakeObject("Target");
  auto animator = AddFromContent<UI_BaseAnimator>(
      target, "DEZuri.UI_BaseAnimator",
      {{"m_AnimationTime", 0.0}, {"m_DeactivateAtAwake", false}, {"m_DeactivateAtAnimEnd", false},
       {"m_Scale", Line(1.0f, 3.0f)}});
  ASSERT_TRUE(animator);
  int ends = 0;
  ASSERT_TRUE(animator->Animate({}, [&ends] { ++ends; }));
  // The step is shorter than the 0.01 s used as the divisor, so this tells an end at the first
  // step apart from an end once 0.01 s has passed.
  Frames(1, 0.004f);
  // Evaluated at 0.004 / 0.01 of the curve, and over.
  EXPECT_NEAR(target->LocalScale().x, 1.8f, 1e-5f);
  EXPECT_FALSE(animator->IsAnimating());
  EXPECT_EQ(ends, 1);
}

TEST_F(UIAnimationTest, TheAlphaCurveFadesTheGatheredImagesAndTextsFromTheirOwnColours) {
  const ObjectRef panel = MakeObject("Panel");
  auto image = Scene::CreateObject("Picture", panel)->AddScript<UI::Image>();
  // An alpha other than 1 shows that the curve multiplies the colour the image came with: halfway,
  // 0.5 x 0.5 = 0.25. The text starts at 1 and reaches 0.5. Red must not change.
  image->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
  auto text = Scene::CreateObject("Label", panel)->AddScript<UI::RichText>();
  const ObjectRef hidden = Scene::CreateObject("Hidden", panel);
  hidden->AddScript<UI::Image>();
  // Hidden before the animator is added, because the graphics are gathered at its wake. This image
  // must be missing from the list, hence the expected size of 1.
  hidden->SetActive(false);

  auto animator = AddFromContent<UI_BaseAnimator>(
      panel, "DEZuri.UI_BaseAnimator", {{"m_DeactivateAtAwake", false}, {"m_Alpha", Line(1.0f, 0.0f)}});
  ASSERT_EQ(animator->Images().size(), 1u);
  ASSERT_EQ(animator->Texts().size(), 1u);

  int ends = 0;
  ASSERT_TRUE(animator->Animate({}, [&ends] { ++ends; }));
  Frames(8);  // half a second of the default second
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.25f);
  EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f);
  EXPECT_FLOAT_EQ(text->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.0f);  // no scale curve: the scale is left alone

  // Running past its first frame, a new start is refused and its callback not kept.
  int refused = 0;
  EXPECT_FALSE(animator->Animate({}, [&refused] { ++refused; }));
  // With the 8 frames before, this completes the default second; the refused start has neither
  // restarted nor lengthened the run.
  Frames(8);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(refused, 0);
  // Running out leaves the colour at the curve's last value. Stop, by contrast, puts the original
  // colours back.
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
  // The end hides the object by default.
  EXPECT_FALSE(panel->ActiveSelf());
}

// With default fields the wake first hides the object, then gathers graphics among what is still
// active. The picture's parent is now off, so both lists stay empty. An animator meant to fade its
// children therefore needs m_DeactivateAtAwake set to false, as the other alpha tests do.
TEST_F(UIAnimationTest, WhatTheWakeGathersIsWhatIsActiveAfterItsHiding) {
  const ObjectRef panel = MakeObject("Panel");
  Scene::CreateObject("Picture", panel)->AddScript<UI::Image>();
  auto animator = AddFromContent<UI_BaseAnimator>(panel, "DEZuri.UI_BaseAnimator", {});
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_THAT(animator->Images(), IsEmpty());
  EXPECT_THAT(animator->Texts(), IsEmpty());
}

TEST_F(UIAnimationTest, AStartInTheSameFrameMayBeRepeated) {
  const ObjectRef target = MakeObject("Target");
  auto animator = AddFromContent<UI_BaseAnimator>(target, "DEZuri.UI_BaseAnimator",
                                                  {{"m_DeactivateAtAwake", false}, {"m_Scale", Line(1.0f, 2.0f)}});
  std::vector<std::string> ends;
  ASSERT_TRUE(animator->Animate({}, [&ends] { ends.push_back("first"); }));
  // Until a frame has passed, a new start is accepted and replaces the first, callback included.
  // BumpOnceAndDelete behaves the other way round: there the first call wins.
  EXPECT_TRUE(animator->Animate({}, [&ends] { ends.push_back("second"); }));
  Frames(16);
  EXPECT_THAT(ends, ElementsAre("second"));
}

TEST_F(UIAnimationTest, StopEndsAtOnceRestoresTheColoursAndCallsBackOnlyWhenAsked) {
  // Both values run the same steps; the callback count is the one result that may differ.
  for (const bool callOnEnd : {false, true}) {
    SCOPED_TRACE(callOnEnd);
    const ObjectRef panel = MakeObject("Panel");
    auto image = Scene::CreateObject("Picture", panel)->AddScript<UI::Image>();
    auto animator = AddFromContent<UI_BaseAnimator>(
        panel, "DEZuri.UI_BaseAnimator", {{"m_DeactivateAtAwake", false}, {"m_Alpha", Line(1.0f, 0.0f)}});
    int ends = 0;
    animator->Animate({}, [&ends] { ++ends; });
    Frames(4);
    // Makes sure that the fade has begun; otherwise the restored alpha checked below would prove
    // nothing.
    ASSERT_LT(image->GetColor().a, 1.0f);

    animator->Stop(callOnEnd);
    EXPECT_FALSE(animator->IsAnimating());
    EXPECT_EQ(ends, callOnEnd ? 1 : 0);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    // Stopping hides the object just as a natural end does by default.
    EXPECT_FALSE(panel->ActiveSelf());
    Scene::DestroyImmediate(panel);
  }
}

TEST_F(UIAnimationTest, AnAnimatorCanRemoveItsObjectAtTheEnd) {
  const ObjectRef target = MakeObject("Target");
  auto animator = AddFromContent<UI_BaseAnimator>(
      target, "DEZuri.UI_BaseAnimator",
      {{"m_DeactivateAtAwake", false}, {"m_AnimateAtStart", true}, {"m_DestroyAtAnimationEnd", true},
       {"m_AnimationTime", 0.25}});
  // Nobody called Animate: m_AnimateAtStart has started the run, and it is already under way
  // before the first frame.
  EXPECT_TRUE(animator->IsAnimating());
  // Four frames are 0.25 s, exactly the animation time, so the object goes with the last of them.
  Frames(4);
  // A reference to a destroyed object tests as false; the check is on the object itself, not just
  // on its script.
  EXPECT_FALSE(target);
}

// --- The bump's curves -----------------------------------------------------------------------------------

TEST_F(UIAnimationTest, DefaultCurvesFillOnlyEmptyCurvesAndKeptOnesAreLogged) {
  const ObjectRef target = MakeObject("Target");
  const AnimationCurve given = Line(1.0f, 2.0f);
  auto bump = AddFromContent<UI_BumpAnim>(
      target, "DEZuri.UI_BumpAnim", {{"m_DeactivateAtAwake", false}, {"m_LogCurves", true}, {"m_Scale", given}});
  ASSERT_TRUE(bump);
  Frames(1);  // OnBegin asks for the defaults

  // A curve given by content wins over the default one; the alpha curve was left empty and is the
  // one that gets filled.
  EXPECT_EQ(bump->Scale(), given);
  ASSERT_EQ(bump->Alpha().Length(), 2u);
  // The default alpha is flat at 1, so a bump does not fade its object.
  EXPECT_FLOAT_EQ(bump->Alpha().Evaluate(0.3f), 1.0f);
  std::vector<std::string> logged;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    if (entry.Text.starts_with("scale : ") || entry.Text.starts_with("alpha - ")) logged.push_back(entry.Text);
  // One entry for each key of the kept scale curve and none for alpha, which was filled and not
  // kept. The filter above lets alpha entries through so that an unwanted one would fail here. The
  // order follows the keys.
  EXPECT_THAT(logged, ElementsAre("scale : kf.time: 0 - kf.value: 1 - kf.inTangent: 1 - kf.outTangent: 1 - "
                                  "kf.inWeight: 0.3333333 - kf.outWeight: 0.3333333 - kf.weightedMode: None",
                                  "scale : kf.time: 1 - kf.value: 2 - kf.inTangent: 1 - kf.outTangent: 1 - "
                                  "kf.inWeight: 0.3333333 - kf.outWeight: 0.3333333 - kf.weightedMode: None"));

  // The bump's own scale: 1 at both ends, 1 + peak at half time, both sides weighted.
  const ObjectRef other = MakeObject("Other");
  auto defaults = AddFromContent<UI_BumpAnim>(other, "DEZuri.UI_BumpAnim", {{"m_DeactivateAtAwake", false}});
  // Called directly, without a frame, to choose the peak: 0.5 on top of 1 gives 1.5 at half time.
  defaults->CreateDefaultCurves(0.5f);
  const AnimationCurve& scale = defaults->Scale();
  ASSERT_EQ(scale.Length(), 3u);
  EXPECT_FLOAT_EQ(scale.Evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(scale.Evaluate(0.5f), 1.5f);
  EXPECT_FLOAT_EQ(scale.Evaluate(1.0f), 1.0f);
  // The outer keys mirror each other: tangents of 0.12 going up and -0.12 coming down, with weight
  // 0.33 on the inner side and 0 on the outer. Changing one without the other would make the bump
  // lopsided.
  EXPECT_EQ(scale.Keys()[0], (Keyframe{0.0f, 1.0f, 0.12f, 0.12f, 0.0f, 0.33f, Platform::EWeightedMode::Both}));
  EXPECT_EQ(scale.Keys()[2], (Keyframe{1.0f, 1.0f, -0.12f, -0.12f, 0.33f, 0.0f, Platform::EWeightedMode::Both}));
}

// --- The heart beat --------------------------------------------------------------------------------------

class UIHeartBeatTest : public UIAnimationTest {
 protected:
  // A button at rest scale 2 with a heart beat that waits 2 s.
  void SetUp() override {
    UIAnimationTest::SetUp();
    button = MakeObject("Info", Vector3::One * 2.0f);
    button->AddScript<UI::Button>();
    beat = AddFromContent<UI_HeartBeat>(button, "DEZuri.UI_HeartBeat",
                                        {{"m_TimeBeforeHeartBeat", 2.0}, {"m_HeartBeatAmplitude", 0.25},
                                         {"m_PauseBetweenCycles", 0.5}});
    ASSERT_TRUE(beat);
    // Records the factor of each pulse update. The factor is relative to the rest scale, so 1
    // means at rest, and an empty list means that no pulse has run yet.
    beat->SetOnUpdateLocalScale([this](float factor) { factors.push_back(factor); });
  }

  // The largest scale seen over `count` frames.
  float MaxScaleOver(int count) {
    // Looks at the scale once per frame, so the true top of a beat can fall between two samples;
    // callers have to allow for a slightly lower value.
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) {
      Frames(1);
      largest = std::max(largest, button->LocalScale().x);
    }
    return largest;
  }

  ObjectRef button;
  Ref<UI_HeartBeat> beat;
  std::vector<float> factors;
};

TEST_F(UIHeartBeatTest, ItWaitsThenPulsesAroundItsRestScale) {
  // 31 frames are 1.9375 s, one frame short of the 2 s wait, so the pulse has to begin exactly on
  // the next one.
  Frames(31);
  EXPECT_TRUE(factors.empty());
  EXPECT_FALSE(beat->IsPulsing());
  Frames(1);  // 2 s
  EXPECT_TRUE(beat->IsPulsing());

  // A cycle of 1.5 s: the beat in its first half second, then rest.
  const float peak = MaxScaleOver(24);
  // The amplitude of 0.25 on a rest scale of 2 allows at most 2.5. The lower limit of 2.4 leaves
  // room for a top that falls between two frames.
  EXPECT_GT(peak, 2.0f * 1.2f);
  EXPECT_LE(peak, 2.0f * 1.25f + 1e-5f);
  // One full cycle has passed and it still pulses: by default the beat repeats.
  EXPECT_TRUE(beat->IsPulsing());
  // The beat swells from the rest scale and returns to it, never shrinking below it.
  EXPECT_FLOAT_EQ(*std::min_element(factors.begin(), factors.end()), 1.0f);
  // -1 marks a wait that is over, so it must not be read as time left.
  EXPECT_EQ(beat->Countdown(), -1.0f);
}

TEST_F(UIHeartBeatTest, DisabledItSnapsBackAndEnabledAgainItWaitsBeforePulsing) {
  Frames(32);
  // Three frames into the beat the button is visibly larger, which gives the snap back something
  // to undo.
  Frames(3);
  ASSERT_GT(button->LocalScale().x, 2.0f);

  button->SetActive(false);
  // No frame runs between hiding and this check: the rest scale must be restored as part of the
  // disabling, since a hidden object gets no further updates to do it.
  EXPECT_EQ(button->LocalScale(), Vector3::One * 2.0f);
  EXPECT_FALSE(beat->IsPulsing());

  button->SetActive(true);
  // Forgets the pulses from before the hiding, so that an empty list again proves that the full 2
  // s wait is being served.
  factors.clear();
  Frames(31);
  EXPECT_TRUE(factors.empty());
  EXPECT_EQ(button->LocalScale(), Vector3::One * 2.0f);
  EXPECT_GT(MaxScaleOver(8), 2.0f);
}

TEST_F(UIHeartBeatTest, ADisabledButtonHoldsTheWait) {
  button->GetScript<UI::Button>()->SetEnabled(false);
  // 3 s would be enough to end the wait, yet the countdown still stands at its full 2 s: it does
  // not run while the button is disabled.
  Frames(48);
  EXPECT_TRUE(factors.empty());
  EXPECT_FLOAT_EQ(beat->Countdown(), 2.0f);
  button->GetScript<UI::Button>()->SetEnabled(true);
  // The whole 2 s pass from here, none of it used up during the disabled time.
  Frames(32);
  EXPECT_TRUE(beat->IsPulsing());
}

TEST_F(UIHeartBeatTest, ABoostGrowsThePulsesStepByStep) {
  beat->BoostAmplitude(2.0f);
  std::vector<float> coefs;
  // Takes the place of the callback set in the fixture, so factors stays empty in this test. The
  // coefficient is read at each pulse update.
  beat->SetOnUpdateLocalScale([this, &coefs](float) { coefs.push_back(beat->CurrentBoostAmplitudeCoef()); });
  Frames(32 + 12);
  ASSERT_GE(coefs.size(), 10u);
  // Each update covers 7 % of the distance left to the boost of 2: from 1 the first step gives 1 +
  // 1 x 0.07 = 1.07, and the next 1.07 + 0.93 x 0.07 = 1.1351.
  EXPECT_FLOAT_EQ(coefs.front(), 1.07f);
  for (std::size_t i = 1; i < coefs.size(); ++i) {
    EXPECT_NEAR(coefs[i], coefs[i - 1] + (2.0f - coefs[i - 1]) * 0.07f, 1e-5f) << i;
    // The steps shrink as the coefficient nears 2, so it approaches the boost without passing it.
    EXPECT_LT(coefs[i], 2.0f);
  }
}

TEST_F(UIHeartBeatTest, StopHeartBeatEndsAtTheCloseOfTheCycleAndStartHeartBeatSetsANewWait) {
  // The wait and then a quarter second, so the stop comes in the middle of a beat.
  Frames(32 + 4);
  beat->StopHeartBeat();
  // The stop is a request: the running cycle finishes first, which avoids a visible jump. Code
  // that needs the rest scale at once cannot rely on this call.
  EXPECT_TRUE(beat->IsPulsing());
  // 24 frames are one whole cycle of 1.5 s, enough to pass its end from wherever the stop came.
  Frames(24);
  EXPECT_FALSE(beat->IsPulsing());

  beat->StartHeartBeat(1.0f);
  // The argument is kept as the new wait, replacing the 2 s from content, and is not used for this
  // start alone.
  EXPECT_FLOAT_EQ(beat->TimeBeforeHeartBeat(), 1.0f);
  Frames(16);
  EXPECT_TRUE(beat->IsPulsing());
}

// A rest of -1 s from content makes a cycle of no length: the heart beat refuses it, so the button
// keeps its rest scale and nothing pulses (a cycle that restarted itself would never return).
TEST_F(UIAnimationTest, ACycleOfNoLengthFromContentDoesNotPulse) {
  const ObjectRef button = MakeObject("Info", Vector3::One * 2.0f);
  button->AddScript<UI::Button>();
  // A pause of 0.5 gives a cycle of 1.5 s, so the part besides the pause is 1 s, and a pause of -1
  // brings the total to 0.
  const auto beat = AddFromContent<UI_HeartBeat>(
      button, "DEZuri.UI_HeartBeat", {{"m_TimeBeforeHeartBeat", 2.0}, {"m_PauseBetweenCycles", -1.0}});
  ASSERT_TRUE(beat);
  std::vector<float> factors;
  beat->SetOnUpdateLocalScale([&factors](float factor) { factors.push_back(factor); });
  Frames(48);  // 3 s: past the wait
  // Rules out the simple reason for the silence: the wait is over, so what holds the pulse back is
  // the length of the cycle.
  EXPECT_EQ(beat->Countdown(), -1.0f) << "the wait ran out";
  EXPECT_FALSE(beat->IsPulsing());
  EXPECT_TRUE(factors.empty());
  EXPECT_EQ(button->LocalScale(), Vector3::One * 2.0f);
}

// --- The tester and content ------------------------------------------------------------------------------

TEST_F(UIAnimationTest, TheTesterBumpsItsObjectOncePerTick) {
  const ObjectRef target = MakeObject("Target");
  const ObjectRef tester = MakeObject("Tester");
  // The bump must appear on the referenced object, not on the tester's own.
  auto hook = AddFromContent<DEZuri::UI_AnimationTester>(tester, "DEZuri.UI_AnimationTester",
                                                         {{"m_TestObject", target}, {"m_TestBump", true}});
  ASSERT_TRUE(hook);
  Frames(1);
  // The flag works like a push button: the tick that carries out the bump clears it, so later
  // ticks do not bump again.
  EXPECT_FALSE(hook->TestBump());
  EXPECT_TRUE(target->GetScript<UI_BumpAnim>());
}

TEST_F(UIAnimationTest, ContentCarriesTheAnimationsWithTheirFields) {
  std::string fault;
  // Each field value is wrapped in an object naming its kind, such as double, int or curve. The
  // object reference is a path that starts at the template's root, hence Hint/Icon.
  const auto tree = Platform::ContentFile::ReadTemplate(R"({
    "name": "Hint",
    "scripts": [
      { "type": "DEZuri.UI_BumpAnim", "fields": { "m_DeactivateAtAwake": { "bool": false },
          "m_AnimationTime": { "double": 0.5 }, "m_LogCurves": { "bool": true },
          "m_Scale": { "curve": { "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 3 } ] } } } },
      { "type": "DEZuri.UI_HeartBeat", "fields": { "m_TimeBeforeHeartBeat": { "double": 4 },
          "m_HeartBeatAmplitude": { "double": 0.2 }, "m_PauseBetweenCycles": { "double": 1 },
          "m_Loop": { "int": 3 }, "m_AutoRestart": { "bool": false } } },
      { "type": "DEZuri.UI_AnimationTester", "fields": { "m_TestObject": { "object": "Hint/Icon" } } } ],
    "children": [ { "name": "Icon" } ] })",
                                                        "Hint", fault);
  ASSERT_TRUE(tree) << fault;
  const ObjectRef hint = Scene::Instantiate(*Platform::ContentTree::MakePrefab(tree));
  ASSERT_TRUE(hint);
  // A copy of the live object, besides the one made from the prefab, since fields and references
  // have to survive both ways.
  const ObjectRef copy = Scene::Instantiate(hint);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());

  for (const ObjectRef& object : {hint, copy}) {
    const auto bump = object->GetScript<UI_BumpAnim>();
    EXPECT_FLOAT_EQ(bump->AnimationTime(), 0.5f);
    EXPECT_TRUE(bump->LogCurves());
    // The keys come without tangents. Halfway between 1 and 3 the curve gives 2.
    EXPECT_FLOAT_EQ(bump->Scale().Evaluate(0.5f), 2.0f);
    const auto beat = object->GetScript<UI_HeartBeat>();
    EXPECT_FLOAT_EQ(beat->TimeBeforeHeartBeat(), 4.0f);
    EXPECT_FLOAT_EQ(beat->HeartBeatAmplitude(), 0.2f);
    EXPECT_FLOAT_EQ(beat->PauseBetweenCycles(), 1.0f);
    EXPECT_EQ(beat->Loop(), 3);
    EXPECT_FALSE(beat->AutoRestart());
    // In the copy this has to be the copy's own Icon, so the reference must be moved along with
    // the tree.
    EXPECT_EQ(object->GetScript<DEZuri::UI_AnimationTester>()->TestObject(), object->FindChild("Icon"));
  }
  // The template uses three of the types; the base animator is looked up separately because
  // content may name it too.
  EXPECT_TRUE(ScriptTypes::Find("DEZuri.UI_BaseAnimator"));
}

}  // namespace
