/*
 * Pages through a run of localized texts, each with its sprite, and lets the text table decide how
 * many pages there are. Enter loads the screen, OnGuiLoaded looks up its objects and shows page 0,
 * and the Prev and Next buttons then go through SetStrip, which records the current page in
 * m_StripIdx. Ok ends the state, and Exit lets go of the screen's objects.
 */
#include "game/states/StripState.h"

#include <cstdlib>

#include "game/services/RQAnalytics.h"
#include "game/states/LoadingState.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

namespace {

// The page number as "{0:00}" writes it: at least two digits, a minus sign before them.
std::string PageNumber(int idx) {
  // Widened before the sign is dropped, since the magnitude of the smallest int does not fit in an
  // int.
  const long long magnitude = std::llabs(static_cast<long long>(idx));
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return idx < 0 ? "-" + digits : digits;
}

void Show(const Platform::ObjectRef& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

StripState::StripState(RQTools::Value reference) : GameState(std::move(reference)) {
  m_StripTextFormat = Reference().ToString() + std::string(c_StripTextFormat);
}

void StripState::Enter() {
  GameState::Enter();
  LoadGui();
  RQAnalytics::Custom("Partners", "PopUp", Reference().ToString());
}

void StripState::Exit() {
  GameState::Exit();
  UnloadGui();
  m_Prev = {};
  m_Next = {};
  m_Ok = {};
  m_Text = {};
  m_SpriteSelector = {};
}

bool StripState::CanMoveTo(RQTools::FSMState* nextState) {
  return dynamic_cast<const UnloadingState*>(nextState) != nullptr;
}

std::string StripState::StripTextId(int idx) const {
  static constexpr std::string_view c_Number = "{0:00}";
  std::string id = m_StripTextFormat;
  const std::size_t at = id.find(c_Number);
  // With the reference "Bins", the format is "Bins_{0:00}" and page 3 gives "Bins_03"; page 12
  // gives "Bins_12".
  if (at != std::string::npos) id.replace(at, c_Number.size(), PageNumber(idx));
  return id;
}

bool StripState::ContainsStripIdx(int idx) const {
  return RQTools::Localization::Contains(StripTextId(idx), false);
}

void StripState::SetStrip(int idx) {
  // Looks one page ahead: with texts 00 to 02, page 2 finds no 03, so Next goes and Ok appears.
  const bool hasNext = ContainsStripIdx(idx + 1);
  Show(m_Prev, idx > 0);
  Show(m_Next, hasNext);
  Show(m_Ok, !hasNext);
  if (m_Text) m_Text->SetText(RQTools::Localization::GetLocalizedText(StripTextId(idx)));
  if (m_SpriteSelector) m_SpriteSelector->SetSprite(idx, std::nullopt, true);
  // Stored before the hook, so an OnSetStrip that reads StripIdx() sees the new page.
  m_StripIdx = idx;
  OnSetStrip(idx, hasNext);
}

void StripState::OnGuiLoaded(const std::string& name) {
  GameState::OnGuiLoaded(name);
  FindObject(m_Prev, "Prev");
  FindObject(m_Next, "Next");
  FindObject(m_Ok, "Ok");
  FindComponent(m_Text, "Text");
  FindComponent(m_SpriteSelector, "Image");
  SetStrip(0);
}

bool StripState::OnUIButton(const Platform::Ref<Button>& button) {
  if (GameState::OnUIButton(button)) return true;
  const std::string name = button->Name();
  if (name.find("Prev") != std::string::npos) {
    // The index is not checked here; SetStrip keeps it in range by hiding Prev on page 0 and Next
    // on the last page.
    SetStrip(m_StripIdx - 1);
    return true;
  }
  if (name.find("Next") != std::string::npos) {
    SetStrip(m_StripIdx + 1);
    return true;
  }
  if (name.find("Ok") != std::string::npos) {
    EndState();
    return true;
  }
  return false;
}

}  // namespace DEZuri
