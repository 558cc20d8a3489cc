// The gameplay bar of the map menu, with the shipped gameplay canvas over a map-menu world built in
// code: an entry per icon in level-design order (no zone, no hidden icon), the "Play" mark following
// the selection, a tap on an entry acting as a tap on its icon, locked maps, the fill of each entry,
// the map names in the loaded language, and the validity lines of templates without their elements;
// in both orientations.

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "game/app/BuiltInCreators.h"
#include "game/data/SettingsTBL.h"
#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "platform/content/ContentFolder.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "tests/game/play/MapMenuTestSupport.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using DEZuri::EMap;
using DEZuri::GameplayBars;
using DEZuri::InteractiveMapSelector;
using Platform::ObjectRef;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using SelectorRef = Platform::Ref<InteractiveMapSelector>;

// One parameter of the suite: the screen size a test runs at and the bar expected to be current at
// that size. The name only ends up in the test's name.
struct Orientation {
  const char* name;
  int width;
  int height;
  GameplayBars::EBar bar;
};

// Runs each test once per orientation on the map-menu world of the base fixture. The selector refs
// are filled by LoadMenuWithBars only; a test that builds its own canvas through LoadMenu leaves
// them empty, so Part and the helpers built on it can't be used there.
class MapMenuBarsTest : public RQTest::MapMenuTest, public ::testing::WithParamInterface<Orientation> {
 protected:
  void SetUp() override {
    RQTest::MapMenuTest::SetUp();
    DEZuri::RegisterAll();
    Platform::ContentFolder::Mount(RQ_GAME_CONTENT);
    // The fixture's sheets again: the content folder has its own.
    Sheets(c_MenuSettings, c_MenuLevelDesign);
    // Loaded before a menu exists, so the entries are first made with English names, which the
    // name checks start from.
    RQTools::Localization::LoadLanguage("English");
    // The screen has its size before the canvas is instantiated; the tests expect the bar of this
    // orientation to be current without any rotation event.
    Platform::Headless::SetScreen(GetParam().width, GetParam().height);
    // Collects the chosen maps in order over the whole test. An empty list after a tap therefore
    // shows that the tap selected the icon without choosing its map.
    InteractiveMapSelector::OnMapSelected().Subscribe([this](EMap map) { chosen.push_back(map); });
  }

  // The map menu with the shipped canvas: four icons (Basilique, Calanques, VieuxPort locked, Airport)
  // made out of level-design order, and a zone, which gets no entry.
  void LoadMenuWithBars() {
    // The callback stores each selector in the fixture while the world is being built, hence the
    // capture of this. The canvas comes last, after the icons and the zone.
    LoadMenu([this](const ObjectRef& root) {
      airport = AddIcon(root, EMap::Airport, {3, 0, 0});
      vieuxPort = AddIcon(root, EMap::VieuxPort, {-3, 0, 0});
      calanques = AddIcon(root, EMap::Calanques, {0, 3, 0});
      basilique = AddIcon(root, EMap::Basilique, {0, -3, 0});
      AddZone(root, EMap::Calanques, {1, 1, 0});
      const auto canvas = Platform::Resources::Load<Platform::Prefab>("UI/Game/GameCanvas");
      // A failed ASSERT leaves only this callback, not the test.
      ASSERT_TRUE(canvas);
      Platform::Scene::Instantiate(*canvas);
    });
    // Bars() and Bar() dereference the instance unchecked, so a canvas that brought no bars is
    // reported here first.
    ASSERT_TRUE(GameplayBars::Instance());
  }
  static GameplayBars& Bars() { return *GameplayBars::Instance(); }
  static DEZuri::GameplayBar& Bar() { return *Bars().CurrentBar(); }
  // Finds a named element inside the entry of an icon, or gives an empty ref when the icon has no
  // entry. PlayShown, MapName and Fill dereference the result at once, so they are only for icons
  // known to have an entry with that element.
  static ObjectRef Part(const SelectorRef& selector, const char* name) {
    const ObjectRef entry = Bars().EntryOf(*selector);
    return entry ? RQTools::Finder::FindTransform(entry, name) : ObjectRef{};
  }
  static bool PlayShown(const SelectorRef& selector) { return Part(selector, "Play")->ActiveSelf(); }
  static std::string MapName(const SelectorRef& selector) {
    return Part(selector, "MapName")->GetScript<Platform::UI::RichText>()->GetText();
  }
  static Platform::Ref<Platform::UI::Image> Fill(const SelectorRef& selector) {
    return Part(selector, "Filler")->GetScript<Platform::UI::Image>();
  }
  // A click on the entry's button, then the bump and any glide waited out.
  static void ClickEntry(const SelectorRef& selector) {
    const ObjectRef sprite = Part(selector, "Sprite");
    ASSERT_TRUE(sprite);
    // The button sits on the entry's "Sprite" element, so the press goes there and not to the
    // entry's root.
    sprite->GetScript<Platform::UI::Button>()->Press();
    // 90 frames of 1/60 s are 1.5 s of game time.
    Platform::Headless::Step(90, 1.0f / 60);
  }

