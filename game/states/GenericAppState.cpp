/*
 * Drives one interface screen from loading to destruction and routes its control events to the
 * state. Loading clones a template, activates it, wires its buttons, toggles and input fields,
 * then scales its scalable node. An event passes a check that the state is not over, then the
 * virtual handler, then the state renderers. The three registration lists pair each control with
 * its listener token, and those tokens are what unloading and the destructor use to detach from
 * controls that may outlive the state. Orientation and the marked parent machine are shared by all
 * states through one class-wide record.
 */
#include "game/states/GenericAppState.h"

#include <algorithm>
#include <utility>

#include "game/data/ERoot.h"
#include "game/data/MainServices.h"
#include "platform/device/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

namespace {

using Platform::GameObject;
using RQTools::LogCategory;
using RQTools::RQLog;

// The record every state shares. GameParentFsm is a plain pointer that owns nothing, so Shutdown
// has to clear it before the marked machine can go away.
struct GenericAppStateStatics {
  RQTools::FSM* GameParentFsm = nullptr;
  GenericAppState::EScreenOri LastScreenOri = GenericAppState::EScreenOri::Undefined;
};

GenericAppStateStatics& Statics() {
  return RQTools::ClassState<GenericAppStateStatics, &GenericAppState::ResetState>();
}

// The handle of a registered control that matches `control`, or the end.
template <class List, class C>
auto FindRegistration(List& list, const Platform::Ref<C>& control) {
  return std::find_if(list.begin(), list.end(), [&control](const auto& entry) { return entry.Control == control; });
}

// The texts of the three kinds of control in the wiring lines.
template <class C>
constexpr std::string_view KindName() {
  if constexpr (std::is_same_v<C, Platform::UI::Button>) {
    return "button";
  } else if constexpr (std::is_same_v<C, Platform::UI::Toggle>) {
    return "toggle";
  } else {
    return "inputfield";
  }
}

// Takes the listener of one registration off its control, when the control is still there.
template <class C>
void RemoveListener(const Platform::Ref<C>& control, std::uint64_t token) {
  C* target = control.Get();
  // A destroyed control took its listeners with it, so there is nothing left to detach and the
  // token is simply dropped.
  if (target == nullptr) return;
  if constexpr (std::is_same_v<C, Platform::UI::Button>) {
    target->OnClick().RemoveListener(token);
  } else if constexpr (std::is_same_v<C, Platform::UI::Toggle>) {
    target->OnValueChanged().RemoveListener(token);
  } else {
    target->OnEndEdit().RemoveListener(token);
  }
}

// Whether `control` is gone or lies in `screen`'s subtree (the screen included).
template <class C>
bool GoneOrIn(const Platform::Ref<C>& control, const GameObject* screen) {
  const C* target = control.Get();
  // This test comes before the one on screen, so a null screen still matches controls that are
  // gone while live ones are kept. ForgetDestroyedGui relies on that when it passes null.
  if (target == nullptr) return true;
  if (screen == nullptr) return false;
  const GameObject* object = target->GameObject().Get();
  return object != nullptr && (object == screen || object->IsDescendantOf(*screen));
}

template <class List>
void Forget(List& list, const GameObject* screen) {
  // The listener comes off before its entry is erased, because the entry holds the only copy of
  // the token. Without it a live control would keep calling into this state with no way to stop
  // it.
  std::erase_if(list, [screen](const auto& entry) {
    if (!GoneOrIn(entry.Control, screen)) return false;
    RemoveListener(entry.Control, entry.Token);
    return true;
  });
}

template <class List>
auto Controls(const List& list) {
  // The unparenthesised member access in decltype yields the declared handle type, without const
  // or reference, so the vector holds copies that stay usable when the registration list changes.
  std::vector<decltype(list.front().Control)> controls;
  controls.reserve(list.size());
  for (const auto& entry : list)
    controls.push_back(entry.Control);
  return controls;
}

// SetLandscape treats any orientation other than these two as portrait.
bool IsLandscapeOrientation(Platform::EScreenOrientation orientation) {
  return orientation == Platform::EScreenOrientation::LandscapeLeft ||
         orientation == Platform::EScreenOrientation::LandscapeRight;
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------------------

GenericAppState::GenericAppState(RQTools::Value reference)
    : FSMState(std::move(reference)), m_AssetManager(RQTools::Singleton<RQTools::AssetManager>::Instance()) {}

GenericAppState::~GenericAppState() {
  // The callbacks capture this, so each one still attached must go before the state's memory does.
  // Token 0 stands for no subscription, here and in Enter, Exit and Shutdown.
  if (m_ResolutionToken != 0) RQTools::Durazad::OnScreenResolutionChanged().Unsubscribe(m_ResolutionToken);
  for (const auto& entry : m_RegisteredButtons)
    RemoveListener(entry.Control, entry.Token);
  for (const auto& entry : m_RegisteredToggles)
    RemoveListener(entry.Control, entry.Token);
  for (const auto& entry : m_RegisteredInputFields)
    RemoveListener(entry.Control, entry.Token);
}

// --- Life cycle ------------------------------------------------------------------------------------------

void GenericAppState::Initialize() {
  FSMState::Initialize();
  m_ContextManager = RQTools::Singleton<RQTools::Context::ContextManager>::Instance();
}

void GenericAppState::Shutdown() {
  // The machine is forgotten by the base: a mark on it goes first.
  if (Fsm() != nullptr && Statics().GameParentFsm == Fsm()) Statics().GameParentFsm = nullptr;
  FSMState::Shutdown();
  UnloadGui();
  // A state shut down while entered follows the screen no longer.
  if (m_ResolutionToken != 0) RQTools::Durazad::OnScreenResolutionChanged().Unsubscribe(m_ResolutionToken);
  m_ResolutionToken = 0;
}

void GenericAppState::Enter() {
  FSMState::Enter();
  // Entering twice without an Exit would otherwise overwrite the first token, leaving a
  // subscription that nobody could remove.
  if (m_ResolutionToken != 0) RQTools::Durazad::OnScreenResolutionChanged().Unsubscribe(m_ResolutionToken);
  m_ResolutionToken = RQTools::Durazad::OnScreenResolutionChanged().Subscribe([this] { OnScreenResolutionChanged(); });
}

void GenericAppState::Exit() {
  FSMState::Exit();
  if (m_ResolutionToken != 0) RQTools::Durazad::OnScreenResolutionChanged().Unsubscribe(m_ResolutionToken);
  m_ResolutionToken = 0;
}

// --- Screens ---------------------------------------------------------------------------------------------

bool GenericAppState::LoadGui() {
  // The flag is used up by the first call. Showing the preloaded screen neither clones nor wires
  // again and does not repeat OnGuiLoaded, since PreloadGui already went through the full load. A
  // later call takes the normal path and is refused while the screen exists.
  if (m_PreloadedGui) {
    m_PreloadedGui = false;
    if (GameObject* screen = m_Gui.Get()) {
      screen->SetActive(true);
      return true;
    }
    // The preloaded screen went with a scene load: load it again.
    ForgetDestroyedGui();
  }
  return LoadGui(Reference().ToString());
}

bool GenericAppState::LoadGui(std::string_view name) {
  // Must run before the check below: a screen handle whose object is gone tests false, so loading
  // would go ahead with the old screen's dead registrations still in the lists.
  ForgetDestroyedGui();
  const std::string templatePath = m_GuiPath + std::string(name);
  if (m_Gui) {
    RQLog::LogWithContext(LogCategory::c_Warning,
                          "GenericAppState.LoadGui() failed - a screen is already loaded: " + templatePath, m_Gui);
    return false;
  }
  const ObjectRef screen = LoadGui(RQTools::Value(EResourcePath::UI), m_GuiPath, name,
                                   RQTools::Finder::FindRoot(RQTools::Value(ERoot::Canvas)));
  if (!screen) return false;
  // Stored only once the clone is known to be valid, so a failed load leaves the state without a
  // screen, and stored before activation, so scripts that wake up already find it through Gui().
  m_Gui = screen;
  if (!screen->ActiveSelf()) {
    RQLog::LogWithContext(LogCategory::c_Warning,
                          "GenericAppState.LoadGui() - the template was inactive: " + templatePath, screen);
    screen->SetActive(true);
  }
  // The screen's scripts may have destroyed it while it woke.
  if (!m_Gui) return false;
  // Wiring needs the screen to be active, because the search covers controls on active objects
  // only. Controls inside a part of the template that is inactive at this moment are not wired.
  RegisterUICallback(m_Gui, true);

  m_ScalableNode = RQTools::Finder::FindTransformC(m_Gui, "Scalable", false);
  if (const GameObject* scalable = m_ScalableNode.Get()) {
    // Captured before the first scaling, so that it stays the template's own scale and every later
    // resolution change starts from it.
    m_StartScale = scalable->LocalScale();
    ApplyScreenRatio();
  }
  // Runs last, so an override finds the screen stored, its controls wired and its scale applied.
  OnGuiLoaded(std::string(name));
  return true;
}

GenericAppState::ObjectRef GenericAppState::LoadGui(const RQTools::Value& folder, std::string_view guiPath,
                                                    std::string_view name, const ObjectRef& parent) {
  const std::string path = std::string(guiPath) + std::string(name);
  ObjectRef clone;
  if (m_AssetManager) clone = m_AssetManager->InstantiateResource<GameObject>(folder, path);
  if (!RQTools::EngineExtensions::IsValid(clone, std::string(DynamicTypeName()) + "." + std::string(name)))
    return {};
  clone->SetParent(parent, false);
  clone->SetName(std::string(name));
  return clone;
}

bool GenericAppState::LoadSubGui(std::string_view name) {
  if (!m_Gui) return false;
  const ObjectRef sub = LoadGui(RQTools::Value(EResourcePath::UI), m_GuiPath, name, m_Gui);
  if (sub) OnSubGuiLoaded(sub, std::string(name));
  return true;
}

void GenericAppState::UnloadGui() {
  ForgetDestroyedGui();
  if (!m_Gui) return;
  // Unwiring has to happen while the objects are alive, since it walks the screen's subtree to
  // find them.
  UnregisterCallback(m_Gui, m_LogUnregisteredObjects);
  // What the search above did not reach (controls of hidden objects) goes with the screen.
  ForgetRegistrations(m_Gui.Get());
  // Destruction takes effect at the end of the frame, so the handles are cleared at once. A load
  // later in the same frame then sees no screen and may proceed.
  Platform::Scene::Destroy(m_Gui);
  m_Gui = {};
  m_ScalableNode = {};
  m_PreloadedGui = false;
}

void GenericAppState::PreloadGui() {
  if (m_Gui) return;
  if (!LoadGui()) return;
  // Only the root is deactivated, and only after loading, so the controls have been wired by then
  // and keep their listeners while hidden. The flag is set last because LoadGui() itself reads and
  // clears it.
  if (GameObject* screen = m_Gui.Get()) screen->SetActive(false);
  m_PreloadedGui = true;
}

void GenericAppState::ForgetRegistrations(const GameObject* screen) {
  Forget(m_RegisteredButtons, screen);
  Forget(m_RegisteredToggles, screen);
  Forget(m_RegisteredInputFields, screen);
}

void GenericAppState::ForgetDestroyedGui() {
  // A handle keeps its id after its object is destroyed. Id 0 therefore means no screen was ever
  // stored, and a non-zero id with a false test means the screen was destroyed elsewhere; only
  // that second case needs cleaning up.
  if (m_Gui.Id() == 0 || m_Gui) return;
  ForgetRegistrations(nullptr);
  m_Gui = {};
  m_ScalableNode = {};
  m_PreloadedGui = false;
}

std::vector<Platform::Ref<GenericAppState::Button>> GenericAppState::RegisteredButtons() const {
  return Controls(m_RegisteredButtons);
}

std::vector<Platform::Ref<GenericAppState::Toggle>> GenericAppState::RegisteredToggles() const {
  return Controls(m_RegisteredToggles);
}

std::vector<Platform::Ref<GenericAppState::InputField>> GenericAppState::RegisteredInputFields() const {
  return Controls(m_RegisteredInputFields);
}

// --- Wiring ----------------------------------------------------------------------------------------------

void GenericAppState::RegisterUICallback(const ObjectRef& obj, bool logError) {
  const GameObject* root = obj.Get();
  if (root == nullptr) return;

  const auto doubleLine = [logError](std::string_view kind, const Platform::Script& control) {
    if (!logError) return;
    RQLog::LogWithContext(LogCategory::c_Error,
                          "RegisterButtonsCallback() - Double " + std::string(kind) +
                              " registration detected on: " + control.Name(),
                          control.GameObject());
  };

  for (const Platform::Ref<Button>& button : root->GetScriptsInChildren<Button>()) {
    // A control that is already listed keeps its first listener. Adding another would deliver one
    // click twice, and only one of the two tokens could be found again later.
    if (FindRegistration(m_RegisteredButtons, button) != m_RegisteredButtons.end()) {
      doubleLine(KindName<Button>(), *button);
      continue;
    }
    // The handle is captured by value because the loop's reference ends with this pass. The token
    // must be stored straight away, as it is the one means of removing the listener.
    const auto token = button->OnClick().AddListener([this, button] { OnButtonInternal(button); });
    m_RegisteredButtons.push_back({button, token});
  }
  for (const Platform::Ref<Toggle>& toggle : root->GetScriptsInChildren<Toggle>()) {
    if (FindRegistration(m_RegisteredToggles, toggle) != m_RegisteredToggles.end()) {
      doubleLine(KindName<Toggle>(), *toggle);
      continue;
    }
    const auto token =
        toggle->OnValueChanged().AddListener([this, toggle](bool on) { OnToggleInternal(toggle, on); });
    m_RegisteredToggles.push_back({toggle, token});
  }
  for (const Platform::Ref<InputField>& field : root->GetScriptsInChildren<InputField>()) {
    if (FindRegistration(m_RegisteredInputFields, field) != m_RegisteredInputFields.end()) {
      doubleLine(KindName<InputField>(), *field);
      continue;
    }
    const auto token = field->OnEndEdit().AddListener(
        [this, field](const std::string& text) { OnInputFieldInternal(field, text); });
    m_RegisteredInputFields.push_back({field, token});
  }
}

void GenericAppState::UnregisterCallback(const ObjectRef& obj, bool logError) {
  const GameObject* root = obj.Get();
  if (root == nullptr) return;

  // Shared by the three control types: the list decides which registrations are searched, and the
  // control's type picks the event and the word in the log line. The listener is removed through
  // the stored entry before that entry is erased.
  const auto unwire = [logError](auto& list, const auto& control) {
    using C = std::remove_cvref_t<decltype(*control)>;
    const auto it = FindRegistration(list, control);
    if (it != list.end()) {
      RemoveListener(it->Control, it->Token);
      list.erase(it);
      return;
    }
    if (!logError) return;
    RQLog::LogWithContext(LogCategory::c_Error,
                          "UnregisterButtonsCallback() - Unregistered " + std::string(KindName<C>()) +
                              " detected on: " + control->Name(),
                          control->GameObject());
  };

  for (const Platform::Ref<Button>& button : root->GetScriptsInChildren<Button>())
    unwire(m_RegisteredButtons, button);
  for (const Platform::Ref<Toggle>& toggle : root->GetScriptsInChildren<Toggle>())
    unwire(m_RegisteredToggles, toggle);
  for (const Platform::Ref<InputField>& field : root->GetScriptsInChildren<InputField>())
    unwire(m_RegisteredInputFields, field);
}

// --- Events ----------------------------------------------------------------------------------------------

void GenericAppState::OnButtonInternal(const Platform::Ref<Button>& button) {
  // Controls can still fire while a finished state waits to leave. Stopping the event here, ahead
  // of the virtual call, means overrides need no check of their own; the toggle and input field
  // versions do the same.
  if (IsOver()) return;
  OnUIButton(button);
}

void GenericAppState::OnToggleInternal(const Platform::Ref<Toggle>& toggle, bool on) {
  if (IsOver()) return;
  OnUIToggle(toggle, on);
}

void GenericAppState::OnInputFieldInternal(const Platform::Ref<InputField>& field, const std::string& text) {
  if (IsOver()) return;
  OnUIInputField(field, text);
}

bool GenericAppState::OnUIButton(const Platform::Ref<Button>& button) {
  // Tests whether a callback is installed; it does not play anything yet. The sound comes before
  // the renderers are asked, so a click is heard even when none of them takes it. A button that no
  // longer exists passes an empty name.
  if (PlayButtonSound()) {
    const Button* target = button.Get();
    ButtonSoundHook::Play(target != nullptr ? target->Name() : std::string());
  }
  return StateRenderer::Offer(m_StateRenderers, true,
                              [&button](StateRenderer& renderer) { return renderer.OnUIButton(button); });
}

bool GenericAppState::OnUIToggle(const Platform::Ref<Toggle>& toggle, bool on) {
  return StateRenderer::Offer(m_StateRenderers, true,
                              [&toggle, on](StateRenderer& renderer) { return renderer.OnUIToggle(toggle, on); });
}

bool GenericAppState::OnUIInputField(const Platform::Ref<InputField>& field, const std::string& text) {
  return StateRenderer::Offer(m_StateRenderers, true, [&field, &text](StateRenderer& renderer) {
    return renderer.OnUIInputField(field, text);
  });
}

// --- Covering --------------------------------------------------------------------------------------------

void GenericAppState::FrontToBack() {
  FSMState::FrontToBack();
  GameObject* screen = m_Gui.Get();
  if (screen == nullptr) return;
  // The screen is switched directly and not through ActivateGui, so OnActivateGui is not called
  // when a state is covered or uncovered.
  switch (m_BackgroundBehaviour) {
    case EBackBehaviour::Hidden:
      screen->SetActive(false);
      break;
    case EBackBehaviour::Inactive:
      RQTools::EngineExtensions::SetLayer(m_Gui, RQTools::EnumToUnderlying(ELayer::UIInactive), true);
      break;
    case EBackBehaviour::Active:
      break;
  }
}

void GenericAppState::BackToFront() {
  FSMState::BackToFront();
  GameObject* screen = m_Gui.Get();
  if (screen == nullptr) return;
  // Undoes the step for the behaviour set now, not the one in force when the state was covered.
  // Changing it in between breaks the pair: going from Hidden to Inactive while covered would
  // restore the layer but leave the screen deactivated.
  switch (m_BackgroundBehaviour) {
    case EBackBehaviour::Hidden:
      screen->SetActive(true);
      break;
    case EBackBehaviour::Inactive:
      RQTools::EngineExtensions::SetLayer(m_Gui, RQTools::EnumToUnderlying(ELayer::UI), true);
      break;
    case EBackBehaviour::Active:
      break;
  }
}

// --- Scaling ---------------------------------------------------------------------------------------------

void GenericAppState::OnScreenResolutionChanged() {
  ApplyScreenRatio();
}

void GenericAppState::ApplyScreenRatio() {
  // Multiplies the stored load-time scale, not the current one, so changes do not pile up. With a
  // start scale of 1, a ratio of 0.8 followed by 0.5 ends at 0.5, not 0.4. Without a scalable node
  // nothing happens.
  if (GameObject* scalable = m_ScalableNode.Get()) scalable->SetLocalScale(m_StartScale * MainServices::ScreenSizeRatio());
}

// --- Lookups ---------------------------------------------------------------------------------------------

bool GenericAppState::FindObject(ObjectRef& obj, std::string_view name, std::optional<bool> setActive,
                                 const ObjectRef& root) const {
  // The id is tested, not the object, so a root that was given but has since been destroyed does
  // not fall back to searching the whole screen. On a miss obj has already been overwritten, so
  // callers lose its former value.
  obj = RQTools::Finder::FindTransform(root.Id() != 0 ? root : m_Gui, name);
  if (!RQTools::EngineExtensions::IsValid(obj, name)) return false;
  if (setActive) obj->SetActive(*setActive);
  return true;
}

void GenericAppState::DeactivateObject(std::string_view name) const {
  if (GameObject* found = RQTools::Finder::FindTransform(m_Gui, name).Get()) found->SetActive(false);
}

void GenericAppState::DeactivateObjectC(std::string_view name) const {
  if (GameObject* found = RQTools::Finder::FindTransformC(m_Gui, name, false).Get()) found->SetActive(false);
}

void GenericAppState::AdjustSpriteSize(std::string_view spriteName, float overscale, const ObjectRef& root) {
  const Platform::Ref<Platform::UI::Image> image = RQTools::Finder::FindComponent<Platform::UI::Image>(root, spriteName);
  if (const Platform::UI::Image* target = image.Get()) {
    GameObject* object = target->GameObject().Get();
    // Applies to the current scale and so accumulates: two calls with an overscale of 1.5 give
    // 2.25 times the original size.
    object->SetLocalScale(object->LocalScale() * overscale);
  }
}

// --- Showing ---------------------------------------------------------------------------------------------

void GenericAppState::ActivateGui(bool active) {
  GameObject* screen = m_Gui.Get();
  // Compares the screen's own active flag, so repeated calls with the same value do not reach
  // OnActivateGui again.
  if (screen == nullptr || screen->ActiveSelf() == active) return;
  screen->SetActive(active);
  OnActivateGui(active);
}

// --- Device ----------------------------------------------------------------------------------------------

void GenericAppState::SetLandscape(bool landscape) {
  GenericAppStateStatics& statics = Statics();
  const Platform::EScreenOrientation current = Platform::Screen::Orientation();
  // The first call takes its starting point from the device. If the device is in portrait, a first
  // SetLandscape(false) ends at the comparison below, without touching auto-rotation or calling
  // OnLandscapeChanged, while SetLandscape(true) goes on.
  if (statics.LastScreenOri == EScreenOri::Undefined)
    statics.LastScreenOri = IsLandscapeOrientation(current) ? EScreenOri::Landscape : EScreenOri::Portrait;
  const EScreenOri wanted = landscape ? EScreenOri::Landscape : EScreenOri::Portrait;
  if (statics.LastScreenOri == wanted) return;
  statics.LastScreenOri = wanted;
  RQTools::Durazad::ActivateScreenAutoRotate(landscape, landscape, !landscape, !landscape);
  // Turns the screen only when it is in the other kind. A device already in LandscapeRight stays
  // there instead of being flipped to LandscapeLeft.
  if (landscape && !IsLandscapeOrientation(current)) {
    Platform::Screen::SetOrientation(Platform::EScreenOrientation::LandscapeLeft);
  } else if (!landscape && IsLandscapeOrientation(current)) {
    Platform::Screen::SetOrientation(Platform::EScreenOrientation::Portrait);
  }
  OnLandscapeChanged(landscape);
}

void GenericAppState::SetSleepTimeOut(bool sleep) {
  Platform::Screen::SetSleepTimeout(sleep ? 30 : Platform::Screen::c_NeverSleep);
}

// --- Class-wide ------------------------------------------------------------------------------------------

RQTools::FSM* GenericAppState::GameParentFsm() {
  return Statics().GameParentFsm;
}

void GenericAppState::ClearGameParentFsm() {
  Statics().GameParentFsm = nullptr;
}

void GenericAppState::MarkGameParentFsm() {
  // The mark belongs to the machine, not to this state: Shutdown of any state running in the same
  // machine clears it, while states of other machines leave it alone.
  Statics().GameParentFsm = Fsm();
}

bool GenericAppState::IsLandscape() {
  // Answers from the recorded request, not from the device, so it is false until SetLandscape has
  // run, even on a screen that is already in landscape.
  return Statics().LastScreenOri == EScreenOri::Landscape;
}

GenericAppState::EScreenOri GenericAppState::LastScreenOri() {
  return Statics().LastScreenOri;
}

void GenericAppState::ResetState() {
  // Returns the orientation to Undefined, so the next SetLandscape reads the device again.
  Statics() = GenericAppStateStatics{};
}

// --- State components ------------------------------------------------------------------------------------

void GenericAppState::RemoveStateRenderers() {
  while (!m_StateRenderers.empty()) {
    // The local copy keeps the renderer alive once it has left the list. Taking it out before
    // RemoveRQComponent means code run by the removal no longer finds it there, and testing for
    // empty on each pass tolerates changes to the list meanwhile. Renderers go in reverse order of
    // their addition.
    const std::shared_ptr<StateRenderer> last = m_StateRenderers.back();
    m_StateRenderers.pop_back();
    RemoveRQComponent(last);
  }
}

}  // namespace DEZuri
