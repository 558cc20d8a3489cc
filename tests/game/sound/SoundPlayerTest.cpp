// The game's sound catalogue: what InitSoundManager sets up on a fresh "Sound" save (hooks, groups,
// keys with their paths, reference kinds and groups), what PlaySound does with an element and when it
// gives none, the random variants, the clicks and the two volume callbacks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ObjectiveEnums.h"
#include "game/sound/ButtonSoundHook.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/GameSoundEnums.h"
#include "game/sound/SoundController.h"
#include "game/sound/SoundPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/headless/Headless.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/sound/audio/AudioGroup.h"
#include "toolkit/sound/audio/EAudioGroup.h"
#include "toolkit/sound/audio/MultiAudioReference.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace {

using DEZuri::ButtonSoundHook;
using DEZuri::SoundPlayer;
using RQTools::EAudioGroup;
using RQTools::Value;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test starts from a freshly started sound manager. SoundPlayer and ButtonSoundHook are
// called statically, so they reach that manager without being handed it, while the fixture keeps
// its own pointer to look at groups, references and waiting elements. A test may therefore reset
// SoundPlayer and still hold a live manager.
class SoundPlayerTest : public RQTest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The sheets are registered before the sound starts. SoundVolume has a single column,
    // MapMoveTo at 0.5, so that key plays at half the requested volume while a key without a
    // column, such as Clic, keeps the factor 1.
    RegisterSheets(R"({"LevelDesign":[],"Settings":[],"Monetization":[],"SoundVolume":[{"MapMoveTo":"0.5"}]})");
    manager = RQTest::StartGameSound();
  }
  void TearDown() override {
    // The fixture lets go of its share first, so that it does not keep the manager alive while the
    // base class takes the game down.
    manager.reset();
    GameTest::TearDown();
  }

  // Filters the whole console by substring and keeps its order. Nothing is cleared here, so a test
  // that plays twice and wants only the later lines has to call ClearConsole in between.
  static std::vector<std::string> Lines(std::string_view part) {
    std::vector<std::string> lines;
    for (const Platform::ConsoleEntry& entry : Platform::Headless::ConsoleEntries())
      if (entry.Text.find(part) != std::string::npos) lines.push_back(entry.Text);
    return lines;
  }
  // The group is dereferenced unchecked, so this is for the five groups that start-up registers.
  float GroupVolume(EAudioGroup group) const { return manager->GetAudioGroup(Value(group))->Volume(); }

  std::shared_ptr<RQTools::SoundManager> manager;
};

TEST_F(SoundPlayerTest, StartUpSetsTheHooksTheDistanceAndTheFiveGroupsInOrderAtTheSavedVolumes) {
  EXPECT_EQ(SoundPlayer::SoundManager(), manager);
  EXPECT_TRUE(ButtonSoundHook::PlayButtonSound());
  EXPECT_TRUE(ButtonSoundHook::PlayBarsButtonSound());
  EXPECT_EQ(manager->Get3DSoundsMaxDistance(), 0.25f);

  const Platform::ObjectRef listener = manager->AudioListener()->GameObject();
  ASSERT_TRUE(listener);
  EXPECT_EQ(listener->Name(), "AudioListener");
  std::vector<Platform::ObjectRef> roots;
  for (const EAudioGroup group :
       {EAudioGroup::Music, EAudioGroup::Ambient, EAudioGroup::AmbientFX, EAudioGroup::SFX, EAudioGroup::MenuFX})
    roots.push_back(manager->GetAudioGroup(Value(group))->Root());
  // The whole list is compared, so a group root that is missing, extra or out of order under the
  // listener fails here.
  EXPECT_EQ(listener->Children(), roots);

  // The volumes come in two sets: Music and Ambient take the music volume, here 0.5, and
  // AmbientFX, SFX and MenuFX take the effects volume, here 1.0. Exact comparison works because
  // both numbers are exact in binary.
  EXPECT_EQ(GroupVolume(EAudioGroup::Music), 0.5f);
  EXPECT_EQ(GroupVolume(EAudioGroup::Ambient), 0.5f);
  EXPECT_EQ(GroupVolume(EAudioGroup::AmbientFX), 1.0f);
  EXPECT_EQ(GroupVolume(EAudioGroup::SFX), 1.0f);
  EXPECT_EQ(GroupVolume(EAudioGroup::MenuFX), 1.0f);
}

