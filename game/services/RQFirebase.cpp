#include "game/services/RQFirebase.h"

#include <string>

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/save/SaveFile.h"

namespace DEZuri {

using RQTools::RQLog;

namespace {

struct FirebaseState {
  const RQFirebase* instance = nullptr;  // s_Instance: compared, never followed
  std::shared_ptr<RQTools::SaveFile> saveFile =
      std::make_shared<RQTools::SaveFile>(std::string(RQFirebase::c_SaveName), RQTools::SaveFile::EOutputMode::Json, 0);
};

FirebaseState& State() {
  // Kept: the save's destructor reaches the instance counter, which may be gone at exit.
  return RQTools::KeptClassState<FirebaseState, &RQFirebase::ResetState>();
}

}  // namespace

void RQFirebase::Initialize() {
  RQObject::Initialize();
  FirebaseState& state = State();
  if (state.instance != nullptr) {
    SetRQActive(false);
    return;
  }
  state.instance = this;
  RQLog::Log(c_Tag, "RQFirebase.Initialize()", false);

  RQTools::SaveFile& save = *state.saveFile;
  for (const ETopic topic : RQTools::EnumMembers<ETopic>())
    if (RQTools::EnumToUnderlying(topic) < RQTools::EnumToUnderlying(ETopic::Count))
      save.AddPatternEntry(RQTools::EnumName(topic), RQTools::Value(1));
  save.AddPatternEntry(RQTools::EnumName(ETopic::Cheat), RQTools::Value(0));
  save.Initialize();

  // The continuation holds nothing of this component: it may run on the SDK's worker thread after the
  // component is gone.
  Platform::PushMessaging::Current().CheckAndFixDependencies(&RQFirebase::OnDependencyCheck);
}

void RQFirebase::OnDependencyCheck(Platform::EDependencyStatus status) {
  const std::string name(Platform::DependencyStatusName(status));
  if (status != Platform::EDependencyStatus::Available) {
    RQLog::Log(RQTools::LogCategory::c_Error,
               "RQFirebase.Initialize() failed - Could not resolve all Firebase dependencies: " + name, false);
    return;
  }
  RQLog::Log(c_Tag, "RQFirebase.Initialize() succeeded - task.Result: " + name, false);
}

const std::shared_ptr<RQTools::SaveFile>& RQFirebase::SaveFile() {
  return State().saveFile;
}

bool RQFirebase::HasInstance() {
  return State().instance != nullptr;
}

void RQFirebase::ResetState() {
  State() = FirebaseState{};
}

}  // namespace DEZuri
