#pragma once
// DC_Log: the log debug settings, a debug-settings script set on the scene: one switch per group of
// log categories, read when the application object enables its categories.
//
// Invariants: the one instance is DebugComponent<DC_Log>::Inst() (found, or added with the defaults
// on "CoreSystems" with one line on Warning). Each switch m_<Name> has the static getter <Name>() and
// the content field "m_<Name>" (bool). Defaults: ErrorLogEnabled, WarningLogEnabled and
// FSMDumpLogEnabled on, every other switch off. NotifierLogEnabled, RequestLogEnabled and
// DownloadLogEnabled govern no category.
// Ownership: the engine owns the script. Main thread only.
// Failures: none of its own.

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/DebugComponent.h"

// The switches in their order, each with its default.
#define DEZURI_DC_LOG_SWITCHES(X) \
  X(ErrorLogEnabled, true)        \
  X(WarningLogEnabled, true)      \
  X(DebugLogEnabled, false)       \
  X(ObjectLogEnabled, false)      \
  X(InfoLogEnabled, false)        \
  X(DeviceLogEnabled, false)      \
  X(ClientLogEnabled, false)      \
  X(NetLogEnabled, false)         \
  X(NotifierLogEnabled, false)    \
  X(RequestLogEnabled, false)     \
  X(ContextLogEnabled, false)     \
  X(MusicLogEnabled, false)       \
  X(DownloadLogEnabled, false)    \
  X(SoundPlayerLogEnabled, false) \
  X(FSMLogEnabled, false)         \
  X(FSMStateLogEnabled, false)    \
  X(FSMDumpLogEnabled, true)      \
  X(BatteryLogEnabled, false)     \
  X(DurazadLogEnabled, false)     \
  X(AdsLogEnabled, false)         \
  X(AnalyticsLogEnabled, false)   \
  X(InAppLogEnabled, false)

namespace DEZuri {

class DC_Log : public RQTools::DebugComponent<DC_Log> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, DC_Log)

 public:
  DC_Log() = default;

#define DEZURI_DC_LOG_GETTER_(Name, Default) static bool Name();
  DEZURI_DC_LOG_SWITCHES(DEZURI_DC_LOG_GETTER_)
#undef DEZURI_DC_LOG_GETTER_

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 private:
#define DEZURI_DC_LOG_FIELD_(Name, Default) bool m_##Name = Default;
  DEZURI_DC_LOG_SWITCHES(DEZURI_DC_LOG_FIELD_)
#undef DEZURI_DC_LOG_FIELD_
};

}  // namespace DEZuri
