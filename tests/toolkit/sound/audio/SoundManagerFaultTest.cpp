// The sound manager's mended faults, one small fixture each: fades and ramps of no length, a pooled
// element's armed edge fades, the free list holding each stopped element once, the end of a one-shot
// fade-out going through the manager's stop, a source destroyed at once so a reuse in the same frame
// gets a fresh one, a second registration of a key, a multi reference without paths, an object that
// an element of the group holds never adopted by another, a ramp ending a one-shot fade, a stale fade
// of an earlier play.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "tests/toolkit/sound/SoundTestSupport.h"

namespace SoundTests {
namespace {

using RQTools::AudioElement;
using RQTools::EAudioGroup;
using RQTools::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ElementPtr = std::shared_ptr<AudioElement>;

class SoundManagerFaultTest : public SoundTest {};

TEST_F(SoundManagerFaultTest, FadesAndRampsOfNoLengthAreCompleteAtTheirFirstFrame) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  sound.ChangeVolume(element, 0.5f, 0.0f);
  Platform::AudioListener::SetPause(true);  // the clip stays at time 0
  Frame();
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.25f);
  EXPECT_THAT(sound.ChangeVolumeElements(), IsEmpty());
  sound.FadeIn(element, 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.25f);
  EXPECT_FALSE(element->Fading());
  sound.FadeOut(element, -1.0f);
  Frame();
  EXPECT_FALSE(element->IsPlaying());
}

TEST_F(SoundManagerFaultTest, APooledElementsArmedEdgeFadesOfNoLengthLeaveARampAtTimeZeroRunning) {
  auto& sound = SoundWithGroups();
  const ElementPtr first = sound.Play(ESound::Boom, EAudioGroup::SFX, 1.0f, 1.0f, false, false, false);
  sound.Stop(first);
  // Handed out again: the edge-fade flags stay armed while the durations are 0.
  const ElementPtr element = sound.GetNewAudioElement(ESound::Boom, EAudioGroup::SFX);
  ASSERT_EQ(element, first);
  EXPECT_TRUE(element->MustFadeIn());
  EXPECT_EQ(element->FadeInDuration(), 0.0f);
  ASSERT_TRUE(sound.Play(element));
  sound.ChangeVolume(element, 0.0f, 2.0f);
  Platform::AudioListener::SetPause(true);
  Frame(4);
  EXPECT_TRUE(element->ChangingVolume());
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.25f);  // halfway from 0.5 to 0
}

TEST_F(SoundManagerFaultTest, AStoppedElementIsListedOnceAndAPlayTakesItOffTheList) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, false, false, false);
  Frame(4);  // its natural end lists it
  sound.StopAllSounds(false);
  sound.Stop(element);
  EXPECT_THAT(sound.FreeAudioElements(element->Clip()), ElementsAre(element));
  const ElementPtr a = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  const ElementPtr b = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  EXPECT_EQ(a, element);
  EXPECT_NE(b, element);
  EXPECT_NE(b->Source(), element->Source());

  sound.Stop(a);
  EXPECT_TRUE(sound.Play(a));  // an element form plays a listed element: it leaves the list
  EXPECT_THAT(sound.FreeAudioElements(a->Clip()), IsEmpty());
  EXPECT_NE(sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX), a);
}

TEST_F(SoundManagerFaultTest, TheEndOfAOneShotFadeOutStopsThroughTheManagerSoTheNextElementIsTheSameOne) {
  auto& sound = SoundWithGroups();
  const ElementPtr music = sound.Play(ESound::Boom, EAudioGroup::Music, 0.0f, 0.0f, true, false, false);
  sound.FadeOut(music, 1.0f);
  Frame(4);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_THAT(sound.FreeAudioElements(music->Clip()), ElementsAre(music));
  EXPECT_THAT(RQTest::Messages("Sound"), ElementsAre("Play - Clip: 'Boom' - Group: 'Music'",
                                                     "FadeOut - Clip: 'Boom' - Group: 'Music'"));
  // The next music of that clip is the same element; muted, its one source stays silent.
  const ElementPtr next = sound.Play(ESound::Boom, EAudioGroup::Music, 0.0f, 0.0f, true, false, false);
  EXPECT_EQ(next, music);
  next->SetVolume(0.0f);
  Frame(2);
  EXPECT_EQ(next->SourceVolume(), 0.0f);
  int holders = 0;
  for (const ElementPtr& live : sound.AudioElements())
    holders += live->Source() == next->Source() ? 1 : 0;
  EXPECT_EQ(holders, 1);
}

