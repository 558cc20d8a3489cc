// The gameplay bars on "Calanques" as shipped: the entries they build in both orientations, the hits
// they tick and save, the group reveal (once per scene), the gesture counters, the clue panel's steps
// and its advertisement flow, the snaps and the scroll hint, the sound toggle and the buttons' events.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/BuiltInCreators.h"
#include "game/camera/AdaptativePerfComp.h"
#include "game/camera/CameraController.h"
#include "game/data/MainSave.h"
#include "game/data/MainServices.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveGroupObjective.h"
#include "game/map/InteractiveObjective.h"
#include "game/map/ProgressionSave.h"
#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "game/services/RQAds.h"
#include "game/services/RQAds_Facebook.h"
#include "game/services/RQAnalytics.h"
#include "game/services/ServiceIds.h"
#include "game/ui/SpriteSelector.h"
#include "platform/content/ContentFolder.h"
#include "platform/headless/HeadlessAdvertising.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/resources/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/game/PlayTestSupport.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace {

using DEZuri::EEcoCitizenGesture;
using DEZuri::EMap;
using DEZuri::GameplayBar;
using DEZuri::GameplayBars;
using DEZuri::InteractiveEcoCitizenGesture;
using DEZuri::InteractiveObjective;
using DEZuri::ProgressionSave;
using Platform::ObjectRef;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ENext = DEZuri::GameplayBar::ENextButton;
namespace Headless = Platform::Headless;

// Runs the bars on the shipped scenes, with the English texts and the sound manager on the mounted
// content. The tests call Start and then Visit. The helpers below look scene objects up by name
// and fetch the bars anew at each call, so they follow a scene load or a rotation without being
// told.
class GameplayBarsTest : public RQTest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    DEZuri::RegisterAll();
    Platform::ContentFolder::Mount(RQ_GAME_CONTENT);
    RQTools::Localization::LoadLanguage("English");
    // With false, the two-second fixture clips are not registered, because the content folder is
    // mounted above. The call also switches on the "SoundPlayer" lines that AskedSounds reads and
    // sets the marks it starts from.
    RQTest::StartGameSound(false);
  }
  // Comes before Visit. What a test wants the bars to find when they are built, such as earlier
  // finds, goes between the two calls.
  static void Start(bool airport = false) { StartProgression(airport); }
  static void Visit(const std::string& map = "Calanques") {
    Platform::Scene::Load(map);
    // A scene load happens at the end of a frame, so the first step brings the map in and the
    // second one runs it.
    Headless::Step(2);
  }
  static GameplayBars& Bars() { return *GameplayBars::Instance(); }
  // Dereferences without a check, so a scene with bars must be loaded. After a rotation the same
  // call gives the other bar, while a reference kept from before still points at the old one.
  static GameplayBar& Bar() { return *Bars().CurrentBar(); }
  // Gives an empty reference when the object is missing or has no such script. Rewards and
  // gestures are reached through Objective instead, which asks for the base type.
  static Platform::Ref<InteractiveObjective> Character(const std::string& name) {
    const ObjectRef object = Platform::Scene::Find(name);
    return object ? object->GetScript<InteractiveObjective>() : Platform::Ref<InteractiveObjective>{};
  }
  static Platform::Ref<DEZuri::InteractiveBaseObjective> Objective(const std::string& name) {
    const ObjectRef object = Platform::Scene::Find(name);
    return object ? object->GetScript<DEZuri::InteractiveBaseObjective>() : Platform::Ref<DEZuri::InteractiveBaseObjective>{};
  }
  // A tap on the object, then the bump's frames.
  static void Tap(const std::string& name) {
    const ObjectRef object = Platform::Scene::Find(name);
    // A failed ASSERT leaves this helper but not the test that called it, so a wrong name shows up
    // here and may cause further failures after it.
    ASSERT_TRUE(object) << name;
    // Goes through the object's HitableObject, whereas Objective(name)->OnHit(false) calls the
    // objective directly and runs no frames. Tests that check the state in the very frame of the
    // hit use the direct call.
    object->GetScript<DEZuri::HitableObject>()->OnHit(object, false);
    Headless::Step(13);
  }
  // The one next button shown ("none" without).
  static std::string ShownNext() {
    std::string shown = "none";
    for (int i = 0; i < static_cast<int>(ENext::Count); ++i) {
      const auto& button = Bar().NextButton(static_cast<ENext>(i));
      // The loop doesn't stop at the first match: were two buttons shown at once, the later one in
      // enum order would be returned. A button the bar doesn't have is skipped.
      if (button && button->GameObject()->ActiveSelf()) shown = RQTools::EnumName(static_cast<ENext>(i));
    }
    return shown;
  }
  static bool Shown(const std::string& name, const ObjectRef& below) {
    const ObjectRef object = RQTools::Finder::FindTransform(below, name);
    // A missing object counts as not shown, so a false result doesn't prove that the name exists.
    // ActiveSelf looks at the object alone: an object under a hidden parent can still count as
    // shown.
    return object && object->ActiveSelf();
  }
  static std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const auto& entry : Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error || entry.Text.find("is invalid") != std::string::npos)
        lines.push_back(entry.Text);
    return lines;
  }
  // The names of the children of `parent` (the entries' template names, clones cut).
  static std::vector<std::string> ChildNames(const ObjectRef& parent) {
    std::vector<std::string> names;
    for (const ObjectRef& child : parent->Children())
      if (child->ActiveSelf()) names.push_back(child->Name());
    return names;
  }
  // The character must be in the scene under this name with an InteractiveObjective, since the
  // reference is dereferenced unchecked. The entry belongs to the bar currently built, so a
  // reference kept over a rebuild goes stale.
  static ObjectRef Entry(const std::string& character) { return Bars().EntryOf(*Character(character)); }
  static void ClickEntry(const ObjectRef& entry) {
    ASSERT_TRUE(entry);
    const ObjectRef sprite = entry->FindChild("Sprite");
    ASSERT_TRUE(sprite);
    // The button sits on the entry's "Sprite" child, not on the entry itself. Pressing the entry
    // whose clue is open closes the panel, so two clicks on one entry cancel out.
    sprite->GetScript<Platform::UI::Button>()->Press();
  }
  static void Press(ENext button) {
    const auto& b = Bar().NextButton(button);
    // A hidden button fails here and is not pressed, so each Press in a test also checks that the
    // step before it left the right button showing.
    ASSERT_TRUE(b && b->GameObject()->ActiveSelf()) << RQTools::EnumName(button);
    b->Press();
  }
};

// --- Building --------------------------------------------------------------------------------------------

