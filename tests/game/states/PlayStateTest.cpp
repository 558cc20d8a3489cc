// The play state on a map built in code: the camera tour's targets and order, the start move after it
// or in its place, a map without a level-design row, and the missing pop-up states.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/data/GameFlowReferences.h"
#include "game/data/MonetizationTBL.h"
#include "game/map/HitableObject.h"
#include "game/services/RQAds.h"
#include "platform/headless/HeadlessAdvertising.h"
#include "game/map/ProgressionSave.h"
#include "platform/resources/TextAsset.h"
#include "toolkit/frame/text/Localization.h"
#include "game/map/InteractiveObjective.h"
#include "game/play/GameManager.h"
#include "game/states/PlayState.h"
#include "platform/render/Collider.h"
#include "tests/game/camera/CameraTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using CameraTests::CameraController;
using CameraTests::Vector2;
using CameraTests::Vector3;
using DEZuri::EGameState;
using StateTests::FSM;
using StateTests::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tour's targets are picked when the play state is entered, so the level data, the camera and
// the objectives all have to be in place before Enter is called.
class PlayStateTest : public CameraTests::CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    fsm->SetDefaultOption(FSM::EStack::Replace);  // as the game machine
    // An empty screen is enough: the play state finds its template, and these tests look at
    // nothing inside it.
    RegisterTemplate("Game/Play", [](const StateTests::ObjectRef&) {});
  }

  // Calanques current, with these level-design values (no row at all when `row` is false); the tour's
  // zooms 0.2 and 0.8, no random offset, 1 s glides.
  static void Level(int snifferMoveCount, const std::string& startCamMove, bool row = true) {
    // In the fmt text the doubled braces become single ones, and only the two bare pairs are
    // filled, with the start move and the count. The other branch is not formatted, so its braces
    // are single already. It has a row for another map only, and both arguments are then ignored.
    const std::string level =
        row ? fmt::format(R"({{"Map":"Calanques","StartCamPosition":"0,0,-10","OrthoSizeBounds":"5,25",)"
                          R"("StartCamMove":"{}","SnifferMoveCount":"{}"}})",
                          startCamMove, snifferMoveCount)
            : std::string(R"({"Map":"MapMenu"})");
    // With the random offset at 0 a glide ends exactly on its objective, which lets the tests
    // compare positions to within a thousandth.
    Pull(R"({"LevelDesign":[)" + level +
         R"(],"Camera":[{"OrthoSizeMinGap":"0.5","MoveToMinTime":"0.3","SnifferMoveMus":"0.2,0.8",)"
         R"("SnifferRandomOffset":"0","SnifferMoveTime":"1"}]})");
    DEZuri::CurrentMap::Set(DEZuri::EMap::Calanques, "Calanques");
  }
  // A character at `at`, as content makes one.
  static Platform::Ref<DEZuri::InteractiveObjective> AddObjective(const std::string& name, Vector3 at) {
    const Platform::ObjectRef object = Platform::Scene::CreateObject(name);
    // Kept inactive until the position, the hit script, the collider and the objective are all
    // there, so that nothing becomes active half built. SetActive(true) therefore has to stay the
    // last step.
    object->SetActive(false);
    object->SetWorldPosition(at);
    object->AddScript<DEZuri::HitableObject>();
    object->AddScript<Platform::BoxCollider>();
    const auto objective = object->AddScript<DEZuri::InteractiveObjective>();
    object->SetActive(true);
    return objective;
  }
  // The play state registered and entered; without a fader its opening fade ends at once.
  std::shared_ptr<DEZuri::PlayState> Enter() {
    // The state comes back without a check that it reached the top of the stack; a test that
    // depends on this asserts it itself.
    auto play = std::make_shared<DEZuri::PlayState>(Value(EGameState::Play));
    fsm->RegisterState(play);
    fsm->SetState(Value(EGameState::Play));
    fsm->Update();
    return play;
  }
  // The target the camera is gliding to has already left the list, so these are the ones still to
  // come. Right after entry with three targets, two names are left.
  static std::vector<std::string> Names(const std::shared_ptr<DEZuri::PlayState>& play) {
    std::vector<std::string> names;
    for (const auto& target : play->TourTargets()) names.push_back(target->Name());
    return names;
  }
  // Turns a zoom between 0 and 1 into a camera size within the controller's current range. For a
  // range of 5 to 25, a zoom of 0.2 gives 5 + 0.2 * 20 = 9.
  static float SizeAt(float mu) {
    const Vector2 range = CameraController::Instance()->OrthoSize();
    return range.x + mu * (range.y - range.x);
  }
};

