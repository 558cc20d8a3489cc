#pragma once
// The screen-state tests' fixture: the managers a state obtains, the interface folder registered as
// the program registers it, an event dispatcher for the interface driver, screen templates built in
// code, the fixture content mounted, and a recording state that loads its screen when entered.

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/BuiltInCreators.h"
#include "game/app/Main.h"
#include "game/data/ERoot.h"
#include "game/services/RQAnalytics.h"
#include "game/states/GenericAppState.h"
#include "game/states/ProjectAppState.h"
#include "game/states/StateComp.h"
#include "platform/content/ContentFolder.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/input/ControllerManager.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/ui/UIWrapper.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace StateTests {

using DEZuri::GenericAppState;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using RQTools::FSM;
using RQTools::Value;
namespace UI = Platform::UI;
using Journal = std::vector<std::string>;

// A game state that loads its screen when entered and unloads it when it exits, and writes what its
// handlers and hooks receive into a journal.
class ScreenState : public DEZuri::ProjectAppState {
  RQ_DYNAMIC_TYPE_NAME(StateTests, ScreenState)

 public:
  ScreenState(Value reference, Journal& journal, std::string guiPath = "Menu/")
      : ProjectAppState(std::move(reference)), m_Journal(journal) {
    m_GuiPath = std::move(guiPath);
  }

  bool loadOnEnter = true;
  bool unloadOnExit = true;
  // The handlers' answer when the base did not take the event.
  bool handled = true;

  using FSMState::PushSubFsm;
  using GenericAppState::RegisterUICallback;
  using GenericAppState::UnregisterCallback;

  void Enter() override {
    ProjectAppState::Enter();
    if (loadOnEnter) LoadGui();
  }
  void Exit() override {
    ProjectAppState::Exit();
    if (unloadOnExit) UnloadGui();
  }

 protected:
  bool OnUIButton(const Ref<Button>& button) override {
    if (ProjectAppState::OnUIButton(button)) return true;
    Note("button " + button->Name());
    return handled;
  }
  bool OnUIToggle(const Ref<Toggle>& toggle, bool on) override {
    if (ProjectAppState::OnUIToggle(toggle, on)) return true;
    Note("toggle " + toggle->Name() + (on ? " on" : " off"));
    return handled;
  }
  bool OnUIInputField(const Ref<InputField>& field, const std::string& text) override {
    if (ProjectAppState::OnUIInputField(field, text)) return true;
    Note("field " + field->Name() + " '" + text + "'");
    return handled;
  }
  void OnGuiLoaded(const std::string& name) override { Note("loaded " + name); }
  void OnSubGuiLoaded(const ObjectRef& sub, const std::string& name) override {
    Note("sub " + name + " under " + sub->Parent()->Name());
  }
  void OnLandscapeChanged(bool landscape) override { Note(landscape ? "landscape" : "portrait"); }
  void OnActivateGui(bool active) override { Note(std::string(active ? "shown " : "hidden ") + Reference().ToString()); }

 private:
  void Note(std::string text) { m_Journal.push_back(Reference().ToString() + ": " + std::move(text)); }

  Journal& m_Journal;
};

// A second kind of state, for the search of enclosing states by type.
class OuterState : public ScreenState {
  RQ_DYNAMIC_TYPE_NAME(StateTests, OuterState)

 public:
  using ScreenState::ScreenState;
};

// A renderer that writes the events it is offered and answers `answer`.
class NoteRenderer : public DEZuri::StateRenderer {
  RQ_DYNAMIC_TYPE_NAME(StateTests, NoteRenderer)

 public:
  Journal* journal = nullptr;
  std::string label;
  bool answer = false;

  bool OnUIButton(const Ref<Button>& button) override {
    if (StateRenderer::OnUIButton(button)) return true;
    journal->push_back(label + " " + button->Name());
    return answer;
  }
  bool OnUIToggle(const Ref<Toggle>& toggle, bool on) override {
    if (StateRenderer::OnUIToggle(toggle, on)) return true;
    journal->push_back(label + " " + toggle->Name() + (on ? " on" : " off"));
    return answer;
  }
  void Shutdown() override {
    if (journal != nullptr) journal->push_back(label + " shut down");
    StateRenderer::Shutdown();
  }
};

