#pragma once
// The interface service's small shared pieces: the type-name declaration of its scripts, UIEvent (the
// listener list of a control's event) and the guard that runs interface handlers.
//
// PLATFORM_UI_TYPE_NAME(Name) declares the two name constants the toolkit reads from a named class,
// c_TypeName ("Button") and c_FullTypeName ("Platform.UI.Button"); the full name is also the script
// type's registered name (UIScriptTypes.h).
// Ownership: an event owns copies of its listeners. Main thread only. Failures: see GuardHandler.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"

#define PLATFORM_UI_TYPE_NAME(Name)                     \
 public:                                                \
  static constexpr std::string_view c_TypeName = #Name; \
  static constexpr std::string_view c_FullTypeName = "Platform.UI." #Name;

namespace Platform::UI {

// Runs `handler()`; an exception escaping it is written at error level (its message, a line feed, the
// call stack) with `context`, and the caller goes on, as the engine does for script callbacks.
void GuardHandler(const ObjectRef& context, const std::function<void()>& handler);

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = std::uint64_t;

  // A token that no listener holds (0); an empty listener is not added and gets it.
  Token AddListener(Listener listener) {
    if (!listener) return 0;
    const Token token = ++m_LastToken;
    m_Listeners.push_back({token, std::move(listener)});
    return token;
  }
  // False when no listener holds the token.
  bool RemoveListener(Token token) {
    const auto it = std::find_if(m_Listeners.begin(), m_Listeners.end(),
                                 [token](const Entry& entry) { return entry.Id == token; });
    if (it == m_Listeners.end()) return false;
    m_Listeners.erase(it);
    return true;
  }
  void RemoveAllListeners() { m_Listeners.clear(); }
  std::size_t ListenerCount() const noexcept { return m_Listeners.size(); }

  // Calls the listeners present when it began, in the order they were added, each guarded
  // (GuardHandler) with `context`; one removed meanwhile is skipped, one added waits for the next call.
  void Invoke(const ObjectRef& context, Args... args) {
    const std::vector<Entry> snapshot = m_Listeners;
    for (const Entry& entry : snapshot) {
      if (!Holds(entry.Id)) continue;
      GuardHandler(context, [&entry, &args...] { entry.Call(args...); });
    }
  }

 private:
  struct Entry {
    Token Id = 0;
    Listener Call;
  };

  bool Holds(Token token) const noexcept {
    return std::any_of(m_Listeners.begin(), m_Listeners.end(),
                       [token](const Entry& entry) { return entry.Id == token; });
  }

  Token m_LastToken = 0;
  std::vector<Entry> m_Listeners;
};

}  // namespace Platform::UI
