// The game manager over finds: the counts it writes, the last find (the map's end, its analytics, the
// end event once, no unlock check), unlocks by the (10, 2) rule and two maps with one find, the
// tutorial's end, gesture completion, the airport voucher, its components, Range and a pull reload.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/play/GameManager.h"
#include "game/play/GameManagerComponents.h"
#include "tests/game/map/MapTestSupport.h"

namespace {

using DEZuri::EEcoCitizenGesture;
using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::GameManager;
using DEZuri::ProgressionSave;
using Platform::ObjectRef;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the game manager through whole map scenes: a test fills the save and the sheets, loads a
// map built from code, taps its objects and then reads what the manager did. Finds travel from the
// tap to the manager, which writes ProgressionSave, records analytics and raises its static
// events. The handlers of the fixture turn those events into strings in one shared list, so a test
// can compare their order as well as their content. Saved counts and sheet rows have to be set
// before the load, because the manager takes stock of them when it wakes.
class GameManagerFindsTest : public RQTest::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    StartProgression();
    GameManager::OnGameEnded().Subscribe([this] { events.push_back("ended"); });
  }
  // Calanques with two characters and two Bike gestures, one Bin gesture.
  void LoadCalanques() {
    // Two characters and three gestures make five finds, written (2, 3) in the tests below, so the
    // fifth distinct tap ends the map.
    LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
      AddCharacter(map, "A");
      AddCharacter(map, "B");
      AddGesture(map, "Bike0", EEcoCitizenGesture::Bike);
      AddGesture(map, "Bike1", EEcoCitizenGesture::Bike);
      AddGesture(map, "Bin0", EEcoCitizenGesture::Bin);
    });
    // Subscribed after the load, so nothing raised while the scene wakes gets into the list.
    GameManager::OnGestureComplete().Subscribe(
        [this](EEcoCitizenGesture g) { events.push_back("complete " + RQTools::EnumName(g)); });
    GameManager::OnUnlockMaps().Subscribe([this](const std::vector<EMap>& maps) {
      // The maps of one raise are joined into one entry, which lets a test tell one announcement
      // of two maps ("unlock Mucem Submarine") from two announcements of one map each.
      std::string text = "unlock";
      for (EMap map : maps) text += " " + RQTools::EnumName(map);
      events.push_back(text);
    });
  }
  static std::vector<std::string> Analytics(const std::string& prefix) {
    std::vector<std::string> found;
    // rfind with position 0 matches at the start of the text and nowhere else, so this is a
    // starts-with test. The order of the recorded calls is kept.
    for (const std::string& call : Platform::Headless::EngineAnalytics()->Calls())
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  // Shared by the handlers, in the order the events are raised. An exact match on it therefore
  // also proves that no other watched event came; a test clears it to look at one step alone.
  std::vector<std::string> events;
};

TEST_F(GameManagerFindsTest, CountsAreWrittenAtTheStartAndAfterEachNewFind) {
  // Set before the load and different from the real 2, so that an overwrite would show. The
  // gesture count has no earlier value and becomes 2 Bike + 1 Bin = 3.
  ProgressionSave::SetCharacterObjectiveCount("Calanques", 9);  // the first count stays
  LoadCalanques();
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Calanques), 9);
  EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveCount(EMap::Calanques), 3);
  Tap(Platform::Scene::Find("A"));
  Tap(Platform::Scene::Find("A"));  // again: not a new find
  Tap(Platform::Scene::Find("Bike0"));
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::Calanques), 1);
  EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveFound(EMap::Calanques), 1);
  const auto manager = GameManager::Instance();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->ComponentContainer().GetRQComponent<DEZuri::InteractiveHitComp>() != nullptr, true);
  EXPECT_EQ(manager->ComponentContainer().GetRQComponent<DEZuri::RandomInteractiveFX>() != nullptr, true);
  // The menu's sound player stays absent on a play map; the map menu test below has the opposite
  // case.
  EXPECT_EQ(manager->ComponentContainer().GetRQComponent<DEZuri::MapMenuSoundifier>(), nullptr);
}

TEST_F(GameManagerFindsTest, TheLastFindEndsTheMapOnceWithItsStateAndNoUnlockCheck) {
  LoadCalanques();  // VieuxPort opens at (2, 1)
  // Bike completes at the second of its two gestures, Bin at its single one, so four taps give two
  // completion entries. B is kept back as the last find.
  for (const char* name : {"A", "Bike0", "Bike1", "Bin0"}) Tap(Platform::Scene::Find(name));
  EXPECT_THAT(events, ElementsAre("complete Bike", "complete Bin"));  // (1, 3): no unlock yet
  // Emptied so that the next check sees what the last find alone raises.
  events.clear();
  Tap(Platform::Scene::Find("B"));
  EXPECT_THAT(events, ElementsAre("ended"));  // (2, 3) reached by the ending find: no unlock
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::EndedOnce);
  EXPECT_THAT(Analytics("LevelComplete"), ElementsAre("LevelComplete Calanques"));
  EXPECT_THAT(Analytics("Custom Complete_"), ElementsAre("Custom Complete_EndedOnce"));
  EXPECT_FALSE(GameManager::OnGameEnded().HasHandlers());  // dropped after the raise
  // The saved finds now satisfy VieuxPort's (2, 1), yet it stays locked, because the ending find
  // skips the unlock check.
  EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(EMap::VieuxPort));
}