// One row of the catalogue table: a key and what its registration must look like. The row also
// serves as the test parameter, with Name becoming the suffix of the test's name.
struct CatalogueCase {
  std::string Name;
  // Held as a Value rather than as an enum, so that keys of different enum types fit in one table.
  Value Key;
  std::string Path;  // of a single reference; the first variant's of a randomised one
  int Variants;      // 0 for a single reference
  EAudioGroup Group;
};

// Takes the set-up from SoundPlayerTest and the row from WithParamInterface, so every row is
// checked against its own fresh manager.
class SoundPlayerCatalogueTest : public SoundPlayerTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(SoundPlayerCatalogueTest, RegistersTheKeyWithItsPathKindAndGroup) {
  const CatalogueCase& c = GetParam();
  const std::shared_ptr<RQTools::AudioReference> reference = manager->GetAudioReference(c.Key);
  ASSERT_TRUE(reference);
  // The group is asked from SoundPlayer, not from the manager's reference: it is the lookup that
  // decides whether PlaySound has a group to play in.
  EXPECT_EQ(SoundPlayer::AudioGroupOf(c.Key), Value(c.Group));
  // The dynamic type tells the two kinds apart: the cast gives null for a single reference and the
  // variant list for a randomised one.
  const auto* randomised = dynamic_cast<const RQTools::RandomizedAudioReference*>(reference.get());
  if (c.Variants == 0) {
    EXPECT_EQ(randomised, nullptr);
    EXPECT_EQ(reference->ClipPath(), c.Path);
  } else {
    ASSERT_NE(randomised, nullptr);
    // ASSERT rather than EXPECT, because front() and back() below must not run on an empty list.
    ASSERT_EQ(randomised->ClipReferences().size(), static_cast<std::size_t>(c.Variants));
    EXPECT_EQ(randomised->ClipReferences().front()->ClipPath(), c.Path);
    const std::string last = randomised->ClipReferences().back()->ClipPath();
    // Derives the last variant's path by swapping the final character for the highest index:
    // "Sound/Objectives/Man_0" with 14 variants gives "Sound/Objectives/Man_13". This needs Path
    // to end in the single digit 0.
    EXPECT_EQ(last, c.Path.substr(0, c.Path.size() - 1) + std::to_string(c.Variants - 1));
  }
}