TEST_F(GameplayBarsTest, PortraitListsCharactersInGroupOrderWithCrossedBracketsThenGesturesInSheetOrder) {
  Start();
  Visit();
  ASSERT_TRUE(GameplayBars::Instance());
  EXPECT_EQ(Bars().CurrentBarKind(), GameplayBars::EBar::Portrait);
  const ObjectRef basic = RQTools::Finder::FindTransform(Bar().Root(), "Basic");
  ASSERT_TRUE(basic);
  const std::vector<ObjectRef> entries = basic->Children();
  // Three entries of group 0, then the start bracket, the two divers of group 1 and the end
  // bracket: 3 + 1 + 2 + 1 = 7.
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0], Entry("Objective_Fisher"));
  EXPECT_EQ(entries[1], Entry("Objective_Swimmer"));
  // The third member is taken from the group's own list, which ties the order on the bar to the
  // order inside the group.
  EXPECT_EQ(entries[2], Bars().EntryOf(*DEZuri::InteractiveObjective::GetGroup(0)->at(2)));  // the hermit
  // The names are crossed on purpose in the expectation: the Portrait bar takes the templates
  // named Landscape, and the next test expects the Portrait ones on the Landscape bar.
  EXPECT_EQ(entries[3]->Name(), "GroupStartLandscapeTemplate(Clone)");
  EXPECT_EQ(entries[4], Entry("Objective_DiverRed"));
  EXPECT_EQ(entries[5], Entry("Objective_DiverBlue"));
  EXPECT_EQ(entries[6]->Name(), "GroupEndLandscapeTemplate(Clone)");
  // The group's key is the start bracket's, shown while the group is not found.
  ASSERT_TRUE(Bars().GroupKey(1));
  EXPECT_TRUE(Bars().GroupKey(1)->ActiveSelf());
  EXPECT_TRUE(Bars().GroupKey(1)->IsDescendantOf(*entries[3]));
  // Group 0 has no brackets around its entries and so has no key either.
  EXPECT_FALSE(Bars().GroupKey(0));

  const ObjectRef eco = RQTools::Finder::FindTransform(Bar().Root(), "EcoCitizen");
  ASSERT_TRUE(eco);
  // There is one entry per gesture type, not per object: the two green bins of the map share one
  // entry, whose counter tells them apart.
  ASSERT_EQ(eco->ChildCount(), 2u);
  EXPECT_EQ(eco->Child(0), Bars().EntryOf(EEcoCitizenGesture::Bike));
  EXPECT_EQ(eco->Child(1), Bars().EntryOf(EEcoCitizenGesture::GreenBin));
  // The gesture entry shows its type's sprite.
  const auto selector = eco->Child(1)->FindChild("Sprite")->GetScript<DEZuri::SpriteSelector>();
  EXPECT_EQ(selector->SelectedImage(), static_cast<int>(EEcoCitizenGesture::GreenBin));
  // The shipped scene must hold everything the bars look for, since a missing element is reported
  // in the console while the entries are still made.
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(GameplayBarsTest, LandscapeTakesThePortraitBracketsAndScalesTheBar) {
  // The size is set before the visit, so the bars are built in Landscape from the start and no
  // rotation event is involved.
  Headless::SetScreen(1920, 1080);
  Start();
  Visit();
  EXPECT_EQ(Bars().CurrentBarKind(), GameplayBars::EBar::Landscape);
  const ObjectRef basic = RQTools::Finder::FindTransform(Bar().Root(), "Basic");
  // Same seven entries as in Portrait, so the brackets stand at 3 and 6 again.
  EXPECT_EQ(basic->Child(3)->Name(), "GroupStartPortraitTemplate(Clone)");
  EXPECT_EQ(basic->Child(6)->Name(), "GroupEndPortraitTemplate(Clone)");
  const float ratio = DEZuri::MainServices::ScreenSizeRatio();
  // The bar is scaled through its width, 200 units times the ratio, while the clue panel keeps its
  // size and is scaled as a whole.
  EXPECT_FLOAT_EQ(Bar().Bar()->SizeDelta().x, 200.0f * ratio);
  EXPECT_FLOAT_EQ(Bar().Clue()->LocalScale().x, ratio);
  // The Portrait bar is hidden and has no entries.
  EXPECT_FALSE(Bars().GetBar(GameplayBars::EBar::Portrait)->Root()->ActiveSelf());
}

TEST_F(GameplayBarsTest, TheSizeFactorsScaleTheSpritesAndTheKey) {
  Start();
  Visit();
  const auto anchors = [](const ObjectRef& entry) {
    return entry->FindChild("Sprite")->GetScript<Platform::UI::RectTransform>()->AnchorMin();
  };
  EXPECT_NEAR(anchors(Entry("Objective_Fisher")).x, 0.0f, 1e-6f);  // ObjectiveSpriteSizeCoef 1
  const ObjectRef bracket = RQTools::Finder::FindTransform(Bar().Root(), "Basic")->Child(3);
  // A coefficient of 0.8 leaves 0.2 of the cell free, split over two sides: (1 - 0.8) / 2 = 0.1.
  // With 1 the sprite fills the cell and the anchor is 0, as for the fisher above.
  EXPECT_NEAR(anchors(bracket).x, 0.1f, 1e-6f);  // GroupSpritesSizeCoef 0.8
  EXPECT_NEAR(anchors(bracket).y, 0.1f, 1e-6f);
  const auto key = Bars().GroupKey(1)->GetScript<Platform::UI::RectTransform>();
  // The key is sized through its delta rather than its anchors: 60 * 0.6 = 36 units.
  EXPECT_NEAR(key->SizeDelta().x, 60.0f * 0.6f, 1e-4f);  // GroupKeySpriteSizeCoef 0.6
}

TEST_F(GameplayBarsTest, EarlierFindsShowTheirCheckMarksAndAFoundGroupHidesItsKey) {
  Start();
  for (const char* name : {"Objective_Fisher", "Objective_DiverRed", "Objective_DiverBlue"})
    ProgressionSave::SetObjectiveFound("Calanques", name);
  Visit();
  const auto checkMark = [](const std::string& name) { return Entry(name)->FindChild("CheckMark")->ActiveSelf(); };
  EXPECT_TRUE(checkMark("Objective_Fisher"));
  EXPECT_FALSE(checkMark("Objective_Swimmer"));
  EXPECT_TRUE(checkMark("Objective_DiverRed"));
  ASSERT_TRUE(Bars().GroupKey(1));
  // Two found members are enough to hide the key: the reward is not among the saved finds here.
  EXPECT_FALSE(Bars().GroupKey(1)->ActiveSelf());
}