  SelectorRef airport;
  SelectorRef vieuxPort;
  SelectorRef calanques;
  SelectorRef basilique;
  std::vector<EMap> chosen;
};

TEST_P(MapMenuBarsTest, TheBarListsTheShownIconsInLevelDesignOrderWithTheirMarksAndNames) {
  LoadMenuWithBars();
  EXPECT_EQ(Bars().CurrentBarKind(), GetParam().bar);
  const ObjectRef maps = RQTools::Finder::FindTransform(Bar().Root(), "Maps");
  ASSERT_TRUE(maps);
  std::vector<std::string> names;
  // The names are read in child order, so the check below covers both which entries exist and the
  // order they stand in.
  for (const ObjectRef& child : maps->Children()) names.push_back(child->Name());
  EXPECT_THAT(names, ElementsAre("Basilique", "Calanques", "VieuxPort", "Airport")) << "no zone";
  for (const SelectorRef& icon : {basilique, calanques, vieuxPort, airport}) {
    SCOPED_TRACE(RQTools::EnumName(icon->Map()));
    EXPECT_FALSE(PlayShown(icon)) << "no selection yet";
    // One comparison serves all four icons: the lock must show on vieuxPort and be hidden on the
    // other three.
    EXPECT_EQ(Part(icon, "Locked")->ActiveSelf(), icon == vieuxPort);
    // The element must exist before its state is read; a missing "Underline" fails the expectation
    // instead of being dereferenced.
    EXPECT_TRUE(Part(icon, "Underline") && !Part(icon, "Underline")->ActiveSelf());
  }
  EXPECT_EQ(MapName(calanques), "The Calanques");
  EXPECT_EQ(MapName(vieuxPort), "The Old Port");
  const ObjectRef other = Bars().GetBar(GetParam().bar == GameplayBars::EBar::Portrait ? GameplayBars::EBar::Landscape
                                                                                        : GameplayBars::EBar::Portrait)
                              ->Root();
  EXPECT_TRUE(RQTools::Finder::FindTransform(other, "Maps")->Children().empty()) << "only the shown bar has entries";

  // An icon hidden in the world gets no entry at the next rebuild.
  airport->GameObject()->SetActive(false);
  Bars().OnUpdatedTBL();
  // A frame passes before the children of "Maps" are listed again. The tests that look entries up
  // through EntryOf after a rebuild do so without this step.
  Platform::Headless::Step();
  names.clear();
  for (const ObjectRef& child : maps->Children()) names.push_back(child->Name());
  EXPECT_THAT(names, ElementsAre("Basilique", "Calanques", "VieuxPort"));
  EXPECT_FALSE(Bars().EntryOf(*airport));
}

TEST_P(MapMenuBarsTest, ThePlayMarkFollowsTheSelectionAndALockedMapShowsNone) {
  LoadMenuWithBars();
  TapIcon(calanques->GameObject());
  EXPECT_TRUE(PlayShown(calanques));
  TapIcon(airport->GameObject());
  EXPECT_FALSE(PlayShown(calanques));
  EXPECT_TRUE(PlayShown(airport));
  // Selecting the locked icon still takes the mark away from the airport, although vieuxPort gets
  // none itself: afterwards no tapped entry is marked.
  TapIcon(vieuxPort->GameObject());
  EXPECT_FALSE(PlayShown(airport));
  EXPECT_FALSE(PlayShown(vieuxPort)) << "locked";
  EXPECT_TRUE(Part(vieuxPort, "Locked")->ActiveSelf());

  // A move snaps the bar onto the new selector's entry.
  Platform::Headless::Step(30);
  // The taps above may have set the bar moving too. Only from a bar at rest does IsSnapping below
  // prove that the raised move started the snap.
  ASSERT_FALSE(Bar().IsSnapping());
  // Raised by hand with the selector left and the one moved to, without a tap. The mark must
  // follow the second argument, and no map may be chosen on the way.
  InteractiveMapSelector::OnMoveToMapSelector().Raise(vieuxPort.Get(), basilique.Get());
  EXPECT_TRUE(Bar().IsSnapping());
  EXPECT_TRUE(PlayShown(basilique));
  EXPECT_THAT(chosen, IsEmpty());
}