// GoogleTest wants unique names of letters, digits and underscores, hence GestureCount and
// MenuCount for two keys that are both called Count. Those two are registered like ordinary
// sounds, unlike the Count keys of the next test.
INSTANTIATE_TEST_SUITE_P(
    Keys, SoundPlayerCatalogueTest,
    ::testing::Values(
        CatalogueCase{"Other", Value(DEZuri::EObjectiveSound::Other), "Sound/Objectives/Other", 0, EAudioGroup::SFX},
        CatalogueCase{"Group", Value(DEZuri::EObjectiveSound::Group), "Sound/Objectives/Group", 0, EAudioGroup::SFX},
        CatalogueCase{"Man", Value(DEZuri::EObjectiveSound::Man), "Sound/Objectives/Man_0", 14, EAudioGroup::SFX},
        CatalogueCase{"Woman", Value(DEZuri::EObjectiveSound::Woman), "Sound/Objectives/Woman_0", 13,
                      EAudioGroup::SFX},
        CatalogueCase{"ClueGranted", Value(DEZuri::EFeedbackSound::ClueGranted), "Sound/Feedbacks/ClueGranted", 0,
                      EAudioGroup::SFX},
        CatalogueCase{"MapMoveTo", Value(DEZuri::EFeedbackSound::MapMoveTo), "Sound/Feedbacks/MapMoveTo_0", 5,
                      EAudioGroup::SFX},
        CatalogueCase{"Bike", Value(DEZuri::EEcoCitizenGesture::Bike), "Sound/EcoCitizenGestures/Bike", 0,
                      EAudioGroup::SFX},
        CatalogueCase{"GestureCount", Value(DEZuri::EEcoCitizenGesture::Count), "Sound/EcoCitizenGestures/Count", 0,
                      EAudioGroup::SFX},
        CatalogueCase{"Bin_4", Value(DEZuri::EBinSound::Bin_4), "Sound/EcoCitizenGestures/Bin_4", 0,
                      EAudioGroup::SFX},
        CatalogueCase{"Woman_12", Value(DEZuri::ECharacterSound::Woman_12), "Sound/Objectives/Woman_12", 0,
                      EAudioGroup::SFX},
        CatalogueCase{"Clic", Value(DEZuri::EMenuSound::Clic), "Sound/Menu/Clic", 0, EAudioGroup::MenuFX},
        CatalogueCase{"MenuCount", Value(DEZuri::EMenuSound::Count), "Sound/Menu/Count", 0, EAudioGroup::MenuFX},
        CatalogueCase{"Automation", Value(DEZuri::EMusic::Automation), "Sound/Music/Automation", 0,
                      EAudioGroup::Music}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(SoundPlayerTest, TheCountsOfTheObjectiveAndFeedbackKeysStayUnregistered) {
  EXPECT_FALSE(manager->GetAudioReference(Value(DEZuri::EObjectiveSound::Count)));
  EXPECT_FALSE(manager->GetAudioReference(Value(DEZuri::EFeedbackSound::Count)));
  // With no group, the lookup answers a null Value instead of failing. PlaySound meets this same
  // case further down and gives no element.
  EXPECT_TRUE(SoundPlayer::AudioGroupOf(Value(DEZuri::EFeedbackSound::Count)).IsNull());
}

TEST_F(SoundPlayerTest, TheMusicIsAtFullReferenceVolumeAndACharacterSharesItsVariantsClip) {
  EXPECT_EQ(manager->GetAudioReference(Value(DEZuri::EMusic::Automation))->Volume(), 1.0f);
  // A character key and its path must lead to one and the same clip, not to two loads of it.
  EXPECT_EQ(manager->GetClip(Value(DEZuri::ECharacterSound::Man_3)),
            manager->GetClipFromPath("Sound/Objectives/Man_3"));
  const auto man = std::dynamic_pointer_cast<RQTools::RandomizedAudioReference>(
      manager->GetAudioReference(Value(DEZuri::EObjectiveSound::Man)));
  ASSERT_TRUE(man);
  // The variant's index matches the number in its name, so index 3 of Man is the clip of the key
  // Man_3.
  EXPECT_EQ(man->ClipReferences()[3]->LoadClip(), manager->GetClip(Value(DEZuri::ECharacterSound::Man_3)));
}

TEST_F(SoundPlayerTest, PlaySoundLogsAndPlaysAFreshPositionalElementAtTheSheetsVolume) {
  const auto element = SoundPlayer::PlaySound(Value(DEZuri::EMenuSound::Clic));
  ASSERT_TRUE(element);
  // ElementsAre with one matcher also proves that a single play logs a single line. The delay of
  // -1 is what a call without further arguments reports.
  EXPECT_THAT(Lines("SoundPlayer.PlaySound()"),
              ElementsAre(HasSubstr("SoundPlayer.PlaySound() | clipReference: Clic | delay: -1")));
  // The source is made for this one play, so it has to go when the element stops; otherwise
  // sources would pile up with every sound.
  EXPECT_TRUE(element->DestroySourceOnStop());
  EXPECT_EQ(element->Volume(), 1.0f);  // no Clic column: the factor is 1
  EXPECT_TRUE(element->IsPlaying());
  EXPECT_EQ(element->Group(), manager->GetAudioGroup(Value(EAudioGroup::MenuFX)));
  // The distances and the blend are set on the source of each play, apart from the manager's own
  // maximum distance of 0.25 checked at start-up.
  EXPECT_EQ(element->Source()->MaxDistance(), 2.0f);
  EXPECT_EQ(element->Source()->MinDistance(), 0.8f);
  EXPECT_EQ(element->Source()->SpatialBlend(), 1.0f);

  // The requested volume and the sheet's factor are multiplied, so passing a volume does not
  // override the sheet.
  const auto move = SoundPlayer::PlaySound(Value(DEZuri::EFeedbackSound::MapMoveTo), 0.8f);
  ASSERT_TRUE(move);
  EXPECT_FLOAT_EQ(move->Volume(), 0.4f);  // 0.8 x the sheet's 0.5
}

TEST_F(SoundPlayerTest, AWaitBeforePlayQueuesTheElement) {
  // The last argument, 2.0, is the wait. The caller gets an element at once and must not take that
  // as a sign that it is already playing.
  const auto element = SoundPlayer::PlaySound(Value(DEZuri::EFeedbackSound::ClueRequest), 1.0f, nullptr, -1.0f, 2.0f);
  ASSERT_TRUE(element);
  EXPECT_FALSE(element->IsPlaying());
  // The queue holds the very element that was returned, so a caller can still act on it before it
  // starts.
  EXPECT_THAT(manager->WaitingElements(), ElementsAre(element));
}

// Goes through the causes for which PlaySound returns null. A caller has to check the result each
// time, since a refusal is only logged and nothing is thrown.
TEST_F(SoundPlayerTest, WithoutManagerOrGroupOrAllowedGroupNothingPlays) {
  // This stays in force for the rest of the test, so later SFX keys are refused as well, while
  // MenuFX remains allowed.
  manager->DontAllowGroup(Value(EAudioGroup::SFX));
  // The key is registered and has a group; only the ban on SFX stops it. The logged message is
  // nevertheless the one for a missing group.
  EXPECT_FALSE(SoundPlayer::PlaySound(Value(DEZuri::EFeedbackSound::LockedMap)));
  EXPECT_THAT(Lines("No AudioGroup's been defined for: "), ElementsAre(HasSubstr("LockedMap")));

  // A key without group: the manager is not asked.
  Platform::Headless::ClearConsole();
  EXPECT_FALSE(SoundPlayer::PlaySound(Value(DEZuri::EFeedbackSound::Count)));
  // Exactly two lines mention the key: the announcement of the play and the refusal. A line from
  // the manager between them would break this match.
  EXPECT_THAT(Lines("Count"), ElementsAre(HasSubstr("clipReference: Count"),
                                          HasSubstr("No AudioGroup's been defined for: Count")));
  // A registered key whose path names no clip: the manager's cause comes first.
  Platform::Headless::ClearConsole();
  // The gesture Count has a group and a path, so the manager is asked this time. The clip's path
  // is reported although SFX is still banned.
  EXPECT_FALSE(SoundPlayer::PlaySound(Value(DEZuri::EEcoCitizenGesture::Count)));
  const std::vector<Platform::ConsoleEntry> entries = Platform::Headless::ConsoleEntries();
  // Guards the index below. Three lines are the least expected: the announcement, the manager's
  // cause and the closing refusal.
  ASSERT_GE(entries.size(), 3u);
  EXPECT_THAT(entries.front().Text, HasSubstr("clipReference: Count"));
  EXPECT_THAT(entries[1].Text, HasSubstr("Sound/EcoCitizenGestures/Count"));
  EXPECT_THAT(entries.back().Text, HasSubstr("No AudioGroup's been defined for: Count"));

  // Takes the manager away from SoundPlayer only; the fixture still holds it.
  SoundPlayer::ResetState();
  // Clic belongs to MenuFX, which was never banned, so the null here comes from the missing
  // manager and not from the ban above.
  EXPECT_FALSE(SoundPlayer::PlaySound(Value(DEZuri::EMenuSound::Clic)));
  // Covers the whole test: none of the refused calls may have let a sound through on the way.
  EXPECT_THAT(RQTest::HeardSounds(), IsEmpty());
}

TEST_F(SoundPlayerTest, FifteenMenPlayEveryVariantOnceThenOneUnlikeTheLast) {
  // A fixed seed makes a failing run repeatable. The checks themselves do not depend on which
  // order the seed gives.
  Platform::Random::Seed(1234);
  std::vector<std::string> clips;
  // Fifteen is one more than Man's 14 variants: a full round, then the first draw of the next one.
  for (int i = 0; i < 15; ++i) {
    const auto element = SoundPlayer::PlaySound(Value(DEZuri::EObjectiveSound::Man));
    ASSERT_TRUE(element);
    clips.push_back(element->Clip()->Name());
  }
  std::vector<std::string> first(clips.begin(), clips.begin() + 14);
  // The round comes in random order, so both lists are sorted before comparing. The sort is by
  // text, which puts Man_10 before Man_2, but it does so in both lists alike.
  std::sort(first.begin(), first.end());
  std::vector<std::string> all;
  for (int i = 0; i < 14; ++i) all.push_back("Man_" + std::to_string(i));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(first, all);
  // At the seam between two rounds the same clip could come twice running, as the new round may
  // again use any variant; this pair must differ.
  EXPECT_NE(clips[14], clips[13]);
}

TEST_F(SoundPlayerTest, MutedButtonsAreSilentAndAnyOtherClicksInTheMenuGroup) {
  for (const char* name : {"Play", "Back__Mute", "__Mute_Settings", "__Mute"}) ButtonSoundHook::Play(name);
  // PlayBarsButtonSound() gives the hook itself, and the second pair of parentheses calls it with
  // the button's name.
  ButtonSoundHook::PlayBarsButtonSound()("Clue_0");
  ButtonSoundHook::PlayBarsButtonSound()("Clue_1__Mute");
  const std::vector<Platform::Headless::AudioEventRecord> plays = RQTest::PlayEvents();
  // Six names go in and three plays come out. The loop below looks only at clip and group, so this
  // count is what tells muted names from audible ones.
  ASSERT_EQ(plays.size(), 3u);
  for (const auto& play : plays) {
    EXPECT_EQ(play.Clip, "Clic");
    // The path of the playing source's object shows its group, so a click landing in SFX would
    // fail here even with the right clip.
    EXPECT_THAT(play.Path, HasSubstr("MenuFX/Playing"));
  }
}

TEST_F(SoundPlayerTest, TheEffectsVolumeMovesTheThreeEffectGroupsAndTheMusicVolumeTheOtherTwo) {
  // A map emitter plays outside the groups.
  const Platform::ObjectRef emitter = Platform::Scene::CreateObject("Emitter");
  // The object is inactive while the controller is added and given its clip, so that the
  // controller starts with m_Clips already filled when the object is activated.
  emitter->SetActive(false);
  emitter->AddScript<DEZuri::Sound::SoundController>()->m_Clips = {std::make_shared<Platform::AudioClip>(9.0f)};
  emitter->SetActive(true);
  // The controller gets some frames to run before m_AudioPlayer is read from it.
  Platform::Headless::Step(2, 0.1f);
  const auto source = emitter->GetScript<DEZuri::Sound::SoundController>()->m_AudioPlayer;
  // Taken before the change, so the test needs no knowledge of which volume the emitter uses.
  const float emitterVolume = source->Volume();
  manager->SetFxVolume(0.3f);
  // Gives the emitter the chance to follow the new volume; comparing without a step could pass
  // merely because nothing had run yet.
  Platform::Headless::Step(2, 0.1f);
  EXPECT_EQ(source->Volume(), emitterVolume);
  EXPECT_EQ(GroupVolume(EAudioGroup::SFX), 0.3f);
  EXPECT_EQ(GroupVolume(EAudioGroup::AmbientFX), 0.3f);
  EXPECT_EQ(GroupVolume(EAudioGroup::MenuFX), 0.3f);
  EXPECT_EQ(GroupVolume(EAudioGroup::Music), 0.5f);
  // The counterpart: Music and Ambient move to 0.8, and SFX must still be at the 0.3 set before.
  manager->SetMusicVolume(0.8f);
  EXPECT_EQ(GroupVolume(EAudioGroup::Music), 0.8f);
  EXPECT_EQ(GroupVolume(EAudioGroup::Ambient), 0.8f);
  EXPECT_EQ(GroupVolume(EAudioGroup::SFX), 0.3f);
}

}  // namespace
