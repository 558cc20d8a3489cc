#pragma once
// EPlayerType, the kinds of participant a user context stands for, and EDifficulty, a participant's
// difficulty (the toolkit's application frame names no difficulty of its own, so it is declared
// here, beside the only class that keeps one).

#include <cstdint>

#include "toolkit/core/base/Enum.h"

namespace RQTools {

RQ_ENUM(RQTools, EPlayerType, std::int32_t, Human = 0, LocalAI = 1, NetworkableAI = 2, Simulation = 3, Replay = 4,
        Network = 5, Count = 6)

RQ_ENUM(RQTools, EDifficulty, std::int32_t, Easy = 0, Medium = 1, Hard = 2, Count = 3)

}  // namespace RQTools
