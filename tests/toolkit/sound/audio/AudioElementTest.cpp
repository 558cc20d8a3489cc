// Audio elements and groups on headless sources, ticked by the sound manager: where an element's
// object hangs in each state and what a stop keeps; the group and own volumes reaching the source on
// the next frame; edge fades, one-shot fades and ramps; pause and resume; 3D following; the mirrors.

#include "toolkit/sound/audio/AudioElement.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "platform/audio/AudioListener.h"
#include "tests/toolkit/sound/SoundTestSupport.h"
#include "toolkit/sound/audio/AudioGroup.h"
#include "toolkit/sound/audio/AudioInfoScripts.h"

namespace SoundTests {
namespace {

using RQTools::AudioElement;
using RQTools::AudioGroup;
using RQTools::EAudioGroup;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;

// Plays clips through the sound manager on headless sources and steps frames of known length, so
// that each expected volume and time can be worked out by hand. Setters on elements and groups
// change stored values, and the ticker's sound manager update carries them to the source, which is
// why most checks of a source's volume follow a Frame() call. SoundWithGroups() must come first,
// as it registers the clips and groups the tests ask for. State is read from three places: the
// element, its object's parent in the scene, and the manager's lists.
class AudioElementTest : public SoundTest {
 protected:
  // The parent's name of the element's object; "" for a root, "(none)" without object.
  static std::string ParentName(const AudioElement& element) {
    // Tested before the parent is read, because a stop can destroy the object and leave the
    // element without one.
    if (!element.SceneObject()) return "(none)";
    const Platform::ObjectRef parent = element.SceneObject()->Parent();
    return parent ? parent->Name() : "";
  }
};

TEST_F(AudioElementTest, AGroupHangsUnderTheListenerWithItsFourRootsAndAFreshElementUnderLoaded) {
  auto& sound = SoundWithGroups();
  const auto group = sound.GetAudioGroup(EAudioGroup::SFX);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Root()->Name(), "SFX");
  EXPECT_EQ(group->Root()->Parent()->Name(), "AudioListener");
  std::vector<std::string> roots;
  for (const auto& child : group->Root()->Children())
    roots.push_back(child->Name());
  EXPECT_THAT(roots, ElementsAre("Playing", "Loaded", "Empty", "Paused"));
  // A new group starts at half volume. Many levels expected below rest on this: an element with
  // its own volume at 1 is heard at 1 x 0.5 = 0.5.
  EXPECT_EQ(group->Volume(), 0.5f);
  EXPECT_EQ(AudioGroup().Root()->Name(), "AudioGroup");

