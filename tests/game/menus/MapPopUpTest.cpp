// The map pop-ups of the game machine: the locked map's coloured counts, the map end's offered maps in
// offer order with their fillers, the complete game's credits, the analytics of both ways out and the
// replace rule, and the map unlock's list order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/data/EMap.h"
#include "game/data/GameFlowReferences.h"
#include "game/menus/LockedMapPopUp.h"
#include "game/menus/MapEndPopUp.h"
#include "game/menus/MapUnlockPopUp.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/services/RQAnalytics.h"
#include "platform/ui/RichText.h"
#include "tests/game/StateTestSupport.h"

namespace {

using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::EPopUpButton;
using DEZuri::LevelDesignTBL;
using DEZuri::ProgressionSave;
using Platform::Headless::HeadlessUI;
using StateTests::FSM;
using StateTests::ObjectRef;
using StateTests::ScreenState;
using StateTests::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace UI = Platform::UI;

// Buttons under "availableMaps" are created in this order and the rows of maps not on offer follow
// it too, so tests offer maps in another order to show that the pop-up does its own sorting.
constexpr EMap c_Maps[] = {EMap::MapMenu, EMap::Basilique,    EMap::Calanques, EMap::MistralStreet,
                           EMap::PanierStreet, EMap::VieuxPort, EMap::Airport, EMap::IfCastle,
                           EMap::Studio, EMap::Mucem, EMap::Submarine, EMap::VallonDesAuffes};

// A map-end test runs in a fixed order: Offer when the default sheet does not fit, then
// StartProgression and the progression setters, then ShowPlay, then ShowMapEnd. Clicks and checks
// on the journal, the analytics and the objects follow.
class MapPopUpTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    // The base goes first, because the state machine configured on the next line comes from it.
    StateTest::SetUp();
    // The game machine's own defaults: a plain request replaces the top state.
    fsm->SetDefaultOption(FSM::EStack::Replace);
    // The progression of the run, outside the kiosk mode unless a test starts its own.
    analytics = RQTools::MakeRQ<RQTools::RQObject>();
    analytics->AddRQComponent<DEZuri::RQAnalytics>();
    // With nothing offered, Basilique is locked and the other eleven maps are cheat-only. Tests
    // that need another sheet call Offer again before StartProgression.
    Offer({});
    RegisterMapScreen("Common/MapEndPopUp", {"ValidateButton", "CloseButton"});
    RegisterMapScreen("Common/MapUnlockPopUp", {"CloseButton"});
    RegisterTemplate("Common/LockedMap", [](const ObjectRef& root) {
      Child(root, "PopUpText")->AddScript<Platform::UI::RichText>();
      Child(root, "CharactersText")->AddScript<Platform::UI::RichText>();
      Child(root, "GesturesText")->AddScript<Platform::UI::RichText>();
      ButtonChild(root, "CloseButton");
    });
  }
  void TearDown() override {
    // Released before the base takes its environment down, in the reverse of the order in SetUp.
    analytics.reset();
    StateTest::TearDown();
  }

  // The level design offering `offered` at a map end, in this sheet order: every other map is
  // cheat-only, but Basilique, which is locked (5 characters, 3 gestures). Before any sheet read.
  static void Offer(const std::vector<EMap>& offered, EMap withoutRow = EMap::Count) {
    // The rows are joined by hand, with a comma before every row but the first. Offer({Studio,
    // Mucem}) gives Studio, Mucem, then Basilique with its unlock counts and nine cheat-only rows,
    // in c_Maps order.
    std::string rows;
    const auto add = [&rows](const std::string& row) { rows += (rows.empty() ? "" : ",") + row; };
    for (const EMap map : offered) add(R"({"Map":")" + RQTools::EnumName(map) + R"("})");
    for (const EMap map : c_Maps) {
      // The default Count equals no entry of c_Maps, so every map gets a row. Offered maps are
      // skipped here because they already have a plain one; an offered Basilique would thus carry
      // no unlock counts.
      if (map == withoutRow || std::find(offered.begin(), offered.end(), map) != offered.end()) continue;
      add(map == EMap::Basilique ? R"({"Map":"Basilique","UnlockCharacterCount":"5","UnlockGestureCount":"3"})"
                                 : R"({"Map":")" + RQTools::EnumName(map) + R"(","CheatOnly":"TRUE"})");
    }
    RegisterSheets(R"({"LevelDesign":[)" + rows + R"(],)" +
                   R"("Settings":[{"FillerColorFirstPlay":"255,0,0","FillerColorReplay":"0,0,255"}]})");
  }

  // The flag goes to the launcher and puts the run in the kiosk mode when true. The launcher is
  // added before the progression object.
  static void StartProgression(bool airport = false) {
    AddLauncher(airport);
    Platform::Scene::CreateObject("Progression")->AddScript<ProgressionSave>();
  }

  // A screen with the text, the buttons, "Actors", and "availableMaps" holding one button per map
  // (in EMap order, each with its "Filler" image).
  static void RegisterMapScreen(const std::string& path, std::vector<std::string> buttons,
                                EMap without = EMap::Count) {
    // The builder is stored and runs when a screen is made, after this call has returned, so it
    // captures the buttons and the left-out map by value.
    RegisterTemplate(path, [buttons, without](const ObjectRef& root) {
      Child(root, "PopUpText")->AddScript<Platform::UI::RichText>();
      for (const std::string& button : buttons)
        ButtonChild(root, button);
      Child(root, "Actors");
      const ObjectRef list = Child(root, "availableMaps");
      for (const EMap map : c_Maps)
        if (map != without) Child(ButtonChild(list, RQTools::EnumName(map)), "Filler")->AddScript<UI::Image>();
    });
  }

  // A bare state under the reference, entered without a screen.
  std::shared_ptr<ScreenState> AddBare(const Value& reference) {
    auto state = std::make_shared<ScreenState>(reference, journal, "Game/");
    // No screen is loaded for this state, so tests can put it on the stack without registering a
    // template.
    state->loadOnEnter = false;
    fsm->RegisterState(state);
    states.push_back(state);
    return state;
  }
  // The play state on top of the game machine.
  void ShowPlay() {
    AddBare(Value(DEZuri::EGameState::Play));
    // SetState files the request and the Update after it carries it out; the pop-up shown next
    // then finds the play state on top.
    fsm->SetState(Value(DEZuri::EGameState::Play));
    fsm->Update();
  }

  static void Send(DEZuri::BasePopUpState& target, const Value& reference, std::vector<Value> values) {
    target.ReceiveData(reference, values);
  }
  Value NoteMap() {
    // A chosen map lands in the journal as, for example, "select Studio", so one comparison checks
    // both that the action ran and which map it was given.
    return Value(Value::ActionFunction1([this](const Value& map) { journal.push_back("select " + map.ToString()); }));
  }
  Value Note(std::string text) {
    // The text is captured by copy because the action runs long after Note has returned.
    return Value(Value::ActionFunction([this, text] { journal.push_back(text); }));
  }

  // The active map objects below "availableMaps", in sibling order.
  static std::vector<std::string> ShownMaps(const DEZuri::BasePopUpState& popUp) {
    // An absent list gives the same empty result as a list with no active child. The active flag
    // of the list itself is not looked at, so tests check that through IsShown.
    std::vector<std::string> names;
    const ObjectRef list = RQTools::Finder::FindTransform(popUp.Gui(), "availableMaps");
    if (!list) return names;
    for (const ObjectRef& child : list->Children())
      if (child->ActiveSelf()) names.push_back(child->Name());
    return names;
  }
  static bool IsShown(const DEZuri::BasePopUpState& popUp, std::string_view name) {
    const ObjectRef object = RQTools::Finder::FindTransform(popUp.Gui(), name);
    // False covers both an inactive object and an absent one, so a test that expects false should
    // first make sure that the screen exists.
    return object && object->ActiveSelf();
  }
  static Platform::Ref<UI::Image> Filler(const DEZuri::BasePopUpState& popUp, EMap map) {
    const ObjectRef object = RQTools::Finder::FindTransform(popUp.Gui(), RQTools::EnumName(map));
    // A missing map button gives an empty reference. A button that exists must have its "Filler"
    // child, which RegisterMapScreen adds to every one.
    return object ? RQTools::Finder::FindTransform(object, "Filler")->GetScript<UI::Image>() : Platform::Ref<UI::Image>{};
  }
  static std::vector<std::string> AnalyticsEvents(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : Platform::Headless::EngineAnalytics()->Calls())
      if (call.starts_with(prefix)) found.push_back(call);
    return found;
  }
  static std::vector<std::string> EngineErrors() {
    std::vector<std::string> found;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) found.push_back(entry.Text);
    return found;
  }
  // Sends what the play state sends at the end of a map, and shows the pop-up.
  void EndMap(DEZuri::MapEndPopUp& popUp) {
    // The actions are sent before "Info", the message that brings the pop-up up, so they are in
    // place when the screen opens on the Update.
    Send(popUp, Value(EPopUpButton::Validate), {Note("validate")});
    Send(popUp, Value("OnSelectMap"), {NoteMap()});
    Send(popUp, Value("Info"), {Value("Well done")});
    fsm->Update();
  }
  // A map-end pop-up registered on the machine and shown as the play state shows it.
  std::shared_ptr<DEZuri::MapEndPopUp> ShowMapEnd() {
    auto popUp = std::make_shared<DEZuri::MapEndPopUp>();
    // Registered before any message is sent, since the pop-up has to be known to the machine to be
    // shown by it.
    fsm->RegisterState(popUp);
    EndMap(*popUp);
    // The caller shares ownership, so the pop-up can still be questioned after it has left the
    // stack.
    return popUp;
  }

  std::shared_ptr<RQTools::RQObject> analytics;
};

