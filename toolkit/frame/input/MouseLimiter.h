#pragma once
// MouseLimiter: a component under the input manager that settles two or three mouse buttons going
// down in the same frame on a desktop, by taking away (invalidating) the touches of the buttons that
// lose according to a priority table.
// Invariants: a rule is kept for the ordered pair (lower button, higher button), whichever order
// AddLimit got; a later rule for the pair replaces it. As a priority, None makes both buttons lose;
// Count is the answer of GetPriority for a pair without a rule, which makes neither lose.
// Ownership: a child of the Durazad instance (DurazadComponent); the table is its own. Main thread
// only.
// Failures: none; a pair without a rule invalidates nothing.

#include <map>
#include <utility>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/frame/input/DurazadComponent.h"

namespace RQTools {

class MouseLimiter : public DurazadComponent {
  RQ_DYNAMIC_TYPE_NAME(RQTools, MouseLimiter)

 public:
  // The mouse button numbers (0 to 2), None (both lose) and Count (no rule).
  RQ_NESTED_ENUM(RQTools.MouseLimiter, EMouseButton, int, Left = 0, Right = 1, Middle = 2, None = 3, Count = 4)

  // The base's, then whether this platform reads the mouse as touches: the macOS and Windows editors
  // and players and the Linux player; elsewhere (phones, the Linux editor) Update does nothing.
  void Initialize() override;
  // While active: its own children, then the conflict check on the previous frame's final records:
  // those in Began, a record's button being its FingerID. With exactly two, the losers of their rule
  // are invalidated by final index; with three or more all are; with fewer, nothing. An invalidated
  // touch is Invalid from the next frame until its button is released.
  void Update() override;

  // The rule for the pair, in either order: `priority` keeps that button and takes the other away,
  // None takes both away.
  void AddLimit(EMouseButton btn1, EMouseButton btn2, EMouseButton priority);
  bool IsActive() const noexcept { return m_Active; }

  // The rule's priority for the pair, in either order; Count without a rule.
  EMouseButton GetPriority(EMouseButton btn1, EMouseButton btn2) const;
  // The losing buttons of the pair: the higher one when Left wins; the lower one when Right or
  // Middle wins, or the higher one when the lower one is the winner; both (lower first) for None;
  // none without a rule.
  std::vector<EMouseButton> GetTouchesToInvalidate(EMouseButton btn1, EMouseButton btn2) const;

 private:
  // Puts the lower button first.
  static void OrderPriority(EMouseButton& btn1, EMouseButton& btn2) noexcept;
  void CheckForInputConflict();

  bool m_Active = true;
  std::map<EMouseButton, std::map<EMouseButton, EMouseButton>> m_PriorityTable;
  // The buttons that began in the records read, with their final indices; reused every update.
  std::vector<std::pair<EMouseButton, int>> m_TestButtons;
};

}  // namespace RQTools
