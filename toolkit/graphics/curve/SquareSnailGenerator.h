#pragma once
// SquareSnailGenerator: a square spiral on the integer grid, legs of 1, 1, 2, 2, 3, 3, ... units; the
// origin itself is never given out.
//
// Invariants: each call moves one unit along the current heading, then, when the leg is done, counts a
// turn (every second turn starts a new ring, whose legs are CrownIndex() long) and turns a quarter,
// clockwise or counter-clockwise as RotateClockwise says at that call. The first heading is
// Direction() as it stands at the first call (North by default: (0, 1), then (-1, 1), (-1, 0), ...
// counter-clockwise); setting it later changes nothing of a walk already begun.
// Ownership and failures: as SnailGenerator.

#include "toolkit/graphics/curve/SnailGenerator.h"

namespace RQTools::ProceduralGeneration {

class SquareSnailGenerator : public SnailGenerator {
  RQ_DYNAMIC_TYPE_NAME(RQTools.ProceduralGeneration, SquareSnailGenerator)

 public:
  SquareSnailGenerator() = default;

  Platform::Vector2 GenerateSnailPos() override;

  EDirection Direction() const noexcept { return m_StartDirection; }
  void SetDirection(EDirection direction) noexcept { m_StartDirection = direction; }

 private:
  EDirection m_Direction = EDirection::North;
  int m_TurnCount = 0;
  int m_ReminingMoveCount = 0;
  EDirection m_StartDirection = EDirection::North;
  bool m_Started = false;
};

}  // namespace RQTools::ProceduralGeneration
