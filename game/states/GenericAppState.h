#pragma once
// GenericAppState: the base of every screen of the game, a state of the toolkit's state machine that
// owns one interface screen, loaded from a template of the interface folder under the root "Canvas".
// It wires the screen's controls to three virtual handlers, dims or hides the screen while another
// state covers it, rescales its scalable part with MainServices::ScreenSizeRatio and looks up named
// objects and components in it.
//
// Invariants: at most one screen at a time (m_Gui); a control is registered once, and its events reach
// the handlers only while the state is not over.
// Ownership: the state holds handles to the screen, its scalable node and its registered controls; the
// engine owns them. Its renderers are child components shared with its renderer list; its machine and
// owning states are reached through plain pointers for the call. Main thread only.
// Failures: logged as each operation says; the state carries on without a screen.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/sound/ButtonSoundHook.h"
#include "game/states/StateComp.h"
#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace RQTools {
class AssetManager;
namespace Context {
class ContextManager;
}
}  // namespace RQTools

namespace DEZuri {

class GenericAppState : public RQTools::FSMState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GenericAppState)

 public:
  // What the screen does while the state is covered (FrontToBack, BackToFront): Active leaves it as it
  // is; Inactive moves it and every descendant to layer UIInactive (20) and back to UI (5), out of the
  // interface's hit tests; Hidden deactivates and activates it.
  RQ_NESTED_ENUM(DEZuri.GenericAppState, EBackBehaviour, int, Active = 0, Inactive = 1, Hidden = 2)
  RQ_NESTED_ENUM(DEZuri.GenericAppState, EScreenOri, int, Portrait = 0, Landscape = 1, Undefined = 2)

  using ObjectRef = Platform::ObjectRef;
  using Button = Platform::UI::Button;
  using Toggle = Platform::UI::Toggle;
  using InputField = Platform::UI::InputField;
  using RendererList = StateComp::RendererList;

  // The asset manager singleton is obtained here.
  explicit GenericAppState(RQTools::Value reference);
  // Takes off the listeners of the controls still registered and alive.
  ~GenericAppState() override;

  // --- Life cycle -------------------------------------------------------------------------------------
  // The base, then the context manager singleton (the first state made creates it).
  void Initialize() override;
  // The base, then UnloadGui; the screen-resolution event is left.
  void Shutdown() override;
  // The base, then the screen-resolution event is followed (the machine has cleared the over flag):
  // while entered, the scalable node's scale is its load-time scale times the current ratio.
  void Enter() override;
  // The base, then the screen-resolution event is left.
  void Exit() override;

  // --- Screens ----------------------------------------------------------------------------------------
  // Shows the preloaded screen, or loads the template named after the reference's text.
  bool LoadGui();
  // Loads and wires m_GuiPath + name of the interface folder as the screen. False with a screen loaded
  // (a Warning, that screen as context) or a missing template (the loader's and the validity line
  // "<type name>.<name>"); an inactive template is a Warning (new screen as context), then activated.
  bool LoadGui(std::string_view name);
  // A clone of the template guiPath + name of `folder`, named name, under `parent` keeping its local
  // placement; empty (with the validity line "<type name>.<name>") when there is no such template.
  ObjectRef LoadGui(const RQTools::Value& folder, std::string_view guiPath, std::string_view name,
                    const ObjectRef& parent);
  // Clones m_GuiPath + name under the screen (its controls are not wired); false only without a
  // screen.
  bool LoadSubGui(std::string_view name);
  // Unwires the screen's active controls, forgets every registration in the screen (hidden ones too)
  // or whose control is gone, and destroys the screen at the end of the frame. A screen destroyed
  // without it (a scene load destroys "Canvas") is forgotten so by the next UnloadGui or LoadGui.
  void UnloadGui();
  // When no screen is loaded and LoadGui() succeeds, the screen is hidden and kept preloaded.
  virtual void PreloadGui();

  const ObjectRef& Gui() const noexcept { return m_Gui; }
  bool PreloadedGui() const noexcept { return m_PreloadedGui; }
  const ObjectRef& ScalableNode() const noexcept { return m_ScalableNode; }
  const Platform::Vector3& StartScale() const noexcept { return m_StartScale; }
  const std::string& GuiPath() const noexcept { return m_GuiPath; }
  void SetGuiPath(std::string path) { m_GuiPath = std::move(path); }
  EBackBehaviour BackgroundBehaviour() const noexcept { return m_BackgroundBehaviour; }
  void SetBackgroundBehaviour(EBackBehaviour behaviour) noexcept { m_BackgroundBehaviour = behaviour; }
  bool LogUnregisteredObjects() const noexcept { return m_LogUnregisteredObjects; }
  void SetLogUnregisteredObjects(bool log) noexcept { m_LogUnregisteredObjects = log; }
  const std::shared_ptr<RQTools::Context::ContextManager>& ContextManager() const noexcept {
    return m_ContextManager;
  }

  // The controls whose events are wired to this state, in the order they were registered.
  std::vector<Platform::Ref<Button>> RegisteredButtons() const;
  std::vector<Platform::Ref<Toggle>> RegisteredToggles() const;
  std::vector<Platform::Ref<InputField>> RegisteredInputFields() const;

  // --- Lookups ----------------------------------------------------------------------------------------
  // The object named exactly `name` below `root` (the screen when `root` is empty), set active or
  // inactive when `setActive` is given and it is found. A miss is the validity line of `name`.
  bool FindObject(ObjectRef& obj, std::string_view name, std::optional<bool> setActive = std::nullopt,
                  const ObjectRef& root = {}) const;
  // The T of the object named `name` below `root` (the screen when empty); its object set active or
  // inactive on success when `setActive` is given. A miss is the validity line "<name>.<T's type name>".
  template <class T>
  bool FindComponent(Platform::Ref<T>& comp, std::string_view name, std::optional<bool> setActive = std::nullopt,
                     const ObjectRef& root = {}) const;
  // Deactivates the object of exactly that name, or the first whose name contains it, below the screen.
  void DeactivateObject(std::string_view name) const;
  void DeactivateObjectC(std::string_view name) const;
  // Multiplies the local scale of the object named spriteName below root that carries an image.
  static void AdjustSpriteSize(std::string_view spriteName, float overscale, const ObjectRef& root);

  // --- Showing ----------------------------------------------------------------------------------------
  // Shows or hides the screen; OnActivateGui on a change.
  void ActivateGui(bool active);
  // ActivateGui on the nearest enclosing state (the owner of this state's machine, then the owner of
  // that one's, ...) that is a T; nothing when none is.
  template <class T>
  void ActivateParentGui(bool active);

  // --- Device -----------------------------------------------------------------------------------------
  // Switches the allowed orientations to landscape or portrait (and turns the screen when it is in the
  // other kind), then OnLandscapeChanged.
  void SetLandscape(bool landscape);
  // The screen sleeps after 30 s when true, never when false.
  static void SetSleepTimeOut(bool sleep);

  // --- Class-wide -------------------------------------------------------------------------------------
  // The game's parent machine: the machine of the state that marked it; cleared when that state is
  // shut down while it is marked.
  static RQTools::FSM* GameParentFsm();
  void MarkGameParentFsm();
  // No game parent machine (the game state's exit).
  static void ClearGameParentFsm();
  static bool IsLandscape();
  // The last screen orientation asked for; Undefined at start.
  static EScreenOri LastScreenOri();
  // The button-click sound hook, called with the button's object name (ButtonSoundHook).
  static ButtonSoundHook::Callback& PlayButtonSound() { return ButtonSoundHook::PlayButtonSound(); }
  // Class-wide state as at start-up (tests).
  static void ResetState();

  // --- State components -------------------------------------------------------------------------------
  template <class T>
  std::shared_ptr<T> AddStateComp();
  // A renderer added as state component; its root is the node named rootName below rndRoot, or
  // rndRoot itself when rootName is empty (a miss: "AppState.AddStateRenderer().<rootName>").
  template <class T>
  std::shared_ptr<T> AddStateRenderer(const ObjectRef& rndRoot, std::string_view rootName = {});
  template <class T>
  void RemoveStateRenderer(const std::shared_ptr<T>& renderer);
  template <class T>
  void RemoveStateRenderer(std::shared_ptr<T>* renderer);
  void RemoveStateRenderers();
  const RendererList& StateRenderers() const noexcept { return m_StateRenderers; }

 protected:
  // --- Handlers ---------------------------------------------------------------------------------------
  // The click sound (when the hook is installed), then the active renderers in order; true when one
  // took the event. Subclasses call the base first and stop when it gives true.
  virtual bool OnUIButton(const Platform::Ref<Button>& button);
  // The active renderers in order, without sound.
  virtual bool OnUIToggle(const Platform::Ref<Toggle>& toggle, bool on);
  virtual bool OnUIInputField(const Platform::Ref<InputField>& field, const std::string& text);
  virtual void OnGuiLoaded(const std::string& name) { (void)name; }
  virtual void OnSubGuiLoaded(const ObjectRef& sub, const std::string& name) {
    (void)sub;
    (void)name;
  }
  virtual void OnLandscapeChanged(bool landscape) { (void)landscape; }
  virtual void OnActivateGui(bool active) { (void)active; }

  void FrontToBack() override;
  void BackToFront() override;

  // Wires (or unwires) the controls of the active objects of `obj`'s subtree: buttons, toggles, then
  // input fields, in the engine's child search order, each registered once. With logError, wiring a
  // registered control or unwiring an unregistered one is an Error line with the control as context.
  void RegisterUICallback(const ObjectRef& obj, bool logError);
  void UnregisterCallback(const ObjectRef& obj, bool logError);

  ObjectRef m_Gui;
  bool m_LogUnregisteredObjects = true;
  bool m_PreloadedGui = false;
  Platform::Vector3 m_StartScale = Platform::Vector3::One;
  ObjectRef m_ScalableNode;
  std::string m_GuiPath;
  EBackBehaviour m_BackgroundBehaviour = EBackBehaviour::Inactive;
  std::shared_ptr<RQTools::AssetManager> m_AssetManager;
  std::shared_ptr<RQTools::Context::ContextManager> m_ContextManager;
  RendererList m_StateRenderers;

 private:
  // One wired control: its handle and the token of the listener added to it.
  template <class C>
  struct Registration {
    Platform::Ref<C> Control;
    std::uint64_t Token = 0;
  };
  template <class C>
  using Registrations = std::vector<Registration<C>>;

  void OnButtonInternal(const Platform::Ref<Button>& button);
  void OnToggleInternal(const Platform::Ref<Toggle>& toggle, bool on);
  void OnInputFieldInternal(const Platform::Ref<InputField>& field, const std::string& text);
  void OnScreenResolutionChanged();
  void ApplyScreenRatio();
  // Forgets the registrations whose control is gone or lies in `screen`'s subtree.
  void ForgetRegistrations(const Platform::GameObject* screen);
  // A screen handle whose object is gone: forgotten with its registrations.
  void ForgetDestroyedGui();

  Registrations<Button> m_RegisteredButtons;
  Registrations<Toggle> m_RegisteredToggles;
  Registrations<InputField> m_RegisteredInputFields;
  RQTools::Event<>::Token m_ResolutionToken = 0;
};

