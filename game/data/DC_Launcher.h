#pragma once
// DC_Launcher: the launch debug settings, a debug-settings script set on the scene: the start state,
// the first map, the cheats and the kiosk mode.
//
// Invariants: the one instance is DebugComponent<DC_Launcher>::Inst() (found, or added with the
// defaults on "CoreSystems" with one line on Warning). Defaults: StartState Game, LevelToLoad MapMenu,
// every switch off. EasyCheat is the switch or running in the editor. Airport is the kiosk mode: the
// game runs without saves and without advertisements.
// Content fields: "m_StartState" (EStartState), "m_LevelToLoad" (EMap), each a member's name or
// number; "m_CheatMagnifyingGlass", "m_EasyCheat", "m_PreventRandomInteractiveFX", "m_Airport" (bool).
// Ownership: the engine owns the script. Main thread only.
// Failures: none of its own.

#include "game/data/EMap.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/DebugComponent.h"

namespace DEZuri {

// The state the application starts in; Game is the only one start-up handles.
RQ_ENUM(DEZuri, EStartState, int, Game = 0)

class DC_Launcher : public RQTools::DebugComponent<DC_Launcher> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, DC_Launcher)

 public:
  DC_Launcher() = default;

  static EStartState StartState();
  // Sets the instance's start state (tests; any value, members or not).
  static void SetStartState(EStartState state);
  // The map the loading state loads when the exchange table has none yet.
  static EMap LevelToLoad();
  static bool CheatMagnifyingGlass();
  // The debug keys' gate: the switch, or running in the editor.
  static bool EasyCheat();
  static bool PreventRandomInteractiveFX();
  // The kiosk mode.
  static bool Airport();

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 private:
  EStartState m_StartState = EStartState::Game;
  EMap m_LevelToLoad = EMap::MapMenu;
  bool m_CheatMagnifyingGlass = false;
  bool m_EasyCheat = false;
  bool m_PreventRandomInteractiveFX = false;
  bool m_Airport = false;
};

}  // namespace DEZuri
