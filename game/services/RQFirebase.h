#pragma once
// RQFirebase: the push-messaging front, a component the entry script adds once at start-up. The
// first one prepares the topic save, starts the push-messaging SDK (Platform::PushMessaging): the
// dependency check, then the messaging start (token registration, the message and token notices, the
// notification permission), then applies the stored topics; it logs the messages that arrive. Later
// components deactivate themselves and do nothing.
//
// Invariants: every SDK completion and notice hands its work to the main thread (Platform::MainThread),
// so the start flag, the save, the subscriptions and the log are touched there only; a check's outcome
// is logged at the next frame's hand-over. The topic save holds one int per topic, 1 for subscribed and
// 0 for not. A device token is never logged, shown or stored.
// Ownership: the class-wide state is reset through ClassResets. Main thread only.
// Failures: a failed dependency check is logged on Error and the messaging never starts.

#include <cstdint>
#include <memory>
#include <string>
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

  // The choice b for `topic` (for Count, every managed topic): applied to the SDK once the messaging
  // has started, and stored in the save (written at once) once it is prepared.
  static void RegisterTopic(bool b, ETopic topic);
  // The stored choice; false while the save is not prepared.
  static bool IsTopicRegistered(ETopic topic);

  // The topic save, made when the class is first used.
  static const std::shared_ptr<RQTools::SaveFile>& SaveFile();
  // Whether a first component has been initialised; whether the messaging has started.
  static bool HasInstance();
  static bool IsMessagingStarted();
  // No instance, not started and a new, unloaded save, as at start-up (tests).
  static void ResetState();

 private:
  // The topic worker: the line, the subscription (once started), the save (when `save`).
  static void RegisterTopic(const std::string& topic, bool b, bool save);
  // The steps the SDK's completions hand to the main thread.
  static void OnDependencyCheck(Platform::EDependencyStatus status);
  static void OnPermissionRequested(bool isCompleted);
  // The SDK's notices, on the main thread: the message's lines; a line that a token came, without it.
  static void OnMessageReceived(const Platform::PushMessage& message);
  static void OnTokenReceived();
};

}  // namespace DEZuri
