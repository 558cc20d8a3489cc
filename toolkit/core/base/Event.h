#pragma once
// Event<Args...>: a list of handlers raised together, with subscription by handler identity; classes
// keep one as a class-wide notification. std::function cannot be compared, so a handler is
// identified either by the token that Subscribe returns (counting from 1 in each event) or by an
// owner pointer given at subscription (several handlers may share one owner).
// Invariants: Raise calls the handlers that were subscribed when the raise began, in subscription
// order, as a managed runtime's multicast delegate does: a handler removed during the raise is still
// called in that raise, and one added during it is first called by the next raise.
// Ownership: the event owns its handlers; each is kept alive while it runs, so it may unsubscribe
// itself. An owner pointer is only compared, never followed. Main thread only.
// Failures: an unknown token or owner removes nothing. An exception thrown by a handler ends the
// raise and goes on to the caller.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace RQTools {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  // Adds a handler; the token removes it again. An empty handler is ignored and gets token 0.
  Token Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }

  // Adds a handler identified by its owner, for UnsubscribeOwner.
  Token Subscribe(const void* owner, Handler handler) { return Add(owner, std::move(handler)); }

  // Removes the handler of this token; false when there is none.
  bool Unsubscribe(Token token) {
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                           [token](const Entry& e) { return e.token == token; });
    if (it == m_Entries.end()) return false;
    m_Entries.erase(it);
    return true;
  }

  // Removes every handler of this owner; returns how many were removed.
  std::size_t UnsubscribeOwner(const void* owner) {
    if (owner == nullptr) return 0;
    return std::erase_if(m_Entries, [owner](const Entry& e) { return e.owner == owner; });
  }

  void Clear() { m_Entries.clear(); }

  bool HasHandlers() const noexcept { return !m_Entries.empty(); }
  std::size_t HandlerCount() const noexcept { return m_Entries.size(); }

  // Does nothing without handlers.
  void Raise(Args... args) const {
    if (m_Entries.empty()) return;
    if (m_Entries.size() == 1) {
      std::shared_ptr<const Handler> only = m_Entries.front().handler;
      (*only)(args...);
      return;
    }
    std::vector<std::shared_ptr<const Handler>> snapshot;
    snapshot.reserve(m_Entries.size());
    for (const Entry& e : m_Entries)
      snapshot.push_back(e.handler);
    for (const auto& h : snapshot)
      (*h)(args...);
  }

  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

 private:
  struct Entry {
    Token token;
    const void* owner;
    std::shared_ptr<const Handler> handler;
  };

  Token Add(const void* owner, Handler handler) {
    if (!handler) return 0;
    Token token = ++m_LastToken;
    m_Entries.push_back(Entry{token, owner, std::make_shared<const Handler>(std::move(handler))});
    return token;
  }

  std::vector<Entry> m_Entries;
  Token m_LastToken = 0;
};

}  // namespace RQTools
