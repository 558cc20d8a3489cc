#pragma once
// SnailGenerator: the base of the generators that hand out 2D positions one by one along a spiral
// around the origin, ring after ring; EDirection: the four headings of the spirals.
//
// Invariants: CurrentPosition() is the last position given out ((0, 0) before the first), CrownIndex()
// the ring it belongs to, counted from 1. RotateClockwise is read at every call. North is +y, East +x;
// a heading outside North .. West counts as North.
// Ownership: a plain component with its own state; nothing is shared. Main thread only.
// Failures: none.

#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools::ProceduralGeneration {

RQ_ENUM(RQTools.ProceduralGeneration, EDirection, int, North = 0, East = 1, South = 2, West = 3, Count = 4)

// The unit step of a heading ((0, 1) for North, (1, 0) for East, ...); North's for one outside the four.
Platform::Vector2 DirectionVector(EDirection direction) noexcept;

class SnailGenerator : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools.ProceduralGeneration, SnailGenerator)

 public:
  // Advances the generator and gives the new position, which CurrentPosition() then reports.
  virtual Platform::Vector2 GenerateSnailPos() = 0;

  const Platform::Vector2& CurrentPosition() const noexcept { return m_CurrentPos; }
  int CrownIndex() const noexcept { return m_CrownIndex; }
  bool RotateClockwise() const noexcept { return m_RotateClockwise; }
  void SetRotateClockwise(bool clockwise) noexcept { m_RotateClockwise = clockwise; }

 protected:
  SnailGenerator() = default;

  int m_CrownIndex = 1;
  Platform::Vector2 m_CurrentPos;

 private:
  bool m_RotateClockwise = false;
};

}  // namespace RQTools::ProceduralGeneration
