// The sound manager on a temporary data folder: the first "Sound" file and the volumes, groups and
// their allowance, every play form, delayers and delayed starts, natural ends and the pool, unloading,
// bulk stops, fades and ramps, the spam warning, the clip cache, the clip paths, the listener's follow
// and the failure lines.

#include "toolkit/sound/audio/SoundManager.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "tests/toolkit/sound/SoundTestSupport.h"

namespace SoundTests {

// Drives the sound manager through its public calls and checks what comes back: element states,
// saved text, raised events and log lines. Tests start from Sound(), or from SoundWithGroups()
// when they need keys and groups ready to play, and then move the clock with Frame, a quarter of a
// second a step, so a wait of one second is over after four frames. Most log checks compare a
// whole channel in order, so an extra line fails a test as surely as a missing one. The play forms
// and the failures are tables of lambdas, each row run by one shared test body on a prepared
// manager.
RQ_ENUM(SoundTests, ETriple, int, First = 0, Second = 1, Count = 2)

namespace {

using RQTools::AudioElement;
using RQTools::EAudioGroup;
using RQTools::SoundManager;
using RQTools::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ElementPtr = std::shared_ptr<AudioElement>;

// Adds a check on the saved text to the shared sound fixture. The parameterized suites below
// derive from it too, so they get the same starting state.
class SoundManagerTest : public SoundTest {
 protected:
  // Whether the "Sound" file holds `key` with the value written as `value`.
  static bool Saved(const std::string& key, const std::string& value) {
    // The opening quote keeps "FxVolume" from matching inside "DefaultFxVolume", and the closing
    // newline makes the value match in full: "0.0" is not found in an entry that holds "0.05".
    return SaveText().find("\"" + key + "\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":" + value + "\n") !=
           std::string::npos;
  }
};

// Compares the whole file text, so the order of the entries, the tabs and the space after each
// comma are part of what is fixed here. Whole numbers differ by type: the revision is written as
// 0, the volumes as 1.0.
TEST_F(SoundManagerTest, TheFirstRunWritesTheSoundFileWithTheFiveDefaults) {
  // Getting the manager is enough to write the file; no setter runs before the text is read.
  auto& sound = Sound();
  EXPECT_EQ(SaveText(),
            "{\n\t\"FileRevision\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":0\n\t}, "
            "\n\t\"MasterVolume\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":1.0\n\t}, "
            "\n\t\"DefaultMusicVolume\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":0.5\n\t}, "
            "\n\t\"DefaultFxVolume\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":0.5\n\t}, "
            "\n\t\"FxVolume\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":1.0\n\t}, "
            "\n\t\"MusicVolume\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":0.5\n\t}\n}");
  EXPECT_EQ(sound.MasterVolume(), 1.0f);
  EXPECT_EQ(sound.MusicVolume(), 0.5f);
  EXPECT_EQ(sound.FxVolume(), 1.0f);
  EXPECT_EQ(sound.DefaultMusicVolume(), 0.5f);
  EXPECT_EQ(sound.DefaultFxVolume(), 0.5f);
  // The manager's object hangs under a shared parent, the listener has an object of its own, and
  // the 3D sounds sit directly below the manager.
  EXPECT_EQ(sound.SceneObject()->Parent()->Name(), "CoreSystems");
  EXPECT_EQ(sound.AudioListener()->GameObject()->Name(), "AudioListener");
  EXPECT_EQ(sound.Sounds3D()->Parent(), sound.SceneObject());
}

// The stored values differ from the first-run defaults of 1.0, 1.0 and 0.5, so a manager that
// ignored the file would fail on each of the three volumes checked.
TEST_F(SoundManagerTest, AStoredMasterVolumeIsReadAndGivenToTheListener) {
  // The file has to be in place before Sound() is called, since the volumes are read while the
  // manager is set up. The master volume is written here as the integer 0 and must still be read
  // as a float.
  PutSave(R"({"FileRevision":{"Rev":0,"Value":0},"MasterVolume":{"Rev":0,"Value":0},)"
          R"("DefaultMusicVolume":{"Rev":0,"Value":0.5},"DefaultFxVolume":{"Rev":0,"Value":0.5},)"
          R"("FxVolume":{"Rev":0,"Value":0.25},"MusicVolume":{"Rev":0,"Value":0.75}})");
  auto& sound = Sound();
  EXPECT_EQ(sound.MasterVolume(), 0.0f);
  // The listener has the stored volume without any setter call, so loading has to pass it on as
  // well as keep it.
  EXPECT_EQ(Platform::AudioListener::Volume(), 0.0f);
  EXPECT_EQ(sound.FxVolume(), 0.25f);
  EXPECT_EQ(sound.MusicVolume(), 0.75f);
}

