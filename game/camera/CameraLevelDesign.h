#pragma once
// CameraLevelDesign: what the map camera reads of the current map's row of the level-design sheet,
// which lives above the camera (game/play). The game's start-up registration fills the hooks; an
// empty hook answers as a map without a row does.
//
// Invariants: without hooks the start position is zero, the zoom range (5, 25), the start zoom
// fraction 0.5 and the camera walls off. The hooks are class-wide (reset through ClassResets).
// Ownership: the hooks are copies. Main thread only.
// Failures: none.

#include <functional>

#include "platform/math/Vector.h"

namespace DEZuri {

struct CameraLevelDesign {
  std::function<Platform::Vector3()> StartPosition;
  std::function<Platform::Vector2()> OrthoSizeBounds;
  std::function<float()> OrthoSizeMu;
  std::function<bool()> UseColliderConstrain;

  static void Install(CameraLevelDesign hooks);
  static Platform::Vector3 GetStartPosition();
  static Platform::Vector2 GetOrthoSizeBounds();
  static float GetOrthoSizeMu();
  static bool GetUseColliderConstrain();
  static void ResetState();
};

}  // namespace DEZuri
