#pragma once
// CircleSnailGenerator: an Archimedean spiral whose radius grows by one unit per turn, with the positions
// about Spacing() apart along it.
//
// Invariants: the first call gives the unit vector of Direction() (radius 1, angle 0 turned). Each later
// call turns max(Spacing, 0.001) / max(radius, 0.001) radians more (the radius before the step), then
// the radius becomes turned / 2 pi + 1 and CrownIndex() its whole part; the position is the radius times
// the unit vector at the heading's angle plus the turn (minus it with RotateClockwise). Single
// precision throughout, 2 pi as 6.2831855.
// Ownership and failures: as SnailGenerator.

#include "toolkit/graphics/curve/SnailGenerator.h"

namespace RQTools::ProceduralGeneration {

class CircleSnailGenerator : public SnailGenerator {
  RQ_DYNAMIC_TYPE_NAME(RQTools.ProceduralGeneration, CircleSnailGenerator)

 public:
  static constexpr float c_TwoPi = 6.2831855f;
  static constexpr float c_MinStep = 0.001f;

  CircleSnailGenerator() = default;

  Platform::Vector2 GenerateSnailPos() override;

  float Spacing() const noexcept { return m_Spacing; }
  void SetSpacing(float spacing) noexcept { m_Spacing = spacing; }
  EDirection Direction() const noexcept { return m_Direction; }
  void SetDirection(EDirection direction) noexcept { m_Direction = direction; }
  // The angle turned so far (negative before the first position) and the current radius.
  float CurrentRotation() const noexcept { return m_CurrentRotation; }
  float CrownCoef() const noexcept { return m_CrownCoef; }

 private:
  float m_Spacing = 1.0f;
  EDirection m_Direction = EDirection::North;
  float m_CurrentRotation = -1.0f;
  float m_CrownCoef = 1.0f;
};

}  // namespace RQTools::ProceduralGeneration