class StateTest : public RQTest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The program's built-in managers.
    DEZuri::InstallBuiltInCreators();
    RQTools::Singleton<RQTools::AssetManager>::Instance()->AddFolder(Value(DEZuri::EResourcePath::UI), "UI");
    Platform::Headless::SetScreen(1920, 1080);
    Platform::Headless::SetScreenOrientation(Platform::EScreenOrientation::LandscapeLeft);
    BindInterfaceHooks();
    input = RQTools::Durazad::Instance();
    // The input layer's first update notes the screen; later changes are announced.
    Frame();
    Scene::CreateObject("EventDispatcher")->AddScript<UI::EventDispatcher>();
    RegisterMainMenu();
    fsm = std::make_shared<FSM>(Value("Application"));
  }
  void TearDown() override {
    services.reset();
    fsm.reset();
    states.clear();
    input.reset();
    GameTest::TearDown();
  }

  // The input layer's questions to the interface, answered by the event dispatcher.
  static void BindInterfaceHooks() {
    RQTools::UIWrapper::CurrentEventSystemIsNull().Add([] { return !UI::EventDispatcher::Exists(); });
    RQTools::UIWrapper::IsPointerOverUI().Add([] {
      const Ref<UI::EventDispatcher> dispatcher = UI::EventDispatcher::Current();
      return dispatcher && dispatcher->IsPointerOverGameObject();
    });
    RQTools::UIWrapper::IsPointerOverUIWithParam().Add([](int fingerId) {
      const Ref<UI::EventDispatcher> dispatcher = UI::EventDispatcher::Current();
      return dispatcher && dispatcher->IsPointerOverGameObject(fingerId);
    });
  }

  // Everything dropped and set up again, for tables of cases that each need a fresh start.
  void Restart() {
    TearDown();
    journal.clear();
    SetUp();
  }

  // The mounted fixture content: the screen "Menu/Options" (Options.template.json).
  static void MountFixtures() {
    const Platform::ContentFolder::MountReport report = Platform::ContentFolder::Mount(RQ_GAME_FIXTURES);
    ASSERT_EQ(report.Refused, 0);
  }

  // A template "UI/<path>" built by `build` under its root, which is on layer 5 with a rectangle.
  static void RegisterTemplate(const std::string& path, std::function<void(const ObjectRef&)> build,
                               bool rootActive = true) {
    Platform::Resources::Register(
        "UI/" + path, std::make_shared<Platform::Prefab>(
                          path.substr(path.rfind('/') + 1),
                          [build = std::move(build)](ObjectRef root) {
                            root->SetLayer(5);
                            root->AddScript<UI::RectTransform>();
                            build(root);
                          },
                          rootActive));
  }
  static ObjectRef Child(const ObjectRef& parent, const std::string& name, int layer = 5) {
    ObjectRef child = Scene::CreateObject(name, parent);
    child->SetLayer(layer);
    child->AddScript<UI::RectTransform>();
    return child;
  }
  static ObjectRef ButtonChild(const ObjectRef& parent, const std::string& name) {
    ObjectRef child = Child(parent, name);
    child->AddScript<UI::Image>();
    child->AddScript<UI::Button>();
    return child;
  }

  // "Menu/Main": a scalable panel with the buttons Play and Quit, the toggle Sound and the field
  // Name; a hidden group with the button Secret; a footer on other layers.
  static void RegisterMainMenu() {
    RegisterTemplate("Menu/Main", [](const ObjectRef& root) {
      ObjectRef panel = Child(root, "Panel_Scalable");
      panel->SetLocalScale({0.5f, 0.25f, 1.0f});
      ButtonChild(panel, "Play");
      Child(panel, "Sound")->AddScript<UI::Toggle>();
      Child(panel, "Name")->AddScript<UI::InputField>();
      ButtonChild(panel, "Quit");
      ObjectRef hidden = Child(panel, "Hidden");
      ButtonChild(hidden, "Secret");
      hidden->SetActive(false);
      ObjectRef footer = Child(root, "Footer", 0);
      Child(footer, "Version", 8);
    });
  }

  std::shared_ptr<ScreenState> AddState(FSM& machine, const std::string& reference, std::string guiPath = "Menu/") {
    auto state = std::make_shared<ScreenState>(Value(reference), journal, std::move(guiPath));
    machine.RegisterState(state);
    states.push_back(state);
    return state;
  }
  std::shared_ptr<ScreenState> AddState(const std::string& reference, std::string guiPath = "Menu/") {
    return AddState(*fsm, reference, std::move(guiPath));
  }
  // Requests the state in `machine` (pushed over the others with `push`) and runs the change.
  static void Show(FSM& machine, const std::string& reference, bool push = false) {
    if (push) {
      machine.SetState(Value(reference), FSM::EStack::Push);
    } else {
      machine.SetState(Value(reference));
    }
    machine.Update();
  }
  void Show(const std::string& reference, bool push = false) { Show(*fsm, reference, push); }

  // One frame (the interface driver's requests are delivered in it), then the input layer's update.
  void Frame() {
    Platform::Headless::Step();
    input->Update();
  }

  static std::vector<std::string> Names(const auto& controls) {
    std::vector<std::string> names;
    for (const auto& control : controls)
      names.push_back(control ? control->Name() : std::string("<gone>"));
    return names;
  }

  // The services a menu screen reaches: the sound manager's creator and the analytics component.
  void AddServices() {
    RQTools::SingletonConstructor::PushCreatorTable(RQTools::Type::Of<RQTools::SoundManager>(),
                                                    &RQTools::SoundManager::CreateInstance);
    services = RQTools::MakeRQ<RQTools::RQObject>();
    services->AddRQComponent<DEZuri::RQAnalytics>();
  }
  // A screen state registered under an enumeration reference, as the game's states are.
  std::shared_ptr<ScreenState> AddEnumState(const Value& reference) {
    auto state = std::make_shared<ScreenState>(reference, journal);
    fsm->RegisterState(state);
    states.push_back(state);
    return state;
  }

  std::shared_ptr<FSM> fsm;
  std::shared_ptr<RQTools::Durazad> input;
  std::vector<std::shared_ptr<ScreenState>> states;
  std::shared_ptr<RQTools::RQObject> services;
  Journal journal;
};

}  // namespace StateTests