// Mended: entries made again (a rotation, a sheet pull) came back all unmarked while an icon stayed
// selected; the selected icon's entry keeps its "Play" mark.
TEST_P(MapMenuBarsTest, ARebuildKeepsTheMarkOfTheSelectedIcon) {
  LoadMenuWithBars();
  TapIcon(calanques->GameObject());
  ASSERT_TRUE(PlayShown(calanques));
  Bars().OnUpdatedTBL();
  EXPECT_TRUE(PlayShown(calanques)) << "after a sheet pull";
  EXPECT_FALSE(PlayShown(airport));
  const bool portrait = GetParam().bar == GameplayBars::EBar::Portrait;
  // Swaps the sides of the current orientation: 1000 x 2000 becomes 2000 x 1000 and the other way
  // round.
  Platform::Headless::SetScreen(portrait ? 2000 : 1000, portrait ? 1000 : 2000);
  // The resolution event is raised by hand and no frame is stepped, so the change of bar checked
  // next has to happen within the event itself.
  RQTools::Durazad::OnScreenResolutionChanged().Raise();
  // Without a real change of bar, the check after it would only look at the old entries again.
  ASSERT_NE(Bars().CurrentBarKind(), GetParam().bar);
  EXPECT_TRUE(PlayShown(calanques)) << "after a rotation";
  TapIcon(vieuxPort->GameObject());
  Bars().OnUpdatedTBL();
  EXPECT_FALSE(PlayShown(vieuxPort)) << "a locked selection has none";
  EXPECT_FALSE(PlayShown(calanques));
}

TEST_P(MapMenuBarsTest, AClickOnAnEntryIsATapOnItsIcon) {
  LoadMenuWithBars();
  ClickEntry(calanques);
  EXPECT_EQ(InteractiveMapSelector::SelectedMap(), calanques);
  // This is the icon's own element in the world, not a part of the entry: the click on the bar has
  // to open the icon as a tap would.
  EXPECT_TRUE(Child(calanques, "Progression")->ActiveSelf());
  EXPECT_TRUE(PlayShown(calanques));
  EXPECT_TRUE(Part(calanques, "Underline")->ActiveSelf()) << "the tapped entry is underlined";
  // The icon stands at (0, 3, 0); the camera takes its x and y and is at z = -10.
  EXPECT_EQ(CameraPosition(), (Platform::Vector3{0, 3, -10})) << "the camera glided to the icon";
  EXPECT_THAT(chosen, IsEmpty());

  ClickEntry(airport);
  EXPECT_EQ(InteractiveMapSelector::SelectedMap(), airport);
  EXPECT_FALSE(PlayShown(calanques));
  EXPECT_FALSE(Part(calanques, "Underline")->ActiveSelf());
  ClickEntry(airport);
  EXPECT_THAT(chosen, ElementsAre(EMap::Airport)) << "the second click chooses the map";

  ClickEntry(vieuxPort);
  ClickEntry(vieuxPort);
  // The list still holds the airport from the earlier clicks; the two clicks on vieuxPort add
  // exactly one more map.
  EXPECT_THAT(chosen, ElementsAre(EMap::Airport, EMap::VieuxPort)) << "a locked map is chosen too: the shell answers it";
  EXPECT_FALSE(PlayShown(vieuxPort));
}

