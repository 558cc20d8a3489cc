#pragma once
// MainThread: the hand-over from any thread to the main thread. A worker (an outside SDK's completion
// or notice) posts work here instead of touching the game's state; the engine runs what was posted at
// the start of the next frame, right after the input latch (docs/platform.md, the frame).
//
// Invariants: tasks run once each, on the main thread, in the order they were posted. A frame runs the
// tasks posted before its hand-over began; one posted while they run waits for the next frame.
// Engine::Reset (so Headless::Reset, after it joined the push fake's workers) drops what is left.
// Ownership: the queue owns a task until it has run or is dropped. Post and PendingCount are safe from
// any thread; the queue is guarded by one lock, never held while a task runs.
// Failures: an empty task is ignored. An exception escaping a task becomes one error entry (message,
// line feed, call stack) and the next task runs.

#include <cstddef>
#include <functional>

namespace Platform {

class MainThread {
 public:
  using Task = std::function<void()>;

  MainThread() = delete;

  // Queues `task` for the next frame's hand-over; any thread.
  static void Post(Task task);
  // Tasks posted and not yet run; any thread.
  static std::size_t PendingCount();

 private:
  friend class Engine;

  // The frame's hand-over: runs the tasks queued when it begins.
  static void RunPosted();
  // Drops every queued task without running it.
  static void DropPending();
};

}  // namespace Platform