// Covers both sides of the setters: values equal to the current ones first, then real changes,
// with one list collecting the events of all three volumes so that their order is checked too.
TEST_F(SoundManagerTest, AChangedVolumeIsSavedAtOnceThenRaisedAndAnEqualOneWritesAndRaisesNothing) {
  auto& sound = Sound();
  std::vector<std::string> raised;
  SoundManager::OnMasterVolumeChanged().Subscribe([&](float v) { raised.push_back("Master " + std::to_string(v)); });
  SoundManager::OnMusicVolumeChanged().Subscribe([&](float v) { raised.push_back("Music " + std::to_string(v)); });
  SoundManager::OnFxVolumeChanged().Subscribe([&](float v) {
    raised.push_back("Fx " + std::to_string(v));
    // Runs inside the callback, so it sees the file as a subscriber would: the new value must be
    // on disk before the event is raised.
    EXPECT_TRUE(Saved("FxVolume", "0.25"));  // saved first
  });
  // With the file gone, any write would bring it back, so an empty text afterwards proves that
  // nothing was saved.
  std::filesystem::remove(SavePath());
  // These three are the values the manager already has after a first run: 1.0, 0.5 and 1.0.
  sound.SetMasterVolume(1.0f);
  sound.SetMusicVolume(0.5f);
  sound.SetFxVolume(1.0f);
  // NaN is unequal to every number, itself included, so a plain inequality test would take it for
  // a change. It has to be dropped without a write or an event.
  sound.SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(SaveText(), "");
  EXPECT_THAT(raised, IsEmpty());
  sound.SetMasterVolume(0.0f);
  // The platform listener follows a master volume change at once, with no frame in between.
  EXPECT_EQ(Platform::AudioListener::Volume(), 0.0f);
  sound.SetMusicVolume(0.75f);
  sound.SetFxVolume(0.25f);
  // std::to_string writes six decimals, hence 0.750000. One entry for each setter shows that no
  // change is raised twice.
  EXPECT_THAT(raised, ElementsAre("Master 0.000000", "Music 0.750000", "Fx 0.250000"));
  EXPECT_TRUE(Saved("MasterVolume", "0.0"));
  EXPECT_TRUE(Saved("MusicVolume", "0.75"));
}

// Muting goes through the saved volume itself, so a muted state is still there when the file is
// next read. It does not remember the level from before.
TEST_F(SoundManagerTest, MuteFxSavesZeroThenTheDefaultAndLeavesTheMusicAlone) {
  auto& sound = Sound();
  int raised = 0;
  SoundManager::OnFxVolumeChanged().Subscribe([&](float) { ++raised; });
  sound.MuteFX(true);
  EXPECT_EQ(sound.FxVolume(), 0.0f);
  EXPECT_TRUE(Saved("FxVolume", "0.0"));
  EXPECT_TRUE(Saved("MusicVolume", "0.5"));
  // The effects were at 1.0 before the mute and come back at 0.5, the default effects volume, not
  // at their earlier level.
  sound.MuteFX(false);
  EXPECT_EQ(sound.FxVolume(), 0.5f);
  EXPECT_TRUE(Saved("FxVolume", "0.5"));
  sound.MuteMusic(true);
  EXPECT_EQ(sound.MusicVolume(), 0.0f);
  // Neither mute nor unmute of the effects raises the volume event, unlike SetFxVolume; a listener
  // to that event is not told of a mute.
  EXPECT_EQ(raised, 0);
}

// --- Groups and plays ---------------------------------------------------------------------------------

TEST_F(SoundManagerTest, APlayLogsItsClipAndGroup) {
  AddClip("Sound/Menu/Clic", 0.5f);
  auto& sound = Sound();
  sound.AddGroup(EAudioGroup::MenuFX);
  sound.AddClipPath(ESound::Clic, "Sound/Menu/Clic");
  // The arguments after the group are fade-in, fade-out, loop, unload on stop and destroy on stop,
  // as the table of play forms further down shows.
  ASSERT_TRUE(sound.Play(ESound::Clic, EAudioGroup::MenuFX, 0.0f, 0.0f, false, false, false));
  EXPECT_THAT(RQTest::Messages("Sound"), ElementsAre("Play - Clip: 'Clic' - Group: 'MenuFX'"));
}

