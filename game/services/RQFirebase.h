#pragma once
// RQFirebase: the push-messaging front, a component the entry script adds once at start-up. The
// first one prepares the topic save and starts the push-messaging SDK's dependency check
// (Platform::PushMessaging); later ones deactivate themselves and do nothing.
//
// Invariants:
// - The topic save "RQFirebase" (JSON, save revision 0) holds one int per topic, 1 for subscribed and
//   0 for not: "News" (the managed topics, those below Count, default 1) and "Cheat" (default 0).
// - The dependency check's continuation may run on a worker thread of the SDK. It only writes log
//   lines without the time (RQLog::Log(type, text, false)), which the logger guards: the "Error" line
//   "RQFirebase.Initialize() failed - Could not resolve all Firebase dependencies: <status>", or on
//   "RQFirebase" "RQFirebase.Initialize() succeeded - task.Result: <status>". It holds nothing of the
//   component, so it may outlive it. The messaging start and the topics come later.
// Ownership: the save and the instance mark are class-wide (reset through ClassResets); the instance
// mark only tells whether a first component was initialised and is never followed. Main thread only,
// but for the continuation.
// Failures: a missing or unreadable save is the save file's affair (it is made again with the
// defaults); a failed check is the "Error" line above.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/sdk/PushMessaging.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {
class SaveFile;
}

namespace DEZuri {

class RQFirebase : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQFirebase)

  // The push topics; those below Count are managed, Cheat has only its stored default.
  RQ_NESTED_ENUM(DEZuri.RQFirebase, ETopic, std::int32_t, News = 0, Count = 1, Cheat = 2)

  static constexpr std::string_view c_Tag = "RQFirebase";
  static constexpr std::string_view c_SaveName = "RQFirebase";

  void Initialize() override;

  // The topic save, made when the class is first used.
  static const std::shared_ptr<RQTools::SaveFile>& SaveFile();
  // Whether a first component has been initialised.
  static bool HasInstance();
  // No instance and a new, unloaded save, as at start-up (tests).
  static void ResetState();

 private:
  // The dependency check's end, on whatever thread the SDK answers.
  static void OnDependencyCheck(Platform::EDependencyStatus status);
};

}  // namespace DEZuri
