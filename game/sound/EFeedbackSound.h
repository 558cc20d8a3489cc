#pragma once
// EFeedbackSound: the short feedback sounds of the game (taps, clues, map menu), each one clip of the
// folder "Sound/Feedbacks/" named after its member (MapMoveTo has five variants). Count is "none"
// and is never played.
//
// Invariants: the values never change.

#include "toolkit/core/base/Enum.h"

namespace DEZuri {

RQ_ENUM(DEZuri, EFeedbackSound, int, ActionInProgress = 0, EcoCitizenComplete = 1, ClueRequest = 2, ClueGranted = 3,
        ClueFailed = 4, MapMoveTo = 5, LockedMap = 6, MapSelected = 7, Count = 8)

}  // namespace DEZuri