// Key forms report the refusal because they return no element; element forms just answer false.
// The difference shows in the "Error" channel, which ends up with a single line for two refused
// plays.
TEST_F(SoundManagerTest, ADisallowedGroupRefusesKeyFormsWithALineAndElementFormsSilently) {
  auto& sound = SoundWithGroups();
  // Taken while the group is still allowed, so the element form has something valid to be refused
  // with later.
  const ElementPtr element = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  sound.DontAllowGroup(EAudioGroup::SFX);
  EXPECT_FALSE(sound.IsGroupAllowed(Value(EAudioGroup::SFX)));
  // An empty key stands for "no group", which no ban can touch.
  EXPECT_TRUE(sound.IsGroupAllowed(Value()));
  EXPECT_EQ(sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, false, false, false), nullptr);
  EXPECT_FALSE(sound.Play(element));
  EXPECT_TRUE(sound.Play(ESound::Boom, Value(), 0.0f, 0.0f, false, false, false));  // no group: allowed
  sound.AllowGroup(EAudioGroup::SFX);
  // The same element plays once the group is allowed again, so the refusal left it usable.
  EXPECT_TRUE(sound.Play(element));
  // Neither refusal leaves a line in this channel. The play without a group has no group part in
  // its line, rather than an empty name.
  EXPECT_THAT(RQTest::Messages("Sound"), ElementsAre("DontAllowGroup: 'SFX'", "Play - Clip: 'Boom'",
                                                     "AllowGroup: 'SFX'", "Play - Clip: 'Clic' - Group: 'SFX'"));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("Can't play this element: Clic"));
}

// One row of the play form table: the call to make, whether it should play, and the settings the
// element must have afterwards.
struct PlayFormCase {
  std::string name;
  // Plays the prepared element (or its key) and says whether it played.
  std::function<bool(SoundManager&, const ElementPtr&)> play;
  // When false, only the answer and the settings are checked, since the element may well be
  // playing from an earlier call.
  bool played;
  float fadeIn, fadeOut, pitch;
  int priority;
  bool loop, unload, destroy;
};

// Combines the fixture with the row parameter, so each row gets a fresh manager and prepared
// element.
class SoundManagerPlayFormTest : public SoundManagerTest, public ::testing::WithParamInterface<PlayFormCase> {};