TEST_F(PlayStateTest, TheTourTakesTheNearestFirstAndEqualDistancesInRegistryOrderThenTheStartMove) {
  // Three stops for four objectives. Their distances from the start are 3, 3, 8 and about 21.2, so
  // Far is the one left out.
  Level(3, "0.5,0.5,1");
  AddCamera({{-20, -20, 0}, {20, 20, 0}});
  AddObjective("East", {3, 0, 0});
  AddObjective("West", {-3, 0, 0});
  AddObjective("North", {0, 8, 0});
  AddObjective("Far", {15, 15, 0});  // beyond SnifferMoveCount
  auto play = Enter();
  ASSERT_TRUE(CameraController::IsMoving());
  EXPECT_TRUE(CameraController::MoveIsStoppable());
  // East and West lie at 3 from the start: East, registered first, goes first.
  EXPECT_THAT(Names(play), ElementsAre("West", "North"));
  // Long enough to finish a one-second glide, yet short enough that the next has not moved the
  // camera noticeably. Another step count, or another SnifferMoveTime in Level, would upset the
  // positions checked here.
  Step(17);
  EXPECT_NEAR(CameraController::CurrentPosition().x, 3.0f, 1e-3f);
  EXPECT_NEAR(Size(), SizeAt(0.2f), 1e-3f) << "GetSnifferMu(2 left)";
  // The next target is chosen from where the camera now stands, not from the start. East to West
  // is 6, while East to North is the root of 9 + 64, about 8.5.
  EXPECT_THAT(Names(play), ElementsAre("North")) << "from East, West (6) is nearer than North (8.5)";
  Step(17);
  EXPECT_NEAR(CameraController::CurrentPosition().x, -3.0f, 1e-3f);
  EXPECT_NEAR(Size(), SizeAt(0.8f), 1e-3f) << "GetSnifferMu(1 left)";
  Step(17);
  EXPECT_NEAR(CameraController::CurrentPosition().y, 8.0f, 1e-3f);
  // The zooms alternate over the tour: 0.2 with two targets left, 0.8 with one and 0.2 again with
  // none.
  EXPECT_NEAR(Size(), SizeAt(0.2f), 1e-3f) << "GetSnifferMu(0 left)";
  EXPECT_TRUE(CameraController::IsMoving()) << "the start move follows";
  Step(40);
  EXPECT_FALSE(CameraController::IsMoving());
  // North lies at y = 8, so a y of 0 shows that the camera went back to the start position.
  EXPECT_NEAR(CameraController::CurrentPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(Size(), SizeAt(0.5f), 1e-3f);
}

// One way to have no tour, with the move expected in its place. Each case has a single objective,
// which allFound marks as found before the visit.
struct StartCase {
  std::string name;
  int snifferMoveCount;
  bool allFound;
  std::string startCamMove;
  // When false, Level writes no row for Calanques, and the count and start move of the case never
  // reach the data.
  bool row;
  bool startMove;  // a glide to the start position at 0.3
};

class PlayStateStartTest : public PlayStateTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PlayStateStartTest, WithoutTargetsTheVisitStartsWithTheStartMoveOrNoMove) {
  const StartCase& c = GetParam();
  Level(c.snifferMoveCount, c.startCamMove, c.row);
  AddCamera({{-20, -20, 0}, {20, 20, 0}});
  // Placed off the start position on x, so that a glide towards it would show in the last check of
  // the test.
  const auto east = AddObjective("East", {3, 0, 0});
  // Has to happen before Enter, which picks the targets from what is still to be found.
  if (c.allFound) east->SetFound(true);
  auto play = Enter();
  EXPECT_THAT(Names(play), IsEmpty());
  // Asked straight after entry, before any step, because by the end the camera is at rest in every
  // case.
  EXPECT_EQ(CameraController::IsMoving(), c.startMove);
  Step(40);
  EXPECT_FALSE(CameraController::IsMoving());
  // The final size is checked only after a start move; the other cases say nothing about it.
  if (c.startMove) {
    EXPECT_NEAR(Size(), SizeAt(0.3f), 1e-3f);
  }
  EXPECT_NEAR(CameraController::CurrentPosition().x, 0.0f, 1e-3f) << "never glided to the objective";
}

