#include "platform/headless/HeadlessPushMessaging.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/device/Console.h"

namespace Platform::Headless {

HeadlessPushMessaging::~HeadlessPushMessaging() {
  JoinWorkers();
}

void HeadlessPushMessaging::CheckAndFixDependencies(DependencyContinuation done) {
  std::lock_guard lock(m_Mutex);
  ++m_Checks;
  if (done) m_Pending.push_back(std::move(done));
}

int HeadlessPushMessaging::DependencyChecks() const {
  std::lock_guard lock(m_Mutex);
  return m_Checks;
}

std::size_t HeadlessPushMessaging::PendingChecks() const {
  std::lock_guard lock(m_Mutex);
  return m_Pending.size();
}

std::vector<PushMessagingService::DependencyContinuation> HeadlessPushMessaging::TakePending() {
  std::lock_guard lock(m_Mutex);
  return std::exchange(m_Pending, {});
}

void HeadlessPushMessaging::Run(std::vector<DependencyContinuation> continuations, EDependencyStatus status) {
  for (DependencyContinuation& done : continuations) {
    {
      std::lock_guard lock(m_Mutex);
      m_CompletionThreads.push_back(std::this_thread::get_id());
    }
    try {
      done(status);
    } catch (const std::exception& e) {
      Console::Write(ELogLevel::Error,
                     std::string("HeadlessPushMessaging: a dependency continuation threw: ") + e.what());
    } catch (...) {
      Console::Write(ELogLevel::Error, "HeadlessPushMessaging: a dependency continuation threw: unknown exception");
    }
  }
}

void HeadlessPushMessaging::CompleteChecks(EDependencyStatus status) {
  Run(TakePending(), status);
}

void HeadlessPushMessaging::CompleteChecksOnWorker(EDependencyStatus status) {
  m_Workers.emplace_back([this, continuations = TakePending(), status]() mutable {
    Run(std::move(continuations), status);
  });
}

void HeadlessPushMessaging::JoinWorkers() {
  for (std::thread& worker : m_Workers)
    if (worker.joinable()) worker.join();
  m_Workers.clear();
}

std::vector<std::thread::id> HeadlessPushMessaging::CompletionThreads() const {
  std::lock_guard lock(m_Mutex);
  return m_CompletionThreads;
}

void HeadlessPushMessaging::Reset() {
  JoinWorkers();
  std::vector<DependencyContinuation> dropped;  // destroyed outside the lock
  std::lock_guard lock(m_Mutex);
  dropped.swap(m_Pending);
  m_CompletionThreads.clear();
  m_Checks = 0;
}

}  // namespace Platform::Headless
