#pragma once
// PushMessaging: the engine's door to an outside push-messaging SDK. PushMessagingService is the
// interface a backend fills (the recording fake HeadlessPushMessaging in tests); PushMessaging holds
// the one that answers. For now it covers the dependency check; topics, tokens, messages and the
// notification permission come with the messaging start.
//
// Invariants: one service answers at a time, Current(); until one is installed (and after
// Install(nullptr)) the null service answers: it takes every dependency check and never completes one,
// as a device without the SDK would, so nothing of the messaging ever starts.
// Ownership: the installed service is shared (std::shared_ptr); a service owns the continuations it
// has not run yet. Current() may be called from the main thread only.
// Failures: nothing is thrown or logged here.

#include <functional>
#include <memory>
#include <string_view>

namespace Platform {

// Available is success; every other status names why the SDK cannot run.
enum class EDependencyStatus { Available = 0, Missing = 1, UpdateRequired = 2, Disabled = 3, Failed = 4 };
// The status's name: "Available", "Missing", "UpdateRequired", "Disabled", "Failed" ("Failed" for a
// value that is no member).
std::string_view DependencyStatusName(EDependencyStatus status) noexcept;

class PushMessagingService {
 public:
  using DependencyContinuation = std::function<void(EDependencyStatus)>;

  virtual ~PushMessagingService() = default;
  // Checks (and repairs where it can) what the SDK needs on this device; `done` runs at most once, with
  // the outcome, when the check ends: possibly on a worker thread of the SDK (inside this call only when
  // the SDK answers at once), so it touches only what is safe from any thread (the logger, the console).
  virtual void CheckAndFixDependencies(DependencyContinuation done) = 0;
};

class PushMessaging {
 public:
  PushMessaging() = delete;

  // nullptr puts the null service back.
  static void Install(std::shared_ptr<PushMessagingService> service);
  static PushMessagingService& Current();
};

}  // namespace Platform