  const auto element = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  ASSERT_TRUE(element);
  EXPECT_EQ(element->SceneObject()->Name(), "Clic");
  EXPECT_EQ(ParentName(*element), "Loaded");
  EXPECT_EQ(element->SceneObject()->LocalPosition(), Platform::Vector3());
  EXPECT_EQ(element->AbsoluteVolume(), 0.5f);
  EXPECT_THAT(group->GetElements(), ElementsAre(element));
  EXPECT_TRUE(element->HasGroupRootAsParent());
}

// One row of the stop table: how the element is set up, then what must be left afterwards. Parent
// uses the strings of ParentName(), so "(none)" means the object itself is gone, while SourceKept
// and InGroup tell whether the source and the group's hold on the element survive.
struct StopCase {
  std::string name;
  bool Grouped;
  bool Destroy;
  bool Unload;  // set on the element, stopped by the element itself (no manager)
  std::string Parent;
  bool SourceKept;
  bool InGroup;
};

class AudioElementStopTest : public AudioElementTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AudioElementStopTest, AStopLeavesTheObjectAndSourceAsItsFlagsSay) {
  const StopCase& c = GetParam();
  auto& sound = SoundWithGroups();
  // An empty Value asks for an element without a group, whose object is then a scene root and
  // stays one through play, pause and stop.
  const auto element = sound.GetNewAudioElement(ESound::Clic, c.Grouped ? RQTools::Value(EAudioGroup::SFX)
                                                                        : RQTools::Value());
  ASSERT_TRUE(element);
  const auto group = sound.GetAudioGroup(EAudioGroup::SFX);
  element->Play();
  EXPECT_EQ(ParentName(*element), c.Grouped ? "Playing" : "");
  // The stop is made from the paused state, so it has to clear both the playing and the paused
  // flag checked below.
  element->Pause();
  EXPECT_EQ(ParentName(*element), c.Grouped ? "Paused" : "");
  element->SetDestroySourceOnStop(c.Destroy);
  element->SetUnloadClipOnStop(c.Unload);
  element->Stop();
  EXPECT_EQ(ParentName(*element), c.Parent);
  EXPECT_EQ(static_cast<bool>(element->Source()), c.SourceKept);
  // The group exists in the ungrouped cases as well, and there it must stay empty.
  EXPECT_EQ(group->GetElements().size(), c.InGroup ? 1u : 0u);
  EXPECT_FALSE(element->WasPlaying());
  EXPECT_FALSE(element->IsPaused());
  // Holds just for ComponentsDestroyed, where the group keeps the object but its source is gone.
  // The script count of 0 shows that the mirror script went with the source.
  if (c.Grouped && !c.SourceKept && element->SceneObject()) {
    EXPECT_EQ(element->SceneObject()->ScriptCount(), 0u);
    // Prepared again, the kept object gets a fresh source and mirror.
    element->Initialize(element->Reference(), group, sound.GetClip(ESound::Clic), 0.0f, 0.0f,
                        Platform::EAudioRolloffMode::Logarithmic);
    EXPECT_TRUE(element->Source());
    EXPECT_TRUE(element->SceneObject()->GetScript<RQTools::AudioSourceInfoScript>());
  }
}

// In a group, the destroy flag alone takes the components and leaves the object under "Loaded";
// the unload flag must be set too before the object goes and the element leaves the group. Without
// a group, the destroy flag alone removes the object.
INSTANTIATE_TEST_SUITE_P(Cases, AudioElementStopTest,
                         ::testing::Values(StopCase{"Kept", true, false, false, "Loaded", true, true},
                                           StopCase{"ComponentsDestroyed", true, true, false, "Loaded", false, true},
                                           StopCase{"ObjectDestroyed", true, true, true, "(none)", false, false},
                                           StopCase{"UngroupedKept", false, false, false, "", true, false},
                                           StopCase{"UngroupedDestroyed", false, true, false, "(none)", false,
                                                    false}),
                         RQTest::CaseName());

TEST_F(AudioElementTest, GroupAndOwnVolumesReachThePlayingSourceOnTheNextFrame) {
  auto& sound = SoundWithGroups();
  const auto element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, false, false, false);
  ASSERT_TRUE(element);
  sound.GetAudioGroup(EAudioGroup::SFX)->SetVolume(0.5f);
  element->SetVolume(0.8f);
  // Still the level from the start of the play: neither setter touches the source before the next
  // tick, which then gives 0.5 x 0.8 = 0.4.
  EXPECT_EQ(element->SourceVolume(), 0.5f);
  Frame();
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.4f);
  Platform::AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(element->Source()->Level(), 0.2f);  // the master volume scales what is heard
}

TEST_F(AudioElementTest, AnEdgeFadeOutOfTwoSecondsGivesHalfTheLevelAtNineSecondsOfTen) {
  auto& sound = SoundWithGroups();
  // With the group at 1 instead of its initial 0.5, the source volume equals the fade factor
  // itself.
  sound.GetAudioGroup(EAudioGroup::SFX)->SetVolume(1.0f);
  const auto element = sound.Play(ESound::Boom, EAudioGroup::SFX, 1.0f, 2.0f, false, false, false);
  ASSERT_TRUE(element);
  Frame(1, 0.5f);
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.5f);  // the edge fade-in at 0.5 s of 1 s
  // Together with the first frame this makes 18 x 0.5 s = 9 s. One second of the clip is left of a
  // two-second fade, so the factor is 1 / 2 = 0.5.
  Frame(17, 0.5f);
  EXPECT_FLOAT_EQ(element->Time(), 9.0f);
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.5f);
}

