#pragma once
// The references of the game's flow: the states of the application and game machines, the common
// states (pause and pop-ups), the game machine itself, the keys of the machines' exchange table and
// the messages game states send to their owning state.
//
// Invariants: a state is registered under one member; members of different enumerations never
// compare equal as references (EAppState::MainMenu and EGameState::Loading are distinct keys though
// both are 0). Count means "none" where a member is expected.
// Failures: none.

#include "toolkit/core/base/Enum.h"

namespace DEZuri {

RQ_ENUM(DEZuri, EAppState, int, MainMenu = 0, Settings = 1, AirportSettings = 2, Credits = 3, Game = 4, Count = 5)

RQ_ENUM(DEZuri, EGameState, int, Loading = 0, Unloading = 1, Play = 2, Info = 3, Tutorial = 4, GreenBin = 5,
        YellowBin = 6, GrayBin = 7, Count = 8)

RQ_ENUM(DEZuri, ECommonState, int, Pause = 0, Error = 1, MapUnlock = 2, MapEnd = 3, LockedMap = 4, RateGame = 6,
        Count = 7)

// The game machine's reference and name.
RQ_ENUM(DEZuri, ESubFsm, int, Game = 0)

// Keys of the exchange table; PreCreditsState and CreditsPartnersOnly belong to the credits screens.
RQ_ENUM(DEZuri, EStateExchange, int, AppState = 0, PreCreditsState = 1, CreditsPartnersOnly = 2, LevelToLoad = 3,
        Count = 4)

RQ_ENUM(DEZuri, EGameMessage, int, GameLoaded = 0, GameEnded = 1, GameTerminated = 2)

}  // namespace DEZuri