// The first two cases reach an empty tour differently: by a count of 0, and by a count of 3 with
// nothing left to find. The next two have a start move that cannot be used, being too short or
// having a negative second entry. The last passes good values that are dropped with the row.
INSTANTIATE_TEST_SUITE_P(Cases, PlayStateStartTest,
                         ::testing::Values(StartCase{"NoTourTargets", 0, false, "0.5,0.3,1", true, true},
                                           StartCase{"EverythingFound", 3, true, "0.5,0.3,1", true, true},
                                           StartCase{"OneEntryStartCamMove", 0, false, "0.5", true, false},
                                           StartCase{"NegativeStartMove", 0, false, "0.5,-1,1", true, false},
                                           StartCase{"NoLevelDesignRow", 3, false, "0.5,0.3,1", false, false}),
                         RQTest::CaseName());

// Neither pop-up state is registered here, so both handlers ask for something the machine does not
// have.
TEST_F(PlayStateTest, AMissingPopUpStateIsItsValidityLineAndTheRestOfTheHandlerRuns) {
  Level(0, "0.5");
  AddCamera();
  auto play = Enter();
  ASSERT_EQ(fsm->TopState(), play);
  // Clears what registration and entry wrote, so that the lines collected below come from the two
  // handlers alone.
  Platform::Headless::ClearConsole();
  play->OnGameEnded();
  play->OnUnlockMaps({DEZuri::EMap::Mucem});
  std::vector<std::string> lines;
  for (const auto& entry : Platform::Headless::ConsoleEntries()) lines.push_back(entry.Text);
  EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("ECommonState.MapEnd")));
  EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("ECommonState.MapUnlock")));
  EXPECT_EQ(fsm->TopState(), play);
  // The play state neither ends nor gives up its place when a pop-up cannot open.
  EXPECT_FALSE(play->IsOver());
  // An empty unlock list is nothing at all.
  Platform::Headless::ClearConsole();
  // Not even the validity line may appear, although the MapUnlock state is still missing.
  play->OnUnlockMaps({});
  EXPECT_THAT(Platform::Headless::ConsoleEntries(), IsEmpty());
}

TEST_F(PlayStateTest, NewFindsCountTowardsTheFindRuleUntilAWatchedVideoResetsThePacing) {
  Level(0, "0.5");
  // Both time limits are 0, which leaves the number of finds to decide. With an interval of 2, the
  // second new find is the one that meets the rule.
  Pull(R"({"LevelDesign":[{"Map":"Calanques"}],"Monetization":[{"InterstitialFoundInterval":"2",)"
       R"("InterstitialTimeIntervalMin":"0","InterstitialTimeIntervalMax":"0"}]})");
  AddCamera();
  const auto first = AddObjective("First", {1, 0, 0});
  const auto second = AddObjective("Second", {2, 0, 0});
  auto play = Enter();
  // Raises the shared event directly, so no touch is needed, and the same objective can be
  // reported both as a new find and as one found before.
  const auto raise = [](const Platform::Ref<DEZuri::InteractiveObjective>& objective, bool justFound) {
    DEZuri::InteractiveBaseObjective::OnBaseObjectiveHit().Raise(*objective, justFound, false);
  };
  raise(first, true);
  EXPECT_EQ(play->InterstitialFound(), 1);
  raise(first, false);  // found before: not counted
  EXPECT_EQ(play->InterstitialFound(), 1);
  raise(second, true);
  // Meeting the rule does not clear the count; it stays at 2 until a video has been watched.
  EXPECT_EQ(play->InterstitialFound(), 2) << "the rule asks, and no advertisement may be shown";
  // Lets some time pass, so that the timer has a value above 0 and its reset can be seen.
  Step(4);
  EXPECT_GT(play->InterstitialTimer(), 0.0f);
  DEZuri::RQAds::OnWatchedAd().Raise();
  EXPECT_EQ(play->InterstitialFound(), 0);
  EXPECT_EQ(play->InterstitialTimer(), 0.0f);
  // The rule was met once, so this makes sure that nothing about an interstitial reached the
  // advertising layer.
  for (const std::string& call : Platform::Headless::Ads()->Calls())
    EXPECT_EQ(call.find("Interstitial"), std::string::npos) << call;
}