// --- Locked map ---------------------------------------------------------------------------------------

TEST_F(MapPopUpTest, LockedMapColoursEachCountByWhetherEnoughAreFound) {
  StartProgression();
  // Basilique asks for 5 characters and 3 gestures in the default sheet. Exactly 5 of 5 tests the
  // boundary, where reaching the number is enough for green; 2 of 3 falls short and gives red.
  ProgressionSave::SetUnlockedObjectiveCount(5);
  ProgressionSave::SetUnlockedEcoCount(2);
  auto popUp = std::make_shared<DEZuri::LockedMapPopUp>();
  fsm->RegisterState(popUp);
  Send(*popUp, Value("Map"), {Value(EMap::Basilique)});
  Send(*popUp, Value("Info"), {Value("Locked")});
  fsm->Update();
  ASSERT_EQ(fsm->TopState(), popUp);
  ASSERT_TRUE(popUp->Gui());
  EXPECT_EQ(popUp->Gui()->Name(), "LockedMap");
  Platform::Ref<Platform::UI::RichText> characters =
      RQTools::Finder::FindTransform(popUp->Gui(), "CharactersText")->GetScript<Platform::UI::RichText>();
  Platform::Ref<Platform::UI::RichText> gestures =
      RQTools::Finder::FindTransform(popUp->Gui(), "GesturesText")->GetScript<Platform::UI::RichText>();
  EXPECT_EQ(characters->GetText(), "<color=green>5</color> / 5");
  EXPECT_EQ(gestures->GetText(), "<color=red>2</color> / 3");
}

