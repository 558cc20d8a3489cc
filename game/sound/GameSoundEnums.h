#pragma once
// The sound keys of the game's own catalogue: ECharacterSound (every character voice by its clip name,
// the same clips as the Man and Woman variants), EMenuSound (the interface click) and EMusic (the
// music). Count names no clip and is never played.
//
// Invariants: the values never change.

#include "toolkit/core/base/Enum.h"

namespace DEZuri {

RQ_ENUM(DEZuri, ECharacterSound, int, Man_0 = 0, Man_1 = 1, Man_2 = 2, Man_3 = 3, Man_4 = 4, Man_5 = 5, Man_6 = 6,
        Man_7 = 7, Man_8 = 8, Man_9 = 9, Man_10 = 10, Man_11 = 11, Man_12 = 12, Man_13 = 13, Woman_0 = 14,
        Woman_1 = 15, Woman_2 = 16, Woman_3 = 17, Woman_4 = 18, Woman_5 = 19, Woman_6 = 20, Woman_7 = 21,
        Woman_8 = 22, Woman_9 = 23, Woman_10 = 24, Woman_11 = 25, Woman_12 = 26, Count = 27)

RQ_ENUM(DEZuri, EMenuSound, int, Clic = 0, Count = 1)

RQ_ENUM(DEZuri, EMusic, int, Automation = 0, Count = 1)

}  // namespace DEZuri
