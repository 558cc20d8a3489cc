#pragma once
// HeadlessPushMessaging: the recording fake of the push-messaging SDK, installed by Headless::Reset
// for tests and the command-line run.
//
// Invariants: every call is recorded in order ("CheckAndFixDependencies", "SetTokenRegistrationOnInit
// True", "SetMessageReceived", "RequestPermission", "Subscribe News", ...), each subscription also with
// the thread that made it. Dependency checks and permission requests stay pending until the test
// answers them; messages and tokens arrive when the test delivers them. Answers and deliveries run on
// the calling thread or on a real worker thread, as a device's SDK does, each noting its thread. Reset
// joins the workers first, then drops what is pending, so nothing of one test runs in the next.
// Ownership: Headless::Push() holds the one instance. Any thread may call the service; the test side
// is for the main thread. One lock guards the records. Failures: a continuation or notice that throws
// is caught and written to the console at error level; the others still run.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/PushMessaging.h"

namespace Platform::Headless {

class HeadlessPushMessaging final : public PushMessagingService {
 public:
  struct Subscription {
    std::string Topic;
    bool Subscribed = false;  // Subscribe (true) or Unsubscribe (false)
    std::thread::id Thread;
  };

  HeadlessPushMessaging() = default;
  HeadlessPushMessaging(const HeadlessPushMessaging&) = delete;
  HeadlessPushMessaging& operator=(const HeadlessPushMessaging&) = delete;
  ~HeadlessPushMessaging() override;

  void CheckAndFixDependencies(DependencyContinuation done) override;
  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  void SetMessageReceived(MessageNotice notice) override;
  void SetTokenReceived(TokenNotice notice) override;
  void RequestPermission(PermissionContinuation done) override;
  void Subscribe(const std::string& topic) override;
  void Unsubscribe(const std::string& topic) override;

  // --- Test side ------------------------------------------------------------------------------------
  // Checks asked for since the last reset, answered or not.
  int DependencyChecks() const;
  std::size_t PendingChecks() const;
  // Runs the pending check continuations here, now, with `status`.
  void CompleteChecks(EDependencyStatus status);
  // Hands the pending check continuations to a new worker thread, which runs them; returns at once.
  void CompleteChecksOnWorker(EDependencyStatus status);
  std::size_t PendingPermissionRequests() const;
  // Runs the pending permission continuations, here or on a new worker, with `isCompleted`.
  void CompletePermissionRequests(bool isCompleted);
  void CompletePermissionRequestsOnWorker(bool isCompleted);
  // Hands a message or a token to the notice set (nothing when none is set), here or on a new worker.
  void DeliverMessage(const PushMessage& message);
  void DeliverMessageOnWorker(const PushMessage& message);
  void DeliverToken(const std::string& token);
  void DeliverTokenOnWorker(const std::string& token);
  // Waits until every worker started has finished, so a test reads what they did without depending on
  // time.
  void JoinWorkers();
  // The threads the continuations and notices ran on, in the order they ran.
  std::vector<std::thread::id> CompletionThreads() const;
  std::vector<std::string> Calls() const;
  std::vector<Subscription> Subscriptions() const;
  void Reset();

 private:
  template <class Item>
  std::vector<Item> Take(std::vector<Item>& pending);
  // Runs `work` guarded, noting the thread.
  void RunGuarded(const std::function<void()>& work, std::string_view what);
  void OnWorker(std::function<void()> work);
  void Record(std::string call);

  mutable std::mutex m_Mutex;  // guards every field below but the workers
  std::vector<DependencyContinuation> m_Pending;
  std::vector<PermissionContinuation> m_PendingPermissions;
  MessageNotice m_MessageNotice;
  TokenNotice m_TokenNotice;
  std::vector<std::thread::id> m_CompletionThreads;
  std::vector<std::string> m_Calls;
  std::vector<Subscription> m_Subscriptions;
  int m_Checks = 0;
  std::vector<std::thread> m_Workers;  // main thread only
};

}  // namespace Platform::Headless