// The element is prepared with settings unlike the defaults, so a form that forgets to set one of
// them is caught by the leftover value.
TEST_P(SoundManagerPlayFormTest, EachFormSetsItsSettingsAndAnswers) {
  const PlayFormCase& c = GetParam();
  auto& sound = SoundWithGroups();
  // Prepared with Boom while the key forms play Clic, so a key form cannot pick up this element
  // from the free ones.
  const ElementPtr element = sound.GetNewAudioElement(ESound::Boom, EAudioGroup::SFX);
  element->SetFadeInDuration(9.0f);
  element->SetLoop(true);
  element->SetDestroySourceOnStop(true);
  element->SetUnloadClipOnStop(true);
  EXPECT_EQ(c.play(sound, element), c.played);
  // For a key form the last element is the one just created for Clic; for an element form it is
  // the prepared one, the only element there is.
  const ElementPtr played = sound.AudioElements().back();
  if (c.played) {
    EXPECT_TRUE(played->IsPlaying());
  }
  EXPECT_EQ(played->FadeInDuration(), c.fadeIn);
  // The fade-in flag must follow the duration: a length of zero means no fade at all, not a fade
  // of zero seconds.
  EXPECT_EQ(played->MustFadeIn(), c.fadeIn > 0.0f);
  EXPECT_EQ(played->FadeOutDuration(), c.fadeOut);
  EXPECT_EQ(played->Pitch(), c.pitch);
  EXPECT_EQ(played->Priority(), c.priority);
  EXPECT_EQ(played->Loop(), c.loop);
  EXPECT_EQ(played->UnloadClipOnStop(), c.unload);
  EXPECT_EQ(played->DestroySourceOnStop(), c.destroy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundManagerPlayFormTest,
    ::testing::Values(
        PlayFormCase{"KeyWithDelayer",
                     [](SoundManager& s, const ElementPtr&) {
                       // After the delayer key come its wait of 2.0 s, fade-in 0.5, fade-out 0.25,
                       // pitch 2.0, priority 7, then loop, unload and destroy. The wait is not a
                       // setting of the element, so the expected values start with 0.5.
                       return s.Play(ESound::Clic, EAudioGroup::SFX, ESound::Other, 2.0f, 0.5f, 0.25f, 2.0f, 7, true,
                                     true, false) != nullptr;
                     },
                     true, 0.5f, 0.25f, 2.0f, 7, true, true, false},
        PlayFormCase{"KeyWithPitch",
                     [](SoundManager& s, const ElementPtr&) {
                       return s.Play(ESound::Clic, EAudioGroup::SFX, 0.5f, 0.0f, 0.5f, 3, false, false, true) !=
                              nullptr;
                     },
                     true, 0.5f, 0.0f, 0.5f, 3, false, false, true},
        PlayFormCase{"KeyPlain",
                     [](SoundManager& s, const ElementPtr&) {
                       // This form takes no pitch or priority, so the row expects 1.0 and 128.
                       return s.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 1.0f, true, false, false) != nullptr;
                     },
                     true, 0.0f, 1.0f, 1.0f, 128, true, false, false},
        PlayFormCase{"ElementWithDelayer",
                     [](SoundManager& s, const ElementPtr& e) {
                       // The delayer has not been used before, so its wait of 1.0 s does not hold
                       // back this first play.
                       return s.Play(e, Value(ESound::Other), 1.0f, 0.0f, 0.0f, 1.5f, 9, false, false, false);
                     },
                     true, 0.0f, 0.0f, 1.5f, 9, false, false, false},
        PlayFormCase{"ElementWithPitch",
                     [](SoundManager& s, const ElementPtr& e) {
                       return s.Play(e, 0.25f, 0.0f, 1.25f, 4, true, true, true);
                     },
                     true, 0.25f, 0.0f, 1.25f, 4, true, true, true},
        PlayFormCase{"ElementPlain",
                     [](SoundManager& s, const ElementPtr& e) { return s.Play(e, 0.0f, 0.0f, false, true, false); },
                     true, 0.0f, 0.0f, 1.0f, 128, false, true, false},
        PlayFormCase{"ElementRestartable", [](SoundManager& s, const ElementPtr& e) { return s.Play(e, false); },
                     true, 0.0f, 0.0f, 1.0f, 128, false, false, false},
        PlayFormCase{"ElementPlayingNoRestart",
                     [](SoundManager& s, const ElementPtr& e) {
                       // The first call starts the element as it is; the second, with restart off,
                       // is refused. The settings still go back to their defaults, as the expected
                       // values show: the loop and the 9 s fade-in are gone although the sound was
                       // not started again.
                       s.Play(e);
                       return s.Play(e, false);
                     },
                     false, 0.0f, 0.0f, 1.0f, 128, false, false, false},
        PlayFormCase{"ElementAsItIs", [](SoundManager& s, const ElementPtr& e) { return s.Play(e); }, true, 9.0f, 0.0f,
                     1.0f, 128, true, true, true}),
    RQTest::CaseName());

// Bad input is refused without a line, whereas a source that exists but is disabled gets one, so
// the single line in the channel separates the two.
TEST_F(SoundManagerTest, ANullElementOrAGoneObjectIsRefusedAndAnInactiveSourceIsLogged) {
  auto& sound = SoundWithGroups();
  EXPECT_FALSE(sound.Play(ElementPtr()));
  EXPECT_FALSE(sound.Play(ElementPtr(), false));
  EXPECT_FALSE(sound.Play(ElementPtr(), 0.0f, 0.0f, false, false, false));
  EXPECT_FALSE(sound.PlayWithDelay(nullptr, 1.0f));
  const ElementPtr element = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  element->Source()->SetEnabled(false);
  EXPECT_FALSE(sound.Play(element));
  EXPECT_THAT(RQTest::Messages("Sound"), ElementsAre("Play - Error: inactive source - Clip: 'Clic' - Group: 'SFX'"));
  // The object is destroyed under an element that the test still holds, so the element has to
  // notice the loss itself before it touches its source.
  Platform::Scene::DestroyImmediate(element->SceneObject());
  EXPECT_FALSE(sound.Play(element));
  EXPECT_EQ(RQTest::Messages("Sound").size(), 1u);
}

