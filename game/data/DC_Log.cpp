/*
 * Expands the header's switch list three times, into getters, content fields and copy statements,
 * so a switch added to that list needs no edit here.
 */
#include "game/data/DC_Log.h"

#include <string>

#include "platform/content/ScriptTypes.h"

namespace DEZuri {

#define DEZURI_DC_LOG_GETTER_(Name, Default) \
  bool DC_Log::Name() {                      \
    return Inst()->m_##Name;                 \
  }
DEZURI_DC_LOG_SWITCHES(DEZURI_DC_LOG_GETTER_)
#undef DEZURI_DC_LOG_GETTER_

void DC_Log::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<DC_Log> options;
// The # operator makes the field name from the switch: ErrorLogEnabled gives "m_ErrorLogEnabled",
// bound to the member of that name.
#define DEZURI_DC_LOG_FIELD_(Name, Default) {"m_" #Name, ScriptTypes::Member(&DC_Log::m_##Name)},
  options.Fields = {DEZURI_DC_LOG_SWITCHES(DEZURI_DC_LOG_FIELD_)};
#undef DEZURI_DC_LOG_FIELD_
  options.Clone = [](const DC_Log& from, DC_Log& to) {
#define DEZURI_DC_LOG_COPY_(Name, Default) to.m_##Name = from.m_##Name;
    DEZURI_DC_LOG_SWITCHES(DEZURI_DC_LOG_COPY_)
#undef DEZURI_DC_LOG_COPY_
  };
  ScriptTypes::Register<DC_Log>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
