#pragma once
// EAudioGroup: the toolkit's sound groups. The music volume drives Music and Ambient, the effects volume
// SFX, AmbientFX and MenuFX; the music manager plays in Music. Count is "none".
//
// Invariants: the values never change (member names are group roots' names).

#include "toolkit/core/base/Enum.h"

namespace RQTools {

RQ_ENUM(RQTools, EAudioGroup, int, Music = 0, Ambient = 1, AmbientFX = 2, SFX = 3, MenuFX = 4, Count = 5)

}  // namespace RQTools
