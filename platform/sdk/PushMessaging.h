#pragma once
// PushMessaging: the engine's door to an outside push-messaging SDK. PushMessagingService is the
// interface a backend fills (the recording fake HeadlessPushMessaging in tests); PushMessaging holds
// the one that answers: the dependency check, the device token's registration, the message and token
// notices, the notification permission and the topic subscriptions.
//
// Invariants: one service answers at a time, Current(); until one is installed (and after
// Install(nullptr)) the null service answers: it takes every call and never completes nor notifies,
// as a device without the SDK would, so nothing of the messaging ever starts. Completions and notices
// may run on a worker thread of the SDK: they hand their work to the main thread (MainThread.h).
// Ownership: the installed service is shared (std::shared_ptr); a service owns the continuations and
// notices it holds. Current() may be called from the main thread only.
// Failures: nothing is thrown or logged here; subscriptions give no result.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Available is success; every other status names why the SDK cannot run.
enum class EDependencyStatus { Available = 0, Missing = 1, UpdateRequired = 2, Disabled = 3, Failed = 4 };
// The status's name: "Available", "Missing", "UpdateRequired", "Disabled", "Failed" ("Failed" for a
// value that is no member).
std::string_view DependencyStatusName(EDependencyStatus status) noexcept;

// A message as the SDK hands it over: an optional notification, the sender, an optional link and the
// string data (sorted by key).
struct PushNotification {
  std::string Title;
  std::string Body;
};
struct PushMessage {
  std::optional<PushNotification> Notification;
  std::string From;
  std::optional<std::string> Link;
  std::map<std::string, std::string> Data;
};

class PushMessagingService {
 public:
  using DependencyContinuation = std::function<void(EDependencyStatus)>;
  using PermissionContinuation = std::function<void(bool isCompleted)>;
  using MessageNotice = std::function<void(const PushMessage& message)>;
  using TokenNotice = std::function<void(const std::string& token)>;

  virtual ~PushMessagingService() = default;
  // Checks (and repairs where it can) what the SDK needs on this device; `done` runs at most once, with
  // the outcome, when the check ends: possibly on a worker thread of the SDK (inside this call only when
  // the SDK answers at once).
  virtual void CheckAndFixDependencies(DependencyContinuation done) = 0;
  // Whether the SDK registers the device's token when it starts.
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  // The notices of arriving messages and tokens (an empty one detaches); possibly on a worker thread.
  virtual void SetMessageReceived(MessageNotice notice) = 0;
  virtual void SetTokenReceived(TokenNotice notice) = 0;
  // Asks the user's permission for notifications; `done` runs once with whether the request completed
  // (granted or not), possibly on a worker thread.
  virtual void RequestPermission(PermissionContinuation done) = 0;
  // Start or stop the device's subscription to a topic; the result is not awaited.
  virtual void Subscribe(const std::string& topic) = 0;
  virtual void Unsubscribe(const std::string& topic) = 0;
};

class PushMessaging {
 public:
  PushMessaging() = delete;

  // nullptr puts the null service back.
  static void Install(std::shared_ptr<PushMessagingService> service);
  static PushMessagingService& Current();
};

}  // namespace Platform