// The conditions under which a map ends, and the id of the text expected for them. With
// otherMapOffered false, no map but the current one is open to the player, which counts as the
// game being complete.
struct EndCase {
  std::string name;
  bool tutorial;
  bool kiosk;
  bool otherMapOffered;
  std::string text;
};

// The map-end pop-up's stand-in: keeps the text the "Info" message brings.
class InfoCatcher : public RQTools::FSMState {
 public:
  explicit InfoCatcher(Value reference) : FSMState(std::move(reference)) {}
  // Other messages, and an "Info" without arguments, leave the text as it was. The text is kept as
  // a string of its own, because a span does not own what it points to.
  void ReceiveData(const Value& reference, std::span<const Value> args) override {
    if (reference == Value("Info") && !args.empty()) info = args[0].ToString();
  }
  std::string info;
};

class PlayStateEndTest : public PlayStateTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PlayStateEndTest, TheMapEndTextNamesTheTutorialTheKioskAndTheCompleteGame) {
  const EndCase& c = GetParam();
  if (c.kiosk) AddLauncher(true);
  const Platform::ObjectRef progression = Platform::Scene::CreateObject("Progression");
  progression->AddScript<DEZuri::ProgressionSave>();
  std::string xml = "<Texts>";
  // Each text repeats its own id, so the text that reaches the pop-up tells which id was looked
  // up.
  for (const std::string id : {"YouFoundThemAll", "YouFoundThemAll_Reset", "YouFoundThemAll_Airport",
                               "YouFoundThemAll_Tutorial", "YouFoundThemAll_Tutorial_Reset",
                               "YouFoundThemAll_Tutorial_Airport"})
    xml += "<Text id=\"" + id + "\" value=\"text of " + id + "\"/>";
  // Has to be registered before LoadLanguage, which reads the language from the resource of this
  // name.
  Platform::Resources::Register(std::string(RQTools::Localization::c_ResourceFolder) + "English",
                                std::make_shared<Platform::TextAsset>(xml + "</Texts>"));
  RQTools::Localization::LoadLanguage("English");
  // Every other map cheat-only, but Mucem when it is offered.
  std::string rows = R"({"Map":"Calanques","Tutorial":")" + std::string(c.tutorial ? "TRUE" : "FALSE") + R"("})";
  // Runs over the whole enum up to Count, so a map added later gets its cheat-only row without a
  // change here. Calanques is skipped because its row, with the tutorial flag, is already the
  // first.
  for (int map = 0; map < static_cast<int>(DEZuri::EMap::Count); ++map) {
    const auto each = static_cast<DEZuri::EMap>(map);
    if (each == DEZuri::EMap::Calanques) continue;
    const bool offered = c.otherMapOffered && each == DEZuri::EMap::Mucem;
    // Each row brings its own leading comma, which works because the text already starts with the
    // row for Calanques.
    rows += R"(,{"Map":")" + RQTools::EnumName(each) + R"(","CheatOnly":")" + (offered ? "FALSE" : "TRUE") + R"("})";
  }
  Pull(R"({"LevelDesign":[)" + rows + "]}");
  DEZuri::CurrentMap::Set(DEZuri::EMap::Calanques, "Calanques");
  AddCamera();
  // Registered before the game ends, so that there is a state to receive the message. The text is
  // read right after OnGameEnded, without another Update of the machine.
  auto popUp = std::make_shared<InfoCatcher>(Value(DEZuri::ECommonState::MapEnd));
  fsm->RegisterState(popUp);
  auto play = Enter();
  play->OnGameEnded();
  EXPECT_EQ(popUp->info, "text of " + c.text);
}

// The tutorial chooses the first part of the id, and the kiosk or a complete game the ending. The
// kiosk goes before completeness: the last case has no other map left and still expects the
// Airport text, not the Reset one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayStateEndTest,
    ::testing::Values(EndCase{"AMapToGoOnWith", false, false, true, "YouFoundThemAll"},
                      EndCase{"TheGameComplete", false, false, false, "YouFoundThemAll_Reset"},
                      EndCase{"Kiosk", false, true, true, "YouFoundThemAll_Airport"},
                      EndCase{"Tutorial", true, false, true, "YouFoundThemAll_Tutorial"},
                      EndCase{"TutorialCompletingTheGame", true, false, false, "YouFoundThemAll_Tutorial_Reset"},
                      EndCase{"TutorialInTheKiosk", true, true, false, "YouFoundThemAll_Tutorial_Airport"}),
    RQTest::CaseName());

}  // namespace
