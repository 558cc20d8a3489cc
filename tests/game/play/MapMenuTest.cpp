// The map-menu world: an icon's first tap (panel, glide) and second (chosen), a clamped icon gliding
// back before it is chosen, the selection moving from icon to icon, a zone choosing at once, the
// panel's texts and the filler, the scale that follows the zoom, the tutorial's pulse, and the free
// part of the screen an icon is kept in (the bar's constraints, a rotation, a banner, bounds that cross).

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/map/CurrentMap.h"
#include "game/play/GameplayBar.h"
#include "game/services/RQAds.h"
#include "game/services/RQAds_Base.h"
#include "game/ui/UI_HeartBeat.h"
#include "tests/game/play/MapMenuTestSupport.h"
#include "toolkit/frame/input/Durazad.h"

namespace {

using DEZuri::EMap;
using DEZuri::InteractiveMapSelector;
using DEZuri::KeepInScreen;
using Platform::Vector3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the map menu as a player would and reads back what its selectors show and announce. A
// test usually sets the saved progress first, builds icons and zones in the LoadMenu callback,
// then taps, glides or steps frames. The fixture records two separate events: a map being chosen,
// and the selection moving from one selector to another. Many checks depend on telling these
// apart. The screen tests follow the bounds of KeepInScreen, which are refreshed some frames after
// a change, so the number of stepped frames matters.
class MapMenuTest : public RQTest::MapMenuTest {
 protected:
  void SetUp() override {
    RQTest::MapMenuTest::SetUp();
    // The handler writes into this fixture, so it must not be raised once the fixture is gone.
    // Maps are recorded in the order they are chosen, repeats included.
    InteractiveMapSelector::OnMapSelected().Subscribe([this](EMap map) { chosen.push_back(map); });
    InteractiveMapSelector::OnMoveToMapSelector().Subscribe(
        [this](InteractiveMapSelector* former, InteractiveMapSelector* selector) {
          // Either side may be null, as the former one is at the first selection, so "none" stands
          // in for the missing name.
          moves.emplace_back(former != nullptr ? RQTools::EnumName(former->Map()) : "none",
                             selector != nullptr ? RQTools::EnumName(selector->Map()) : "none");
        });
  }

