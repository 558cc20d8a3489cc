#pragma once
// Hook<R(Args...)>: a class-wide question a lower layer asks and a higher one answers.
//
// A hook holds any number of handlers, each identified by the token Add returns or by an owner
// pointer, like an Event (toolkit/core/base/Event.h), whose calling rules it shares: Invoke calls the
// handlers subscribed when it began, in subscription order, and a handler removed meanwhile is still
// called in that invocation. The hook's answer is the last handler's result; with no handler, Invoke
// gives R{} (callers test IsBound first where an unset hook means something of its own). An empty
// handler is ignored and gets token 0. Invoking with a single handler allocates nothing.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "toolkit/core/base/Event.h"

namespace RQTools {

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  using Handler = std::function<R(Args...)>;
  using Token = std::uint64_t;

  Token Add(Handler handler) { return Add(nullptr, std::move(handler)); }
  Token Add(const void* owner, Handler handler) {
    if (!handler) return 0;
    if constexpr (std::is_void_v<R>) {
      return m_Handlers.Subscribe(owner, [handler = std::move(handler)](Slot*, Args... args) {
        handler(std::forward<Args>(args)...);
      });
    } else {
      return m_Handlers.Subscribe(owner, [handler = std::move(handler)](Slot* slot, Args... args) {
        *slot = handler(std::forward<Args>(args)...);
      });
    }
  }

  // False when the token names no handler.
  bool Remove(Token token) { return m_Handlers.Unsubscribe(token); }
  // The number of handlers of this owner removed.
  std::size_t RemoveOwner(const void* owner) { return m_Handlers.UnsubscribeOwner(owner); }
  void Clear() { m_Handlers.Clear(); }

  bool IsBound() const noexcept { return m_Handlers.HasHandlers(); }
  std::size_t HandlerCount() const noexcept { return m_Handlers.HandlerCount(); }

  R Invoke(Args... args) const {
    Slot slot{};
    m_Handlers.Raise(&slot, std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>) return slot;
  }
  R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

 private:
  // Where each handler leaves its result, so that the last one's stays.
  struct Nothing {};
  using Slot = std::conditional_t<std::is_void_v<R>, Nothing, R>;

  Event<Slot*, Args...> m_Handlers;
};

}  // namespace RQTools
