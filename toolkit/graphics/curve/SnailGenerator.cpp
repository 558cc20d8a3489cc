/*
 * Gives the square spiral its step for each heading; the default branch takes North together with
 * every value outside the four.
 */
#include "toolkit/graphics/curve/SnailGenerator.h"

namespace RQTools::ProceduralGeneration {

Platform::Vector2 DirectionVector(EDirection direction) noexcept {
  switch (direction) {
    case EDirection::East:
      return {1.0f, 0.0f};
    case EDirection::South:
      return {0.0f, -1.0f};
    case EDirection::West:
      return {-1.0f, 0.0f};
    default:
      return {0.0f, 1.0f};
  }
}

}  // namespace RQTools::ProceduralGeneration