TEST_F(GameplayBarsTest, ASquareScreenShowsPortraitAndARotationRebuildsTheOtherBar) {
  // Equal sides are the edge case of the orientation choice, which falls to Portrait.
  Headless::SetScreen(1200, 1200);
  Start();
  Visit();
  EXPECT_EQ(Bars().CurrentBarKind(), GameplayBars::EBar::Portrait);
  const ObjectRef oldEntry = Entry("Objective_Fisher");
  Headless::SetScreen(1920, 1080);
  // The rebuild hangs on this event and is done before Raise returns: the checks just below run
  // without a frame in between.
  RQTools::Durazad::OnScreenResolutionChanged().Raise();
  EXPECT_EQ(Bars().CurrentBarKind(), GameplayBars::EBar::Landscape);
  ASSERT_TRUE(Entry("Objective_Fisher"));
  EXPECT_TRUE(Entry("Objective_Fisher")->IsDescendantOf(*Bar().Root()));
  Headless::Step();
  // The old reference turns false once its object is gone, which is checked one frame after the
  // rebuild, while the new entries were there at once.
  EXPECT_FALSE(oldEntry) << "the old bar's entries are destroyed";
  EXPECT_TRUE(Bars().GetBar(GameplayBars::EBar::Landscape)->Root()->ActiveSelf());
  EXPECT_FALSE(Bars().GetBar(GameplayBars::EBar::Portrait)->Root()->ActiveSelf());
}

TEST_F(GameplayBarsTest, APullRebuildsAtTheTopAndRefreshesTheLayoutAgainNextFrame) {
  Start();
  Visit();
  const ObjectRef oldEntry = Entry("Objective_Fisher");
  // Scrolled to the far end first, so that the 0 expected below can only come from the rebuild.
  Bar().ScrollRect()->SetHorizontalNormalizedPosition(1.0f);
  // The listener is called directly, so no sheet data changes here: the rebuild doesn't depend on
  // a difference in the values.
  Bars().OnUpdatedTBL();
  EXPECT_NE(Entry("Objective_Fisher"), oldEntry);
  EXPECT_FLOAT_EQ(Bar().ScrollRect()->HorizontalNormalizedPosition(), 0.0f);
  // One more layout refresh is still owed after the rebuild, and the next frame uses it up.
  EXPECT_EQ(Bars().ForceRefreshFrames(), 1);
  Headless::Step();
  EXPECT_EQ(Bars().ForceRefreshFrames(), 0);
}

TEST_F(GameplayBarsTest, ATemplateWithoutItsElementsIsReportedAndStillMakesTheEntry) {
  Start();
  // A scene with the bare minimum: one character, two bars holding nothing but "Basic", and an
  // objective template without sprite, image or check mark.
  Platform::SceneRegistry::Register("Bare", [] {
    const ObjectRef map = Platform::Scene::CreateObject("Objective_Lonely");
    map->AddScript<DEZuri::InteractiveObjective>();
    const ObjectRef canvas = Platform::Scene::CreateObject("GameCanvas");
    canvas->AddScript<Platform::UI::RectTransform>();
    for (const char* name : {"Landscape", "Portrait"}) {
      const ObjectRef bar = Platform::Scene::CreateObject(name, canvas);
      bar->AddScript<Platform::UI::RectTransform>();
      Platform::Scene::CreateObject("Basic", bar)->AddScript<Platform::UI::RectTransform>();
    }
    const ObjectRef templates = Platform::Scene::CreateObject("Templates", canvas);
    Platform::Scene::CreateObject("ObjectiveTemplate", templates)->AddScript<Platform::UI::RectTransform>();
    // Added last, when the bars and the templates it looks up already stand below the canvas.
    canvas->AddScript<GameplayBars>();
  });
  Platform::Scene::Load("Bare");
  Headless::Step(2);
  const std::vector<std::string> lines = ErrorLines();
  // The names cover three layers: the parts of the template, a template that is missing
  // altogether, and the parts of the bars. Each must have its own line, so one missing element may
  // not stop the search for the next.
  for (const char* name : {"Template.Sprite.Image", "Template.Image", "Template.CheckMark", "Template.Sprite",
                           "EcoCitizenGestureTemplate", "GameplayBars.EcoCitizen", "Portrait.Clue", "ScrollRect"})
    EXPECT_THAT(lines, Contains(HasSubstr(std::string(name) + " is invalid"))) << name;
  EXPECT_TRUE(Bars().EntryOf(*Character("Objective_Lonely")));
}

TEST_F(GameplayBarsTest, PrepareForMenuOrGameShowsTheButtonsOfAMapOfTheMenuAndOfTheKioskMode) {
  struct Case {
    const char* name;
    bool airport;
    bool menu;
    bool home;
  };
  // The kiosk row passes menu = false like the map row and yet expects the buttons of the menu:
  // the airport setting outweighs the argument.
  for (const Case& c : std::vector<Case>{{"map", false, false, true}, {"menu", false, true, false}, {"kiosk", true, false, false}}) {
    SCOPED_TRACE(c.name);
    // The rows share one test body, so the reset and the set-up that come between two tests are
    // repeated by hand. Without them a row would start on the launch settings and the scene of the
    // row before.
    ResetEverything();
    SetUp();
    Start(c.airport);
    Visit();
    Bar().PrepareForMenuOrGame(c.menu);
    const ObjectRef root = Bar().Root();
    // Home and the sound buttons go together, and Title and Settings are their opposite, so a
    // single flag per row describes both sets.
    EXPECT_EQ(Shown("Home", root), c.home);
    EXPECT_EQ(Shown("Title", root), !c.home);
    EXPECT_EQ(Shown("Settings", root), !c.home);
    EXPECT_EQ(Shown("Sound", root), c.home);
    EXPECT_EQ(Shown("SoundOn", root), c.home);
    EXPECT_EQ(Shown("Ender", root), c.home);
    if (c.home) {
      EXPECT_TRUE(Shown("Info", root));
      EXPECT_FALSE(Shown("AirportVoucher", root)) << "not on Calanques";
    }
  }
}

// --- Hits --------------------------------------------------------------------------------------------------

