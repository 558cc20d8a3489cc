// The game's own content folder, mounted as the program mounts it: every file is read and taken, every
// scene and template builds with known script types and fields, the pop-up screens carry their buttons
// as the pop-up renderer finds them, the map pop-ups hold each map once, the main menu's Play lookup
// meets only the Play button, the credits and information screens carry their parts, every text that
// holds a link is a raycast target, both languages hold the same text ids (every id the screens and
// the shell use among them), the sheet data gives a row to every map, and the boot scene holds the
// service starters with every service id in its form; the map scenes follow the map-object rules, and
// the sheets give the shipped level design and settings; every sprite has a picture of its own and
// every picture a sprite, and each map, character, icon and kind of gesture shows a sprite of its own.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/SettingsTBL.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveBaseObjective.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveObjective.h"
#include "game/map/LevelDesignTBL.h"
#include "game/play/DestroyZone.h"
#include "game/play/Drift.h"
#include "game/play/Filler.h"
#include "game/play/GameManager.h"
#include "game/play/GameplayBar.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/play/KeepInScreen.h"
#include "game/play/MapActivator.h"
#include "game/play/Spawner.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "game/sound/FxPlayer.h"
#include "game/sound/GameSoundEnums.h"
#include "game/sound/SoundPlayer.h"
#include "tests/game/GameSoundSupport.h"
#include "toolkit/sound/audio/MultiAudioReference.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "game/app/BuiltInCreators.h"
#include "game/ui/SpriteSelector.h"
#include "game/play/TutorialInfoScript.h"
#include "game/camera/CameraBound.h"
#include "game/camera/CameraController.h"
#include "game/data/CameraTBL.h"
#include "game/data/EMap.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/SettingsTBL.h"
#include "game/map/LevelDesignTBL.h"
#include "game/services/RQServices.h"
#include "game/services/ServiceIds.h"
#include "game/ui/CreditsUI.h"
#include "game/ui/RichTextLocalizer.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentFolder.h"
#include "platform/device/Console.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/data/serial/CollectionSerializer.h"
#include "toolkit/data/sheet/TBLAsset.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/frame/ui/UIScriptTypes.h"

namespace RQTest {
namespace {

namespace fs = std::filesystem;
using DEZuri::EMap;
using Platform::ObjectRef;
using Platform::Scene;
using ::testing::IsEmpty;

// The pop-up renderer's button lookup: the first object whose name contains one of these.
const std::vector<std::string> c_PopUpButtonWords = {"Cancel", "Retry", "Validate", "Close"};

// Every map member the map pop-ups and the sheet rows stand for, MapMenu to VallonDesAuffes.
std::vector<EMap> Maps() {
  std::vector<EMap> maps;
  for (EMap map : RQTools::EnumMembers<EMap>())
    if (static_cast<int>(map) < static_cast<int>(EMap::Count)) maps.push_back(map);
  return maps;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every object of a tree, the root first, depth first.
std::vector<ObjectRef> TreeOf(const ObjectRef& root) {
  std::vector<ObjectRef> objects = {root};
  for (std::size_t i = 0; i < objects.size(); ++i)
    for (const ObjectRef& child : objects[i]->Children())
      objects.push_back(child);
  return objects;
}

std::vector<ObjectRef> Named(const ObjectRef& root, const std::string& name) {
  std::vector<ObjectRef> found;
  for (const ObjectRef& object : TreeOf(root))
    if (object->Name() == name) found.push_back(object);
  return found;
}

// The text ids of a localisation file: the first attribute of each Text element.
std::vector<std::string> TextIds(const std::string& xml) {
  static const std::regex element(R"re(<Text\s+id\s*=\s*"([^"]*)")re");
  std::vector<std::string> ids;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it)
    ids.push_back((*it)[1].str());
  return ids;
}

// A strip page's text id: the strip's name, "_" and two digits or more.
bool IsStripPage(const std::string& id) {
  static const std::regex page(R"re((Tutorial|GreenBin|YellowBin|GrayBin)_[0-9]{2,})re");
  return std::regex_match(id, page);
}

class ContentCheckTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    DEZuri::RegisterAll();
    m_Report = Platform::ContentFolder::Mount(c_Folder);
  }

  // The error lines since the mount that name an unknown script type or field.
  static std::vector<std::string> TypeFaults() {
    std::vector<std::string> faults;
    for (const auto& entry : Platform::Headless::ConsoleEntries()) {
      if (entry.Level != Platform::ELogLevel::Error) continue;
      const std::string& text = entry.Text;
      const bool unknownType = text.find("no script type is registered as") != std::string::npos;
      const bool fieldFault = text.find("Script type '") != std::string::npos;
      if (unknownType || fieldFault) faults.push_back(text);
    }
    return faults;
  }

  // Each file of the folder with the given ending, by resource path (or scene name).
  static std::map<std::string, fs::path> FilesEndingIn(std::string_view ending, bool sceneNames = false) {
    std::map<std::string, fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(c_Folder)) {
      const std::string relative = fs::relative(entry.path(), c_Folder).generic_string();
      if (!entry.is_regular_file() || relative.size() < ending.size() ||
          relative.compare(relative.size() - ending.size(), ending.size(), ending) != 0)
        continue;
      files.emplace(sceneNames ? Platform::ContentFile::BaseNameOf(relative)
                               : Platform::ContentFile::ResourcePathOf(relative),
                    entry.path());
    }
    return files;
  }

  static ObjectRef Build(const std::string& path) {
    const auto prefab = Platform::Resources::Load<Platform::Prefab>(path);
    if (!prefab) return {};
    return Scene::Instantiate(*prefab);
  }

  // Each interface template built and laid out on the upright phone screen (1080 x 1920) under a
  // root canvas, as the game shows it, then given to `check` with its path and removed; `prepare`
  // runs on it before its layout frame.
  using ScreenCall = std::function<void(const std::string& path, const ObjectRef& screen)>;
  static void ForEachUprightScreen(const ScreenCall& prepare, const ScreenCall& check) {
    Platform::Headless::SetScreen(c_UprightWidth, c_UprightHeight);
    ObjectRef canvas = Scene::CreateObject("Canvas");
    canvas->AddScript<Platform::UI::RectTransform>();
    canvas->AddScript<Platform::UI::Canvas>();
    for (const auto& [path, file] : FilesEndingIn(Platform::ContentFile::c_TemplateEnding)) {
      if (!path.starts_with("UI/")) continue;
      const ObjectRef screen = Build(path);
      EXPECT_TRUE(screen) << path;
      if (!screen) continue;
      if (!screen->GetScript<Platform::UI::Canvas>()) screen->SetParent(canvas, false);
      if (prepare) prepare(path, screen);
      Platform::Headless::Step(1);
      check(path, screen);
      Scene::DestroyImmediate(screen);
    }
    Scene::DestroyImmediate(canvas);
  }
  static constexpr int c_UprightWidth = 1080;
  static constexpr int c_UprightHeight = 1920;

  static std::vector<std::string> PopUpScreens() {
    std::vector<std::string> screens;
    for (const auto& [path, file] : FilesEndingIn(Platform::ContentFile::c_TemplateEnding))
      if (path.starts_with("UI/Common/") && path != "UI/Common/BlackFader" && path != "UI/Common/Empty")
        screens.push_back(path);
    return screens;
  }

