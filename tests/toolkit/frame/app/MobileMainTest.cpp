// The application root, through a small subclass: the wake, a later root in a reloaded scene, the begin
// with its managers, the frame order, the machine's flag, the editor's options and orientation faker,
// screenshots and their counter, the application notices and the managers that cannot be obtained.

#include "toolkit/frame/app/MobileMain.h"

#include <gmock/gmock.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Prefs.h"
#include "platform/device/Time.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/ObjectCounter.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/frame/input/DeviceOrientationFaker.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/frame/ui/UIWrapper.h"
#include "toolkit/sound/audio/SoundManager.h"
#include "toolkit/sound/music/MusicManager.h"

namespace AppTests {
namespace {

using Platform::EKeyCode;
using Platform::ESystemLanguage;
using Platform::ObjectRef;
using RQTools::Durazad;
using RQTools::FSM;
using RQTools::Localization;
using RQTools::MobileMain;
using RQTools::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using EFaker = MobileMain::EOrientationFakerBase;
using EMissing = Localization::EMissingTextBehaviour;
namespace Headless = Platform::Headless;

// A frame time and fixed step that add up exactly: one physics step per frame.
constexpr float c_Frame = 1.0f / 64;

// Steps of the wake and the begin land here as text, in call order, written by the overrides in
// TestMain and by RecordingFSM::Initialize. The static lives as long as the process, so the
// fixture empties it, and a test that looks at the begin alone empties it again once Boot has run
// the wake.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The ticks and clears the probes saw, in order.
std::vector<std::string>& TickRecord() {
  // Kept apart from the journal, so ticks never get between the wake and begin steps that tests
  // compare as an exact list. Frames run before the measured one also write here, so a test clears
  // it just before the frame or call it wants to see.
  static std::vector<std::string> record;
  return record;
}

// Notes each tick in the tick record, under its name.
class TickProbe : public RQTools::RQObject {
 public:
  // The default name lets AddRQComponent<TickProbe>() build a probe without arguments; the caller
  // sets the real name right after with SetName.
  explicit TickProbe(std::string name = "Probe") : m_Name(std::move(name)) {}
  void SetName(std::string name) { m_Name = std::move(name); }
  void Update() override { TickRecord().push_back(m_Name + ".Update"); }
  void FixedUpdate() override { TickRecord().push_back(m_Name + ".FixedUpdate"); }
  void LateUpdate() override { TickRecord().push_back(m_Name + ".LateUpdate"); }

 private:
  std::string m_Name;
};

// Stands in for the application's machine: each override writes its entry first and then forwards
// to FSM, so the machine still does its own work. Initialize goes to the journal with the steps of
// the begin, the three ticks go to the tick record.
class RecordingFSM : public FSM {
 public:
  using FSM::FSM;
  void Initialize() override {
    // Name() is read before the base call. CreateApplicationFSM builds the machine as "unnamed",
    // so an entry reading "Application.Initialize(Application)" shows that the root has renamed it
    // by then.
    Journal().push_back("Application.Initialize(" + Name() + ")");
    FSM::Initialize();
  }
  void Update() override {
    TickRecord().push_back("Application.Update");
    FSM::Update();
  }
  void FixedUpdate() override {
    TickRecord().push_back("Application.FixedUpdate");
    FSM::FixedUpdate();
  }
  void LateUpdate() override {
    TickRecord().push_back("Application.LateUpdate");
    FSM::LateUpdate();
  }
};

// The root under test. The using declarations make inherited settings reachable from the tests,
// and the overrides journal the step they stand for. InitializeLogger and CreateManagers also run
// the base version, since the tests depend on the real log categories and manager list; the other
// hooks replace the base behaviour.
class TestMain : public MobileMain {
  RQ_DYNAMIC_TYPE_NAME(Tests, TestMain)