TEST_F(GameManagerFindsTest, AReplayEndsAgain) {
  // The earlier end has to be in the save before the load. The reset does not make the map count
  // as never ended: the next end gives EndedAgain and not EndedOnce.
  ProgressionSave::SetMapState(EMap::Airport, EMapState::EndedOnce);
  ProgressionSave::ResetMap(EMap::Airport);
  // With a single character, one tap is both the first and the last find.
  LoadMapWith(EMap::Airport, [](const ObjectRef& map) { AddCharacter(map, "Pilot"); });
  Tap(Platform::Scene::Find("Pilot"));
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Airport), EMapState::EndedAgain);
  EXPECT_THAT(Analytics("Custom Complete_"), ElementsAre("Custom Complete_EndedAgain"));
  EXPECT_THAT(events, ElementsAre("ended"));
}

TEST_F(GameManagerFindsTest, TheTenTwoThresholdUnlocksAndAnnouncesOnFinds) {
  // Mucem and Submarine share the threshold (10, 2), while Studio needs one character more, so the
  // two steps can be told apart.
  Sheets(R"({"BinSoundMaxTime":"3"})", R"({"Map":"Basilique","Tutorial":"TRUE"},{"Map":"Calanques"},)"
                                       R"({"Map":"Mucem","UnlockCharacterCount":"10","UnlockGestureCount":"2"},)"
                                       R"({"Map":"Studio","UnlockCharacterCount":"11","UnlockGestureCount":"2"},)"
                                       R"({"Map":"Submarine","UnlockCharacterCount":"10","UnlockGestureCount":"2"})");
  // The start is (9, 2): the gestures already suffice and one character is lacking.
  ProgressionSave::SetUnlockedObjectiveCount(9);
  ProgressionSave::SetUnlockedEcoCount(2);
  LoadCalanques();
  // A third gesture does not make up for the tenth character; both counts must reach their
  // threshold.
  Tap(Platform::Scene::Find("Bike0"));  // (9, 3)
  EXPECT_THAT(events, IsEmpty());
  Tap(Platform::Scene::Find("A"));  // (10, 3): characters reach 10 while gestures are past 2
  EXPECT_THAT(events, ElementsAre("unlock Mucem Submarine"));
  // The maps unlocked by the previous find are not announced a second time.
  Tap(Platform::Scene::Find("B"));  // (11, 3): Studio
  EXPECT_THAT(events, ElementsAre("unlock Mucem Submarine", "unlock Studio"));
  // An unlock leaves two marks in the save, the open level and the announcement.
  EXPECT_TRUE(ProgressionSave::IsLevelUnlocked(EMap::Mucem));
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Submarine));
}

TEST_F(GameManagerFindsTest, TheTutorialsEndMarksTheTutorialEnded) {
  LoadMapWith(EMap::Basilique, [](const ObjectRef& map) { AddCharacter(map, "Priest"); });
  // Read after the load, so that the comparison covers the tap alone.
  const int before = ProgressionSave::UnlockedObjectiveCount();
  Tap(Platform::Scene::Find("Priest"));
  EXPECT_TRUE(ProgressionSave::TutorialEnded());
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), before);  // the tutorial counts for nothing
  EXPECT_THAT(Analytics("TutorialComplete"), ElementsAre("TutorialComplete"));
}

TEST_F(GameManagerFindsTest, TheAirportVoucherUnlocksOnceUnlessUnlockedAtWake) {
  std::vector<int> raised;
  GameManager::OnUnlockAirportVoucher().Subscribe([&raised] { raised.push_back(1); });
  // Two characters, so that Pilot's find does not end the map and Traveller is left to find on the
  // second visit.
  const auto build = [](const ObjectRef& map) {
    AddCharacter(map, "Pilot");
    AddCharacter(map, "Traveller");
  };
  LoadMapWith(EMap::Airport, build);
  EXPECT_FALSE(GameManager::Instance()->AirportVoucherUnlocked());
  Tap(Platform::Scene::Find("Pilot"));  // 1 of AirportVoucherUnlockCount 1
  EXPECT_EQ(raised.size(), 1u);
  // The new manager starts from the saved find of Pilot, which already meets the count of 1.
  // Traveller's find is thus no crossing of the threshold, and the handler is not called again.
  LoadMapWith(EMap::Airport, build);  // unlocked at wake: never raised again
  EXPECT_TRUE(GameManager::Instance()->AirportVoucherUnlocked());
  Tap(Platform::Scene::Find("Traveller"));
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(GameManagerFindsTest, InTheKioskModeTheVoucherCountsAsUnlocked) {
  // SetUp has already started a progression in the ordinary mode. Everything is reset to start
  // over with the other mode, and the script types and effects must then be registered again
  // before a map can be built.
  RQTest::FreshProcessTest::ResetEverything();
  DEZuri::GameScriptTypes::Register();
  RegisterEffects();
  StartProgression(true);
  LoadMapWith(EMap::Airport, [](const ObjectRef& map) { AddCharacter(map, "Pilot"); });
  // Nothing has been tapped, so the mode alone accounts for the unlocked voucher.
  EXPECT_TRUE(GameManager::Instance()->AirportVoucherUnlocked());
}

TEST_F(GameManagerFindsTest, TheMapMenuWritesItsCountsAndAddsItsSoundPlayer) {
  LoadMapWith(EMap::MapMenu, [](const ObjectRef&) {});
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::MapMenu), 0);
  EXPECT_NE(GameManager::Instance()->ComponentContainer().GetRQComponent<DEZuri::MapMenuSoundifier>(), nullptr);
}