TEST_F(MapPopUpTest, LockedMapWithoutARowShowsOnlyItsText) {
  // Replaces the sheet from SetUp before the progression starts, leaving Mucem with no row to read
  // counts from.
  Offer({}, EMap::Mucem);
  StartProgression();
  auto popUp = std::make_shared<DEZuri::LockedMapPopUp>();
  fsm->RegisterState(popUp);
  Send(*popUp, Value("Map"), {Value(EMap::Mucem)});
  Send(*popUp, Value("Map"), {Value(7)});  // no map: kept as it was
  Send(*popUp, Value("Info"), {Value("Locked")});
  fsm->Update();
  // The plain number 7 is not an EMap value, so the second message leaves the first map standing.
  EXPECT_EQ(popUp->Map(), EMap::Mucem);
  // Checked first because the next expectation looks for a child of the screen.
  ASSERT_TRUE(popUp->Gui());
  EXPECT_EQ(RQTools::Finder::FindTransform(popUp->Gui(), "CharactersText")->GetScript<Platform::UI::RichText>()->GetText(),
            "");
}

// --- Map end ------------------------------------------------------------------------------------------

TEST_F(MapPopUpTest, MapEndShowsTheFirstFourOfferedMapsInOfferOrderWithTheirFillers) {
  // Five maps are offered for four places. Mucem and Airport have nothing found and keep their
  // sheet order, Studio follows with a quarter done, Calanques is the first replay, and IfCastle,
  // the second replay, is left out.
  Offer({EMap::Mucem, EMap::Studio, EMap::Calanques, EMap::Airport, EMap::IfCastle});
  StartProgression();
  ProgressionSave::SetCharacterObjectiveCount("Studio", 3);
  ProgressionSave::SetEcoCitizenObjectiveCount("Studio", 1);
  ProgressionSave::SetCharacterObjectiveFound("Studio", 1);
  ProgressionSave::SetMapState(EMap::Calanques, EMapState::Replay);
  ProgressionSave::SetMapState(EMap::IfCastle, EMapState::Replay);
  ShowPlay();
  auto popUp = ShowMapEnd();
  ASSERT_EQ(fsm->TopState(), popUp);
  ASSERT_EQ(fsm->StateStackCount(), 2u);  // over the play state
  EXPECT_FALSE(popUp->GameComplete());
  // First plays first (the less complete first), then the replays in sheet order.
  EXPECT_THAT(ShownMaps(*popUp), ElementsAre("Mucem", "Airport", "Studio", "Calanques"));
  EXPECT_FALSE(IsShown(*popUp, "Actors"));
  EXPECT_TRUE(IsShown(*popUp, "availableMaps"));
  // Studio has 3 character and 1 eco-citizen objectives with 1 found, so the filler stands at 1 /
  // (3 + 1) = 0.25.
  EXPECT_FLOAT_EQ(Filler(*popUp, EMap::Studio)->FillAmount(), 0.25f);
  // Red is the first-play colour of the sheet, "255,0,0" scaled to the range 0 to 1; Calanques
  // below is a replay and takes the blue one.
  EXPECT_EQ(Filler(*popUp, EMap::Studio)->GetColor(), (Platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(Filler(*popUp, EMap::Calanques)->GetColor(), (Platform::Color{0, 0, 1, 1}));
  EXPECT_THAT(EngineErrors(), IsEmpty());
}

TEST_F(MapPopUpTest, MapEndWithNothingOfferedHidesTheMapList) {
  StartProgression();
  ShowPlay();
  auto popUp = ShowMapEnd();
  // Without this check a screen that failed to load would also pass as a hidden list.
  ASSERT_TRUE(popUp->Gui());
  EXPECT_FALSE(IsShown(*popUp, "availableMaps"));
  EXPECT_THAT(ShownMaps(*popUp), IsEmpty());
}

TEST_F(MapPopUpTest, MapEndSkipsAnOfferedMapWithoutObjectWithAnEngineError) {
  Offer({EMap::Mucem, EMap::Studio});
  // Registers the screen again under the same path, this time with no Mucem button, before the
  // pop-up loads it.
  RegisterMapScreen("Common/MapEndPopUp", {"ValidateButton", "CloseButton"}, EMap::Mucem);
  StartProgression();
  ShowPlay();
  auto popUp = ShowMapEnd();
  EXPECT_THAT(ShownMaps(*popUp), ElementsAre("Studio"));
  // Exactly one error is expected, and Studio still shows: a missing object costs its own map but
  // not the rest.
  EXPECT_THAT(EngineErrors(), ElementsAre("MapEndPopUp - no object for the map: Mucem"));
}

TEST_F(MapPopUpTest, CompleteGameShowsTheActorsAndValidateLeadsToTheCreditsWithoutAnalytics) {
  Offer({EMap::Calanques});
  StartProgression();
  // Calanques is the one map neither locked nor cheat-only, and it is already in replay, so the
  // game counts as complete although Basilique is still locked.
  ProgressionSave::SetMapState(EMap::Calanques, EMapState::Replay);
  // The credits state must be registered for the request to have somewhere to land.
  AddBare(Value(DEZuri::EAppState::Credits));
  ShowPlay();
  auto popUp = ShowMapEnd();
  ASSERT_TRUE(popUp->GameComplete());
  EXPECT_TRUE(IsShown(*popUp, "Actors"));
  EXPECT_THAT(ShownMaps(*popUp), IsEmpty());

  ASSERT_TRUE(HeadlessUI::Click("ValidateButton"));
  Frame();
  EXPECT_THAT(journal, ElementsAre("validate"));
  // The flag is cleared on the way out, so it has to be read before the click, as above.
  EXPECT_FALSE(popUp->GameComplete());
  // Leaving the pop-up and entering the credits may take several updates, so the machine is given
  // a few before its top is read.
  for (int i = 0; i < 3; ++i)
    fsm->Update();
  EXPECT_EQ(fsm->TopStateReference(), Value(DEZuri::EAppState::Credits));
  EXPECT_THAT(AnalyticsEvents("Custom MapEnd"), IsEmpty());
}

TEST_F(MapPopUpTest, CompleteGameInTheKioskModeRequestsNoCredits) {
  StartProgression(true);  // the kiosk mode: the game counts as complete
  // Registered here too, so that staying on the play state cannot be put down to a missing credits
  // state.
  AddBare(Value(DEZuri::EAppState::Credits));
  ShowPlay();
  auto popUp = ShowMapEnd();
  ASSERT_TRUE(popUp->GameComplete());
  ASSERT_TRUE(HeadlessUI::Click("ValidateButton"));
  Frame();
  // The same number of updates as in the credits test, which is enough for a request to show if
  // one had been made.
  for (int i = 0; i < 3; ++i)
    fsm->Update();
  EXPECT_EQ(fsm->TopStateReference(), Value(DEZuri::EGameState::Play));
  EXPECT_THAT(AnalyticsEvents("Custom MapEnd"), IsEmpty());
}

TEST_F(MapPopUpTest, MapButtonSelectsItsMapAndValidateReportsTheOtherWayBack) {
  struct Case {
    std::string click;
    std::vector<std::string> journal;
    std::string event;
  };
  // Picking a map reports BackToMenu=false and validating reports true. Each way out runs its own
  // action and sends a single event.
  const std::vector<Case> cases = {
      {"Studio", {"select Studio"}, "Custom MapEnd BackToMenu=false"},
      {"ValidateButton", {"validate"}, "Custom MapEnd BackToMenu=true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    // Gives each case a fresh run, so the journal entries and analytics calls of the first case
    // are not counted in the second; the sheet and progression are then set up again.
    Restart();
    Offer({EMap::Studio, EMap::Mucem});
    StartProgression();
    ShowPlay();
    auto popUp = ShowMapEnd();
    ASSERT_TRUE(HeadlessUI::Click(c.click));
    Frame();
    EXPECT_EQ(journal, c.journal);
    // After the frame the pop-up is marked as over, but it takes the next Update to leave the
    // stack and drop its action.
    EXPECT_TRUE(popUp->IsOver());
    EXPECT_THAT(AnalyticsEvents("Custom MapEnd"), ElementsAre(c.event));
    fsm->Update();
    EXPECT_FALSE(popUp->HasSelectMapAction());  // dropped on leaving
    EXPECT_EQ(fsm->TopStateReference(), Value(DEZuri::EGameState::Play));
  }
}

TEST_F(MapPopUpTest, MapEndAsksTheTopStateToLeaveUnlessThePlayStateIsOnTop) {
  struct Case {
    Value top;
    bool asked;
  };
  // Over the play state the pop-up is stacked and the state below stays as it is; over any other
  // state, here "Menu", it takes the default replace option from SetUp.
  const Case cases[] = {{Value(DEZuri::EGameState::Play), false}, {Value("Menu"), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top.ToString());
    Restart();
    StartProgression();
    const auto top = AddBare(c.top);
    fsm->SetState(c.top);
    fsm->Update();
    auto popUp = ShowMapEnd();
    EXPECT_EQ(fsm->TopState(), popUp);
    // Replaced: the state under is asked to leave (the game's states then end themselves).
    EXPECT_EQ(top->NeedToExit(), c.asked);
  }
}

// --- Map unlock ---------------------------------------------------------------------------------------

TEST_F(MapPopUpTest, MapUnlockShowsTheListedMapsInListOrderAndSelectsTheClickedOne) {
  // No progression is started, as the maps to show come with the message and not from the sheet.
  ShowPlay();
  auto popUp = std::make_shared<DEZuri::MapUnlockPopUp>();
  fsm->RegisterState(popUp);
  Send(*popUp, Value(EPopUpButton::Close), {Note("close")});
  Send(*popUp, Value("OnSelectMap"), {NoteMap()});
  // Five maps are sent in an order unlike that of the buttons: VieuxPort comes before Basilique.
  // The first four are shown in this order and Mucem, the fifth, is left out.
  Send(*popUp, Value("UnlockedMaps"),
       {Value::NewList(RQTools::ValueList{Value(EMap::VieuxPort), Value(EMap::Basilique), Value(EMap::Submarine),
                                          Value(EMap::Airport), Value(EMap::Mucem)})});
  Send(*popUp, Value("Info"), {Value("LevelUnlocked")});
  fsm->Update();
  ASSERT_EQ(fsm->TopState(), popUp);
  EXPECT_EQ(popUp->Gui()->Name(), "MapUnlockPopUp");
  EXPECT_THAT(ShownMaps(*popUp), ElementsAre("VieuxPort", "Basilique", "Submarine", "Airport"));

  ASSERT_TRUE(HeadlessUI::Click("Submarine"));
  Frame();
  // The close action was sent as well, so this also proves that picking a map does not run it.
  EXPECT_THAT(journal, ElementsAre("select Submarine"));
  fsm->Update();
  // The Update above takes the pop-up off the stack, and the list is reset with it.
  EXPECT_FALSE(popUp->UnlockedMaps().has_value());

  // The list is dropped on leaving: the next showing lists nothing.
  Send(*popUp, Value("Info"), {Value("LevelUnlocked")});
  fsm->Update();
  EXPECT_THAT(ShownMaps(*popUp), IsEmpty());
}

}  // namespace
