/*
 * Walks a square spiral leg by leg: the current heading supplies the step, and a countdown decides
 * when to turn and when the legs grow.
 */
#include "toolkit/graphics/curve/SquareSnailGenerator.h"

namespace RQTools::ProceduralGeneration {

namespace {

// The heading as a number 0 to 3 (North for anything else).
int HeadingOf(EDirection direction) noexcept {
  const int value = static_cast<int>(direction);
  return value >= 0 && value < 4 ? value : 0;
}

}  // namespace

Platform::Vector2 SquareSnailGenerator::GenerateSnailPos() {
  if (!m_Started) {
    m_Direction = static_cast<EDirection>(HeadingOf(m_StartDirection));
    m_Started = true;
  }
  m_CurrentPos += DirectionVector(m_Direction);
  // The count starts at 0, so the very first step already ends a leg; the turn count then yields
  // legs of 1, 1, 2, 2.
  if (--m_ReminingMoveCount <= 0) {
    if (++m_TurnCount == 2) {
      m_TurnCount = 0;
      ++m_CrownIndex;
    }
    m_ReminingMoveCount = m_CrownIndex;
    const int heading = HeadingOf(m_Direction);
    // Adding 3 modulo 4 steps back one heading without going negative: North (0) becomes West (3).
    m_Direction = static_cast<EDirection>(RotateClockwise() ? (heading + 1) % 4 : (heading + 3) % 4);
  }
  return m_CurrentPos;
}

}  // namespace RQTools::ProceduralGeneration
