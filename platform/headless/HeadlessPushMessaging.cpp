/*
 * Stands in for a push-messaging SDK by recording calls and holding their callbacks until the test
 * fires them. The service methods note the call and store the callback under m_Mutex. The complete
 * and deliver methods fetch callbacks under that lock but run them through RunGuarded after
 * releasing it, so a callback may call the service again. The worker variants do this on threads
 * kept in m_Workers, and a test calls JoinWorkers before it reads what they did.
 */
#include "platform/headless/HeadlessPushMessaging.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/device/Console.h"

namespace Platform::Headless {

// Workers use this object's fields, and destroying a std::thread that is still joinable ends the
// program, so they are joined first.
HeadlessPushMessaging::~HeadlessPushMessaging() {
  JoinWorkers();
}

// Takes the lock itself, so it must not be called with m_Mutex held. Methods that store something
// besides the call write m_Calls directly, under one lock.
void HeadlessPushMessaging::Record(std::string call) {
  std::lock_guard lock(m_Mutex);
  m_Calls.push_back(std::move(call));
}

void HeadlessPushMessaging::CheckAndFixDependencies(DependencyContinuation done) {
  std::lock_guard lock(m_Mutex);
  ++m_Checks;
  m_Calls.emplace_back("CheckAndFixDependencies");
  // An empty continuation is counted and recorded but leaves nothing pending, so DependencyChecks
  // can exceed PendingChecks.
  if (done) m_Pending.push_back(std::move(done));
}

void HeadlessPushMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
  Record(enabled ? "SetTokenRegistrationOnInit True" : "SetTokenRegistrationOnInit False");
}

void HeadlessPushMessaging::SetMessageReceived(MessageNotice notice) {
  std::lock_guard lock(m_Mutex);
  m_Calls.emplace_back("SetMessageReceived");
  m_MessageNotice = std::move(notice);
}

void HeadlessPushMessaging::SetTokenReceived(TokenNotice notice) {
  std::lock_guard lock(m_Mutex);
  m_Calls.emplace_back("SetTokenReceived");
  m_TokenNotice = std::move(notice);
}

void HeadlessPushMessaging::RequestPermission(PermissionContinuation done) {
  std::lock_guard lock(m_Mutex);
  m_Calls.emplace_back("RequestPermission");
  if (done) m_PendingPermissions.push_back(std::move(done));
}

void HeadlessPushMessaging::Subscribe(const std::string& topic) {
  // One lock covers both lists, so calls from several threads appear in the same order in each.
  std::lock_guard lock(m_Mutex);
  m_Calls.push_back("Subscribe " + topic);
  m_Subscriptions.push_back({topic, true, std::this_thread::get_id()});
}

void HeadlessPushMessaging::Unsubscribe(const std::string& topic) {
  std::lock_guard lock(m_Mutex);
  m_Calls.push_back("Unsubscribe " + topic);
  m_Subscriptions.push_back({topic, false, std::this_thread::get_id()});
}

// --- Test side ----------------------------------------------------------------------------------------

int HeadlessPushMessaging::DependencyChecks() const {
  std::lock_guard lock(m_Mutex);
  return m_Checks;
}

std::size_t HeadlessPushMessaging::PendingChecks() const {
  std::lock_guard lock(m_Mutex);
  return m_Pending.size();
}

std::size_t HeadlessPushMessaging::PendingPermissionRequests() const {
  std::lock_guard lock(m_Mutex);
  return m_PendingPermissions.size();
}

// Empties the list and returns its old content in one locked step, so no continuation is run
// twice. A request made by a running continuation lands in the emptied list and waits for the next
// completion.
template <class Item>
std::vector<Item> HeadlessPushMessaging::Take(std::vector<Item>& pending) {
  std::lock_guard lock(m_Mutex);
  return std::exchange(pending, {});
}

void HeadlessPushMessaging::RunGuarded(const std::function<void()>& work, std::string_view what) {
  {
    // The lock ends with this block, before the work runs. std::mutex is not recursive, so a
    // continuation that called Subscribe under it would lock up. The thread is noted first and so
    // is listed even when the work throws.
    std::lock_guard lock(m_Mutex);
    m_CompletionThreads.push_back(std::this_thread::get_id());
  }
  try {
    work();
  } catch (const std::exception& e) {
    Console::Write(ELogLevel::Error, "HeadlessPushMessaging: a " + std::string(what) + " threw: " + e.what());
  } catch (...) {
    Console::Write(ELogLevel::Error, "HeadlessPushMessaging: a " + std::string(what) + " threw: unknown exception");
  }
}