 public:
  using MobileMain::m_CheckSoundSpam;
  using MobileMain::m_FakeDeviceOrientation;
  using MobileMain::m_ForceLanguage;
  using MobileMain::m_MissingText;
  using MobileMain::m_ScreenshotBaseName;
  using MobileMain::m_ScreenshotIdx;
  using MobileMain::m_TakeScreenKey;
  using MobileMain::m_ToDeactiveAtStart;
  using MobileMain::m_UseObjectCounter;
  using MobileMain::SetApplicationDefaultApplicationOptions;

 protected:
  std::shared_ptr<FSM> CreateApplicationFSM(const RQTools::Value& reference) override {
    Journal().push_back("CreateApplicationFSM(" + reference.ToString() + ")");
    // The name differs from the reference on purpose of the check in the begin test, which expects
    // the root to have changed it to "Application".
    return std::make_shared<RecordingFSM>(reference, "unnamed");
  }
  void OnAwake() override {
    Journal().push_back("OnAwake");
    // Attached during the wake, so a booted root has its own probe before its first frame. It
    // shows up as "Component", ahead of the managers in each pass.
    ComponentContainer().AddRQComponent<TickProbe>()->SetName("Component");
  }
  void OnReloadScene() override { Journal().push_back("OnReloadScene"); }
  void InitializeLogger() override {
    Journal().push_back("InitializeLogger");
    MobileMain::InitializeLogger();
  }
  void CreateManagers(ManagerList& list) override {
    // Written before forwarding, so the entry stands ahead of whatever the base call leads to.
    Journal().push_back("CreateManagers");
    MobileMain::CreateManagers(list);
  }
  void InitializeAssetManagerFolders() override { Journal().push_back("InitializeAssetManagerFolders"); }
  void StartApplication() override { Journal().push_back("StartApplication"); }
};

// Tests make a root with Boot, which runs the wake, and then call Frame, whose first frame runs
// the begin and makes the managers. What a test changes between the two calls is therefore seen by
// the begin but not by the wake.
class MobileMainTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    TickRecord().clear();
    Journal().clear();
    // 1/64 is a power of two, so a float holds it and its small multiples without rounding. With a
    // step such as 0.02, rounding could give a frame no fixed step or two of them, and the exact
    // tick lists would fail.
    Platform::Time::SetFixedDeltaTime(c_Frame);
    // All four managers can be made by default. A test that wants one missing calls Register again
    // before Boot.
    Register({true, true, true, true});
    // An interface event dispatcher exists, so the input layer has nothing to report.
    RQTools::UIWrapper::CurrentEventSystemIsNull().Add([] { return false; });
  }
  void TearDown() override {
    Journal().clear();
    FreshProcessTest::TearDown();
  }

  // The callers fill this by position, so the order of the fields matters: {false, false, true,
  // false} leaves the sound manager alone.
  struct Creators {
    bool asset, durazad, sound, music;
  };
  // Hands over creators for just the managers switched on; the others then cannot be obtained and
  // are reported at the begin. Call it before the first frame, when the managers are made.
  static void Register(Creators with) {
    RQTools::SingletonConstructor::CreatorList list;
    if (with.asset)
      list.emplace_back(Type::Of<RQTools::AssetManager>(), &RQTools::AssetManager::CreateInstance);
    if (with.durazad) list.emplace_back(Type::Of<Durazad>(), &Durazad::CreateInstance);
    if (with.sound)
      list.emplace_back(Type::Of<RQTools::SoundManager>(), &RQTools::SoundManager::CreateInstance);
    if (with.music)
      list.emplace_back(Type::Of<RQTools::MusicManager>(), &RQTools::MusicManager::CreateInstance);
    RQTools::SingletonConstructor::SetBuiltInCreators(std::move(list));
  }