  std::vector<EMap> chosen;
  // Former selector first, new one second, as map names so that a failed match is readable.
  std::vector<std::pair<std::string, std::string>> moves;
};

// --- Taps --------------------------------------------------------------------------------------------

TEST_F(MapMenuTest, AFirstTapShowsThePanelAndGlidesAndASecondChoosesTheMap) {
  // Declared outside the callback because the icon is created while the menu loads but is used
  // after it.
  Platform::Ref<InteractiveMapSelector> icon;
  LoadMenu([&](const Platform::ObjectRef& root) { icon = AddIcon(root, EMap::Calanques, {2, -3, 0}); });
  ASSERT_TRUE(icon && icon->IsIcon());
  EXPECT_FALSE(Child(icon, "Progression")->ActiveSelf()) << "hidden until the first tap";
  // Drops the sounds of the loading, so that the match below sees the tap's sound alone.
  RQTest::ClearSounds();

  TapIcon(icon->GameObject());
  EXPECT_TRUE(Child(icon, "Progression")->ActiveSelf());
  EXPECT_EQ(InteractiveMapSelector::SelectedMap(), icon);
  EXPECT_THAT(moves, ElementsAre(std::pair<std::string, std::string>{"none", "Calanques"}));
  EXPECT_THAT(chosen, IsEmpty());
  // The camera takes the icon's x and y and stays at its own depth of -10.
  EXPECT_EQ(CameraPosition(), (Vector3{2, -3, -10})) << "the glide ended on the icon";
  EXPECT_FLOAT_EQ(DEZuri::CameraController::Camera()->OrthographicSize(), 5.0f) << "MoveToMapZoomMu 0";
  EXPECT_THAT(Sounds(), ElementsAre(HasSubstr("MapMoveTo")));

  // The icon is already selected and stands at its real spot, so this tap chooses instead of
  // gliding.
  TapIcon(icon->GameObject());
  EXPECT_THAT(chosen, ElementsAre(EMap::Calanques));
  EXPECT_EQ(moves.size(), 1u) << "a choice is no move";
}

TEST_F(MapMenuTest, AClampedIconGlidesBackAtTheSecondTapAndIsChosenAtTheThird) {
  Platform::Ref<InteractiveMapSelector> icon;
  // At orthographic size 10 the view is 20 units high.
  LoadMenu([&](const Platform::ObjectRef& root) { icon = AddIcon(root, EMap::Calanques, {0, 14, 0}); });
  const auto keep = icon->GetKeepInScreen();
  ASSERT_TRUE(keep);
  EXPECT_TRUE(keep->Constrained()) << "y 14 is above the view of zoom 10";
  EXPECT_NEAR(Viewport(icon->GameObject()).y, 0.975f, 1e-4f) << "drawn at the top bound";
  // The real spot is kept apart from the drawn position, so the glide has a target that the
  // clamping does not move.
  EXPECT_EQ(keep->StartWorldPos(), (Vector3{0, 14, 0}));

  TapIcon(icon->GameObject());  // selects and glides to the real spot
  EXPECT_FALSE(keep->Constrained());
  EXPECT_EQ(icon->GameObject()->WorldPosition(), (Vector3{0, 14, 0}));
  // The glide ends at zoom 5, where the view covers y -19 to -9, so the icon at y 14 is outside
  // again. It stays the selected one all the same.
  GlideTo({0, -14, 0});  // the player looks elsewhere: the icon is clamped again
  ASSERT_TRUE(keep->Constrained());

  TapIcon(icon->GameObject());
  EXPECT_THAT(chosen, IsEmpty()) << "the second tap brings the camera back first";
  EXPECT_EQ(moves.size(), 2u);
  // The move goes from the icon to itself: the selection does not change, but the event is still
  // raised when the camera has to come back.
  EXPECT_EQ(moves[1], (std::pair<std::string, std::string>{"Calanques", "Calanques"}));
  EXPECT_EQ(CameraPosition().y, 14.0f);
  EXPECT_FALSE(keep->Constrained());

  // The icon is selected and no longer clamped, which are the two conditions for a tap to choose
  // it.
  TapIcon(icon->GameObject());
  EXPECT_THAT(chosen, ElementsAre(EMap::Calanques));
}

TEST_F(MapMenuTest, TappingAnotherIconMovesTheSelection) {
  Platform::Ref<InteractiveMapSelector> a;
  Platform::Ref<InteractiveMapSelector> b;
  LoadMenu([&](const Platform::ObjectRef& root) {
    a = AddIcon(root, EMap::Calanques, {-2, 0, 0});
    b = AddIcon(root, EMap::Airport, {2, 0, 0});
  });
  TapIcon(a->GameObject());
  TapIcon(b->GameObject());
  // Selecting b also closes the panel of a, so one panel is open at a time.
  EXPECT_FALSE(Child(a, "Progression")->ActiveSelf());
  EXPECT_TRUE(Child(b, "Progression")->ActiveSelf());
  EXPECT_EQ(InteractiveMapSelector::SelectedMap(), b);
  EXPECT_THAT(moves, ElementsAre(std::pair<std::string, std::string>{"none", "Calanques"},
                                 std::pair<std::string, std::string>{"Calanques", "Airport"}));
  // The tap on b is its first, so the earlier tap on a does not count towards choosing.
  EXPECT_THAT(chosen, IsEmpty());
}

TEST_F(MapMenuTest, AZoneChoosesItsMapAtOnceAndAnIconWithoutPanelAtEachTap) {
  Platform::Ref<InteractiveMapSelector> zone;
  Platform::Ref<InteractiveMapSelector> bare;
  LoadMenu([&](const Platform::ObjectRef& root) {
    zone = AddZone(root, EMap::VieuxPort, {0, 0, 0});
    // The last argument leaves out the panel. With nothing to show first, the icon is chosen at
    // each tap and is not selected.
    bare = AddIcon(root, EMap::Airport, {3, 3, 0}, false);
  });
  EXPECT_FALSE(zone->IsIcon());
  TapIcon(zone->GameObject());
  TapIcon(bare->GameObject());
  TapIcon(bare->GameObject());
  // Airport appears twice because each of its two taps is a choice of its own.
  EXPECT_THAT(chosen, ElementsAre(EMap::VieuxPort, EMap::Airport, EMap::Airport));
  EXPECT_THAT(moves, IsEmpty());
  EXPECT_FALSE(InteractiveMapSelector::SelectedMap());
}

TEST_F(MapMenuTest, SelectorsAreListedInLevelDesignOrderAndLeaveWithTheirObjects) {
  Platform::Ref<InteractiveMapSelector> airport;
  LoadMenu([&](const Platform::ObjectRef& root) {
    // Registered in the reverse of the expected order, so that the sorted list cannot match by
    // luck.
    airport = AddIcon(root, EMap::Airport, {0, 0, 0});
    AddIcon(root, EMap::Calanques, {1, 0, 0});
    AddZone(root, EMap::Basilique, {2, 0, 0});
  });
  std::vector<EMap> sorted;
  for (const auto& selector : InteractiveMapSelector::GetSortedMaps()) sorted.push_back(selector->Map());
  EXPECT_THAT(sorted, ElementsAre(EMap::Basilique, EMap::Calanques, EMap::Airport));
  EXPECT_EQ(InteractiveMapSelector::MapSelectors().front(), airport) << "registration order";
  // Selected before it is destroyed, so that the last check proves the selection is emptied with
  // the object.
  TapIcon(airport->GameObject());
  Platform::Scene::Destroy(airport->GameObject());
  // The lists are read after a full frame has followed the destruction.
  Platform::Headless::Step();
  EXPECT_EQ(InteractiveMapSelector::MapSelectors().size(), 2u);
  EXPECT_EQ(InteractiveMapSelector::GetSortedMaps().size(), 2u);
  EXPECT_FALSE(InteractiveMapSelector::SelectedMap());
}

TEST_F(MapMenuTest, BeforeTheTutorialEndsOnlyItsIconShowsAndRegisters) {
  LoadMenu([&](const Platform::ObjectRef& root) {
    // All three icons are built with the same flags, so the map alone decides which one registers.
    AddIcon(root, EMap::Basilique, {0, 0, 0}, true, true);
    AddIcon(root, EMap::Calanques, {1, 0, 0}, true, true);
    AddIcon(root, EMap::Airport, {2, 0, 0}, true, true);
  });
  // A fatal check, because the next line reads the first element.
  ASSERT_EQ(InteractiveMapSelector::MapSelectors().size(), 1u);
  EXPECT_EQ(InteractiveMapSelector::MapSelectors()[0]->Map(), EMap::Basilique);
}

// --- The panel and the filler ---------------------------------------------------------------------------

TEST_F(MapMenuTest, ALockedMapShowsItsUnlockProgressInRedBelowAndGreenAtItsThresholds) {
  // Both counters are stored before the menu loads, as the labels are read with no refresh in
  // between.
  DEZuri::ProgressionSave::SetUnlockedObjectiveCount(1);
  DEZuri::ProgressionSave::SetUnlockedEcoCount(1);
  Platform::Ref<InteractiveMapSelector> locked;
  Platform::Ref<InteractiveMapSelector> open;
  LoadMenu([&](const Platform::ObjectRef& root) {
    locked = AddIcon(root, EMap::VieuxPort, {0, 0, 0});
    open = AddIcon(root, EMap::Calanques, {1, 0, 0});
  });
  // 1 is below the threshold of 2, so this one is red. The gestures below reach theirs, 1 of 1,
  // and turn green.
  EXPECT_EQ(Label(locked, "Progression/CharactersObjectives/Text"), "<color=red>1 / 2</color>");
  EXPECT_EQ(Label(locked, "Progression/EcoCitizenObjectives/Text"), "<color=green>1 / 1</color>");
  // One counter short is enough to keep the map locked, even with the other one green.
  EXPECT_TRUE(Child(locked, "Locked")->ActiveSelf());
  EXPECT_FALSE(Child(locked, "Play")->ActiveSelf());
  EXPECT_FALSE(Child(open, "Locked")->ActiveSelf());
  EXPECT_TRUE(Child(open, "Play")->ActiveSelf());
  EXPECT_EQ(Label(open, "Progression/CharactersObjectives/Text"), "0 %") << "no count stored yet";
  EXPECT_EQ(Label(open, "Progression/Time"), "") << "no best time";
}

TEST_F(MapMenuTest, CompletionsShowAsTruncatedPercentagesTheBestTimeInWholeSecondsAndTheFiller) {
  // 999 of 1000 is 99.9 %, which must show as 99: rounding up would announce a full map with one
  // character left to find.
  DEZuri::ProgressionSave::SetCharacterObjectiveCount("Calanques", 1000);
  DEZuri::ProgressionSave::SetCharacterObjectiveFound("Calanques", 999);
  DEZuri::ProgressionSave::SetEcoCitizenObjectiveCount("Calanques", 4);
  DEZuri::ProgressionSave::SetEcoCitizenObjectiveFound("Calanques", 1);
  // The current map is set before the play starts, and the same map is then ended and shown.
  DEZuri::CurrentMap::Set(EMap::Calanques, "Calanques");
  ASSERT_TRUE(DEZuri::ProgressionSave::StartPlaying());
  // A single frame of 59.9 seconds. The label reads 00:59, so the fraction is cut, where rounding
  // would give 01:00.
  Platform::Headless::Step(1, 59.9f);
  // Called between the long frame and EndMap, so that the frame is in the play time before the map
  // is ended.
  DEZuri::ProgressionSave::UpdateTime();
  DEZuri::ProgressionSave::EndMap(EMap::Calanques);
  DEZuri::ProgressionSave::StopPlaying();

  Platform::Ref<InteractiveMapSelector> icon;
  LoadMenu([&](const Platform::ObjectRef& root) { icon = AddIcon(root, EMap::Calanques, {0, 0, 0}); });
  EXPECT_EQ(Label(icon, "Progression/CharactersObjectives/Text"), "99 %");
  EXPECT_EQ(Label(icon, "Progression/EcoCitizenObjectives/Text"), "25 %");
  EXPECT_EQ(Label(icon, "Progression/Time"), "00:59");
  // The expected fill is read from the save's z value, not written as a number, so the test
  // follows the save's own way of combining the counts.
  const float all = DEZuri::ProgressionSave::GetMapCompletion(EMap::Calanques).z;
  EXPECT_FLOAT_EQ(icon->FillAmount(), all);
  const auto filler = icon->GetFiller();
  ASSERT_TRUE(filler && filler->Material());
  // The fill amount reaches the screen through this material value; the renderer itself is only
  // switched on or off.
  EXPECT_FLOAT_EQ(filler->Material()->GetFloat("_AlphaTest"), all);
  EXPECT_TRUE(filler->SpriteRenderer()->Enabled());
  EXPECT_EQ(filler->SpriteRenderer()->GetColor(), (Platform::Color{1, 0, 0, 1})) << "ended once: still the first play";
}

TEST_F(MapMenuTest, AFillerIsHiddenAtZeroAndWithoutRendererReportsItself) {
  Platform::Ref<InteractiveMapSelector> icon;
  LoadMenu([&](const Platform::ObjectRef& root) { icon = AddIcon(root, EMap::Airport, {0, 0, 0}); });
  const auto filler = icon->GetFiller();
  ASSERT_TRUE(filler);
  EXPECT_FLOAT_EQ(filler->Material()->GetFloat("_AlphaTest"), 0.0f);
  // At 0 the renderer is switched off altogether, and the SetAlphaTest(0.5f) below switches it on
  // again.
  EXPECT_FALSE(filler->SpriteRenderer()->Enabled());
  EXPECT_EQ(filler->SpriteRenderer()->GetColor(), (Platform::Color{1, 0, 0, 1})) << "first play";
  // With a copy per renderer, one icon's fill does not change the material another icon draws
  // with.
  EXPECT_EQ(filler->Material()->Name(), "Filler (Instance)") << "the renderer's own copy";
  filler->SetAlphaTest(0.5f);
  EXPECT_TRUE(filler->SpriteRenderer()->Enabled());

  Platform::Headless::ClearConsole();
  const Platform::ObjectRef bare = Platform::Scene::CreateObject("Bare");
  const auto lonely = bare->AddScript<DEZuri::Filler>();
  // Both calls find no renderer, yet one line is expected in all: the report is not repeated at
  // each call.
  lonely->SetAlphaTest(1.0f);
  lonely->SetColor({1, 1, 1, 1});
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(HasSubstr("Filler.SpriteRenderer")));
}