void HeadlessPushMessaging::OnWorker(std::function<void()> work) {
  m_Workers.emplace_back(std::move(work));
}

void HeadlessPushMessaging::CompleteChecks(EDependencyStatus status) {
  for (DependencyContinuation& done : Take(m_Pending))
    RunGuarded([&] { done(status); }, "dependency continuation");
}

void HeadlessPushMessaging::CompleteChecksOnWorker(EDependencyStatus status) {
  // Take runs in the capture, on the calling thread, so the worker gets exactly what was pending
  // at this call. Requests made later stay pending, even if the worker has not started yet.
  OnWorker([this, continuations = Take(m_Pending), status]() mutable {
    for (DependencyContinuation& done : continuations)
      RunGuarded([&] { done(status); }, "dependency continuation");
  });
}

void HeadlessPushMessaging::CompletePermissionRequests(bool isCompleted) {
  for (PermissionContinuation& done : Take(m_PendingPermissions))
    RunGuarded([&] { done(isCompleted); }, "permission continuation");
}

void HeadlessPushMessaging::CompletePermissionRequestsOnWorker(bool isCompleted) {
  // The list is taken before the thread starts, as for the dependency checks.
  OnWorker([this, continuations = Take(m_PendingPermissions), isCompleted]() mutable {
    for (PermissionContinuation& done : continuations)
      RunGuarded([&] { done(isCompleted); }, "permission continuation");
  });
}

void HeadlessPushMessaging::DeliverMessage(const PushMessage& message) {
  MessageNotice notice;
  {
    std::lock_guard lock(m_Mutex);
    // The notice is copied, not taken, because it stays set for later messages. Running the copy
    // outside the lock lets the notice replace itself through SetMessageReceived.
    notice = m_MessageNotice;
  }
  if (notice) RunGuarded([&] { notice(message); }, "message notice");
}

void HeadlessPushMessaging::DeliverMessageOnWorker(const PushMessage& message) {
  // The message is captured by value, as the caller's may be gone when the worker runs. The notice
  // is looked up on the worker, so one set in the meantime is the one called.
  OnWorker([this, message] { DeliverMessage(message); });
}

void HeadlessPushMessaging::DeliverToken(const std::string& token) {
  TokenNotice notice;
  {
    std::lock_guard lock(m_Mutex);
    // Copied under the lock like the message notice, so it stays set for the next token.
    notice = m_TokenNotice;
  }
  if (notice) RunGuarded([&] { notice(token); }, "token notice");
}

void HeadlessPushMessaging::DeliverTokenOnWorker(const std::string& token) {
  OnWorker([this, token] { DeliverToken(token); });
}

// Called without m_Mutex held, because workers need that lock to finish. A callback that never
// returns would block here for good.
void HeadlessPushMessaging::JoinWorkers() {
  for (std::thread& worker : m_Workers)
    if (worker.joinable()) worker.join();
  m_Workers.clear();
}

// This and the getters below return copies, so a worker that adds an entry can't disturb a caller
// still reading.
std::vector<std::thread::id> HeadlessPushMessaging::CompletionThreads() const {
  std::lock_guard lock(m_Mutex);
  return m_CompletionThreads;
}

std::vector<std::string> HeadlessPushMessaging::Calls() const {
  std::lock_guard lock(m_Mutex);
  return m_Calls;
}

std::vector<HeadlessPushMessaging::Subscription> HeadlessPushMessaging::Subscriptions() const {
  std::lock_guard lock(m_Mutex);
  return m_Subscriptions;
}

void HeadlessPushMessaging::Reset() {
  // Joining comes before the lock: a worker waiting for m_Mutex could never finish if this thread
  // held it.
  JoinWorkers();
  // Destroyed outside the lock: what they hold may call back into the fake.
  std::vector<DependencyContinuation> dropped;
  std::vector<PermissionContinuation> droppedPermissions;
  MessageNotice droppedMessage;
  TokenNotice droppedToken;
  // Declared after the four locals, the lock is released before they are destroyed. Moving it
  // above them would destroy the callbacks while it is held.
  std::lock_guard lock(m_Mutex);
  dropped.swap(m_Pending);
  droppedPermissions.swap(m_PendingPermissions);
  droppedMessage.swap(m_MessageNotice);
  droppedToken.swap(m_TokenNotice);
  m_CompletionThreads.clear();
  m_Calls.clear();
  m_Subscriptions.clear();
  m_Checks = 0;
}

}  // namespace Platform::Headless
