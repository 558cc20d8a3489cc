/*
 * Carries the end-of-map pop-up from its first message to its exit. ReceiveData settles the
 * stacking before the base class can request the state, and OnGuiLoaded then computes
 * m_GameComplete while filling the map list. Both button handlers read that flag afterwards, so it
 * has to hold its value until a press has been handled.
 */
#include "game/menus/MapEndPopUp.h"

#include "game/data/DC_Launcher.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/SettingsTBL.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/services/RQAnalytics.h"
#include "platform/ui/Graphic.h"
#include "toolkit/core/managers/Finder.h"

namespace DEZuri {

using RQTools::FSM;
using RQTools::Value;

MapEndPopUp::MapEndPopUp() : PopUp(Value(ECommonState::MapEnd)) {}

// With Play on top and nothing queued, no behaviour is set here and the base falls back to Push;
// one queued request is enough to choose Replace.
void MapEndPopUp::ReceiveData(const Value& reference, std::span<const Value> args) {
  // At the end of a map the play state is on top; anything else (a change under way, another screen)
  // is replaced rather than covered.
  if (FSM* fsm = Fsm(); fsm != nullptr && (fsm->NextStatesCount() > 0 || fsm->TopStateReference() != Value(EGameState::Play)))
    SetStackBehaviour(FSM::EStack::Replace);
  // The base uses up the stack behaviour when it handles "Info", so the choice above has to come
  // before this call.
  PopUp::ReceiveData(reference, args);
  if (args.empty() || reference != Value("OnSelectMap")) return;
  const MapAction* action = args[0].TryGetAction1();
  // A value that is no action clears the one stored before.
  m_OnSelectMap = action != nullptr ? *action : MapAction();
}

void MapEndPopUp::Enter() {
  m_PopUpName = "MapEndPopUp";
  PopUp::Enter();
}

void MapEndPopUp::OnGuiLoaded(const std::string& name) {
  PopUp::OnGuiLoaded(name);
  if (!m_Gui) return;
  m_MapObjects.Collect(m_Gui);
  std::vector<EMap> offered;
  m_GameComplete = LevelDesignTBL::GameComplete(offered);
  if (!m_GameComplete) {
    m_MapObjects.ShowInOrder(offered, "MapEndPopUp", [this](EMap map, const Platform::ObjectRef& object) {
      Platform::Ref<Platform::UI::Image> filler;
      // The search is confined to this map's own object, and a miss skips only this map's fill and
      // colour.
      if (!FindComponent(filler, "Filler", std::nullopt, object)) return;
      filler->SetFillAmount(ProgressionSave::GetMapCompletion(map).z);
      filler->SetColor(SettingsTBL::GetFillerColor(ProgressionSave::FirstPlay(map)));
    });
  }
  if (const Platform::ObjectRef actors = RQTools::Finder::FindTransform(m_Gui, "Actors"))
    actors->SetActive(m_GameComplete);
  if (const Platform::ObjectRef available = RQTools::Finder::FindTransform(m_Gui, "availableMaps"))
    available->SetActive(!offered.empty());
}

bool MapEndPopUp::OnUIButton(const Platform::Ref<Button>& button) {
  if (PopUp::OnUIButton(button)) return true;
  const std::optional<EMap> map = MapObjectList::MapOfName(button->Name());
  if (!map) return false;
  EndState();
  // A copy: the action may change the pop-up.
  const MapAction select = m_OnSelectMap;
  if (select) select(Value(*map));
  if (!m_GameComplete) RQAnalytics::Custom("MapEnd", "BackToMenu", "false");
  return true;
}

void MapEndPopUp::OnPopUpButton(EPopUpButton button) {
  // The button's own action runs inside this call, before the analytics event or the credits
  // request below.
  PopUp::OnPopUpButton(button);
  if (!m_GameComplete) {
    RQAnalytics::Custom("MapEnd", "BackToMenu", "true");
    return;
  }
  if (!DC_Launcher::Airport())
    if (FSM* fsm = Fsm()) fsm->SetState(Value(EAppState::Credits));
  // The flag has served its purpose; the next OnGuiLoaded computes it afresh.
  m_GameComplete = false;
}

void MapEndPopUp::Exit() {
  PopUp::Exit();
  m_OnSelectMap = MapAction();
  m_MapObjects.Clear();
}

}  // namespace DEZuri