TEST_F(AudioElementTest, ARampFromOneToZeroOverTwoSecondsInAHalfGroupGivesAQuarterAtOneSecond) {
  auto& sound = SoundWithGroups();
  const auto element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  ASSERT_TRUE(element);
  sound.ChangeVolume(element, 0.0f, 2.0f);
  // Four frames of 0.25 s are 1 s, half of the ramp: the own volume is 0.5, and the group's 0.5
  // makes it 0.25. Four more frames finish the ramp, which must then leave the manager's list by
  // itself.
  Frame(4);
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.25f);
  Frame(4);
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.0f);
  EXPECT_THAT(sound.ChangeVolumeElements(), IsEmpty());
  EXPECT_FALSE(element->ChangingVolume());
}

TEST_F(AudioElementTest, OneShotFadesMoveTheSourceAndAFadeOutEndsInAStop) {
  auto& sound = SoundWithGroups();
  const auto element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  sound.FadeIn(element, 1.0f);
  // Half of the one-second fade has passed. It aims at the element's absolute volume, 1 x 0.5, not
  // at full level, so the source stands at 0.25 here and at 0.5 when the fade ends.
  Frame(2);
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.25f);
  Frame(2);
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.5f);
  EXPECT_FALSE(element->Fading());
  sound.FadeOut(element, 1.0f);
  Frame(2);
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.25f);
  Frame(2);
  EXPECT_FALSE(element->IsPlaying());
  EXPECT_THAT(sound.FreeAudioElements(element->Clip()), ElementsAre(element));  // the manager's stop
  // The whole list is compared, so the stop that ends the fade-out must not write a "Sound" line
  // of its own.
  EXPECT_THAT(RQTest::Messages("Sound"), ElementsAre("Play - Clip: 'Boom' - Group: 'SFX'",
                                                     "FadeIn - Clip: 'Boom' - Group: 'SFX'",
                                                     "FadeOut - Clip: 'Boom' - Group: 'SFX'"));
}

TEST_F(AudioElementTest, PauseThenPlayResumesWhereItWasAndDoesNotApplyTheStartTime) {
  auto& sound = SoundWithGroups();
  const auto element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, false, false, false);
  // Set after the play has begun, so it must not move the running clip; it takes effect at the
  // play after the stop below.
  element->SetStartTime(5.0f);
  Frame(4);
  element->Pause();
  Frame(4);
  EXPECT_FLOAT_EQ(element->Time(), 1.0f);
  // A pause keeps this flag true, unlike a stop, which clears it.
  EXPECT_TRUE(element->WasPlaying());
  EXPECT_THAT(sound.AudioElements(), ElementsAre(element));  // a paused element is left alone
  EXPECT_TRUE(sound.Play(element));
  EXPECT_FLOAT_EQ(element->Time(), 1.0f);
  EXPECT_EQ(ParentName(*element), "Playing");
  Frame();
  EXPECT_FLOAT_EQ(element->Time(), 1.25f);
  sound.Stop(element);
  EXPECT_TRUE(sound.Play(element));
  EXPECT_FLOAT_EQ(element->Time(), 5.0f);  // a fresh play starts at the start time
}