TEST_F(GameManagerFindsTest, RangeReadsASheetListOfValues) {
  const std::vector<float> same{3, 3};
  const std::vector<float> falling{5, 2};
  const std::vector<float> rising{2, 6};
  const std::vector<float> one{7};
  const std::vector<float> none;
  // A negative position asks for a random draw, but the first value is returned when the second is
  // not greater: 3 for {3, 3} and 5 for {5, 2}.
  EXPECT_EQ(GameManager::Range(&same, -1.0f), 3.0f);
  EXPECT_EQ(GameManager::Range(&falling, -1.0f), 5.0f);
  // A position from 0 to 1 interpolates: 2 + 0.25 * (6 - 2) = 3. A position of 7 is cut to 1 and
  // gives the upper end, 6.
  EXPECT_EQ(GameManager::Range(&rising, 0.25f), 3.0f);
  EXPECT_EQ(GameManager::Range(&rising, 7.0f), 6.0f);  // clamped
  // A single value is returned whatever the position. An empty list gives 0 without a message,
  // whereas a null list gives 0 and logs the error checked at the end.
  EXPECT_EQ(GameManager::Range(&one, 0.5f), 7.0f);
  EXPECT_EQ(GameManager::Range(&none, 0.5f), 0.0f);
  // The draw is random, so its bounds are all that can be checked.
  const float drawn = GameManager::Range(&rising, -1.0f);
  EXPECT_GE(drawn, 2.0f);
  EXPECT_LE(drawn, 6.0f);
  EXPECT_EQ(GameManager::Range(nullptr, 0.5f), 0.0f);
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("LevelModule.Range() failed - values == null"));
}

TEST_F(GameManagerFindsTest, APullReloadsTheMapWhenTheSettingsAskForIt) {
  // The sheet starts at TRUE, so the first pull shows that the freshly read row decides and not
  // the one in force before it.
  Sheets(R"({"ReloadSceneOnPullData":"TRUE"})");
  LoadCalanques();
  Pull(R"({"Settings":[{"ReloadSceneOnPullData":"FALSE"}]})");
  EXPECT_FALSE(Platform::Scene::IsLoadPending());  // the re-read row says no
  Pull(R"({"Settings":[{"ReloadSceneOnPullData":"TRUE"}]})");
  EXPECT_TRUE(Platform::Scene::IsLoadPending());
}

}  // namespace

namespace {

TEST_F(GameManagerFindsTest, TheCanvasIsClonedFromItsTemplateAndAMissingOneIsReported) {
  // The manager finds its template by the same path string. The "(Clone)" in the name checked
  // below tells the instance from the template.
  Platform::Resources::Register("UI/Game/GameCanvas", std::make_shared<Platform::Prefab>("GameCanvas", [](ObjectRef) {}));
  Platform::SceneRegistry::Register("Studio", [] {
    Platform::Scene::CreateObject("GameManager")
        ->AddScriptPrepared<GameManager>([](GameManager& m) { m.m_GameCanvas = "UI/Game/GameCanvas"; });
  });
  Platform::Scene::Load("Studio");
  // The load is carried out by the frame step; before it there is no new manager to ask.
  Platform::Headless::Step();
  ASSERT_TRUE(GameManager::Instance()->GameCanvas());
  EXPECT_EQ(GameManager::Instance()->GameCanvas()->Name(), "GameCanvas(Clone)");
  LoadMap(EMap::Mucem);  // a manager without a template
  EXPECT_FALSE(GameManager::Instance()->GameCanvas());
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::Contains("GameManager.GameCanvas is invalid"));
}

TEST_F(GameManagerFindsTest, AnObjectiveWithoutSpriteIsReportedOnceItsSpriteIsAskedFor) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) { AddCharacter(map, "Faceless"); });
  const auto objective = Platform::Scene::Find("Faceless")->GetScript<DEZuri::InteractiveObjective>();
  EXPECT_FALSE(objective->Sprite());
  // The failed lookup is remembered too: two requests leave one error, as the count below checks.
  EXPECT_FALSE(objective->Sprite());  // looked up once
  const std::vector<std::string> errors = RQTest::Messages("Error");
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "InteractiveSprite.Sprite - Faceless is invalid"), 1);
}

}  // namespace
