/*
 * Walks a widening circle by keeping only the total angle turned and deriving radius, ring and
 * position from it at each call.
 */
#include "toolkit/graphics/curve/CircleSnailGenerator.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/base/FloatToInt.h"

namespace RQTools::ProceduralGeneration {

namespace {

constexpr float c_HalfPi = 1.5707964f;
constexpr float c_Pi = 3.1415927f;

float AngleOf(EDirection direction) noexcept {
  switch (direction) {
    case EDirection::East:
      return 0.0f;
    case EDirection::South:
      return -c_HalfPi;
    case EDirection::West:
      return c_Pi;
    default:
      return c_HalfPi;
  }
}

}  // namespace

Platform::Vector2 CircleSnailGenerator::GenerateSnailPos() {
  const float start = AngleOf(m_Direction);
  if (m_CurrentRotation < 0.0f) {
    m_CurrentRotation = 0.0f;
  } else {
    // Dividing by the radius keeps the arc length near the spacing: with spacing 1 the first turn
    // is 1 radian, the radius becomes about 1.159, and the next turn is only about 0.863.
    m_CurrentRotation += std::max(m_Spacing, c_MinStep) / std::max(m_CrownCoef, c_MinStep);
    m_CrownCoef = m_CurrentRotation / c_TwoPi + 1.0f;
    m_CrownIndex = TruncateToInt(m_CrownCoef);
  }
  // The total itself has no sign, so switching direction mid-walk mirrors the next position about
  // the heading.
  const float angle = RotateClockwise() ? start - m_CurrentRotation : start + m_CurrentRotation;
  m_CurrentPos = Platform::Vector2{std::cos(angle), std::sin(angle)} * m_CrownCoef;
  return m_CurrentPos;
}

}  // namespace RQTools::ProceduralGeneration
