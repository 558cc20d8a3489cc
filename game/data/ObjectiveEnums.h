#pragma once
// The enumerations of the objectives that the sound catalogue also keys its clips by: EObjectiveSound
// (a character's voice; Count: none), EEcoCitizenGesture (the eighteen gesture types; Count: no type;
// the four bins share the bin sound cycle) and EBinSound (the bin sounds of that cycle). They live
// here, below the sound player and the map objects, so that both can name them.
// Member names double as clip names, save keys and text ids.

#include "toolkit/core/base/Enum.h"

namespace DEZuri {

RQ_ENUM(DEZuri, EObjectiveSound, int, Other = 0, Man = 1, Woman = 2, GabianMan = 3, BirdMan = 4, Dolphin = 5,
        Group = 6, Count = 7)

RQ_ENUM(DEZuri, EEcoCitizenGesture, int, Bike = 0, Car = 1, Bus = 2, Subway = 3, ElectricCar = 4, Water = 5,
        Solar = 6, Bulb = 7, Flower = 8, Harvest = 9, Bin = 10, Recycling = 11, Poo = 12, Citizenship = 13, Fire = 14,
        GreenBin = 15, YellowBin = 16, GrayBin = 17, Count = 18)

RQ_ENUM(DEZuri, EBinSound, int, Bin_0 = 0, Bin_1 = 1, Bin_2 = 2, Bin_3 = 3, Bin_4 = 4, Count = 5)

}  // namespace DEZuri