// Plays are tried at 0, 1 and 2.5 s against a wait of 2 s. A try that is refused must not restart
// the wait: counted from 1 s it would last until 3 s and the third play would fail.
TEST_F(SoundManagerTest, ATwoSecondDelayerRefusesAtOneSecondSilentlyAndPlaysAtTwoAndAHalf) {
  auto& sound = SoundWithGroups();
  const auto play = [&] {
    // Looping keeps the first element busy throughout, so later plays cannot be handed that one.
    return sound.Play(ESound::Clic, EAudioGroup::SFX, ESound::Other, 2.0f, 0.0f, 0.0f, 1.0f, 128, true, false, false);
  };
  const ElementPtr first = play();
  ASSERT_TRUE(first->IsPlaying());
  Frame(4);
  // Unlike a banned group, a closed delayer still returns the element, unplayed. Callers have to
  // look at IsPlaying and not just at the pointer.
  const ElementPtr refused = play();
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->IsPlaying());
  EXPECT_THAT(sound.FreeAudioElements(refused->Clip()), ElementsAre(refused));
  EXPECT_FALSE(sound.CanPlayElement(ESound::Other));
  Frame(6);
  EXPECT_TRUE(sound.CanPlayElement(ESound::Other));
  const ElementPtr third = play();
  EXPECT_EQ(third, refused);  // handed out again from the free list
  EXPECT_TRUE(third->IsPlaying());
  // The start time is that of the last play let through: 4 + 6 frames of 0.25 s make 2.5 s.
  EXPECT_FLOAT_EQ(sound.Delayer(ESound::Other)->StartTime(), 2.5f);
  EXPECT_THAT(RQTest::Messages("Sound"),
              ElementsAre("Play - Clip: 'Clic' - Group: 'SFX'", "Play - Clip: 'Clic' - Group: 'SFX'"));
  // Without the reset the delayer would stay closed until 4.5 s.
  sound.ResetDelayer(ESound::Other);
  EXPECT_TRUE(sound.CanPlayElement(ESound::Other));
  EXPECT_TRUE(sound.CanPlayElement(ESound::Boom));  // no delayer of that key
}

// A second request for an element that is already waiting adds no second entry, so the element is
// started once.
TEST_F(SoundManagerTest, PlayWithDelayStartsTheElementOnceItsWaitIsOver) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX);
  EXPECT_TRUE(sound.PlayWithDelay(element, 1.0f));
  EXPECT_TRUE(sound.PlayWithDelay(element, 1.0f));
  EXPECT_EQ(sound.WaitingElements().size(), 1u);
  // Three frames make 0.75 s, still short of the wait; the fourth reaches 1 s, starts the element
  // and takes it off the waiting list.
  Frame(3);
  EXPECT_FALSE(element->IsPlaying());
  Frame();
  EXPECT_TRUE(element->IsPlaying());
  EXPECT_THAT(sound.WaitingElements(), IsEmpty());
}

// No one calls Stop here: the frame update has to notice the end, log it as a stop and return the
// element to the free ones with its clip still loaded.
TEST_F(SoundManagerTest, ANaturalEndIsStoppedAndLoggedAndItsElementIsHandedOutNext) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, false, false, false);
  // At 0.75 s the clip is still running, so the element must not be on offer yet; handing it out
  // now would cut the sound off.
  Frame(3);
  EXPECT_THAT(sound.FreeAudioElements(element->Clip()), IsEmpty());
  Frame();
  EXPECT_FALSE(element->IsPlaying());
  EXPECT_THAT(sound.FreeAudioElements(element->Clip()), ElementsAre(element));
  // The parent object tells the element's state: "Loaded" for a stopped one that keeps its clip,
  // "Playing" and "Empty" for the other two.
  EXPECT_EQ(element->SceneObject()->Parent()->Name(), "Loaded");
  EXPECT_THAT(RQTest::Messages("Sound"),
              ElementsAre("Play - Clip: 'Clic' - Group: 'SFX'", "Stop - Clip: 'Clic' - Group: 'SFX'"));
  EXPECT_EQ(sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX), element);
  EXPECT_EQ(sound.GetExistingAudioElement(element->Source()), element);
}

// An element outlives its clip: after the unload it stays in the list as an empty shell, and the
// next play fills it again in place of making a new one.
TEST_F(SoundManagerTest, UnloadOnStopReleasesTheClipOnceEmptiesTheElementAndTheNextPlayReloadsIt) {
  auto& sound = SoundWithGroups();
  int loads = 0;
  // The loader is replaced by one that counts and then hands on to GetClipFromPath, so the count
  // shows whether a play really asked for the clip again.
  sound.SetLoadClipMethod([&](const std::string& path) {
    ++loads;
    return sound.GetClipFromPath(path);
  });
  const ElementPtr element = sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, true, true, false);
  EXPECT_EQ(loads, 1);
  sound.Stop(element);
  EXPECT_THAT(Platform::Headless::UnloadedAssets(), ElementsAre("Clic"));
  EXPECT_EQ(element->Clip(), nullptr);
  EXPECT_EQ(element->SceneObject()->Parent()->Name(), "Empty");
  EXPECT_THAT(sound.AudioElements(), ElementsAre(element));
  // The element is still listed but has no clip, so a bulk stop must pass over it and not release
  // the same asset twice.
  sound.StopAllSounds(false);  // nothing more to release
  EXPECT_EQ(Platform::Headless::UnloadedAssets().size(), 1u);
  const ElementPtr again = sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, false, false, false);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(again, element);
  EXPECT_EQ(again->Clip()->Name(), "Clic");
  EXPECT_EQ(again->SceneObject()->Parent()->Name(), "Playing");
}

