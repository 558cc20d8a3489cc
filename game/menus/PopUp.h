#pragma once
// BasePopUpState, PopUp and ErrorPopUp: the states shown over the game to ask or tell the player
// something, each a small screen of the interface sub-folder "Common/" with a text and up to four
// buttons, bound through a PopUpRenderer.
//
// Invariants: a pop-up never consents to a move: requests that replace or clear the stack wait until
// it is over; pushes go on top. A pop-up without a template is over at once, so it cannot block its
// machine. While shown, a pop-up of the game machine hides the game screen (GameAppState).
// Ownership: a pop-up owns its renderer while it is entered; actions are shared callables. Main
// thread only.
// Failures: a pop-up without a template is logged on Error with its name.

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "game/states/ProjectAppState.h"
#include "game/ui/PopUpRenderer.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/fsm/FSM.h"

namespace DEZuri {

class BasePopUpState : public ProjectAppState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, BasePopUpState)

 public:
  explicit BasePopUpState(RQTools::Value reference);

  // Loads the variant's template when one is set and exists, else the pop-up's own; with no template
  // at all the pop-up logs and is over at once (no button action runs, the exit action still does).
  void Enter() override;
  void Exit() override;

  const std::string& PopUpName() const noexcept { return m_PopUpName; }
  const std::string& VariantPopUpName() const noexcept { return m_VariantPopUpName; }
  const std::shared_ptr<PopUpRenderer>& Renderer() const noexcept { return m_PopUpRenderer; }

 protected:
  virtual void OnPopUpButton(EPopUpButton button) = 0;
  void OnGuiLoaded(const std::string& name) override;
  bool OnUIButton(const Platform::Ref<Button>& button) override;

  std::shared_ptr<PopUpRenderer> m_PopUpRenderer;
  std::string m_PopUpName = "PopUp";
  std::string m_VariantPopUpName;
};

class PopUp : public BasePopUpState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, PopUp)

 public:
  using Action = RQTools::Value::ActionFunction;

  explicit PopUp(RQTools::Value reference) : BasePopUpState(std::move(reference)) {}

  void Initialize() override;
  // The pop-up protocol (a message with no value is ignored): an EPopUpButton member with [action or
  // null] sets that button's action (null removes it); "Info" with [text, exit action (optional),
  // variant (optional)] sets the message, the exit action and the template variant, then shows the
  // pop-up (a push request on its machine, unless one is queued already) or, while it is shown, only
  // refreshes its text.
  void ReceiveData(const RQTools::Value& reference, std::span<const RQTools::Value> args) override;
  // Shows the buttons that have an action, Close alone when none has.
  void Enter() override;
  // Unloads the screen and runs the exit action.
  void Exit() override;
  bool CanMoveTo(RQTools::FSMState* nextState) override;

  // The stack option of the next self-request (none: Push); used once.
  void SetStackBehaviour(std::optional<RQTools::FSM::EStack> stack) noexcept { m_StackBehaviour = stack; }
  const std::string& Info() const noexcept { return m_Info; }

 protected:
  // A press makes the pop-up over and runs that button's action at once.
  void OnPopUpButton(EPopUpButton button) override;

  std::string m_Info;
  std::array<Action, PopUpRenderer::c_ButtonCount> m_OnPopupButton;
  Action m_OnExitPopup;
  std::optional<RQTools::FSM::EStack> m_StackBehaviour;
};

class ErrorPopUp : public BasePopUpState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, ErrorPopUp)

 public:
  static constexpr std::size_t c_MaxLines = 100;

  ErrorPopUp();

  // "Error" with [text]: the line is kept (the last c_MaxLines), then the error pop-up is shown or,
  // while it is shown, refreshed. Nothing is logged: the line's sender logs it (Main::PopUpError).
  void ReceiveData(const RQTools::Value& reference, std::span<const RQTools::Value> args) override;
  // Shows the lines in the rich text's literal mode: no tag or link forms from the texts, which may
  // carry outside data.
  void Enter() override;
  void Exit() override;
  bool CanMoveTo(RQTools::FSMState* nextState) override;

  // The lines kept, each followed by "\n".
  std::string Errors() const;

 protected:
  void OnPopUpButton(EPopUpButton button) override;

 private:
  std::deque<std::string> m_Errors;
};

}  // namespace DEZuri