  static inline const fs::path c_Folder = RQ_GAME_CONTENT;
  Platform::ContentFolder::MountReport m_Report;
};

TEST_F(ContentCheckTest, EveryFileIsTakenWithoutAnErrorLine) {
  EXPECT_GT(m_Report.Indexed, 0);
  EXPECT_EQ(m_Report.Refused, 0);
  // Each file read now, as its first load would read it.
  const Platform::ContentFolder::ReadReport read = Platform::ContentFolder::ReadAll();
  EXPECT_EQ(read.Read, m_Report.Indexed);
  EXPECT_EQ(read.Refused, 0);
  std::vector<std::string> errors;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    if (entry.Level == Platform::ELogLevel::Error) errors.push_back(entry.Text);
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(ContentCheckTest, EveryTemplateBuildsWithKnownScriptTypesAndFields) {
  const auto templates = FilesEndingIn(Platform::ContentFile::c_TemplateEnding);
  ASSERT_FALSE(templates.empty());
  for (const auto& [path, file] : templates) {
    const ObjectRef instance = Build(path);
    EXPECT_TRUE(instance) << path;
    Scene::DestroyImmediate(instance);
  }
  EXPECT_THAT(TypeFaults(), IsEmpty());
}

TEST_F(ContentCheckTest, EverySceneLoadsWithKnownScriptTypesAndFields) {
  const auto scenes = FilesEndingIn(Platform::ContentFile::c_SceneEnding, true);
  std::set<std::string> names;
  for (const auto& [name, file] : scenes)
    names.insert(name);
  EXPECT_TRUE(names.contains("Boot"));
  for (EMap map : Maps())
    EXPECT_TRUE(names.contains(RQTools::EnumName(map))) << RQTools::EnumName(map);
  // "Boot" goes last: its entry script starts the game, which loads scenes of its own.
  std::vector<std::string> order(names.begin(), names.end());
  std::stable_partition(order.begin(), order.end(), [](const std::string& name) { return name != "Boot"; });
  for (const std::string& name : order) {
    Scene::Load(name);
    Platform::Headless::Step(1);
    EXPECT_EQ(Scene::ActiveSceneName(), name);
  }
  EXPECT_THAT(TypeFaults(), IsEmpty());
}

// Each map scene is seen through its map camera, orthographic at depth -10, within at least two
// markers; Calanques holds the camera's walls on the walls' layer.
TEST_F(ContentCheckTest, EveryMapSceneCarriesItsMapCameraAndMarkers) {
  for (EMap map : Maps()) {
    const std::string name = RQTools::EnumName(map);
    SCOPED_TRACE(name);
    Scene::Load(name);
    Platform::Headless::Step(1);
    const ObjectRef camera = Scene::Find("MainCamera");
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->WorldPosition().z, -10.0f);
    ASSERT_TRUE(camera->GetScript<Platform::Camera>());
    EXPECT_TRUE(camera->GetScript<Platform::Camera>()->Orthographic());
    EXPECT_TRUE(camera->GetScript<DEZuri::CameraController>());
    std::size_t markers = 0;
    for (const ObjectRef& root : Scene::AllRootObjects())
      markers += root->GetScriptsInChildren<DEZuri::CameraBound>().size();
    EXPECT_GE(markers, 2u);
    const ObjectRef walls = Scene::Find("CameraWalls");
    EXPECT_EQ(static_cast<bool>(walls), map == EMap::Calanques);
    if (!walls) continue;
    const auto boxes = walls->GetScriptsInChildren<Platform::BoxCollider>();
    EXPECT_EQ(boxes.size(), 4u);
    for (const auto& box : boxes) EXPECT_EQ(box->GameObject()->Layer(), 12);
  }
}

TEST_F(ContentCheckTest, TheBootSceneKeepsItsCanvasWithTheEventDispatcher) {
  Scene::Load("Boot");
  Platform::Headless::Step(1);
  const ObjectRef canvas = Scene::Find("Canvas");
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->IsKeptAcrossLoads());
  EXPECT_TRUE(canvas->GetScript<Platform::UI::EventDispatcher>());
  EXPECT_TRUE(canvas->GetScript<Platform::UI::Canvas>());
  Scene::Load("MapMenu");
  Platform::Headless::Step(1);
  EXPECT_TRUE(canvas);
}

TEST_F(ContentCheckTest, TheBootSceneHoldsTheServiceStartersAndEveryIdInItsForm) {
  using DEZuri::RQService_MoPub;
  using DEZuri::ServiceIds;
  Scene::Load("Boot");
  Platform::Headless::Step(1);
  const ObjectRef services = Scene::Find("Services");
  ASSERT_TRUE(services);
  EXPECT_TRUE(services->IsKeptAcrossLoads());
  EXPECT_EQ(DEZuri::RQService_Facebook::Instance(), services->GetScript<DEZuri::RQService_Facebook>());
  const auto mopub = services->GetScript<RQService_MoPub>();
  ASSERT_TRUE(mopub);
  EXPECT_TRUE(services->GetScript<DEZuri::RQService_Ohayoo>());

  // The MoPub starter's two sets: demonstration 1, 1, 2; the maker's 1, 1, 1; each id 32 lower-case
  // hexadecimal digits.
  const std::vector<std::pair<const std::vector<std::string>*, std::size_t>> lists = {
      {&mopub->Demo_BannerAdUnits, 1}, {&mopub->Demo_InterstitialAdUnits, 1}, {&mopub->Demo_RewardedAdUnits, 2},
      {&mopub->RQ_BannerAdUnits, 1},   {&mopub->RQ_InterstitialAdUnits, 1},   {&mopub->RQ_RewardedAdUnits, 1}};
  for (const auto& [list, count] : lists) {
    EXPECT_EQ(list->size(), count);
    for (const std::string& id : *list)
      EXPECT_TRUE(ServiceIds::IsAdUnitId(id)) << id;
  }
  EXPECT_EQ(mopub->m_Setup, RQService_MoPub::ESetup::RQ);
  EXPECT_EQ(RQService_MoPub::RewardedAdUnits(), mopub->RQ_RewardedAdUnits);

  // The other ids, from their asset.
  const auto ids = Platform::Resources::Load<ServiceIds>(std::string(ServiceIds::c_ResourcePath));
  ASSERT_NE(ids, nullptr);
  for (const std::string* placement : {&ids->RewardedVideoPlacementId, &ids->InterstitialPlacementId,
                                       &ids->BannerPlacementId}) {
    EXPECT_TRUE(ServiceIds::IsPlacementId(*placement)) << *placement;
    EXPECT_EQ(placement->substr(0, 15), ids->RewardedVideoPlacementId.substr(0, 15));
  }
  EXPECT_NE(ids->RewardedVideoPlacementId, ids->InterstitialPlacementId);
  EXPECT_NE(ids->InterstitialPlacementId, ids->BannerPlacementId);
  EXPECT_TRUE(ServiceIds::IsGuid(ids->TestDeviceId));
  for (const std::string* unit : {&ids->AdMobInterstitialUnitId, &ids->AdMobRewardedVideoUnitId, &ids->AdMobBannerUnitId})
    EXPECT_TRUE(ServiceIds::IsAdMobUnitId(*unit)) << *unit;
  for (const std::string* id : {&ids->OhayooOpenUserId, &ids->OhayooBannerAdUnit, &ids->OhayooInterstitialAdUnit,
                                &ids->OhayooRewardedAdUnit})
    EXPECT_FALSE(id->empty());
}

TEST_F(ContentCheckTest, PopUpButtonWordsNameOnlyActiveButtons) {
  const std::vector<std::string> screens = PopUpScreens();
  ASSERT_FALSE(screens.empty());
  for (const std::string& path : screens) {
    const ObjectRef screen = Build(path);
    ASSERT_TRUE(screen) << path;
    EXPECT_EQ(Named(screen, "PopUpText").size(), 1u) << path;
    for (const ObjectRef& text : Named(screen, "PopUpText"))
      EXPECT_TRUE(text->GetScript<Platform::UI::RichText>()) << path;
    for (const ObjectRef& object : TreeOf(screen)) {
      for (const std::string& word : c_PopUpButtonWords) {
        if (object->Name().find(word) == std::string::npos) continue;
        EXPECT_TRUE(object->GetScript<Platform::UI::Button>()) << path << ": " << object->Name();
        EXPECT_TRUE(object->ActiveInHierarchy()) << path << ": " << object->Name();
      }
    }
    Scene::DestroyImmediate(screen);
  }
}

