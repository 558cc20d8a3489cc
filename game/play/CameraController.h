#pragma once
// CameraController: the map camera's static front. For now a stand-in for a scene without a map
// camera: the glide is refused and every call is noted in PlayCallRecord.
//
// Invariants: MoveTo answers false (no camera, so no glide starts) and calls neither action; callers
// that need the end action call it themselves, as they must whenever a glide does not start. Pause
// has nothing to freeze.
// Ownership: the actions are dropped at once. Main thread only.
// Failures: none.

#include <functional>

#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class CameraController {
  RQ_TYPE_NAME(DEZuri, CameraController)

 public:
  using Action = std::function<void()>;

  CameraController() = delete;

  // A glide toward `pos` (its z ignored) and the zoom fraction `moveToObjectiveZoomMu` (negative:
  // kept) lasting `time` seconds (negative: automatic); false when it does not start.
  static bool MoveTo(const Platform::Vector3& pos, float moveToObjectiveZoomMu, const Action& postMoveAction,
                     float time, bool stoppable, const Action& stopMoveAction);
  // Freezes (true) or lets go on (false) a running glide.
  static void Pause(bool b);
};

}  // namespace DEZuri
