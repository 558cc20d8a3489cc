#pragma once
// RQFirebase: the push-messaging front, a component the entry script adds once at start-up. The
// first one prepares the topic save and starts the push-messaging SDK's dependency check
// (Platform::PushMessaging); later ones deactivate themselves and do nothing. The messaging start and
// the topics come later.
//
// The topic save holds one int per topic, 1 for subscribed and 0 for not.
// Ownership: the save and the instance mark are class-wide (reset through ClassResets); the instance
// mark only tells whether a first component was initialised and is never followed. Main thread only,
// but for the dependency check's continuation.
// Failures: a missing or unreadable save is the save file's affair (it is made again with the
// defaults); a failed dependency check is logged on Error.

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

  // The push topics, each a key of the topic save: those below Count are managed (default 1), Cheat
  // has only its stored default (0).
  RQ_NESTED_ENUM(DEZuri.RQFirebase, ETopic, std::int32_t, News = 0, Count = 1, Cheat = 2)

  static constexpr std::string_view c_Tag = "RQFirebase";
  // The topic save: JSON, save revision 0.
  static constexpr std::string_view c_SaveName = "RQFirebase";

  // The first component announces itself on c_Tag, prepares the topic save and starts the dependency
  // check; a later one deactivates itself.
  void Initialize() override;

  // The topic save, made when the class is first used.
  static const std::shared_ptr<RQTools::SaveFile>& SaveFile();
  // Whether a first component has been initialised.
  static bool HasInstance();
  // No instance and a new, unloaded save, as at start-up (tests).
  static void ResetState();

 private:
  // The dependency check's end, on whatever thread the SDK answers. It holds nothing of the component,
  // so it may outlive it, and only writes log lines without the time (which the logger guards): the
  // failure on Error, the success on c_Tag.
  static void OnDependencyCheck(Platform::EDependencyStatus status);
};

}  // namespace DEZuri