// The settings screens' button rules are name tests ("contains"): only the named buttons may hold
// "Sound", "Close" or "Credits", and the looked-up parts are there.
TEST_F(ContentCheckTest, TheSettingsScreensCarryTheirNamedPartsAndNoOtherRuleWords) {
  struct Screen {
    std::string path;
    std::vector<std::string> parts;
    std::vector<std::string> ruleButtons;
  };
  for (const Screen& s : {Screen{"UI/Menu/Settings",
                                 {"SoundOn", "SoundOff", "HighPerf", "LowPerf", "LanguageContainer", "ResetProgression",
                                  "ResetMainSave", "PullData"},
                                 {"SoundOn", "SoundOff", "CloseButton", "CreditsButton"}},
                          Screen{"UI/Menu/AirportSettings",
                                 {"HighPerf", "LowPerf", "LanguageContainer", "ResetProgression", "PullData", "GreenBin"},
                                 {"CloseButton", "CreditsButton"}}}) {
    const ObjectRef screen = Build(s.path);
    ASSERT_TRUE(screen) << s.path;
    for (const std::string& part : s.parts) EXPECT_EQ(Named(screen, part).size(), 1u) << s.path << ": " << part;
    for (const std::string& name : {std::string("HighPerf"), std::string("LowPerf")})
      for (const ObjectRef& image : Named(screen, name))
        EXPECT_TRUE(image->GetScript<Platform::UI::Image>()) << s.path << ": " << name;
    for (const ObjectRef& object : TreeOf(screen)) {
      for (const char* word : {"Sound", "Close", "Credits"}) {
        if (object->Name().find(word) == std::string::npos) continue;
        EXPECT_NE(std::find(s.ruleButtons.begin(), s.ruleButtons.end(), object->Name()), s.ruleButtons.end())
            << s.path << ": " << object->Name();
        EXPECT_TRUE(object->GetScript<Platform::UI::Button>()) << s.path << ": " << object->Name();
      }
    }
    Scene::DestroyImmediate(screen);
  }
}

TEST_F(ContentCheckTest, EachMapPopUpHoldsEveryMapOnceAsAButton) {
  for (const std::string path : {"UI/Common/MapEndPopUp", "UI/Common/MapUnlockPopUp"}) {
    const ObjectRef screen = Build(path);
    ASSERT_TRUE(screen) << path;
    for (EMap map : Maps()) {
      const std::vector<ObjectRef> found = Named(screen, RQTools::EnumName(map));
      ASSERT_EQ(found.size(), 1u) << path << ": " << RQTools::EnumName(map);
      EXPECT_TRUE(found[0]->GetScript<Platform::UI::Button>()) << path << ": " << RQTools::EnumName(map);
      if (path == std::string("UI/Common/MapEndPopUp")) {
        const ObjectRef filler = found[0]->FindChild("Filler");
        ASSERT_TRUE(filler) << RQTools::EnumName(map);
        EXPECT_TRUE(filler->GetScript<Platform::UI::Image>()) << RQTools::EnumName(map);
      }
    }
    Scene::DestroyImmediate(screen);
  }
  const ObjectRef end = Build("UI/Common/MapEndPopUp");
  EXPECT_EQ(Named(end, "Actors").size(), 1u);
  EXPECT_EQ(Named(end, "availableMaps").size(), 1u);
}

TEST_F(ContentCheckTest, TheRateAndLockedScreensCarryTheirNamedParts) {
  const ObjectRef rate = Build("UI/Common/RateGamePopUp");
  ASSERT_TRUE(rate);
  std::size_t stars = 0;
  for (const ObjectRef& object : TreeOf(rate))
    if (object->Name().starts_with("Star") && object->Name() != "Stars") ++stars;
  EXPECT_EQ(stars, 5u);
  for (int i = 0; i < 5; ++i) {
    const std::vector<ObjectRef> star = Named(rate, "Star" + std::to_string(i));
    ASSERT_EQ(star.size(), 1u) << i;
    EXPECT_TRUE(star[0]->GetScript<Platform::UI::Image>()) << i;
    EXPECT_TRUE(star[0]->GetScript<Platform::UI::Button>()) << i;
  }
  const ObjectRef locked = Build("UI/Common/LockedMap");
  ASSERT_TRUE(locked);
  for (const std::string name : {"CharactersText", "GesturesText"}) {
    const std::vector<ObjectRef> text = Named(locked, name);
    ASSERT_EQ(text.size(), 1u) << name;
    EXPECT_TRUE(text[0]->GetScript<Platform::UI::RichText>()) << name;
  }
  const ObjectRef fader = Build("UI/Common/BlackFader");
  ASSERT_TRUE(fader);
  ASSERT_TRUE(fader->FindChild("Fader"));
  EXPECT_TRUE(fader->FindChild("Fader")->GetScript<Platform::UI::Image>());
}

TEST_F(ContentCheckTest, OnTheMainMenuOnlyThePlayButtonSaysPlay) {
  const ObjectRef menu = Build("UI/Menu/MainMenu");
  ASSERT_TRUE(menu);
  std::vector<std::string> play;
  for (const ObjectRef& object : TreeOf(menu))
    if (object->Name().find("Play") != std::string::npos) play.push_back(object->Name());
  EXPECT_THAT(play, ::testing::ElementsAre("PlayButton"));
  ASSERT_EQ(Named(menu, "PlayButton").size(), 1u);
  EXPECT_TRUE(Named(menu, "PlayButton")[0]->GetScript<Platform::UI::Button>());
  // The level carousel: a text child with its localiser, and arrows whose parent is "Level".
  const std::vector<ObjectRef> level = Named(menu, "Level");
  ASSERT_EQ(level.size(), 1u);
  const ObjectRef text = level[0]->Child(0);
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->GetScript<Platform::UI::RichText>());
  EXPECT_TRUE(text->GetScript<DEZuri::RichTextLocalizer>());
  for (const std::string arrow : {"PrevButton", "NextButton"}) {
    const ObjectRef button = level[0]->FindChild(arrow);
    ASSERT_TRUE(button) << arrow;
    EXPECT_TRUE(button->GetScript<Platform::UI::Button>()) << arrow;
  }
  const ObjectRef game = Build("UI/Game/Game");
  ASSERT_TRUE(game);
  for (const ObjectRef& object : TreeOf(game))
    EXPECT_EQ(object->Name().find("Back"), std::string::npos) << object->Name();
}