  // A root on a new object named "Main", its settings made by `configure` before it wakes.
  template <class Configure>
  static Platform::Ref<TestMain> Boot(Configure configure) {
    const ObjectRef object = Platform::Scene::CreateObject("Main");
    // The object has to be inactive while the script is added. On an active object the wake would
    // run inside AddScript, before `configure` had set anything.
    object->SetActive(false);
    const Platform::Ref<TestMain> root = object->AddScript<TestMain>();
    configure(*root);
    // This runs the wake at once, so its journal entries are there when Boot returns. The begin
    // waits for the next frame.
    object->SetActive(true);
    return root;
  }
  static Platform::Ref<TestMain> Boot() {
    return Boot([](TestMain&) {});
  }

  // Each frame lasts exactly one fixed step, so it gives one FixedUpdate, one Update and one
  // LateUpdate.
  static void Frame(int frames = 1) { Headless::Step(frames, c_Frame); }

  // A probe under each ticked manager, which ticks its children first (the sound managers with their
  // own frame work, the input layer before its own).
  static void ProbeTheManagers() {
    // Both callers run a frame first, so the begin has already made the managers these probes hang
    // under.
    RQTools::SoundManager::Instance()->AddRQComponent<TickProbe>()->SetName("SoundManager");
    RQTools::MusicManager::Instance()->AddRQComponent<TickProbe>()->SetName("MusicManager");
    Durazad::Instance()->AddRQComponent<TickProbe>()->SetName("Durazad");
  }

  // Picks the reports of managers that could not be obtained out of the error log, in the order
  // they were logged. Other error lines are dropped, so they cannot upset the exact lists compared
  // with this.
  static std::vector<std::string> InvalidLines() {
    std::vector<std::string> lines;
    for (const std::string& line : RQTest::Messages("Error"))
      if (line.ends_with(" is invalid")) lines.push_back(line);
    return lines;
  }
};

// --- Wake ----------------------------------------------------------------------------------------------

TEST_F(MobileMainTest, TheWakeRunsItsStepsInOrder) {
  Platform::Prefs::SetInt("Shots", 7);  // stored by an earlier run
  const ObjectRef hidden = Platform::Scene::CreateObject("Hidden");
  const auto root = Boot([&](TestMain& main) {
    main.m_UseObjectCounter = true;
    main.m_ScreenshotBaseName = "Shots";
    // The second entry is an empty reference, as an unfilled slot in the settings would be. The
    // wake has to get past it without failing.
    main.m_ToDeactiveAtStart = {hidden, ObjectRef{}};
  });

  // No frame has run yet, so these are the steps of the wake alone. The machine is made first and
  // is already there when OnAwake runs, but its Initialize is missing from the list because that
  // belongs to the begin.
  EXPECT_THAT(Journal(), ElementsAre("CreateApplicationFSM(Application)", "OnAwake", "InitializeLogger"));
  const ObjectRef object = root->GameObject();
  EXPECT_TRUE(object->IsKeptAcrossLoads());
  // The wake moves the object under the "CoreSystems" root, yet the Finder still gives it as the
  // root named "Main", as the next check shows.
  EXPECT_EQ(object->Parent(), RQTools::Finder::FindRoot("CoreSystems"));
  EXPECT_EQ(RQTools::Finder::FindRoot("Main"), object);
  EXPECT_EQ(MobileMain::Instance(), root);
  EXPECT_TRUE(RQTools::ObjectCounter::Active());
  EXPECT_FALSE(hidden->ActiveSelf());
  // The counter is read from the preferences under the screenshot base name, so the 7 stored above
  // arrives here.
  EXPECT_EQ(root->m_ScreenshotIdx, 7);
  for (const char* category : {"Error", "Warning", "Debug", "Game", "Save"})
    EXPECT_TRUE(RQTools::RQLog::IsLogTypeEnabled(category)) << category;
  ASSERT_NE(root->ApplicationFsm(), nullptr);
  EXPECT_EQ(MobileMain::Fsm(), root->ApplicationFsm());
  EXPECT_EQ(root->ApplicationFsm()->Reference(), RQTools::Value("Application"));
  EXPECT_THAT(root->Managers(), IsEmpty());  // the managers come at the begin
}

