#pragma once
// The enumerations of the contexts and their messages: message kinds, routing directions, the width
// of enumerations in message lists, the context machine's state and data references, and a few
// declared for games (ESyncMessage, EMsgFormat, EContextFormat) that the toolkit does not read.
//
// Invariants: every enumeration has a 32-bit underlying type. Values read from messages may hold
// any int, so every switch on them has a default branch.

#include <cstdint>

#include "toolkit/core/base/Enum.h"

namespace RQTools::Context::Const {

RQ_ENUM(RQTools.Context.Const, ENetMessage, std::int32_t, Common = 0, Sync = 1, Game = 2, Transit = 3)
RQ_ENUM(RQTools.Context.Const, ENetDirection, std::int32_t, ClientToServer = 0, ServerToClient = 1, NotStored = 2,
        Stored = 3)
// The width of enumeration values in message lists.
RQ_ENUM(RQTools.Context.Const, EIntType, std::int32_t, Byte = 0, Short = 1, Int = 2)
RQ_ENUM(RQTools.Context.Const, ESyncMessage, std::int32_t, LoadGame = 0, GameLoaded = 1, StartGame = 2,
        LoadNextGame = 3, StopGame = 4)
RQ_ENUM(RQTools.Context.Const, EMsgFormat, std::int32_t, RecreationIds = 0)
RQ_ENUM(RQTools.Context.Const, EContextFormat, std::int32_t, Portrait = 0, Landscape = 1)
// The references of the context machine's states and of the data handed to them.
RQ_ENUM(RQTools.Context.Const, EContextState, std::int32_t, Common = 0, WaitForSync = 1, Gaming = 2)
RQ_ENUM(RQTools.Context.Const, EContextData, std::int32_t, GameState = 0)

}  // namespace RQTools::Context::Const