TEST_P(MapMenuBarsTest, EachEntryFillsToItsMapsCompletionInTheColourOfItsPlay) {
  // The saved progress is written before the menu is loaded, so the entries are made from it: 3 of
  // 4 and 1 of 2 objectives for Calanques, and none set for the other maps.
  DEZuri::ProgressionSave::SetCharacterObjectiveCount("Calanques", 4);
  DEZuri::ProgressionSave::SetCharacterObjectiveFound("Calanques", 3);
  DEZuri::ProgressionSave::SetEcoCitizenObjectiveCount("Calanques", 2);
  DEZuri::ProgressionSave::SetEcoCitizenObjectiveFound("Calanques", 1);
  // Only the airport is put in the Replay state, which is why it alone expects the green fill
  // while the other two cases expect red.
  DEZuri::ProgressionSave::SetMapState(EMap::Airport, DEZuri::EMapState::Replay);
  LoadMenuWithBars();
  struct Case {
    SelectorRef icon;
    Platform::Color colour;
  };
  for (const Case& c : {Case{calanques, {1, 0, 0, 1}}, Case{airport, {0, 1, 0, 1}}, Case{basilique, {1, 0, 0, 1}}}) {
    SCOPED_TRACE(RQTools::EnumName(c.icon->Map()));
    const auto fill = Fill(c.icon);
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->GameObject()->ActiveSelf());
    // The bar is compared with the icon's own fill rather than a fixed number, so the two displays
    // of one map can't drift apart.
    EXPECT_FLOAT_EQ(fill->FillAmount(), c.icon->FillAmount());
    EXPECT_EQ(fill->GetColor(), c.colour);
    // The literal colour above pins the sheet's value; this line ties it to the first-play state
    // it is looked up by.
    EXPECT_EQ(fill->GetColor(), DEZuri::SettingsTBL::GetFillerColor(DEZuri::ProgressionSave::FirstPlay(c.icon->Map())));
  }
  EXPECT_GT(Fill(calanques)->FillAmount(), 0.0f) << "the map's completion";
  // State and completion are independent: a map in Replay without saved objectives has the replay
  // colour and an empty fill.
  EXPECT_FLOAT_EQ(Fill(airport)->FillAmount(), 0.0f);
}

TEST_P(MapMenuBarsTest, TheMapNamesFollowTheLanguageAndARebuildKeepsThem) {
  LoadMenuWithBars();
  // No rebuild follows, so the labels already made have to change their text on the language load
  // alone.
  RQTools::Localization::LoadLanguage("French");
  EXPECT_EQ(MapName(calanques), "Les Calanques");
  EXPECT_EQ(MapName(vieuxPort), "Le Vieux-Port");
  Bars().OnUpdatedTBL();
  EXPECT_EQ(MapName(calanques), "Les Calanques") << "made again in the loaded language";
  RQTools::Localization::LoadLanguage("English");
  EXPECT_EQ(MapName(calanques), "The Calanques");
}

TEST_P(MapMenuBarsTest, ARemovedBarNoLongerFollowsTheSelectionOrTheLanguage) {
  LoadMenuWithBars();
  // The entry and its parts are fetched while the bars still exist, since EntryOf needs the
  // instance that is destroyed below.
  const ObjectRef entry = Bars().EntryOf(*calanques);
  const ObjectRef play = RQTools::Finder::FindTransform(entry, "Play");
  const auto label = RQTools::Finder::FindTransform(entry, "MapName")->GetScript<Platform::UI::RichText>();
  Platform::Scene::Destroy(GameplayBars::Instance()->GameObject());
  // The destruction is given a frame to take effect before the instance is checked.
  Platform::Headless::Step();
  ASSERT_FALSE(GameplayBars::Instance());
  // Both events the entries react to are sent with the bars gone; a subscription left behind would
  // be called here on destroyed objects.
  InteractiveMapSelector::OnMoveToMapSelector().Raise(nullptr, calanques.Get());
  RQTools::Localization::LoadLanguage("French");
  EXPECT_FALSE(play) << "destroyed with the canvas";
  EXPECT_FALSE(label);
}