// ---------------------------------------------------------------------------------------------

template <class T>
bool GenericAppState::FindComponent(Platform::Ref<T>& comp, std::string_view name, std::optional<bool> setActive,
                                    const ObjectRef& root) const {
  const ObjectRef found = RQTools::Finder::FindTransform(root.Id() != 0 ? root : m_Gui, name);
  Platform::GameObject* object = found.Get();
  comp = object != nullptr ? object->GetScript<T>() : Platform::Ref<T>{};
  if (!RQTools::EngineExtensions::IsValid(comp, std::string(name) + "." + std::string(T::c_TypeName)))
    return false;
  if (setActive) object->SetActive(*setActive);
  return true;
}

template <class T>
void GenericAppState::ActivateParentGui(bool active) {
  static_assert(std::is_base_of_v<GenericAppState, T>, "ActivateParentGui looks for a screen state");
  for (RQTools::FSM* fsm = Fsm(); fsm != nullptr;) {
    RQTools::FSMState* owner = fsm->Parent();
    if (owner == nullptr) return;
    if (T* typed = dynamic_cast<T*>(owner)) {
      typed->ActivateGui(active);
      return;
    }
    fsm = owner->Fsm();
  }
}

template <class T>
std::shared_ptr<T> GenericAppState::AddStateComp() {
  return AddRQComponent<T>(true);
}

template <class T>
std::shared_ptr<T> GenericAppState::AddStateRenderer(const ObjectRef& rndRoot, std::string_view rootName) {
  std::shared_ptr<T> renderer = AddStateComp<T>();
  if (!renderer) return renderer;
  ObjectRef root = rndRoot;
  if (!rootName.empty()) {
    root = RQTools::Finder::FindTransform(rndRoot, rootName);
    RQTools::EngineExtensions::IsValid(root, "AppState.AddStateRenderer()." + std::string(rootName));
  }
  renderer->SetRoot(root);
  m_StateRenderers.push_back(renderer);
  return renderer;
}

template <class T>
void GenericAppState::RemoveStateRenderer(const std::shared_ptr<T>& renderer) {
  if (!renderer) return;
  std::erase(m_StateRenderers, std::static_pointer_cast<StateRenderer>(renderer));
  RemoveRQComponent(renderer);
}

template <class T>
void GenericAppState::RemoveStateRenderer(std::shared_ptr<T>* renderer) {
  if (renderer == nullptr) return;
  RemoveStateRenderer(*renderer);
  renderer->reset();
}

}  // namespace DEZuri