TEST_F(ContentCheckTest, BothLanguagesHoldTheSameIdsAndEveryIdInUse) {
  const std::vector<std::string> english = TextIds(ReadFile(c_Folder / "Localization/English.xml"));
  const std::vector<std::string> french = TextIds(ReadFile(c_Folder / "Localization/French.xml"));
  const std::set<std::string> englishIds(english.begin(), english.end());
  const std::set<std::string> frenchIds(french.begin(), french.end());
  EXPECT_EQ(englishIds.size(), english.size()) << "an id repeated in English";
  EXPECT_EQ(frenchIds.size(), french.size()) << "an id repeated in French";
  // A strip's pages are counted per language (StripPagesRunFromTheFirstWithoutAGap).
  const auto withoutStripPages = [](std::set<std::string> ids) {
    std::erase_if(ids, IsStripPage);
    return ids;
  };
  EXPECT_EQ(withoutStripPages(englishIds), withoutStripPages(frenchIds));

  std::set<std::string> used = {"ResetMap",
                                "LockedMap",
                                "RateGame",
                                "LowRate",
                                "CheatingIsNotPlaying",
                                "AirportVoucher",
                                "ResetSave",
                                "CompleteTheAd",
                                "WatchAdToUnlockSolution",
                                "WatchAdToUnlockClue",
                                "ClueAdFails_NoInternet",
                                "ClueAdFails_Other",
                                "LevelUnlocked",
                                "LastClue"};
  for (const std::string end : {"YouFoundThemAll", "YouFoundThemAll_Tutorial"})
    for (const std::string suffix : {"", "_Airport", "_Reset"})
      used.insert(end + suffix);
  for (EMap map : Maps()) {
    used.insert(RQTools::EnumName(map));
    if (map != EMap::MapMenu) used.insert("Map_" + RQTools::EnumName(map));
  }
  // The ids the screens' localisers name.
  for (const auto& [path, file] : FilesEndingIn(Platform::ContentFile::c_TemplateEnding)) {
    const ObjectRef instance = Build(path);
    for (const ObjectRef& object : TreeOf(instance))
      for (const auto& localizer : object->GetScripts<DEZuri::RichTextLocalizer>())
        if (!localizer->OverridenTextId().empty()) used.insert(localizer->OverridenTextId());
    Scene::DestroyImmediate(instance);
  }
  for (const std::string& id : used)
    EXPECT_TRUE(englishIds.contains(id)) << id;
  EXPECT_NE(ReadFile(c_Folder / "Localization/English.xml").find("{0}"), std::string::npos);
}

TEST_F(ContentCheckTest, StripPagesRunFromTheFirstWithoutAGap) {
  for (const char* language : {"English", "French"}) {
    const std::vector<std::string> ids =
        TextIds(ReadFile(c_Folder / ("Localization/" + std::string(language) + ".xml")));
    const std::set<std::string> known(ids.begin(), ids.end());
    for (const std::string strip : {"Tutorial", "GreenBin", "YellowBin", "GrayBin"}) {
      SCOPED_TRACE(std::string(language) + " " + strip);
      int pages = 0;
      while (known.contains(strip + (pages < 10 ? "_0" : "_") + std::to_string(pages))) ++pages;
      EXPECT_GE(pages, 1);
      for (const std::string& id : ids) {
        if (id.starts_with(strip + "_") && IsStripPage(id)) {
          EXPECT_LT(std::stoi(id.substr(strip.size() + 1)), pages) << id << " comes after a missing page";
        }
      }
    }
  }
}

TEST_F(ContentCheckTest, ThePlayScreenAndTheStripsHoldTheirNamedObjects) {
  const ObjectRef play = Build("UI/Game/Play");
  ASSERT_TRUE(play);
  std::vector<std::string> reload;
  for (const ObjectRef& object : TreeOf(play)) {
    const std::string& name = object->Name();
    EXPECT_EQ(name.find("Pause"), std::string::npos) << name;
    EXPECT_EQ(name.find("Exit"), std::string::npos) << name;
    if (name.find("Reload") != std::string::npos) reload.push_back(name);
  }
  ASSERT_EQ(reload, std::vector<std::string>{"Reload"});
  EXPECT_TRUE(Named(play, "Reload")[0]->GetScript<Platform::UI::Button>());
  ASSERT_EQ(Named(play, "TutorialInfo").size(), 1u);
  EXPECT_TRUE(Named(play, "TutorialInfo")[0]->GetScript<Platform::UI::Button>());
  bool infoScript = false;
  for (const ObjectRef& object : TreeOf(play)) infoScript = infoScript || object->GetScript<DEZuri::TutorialInfoScript>();
  EXPECT_TRUE(infoScript);

  const std::vector<std::string> english = TextIds(ReadFile(c_Folder / "Localization/English.xml"));
  for (const std::string strip : {"Tutorial", "GreenBin", "YellowBin", "GrayBin"}) {
    SCOPED_TRACE(strip);
    const ObjectRef root = Build("UI/Game/" + strip);
    ASSERT_TRUE(root);
    for (const std::string button : {"Prev", "Next", "Ok"}) {
      ASSERT_EQ(Named(root, button).size(), 1u) << button;
      EXPECT_TRUE(Named(root, button)[0]->GetScript<Platform::UI::Button>()) << button;
    }
    ASSERT_EQ(Named(root, "Text").size(), 1u);
    EXPECT_TRUE(Named(root, "Text")[0]->GetScript<Platform::UI::RichText>());
    ASSERT_EQ(Named(root, "Image").size(), 1u);
    const auto selector = Named(root, "Image")[0]->GetScript<DEZuri::SpriteSelector>();
    ASSERT_TRUE(selector);
    const auto pages = std::count_if(english.begin(), english.end(), [&strip](const std::string& id) {
      return id.starts_with(strip + "_") && IsStripPage(id);
    });
    EXPECT_EQ(static_cast<std::ptrdiff_t>(selector->Sprites().size()), pages) << "one sprite per page";
    const bool gray = strip == "GrayBin";
    EXPECT_EQ(Named(root, "StoreButtons").size(), gray ? 1u : 0u);
    EXPECT_EQ(Named(root, "Youtube").size(), gray ? 1u : 0u);
    if (!gray) continue;
    const ObjectRef stores = Named(root, "StoreButtons")[0];
    for (const std::string button : {"GooglePlay", "AppStore"}) {
      ASSERT_EQ(Named(stores, button).size(), 1u) << button;
      EXPECT_TRUE(Named(stores, button)[0]->GetScript<Platform::UI::Button>()) << button;
    }
  }
}

// Every character of a map has a name and at least one clue, every gesture type present at least one
// clue, in both languages (the English ids are checked; both files hold the same ids).
TEST_F(ContentCheckTest, EveryCharacterHasANameAndCluesAndEveryPresentGestureClues) {
  const std::vector<std::string> english = TextIds(ReadFile(c_Folder / "Localization/English.xml"));
  const std::set<std::string> ids(english.begin(), english.end());
  for (EMap map : Maps()) {
    const std::string name = RQTools::EnumName(map);
    SCOPED_TRACE(name);
    Scene::Load(name);
    Platform::Headless::Step(1);
    for (const ObjectRef& root : Scene::AllRootObjects()) {
      for (const auto& character : root->GetScriptsInChildren<DEZuri::InteractiveObjective>(true)) {
        const std::string object = character->GameObject()->Name();
        EXPECT_TRUE(ids.contains("Character_" + DEZuri::GameplayBar::ComputeHeaderName(object))) << object;
        EXPECT_TRUE(ids.contains(name + "_" + object + "_0")) << object;
      }
      for (const auto& gesture : root->GetScriptsInChildren<DEZuri::InteractiveEcoCitizenGesture>(true))
        EXPECT_TRUE(ids.contains("Gesture_" + RQTools::EnumName(gesture->Gesture()) + "_0")) << gesture->GameObject()->Name();
    }
  }
}