TEST_F(MapMenuTest, MissingChildrenAreReportedAndSkipped) {
  Platform::Headless::ClearConsole();
  Platform::Ref<InteractiveMapSelector> icon;
  LoadMenu([&](const Platform::ObjectRef& root) {
    const Platform::ObjectRef bare = Platform::Scene::CreateObject("MapIcon_Bare", root);
    bare->AddScript<DEZuri::HitableObject>();
    bare->AddScript<Platform::BoxCollider>();
    // The panel is the one child given, and it is empty, so its own parts are reported missing as
    // well.
    Platform::Scene::CreateObject("Progression", bare);
    // The map is set in the prepare callback, as part of adding the script, and not by a later
    // assignment.
    icon = bare->AddScriptPrepared<InteractiveMapSelector>([](InteractiveMapSelector& s) { s.m_Map = EMap::Calanques; });
    bare->AddScript<KeepInScreen>();
  });
  // Taken before the tap, so these errors come from the building of the icon alone.
  const std::vector<std::string> errors = RQTest::Messages("Error");
  for (const char* part : {"InteractiveMapSelector.Locked", "InteractiveMapSelector.Filler", "InteractiveMapSelector.Play",
                           "InteractiveMapSelector.CharactersObjectives", "InteractiveMapSelector.EcoCitizenObjectives",
                           "InteractiveMapSelector.CharactersObjectives.Text",
                           "InteractiveMapSelector.EcoCitizenObjectives.Text", "InteractiveMapSelector.Time.Text"})
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr(std::string(part) + " is invalid"))) << part;
  // The panel object exists, so the icon is still selected by a first tap in spite of its missing
  // parts.
  TapIcon(icon->GameObject());
  EXPECT_EQ(InteractiveMapSelector::SelectedMap(), icon) << "the panel still works";
}