// The level builds a root on every load while the first root is kept across loads, so the second
// load brings two of them together. Boot is not used here: the object is active, so each root
// wakes inside AddScript with its default settings.
TEST_F(MobileMainTest, ASecondRootInAReloadedSceneIsDestroyedAndTheFirstIsTold) {
  Platform::SceneRegistry::Register("Level",
                                    [] { Platform::Scene::CreateObject("Main")->AddScript<TestMain>(); });
  Platform::Scene::Load("Level");
  Frame();
  Frame();
  const auto first = MobileMain::Instance();
  ASSERT_TRUE(first);
  const auto machine = first->ApplicationFsm();
  const auto managers = first->Managers();
  ASSERT_EQ(managers.size(), 3u);
  Platform::Prefs::SetInt("", 42);  // the counter is read at the first wake only
  Journal().clear();
  Headless::ClearConsole();

  Platform::Scene::Load("Level");
  Frame();
  Frame();

  // Had the second root gone through a normal wake, CreateApplicationFSM and OnAwake would be
  // listed too. Its arrival leads to this one call and nothing else.
  EXPECT_THAT(Journal(), ElementsAre("OnReloadScene"));
  EXPECT_TRUE(first);
  EXPECT_EQ(MobileMain::Instance(), first);
  EXPECT_EQ(first->ApplicationFsm(), machine);
  EXPECT_EQ(first->Managers(), managers);
  // Still 0 and not the 42 stored before the reload, so the counter was not read again. The cast
  // is needed because Instance() gives a MobileMain, and the field is public only in TestMain.
  EXPECT_EQ(static_cast<const TestMain&>(*first).m_ScreenshotIdx, 0);
  EXPECT_EQ(Platform::Scene::FindAll("Main").size(), 1u);
  // The second root left the first one's named root alone, so the first one's removal finds it.
  Headless::Quit();
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

// --- Begin and frames ----------------------------------------------------------------------------------

TEST_F(MobileMainTest, TheBeginInitialisesTheMachineAndMakesTheManagersInTickOrder) {
  const auto root = Boot();
  // Drops the steps of the wake, so the list below is the begin alone.
  Journal().clear();
  Frame();
  // The machine is initialised before the managers are created, so its Initialize cannot count on
  // them. StartApplication comes last, when the managers exist and the asset folders are set.
  EXPECT_THAT(Journal(), ElementsAre("Application.Initialize(Application)", "CreateManagers",
                                     "InitializeAssetManagerFolders", "StartApplication"));
  EXPECT_EQ(root->ApplicationFsm()->Name(), "Application");
  const auto& managers = root->Managers();
  ASSERT_EQ(managers.size(), 3u);
  // The list holds IManager pointers, so each singleton is cast to that base before the
  // comparison. The order checked here is also the order in which the managers tick.
  EXPECT_EQ(managers[0], std::static_pointer_cast<RQTools::IManager>(RQTools::SoundManager::Instance()));
  EXPECT_EQ(managers[1], std::static_pointer_cast<RQTools::IManager>(RQTools::MusicManager::Instance()));
  EXPECT_EQ(managers[2], std::static_pointer_cast<RQTools::IManager>(Durazad::Instance()));
  // The asset manager exists but is not ticked.
  EXPECT_TRUE(RQTools::SingletonConstructor::ContainsInstance(Type::Of<RQTools::AssetManager>()));
  EXPECT_TRUE(Platform::Scene::Find("AssetManager"));
}

TEST_F(MobileMainTest, EachFrameTicksComponentsThenManagersInOrderThenTheMachine) {
  Boot();
  Frame();
  ProbeTheManagers();
  // The first frame has already ticked the component and the machine, so their entries must go
  // before the measured frame.
  TickRecord().clear();
  Frame();
  const char* const c_Order[] = {"Component", "SoundManager", "MusicManager", "Durazad", "Application"};
  // Three passes over five names give 15 entries, from "Component.FixedUpdate" to
  // "Application.LateUpdate". Every name finishes one pass before the next pass starts.
  std::vector<std::string> expected;
  for (const char* pass : {".FixedUpdate", ".Update", ".LateUpdate"})
    for (const char* name : c_Order)
      expected.push_back(std::string(name) + pass);
  EXPECT_EQ(TickRecord(), expected);
}

// The machine's flag affects the machine alone. The frame gives 12 entries instead of 15: the
// three "Application" ones are gone and the rest keep their order.
TEST_F(MobileMainTest, TheMachineIsSkippedWhileItsFlagIsClearedButTheManagersAreNot) {
  const auto root = Boot();
  Frame();
  root->ApplicationFsm()->SetRQActive(false);
  ProbeTheManagers();
  TickRecord().clear();
  Frame();
  EXPECT_THAT(TickRecord(),
              ElementsAre("Component.FixedUpdate", "SoundManager.FixedUpdate", "MusicManager.FixedUpdate",
                          "Durazad.FixedUpdate", "Component.Update", "SoundManager.Update", "MusicManager.Update",
                          "Durazad.Update", "Component.LateUpdate", "SoundManager.LateUpdate",
                          "MusicManager.LateUpdate", "Durazad.LateUpdate"));
}

// A manager that notes its clears; the real ones keep nothing to clear.
template <class Manager>
class ClearProbe : public Manager {
 public:
  void Clear() override {
    // The name comes from the template argument and not from the probe's own type, so the entry
    // reads "SoundManager.Clear".
    TickRecord().push_back(std::string(RQTools::TypeNameOf<Manager>()) + ".Clear");
    Manager::Clear();
  }
};

TEST_F(MobileMainTest, ClearManagersClearsEveryTickedManager) {
  // The built-in creators first, so that the probes replace the real ones.
  RQTools::SingletonConstructor::InitializeTables();
  // Pushed before Boot, because the begin makes the managers in the first frame and a creator
  // pushed later would come too late for them.
  RQTools::SingletonConstructor::PushCreatorTable(Type::Of<RQTools::SoundManager>(), [] {
    return RQTools::MakeRQ<ClearProbe<RQTools::SoundManager>>();
  });
  RQTools::SingletonConstructor::PushCreatorTable(Type::Of<RQTools::MusicManager>(), [] {
    return RQTools::MakeRQ<ClearProbe<RQTools::MusicManager>>();
  });
  Boot();
  Frame();
  TickRecord().clear();
  MobileMain::ClearManagers();
  // Clears run in tick order. The input layer is in the ticked list as well, but it has no probe
  // here and so leaves no entry.
  EXPECT_THAT(TickRecord(), ElementsAre("SoundManager.Clear", "MusicManager.Clear"));
}

TEST_F(MobileMainTest, TheDefaultOptionsArePushClearDoNothing) {
  const auto root = Boot();
  root->ApplicationFsm()->SetDefaultLogical(FSM::ELogical::Pool);
  root->SetApplicationDefaultApplicationOptions();
  const FSM::CState& options = root->ApplicationFsm()->DefaultChange();
  EXPECT_EQ(options.Queue, FSM::EQueue::Push);
  EXPECT_EQ(options.Stack, FSM::EStack::Clear);
  EXPECT_EQ(options.Exit, FSM::EExit::DoNothing);
  EXPECT_EQ(root->BundleVersion(), Platform::Application::Version());
}

// --- Editor options ------------------------------------------------------------------------------------

struct FakerCase {
  // Also becomes the last part of the test's name through the generator below, so it must be
  // unique and made of letters, digits or underscores.
  const char* name;
  bool editor;
  // Count is the value that asks for no faker, as in the EditorOff case.
  EFaker option;
  bool added;
};

class FakerOptionTest : public MobileMainTest, public ::testing::WithParamInterface<FakerCase> {};

TEST_P(FakerOptionTest, TheFakerHangsUnderTheInputLayerOnlyInTheEditorWithTheOption) {
  // Set before Boot, so that both the wake and the begin see the same answer.
  Headless::SetEditor(GetParam().editor);
  Boot([this](TestMain& main) { main.m_FakeDeviceOrientation = GetParam().option; });
  Frame();
  const auto faker = Durazad::Instance()->GetRQComponent<RQTools::DeviceOrientationFaker>();
  ASSERT_EQ(faker != nullptr, GetParam().added);
  // In the cases without a faker its absence is the whole result, and the checks below would
  // follow a null pointer.
  if (!faker) return;
  EXPECT_TRUE(faker->RQActive());
  EXPECT_EQ(faker->DefaultIsLandscape(), GetParam().option == EFaker::Landscape);
}

INSTANTIATE_TEST_SUITE_P(Options, FakerOptionTest,
                         ::testing::Values(FakerCase{"EditorPortrait", true, EFaker::Portrait, true},
                                           FakerCase{"EditorLandscape", true, EFaker::Landscape, true},
                                           FakerCase{"EditorOff", true, EFaker::Count, false},
                                           FakerCase{"PlayerPortrait", false, EFaker::Portrait, false}),
                         [](const ::testing::TestParamInfo<FakerCase>& c) {
                           return std::string(c.param.name);
                         });

// Adds two loadable languages with empty text tables and a list of the language loads. The
// subscription is made before the root exists, so loads that happen during the wake are caught
// too.
class EditorOptionsTest : public MobileMainTest {
 protected:
  void SetUp() override {
    MobileMainTest::SetUp();
    Platform::Resources::Register("Localization/English", std::make_shared<Platform::TextAsset>("<Texts/>"));
    Platform::Resources::Register("Localization/French", std::make_shared<Platform::TextAsset>("<Texts/>"));
    Localization::OnLoadLanguage().Subscribe([this] { loads.push_back(Localization::GetLanguage()); });
  }
  std::vector<std::string> loads;
};

class DefaultOptionsTest : public EditorOptionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DefaultOptionsTest, WithTheDefaultsNothingIsAppliedInTheEditorOrNot) {
  Headless::SetEditor(GetParam());
  Boot();
  // Three frames rather than one, so that an option applied on later frames would show up as well.
  Frame(3);
  EXPECT_THAT(loads, IsEmpty());
  EXPECT_EQ(MobileMain::ForcedLanguage(), ESystemLanguage::Unknown);
  EXPECT_EQ(Localization::MissingCase(), EMissing::KeepEmpty);
}

