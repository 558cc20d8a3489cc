#pragma once
// BasePopUpState, PopUp and ErrorPopUp: the states shown over the game to ask or tell the player
// something, each a small screen of the interface sub-folder "Common/" with a text and up to four
// buttons, bound through a PopUpRenderer.
//
// The pop-up protocol (PopUp::ReceiveData; a message with no value is ignored):
// - an EPopUpButton member with [action or null]: that button's action (null removes it);
// - "Info" with [text, exit action (optional), variant (optional)]: the message, the exit action and
//   the template variant, then the pop-up is shown (a push request on its machine, unless one is
//   queued already) or, while it is shown, only its text is refreshed.
// ErrorPopUp::ReceiveData("Error", [text]) adds a line and shows or refreshes the error pop-up.
//
// Invariants:
// - Entering loads the variant's template when one is set, else the pop-up's own; a variant that is
//   missing falls back to the pop-up's own template; with no template at all the pop-up logs and is
//   over at once (no button action runs, the exit action still does), so it cannot block its machine.
// - While shown, a pop-up of the game machine hides the game screen (GameAppState).
// - A pop-up shows the buttons that have an action, Close alone when none has; a press makes it over
//   and runs that button's action at once; leaving unloads the screen and runs the exit action.
// - A pop-up never consents to a move: requests that replace or clear the stack wait until it is
//   over; pushes go on top.
// - The error pop-up shows its lines in the rich text's literal mode (no tag or link forms from the
//   texts, which may carry outside data) and keeps the last 100 (every line is also logged).
// Ownership: a pop-up owns its renderer while it is entered; actions are shared callables. Main
// thread only.
// Failures: "BasePopUpState.Enter() failed - no template for the pop-up: <name>" on "Error".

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
  void ReceiveData(const RQTools::Value& reference, std::span<const RQTools::Value> args) override;
  void Enter() override;
  void Exit() override;
  bool CanMoveTo(RQTools::FSMState* nextState) override;

  // The stack option of the next self-request (none: Push); used once.
  void SetStackBehaviour(std::optional<RQTools::FSM::EStack> stack) noexcept { m_StackBehaviour = stack; }
  const std::string& Info() const noexcept { return m_Info; }

 protected:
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

  void ReceiveData(const RQTools::Value& reference, std::span<const RQTools::Value> args) override;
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