TEST_F(GameplayBarsTest, AHitTicksBumpsAndSavesTheFindOnlyWhenJustFound) {
  Start();
  Visit();
  const ObjectRef entry = Entry("Objective_Fisher");
  Tap("Objective_Fisher");
  EXPECT_TRUE(entry->FindChild("CheckMark")->ActiveSelf());
  EXPECT_TRUE(ProgressionSave::IsObjectiveFound("Calanques", "Objective_Fisher"));
  // Runs 14 frames and returns the largest scale seen, because the bump rises and falls again and
  // its end state says nothing about its strength.
  const auto peak = [&entry] {
    float top = 0.0f;
    for (int i = 0; i < 14; ++i) {
      Headless::Step();
      top = std::max(top, entry->LocalScale().x);
    }
    return top;
  };
  // The bump runs during the frames after the hit: a new find bumps at strength 1, a repeat at 0.25.
  ProgressionSave::EndMap(EMap::Calanques);
  ProgressionSave::ResetMap(EMap::Calanques);  // forgets the finds
  // Just the save is emptied: the fisher in the scene stays found. That gap is what lets the
  // repeated hit below prove that it writes nothing, as a write would put the fisher back into the
  // save.
  ASSERT_FALSE(ProgressionSave::IsObjectiveFound("Calanques", "Objective_Fisher"));
  Objective("Objective_Swimmer")->OnHit(false);
  EXPECT_TRUE(ProgressionSave::IsObjectiveFound("Calanques", "Objective_Swimmer"));
  const ObjectRef swimmer = Entry("Objective_Swimmer");
  float top = 0.0f;
  for (int i = 0; i < 14; ++i) {
    Headless::Step();
    top = std::max(top, swimmer->LocalScale().x);
  }
  // The bump adds 0.2 at full strength, so the peak is 1.2. A repeat at 0.25 adds 0.2 * 0.25 =
  // 0.05, hence the 1.05 below. The tolerance is there because the scale is sampled once per frame
  // and may miss the exact top.
  EXPECT_NEAR(top, 1.2f, 0.02f);
  Objective("Objective_Fisher")->OnHit(false);  // found already
  EXPECT_FALSE(ProgressionSave::IsObjectiveFound("Calanques", "Objective_Fisher")) << "a repeat saves nothing";
  EXPECT_NEAR(peak(), 1.05f, 0.02f);
}

TEST_F(GameplayBarsTest, TheLastMemberHidesTheKeyGlidesToTheRewardAndHitsItAtTheEndOnce) {
  Start();
  Visit();
  // Waiting matters here: with the tour still running, IsMoving would be true for another reason
  // and the reward would follow the path of the next test.
  Headless::Step(200);  // the tour and the hint are over
  Tap("Objective_DiverRed");
  // One of two members found: nothing glides until the group is complete.
  EXPECT_FALSE(DEZuri::CameraController::IsMoving());
  Objective("Objective_DiverBlue")->OnHit(false);
  EXPECT_FALSE(Bars().GroupKey(1)->ActiveSelf());
  // The save runs ahead of the scene: the reward is stored as found when the glide starts, while
  // its object is hit and its treasure appears when the glide ends. Leaving the map in between
  // doesn't lose it.
  EXPECT_TRUE(ProgressionSave::IsObjectiveFound("Calanques", "Objective_DiversReward")) << "pre-saved";
  EXPECT_TRUE(DEZuri::CameraController::IsMoving()) << "the glide to the reward";
  EXPECT_FALSE(Objective("Objective_DiversReward")->Found());
  EXPECT_FALSE(Platform::Scene::Find("Treasure"));
  // A member tapped again during the glide starts nothing more.
  Objective("Objective_DiverRed")->OnHit(false);
  // The limit of 300 frames keeps a glide that doesn't end from hanging the test: the checks below
  // fail instead.
  for (int i = 0; i < 300 && DEZuri::CameraController::IsMoving(); ++i) Headless::Step();
  Headless::Step(13);
  EXPECT_TRUE(Objective("Objective_DiversReward")->Found());
  EXPECT_TRUE(Platform::Scene::Find("Treasure"));
  // Exactly one entry, although a member was hit again during the glide: a group is recorded once.
  EXPECT_THAT(Bars().FoundGroups(), ElementsAre(1));
  // After the reveal a member's hit neither glides nor hits the reward again.
  int rewardHits = 0;
  // Subscribed after the reveal, so the reward's own first hit is not counted and the expected
  // number is 0.
  DEZuri::HitableObject::OnInteractiveHit().Subscribe([&rewardHits](DEZuri::InteractiveObject& o, bool) {
    if (o.GameObject()->Name() == "Objective_DiversReward") ++rewardHits;
  });
  Objective("Objective_DiverBlue")->OnHit(false);
  Headless::Step(13);
  EXPECT_FALSE(DEZuri::CameraController::IsMoving());
  EXPECT_EQ(rewardHits, 0);
}

TEST_F(GameplayBarsTest, WhileAGlideRunsTheRewardIsHitAtOnce) {
  Start();
  Visit();
  Headless::Step(200);
  Objective("Objective_DiverRed")->OnHit(false);
  // Another glide takes the camera before the group is complete, and the returned true confirms
  // that it started. The reward then can't be reached by a glide of its own.
  ASSERT_TRUE(DEZuri::CameraController::MoveTo({5, 5, 0}, -1.0f, nullptr, 5.0f, false, nullptr));
  Objective("Objective_DiverBlue")->OnHit(false);
  // Just the frames of a hit, not those of a glide: the reward must not wait until the running
  // movement is over.
  Headless::Step(13);
  EXPECT_TRUE(Objective("Objective_DiversReward")->Found());
}

TEST_F(GameplayBarsTest, ARestoringHitOfAFinishedGroupGetsItsRewardAtOnceWithoutGlide) {
  Start();
  Visit();
  Headless::Step(200);
  // The two members found by an earlier visit, replayed as a load replays them.
  for (const char* name : {"Objective_DiverRed", "Objective_DiverBlue"}) Objective(name)->SetFound(true);
  // The event is raised by hand with its last argument true, which marks a replayed find. The same
  // member hit in play would start the glide, as the test of the last member shows.
  DEZuri::InteractiveBaseObjective::OnBaseObjectiveHit().Raise(*Objective("Objective_DiverBlue"), false, true);
  EXPECT_FALSE(DEZuri::CameraController::IsMoving());
  EXPECT_FALSE(Bars().GroupKey(1)->ActiveSelf());
  EXPECT_THAT(Bars().FoundGroups(), ElementsAre(1));
  // The second replay meets a group that is already recorded and must leave the camera still as
  // well.
  DEZuri::InteractiveBaseObjective::OnBaseObjectiveHit().Raise(*Objective("Objective_DiverRed"), false, true);
  EXPECT_FALSE(DEZuri::CameraController::IsMoving());
}