INSTANTIATE_TEST_SUITE_P(EditorOrNot, DefaultOptionsTest, ::testing::Bool());

TEST_F(EditorOptionsTest, OutsideTheEditorTheOptionsApplyAtWakeAndBeginOnly) {
  const auto root = Boot([](TestMain& main) {
    main.m_ForceLanguage = ESystemLanguage::French;
    main.m_MissingText = EMissing::DisplayKey;
  });
  EXPECT_THAT(loads, ElementsAre("English", "French"));  // the first call loads the device's language
  EXPECT_EQ(MobileMain::ForcedLanguage(), ESystemLanguage::French);
  // The language is already forced in the wake, hence the check before this frame. The missing
  // text option is checked after it, since it is applied at the begin.
  Frame();
  EXPECT_EQ(Localization::MissingCase(), EMissing::DisplayKey);

  // Changes made after the begin must have no effect outside the editor: neither German nor
  // DefaultString may show up in the frames that follow.
  root->m_ForceLanguage = ESystemLanguage::German;
  root->m_MissingText = EMissing::DefaultString;
  Frame(3);
  EXPECT_THAT(loads, ElementsAre("English", "French"));
  EXPECT_EQ(Localization::MissingCase(), EMissing::DisplayKey);
  EXPECT_FALSE(RQTools::SoundManager::Instance()->CheckSpam());
}

