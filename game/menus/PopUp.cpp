/*
 * Drives pop-ups by messages: data is stored as it arrives, an "Info" or "Error" message requests
 * the state on its machine, and entry loads the template and fills it. A press travels from the
 * screen through the renderer's callback to OnPopUpButton, which ends the state. Button actions
 * decide on entry which buttons appear, so they have to be sent before the "Info" that asks for
 * the pop-up.
 */
#include "game/menus/PopUp.h"

#include "game/data/GameFlowReferences.h"
#include "game/menus/GameAppState.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/app/MobileMain.h"

namespace DEZuri {

using RQTools::FSM;
using RQTools::Value;

namespace {

// The pop-up is entered and on its machine's stack.
bool Shown(const RQTools::FSMState& state) {
  return state.Active() && state.StackIndex() >= 0;
}

}  // namespace

// --- BasePopUpState --------------------------------------------------------------------------------

BasePopUpState::BasePopUpState(Value reference) : ProjectAppState(std::move(reference)) {
  m_GuiPath = "Common/";
}

void BasePopUpState::Enter() {
  ProjectAppState::Enter();
  const std::string name = m_VariantPopUpName.empty() ? m_PopUpName : m_VariantPopUpName;
  // A variant that fails to load falls back to the pop-up's own template. When the name tried
  // already was that one, a second attempt is pointless and is skipped.
  if (!LoadGui(name) && name != m_PopUpName) LoadGui(m_PopUpName);
  if (!m_Gui) {
    RQTools::RQLog::Log(RQTools::LogCategory::c_Error,
                        "BasePopUpState.Enter() failed - no template for the pop-up: " + name);
    EndState();
  }
  // Reached even after a failed load, because Exit turns the parent screen back on in every case.
  ActivateParentGui<GameAppState>(false);
}

void BasePopUpState::OnGuiLoaded(const std::string& name) {
  ProjectAppState::OnGuiLoaded(name);
  if (!m_Gui) return;
  m_PopUpRenderer = std::make_shared<PopUpRenderer>(m_Gui);
  m_PopUpRenderer->Initialize();
  // The callback holds a plain pointer to this state, which is why Exit shuts the renderer down
  // and lets go of it.
  m_PopUpRenderer->OnPopUpButton = [this](EPopUpButton button) { OnPopUpButton(button); };
}

bool BasePopUpState::OnUIButton(const Platform::Ref<Button>& button) {
  if (ProjectAppState::OnUIButton(button)) return true;
  return m_PopUpRenderer && m_PopUpRenderer->OnUIButton(button);
}

void BasePopUpState::Exit() {
  ActivateParentGui<GameAppState>(true);
  // The renderer was built on m_Gui, so it is closed before UnloadGui takes the screen away.
  if (m_PopUpRenderer) {
    m_PopUpRenderer->Shutdown();
    m_PopUpRenderer.reset();
  }
  ProjectAppState::Exit();
  UnloadGui();
  // A variant lasts for one showing; the next "Info" has to name it again.
  m_VariantPopUpName.clear();
}

// --- PopUp -----------------------------------------------------------------------------------------

void PopUp::Initialize() {
  BasePopUpState::Initialize();
  m_PopUpName = "PopUp";
}

void PopUp::ReceiveData(const Value& reference, std::span<const Value> args) {
  BasePopUpState::ReceiveData(reference, args);
  if (args.empty()) return;
  if (reference == Value("Info")) {
    const std::string* text = args[0].TryGetString();
    m_Info = text != nullptr ? *text : args[0].ToString();
    const Action* exit = args.size() > 1 ? args[1].TryGetAction() : nullptr;
    // An "Info" with text alone also removes the exit action and variant left by an earlier
    // message.
    m_OnExitPopup = exit != nullptr ? *exit : Action();
    const std::string* variant = args.size() > 2 ? args[2].TryGetString() : nullptr;
    m_VariantPopUpName = variant != nullptr ? *variant : std::string();
    // While the pop-up is up, the new exit action already counts but the loaded template stays:
    // the variant is only read on entry, and Exit clears it.
    if (Shown(*this)) {
      if (m_PopUpRenderer) m_PopUpRenderer->SetText(m_Info);
    } else if (FSM* fsm = Fsm(); fsm != nullptr && !fsm->IsNextState(Reference())) {
      // Two "Info" messages before entry lead to a single push, which shows the second text.
      fsm->SetState(Reference(), FSM::EQueue::Push, m_StackBehaviour.value_or(FSM::EStack::Push));
    }
    // Dropped even when no request was made, so an old choice cannot leak into a later showing.
    m_StackBehaviour.reset();
    return;
  }
  if (const std::optional<EPopUpButton> button = reference.TryAs<EPopUpButton>()) {
    const int index = static_cast<int>(*button);
    // The value indexes m_OnPopupButton, so anything outside the array is ignored.
    if (index < 0 || index >= PopUpRenderer::c_ButtonCount) return;
    const Action* action = args[0].TryGetAction();
    m_OnPopupButton[static_cast<std::size_t>(index)] = action != nullptr ? *action : Action();
  }
}

void PopUp::Enter() {
  BasePopUpState::Enter();
  // Without a template there is no renderer, and the base has already ended the state.
  if (!m_PopUpRenderer) return;
  m_PopUpRenderer->SetText(m_Info);
  bool any = false;
  for (int i = 0; i < PopUpRenderer::c_ButtonCount; ++i) {
    // With actions for Validate and Cancel only, those two buttons show and the others are
    // switched off, Close included.
    const bool has = static_cast<bool>(m_OnPopupButton[static_cast<std::size_t>(i)]);
    m_PopUpRenderer->ActivateButton(static_cast<EPopUpButton>(i), has);
    any = any || has;
  }
  if (!any) m_PopUpRenderer->ActivateButton(EPopUpButton::Close, true);
}

void PopUp::OnPopUpButton(EPopUpButton button) {
  EndState();
  // Cleared before the action runs; doing it afterwards would wipe the text of a new "Info" that
  // the action sends to this same pop-up.
  m_Info.clear();
  const int index = static_cast<int>(button);
  if (index < 0 || index >= PopUpRenderer::c_ButtonCount) return;
  // A copy: the action may replace the pop-up's actions.
  const Action action = m_OnPopupButton[static_cast<std::size_t>(index)];
  if (action) action();
}

void PopUp::Exit() {
  BasePopUpState::Exit();
  // Copied because the exit action may send a new "Info", which assigns m_OnExitPopup while the
  // call is still running.
  const Action exit = m_OnExitPopup;
  if (exit) exit();
}

bool PopUp::CanMoveTo(RQTools::FSMState* nextState) {
  (void)nextState;
  return false;
}

// --- ErrorPopUp ------------------------------------------------------------------------------------

ErrorPopUp::ErrorPopUp() : BasePopUpState(Value(ECommonState::Error)) {
  m_PopUpName = "ErrorPopUp";
}

void ErrorPopUp::ReceiveData(const Value& reference, std::span<const Value> args) {
  BasePopUpState::ReceiveData(reference, args);
  if (args.empty() || reference != Value("Error")) return;
  const std::string* text = args[0].TryGetString();
  // Not logged here: the pop-up service (MainServices::PopUpError) logs each line it passes on.
  std::string line = text != nullptr ? *text : args[0].ToString();
  m_Errors.push_back(std::move(line));
  // The 101st line pushes out the oldest, so the text always holds the latest 100.
  while (m_Errors.size() > c_MaxLines)
    m_Errors.pop_front();
  if (Shown(*this)) {
    // The whole text is built again, since dropping an old line changes its beginning too.
    if (m_PopUpRenderer) m_PopUpRenderer->SetText(Errors());
  } else if (FSM* fsm = Fsm(); fsm != nullptr && !fsm->IsNextState(Reference())) {
    fsm->SetState(Reference(), FSM::EQueue::Push, FSM::EStack::Push);
  }
}

void ErrorPopUp::Enter() {
  m_PopUpName = "ErrorPopUp";
  BasePopUpState::Enter();
  if (!m_PopUpRenderer) return;
  if (Platform::UI::RichText* text = m_PopUpRenderer->GetText().Get()) text->SetLiteral(true);
  m_PopUpRenderer->SetText(Errors());
  m_PopUpRenderer->ActivateButton(EPopUpButton::Close, true);
}

void ErrorPopUp::OnPopUpButton(EPopUpButton button) {
  (void)button;
  EndState();
  // Only a button press empties the list; if the state ends in another way, the lines are still
  // there for the next showing.
  m_Errors.clear();
}

void ErrorPopUp::Exit() {
  // Requested while the pop-up's screen is still loaded; the base Exit below unloads it.
  RQTools::MobileMain::CaptureScreenshot();
  BasePopUpState::Exit();
}

bool ErrorPopUp::CanMoveTo(RQTools::FSMState* nextState) {
  (void)nextState;
  return false;
}

std::string ErrorPopUp::Errors() const {
  std::string text;
  for (const std::string& line : m_Errors) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace DEZuri
