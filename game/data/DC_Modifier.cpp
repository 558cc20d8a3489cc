/*
 * Static getters and setters work on the one instance's values, and the registration lists the
 * same values as fields and copies them between scripts.
 */
#include "game/data/DC_Modifier.h"

#include <utility>

#include "platform/content/ScriptTypes.h"

namespace DEZuri {

float DC_Modifier::Float1() {
  return Inst()->m_Float1;
}
void DC_Modifier::SetFloat1(float value) {
  Inst()->m_Float1 = value;
}
float DC_Modifier::Float2() {
  return Inst()->m_Float2;
}
void DC_Modifier::SetFloat2(float value) {
  Inst()->m_Float2 = value;
}
float DC_Modifier::Float3() {
  return Inst()->m_Float3;
}
void DC_Modifier::SetFloat3(float value) {
  Inst()->m_Float3 = value;
}
Platform::Vector3 DC_Modifier::Vector3() {
  return Inst()->m_Vector3;
}
void DC_Modifier::SetVector3(const Platform::Vector3& value) {
  Inst()->m_Vector3 = value;
}
// Returns a copy, so changing the result leaves the instance as it was; a change has to go back
// through SetStrings.
std::vector<std::string> DC_Modifier::Strings() {
  return Inst()->m_Strings;
}
// Taking the list by value lets a caller that passes a temporary avoid copying the texts, since
// the parameter is then moved into the member.
void DC_Modifier::SetStrings(std::vector<std::string> value) {
  Inst()->m_Strings = std::move(value);
}

void DC_Modifier::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<DC_Modifier> options;
  options.Fields = {{"m_Float1", ScriptTypes::Member(&DC_Modifier::m_Float1)},
                    {"m_Float2", ScriptTypes::Member(&DC_Modifier::m_Float2)},
                    {"m_Float3", ScriptTypes::Member(&DC_Modifier::m_Float3)},
                    {"m_Vector3", ScriptTypes::Member(&DC_Modifier::m_Vector3)},
                    {"m_Strings", ScriptTypes::Member(&DC_Modifier::m_Strings)}};
  // The list assignment copies each text, so the two scripts share no storage afterwards. A value
  // left out here would keep what the target already had.
  options.Clone = [](const DC_Modifier& from, DC_Modifier& to) {
    to.m_Float1 = from.m_Float1;
    to.m_Float2 = from.m_Float2;
    to.m_Float3 = from.m_Float3;
    to.m_Vector3 = from.m_Vector3;
    to.m_Strings = from.m_Strings;
  };
  ScriptTypes::Register<DC_Modifier>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