TEST_F(EditorOptionsTest, InTheEditorTheOptionsApplyEveryFrame) {
  Headless::SetEditor(true);
  const auto root = Boot([](TestMain& main) { main.m_CheckSoundSpam = true; });
  Frame();
  EXPECT_TRUE(RQTools::SoundManager::Instance()->CheckSpam());
  root->m_ForceLanguage = ESystemLanguage::French;
  root->m_MissingText = EMissing::DefaultString;
  root->m_CheckSoundSpam = false;
  // One frame is enough to pick up all three changes made on the running root.
  Frame();
  EXPECT_THAT(loads, ElementsAre("English", "French"));
  EXPECT_EQ(MobileMain::ForcedLanguage(), ESystemLanguage::French);
  EXPECT_EQ(Localization::MissingCase(), EMissing::DefaultString);
  EXPECT_FALSE(RQTools::SoundManager::Instance()->CheckSpam());
  Frame();
  EXPECT_THAT(loads, ElementsAre("English", "French"));  // applied once per change
}

// In the editor without a sound manager the spam option has nowhere to go and is skipped.
TEST_F(EditorOptionsTest, TheSpamOptionIsSkippedWithoutASoundManager) {
  Register({true, true, false, true});
  Headless::SetEditor(true);
  Boot();
  Frame(2);
  // Two frames give a single report. It comes from the begin, where the manager is asked for; the
  // spam option, looked at each frame, adds none of its own.
  EXPECT_THAT(InvalidLines(), ElementsAre("SoundManager is invalid"));
}

