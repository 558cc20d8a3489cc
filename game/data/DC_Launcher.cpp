/*
 * Gives static access to the launch settings of the one instance and registers them as content
 * fields, with the two enumerations going through EnumField and the switches through
 * ScriptTypes::Member.
 */
#include "game/data/DC_Launcher.h"

#include <string>

#include "game/data/EnumField.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Application.h"

namespace DEZuri {

EStartState DC_Launcher::StartState() {
  return Inst()->m_StartState;
}

void DC_Launcher::SetStartState(EStartState state) {
  Inst()->m_StartState = state;
}

EMap DC_Launcher::LevelToLoad() {
  return Inst()->m_LevelToLoad;
}

bool DC_Launcher::CheatMagnifyingGlass() {
  return Inst()->m_CheatMagnifyingGlass;
}

// In the editor the result is true whatever the switch says, so the switch decides only outside
// it. Inst() is evaluated first in both cases.
bool DC_Launcher::EasyCheat() {
  return Inst()->m_EasyCheat || Platform::Application::IsEditor();
}

bool DC_Launcher::PreventRandomInteractiveFX() {
  return Inst()->m_PreventRandomInteractiveFX;
}

bool DC_Launcher::Airport() {
  return Inst()->m_Airport;
}

void DC_Launcher::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<DC_Launcher> options;
  // For m_LevelToLoad, the text "Airport" and the number 6 set the same map, while 14 is no member
  // of EMap and is refused.
  options.Fields = {
      {"m_StartState", EnumField(&DC_Launcher::m_StartState)},
      {"m_LevelToLoad", EnumField(&DC_Launcher::m_LevelToLoad)},
      {"m_CheatMagnifyingGlass", ScriptTypes::Member(&DC_Launcher::m_CheatMagnifyingGlass)},
      {"m_EasyCheat", ScriptTypes::Member(&DC_Launcher::m_EasyCheat)},
      {"m_PreventRandomInteractiveFX", ScriptTypes::Member(&DC_Launcher::m_PreventRandomInteractiveFX)},
      {"m_Airport", ScriptTypes::Member(&DC_Launcher::m_Airport)},
  };
  // A new member needs a line here as well as in Fields, or copies lose it.
  options.Clone = [](const DC_Launcher& from, DC_Launcher& to) {
    to.m_StartState = from.m_StartState;
    to.m_LevelToLoad = from.m_LevelToLoad;
    to.m_CheatMagnifyingGlass = from.m_CheatMagnifyingGlass;
    to.m_EasyCheat = from.m_EasyCheat;
    to.m_PreventRandomInteractiveFX = from.m_PreventRandomInteractiveFX;
    to.m_Airport = from.m_Airport;
  };
  ScriptTypes::Register<DC_Launcher>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
