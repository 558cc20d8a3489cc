#pragma once
// BootWatch: what a run of the game shows, seen from outside its machines: the states entered, in
// order, on every machine (the application's and the game's), and the screens shown, the objects
// that appear under the root "Canvas". The program prints both after its run; the boot test reads
// them. It only listens: it subscribes to the machines' class-wide enter notification and looks at
// Canvas's children when asked, so the machines behave as without it.
// Ownership: the watch owns its subscription and drops it when destroyed. Main thread only.
// Failures: none; without a "Canvas" root Look() sees nothing.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "toolkit/core/base/Event.h"

namespace DEZuri {

class BootWatch {
 public:
  BootWatch();
  ~BootWatch();
  BootWatch(const BootWatch&) = delete;
  BootWatch& operator=(const BootWatch&) = delete;

  // Notes the objects newly under "Canvas"; the program calls it after each frame.
  void Look();

  // "<machine>/<state>" per entered state, in the order they were entered ("?" for a state without
  // machine).
  const std::vector<std::string>& Entered() const noexcept { return m_Entered; }
  // The name of each object found under "Canvas" by Look() that was not there at the previous look,
  // in child order; an object that stays is counted once.
  const std::vector<std::string>& Screens() const noexcept { return m_Screens; }
  // True from the first entry of a MainMenuState on.
  bool MainMenuReached() const noexcept { return m_MainMenuReached; }

 private:
  std::uint64_t m_Token = 0;
  std::vector<std::string> m_Entered;
  std::vector<std::string> m_Screens;
  std::set<std::uint64_t> m_Seen;  // the object ids under Canvas at the last look
  bool m_MainMenuReached = false;
};

}  // namespace DEZuri