// --- Screenshots ---------------------------------------------------------------------------------------

TEST_F(MobileMainTest, TheScreenshotKeyCapturesANamedNumberedFileAndStoresTheCounter) {
  Headless::SetLocalDate({2024, 3, 5, 10, 0, 0});
  Platform::Prefs::SetInt("Shots", 7);
  const auto root = Boot([](TestMain& main) { main.m_ScreenshotBaseName = "Shots"; });
  Frame();
  Headless::TapKey(EKeyCode::F12);
  Frame();
  // The name carries the counter as it was before the shot, padded to three digits: 7 gives "007",
  // and 8 is then stored for the next shot. Month and day are padded to two digits.
  EXPECT_THAT(Headless::Screenshots(), ElementsAre("2024_03_05_Shots_007.png"));
  EXPECT_EQ(Platform::Prefs::GetInt("Shots"), 8);
  // A direct call goes on from the key's shot with 8 and returns the file name. The field and the
  // stored value move together, both ending at 9.
  EXPECT_EQ(MobileMain::CaptureScreenshot(), "2024_03_05_Shots_008.png");
  EXPECT_EQ(Platform::Prefs::GetInt("Shots"), 9);
  EXPECT_EQ(root->m_ScreenshotIdx, 9);
}

TEST_F(MobileMainTest, WithoutABaseNameTheProductNameIsUsedAndTheEmptyKeyKeepsTheCounter) {
  Headless::SetProductName("Bright");
  Headless::SetLocalDate({2031, 12, 24, 0, 0, 0});
  Boot([](TestMain& main) { main.m_TakeScreenKey = EKeyCode::S; });
  Frame();
  Headless::TapKey(EKeyCode::F12);
  Frame();
  Headless::TapKey(EKeyCode::S);
  Frame();
  // F12 gave nothing because the key was changed to S, so there is one file. The product name
  // takes the place of the base name that was not set.
  EXPECT_THAT(Headless::Screenshots(), ElementsAre("2031_12_24_Bright_000.png"));
  // The default of -1 tells a stored counter apart from one that was never written.
  EXPECT_EQ(Platform::Prefs::GetInt("", -1), 1);
}

TEST_F(MobileMainTest, TheKeyNoneNeverShoots) {
  Boot([](TestMain& main) { main.m_TakeScreenKey = EKeyCode::None; });
  Frame();
  // F12 is among them because it is the default screenshot key, as the tests above show.
  for (const EKeyCode key : {EKeyCode::F12, EKeyCode::A, EKeyCode::Space}) {
    Headless::TapKey(key);
    Frame();
  }
  EXPECT_THAT(Headless::Screenshots(), IsEmpty());
}

