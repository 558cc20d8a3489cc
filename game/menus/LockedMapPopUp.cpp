/*
 * Fills a pop-up with the player's counts against a map's unlock thresholds. The "Map" message
 * must arrive before the screen is loaded, because the texts are written once, in OnGuiLoaded.
 */
#include "game/menus/LockedMapPopUp.h"

#include "game/data/GameFlowReferences.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "platform/ui/RichText.h"

namespace DEZuri {

using RQTools::Value;

LockedMapPopUp::LockedMapPopUp() : PopUp(Value(ECommonState::LockedMap)) {}

void LockedMapPopUp::ReceiveData(const Value& reference, std::span<const Value> args) {
  PopUp::ReceiveData(reference, args);
  if (args.empty() || reference != Value("Map")) return;
  // An argument that is not an EMap leaves the previous map in place; m_Map is not reset between
  // showings.
  if (const std::optional<EMap> map = args[0].TryAs<EMap>()) m_Map = *map;
}

void LockedMapPopUp::Enter() {
  m_PopUpName = "LockedMap";
  PopUp::Enter();
}

std::string LockedMapPopUp::CountText(int found, int needed) {
  // CountText(3, 5) gives "<color=red>3</color> / 5"; with 5 found the tag turns green, since
  // reaching the threshold is enough.
  return "<color=" + std::string(found < needed ? "red" : "green") + ">" + std::to_string(found) + "</color> / " +
         std::to_string(needed);
}

void LockedMapPopUp::OnGuiLoaded(const std::string& name) {
  PopUp::OnGuiLoaded(name);
  if (!m_Gui) return;
  const std::shared_ptr<LevelDesignTBL> level = LevelDesignTBL::GetLevel(m_Map, false);
  if (!level) return;
  Platform::Ref<Platform::UI::RichText> text;
  if (FindComponent(text, "CharactersText"))
    text->SetText(CountText(ProgressionSave::UnlockedObjectiveCount(), level->UnlockCharacterCount));
  if (FindComponent(text, "GesturesText"))
    text->SetText(CountText(ProgressionSave::UnlockedEcoCount(), level->UnlockGestureCount));
}

}  // namespace DEZuri
