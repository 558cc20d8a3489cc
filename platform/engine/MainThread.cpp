#include "platform/engine/MainThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "platform/base/Diagnostics.h"
#include "platform/device/Console.h"

namespace Platform {

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<MainThread::Task> tasks;
};

Queue& TheQueue() {
  // Never destroyed: a worker may still post while the program exits.
  static auto* const s_Queue = new Queue();
  return *s_Queue;
}

void ReportException(std::string_view what) {
  try {
    Console::Write(ELogLevel::Error,
                   "A task handed to the main thread threw: " + std::string(what) + "\n" + Diagnostics::CallStack());
  } catch (...) {
    // Out of memory while reporting: the frame must go on.
  }
}

}  // namespace

void MainThread::Post(Task task) {
  if (!task) return;
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.tasks.push_back(std::move(task));
}

std::size_t MainThread::PendingCount() {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  return queue.tasks.size();
}

void MainThread::RunPosted() {
  std::deque<Task> taken;
  {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    taken.swap(queue.tasks);
  }
  for (Task& task : taken) {
    try {
      task();
    } catch (const std::exception& error) {
      ReportException(error.what());
    } catch (...) {
      ReportException("unknown exception");
    }
  }
}

void MainThread::DropPending() {
  std::deque<Task> dropped;  // destroyed outside the lock: a task's captures may post again
  Queue& queue = TheQueue();
  {
    std::lock_guard lock(queue.mutex);
    dropped.swap(queue.tasks);
  }
}

}  // namespace Platform