TEST_F(GameplayBarsTest, GestureCountersShowFoundOverTotalForTheirTimesAndTheCompletionSoundPlaysInTheHitsFrame) {
  Start();
  Visit();
  const ObjectRef entry = Bars().EntryOf(EEcoCitizenGesture::GreenBin);
  const ObjectRef counter = entry->FindChild("Counter");
  Objective("Objective_GreenBin0")->OnHit(false);
  EXPECT_TRUE(counter->ActiveSelf());
  EXPECT_EQ(counter->FindChild("CounterText")->GetScript<Platform::UI::RichText>()->GetText(), "1 / 2");
  // The time is read straight after the hit, before a frame takes anything off it.
  EXPECT_FLOAT_EQ(Bars().GestureCounterTime(EEcoCitizenGesture::GreenBin), 2.0f);  // GestureFirstDisplayTime
  Objective("Objective_GreenBin0")->OnHit(false);  // found already
  // The second time replaces what was left of the first: added up, it would read 6 and not 4.
  EXPECT_FLOAT_EQ(Bars().GestureCounterTime(EEcoCitizenGesture::GreenBin), 4.0f);  // GestureSecondDisplayTime
  // At 60 frames a second this is 242 frames, two more than the 4 seconds last, so the counter has
  // just run out.
  Headless::Step(4 * 60 + 2);
  EXPECT_FALSE(counter->ActiveSelf());

  RQTest::ClearSounds();
  Objective("Objective_Bike0")->OnHit(false);
  // Checked with no frame in between: the sound is asked for during the hit itself. The map has
  // one bike, so a single hit completes the type, while the first green bin gave "1 / 2".
  EXPECT_THAT(RQTest::AskedSounds(), Contains("EcoCitizenComplete"));
  const ObjectRef bike = Bars().EntryOf(EEcoCitizenGesture::Bike);
  EXPECT_TRUE(bike->FindChild("CheckMark")->ActiveSelf());
  EXPECT_FALSE(bike->FindChild("Counter")->ActiveSelf()) << "found equals total";
  RQTest::ClearSounds();
  Objective("Objective_Bike0")->OnHit(false);
  // Completion is tied to the find and not to the state: hitting a complete type again stays
  // silent.
  EXPECT_THAT(RQTest::AskedSounds(), Not(Contains("EcoCitizenComplete")));
}

// --- Clues -------------------------------------------------------------------------------------------------

struct ClueCase {
  const char* name;
  bool airport;
  std::vector<std::string> buttons;  // shown on each step forward from the first entry
};

// Each case runs as a test of its own with its own SetUp, which is why no reset by hand is needed
// here.
class ClueStepsTest : public GameplayBarsTest, public ::testing::WithParamInterface<ClueCase> {};

TEST_P(ClueStepsTest, EachStepForwardShowsItsButton) {
  const ClueCase& c = GetParam();
  Start(c.airport);
  Visit();
  ClickEntry(Entry("Objective_Fisher"));
  ASSERT_TRUE(Bar().IsClueActive());
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < c.buttons.size(); ++i) {
    shown.push_back(ShownNext());
    const std::string name = shown.back();
    // Ends the walk at the two states that lead no further: no button at all, or the magnifying
    // glass, which moves the camera and not the clue.
    if (name == "none" || name == "MagnifyingGlass") break;
    // The name is turned back into its enum value. Each press adds one entry, so the next round
    // reads the button of the entry after it.
    Press(RQTools::EnumParse<ENext>(name).value());
  }
  EXPECT_EQ(shown, c.buttons);
}