// --- Scale and pulse ------------------------------------------------------------------------------------

TEST_F(MapMenuTest, SelectorsKeepTheirSizeOnScreenAtAnyZoom) {
  Platform::Ref<InteractiveMapSelector> icon;
  Platform::Ref<InteractiveMapSelector> zone;
  LoadMenu([&](const Platform::ObjectRef& root) {
    icon = AddIcon(root, EMap::Calanques, {0, 0, 0});
    // Set while the menu loads, so that 2 is the icon's own size, to which the zoom factor is
    // applied.
    icon->GameObject()->SetLocalScale({2, 2, 2});
    zone = AddZone(root, EMap::Airport, {1, 1, 0});
  });
  EXPECT_EQ(icon->GameObject()->LocalScale(), (Vector3{2, 2, 2})) << "zoom 10";
  GlideTo({0, 0, 0});  // the closest zoom, 5: half the size
  // Zoom 5 against the starting 10 gives a factor of 0.5: the icon goes from 2 to 1 and the zone
  // from 1 to 0.5.
  EXPECT_EQ(icon->GameObject()->LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(zone->GameObject()->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST_F(MapMenuTest, TheTutorialIconPulsesUntilItsFirstTapThenSettles) {
  Platform::Ref<InteractiveMapSelector> tutorial;
  Platform::Ref<InteractiveMapSelector> other;
  LoadMenu([&](const Platform::ObjectRef& root) {
    tutorial = AddIcon(root, EMap::Basilique, {0, 0, 0});
    other = AddIcon(root, EMap::Calanques, {2, 0, 0});
  });
  // Basilique has a heartbeat and Calanques has none. The check is fatal because the pulse is used
  // below.
  ASSERT_TRUE(tutorial->HeartBeat());
  EXPECT_FALSE(other->HeartBeat());
  // The pulse does not write the scale itself. The selector multiplies it into its zoom scale, so
  // the two do not overwrite each other.
  EXPECT_FALSE(tutorial->HeartBeat()->ApplyScaleOnTransform());
  // Puts the pulse at a known value instead of waiting for it to get there.
  tutorial->HeartBeat()->SetHeartBeatValue(1.0f);
  EXPECT_GT(tutorial->HeartBeatScaleFactor(), 1.0f);
  Platform::Headless::Step();
  // The zoom is still 10 and the icon's own size is 1, so the pulse factor is all that is left in
  // the scale.
  EXPECT_FLOAT_EQ(tutorial->GameObject()->LocalScale().x, tutorial->HeartBeatScaleFactor()) << "the pulse scales it";

  TapIcon(tutorial->GameObject());
  EXPECT_FALSE(tutorial->HeartBeat()->Enabled());
  // The pulse is switched off by the tap, but its factor has to come back to 1, or the icon would
  // stay enlarged.
  EXPECT_NEAR(tutorial->HeartBeatScaleFactor(), 1.0f, 1e-5f) << "settled within a few frames";
}

// --- The free part of the screen ------------------------------------------------------------------------

TEST_F(MapMenuTest, TheBoundsAreTheSafeAreaWithinTheBarLessTheMarginsAndComeAgainAfterARotation) {
  // On the screen of 1000 by 2000, 100 of 1000 and 200 of 2000 both give a lower edge of 0.1, and
  // 900 and 1800 an upper edge of 0.9.
  Platform::Headless::SetSafeArea({100, 200, 800, 1600});
  Platform::Ref<InteractiveMapSelector> icon;
  LoadMenu([&](const Platform::ObjectRef& root) { icon = AddIcon(root, EMap::Calanques, {0, 0, 0}); });
  const auto keep = icon->GetKeepInScreen();
  // Safe area (0.1, 0.1) to (0.9, 0.9); x margins 0.025 x 2000 / 1000 = 0.05, y margins 0.025.
  EXPECT_NEAR(keep->MinBound().x, 0.15f, 1e-5f);
  EXPECT_NEAR(keep->MinBound().y, 0.125f, 1e-5f);
  EXPECT_NEAR(keep->MaxBound().x, 0.85f, 1e-5f);
  EXPECT_NEAR(keep->MaxBound().y, 0.875f, 1e-5f);

  // The bar sets its constraints after the start: taken 10 frames after the begin.
  DEZuri::GameplayBar::Constraints() = {0.0f, 0.3f, 1.0f, 0.7f};
  Platform::Headless::Step(10);
  // The bar's 0.3 is further in than the safe area's 0.1, so it wins: 0.3 + 0.025 = 0.325.
  EXPECT_NEAR(keep->MinBound().y, 0.325f, 1e-5f);
  // Nothing is left to count down once the ten frames have passed.
  EXPECT_EQ(keep->RefreshBounds(), 0);

  // A rotation: at once, and again 10 frames later.
  Platform::Headless::SetScreen(2000, 1000);
  Platform::Headless::Step();  // the input layer sees the new size
  EXPECT_NEAR(keep->MinBound().x, 0.025f, 1e-5f) << "whole screen now; x margin 2 x 0.025 x 1000 / 2000";
  // Changed after the first refresh, so the later one is the refresh that can pick it up.
  DEZuri::GameplayBar::Constraints() = {0.2f, 0.0f, 0.8f, 1.0f};
  // Together with the step above this makes nine frames, so the old bound must still hold.
  Platform::Headless::Step(8);  // the frame of the change was the first of the ten
  EXPECT_NEAR(keep->MinBound().x, 0.025f, 1e-5f);
  Platform::Headless::Step();
  // The tenth frame takes the bar's new edge: 0.2 + 0.025 = 0.225.
  EXPECT_NEAR(keep->MinBound().x, 0.225f, 1e-5f);
}

// The test's own banner wrapper: the game itself never shows a banner.
class BannerWrapper : public DEZuri::RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest, BannerWrapper)
  std::string GetNetworkId() const override { return "TestAds"; }
  // Changes the stored state without raising the event, so a test has to raise OnShowBanner itself
  // afterwards.
  void PutBannerOnScreen(bool shown) { m_CurrentBannerState = shown; }

 protected:
  void OnEndAd(DEZuri::EAdResult, bool) override {}
};

TEST_F(MapMenuTest, AShownBannerLowersTheTopBoundByTheOrientationsMargin) {
  auto wrapper = std::make_shared<BannerWrapper>();
  // Added before the menu loads, with its banner still hidden, so the first bound is the plain 1 -
  // 0.025 = 0.975.
  DEZuri::RQAds::AddWrapper(wrapper);
  Platform::Ref<InteractiveMapSelector> icon;
  LoadMenu([&](const Platform::ObjectRef& root) { icon = AddIcon(root, EMap::Calanques, {0, 0, 0}); });
  const auto keep = icon->GetKeepInScreen();
  EXPECT_NEAR(keep->MaxBound().y, 0.975f, 1e-5f);
  // The state is set before the event is raised, because the bounds are worked out again during
  // the event.
  wrapper->PutBannerOnScreen(true);
  DEZuri::RQAds::OnShowBanner().Raise(true);
  // 0.975 - 0.04 = 0.935.
  EXPECT_NEAR(keep->MaxBound().y, 0.935f, 1e-5f) << "portrait: 0.04";
  Platform::Headless::SetScreen(2000, 1000);
  // Raised by hand, since no frame is stepped here in which the input layer could notice the new
  // size.
  RQTools::Durazad::OnScreenResolutionChanged().Raise();
  // The margin is chosen again for the new orientation: 0.975 - 0.16 = 0.815.
  EXPECT_NEAR(keep->MaxBound().y, 0.815f, 1e-5f) << "landscape: 0.16";
  wrapper->PutBannerOnScreen(false);
  DEZuri::RQAds::OnShowBanner().Raise(false);
  EXPECT_NEAR(keep->MaxBound().y, 0.975f, 1e-5f);
}

// Mended: a bar over most of a small screen crosses the bounds; std::clamp is undefined there. The
// icon clamps as the camera does: below the lower bound to it, else to the upper one.
TEST_F(MapMenuTest, CrossingBoundsClampBelowToTheLowerBoundElseToTheUpper) {
  Platform::Ref<InteractiveMapSelector> high;
  Platform::Ref<InteractiveMapSelector> low;
  LoadMenu([&](const Platform::ObjectRef& root) {
    high = AddIcon(root, EMap::Calanques, {0, 8, 0});
    low = AddIcon(root, EMap::Airport, {1, -12, 0});
  });
  // The top edge of 0.03 less the margin gives an upper bound of 0.005, while the lower bound is 0
  // + 0.025.
  DEZuri::GameplayBar::Constraints() = {0.0f, 0.0f, 1.0f, 0.03f};
  // The constraints change after the loading, so the ten frames until the refresh have to pass
  // first.
  Platform::Headless::Step(10);
  const auto keep = high->GetKeepInScreen();
  ASSERT_GT(keep->MinBound().y, keep->MaxBound().y) << "0.025 above 0.005";
  // One more frame, so that the icons are placed with the crossed bounds.
  Platform::Headless::Step();
  // The high icon is not below the lower bound, so it goes to the upper one. The low icon lies
  // under the view and stops at 0.025, which leaves it drawn above the high one.
  EXPECT_NEAR(Viewport(high->GameObject()).y, 0.005f, 1e-4f);
  EXPECT_NEAR(Viewport(low->GameObject()).y, 0.025f, 1e-4f);
  // Both icons are moved from their real spots, so both must report it; a tap on either has to
  // glide first.
  EXPECT_TRUE(high->GetKeepInScreen()->Constrained());
  EXPECT_TRUE(low->GetKeepInScreen()->Constrained());
}

}  // namespace