// Templates without their elements: each missing one is reported, the entry is still made.
TEST_P(MapMenuBarsTest, AMapTemplateWithoutItsElementsIsReportedAndStillMakesTheEntry) {
  // Drops the lines logged during set-up, so that those read below come from this load.
  Platform::Headless::ClearConsole();
  LoadMenu([](const ObjectRef& root) {
    AddIcon(root, EMap::Calanques, {0, 0, 0});
    const ObjectRef canvas = Platform::Scene::CreateObject("GameCanvas");
    canvas->AddScript<Platform::UI::RectTransform>();
    for (const char* name : {"Landscape", "Portrait"}) {
      const ObjectRef bar = Platform::Scene::CreateObject(name, canvas);
      bar->AddScript<Platform::UI::RectTransform>();
      Platform::Scene::CreateObject("Maps", bar)->AddScript<Platform::UI::RectTransform>();
    }
    const ObjectRef templates = Platform::Scene::CreateObject("Templates", canvas);
    for (const char* name : {"MapSelectorTemplateLandscape", "MapSelectorTemplatePortrait"})
      Platform::Scene::CreateObject(name, templates)->AddScript<Platform::UI::RectTransform>();
    // Added last, when the bars, their "Maps" and the templates are already in place under the
    // canvas.
    canvas->AddScript<GameplayBars>();
  });
  std::vector<std::string> lines;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    if (entry.Text.find("is invalid") != std::string::npos) lines.push_back(entry.Text);
  // The " is invalid" appended to each name keeps the matches apart: "Template.Sprite is invalid"
  // is not found in "Template.Sprite.Image is invalid", so each element needs a line of its own.
  for (const std::string& name : std::vector<std::string>{"Template.Sprite.Image", "Template.Image", "Play", "Locked", "Filler", "Template.Sprite",
                                 "Template.MapName." + std::string(Platform::UI::RichText::c_TypeName)})
    EXPECT_THAT(lines, Contains(HasSubstr(name + " is invalid"))) << name;
  // An ASSERT, because the next lines index the first entry.
  ASSERT_EQ(Bars().Instances().size(), 1u);
  EXPECT_EQ(Bars().Instances()[0]->Name(), "Calanques");
  EXPECT_TRUE(Bars().Instances()[0]->IsDescendantOf(*Bar().Root()));
}

TEST_P(MapMenuBarsTest, ABarWithoutMapsIsReported) {
  Platform::Headless::ClearConsole();
  LoadMenu([](const ObjectRef& root) {
    AddIcon(root, EMap::Calanques, {0, 0, 0});
    const ObjectRef canvas = Platform::Scene::CreateObject("GameCanvas");
    canvas->AddScript<Platform::UI::RectTransform>();
    // The two bars have no "Maps" child, so there is nowhere to put entries: the error is logged
    // and the list of instances stays empty despite the icon.
    for (const char* name : {"Landscape", "Portrait"})
      Platform::Scene::CreateObject(name, canvas)->AddScript<Platform::UI::RectTransform>();
    canvas->AddScript<GameplayBars>();
  });
  EXPECT_THAT(RQTest::Messages("Error"), Contains(HasSubstr("GameplayBars.Maps is invalid")));
  EXPECT_THAT(Bars().Instances(), IsEmpty());
}

// Once the bar's start-up countdown is over, a later change of its free part (a new layout) moves the
// bounds of the icons in the next frame.
TEST_P(MapMenuBarsTest, TheIconsFollowTheBarsFreePartWhenItChangesLater) {
  LoadMenuWithBars();
  Platform::Headless::Step(20);
  const auto keep = calanques->GetKeepInScreen();
  // Zero means the countdown has run out, so a change of the bounds after this point can't come
  // from the start-up refresh.
  ASSERT_EQ(keep->RefreshBounds(), 0);
  // Kept as a copy, to compare with the free part after the layout has changed.
  const Platform::Rect before = DEZuri::GameplayBar::Constraints();
  const float minY = keep->MinBound().y;
  const float maxX = keep->MaxBound().x;
  const Platform::Vector2 size = Bar().Bar()->SizeDelta();
  // Doubling the size and computing the safe zone again gives the bar another free part; the
  // ASSERT below makes sure that it did, or the differences compared at the end could all be zero.
  Bar().Bar()->SetSizeDelta({size.x * 2.0f, size.y * 2.0f});
  Bar().ComputeSafeZone();
  ASSERT_NE(DEZuri::GameplayBar::Constraints(), before);
  Platform::Headless::Step();
  const Platform::Rect& free = DEZuri::GameplayBar::Constraints();
  // Shifts are compared, not positions: the lower bound must move by as much as the free part's
  // lower edge, and the right bound by as much as its right edge.
  EXPECT_NEAR(keep->MinBound().y - minY, free.y - before.y, 1e-5f);
  EXPECT_NEAR(keep->MaxBound().x - maxX, free.XMax() - before.XMax(), 1e-5f);
}

// Both sets use the same two side lengths, swapped, so the orientations differ in shape and not in
// area.
INSTANTIATE_TEST_SUITE_P(Orientations, MapMenuBarsTest,
                         ::testing::Values(Orientation{"Portrait", 1000, 2000, GameplayBars::EBar::Portrait},
                                           Orientation{"Landscape", 2000, 1000, GameplayBars::EBar::Landscape}),
                         [](const ::testing::TestParamInfo<Orientation>& param) { return std::string(param.param.name); });

}  // namespace