TEST_F(SoundManagerFaultTest, AFadeOutOfAnEarlierPlayDoesNotReachTheElementHandedOutAgain) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  sound.FadeOut(element, 1.0f);
  sound.StopAllSounds(false);
  const ElementPtr again = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  ASSERT_EQ(again, element);
  EXPECT_THAT(sound.FadeOutElements(), IsEmpty());
  EXPECT_FALSE(again->Fading());
  Frame(8);
  EXPECT_TRUE(again->IsPlaying());
  EXPECT_FLOAT_EQ(again->SourceVolume(), 0.5f);
}

TEST_F(SoundManagerFaultTest, AnElementReusedInTheFrameOfItsStopGetsAFreshSource) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, true, false, true);
  const auto oldSource = element->Source();
  sound.Stop(element);  // destroy-on-stop, grouped: the components go, the object stays
  EXPECT_FALSE(oldSource);
  const ElementPtr again = sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  EXPECT_EQ(again, element);
  Frame(2);
  EXPECT_TRUE(again->Source());
  EXPECT_TRUE(again->IsPlaying());
  EXPECT_THAT(sound.AudioElements(), ElementsAre(again));
}

// Plays Clic in SFX once, in the frame in which the manager has stopped `element` (it runs after the
// ticker, woken later).
class ReplayInTheSameFrame : public Platform::Script {
 public:
  ElementPtr element;
  ElementPtr replayed;

 protected:
  void OnFrame() override {
    if (replayed || !element || element->WasPlaying()) return;
    replayed = RQTools::SoundManager::Instance()->Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  }
};

TEST_F(SoundManagerFaultTest, AnElementEndingInAFrameAndReusedInThatFrameGetsAFreshSource) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, false, false, true);
  const auto replay = Platform::Scene::CreateObject("Replay")->AddScript<ReplayInTheSameFrame>();
  replay->element = element;
  Frame(4);  // the clip ends in the fourth frame, and is played again in it
  ASSERT_EQ(replay->replayed, element);
  Frame(2);
  EXPECT_TRUE(element->Source());
  EXPECT_TRUE(element->IsPlaying());
  EXPECT_FLOAT_EQ(element->Time(), 0.5f);
}

TEST_F(SoundManagerFaultTest, ASecondRegistrationOfAKeyKeepsTheFirstAndSaysSo) {
  auto& sound = SoundWithGroups();
  const auto group = sound.GetAudioGroup(EAudioGroup::SFX);
  sound.AddGroup(EAudioGroup::SFX);
  sound.AddClipPath(ESound::Clic, "Sound/Boom");
  sound.AddClipPath(ESound::Clic, std::vector<std::string>{"Sound/Boom"});
  sound.AddClipPathReplay(ESound::Clic, "Sound/Boom");
  EXPECT_EQ(sound.GetAudioGroup(EAudioGroup::SFX), group);
  EXPECT_EQ(sound.GetAudioReference(ESound::Clic)->ClipPath(), "Sound/Clic");
  const std::string again = "SoundManager.AddClipPath() failed - reference already registered: Clic";
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("SoundManager.AddGroup() failed - group already registered: SFX", again, again, again));
}

TEST_F(SoundManagerFaultTest, AMultiReferenceWithoutPathsGivesNoElement) {
  auto& sound = SoundWithGroups();
  sound.AddClipPath(ESound::Song, std::vector<std::string>{});
  EXPECT_EQ(sound.Play(ESound::Song, EAudioGroup::SFX, 0.0f, 0.0f, false, false, false), nullptr);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("clipPaths argument must have 1 element at least", "This audio clip does not exist for Song",
                          "Can't play this element: Song"));
  EXPECT_THAT(sound.AudioElements(), IsEmpty());
}

TEST_F(SoundManagerFaultTest, ANewElementNeverAdoptsTheObjectOfAnElementOfItsGroup) {
  auto& sound = SoundWithGroups();
  const ElementPtr prepared = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  const ElementPtr other = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  EXPECT_NE(other->SceneObject(), prepared->SceneObject());
  EXPECT_NE(other->Source(), prepared->Source());
  // An object left behind by no element is adopted.
  const auto group = sound.GetAudioGroup(EAudioGroup::SFX);
  const Platform::ObjectRef orphan = Platform::Scene::CreateObject("Boom", group->LoadedRoot());
  EXPECT_EQ(sound.GetNewAudioElement(ESound::Boom, EAudioGroup::SFX)->SceneObject(), orphan);
}

TEST_F(SoundManagerFaultTest, ARampThatEndsAOneShotFadeLetsTheGroupVolumeReachTheSourceAgain) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  sound.FadeIn(element, 1.0f);
  sound.ChangeVolume(element, 1.0f, 0.5f);
  EXPECT_FALSE(element->Fading());
  Frame(4);
  sound.GetAudioGroup(EAudioGroup::SFX)->SetVolume(0.2f);
  Frame();
  EXPECT_FLOAT_EQ(element->SourceVolume(), 0.2f);
}

}  // namespace
}  // namespace SoundTests