TEST_F(ContentCheckTest, TheSheetDataGivesEveryMapARowAndTheRateRule) {
  ASSERT_TRUE(Platform::Resources::Load<RQTools::TBLAsset>(std::string(RQTools::TBLAsset::c_ResourcePath)));
  for (EMap map : Maps())
    EXPECT_TRUE(DEZuri::LevelDesignTBL::GetLevel(map)) << RQTools::EnumName(map);
  const auto monetization = DEZuri::MonetizationTBL::Instance();
  ASSERT_TRUE(monetization);
  EXPECT_EQ(monetization->RateGameDefaultValue, 4);
  EXPECT_EQ(monetization->RateGameStoreThreshold, 4);
  EXPECT_FALSE(monetization->RateGameFrequency.empty());
  const auto settings = DEZuri::SettingsTBL::Instance();
  ASSERT_TRUE(settings);
  EXPECT_GT(settings->AirportVoucherUnlockCount, 0);
  EXPECT_EQ(settings->FillerColorFirstPlay.size(), 4u);
  EXPECT_EQ(settings->FillerColorReplay.size(), 4u);
  const auto camera = DEZuri::CameraTBL::Instance();
  EXPECT_EQ(camera->OrthoSizeMinGap, 0.5f);
  EXPECT_EQ(camera->MoveToMinTime, 0.3f);
  EXPECT_EQ(camera->SnifferMoveMus.size(), 2u);
}

TEST_F(ContentCheckTest, TheCreditsResourcesAreArraysWithKnownIdsALineBreakAMailAndAWebLink) {
  const std::vector<std::string> english = TextIds(ReadFile(c_Folder / "Localization/English.xml"));
  const std::set<std::string> englishIds(english.begin(), english.end());
  const auto localizedIdKnown = [&englishIds](const RQTools::ValueTable& table, const char* key) {
    const RQTools::Value* localize = table.Find(RQTools::Value(std::string("Localize")));
    const RQTools::Value* text = table.Find(RQTools::Value(std::string(key)));
    if (localize == nullptr || !localize->Is<bool>() || !localize->As<bool>() || text == nullptr) return;
    EXPECT_TRUE(englishIds.contains(text->AsString())) << text->AsString();
  };
  for (const char* name : {"Credits", "Partners"}) {
    SCOPED_TRACE(name);
    const std::string text = ReadFile(c_Folder / "Localization/Credits" / (std::string(name) + ".json"));
    const auto entries = RQTools::CollectionSerializer::ArrayListFromJson(text);
    ASSERT_TRUE(entries);
    EXPECT_FALSE(entries->Empty());
    for (const RQTools::Value& entry : *entries) {
      ASSERT_TRUE(entry.Is<RQTools::ValueTable>());
      localizedIdKnown(*entry.AsTable(), "Company");
      const RQTools::Value* details = entry.AsTable()->Find(RQTools::Value(std::string("Details")));
      if (details == nullptr) continue;
      for (const RQTools::Value& detail : *details->AsList()) localizedIdKnown(*detail.AsTable(), "Title");
    }
    EXPECT_NE(text.find('$'), std::string::npos);
    EXPECT_NE(text.find("https://"), std::string::npos);
  }
  EXPECT_NE(ReadFile(c_Folder / "Localization/Credits/Credits.json").find("mailto:"), std::string::npos);
}