// The two flags are destroy and unload. With both set, the elements leave the list during the
// stop, so going from the last to the first keeps the positions still to be visited valid.
TEST_F(SoundManagerTest, BulkStopsRaiseTheFlagsAndStopFromTheLastToTheFirst) {
  auto& sound = SoundWithGroups();
  const ElementPtr music = sound.Play(ESound::Boom, EAudioGroup::Music, 0.0f, 0.0f, true, false, false);
  const ElementPtr first = sound.Play(ESound::Clic, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  const ElementPtr second = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  sound.StopAllSoundsFromGroup(Value(EAudioGroup::SFX), true, true);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(first->SceneObject());  // destroy and unload: the object goes
  EXPECT_FALSE(second->SceneObject());
  EXPECT_THAT(sound.AudioElements(), ElementsAre(music));
  // This group was never added, and the call has to end quietly without touching the music that is
  // still playing.
  sound.StopAllSoundsFromGroup(Value(EAudioGroup::Ambient), true);  // no such group: nothing
  sound.StopAllSounds(false);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(music->DestroySourceOnStop());
  // The two group stops carry no clip name, while the last line does, since that element keeps its
  // clip.
  EXPECT_THAT(RQTest::Messages("Sound"),
              ElementsAre("Play - Clip: 'Boom' - Group: 'Music'", "Play - Clip: 'Clic' - Group: 'SFX'",
                          "Play - Clip: 'Boom' - Group: 'SFX'", "Stop - Group: 'SFX'", "Stop - Group: 'SFX'",
                          "Stop - Clip: 'Boom' - Group: 'Music'"));
  // The order proves the direction: Boom belongs to the later of the two effects and is released
  // before Clic.
  EXPECT_THAT(Platform::Headless::UnloadedAssets(), ElementsAre("Boom", "Clic"));
}

// An element is in one ramp at a time: each new fade or volume change takes it off the list of the
// one before, so two ramps cannot pull at the same volume.
TEST_F(SoundManagerTest, ChangeVolumeLogsTheNewVolumeAndItsDurationInTheInvariantForm) {
  auto& sound = SoundWithGroups();
  const ElementPtr element = sound.Play(ESound::Boom, EAudioGroup::SFX, 0.0f, 0.0f, true, false, false);
  sound.FadeIn(element, 1.0f);
  sound.ChangeVolume(element, 0.5f, 2.0f);
  EXPECT_THAT(sound.FadeInElements(), IsEmpty());
  EXPECT_THAT(sound.ChangeVolumeElements(), ElementsAre(element));
  // Numbers are written with a point and without trailing zeros, so 2.0f reads '2'.
  EXPECT_EQ(RQTest::Messages("Sound").back(), "ChangeVolume - New volume: '0.5' in '2's - Clip: 'Boom' - Group: 'SFX'");
  sound.FadeOut(element, 1.0f);
  EXPECT_THAT(sound.ChangeVolumeElements(), IsEmpty());
  // Taking an element off a list must clear its flag as well, or it would go on reporting a fade
  // that nothing updates.
  sound.RemoveFromFadeOut(element);
  EXPECT_FALSE(element->Fading());
  EXPECT_THAT(sound.FadeOutElements(), IsEmpty());
  sound.ChangeVolume(element, 0.2f, 1.0f);
  sound.RemoveFromChangeVolume(element);
  EXPECT_FALSE(element->ChangingVolume());
}

// A warning needs both closeness in time and closeness in place to the last play of the same
// sound. The four checked plays give frame gaps of 2, 6 and 0, of which only the second is long
// enough to pass.
TEST_F(SoundManagerTest, TheSameSoundAtTheSamePlaceWithinFiveFramesIsWarnedOf) {
  auto& sound = SoundWithGroups();
  sound.SetCheckSpam(true);
  const Platform::ObjectRef place = Platform::Scene::CreateObject("Place");
  place->SetWorldPosition({2.5f, 1.0f, 0.0f});
  const auto play = [&] {
    // A new element is asked for at each play, so the check must compare by sound and not by
    // element.
    sound.Play(sound.GetNewAudioElement(ESound::Clic, EAudioGroup::SFX), Value(), 0.0f, place);
  };
  play();
  Frame(2);
  play();
  // Counted from the second play, not the first: each play becomes the one the next is compared
  // with.
  Frame(6);
  play();  // six frames later: no warning
  place->SetWorldPosition({2.0f, 1.0f, 0.0f});
  play();  // same whole coordinates, but at 0.5: closer than 1
  const std::string line = "The sound referenced by: Sound/Clic is played two time for a very short period of time - "
                           "frameCount: ";
  // The number at the end is the count of frames between the two plays: 2 for the second, 0 for
  // the fourth.
  EXPECT_THAT(RQTest::Messages("Warning"), ElementsAre(line + "2", line + "0"));
  sound.SetCheckSpam(false);
  play();
  EXPECT_EQ(RQTest::Messages("Warning").size(), 2u);
}

// Only hits are cached. A miss is forgotten, so a clip that turns up later can be loaded by the
// same path without resetting anything.
TEST_F(SoundManagerTest, TheClipCacheLoadsOncePerPathAndTriesAgainAfterAMiss) {
  auto& sound = SoundWithGroups();
  sound.SetAllowLoadingLog(true);
  EXPECT_TRUE(sound.LoadClip(std::string("Sound/Clic")));
  EXPECT_TRUE(sound.LoadClip(std::string("Sound/Clic")));
  // Nothing exists at this path yet. The loading line is written all the same, as it marks the
  // attempt and not the success, hence two lines for Later and one for Clic.
  EXPECT_FALSE(sound.LoadClip(std::string("Sound/Later")));
  AddClip("Sound/Later", 1.0f);
  EXPECT_TRUE(sound.LoadClip(std::string("Sound/Later")));
  // An empty path is turned down before any load, so it adds its own error and no loading line.
  EXPECT_FALSE(sound.LoadClip(std::string()));
  const std::string tail = " from memory. It should have been done at level initialization.";
  EXPECT_THAT(RQTest::Messages("Errors"),
              ElementsAre("Loaded clip Sound/Clic" + tail, "Loaded clip Sound/Later" + tail,
                          "Loaded clip Sound/Later" + tail));
  EXPECT_EQ(RQTest::Messages("Error").back(), "path is null or empty");
}

// With the last argument true the final member is left out, which suits enums that end in a Count;
// with false it becomes a path like the others.
TEST_F(SoundManagerTest, ClipPathsAreTheBasePathAndTheMemberNames) {
  EXPECT_THAT(SoundManager::ComputeClipPaths("Sound/", SoundManager::EnumTypeOf<ETriple>(), true).value(),
              ElementsAre("Sound/First", "Sound/Second"));
  EXPECT_THAT(SoundManager::ComputeClipPaths("S/", SoundManager::EnumTypeOf<ETriple>(), false).value(),
              ElementsAre("S/First", "S/Second", "S/Count"));
  // A type that is not an enum gives an empty result with one error, so a caller must test the
  // result before reading the paths.
  EXPECT_FALSE(SoundManager::ComputeClipPaths("S/", SoundManager::EnumTypeOf<SoundManager>(), false));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("enumType argument is not enum"));
  AddClip("Sound/Second", 1.0f);
  auto& sound = Sound();
  sound.AddClipPath(ESound::Other, "Sound/", SoundManager::EnumTypeOf<ETriple>(), false, false);
  // The 0.25 is not the volume, which is still 1.0 below.
  sound.AddClipPathReplay(ESound::Song, "Sound/Second", 0.25f);
  const auto reference = sound.GetAudioReference(ESound::Song);
  EXPECT_TRUE(reference->Recorded());
  EXPECT_EQ(reference->Volume(), 1.0f);
  // The reference fetched earlier shows the new volume, so the manager changes the shared object
  // and does not swap it for another.
  sound.SetClipVolume(ESound::Song, 0.5f);
  EXPECT_EQ(reference->Volume(), 0.5f);
  EXPECT_EQ(sound.GetAudioReference(ESound::Other)->Recorded(), false);
}

