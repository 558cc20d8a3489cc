#pragma once
// HeadlessPushMessaging: the recording fake of the push-messaging SDK, installed by Headless::Reset
// for tests and the command-line run.
//
// Invariants: every dependency check is counted and kept pending until the test answers it, on the
// calling thread or on a real worker thread, as a device's SDK answers. An answer runs every pending
// continuation once, in the order the checks were made, and notes the thread it ran on. Reset joins the
// workers first, then drops what is pending, so no continuation of one test runs in the next.
// Ownership: Headless::Push() holds the one instance; the fake owns the continuations until they run (a
// worker owns those it was given). The test side is for the main thread; the pending list and the
// noted threads are guarded by one lock.
// Failures: a continuation that throws is caught and written to the console at error level; the
// others still run.

#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdk/PushMessaging.h"

namespace Platform::Headless {

class HeadlessPushMessaging final : public PushMessagingService {
 public:
  HeadlessPushMessaging() = default;
  HeadlessPushMessaging(const HeadlessPushMessaging&) = delete;
  HeadlessPushMessaging& operator=(const HeadlessPushMessaging&) = delete;
  ~HeadlessPushMessaging() override;

  void CheckAndFixDependencies(DependencyContinuation done) override;

  // --- Test side ------------------------------------------------------------------------------------
  // Checks asked for since the last reset, answered or not.
  int DependencyChecks() const;
  std::size_t PendingChecks() const;
  // Runs the pending continuations here, now, with `status`.
  void CompleteChecks(EDependencyStatus status);
  // Hands the pending continuations to a new worker thread, which runs them with `status`; returns
  // at once.
  void CompleteChecksOnWorker(EDependencyStatus status);
  // Waits until every worker started has finished, so a test reads what they did without depending on
  // time.
  void JoinWorkers();
  // The threads the continuations ran on, in the order they ran.
  std::vector<std::thread::id> CompletionThreads() const;
  void Reset();

 private:
  std::vector<DependencyContinuation> TakePending();
  void Run(std::vector<DependencyContinuation> continuations, EDependencyStatus status);

  mutable std::mutex m_Mutex;  // guards the three fields below
  std::vector<DependencyContinuation> m_Pending;
  std::vector<std::thread::id> m_CompletionThreads;
  int m_Checks = 0;
  std::vector<std::thread> m_Workers;  // main thread only
};

}  // namespace Platform::Headless