// Every shipped text that holds a link is a raycast target, so that a click on the link reaches the
// text's link handler rather than what lies under it (the credits' scroll view). Checked on what the
// player is shown: each template as built in both languages (its localisers applied), the credits
// screen with each of its two lists, and every pop-up's text, which the pop-up service fills at run time.
TEST_F(ContentCheckTest, EveryTextThatHoldsALinkIsARaycastTarget) {
  // The texts of the tree that hold a link but are no raycast target; `linked` counts the linked ones.
  const auto untargeted = [](const ObjectRef& root, std::size_t& linked) {
    std::vector<std::string> faults;
    for (const ObjectRef& object : TreeOf(root)) {
      for (const auto& text : object->GetScripts<Platform::UI::RichText>()) {
        if (text->Links().empty()) continue;
        ++linked;
        if (!text->RaycastTarget()) faults.push_back(text->GetText());
      }
    }
    return faults;
  };
  for (const char* language : {"English", "French"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(RQTools::Localization::LoadLanguage(language));
    for (const auto& [path, file] : FilesEndingIn(Platform::ContentFile::c_TemplateEnding)) {
      const ObjectRef instance = Build(path);
      ASSERT_TRUE(instance) << path;
      std::size_t linked = 0;
      EXPECT_THAT(untargeted(instance, linked), IsEmpty()) << path;
      Scene::DestroyImmediate(instance);
    }
    for (const bool partners : {false, true}) {
      const ObjectRef credits = Build("UI/Menu/Credits");
      ASSERT_TRUE(credits);
      ASSERT_EQ(Named(credits, "CreditsUI").size(), 1u);
      const auto ui = Named(credits, "CreditsUI")[0]->GetScript<DEZuri::CreditsUI>();
      ASSERT_TRUE(ui);
      ui->PartnersOnly = partners;
      ui->CreateUI();
      std::size_t linked = 0;
      EXPECT_THAT(untargeted(credits, linked), IsEmpty()) << (partners ? "partners" : "credits");
      EXPECT_GT(linked, 0u) << (partners ? "partners" : "credits") << ": the shipped list holds a link";
      Scene::DestroyImmediate(credits);
    }
  }
  for (const std::string& path : PopUpScreens()) {
    const ObjectRef screen = Build(path);
    ASSERT_TRUE(screen) << path;
    for (const ObjectRef& text : Named(screen, "PopUpText")) {
      const auto rich = text->GetScript<Platform::UI::RichText>();
      ASSERT_TRUE(rich) << path;
      EXPECT_TRUE(rich->RaycastTarget()) << path;
    }
    Scene::DestroyImmediate(screen);
  }
}

// The credits screen: the view with its list parts and templates, the scroll view over "Content",
// and the close button outside the view. The information screen: one button per rule, the strips
// named exactly after their states. Only the rule buttons hold the rule words.
TEST_F(ContentCheckTest, TheCreditsAndInfoScreensCarryTheirNamedPartsAndNoOtherRuleWords) {
  const ObjectRef credits = Build("UI/Menu/Credits");
  ASSERT_TRUE(credits);
  const std::vector<ObjectRef> view = Named(credits, "CreditsUI");
  ASSERT_EQ(view.size(), 1u);
  EXPECT_TRUE(view[0]->GetScript<DEZuri::CreditsUI>());
  for (const std::string part : {"ProceduralView", "Scroll View", "Content", "Templates", "CloseButton"})
    EXPECT_EQ(Named(credits, part).size(), 1u) << part;
  const std::vector<ObjectRef> scroll = Named(view[0], "Scroll View");
  ASSERT_EQ(scroll.size(), 1u);
  ASSERT_TRUE(scroll[0]->GetScript<Platform::UI::ScrollRect>());
  EXPECT_EQ(scroll[0]->GetScript<Platform::UI::ScrollRect>()->Content(), Named(credits, "Content")[0]);
  const ObjectRef templates = Named(view[0], "Templates")[0];
  EXPECT_FALSE(templates->ActiveSelf());
  for (const std::string text : {"Title", "SubTitle", "Property", "Category"}) {
    ASSERT_TRUE(templates->FindChild(text)) << text;
    EXPECT_TRUE(templates->FindChild(text)->GetScript<Platform::UI::RichText>()) << text;
  }
  for (const std::string part : {"Space", "Button", "Toggle"}) EXPECT_TRUE(templates->FindChild(part)) << part;
  EXPECT_TRUE(Named(view[0], "CloseButton").empty()) << "Close is the screen's, outside the view";

  const ObjectRef info = Build("UI/Menu/Info");
  ASSERT_TRUE(info);
  const std::vector<std::string> infoButtons = {"CloseButton", "PartnersButton", "CheatingButton", "PullDataButton",
                                                "Tutorial",    "GreenBin",       "YellowBin",      "GrayBin"};
  for (const std::string& button : infoButtons) {
    const std::vector<ObjectRef> found = Named(info, button);
    ASSERT_EQ(found.size(), 1u) << button;
    EXPECT_TRUE(found[0]->GetScript<Platform::UI::Button>()) << button;
  }

  struct Screen {
    ObjectRef root;
    std::vector<std::string> words;
    std::vector<std::string> ruleButtons;
  };
  for (const Screen& screen :
       {Screen{credits, {"Sound", "Close", "Credits"}, {"CloseButton"}},
        Screen{info, {"Sound", "Close", "Credits", "Partners", "Cheating", "PullData"}, infoButtons}}) {
    for (const ObjectRef& object : TreeOf(screen.root)) {
      const std::string& name = object->Name();
      const bool rule = std::find(screen.ruleButtons.begin(), screen.ruleButtons.end(), name) != screen.ruleButtons.end();
      if (!rule && RQTools::EnumParse<DEZuri::EGameState>(name)) ADD_FAILURE() << name << " names a game state";
      // The screen's root and the view are no buttons: their names meet no button rule.
      if (rule || object == screen.root || object == view[0]) continue;
      for (const std::string& word : screen.words)
        EXPECT_EQ(name.find(word), std::string::npos) << name << " holds " << word;
    }
  }
  Scene::DestroyImmediate(credits);
  Scene::DestroyImmediate(info);
}

namespace RQTest {
namespace {

// The map scenes' objects: every objective is named "Objective_" + a name unique in its map, carries
// its HitableObject before its interactive scripts and a sprite renderer with a sprite; each effect
// template's root carries an FxPlayer and a particle system of 1 s below it; each game manager names
// the gameplay canvas.
TEST_F(ContentCheckTest, MapObjectsFollowTheSceneRules) {
  for (EMap map : Maps()) {
    const std::string name = RQTools::EnumName(map);
    SCOPED_TRACE(name);
    Scene::Load(name);
    Platform::Headless::Step(1);
    std::set<std::string> names;
    for (const ObjectRef& root : Scene::RootObjects()) {
      if (const auto manager = root->GetScript<DEZuri::GameManager>()) {
        EXPECT_EQ(manager->m_GameCanvas, "UI/Game/GameCanvas");
      }
      for (const ObjectRef& object : TreeOf(root)) {
        const auto scripts = object->Scripts();
        const auto first = [&scripts](auto test) {
          for (std::size_t i = 0; i < scripts.size(); ++i)
            if (test(scripts[i].Get())) return static_cast<int>(i);
          return -1;
        };
        const int hitable = first([](const Platform::Script* s) { return dynamic_cast<const DEZuri::HitableObject*>(s); });
        const int interactive =
            first([](const Platform::Script* s) { return dynamic_cast<const DEZuri::InteractiveObject*>(s); });
        if (interactive >= 0 && hitable >= 0) {
          EXPECT_LT(hitable, interactive) << object->Name();
        }
        if (!object->GetScript<DEZuri::InteractiveBaseObjective>()) continue;
        EXPECT_TRUE(object->Name().starts_with("Objective_")) << object->Name();
        EXPECT_TRUE(names.insert(object->Name()).second) << object->Name();
        EXPECT_EQ(hitable, 0) << object->Name() << ": its HitableObject first";
        const auto renderer = object->GetScript<Platform::SpriteRenderer>();
        EXPECT_TRUE(renderer && renderer->GetSprite()) << object->Name();
      }
    }
  }
  for (DEZuri::EFx fx : RQTools::EnumMembers<DEZuri::EFx>()) {
    if (fx == DEZuri::EFx::Count) continue;
    const ObjectRef effect = Build("Game/FX/" + RQTools::EnumName(fx));
    ASSERT_TRUE(effect) << RQTools::EnumName(fx);
    EXPECT_TRUE(effect->GetScript<DEZuri::FxPlayer>());
    const auto systems = effect->GetScriptsInChildren<Platform::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    EXPECT_EQ(systems.front()->Duration(), 1.0f);
  }
  EXPECT_THAT(TypeFaults(), IsEmpty());
}

TEST_F(ContentCheckTest, TheSheetsGiveTheShippedLevelDesignAndSettings) {
  const auto settings = DEZuri::SettingsTBL::Instance();
  EXPECT_EQ(settings->ColliderSizeMin, 1.0f);
  EXPECT_EQ(settings->BinSoundMaxTime, 3.0f);
  EXPECT_EQ(settings->AirportVoucherUnlockCount, 1);
  for (const std::string& url : {settings->VeloraUrl_GooglePlay, settings->VeloraUrl_AppStore,
                                 settings->VeloraUrl_Youtube, settings->AirportVoucherUrl})
    EXPECT_TRUE(url.starts_with("https://")) << url;
  EXPECT_TRUE(DEZuri::LevelDesignTBL::IsTutorial(EMap::Basilique));
  const auto calanques = DEZuri::LevelDesignTBL::GetLevel(EMap::Calanques);
  ASSERT_TRUE(calanques);
  EXPECT_EQ(calanques->UnlockCharacterCount + calanques->UnlockGestureCount, 0);
  EXPECT_TRUE(calanques->ColliderConstrain && calanques->DisplayGestureStrips && calanques->DisplayRandomInteractiveFX);
  EXPECT_EQ(calanques->SnifferMoveCount, 3);
  EXPECT_EQ(DEZuri::LevelDesignTBL::GetLevel(EMap::VieuxPort)->UnlockCharacterCount, 2);
  EXPECT_EQ(DEZuri::LevelDesignTBL::GetLevel(EMap::VieuxPort)->UnlockGestureCount, 1);
  EXPECT_TRUE(DEZuri::LevelDesignTBL::GetLevel(EMap::Airport)->DisplayAirportVoucher);
}

}  // namespace
}  // namespace RQTest

// Every key of the sound catalogue but the Count ones finds its clip in the content, each variant of
// a randomised one too; the effects are short, the music longer.
TEST_F(ContentCheckTest, EverySoundOfTheCatalogueHasItsClip) {
  const std::shared_ptr<RQTools::SoundManager> sound = ::RQTest::StartGameSound(false);
  std::vector<std::string> missing;
  const auto check = [&](const std::string& path, bool music) {
    const auto clip = sound->LoadClip(path);
    if (!clip)
      missing.push_back(path);
    else if (music ? clip->Length() < 3.0f : clip->Length() >= 3.0f)
      missing.push_back(path + " (length)");
  };
  const auto checkAll = [&]<typename E>(const std::string& basePath, E, bool music) {
    for (const E member : RQTools::EnumMembers<E>()) {
      if (member == E::Count) continue;
      const std::shared_ptr<RQTools::AudioReference> reference = sound->GetAudioReference(RQTools::Value(member));
      if (const auto* multi = dynamic_cast<const RQTools::MultiAudioReference*>(reference.get())) {
        for (const auto& variant : multi->ClipReferences()) check(variant->ClipPath(), music);
      } else {
        check(basePath + RQTools::EnumName(member), music);
      }
    }
  };
  checkAll(std::string(DEZuri::SoundPlayer::c_Objectives), DEZuri::EObjectiveSound::Count, false);
  checkAll(std::string(DEZuri::SoundPlayer::c_Objectives), DEZuri::ECharacterSound::Count, false);
  checkAll(std::string(DEZuri::SoundPlayer::c_Feedbacks), DEZuri::EFeedbackSound::Count, false);
  checkAll(std::string(DEZuri::SoundPlayer::c_EcoCitizenGestures), DEZuri::EEcoCitizenGesture::Count, false);
  checkAll(std::string(DEZuri::SoundPlayer::c_EcoCitizenGestures), DEZuri::EBinSound::Count, false);
  checkAll(std::string(DEZuri::SoundPlayer::c_MenuPath), DEZuri::EMenuSound::Count, false);
  checkAll(std::string(DEZuri::SoundPlayer::c_MusicPath), DEZuri::EMusic::Count, true);
  EXPECT_THAT(missing, IsEmpty());
}

// Every map of the LevelDesign sheet, as shipped, is a scene of the content.
TEST_F(ContentCheckTest, EveryMapOfTheLevelDesignSheetHasAScene) {
  const auto rows = RQTools::TBL::GetSheet<DEZuri::LevelDesignTBL>(DEZuri::LevelDesignTBL::c_SheetName);
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows)
    EXPECT_TRUE(Platform::SceneRegistry::IsRegistered(RQTools::EnumName(row->Map))) << RQTools::EnumName(row->Map);
}