// The offset is added to the target's position at the frame update: z is 3 - 10 = -7, while x and
// y are taken over as they are.
TEST_F(SoundManagerTest, TheListenerFollowsItsTargetWithTheOffset) {
  auto& sound = Sound();
  const Platform::ObjectRef camera = Platform::Scene::CreateObject("Camera");
  camera->SetWorldPosition({1.0f, 2.0f, 3.0f});
  sound.SetTransformToFollow(camera);
  sound.SetListenerOffSet({0.0f, 0.0f, -10.0f});
  Frame();
  EXPECT_EQ(sound.AudioListener()->GameObject()->WorldPosition(), (Platform::Vector3{1.0f, 2.0f, -7.0f}));
}

// Direct creation is a fallback: it still gives an instance, but warns with a line that names the
// class.
TEST_F(SoundManagerTest, CreateInstanceWithoutARegisteredCreatorWarnsAndRegistersItself) {
  // Emptying the creators and then building the tables again leaves both managers unregistered;
  // the order matters, as the tables are built from the creators.
  RQTools::SingletonConstructor::SetBuiltInCreators({});
  RQTools::SingletonConstructor::InitializeTables();
  EXPECT_TRUE(SoundManager::CreateInstance());
  EXPECT_TRUE(RQTools::MusicManager::CreateInstance());
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("SoundManager.CreateInstance() was called without being defined in SingletonCreator tables. "
                          "This function is not meant to be used directly!",
                          "MusicManager.CreateInstance() was called without being defined in SingletonCreator tables. "
                          "This function is not meant to be used directly!"));
  // After the fallback the type is in the tables.
  EXPECT_TRUE(RQTools::SingletonConstructor::ContainsConstructor(RQTools::Type::Of<SoundManager>()));
}

