/*
 * Keeps one rating pop-up reachable through a static pointer and sends it its button actions and
 * localized text. Initialize takes the pointer only while it is free, and Shutdown or the
 * destructor gives it back.
 */
#include "game/shell/RateGamePopUp.h"

#include <array>

#include "game/shell/GameFlowReferences.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

using RQTools::Value;

RateGamePopUp::RateGamePopUp() : DEZuri::PopUp(Value(ECommonState::RateGame)) {}

RateGamePopUp::~RateGamePopUp() {
  // Covers destruction without Shutdown; the test keeps a later pop-up from clearing the first
  // one's registration.
  if (s_Instance == this)
    s_Instance = nullptr;
}

void RateGamePopUp::Initialize() {
  DEZuri::PopUp::Initialize();
  if (s_Instance == nullptr)
    s_Instance = this;
}

void RateGamePopUp::Shutdown() {
  DEZuri::PopUp::Shutdown();
  if (s_Instance == this)
    s_Instance = nullptr;
}

void RateGamePopUp::PopUp() {
  if (s_Instance == nullptr)
    return;
  const Value doNothing = Value(Value::ActionFunction([] {}));
  s_Instance->ReceiveData(Value(EPopUpButton::Validate), std::array{doNothing});
  s_Instance->ReceiveData(Value(EPopUpButton::Cancel), std::array{doNothing});
  s_Instance->ReceiveData(Value(EPopUpButton::Close), std::array{Value()});
  s_Instance->ReceiveData(Value("Info"), std::array{Value(RQTools::Localization::GetLocalizedText("RateGame"))});
}

}  // namespace DEZuri