// The map menu holds an icon per playable map with every part its selector reads, the scripts in
// content's order, and one zone selector; nothing of them is reported missing.
TEST_F(ContentCheckTest, TheMapMenuHoldsAnIconPerMapWithItsChildrenAndOneZone) {
  Platform::Headless::ClearConsole();
  Scene::Load("MapMenu");
  Platform::Headless::Step(1);
  std::map<EMap, int> icons;
  int zones = 0;
  for (const ObjectRef& root : Scene::RootObjects()) {
    for (const ObjectRef& object : TreeOf(root)) {
      const auto selector = object->GetScript<DEZuri::InteractiveMapSelector>();
      if (!selector) continue;
      const std::string map = RQTools::EnumName(selector->Map());
      SCOPED_TRACE(object->Name());
      const auto scripts = object->Scripts();
      ASSERT_GE(scripts.size(), 4u);
      EXPECT_TRUE(dynamic_cast<const DEZuri::MapActivator*>(scripts[0].Get())) << "shown by the level design";
      EXPECT_TRUE(dynamic_cast<const DEZuri::HitableObject*>(scripts[1].Get())) << "tappable";
      EXPECT_TRUE(object->GetScript<Platform::SpriteRenderer>());
      if (!object->GetScript<DEZuri::KeepInScreen>()) {
        ++zones;
        EXPECT_TRUE(object->Name().starts_with("MapZone_")) << map;
        continue;
      }
      ++icons[selector->Map()];
      EXPECT_EQ(object->Name(), "MapIcon_" + map);
      for (const char* child : {"Locked", "Play"}) EXPECT_EQ(Named(object, child).size(), 1u) << child;
      const auto progression = Named(object, "Progression");
      ASSERT_EQ(progression.size(), 1u);
      for (const char* kind : {"CharactersObjectives", "EcoCitizenObjectives"}) {
        const auto parts = Named(progression[0], kind);
        ASSERT_EQ(parts.size(), 1u) << kind;
        const auto text = Named(parts[0], "Text");
        ASSERT_EQ(text.size(), 1u) << kind;
        EXPECT_TRUE(text[0]->GetScript<Platform::UI::RichText>()) << kind;
      }
      const auto time = Named(progression[0], "Time");
      ASSERT_EQ(time.size(), 1u);
      EXPECT_TRUE(time[0]->GetScript<Platform::UI::RichText>());
      const auto filler = Named(object, "Filler");
      ASSERT_EQ(filler.size(), 1u);
      EXPECT_TRUE(filler[0]->GetScript<DEZuri::Filler>());
      const auto renderer = filler[0]->GetScript<Platform::SpriteRenderer>();
      ASSERT_TRUE(renderer && renderer->SharedMaterial());
      EXPECT_TRUE(renderer->SharedMaterial()->HasFloat("_AlphaTest"));
    }
  }
  for (EMap map : Maps()) {
    if (map != EMap::MapMenu) {
      EXPECT_EQ(icons[map], 1) << RQTools::EnumName(map);
    }
  }
  EXPECT_EQ(zones, 1);
  for (const std::string& line : Messages("Error"))
    EXPECT_EQ(line.find("InteractiveMapSelector."), std::string::npos) << line;
}

// The pictures: every sprite names its own picture, "Pictures/" + its path, which decodes at most at the
// sprite's size; every PNG is some sprite's picture; the whole set stays small.
TEST_F(ContentCheckTest, EverySpriteHasAPictureOfItsOwnAndEveryPictureASprite) {
  std::set<std::string> named;
  int sprites = 0;
  for (const auto& [path, file] : FilesEndingIn(Platform::ContentFile::c_AssetEnding)) {
    const auto sprite = Platform::Resources::Load<Platform::UI::Sprite>(path);
    if (!sprite) continue;
    SCOPED_TRACE(path);
    ++sprites;
    EXPECT_EQ(sprite->TexturePath(), "Pictures/" + path);
    named.insert(sprite->TexturePath());
    const auto texture = sprite->Texture();
    EXPECT_TRUE(texture);
    if (!texture) continue;
    EXPECT_GT(texture->Width(), 0);
    EXPECT_GT(texture->Height(), 0);
    EXPECT_LE(static_cast<float>(texture->Width()), sprite->Size().x);
    EXPECT_LE(static_cast<float>(texture->Height()), sprite->Size().y);
  }
  EXPECT_GE(sprites, 38);
  std::uintmax_t bytes = 0;
  const auto pictures = FilesEndingIn(Platform::ContentFile::c_PictureEnding);
  for (const auto& [path, file] : pictures) {
    EXPECT_TRUE(named.contains(path)) << file << " is no sprite's picture";
    bytes += fs::file_size(file);
  }
  EXPECT_EQ(pictures.size(), named.size());
  EXPECT_LT(bytes, 2u * 1024u * 1024u) << "the pictures together";
  std::vector<std::string> errors;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    if (entry.Level == Platform::ELogLevel::Error) errors.push_back(entry.Text);
  EXPECT_THAT(errors, IsEmpty());
}

// The interface's panels and buttons show pictures: every button and every "Panel" of each screen
// has a sprite with a picture, and a button with no text of its own shows a picture that no labelled
// button shows (the word or mark it needs is on the picture).
TEST_F(ContentCheckTest, EveryInterfacePanelAndButtonShowsAPicture) {
  const auto labelled = [](const ObjectRef& object) {
    for (const ObjectRef& part : TreeOf(object))
      if (part->GetScript<Platform::UI::Text>() || part->GetScript<Platform::UI::RichText>()) return true;
    return false;
  };
  std::set<const Platform::UI::Sprite*> labelledSprites;
  std::vector<std::pair<std::string, const Platform::UI::Sprite*>> unlabelled;
  int shown = 0;
  for (const auto& [path, file] : FilesEndingIn(Platform::ContentFile::c_TemplateEnding)) {
    const ObjectRef screen = Build(path);
    ASSERT_TRUE(screen) << path;
    for (const ObjectRef& object : TreeOf(screen)) {
      const bool button = object->GetScript<Platform::UI::Button>() || object->GetScript<Platform::UI::Toggle>();
      if (!button && object->Name() != "Panel") continue;
      const std::string what = path + ": " + object->Name();
      const auto image = object->GetScript<Platform::UI::Image>();
      ASSERT_TRUE(image) << what;
      const std::shared_ptr<const Platform::UI::Sprite>& sprite = image->GetSprite();
      EXPECT_TRUE(sprite && sprite->Texture()) << what << " shows no picture";
      if (!sprite) continue;
      ++shown;
      if (!button) continue;
      if (labelled(object))
        labelledSprites.insert(sprite.get());
      else
        unlabelled.emplace_back(what, sprite.get());
    }
    Scene::DestroyImmediate(screen);
  }
  EXPECT_GE(shown, 100);
  for (const auto& [what, sprite] : unlabelled)
    EXPECT_FALSE(labelledSprites.contains(sprite)) << what << " has no text and shows a labelled button's picture";
}