// In the game the entries are three texts and the solution: entries 0 and 1 offer the next clue, 2
// the solution and 3 the magnifying glass. The kiosk has the texts alone, so its third entry ends
// with no button.
INSTANTIATE_TEST_SUITE_P(Cases, ClueStepsTest,
                         ::testing::Values(ClueCase{"Game", false, {"UnlockClue", "UnlockClue", "UnlockSolution", "MagnifyingGlass"}},
                                           ClueCase{"Kiosk", true, {"UnlockClue", "UnlockClue", "none"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameplayBarsTest, ThreeTextsAndTheSolutionAndTheKioskModeWithoutIt) {
  Start();
  Visit();
  Bar().SetClue(Character("Objective_Fisher"), false);
  ASSERT_EQ(Bar().Clues().size(), 4u);
  // A text's key is the map, the object's name and the index of the entry, joined by underscores.
  // The solution has one key shared by the characters.
  EXPECT_EQ(Bar().Clues()[0], RQTools::Localization::GetLocalizedText("Calanques_Objective_Fisher_0"));
  EXPECT_EQ(Bar().Clues()[3], RQTools::Localization::GetLocalizedText("LastClue"));
  EXPECT_EQ(Bar().InteractionName(), "Objective_Fisher");
  EXPECT_EQ(Bar().LevelNameForClueIdx(), "Calanques");
}

TEST_F(GameplayBarsTest, PrevAndForwardShowNextUpToTheFurthestEntryAndReopeningStartsAtTheFirst) {
  Start();
  Visit();
  ClickEntry(Entry("Objective_Swimmer"));
  EXPECT_EQ(Bars().ActiveUnderline(), Entry("Objective_Swimmer")->FindChild("Underline"));
  EXPECT_TRUE(Bars().ActiveUnderline()->ActiveSelf());
  // The panel is still open on the swimmer: another entry's click switches the target and takes
  // the underline along, it doesn't close the panel first.
  ClickEntry(Entry("Objective_Fisher"));
  EXPECT_EQ(Bars().ActiveUnderline(), Entry("Objective_Fisher")->FindChild("Underline")) << "the underline moves";
  EXPECT_FALSE(Entry("Objective_Swimmer")->FindChild("Underline")->ActiveSelf());
  EXPECT_EQ(Bar().Objective().Get(), Character("Objective_Fisher").Get());
  Press(ENext::UnlockClue);
  Press(ENext::UnlockClue);
  EXPECT_EQ(Bar().ClueIdx(), 2);
  Bar().OnPrevUIButton();
  Bar().OnPrevUIButton();
  // Back at entry 0 with 2 already reached: an entry below the furthest one offers "Next", not
  // another unlocking.
  EXPECT_EQ(ShownNext(), "Next");
  Press(ENext::Next);
  EXPECT_EQ(ShownNext(), "Next");
  Press(ENext::Next);
  EXPECT_EQ(ShownNext(), "UnlockSolution") << "the furthest entry";
  // A second tap closes; the next opening starts at the first entry, which is free.
  ClickEntry(Entry("Objective_Fisher"));
  EXPECT_FALSE(Bar().IsClueActive());
  EXPECT_FALSE(Bars().ActiveUnderline());
  ClickEntry(Entry("Objective_Fisher"));
  EXPECT_EQ(Bar().ClueIdx(), 0);
  EXPECT_EQ(ShownNext(), "Next");
  // The stored value is one above the furthest index: entries 0, 1 and 2 were opened, which gives
  // 3. It outlives the closing of the panel, and so the reopened first entry shows "Next".
  EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Calanques", "Objective_Fisher"), 3);
}

TEST_F(GameplayBarsTest, APrevBelowTheFirstEntryClosesThePanel) {
  Start();
  Visit();
  Bar().SetClue(Character("Objective_Fisher"), false);
  // This is the index a step back from entry 0 leads to.
  Bar().SetClueIdx(-1);
  EXPECT_FALSE(Bar().IsClueActive());
  EXPECT_FALSE(Bar().Clue()->ActiveSelf());
}

TEST_F(GameplayBarsTest, TheFirstUnlockSolutionRecordsItsPopUpAndLaterOnesGrantAtOnce) {
  Start();
  Visit();
  Bar().SetClue(Character("Objective_Fisher"), false);
  Press(ENext::UnlockClue);
  Press(ENext::UnlockClue);
  RQTest::ClearSounds();
  Press(ENext::UnlockSolution);  // no application: the pop-up's validation runs at once
  EXPECT_EQ(Bar().ClueIdx(), 3);
  EXPECT_THAT(RQTest::AskedSounds(), Contains("ClueGranted"));
  // The call tells whether the first-time pop-up is still due, and it is false from the first
  // granted solution on.
  EXPECT_FALSE(ProgressionSave::PlayCheatingIsNotPlaying()) << "the first time is recorded";
  // Unlocking is kept per character: the swimmer's two clues have to be opened again although the
  // fisher's are done.
  Bar().SetClue(Character("Objective_Swimmer"), false);
  Press(ENext::UnlockClue);
  Press(ENext::UnlockClue);
  Press(ENext::UnlockSolution);
  EXPECT_EQ(Bar().ClueIdx(), 3);
}

TEST_F(GameplayBarsTest, AFoundTargetClosesItsClueAndAnotherHitRefreshesIt) {
  Start();
  Visit();
  Bar().SetClue(Character("Objective_Fisher"), false);
  Press(ENext::UnlockClue);
  Objective("Objective_Swimmer")->OnHit(false);
  EXPECT_TRUE(Bar().IsClueActive());
  // The hit on another character refreshes the panel but must not throw the player back to entry
  // 0.
  EXPECT_EQ(Bar().ClueIdx(), 1) << "refreshed on the same entry";
  Objective("Objective_Fisher")->OnHit(false);
  EXPECT_FALSE(Bar().IsClueActive());
}

TEST_F(GameplayBarsTest, AGestureClueMovesOntoTheNextInstanceAndAtTheLastLosesTheSolution) {
  Start();
  Visit();
  ClickEntry(Bars().EntryOf(EEcoCitizenGesture::GreenBin));
  ASSERT_EQ(Bar().Gesture(), EEcoCitizenGesture::GreenBin);
  // For a gesture the name is the type, an underscore and the object's name. The object is the
  // instance the clue currently points at.
  EXPECT_EQ(Bar().InteractionName(), "GreenBin_Objective_GreenBin0");
  EXPECT_EQ(Bar().Clues().size(), 3u);  // two texts and the solution
  Press(ENext::UnlockClue);
  // With two texts, one unlocking already reaches the last of them, and the solution comes next.
  EXPECT_EQ(ShownNext(), "UnlockSolution");
  Objective("Objective_GreenBin0")->OnHit(false);
  EXPECT_EQ(Bar().InteractionName(), "GreenBin_Objective_GreenBin1");
  // A new instance has a progress of its own, so the panel goes back to entry 0 with the next text
  // locked again.
  EXPECT_EQ(Bar().ClueIdx(), 0);
  EXPECT_EQ(ShownNext(), "UnlockClue") << "its unlocking starts again";
  Objective("Objective_GreenBin1")->OnHit(false);
  EXPECT_TRUE(Bar().IsClueActive());
  // With no instance left to point at, the name falls back to the type alone, and the solution,
  // which would lead to an instance, drops out: 3 entries become 2.
  EXPECT_EQ(Bar().InteractionName(), "GreenBin");
  EXPECT_EQ(Bar().Clues().size(), 2u) << "no solution once all are found";
  EXPECT_EQ(Bar().ClueIdx(), 0);
}

TEST_F(GameplayBarsTest, TheHeaderIsTheCharactersNameBeforeTheDoubleUnderscoreOrHidden) {
  // The prefix "Objective_" is dropped when present and the name is cut at the first double
  // underscore: "Fisher__a__b" gives "Fisher" and not "Fisher__a". These calls need no scene, so
  // they stand before Start.
  EXPECT_EQ(GameplayBar::ComputeHeaderName("Objective_Fisher__2"), "Fisher");
  EXPECT_EQ(GameplayBar::ComputeHeaderName("Objective_Fisher"), "Fisher");
  EXPECT_EQ(GameplayBar::ComputeHeaderName("Fisher__a__b"), "Fisher");
  Start();
  Visit();
  const ObjectRef fisher = Platform::Scene::Find("Objective_Fisher");
  // Renamed in the scene, so the header must come from the cut name: the full one has a suffix.
  fisher->SetName("Objective_Fisher__Boat");
  Bar().SetClue(Character("Objective_Fisher__Boat"), false);
  const ObjectRef header = RQTools::Finder::FindTransform(Bar().Clue(), "Header");
  EXPECT_TRUE(header->ActiveSelf());
  EXPECT_EQ(header->FindChild("HeaderText")->GetScript<Platform::UI::RichText>()->GetText(),
            RQTools::Localization::GetLocalizedText("Character_Fisher"));
  Bar().CloseClue();
  fisher->SetName("Objective_Nobody");
  Bar().SetClue(Character("Objective_Nobody"), false);
  // The same header object as above, so this also checks that a header shown for one character is
  // hidden again for the next.
  EXPECT_FALSE(header->ActiveSelf());
  EXPECT_THAT(Bar().Clues(), ElementsAre(RQTools::Localization::GetLocalizedText("LastClue"))) << "no texts of its own";
  // Without texts the solution is entry 0, and the first entry is free, so there is nothing to
  // unlock.
  EXPECT_EQ(ShownNext(), "MagnifyingGlass");
  Press(ENext::MagnifyingGlass);
  EXPECT_TRUE(DEZuri::CameraController::IsMoving()) << "the glide to the character";
}

// --- The solution's advertisement -----------------------------------------------------------------------

class GameplayBarsAdTest : public GameplayBarsTest {
 protected:
  // Brings the bar to the point where the solution can be asked for with a loaded video: ids,
  // components, network, load, scene and then two unlocked clues. The tests start on entry 2 of
  // the fisher.
  void SetUp() override {
    GameplayBarsTest::SetUp();
    auto ids = std::make_shared<DEZuri::ServiceIds>();
    ids->RewardedVideoPlacementId = "111111111111111_222222222222221";
    ids->InterstitialPlacementId = "111111111111111_222222222222222";
    ids->BannerPlacementId = "111111111111111_222222222222223";
    Platform::Resources::Register(std::string(DEZuri::ServiceIds::c_ResourcePath), ids);
    m_Root->AddRQComponent<DEZuri::RQAnalytics>();
    m_Root->AddRQComponent<DEZuri::RQAds>();
    Headless::SetInternetReachability(Platform::ENetworkReachability::ReachableViaLocalAreaNetwork);
    // The root is no scene object, so it is updated by hand. This comes after the network is
    // reachable, because the next line needs a rewarded video that has already been requested.
    m_Root->Update();
    Headless::Ads()->Latest(Platform::EAdKind::RewardedVideo)->FinishLoad();
    Start();
    Visit();
    Bar().SetClue(Character("Objective_Fisher"), false);
    Press(ENext::UnlockClue);
    Press(ENext::UnlockClue);
    // The calls and sounds of the set-up are dropped here, which is what allows the tests to
    // compare exact lists.
    Headless::EngineAnalytics()->Reset();
    RQTest::ClearSounds();
  }
  // Held by the fixture and not by a scene, so it stays when a test loads another map.
  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
};

TEST_F(GameplayBarsAdTest, AValidatedVideoShowsTheSolution) {
  // With a loaded video the solution's button is another one than in the tests without
  // advertisements, where it is "UnlockSolution".
  ASSERT_EQ(ShownNext(), "UnlockSolution_WatchAd");
  Press(ENext::UnlockSolution_WatchAd);  // no application: the pop-up's validation runs at once
  EXPECT_THAT(Headless::EngineAnalytics()->Calls(), Contains("Custom WatchAd Calanques=Objective_Fisher"));
  EXPECT_THAT(Headless::EngineAnalytics()->Calls(), Contains("Custom WatchAd Total=Calanques_Objective_Fisher"));
  const auto ad = Headless::Ads()->Latest(Platform::EAdKind::RewardedVideo);
  EXPECT_EQ(ad->Shows(), 1);
  // Showing the video grants nothing yet: the clue stays on entry 2 until the reward is validated.
  EXPECT_EQ(Bar().ClueIdx(), 2);
  // The validation comes before the closing. A video closed without it counts as failed, as the
  // next test shows.
  ad->ValidateReward();
  ad->Close();
  EXPECT_EQ(Bar().ClueIdx(), 3);
  EXPECT_THAT(RQTest::AskedSounds(), ElementsAre("ClueRequest", "ClueGranted"));
}

TEST_F(GameplayBarsAdTest, AClosedVideoLeavesTheClueAndReportsTheFailure) {
  Press(ENext::UnlockSolution_WatchAd);
  Headless::Ads()->Latest(Platform::EAdKind::RewardedVideo)->Close();
  EXPECT_EQ(Bar().ClueIdx(), 2);
  // The request's sound is played when the button is pressed, and the answer then picks between
  // "ClueGranted" and "ClueFailed".
  EXPECT_THAT(RQTest::AskedSounds(), ElementsAre("ClueRequest", "ClueFailed"));
  EXPECT_THAT(Headless::EngineAnalytics()->Calls(), Contains("Custom WatchAd Failed=Calanques_Objective_Fisher"));
}

TEST_F(GameplayBarsAdTest, AnAnswerAfterTheSceneWasLeftDoesNothing) {
  Press(ENext::UnlockSolution_WatchAd);
  // The bar that asked for the video belongs to the scene that is left here, so the answer arrives
  // when its clue is gone.
  Platform::Scene::Load("Basilique");
  Headless::Step(2);
  // Drops the request's own sound, so the empty list below speaks of the late answer alone.
  RQTest::ClearSounds();
  Headless::Ads()->Latest(Platform::EAdKind::RewardedVideo)->Close();
  EXPECT_THAT(RQTest::AskedSounds(), IsEmpty());
}

// --- Scrolling, sound and buttons ---------------------------------------------------------------------

TEST_F(GameplayBarsTest, ATapsSnapDoesNotCutTheVouchersSnap) {
  Start();
  Visit();
  // Lets the hint finish, as it moves the same scroller.
  Headless::Step(200);
  GameplayBar& bar = Bar();
  // The voucher's unlock shows its button and snaps to it at the voucher's priority.
  DEZuri::GameManager::OnUnlockAirportVoucher().Raise();
  ASSERT_TRUE(bar.AirportVoucher());
  EXPECT_TRUE(bar.AirportVoucher()->GameObject()->ActiveSelf());
  ASSERT_TRUE(bar.IsSnapping());
  const Platform::Vector2 wanted = bar.WantedScroll();
  // A snap of lower priority is refused while a higher one runs: neither the priority nor the
  // target changes.
  bar.SnapScrollerTo(Entry("Objective_Fisher"), GameplayBar::c_EntryPriority);
  EXPECT_EQ(bar.AutoScrollPriority(), GameplayBar::c_VoucherPriority);
  EXPECT_EQ(bar.WantedScroll(), wanted);
  EXPECT_GT(wanted.x, 0.5f) << "the end piece closes the list";
  Headless::Step(20);
  EXPECT_FALSE(bar.IsSnapping());
  EXPECT_NEAR(bar.ScrollRect()->HorizontalNormalizedPosition(), wanted.x, 1e-4f) << "the snap got there";
  // The same request is accepted now that the voucher's snap has arrived: its priority counts just
  // while it runs.
  bar.SnapScrollerTo(Entry("Objective_Fisher"), GameplayBar::c_EntryPriority);
  EXPECT_EQ(bar.AutoScrollPriority(), GameplayBar::c_EntryPriority);
  EXPECT_NEAR(bar.WantedScroll().x, 0.0f, 1e-4f) << "the first entry is at the start";
}

TEST_F(GameplayBarsTest, TheHintPlaysAtEveryVisitBeforeTheTutorialAndOncePerMapAfter) {
  Start();
  const auto hinted = [] {
    Visit();
    bool running = false;
    for (int i = 0; i < 5; ++i) {
      // The hint doesn't have to run from the first frame, so it is enough that one of five frames
      // sees it.
      Headless::Step();
      running = running || Bar().IsScrollHintRunning();
    }
    return running;
  };
  ProgressionSave::SetTutorialEnded(false);
  EXPECT_TRUE(hinted());
  EXPECT_TRUE(hinted());
  ProgressionSave::SetTutorialEnded(true);
  // The visits before the end of the tutorial don't use up the map's one hint: the first visit
  // after it still plays it.
  EXPECT_TRUE(hinted());
  EXPECT_FALSE(hinted()) << "once per map";
}

TEST_F(GameplayBarsTest, AnInvalidTouchStopsTheHint) {
  Start();
  Visit();
  Headless::Step(3);
  ASSERT_TRUE(Bar().IsScrollHintRunning());
  RQTools::Durazad::TouchArray touches{};
  touches[0].Phase = RQTools::Durazad::EPhase::Invalid;
  RQTools::Durazad::SetTouches(touches);
  RQTools::Durazad::SetTouchCount(1);
  // Moving the scroller is what makes the bar look at the touches. The hint stops within this
  // call, since no frame runs before the check.
  Bar().ScrollRect()->SetHorizontalNormalizedPosition(0.3f);
  EXPECT_FALSE(Bar().IsScrollHintRunning());
}

TEST_F(GameplayBarsTest, TheSafeZoneLeavesTheBarOutInBothOrientations) {
  Start();
  Visit();
  // In Portrait the bar lies along the bottom: 240 / 1920 = 0.125 of the height is left out and
  // the width stays whole.
  EXPECT_FLOAT_EQ(GameplayBar::Constraints().y, 240.0f / 1920.0f);
  EXPECT_FLOAT_EQ(GameplayBar::Constraints().XMax(), 1.0f);
  EXPECT_FLOAT_EQ(GameplayBar::Constraints().YMax(), 1.0f);
  Headless::SetScreen(1920, 1080);
  RQTools::Durazad::OnScreenResolutionChanged().Raise();
  const float ratio = DEZuri::MainServices::ScreenSizeRatio();
  EXPECT_FLOAT_EQ(GameplayBar::Constraints().y, 0.0f);
  // In Landscape the bar takes width at the right instead. The ratio cancels out: 200 / 1920 is
  // about 0.104, so the zone ends near 0.896.
  EXPECT_NEAR(GameplayBar::Constraints().XMax(), 1.0f - 200.0f * ratio / 1920.0f / ratio, 1e-5f);
}

TEST_F(GameplayBarsTest, TheSoundToggleSwitchesTheMasterVolume) {
  Start();
  Visit();
  auto sound = RQTools::Singleton<RQTools::SoundManager>::Instance();
  const ObjectRef root = Bar().Root();
  ASSERT_TRUE(Shown("SoundOn", root));
  // The button shows the current state, so pressing "SoundOn" mutes and puts "SoundOff" in its
  // place.
  RQTools::Finder::FindTransform(root, "SoundOn")->GetScript<Platform::UI::Button>()->Press();
  EXPECT_EQ(sound->MasterVolume(), 0.0f);
  EXPECT_TRUE(Shown("SoundOff", root));
  EXPECT_FALSE(Shown("SoundOn", root));
  RQTools::Finder::FindTransform(root, "SoundOff")->GetScript<Platform::UI::Button>()->Press();
  EXPECT_EQ(sound->MasterVolume(), 1.0f);
}

TEST_F(GameplayBarsTest, TheButtonsRaiseTheirEventsTheEndPiecesAfterClosingTheClue) {
  Start();
  Visit();
  std::vector<std::string> raised;
  GameplayBar::OnHomeButton().Subscribe([&raised] { raised.push_back("Home"); });
  GameplayBar::OnSettingsButton().Subscribe([&raised] { raised.push_back("Settings"); });
  GameplayBar::OnInfoButton().Subscribe([&raised] { raised.push_back("Info"); });
  GameplayBar::OnAirportVoucherButton().Subscribe([&raised] { raised.push_back("AirportVoucher"); });
  GameplayBar::OnCloseClue().Subscribe([&raised] { raised.push_back("CloseClue"); });
  const ObjectRef root = Bar().Root();
  const auto press = [&root](const char* name) {
    RQTools::Finder::FindTransform(root, name)->GetScript<Platform::UI::Button>()->Press();
  };
  press("Home");
  // Home and Settings are not shown together on this map, so the bar is switched to the menu's set
  // for one press and back again.
  Bar().PrepareForMenuOrGame(true);
  press("Settings");
  Bar().PrepareForMenuOrGame(false);
  press("Info");
  // The voucher's button is hidden on Calanques and is shown by hand for the press.
  RQTools::Finder::FindTransform(root, "AirportVoucher")->SetActive(true);
  press("AirportVoucher");
  // Info and the voucher each raise "CloseClue" first, even though no clue is open here. Home and
  // Settings raise nothing but their own event.
  EXPECT_THAT(raised, ElementsAre("Home", "Settings", "CloseClue", "Info", "CloseClue", "AirportVoucher"));
}

TEST_F(GameplayBarsTest, TheTutorialsRandomClueTakesCharactersThenGesturesThenNothing) {
  Start();
  Visit("Basilique");
  ASSERT_TRUE(GameplayBars::Instance());
  // 31 * 60 frames are 31 seconds, one more than the time after which the clue opens by itself.
  Headless::Step(31 * 60);  // TutorialRandomClueTime 30
  ASSERT_TRUE(Bar().IsClueActive());
  EXPECT_TRUE(Bar().Objective());
  Bar().CloseClue();
  // With both characters of the map found, the next random clue has to fall back to a gesture.
  for (const char* name : {"Objective_Priest", "Objective_Nun"}) Objective(name)->OnHit(false);
  Headless::Step(31 * 60);
  ASSERT_TRUE(Bar().IsClueActive());
  EXPECT_EQ(Bar().Gesture(), EEcoCitizenGesture::Bin);
  Bar().CloseClue();
  // Finds the gestures too, so the third wait has nothing left to offer and the panel stays
  // closed.
  for (const auto& gesture : InteractiveEcoCitizenGesture::EcoCitizenGestures()) gesture->OnHit(false);
  Headless::Step(31 * 60);
  EXPECT_FALSE(Bar().IsClueActive());
}

// The application object's stand-in: the frame-rate governor among its components.
class PerfHost : public RQTools::RQBehaviour {
 protected:
  // The base class wakes first and the governor joins its component container after that.
  void OnWake() override {
    RQBehaviour::OnWake();
    ComponentContainer().AddRQComponent<DEZuri::AdaptativePerfComp>();
  }
};

TEST_F(GameplayBarsTest, SnapsAndTheHintAskForFullPerformance) {
  Start();
  Platform::Scene::CreateObject("MainSave")->AddScript<DEZuri::MainSave>();
  DEZuri::MainSave::SetBattery(DEZuri::EBattery::Adaptative);
  Visit();
  // Made after the visit, because loading a scene drops the objects that are not kept across
  // loads.
  const ObjectRef host = Platform::Scene::CreateObject("Main");
  host->AddScript<PerfHost>();
  Headless::Step(2);
  EXPECT_TRUE(Bar().IsScrollHintRunning());
  EXPECT_TRUE(DEZuri::AdaptativePerfComp::CurrentPerfNeed()) << "the hint";
  Headless::Step(600);
  ASSERT_FALSE(Bar().IsScrollHintRunning());
  // The need must be gone once the hint is over, otherwise the check after the snap would prove
  // nothing.
  EXPECT_FALSE(DEZuri::AdaptativePerfComp::CurrentPerfNeed());
  // The end piece lies at the far end of the list, so the snap has a way to go and is still
  // running one frame later.
  Bar().SnapScrollerTo(RQTools::Finder::FindTransform(Bar().Root(), "Ender"), GameplayBar::c_EntryPriority);
  Headless::Step();
  EXPECT_TRUE(DEZuri::AdaptativePerfComp::CurrentPerfNeed()) << "the snap";
}

}  // namespace