TEST_F(AudioElementTest, AThreeDElementFollowsItsTargetAndKeepsItsPlaceWhenTheTargetGoes) {
  auto& sound = SoundWithGroups();
  const Platform::ObjectRef target = Platform::Scene::CreateObject("Target");
  target->SetWorldPosition({3.0f, 4.0f, 0.0f});
  const auto element = sound.GetNewAudioElement(ESound::Boom, EAudioGroup::SFX);
  ASSERT_TRUE(sound.Play(element, RQTools::Value(), 0.0f, target, true));
  EXPECT_TRUE(element->Is3D());
  // A 3D element hangs under "Sound3D" while it plays, not under its group's "Playing" root.
  EXPECT_EQ(ParentName(*element), "Sound3D");
  Frame();
  EXPECT_EQ(element->SceneObject()->WorldPosition(), (Platform::Vector3{3.0f, 4.0f, 0.0f}));
  target->SetWorldPosition({5.0f, 0.0f, 0.0f});
  // This frame is needed between the move and the destruction: the element copies the target's
  // position during the tick, and the last copied place is the one it keeps.
  Frame();
  Platform::Scene::DestroyImmediate(target);
  Frame();
  EXPECT_TRUE(element->IsPlaying());
  EXPECT_EQ(element->SceneObject()->WorldPosition(), (Platform::Vector3{5.0f, 0.0f, 0.0f}));

  // Without the continue flag, the target's going stops it.
  const Platform::ObjectRef other = Platform::Scene::CreateObject("Other");
  const auto second = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  ASSERT_TRUE(sound.Play(second, RQTools::Value(), 0.0f, other));
  // Deactivating the target counts as its going, just as destroying it does. Clic lasts 1 s and
  // one frame is 0.25 s, so the stop cannot be the clip's natural end.
  other->SetActive(false);
  Frame();
  EXPECT_FALSE(second->IsPlaying());
}

TEST_F(AudioElementTest, TheMirrorsCopyTheListenerAndTheSourceEachFrame) {
  auto& sound = SoundWithGroups();
  const auto element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, false, false, false);
  sound.SetMasterVolume(0.5f);
  Frame(2);
  const auto listenerInfo = sound.AudioListener()->GameObject()->GetScript<RQTools::AudioListenerInfoScript>();
  ASSERT_TRUE(listenerInfo);
  EXPECT_EQ(listenerInfo->Volume(), 0.5f);
  EXPECT_FALSE(listenerInfo->Paused());
  EXPECT_EQ(listenerInfo->Listener(), sound.AudioListener());
  const auto sourceInfo = element->SceneObject()->GetScript<RQTools::AudioSourceInfoScript>();
  ASSERT_TRUE(sourceInfo);
  EXPECT_EQ(sourceInfo->Source(), element->Source());
  EXPECT_EQ(sourceInfo->AudioClip()->Name(), "Boom");
  EXPECT_FLOAT_EQ(sourceInfo->Length(), 10.0f);
  EXPECT_TRUE(sourceInfo->IsPlaying());
  // Checked only as above zero, so the result does not depend on whether the mirror copies before
  // or after the clip advances within a frame.
  EXPECT_GT(sourceInfo->Time(), 0.0f);
}

TEST_F(AudioElementTest, AReusedObjectNamedAfterAnotherClipIsUsedWithAnErrorAndANullGroupChangesNothing) {
  auto& sound = SoundWithGroups();
  const auto element = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  // This overload takes a group, and a null one makes it log and return with the clip still Clic.
  // The overload below has no group parameter, so it goes ahead: it logs that the object is named
  // after another clip, yet puts Boom and the linear rolloff on it.
  element->Initialize(element->Reference(), nullptr, sound.GetClip(ESound::Boom), 0.0f, 0.0f,
                      Platform::EAudioRolloffMode::Linear);
  EXPECT_EQ(element->Clip()->Name(), "Clic");
  element->Initialize(element->Reference(), sound.GetClip(ESound::Boom), 0.0f, 0.0f,
                      Platform::EAudioRolloffMode::Linear);
  EXPECT_EQ(element->Clip()->Name(), "Boom");
  EXPECT_EQ(element->Source()->RolloffMode(), Platform::EAudioRolloffMode::Linear);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("AudioElement.Initialize AudioGroup is null", "Using an invalid audio element Clic"));
  // An element never initialized has no object, source or group. Its own volume is stored in the
  // element and comes back unscaled as 0.3, whereas the loop setting is lost without a source, and
  // the other getters fall back to 0 or null.
  AudioElement bare;
  bare.SetVolume(0.3f);
  bare.SetLoop(true);
  EXPECT_FALSE(bare.Loop());
  EXPECT_EQ(bare.Time(), 0.0f);
  EXPECT_EQ(bare.Clip(), nullptr);
  EXPECT_EQ(bare.AbsoluteVolume(), 0.3f);
}

}  // namespace
}  // namespace SoundTests