// Every button of every screen lies inside the phone's upright screen, where a finger can reach it:
// each screen laid out under a root canvas as the game shows it. Buttons in a scrolled list and in
// hidden templates move or are copied, the map pop-ups show only the maps they name, and the game
// hides the landscape bar and clue panel upright, so those are not checked.
TEST_F(ContentCheckTest, EveryButtonOfAScreenLiesInsideTheUprightScreen) {
  const auto skipped = [](const ObjectRef& object) {
    for (ObjectRef at = object->Parent(); at; at = at->Parent()) {
      const std::string& name = at->Name();
      if (name == "Templates" || name == "availableMaps" || name == "Maps" || name.ends_with("Landscape"))
        return true;
      if (const auto scroll = at->GetScript<Platform::UI::ScrollRect>())
        if (const ObjectRef& content = scroll->Content())
          for (ObjectRef in = object->Parent(); in; in = in->Parent())
            if (in.Get() == content.Get()) return true;
    }
    return false;
  };
  int checked = 0;
  ForEachUprightScreen({}, [&](const std::string& path, const ObjectRef& screen) {
    for (const ObjectRef& object : TreeOf(screen)) {
      if (!object->GetScript<Platform::UI::Button>() || skipped(object)) continue;
      const auto rect = Platform::UI::RectTransform::Of(*object);
      ASSERT_TRUE(rect) << path << ": " << object->Name();
      const Platform::Rect at = rect->ScreenRect();
      ++checked;
      EXPECT_TRUE(at.x >= -0.5f && at.y >= -0.5f && at.XMax() <= c_UprightWidth + 0.5f &&
                  at.YMax() <= c_UprightHeight + 0.5f)
          << path << ": " << object->Name() << " at (" << at.x << ", " << at.y << ") " << at.width << " x "
          << at.height;
    }
  });
  EXPECT_GE(checked, 60);
}

// A button whose only part is its text label shows the label at its centre: each screen laid out
// upright under a root canvas, the label's rectangle is centred on the button's, no wider, and just
// holds its text. The
// hidden templates are copied and laid out where they are used, so they are not checked.
TEST_F(ContentCheckTest, AButtonsOnlyLabelStandsAtItsCentre) {
  const auto inTemplates = [](const ObjectRef& object) {
    for (ObjectRef at = object->Parent(); at; at = at->Parent())
      if (at->Name() == "Templates") return true;
    return false;
  };
  // What the game shows later (a clue panel, a sound button, a store button) is laid out then: shown
  // here all at once.
  const auto showAll = [&inTemplates](const std::string&, const ObjectRef& screen) {
    for (const ObjectRef& object : TreeOf(screen))
      if (!inTemplates(object)) object->SetActive(true);
  };
  int checked = 0;
  ForEachUprightScreen(showAll, [&](const std::string& path, const ObjectRef& screen) {
    for (const ObjectRef& object : TreeOf(screen)) {
      if (!object->GetScript<Platform::UI::Button>() || inTemplates(object)) continue;
      if (!object->ActiveInHierarchy()) continue;
      const std::vector<ObjectRef> parts = object->Children();
      if (parts.size() != 1 || !parts[0]->Children().empty()) continue;
      const ObjectRef& label = parts[0];
      const Platform::UI::ILayoutElement* element = nullptr;
      if (const auto plain = label->GetScript<Platform::UI::Text>())
        element = plain.Get();
      else if (const auto rich = label->GetScript<Platform::UI::RichText>())
        element = rich.Get();
      if (element == nullptr) continue;
      const Platform::Rect button = Platform::UI::RectTransform::Of(*object)->ScreenRect();
      const Platform::Rect text = Platform::UI::RectTransform::Of(*label)->ScreenRect();
      ++checked;
      const std::string what = path + ": " + object->Name();
      EXPECT_NEAR(text.x + text.width / 2, button.x + button.width / 2, 0.5f) << what;
      EXPECT_NEAR(text.y + text.height / 2, button.y + button.height / 2, 0.5f) << what;
      EXPECT_LE(text.width, button.width + 0.5f) << what;
      // The rectangle holds the text tightly, so the text itself is what stands at the centre.
      EXPECT_NEAR(text.width, std::min(element->PreferredWidth(), button.width), 0.5f) << what;
      EXPECT_NEAR(text.height, element->PreferredHeight(), 0.5f) << what;
    }
  });
  EXPECT_GE(checked, 60);
}

// Each map is drawn over a background of its own ("World", behind the map at depth 1), and each
// character, each map icon and each kind of gesture shows a sprite of its own, so each reads on screen.
TEST_F(ContentCheckTest, EachMapCharacterIconAndGestureKindShowsASpriteOfItsOwn) {
  std::map<const Platform::UI::Sprite*, std::string> owners;  // a sprite to what shows it
  const auto own = [&owners](const ObjectRef& object, const std::string& what) {
    const auto renderer = object->GetScript<Platform::SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->GetSprite()) << what;
    const auto [place, fresh] = owners.emplace(renderer->GetSprite().get(), what);
    EXPECT_TRUE(fresh || place->second == what) << what << " shares its sprite with " << place->second;
  };
  for (EMap map : Maps()) {
    const std::string name = RQTools::EnumName(map);
    SCOPED_TRACE(name);
    Scene::Load(name);
    Platform::Headless::Step(1);
    const ObjectRef world = Scene::Find("World");
    ASSERT_TRUE(world);
    EXPECT_EQ(world->WorldPosition().z, 1.0f);
    own(world, "the background of " + name);
    for (const ObjectRef& root : Scene::RootObjects()) {
      for (const ObjectRef& object : TreeOf(root)) {
        if (object->GetScript<DEZuri::InteractiveObjective>()) own(object, name + "'s " + object->Name());
        if (const auto gesture = object->GetScript<DEZuri::InteractiveEcoCitizenGesture>())
          own(object, "the gesture " + RQTools::EnumName(gesture->Gesture()));
        if (object->Name().starts_with("MapIcon_")) own(object, "the icon " + object->Name());
      }
    }
  }
}

// Calanques's clouds: a spawner of two templates, each drifting with a body of its own once spawned,
// towards a destroy zone.
TEST_F(ContentCheckTest, TheCalanquesSpawnerDriftsTwoCloudTemplatesIntoADestroyZone) {
  Scene::Load("Calanques");
  Platform::Headless::Step(1);
  Platform::Ref<DEZuri::Spawner> spawner;
  std::size_t zones = 0;
  for (const ObjectRef& root : Scene::RootObjects()) {
    if (!spawner) spawner = root->GetScriptInChildren<DEZuri::Spawner>(true);
    zones += root->GetScriptsInChildren<DEZuri::DestroyZone>(true).size();
  }
  ASSERT_TRUE(spawner);
  EXPECT_EQ(zones, 1u);
  EXPECT_EQ(spawner->m_SpawnRate, 2.0f);
  EXPECT_EQ(spawner->m_SpawnDeviationPercent, 0.25f);
  ASSERT_EQ(spawner->m_SpawnableObjects.size(), 2u);
  for (const ObjectRef& cloud : spawner->m_SpawnableObjects) {
    ASSERT_TRUE(cloud);
    EXPECT_FALSE(cloud->ActiveSelf());
    EXPECT_TRUE(cloud->GetScriptInChildren<DEZuri::Drift>(true));
    EXPECT_TRUE(cloud->GetScriptInChildren<Platform::Rigidbody>(true));
  }
  EXPECT_THAT(TypeFaults(), IsEmpty());
}

}  // namespace
}  // namespace RQTest
