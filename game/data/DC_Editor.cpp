/*
 * Reads and writes the switches through Inst() on each call, and describes them to the script
 * registry by field name and by copy function.
 */
#include "game/data/DC_Editor.h"

#include <string>

#include "platform/content/ScriptTypes.h"

namespace DEZuri {

bool DC_Editor::ClearConsoleLogs() {
  return Inst()->m_ClearConsoleLogs;
}

void DC_Editor::SetClearConsoleLogs(bool clear) {
  Inst()->m_ClearConsoleLogs = clear;
}

bool DC_Editor::SimulateSmartPhone() {
  return Inst()->m_SimulateSmartPhone;
}

void DC_Editor::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<DC_Editor> options;
  options.Fields = {{"m_ClearConsoleLogs", ScriptTypes::Member(&DC_Editor::m_ClearConsoleLogs)},
                    {"m_SimulateSmartPhone", ScriptTypes::Member(&DC_Editor::m_SimulateSmartPhone)}};
  // Members are copied one by one: a switch added to the class but not here would keep the
  // target's value.
  options.Clone = [](const DC_Editor& from, DC_Editor& to) {
    to.m_ClearConsoleLogs = from.m_ClearConsoleLogs;
    to.m_SimulateSmartPhone = from.m_SimulateSmartPhone;
  };
  ScriptTypes::Register<DC_Editor>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
