/*
 * Asks for a star rating and sends the player to the store or to a message, depending on the stars
 * given. The static PopUp feeds the registered instance through the normal message protocol, Enter
 * sets the starting star, and star clicks move m_Star until Validate reads it. m_Star counts from
 * zero, so the number of stars is always m_Star + 1.
 */
#include "game/menus/RateGamePopUp.h"

#include <algorithm>

#include "game/data/GameFlowReferences.h"
#include "game/data/MainSave.h"
#include "game/data/MainServices.h"
#include "game/data/MonetizationTBL.h"
#include "game/services/RQAnalytics.h"
#include "platform/device/Application.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

using RQTools::Value;

namespace {

constexpr Platform::Color c_LitStar{1.0f, 0.8f, 0.0f, 1.0f};
constexpr Platform::Color c_UnlitStar{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::string_view c_StarPrefix = "Star";

}  // namespace

RateGamePopUp::RateGamePopUp() : DEZuri::PopUp(Value(ECommonState::RateGame)) {}

RateGamePopUp::~RateGamePopUp() {
  // Only the registered instance clears the pointer; destroying another one leaves it alone.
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

// A default of 5 gives index 4, 0 gives -1 with no star lit, and 9 is held at 4. The index is set
// before the base Enter because loading the screen already colours the stars from it.
void RateGamePopUp::Enter() {
  // The sheet's default may lie outside one to five stars: kept to the stars there are, so the
  // rating reported is always one the player could give.
  m_Star = std::clamp(MonetizationTBL::Instance()->RateGameDefaultValue - 1, -1, c_StarCount - 1);
  m_PopUpName = "RateGamePopUp";
  DEZuri::PopUp::Enter();
}

std::optional<int> RateGamePopUp::StarOfName(std::string_view name) {
  if (name.size() != c_StarPrefix.size() + 1 || !name.starts_with(c_StarPrefix)) return std::nullopt;
  const char digit = name.back();
  // '4' passes and becomes 4; '5' equals '0' + c_StarCount and is refused.
  if (digit < '0' || digit >= '0' + c_StarCount) return std::nullopt;
  return digit - '0';
}

void RateGamePopUp::OnGuiLoaded(const std::string& name) {
  DEZuri::PopUp::OnGuiLoaded(name);
  for (int i = 0; i < c_StarCount; ++i) {
    Platform::Ref<Platform::UI::Image>& star = m_Stars[static_cast<std::size_t>(i)];
    // A failed lookup empties the slot, so no handle to an earlier screen remains for ColorStars
    // to use.
    if (!m_Gui || !FindComponent(star, std::string(c_StarPrefix) + std::to_string(i))) star = {};
  }
  ColorStars();
}

void RateGamePopUp::ColorStars() {
  for (int i = 0; i < c_StarCount; ++i)
    if (Platform::UI::Image* star = m_Stars[static_cast<std::size_t>(i)].Get())
      star->SetColor(i <= m_Star ? c_LitStar : c_UnlitStar);
}

bool RateGamePopUp::OnUIButton(const Platform::Ref<Button>& button) {
  if (DEZuri::PopUp::OnUIButton(button)) return true;
  if (const std::optional<int> star = StarOfName(button->Name())) {
    m_Star = *star;
    ColorStars();
  }
  return false;
}

void RateGamePopUp::OnPopUpButton(EPopUpButton button) {
  DEZuri::PopUp::OnPopUpButton(button);
  if (button != EPopUpButton::Validate) return;
  RQAnalytics::Custom("RateGame", "Stars", std::to_string(m_Star + 1));
  // With a threshold of 4, three stars (index 2) are below 3 and bring up the message, while four
  // stars (index 3) open the store.
  if (m_Star < MonetizationTBL::Instance()->RateGameStoreThreshold - 1) {
    MainServices::PopUpInfo(RQTools::Localization::GetLocalizedText("LowRate"), {}, "InfoPopUp");
    return;
  }
  Platform::Application::OpenURL("market://details?id=" + Platform::Application::ProductName());
  MainSave::SetRate(-1);
}

void RateGamePopUp::PopUp() {
  if (s_Instance == nullptr)
    return;
  // An empty action still counts as an action, and PopUp::Enter only shows buttons that have one.
  // Validate and Cancel therefore appear, while Close gets a null value and stays hidden.
  const Value doNothing = Value(Value::ActionFunction([] {}));
  s_Instance->ReceiveData(Value(EPopUpButton::Validate), std::array{doNothing});
  s_Instance->ReceiveData(Value(EPopUpButton::Cancel), std::array{doNothing});
  s_Instance->ReceiveData(Value(EPopUpButton::Close), std::array{Value()});
  // Sent last, because "Info" is the message that requests the state and the buttons must be
  // settled by then.
  s_Instance->ReceiveData(Value("Info"), std::array{Value(RQTools::Localization::GetLocalizedText("RateGame"))});
}

}  // namespace DEZuri