// One row of the failure table: a call and the exact error lines it must leave, in order.
struct FailureCase {
  std::string name;
  std::function<void(SoundManager&)> call;
  std::vector<std::string> errors;
};

class SoundManagerFailureTest : public SoundManagerTest, public ::testing::WithParamInterface<FailureCase> {};

// Each row checks the complete "Error" channel, so the preparation itself must not log an error
// either.
TEST_P(SoundManagerFailureTest, EachFailureIsOneErrorLine) {
  const FailureCase& c = GetParam();
  auto& sound = SoundWithGroups();
  // Gives Song a path with no clip behind it. Together with Other, which has no path at all, the
  // rows can tell a failed load from an unknown key.
  sound.AddClipPath(ESound::Song, "Sound/Missing");
  c.call(sound);
  EXPECT_EQ(RQTest::Messages("Error"), c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundManagerFailureTest,
    ::testing::Values(
        FailureCase{"NullGroupKey", [](SoundManager& s) { EXPECT_FALSE(s.GetAudioGroup(Value())); },
                    {"SoundManager.GetAudioGroup.reference is invalid"}},
        FailureCase{"NullDelayer", [](SoundManager& s) { s.ResetDelayer(Value()); },
                    {"SoundManager.ResetDelayer.reference is invalid"}},
        FailureCase{"NullClipKey", [](SoundManager& s) { EXPECT_FALSE(s.GetNewAudioElement(Value())); },
                    {"SoundManager.GetNewAudioElement.clipReference is invalid"}},
        FailureCase{"UnknownKey", [](SoundManager& s) { EXPECT_FALSE(s.Play(ESound::Other, Value(), 0, 0, false, false, false)); },
                    {"Other not found", "Can't play this element: Other"}},
        FailureCase{"MissingClip", [](SoundManager& s) { EXPECT_FALSE(s.GetClip(ESound::Song)); },
                    {"Tools.Asset:: Unable to load Sound/Missing", "This audio clip does not exist for Song"}},
        FailureCase{"NullClipReference", [](SoundManager& s) { EXPECT_FALSE(s.GetClip(Value())); },
                    {"Clip reference null."}},
        FailureCase{"ClipNoLog",
                    [](SoundManager& s) {
                      // Song reaches the loader, which reports the failure by itself; Other stops
                      // at the lookup and leaves no line. Together they leave one error.
                      EXPECT_FALSE(s.GetClipNoLog(ESound::Song));
                      EXPECT_FALSE(s.GetClipNoLog(ESound::Other));
                    },
                    {"Tools.Asset:: Unable to load Sound/Missing"}},  // the loader's own line
        FailureCase{"UnknownVolume", [](SoundManager& s) { s.SetClipVolume(ESound::Other, 1.0f); },
                    {"reference not found Other"}}),
    RQTest::CaseName());

}  // namespace
}  // namespace SoundTests
