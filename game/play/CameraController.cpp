/*
 * Answers camera requests without moving anything: a call is at most written as text to
 * PlayCallRecord, and MoveTo reports that no glide began.
 */
#include "game/play/CameraController.h"

#include <fmt/format.h>

#include "game/play/PlayCallRecord.h"

namespace DEZuri {

bool CameraController::MoveTo(const Platform::Vector3& pos, float moveToObjectiveZoomMu, const Action& postMoveAction,
                              float time, bool stoppable, const Action& stopMoveAction) {
  (void)postMoveAction;
  (void)stopMoveAction;
  // Tested before formatting, so no string is built while recording is off.
  if (PlayCallRecord::Recording())
    PlayCallRecord::Add(fmt::format("CameraController.MoveTo(({}, {}, {}), {}, {}, {})", pos.x, pos.y, pos.z,
                                    moveToObjectiveZoomMu, time, PlayCallRecord::Flag(stoppable)));
  return false;
}

void CameraController::Pause(bool b) {
  if (PlayCallRecord::Recording())
    PlayCallRecord::Add(fmt::format("CameraController.Pause({})", PlayCallRecord::Flag(b)));
}

}  // namespace DEZuri