// A stored counter is outside input: a negative one keeps its sign, the largest one wraps.
TEST_F(MobileMainTest, StoredCountersOfAnySizeGiveAName) {
  Platform::Prefs::SetInt("Shots", -5);
  const auto root = Boot([](TestMain& main) { main.m_ScreenshotBaseName = "Shots"; });
  // The padding is at least three digits after the sign, so -5 becomes "-005". No date is set in
  // this test, and the name shows the headless default of 2000_01_01.
  EXPECT_EQ(MobileMain::CaptureScreenshot(), "2000_01_01_Shots_-005.png");
  root->m_ScreenshotIdx = INT_MAX;
  EXPECT_EQ(MobileMain::CaptureScreenshot(), "2000_01_01_Shots_2147483647.png");
  // After INT_MAX the counter goes on from INT_MIN. Overflow of a signed int is undefined in C++,
  // so a change to the increment has to keep this wrap well defined.
  EXPECT_EQ(Platform::Prefs::GetInt("Shots"), INT_MIN);
}

// The static calls can be made before a root exists. They answer with an empty name, a null
// machine and an unknown language, and ClearManagers has to return with nothing to clear.
TEST_F(MobileMainTest, WithoutARootNoScreenshotIsTaken) {
  EXPECT_EQ(MobileMain::CaptureScreenshot(), "");
  EXPECT_THAT(Headless::Screenshots(), IsEmpty());
  EXPECT_EQ(MobileMain::Fsm(), nullptr);
  EXPECT_EQ(MobileMain::ForcedLanguage(), ESystemLanguage::Unknown);
  MobileMain::ClearManagers();
}

// --- Notices and missing managers ----------------------------------------------------------------------

TEST_F(MobileMainTest, TheApplicationNoticesAreRelayed) {
  Boot();
  Frame();
  std::vector<std::string> notices;
  // The three notices come through separate signals; turning each into a word in one list lets the
  // test check their order across signals.
  MobileMain::OnAppPauseCB().Subscribe([&](bool paused) { notices.push_back(paused ? "pause" : "resume"); });
  MobileMain::OnAppFocusCB().Subscribe([&](bool focused) { notices.push_back(focused ? "focus" : "blur"); });
  MobileMain::OnAppQuitCB().Subscribe([&] { notices.push_back("quit"); });
  Headless::Pause(true);
  Headless::Pause(false);
  Headless::Focus(false);
  Headless::Quit();
  EXPECT_THAT(notices, ElementsAre("pause", "resume", "blur", "quit"));
}

TEST_F(MobileMainTest, ManagersThatCannotBeObtainedAreReportedAndLeftOut) {
  Register({false, false, true, false});
  Headless::SetEditor(true);
  // The faker would hang under the input layer, which is missing here, so the begin has to get
  // through this option without it.
  const auto root = Boot([](TestMain& main) { main.m_FakeDeviceOrientation = EFaker::Landscape; });
  Journal().clear();
  Frame();
  // The sound manager is the one that can be made, and it gives no line. The reports come in the
  // order in which the managers are asked for.
  EXPECT_THAT(InvalidLines(),
              ElementsAre("AssetManager is invalid", "MusicManager is invalid", "Durazad is invalid"));
  ASSERT_EQ(root->Managers().size(), 1u);
  EXPECT_EQ(root->Managers()[0],
            std::static_pointer_cast<RQTools::IManager>(RQTools::SoundManager::Instance()));
  // InitializeAssetManagerFolders is absent because there is no asset manager to set folders for.
  // The application is started all the same.
  EXPECT_THAT(Journal(),
              ElementsAre("Application.Initialize(Application)", "CreateManagers", "StartApplication"));
}

}  // namespace
}  // namespace AppTests
