#pragma once
// The enumerations of the network layer: the receivers of an envelope (ERPCMode) and the states,
// connection messages, disconnection reasons, chat events, regions and play types that a network
// transport would use. Only ERPCMode is read by the toolkit itself (the context manager's flush);
// the others are declared for a transport to come.
//
// Invariants: every enumeration has a 32-bit underlying type, the width envelopes carry.

#include <cstdint>

#include "toolkit/core/base/Enum.h"

namespace RQTools::Net {

// Who receives an envelope.
RQ_ENUM(RQTools.Net, ERPCMode, std::int32_t, Server = 0, Others = 1, All = 2, OthersBuffered = 5, AllBuffered = 6)

RQ_ENUM(RQTools.Net, ENetState, std::int32_t, MainMenu = 0, JoinMenu = 1, HostMenu = 2, WaitServer = 3,
        WaitClient = 4, Processing = 5, Playing = 6, Count = 7, None = -1)

RQ_ENUM(RQTools.Net, EConnectionMessage, std::int32_t, ConnectionAccepted = 0, ExistingPlayer = 1, JoinPlayer = 2,
        ForceDisconnection = 3, RequestSendAllPlayers = 4, ReceiveNetDataFrom = 5, ReceiveNetData = 6)

RQ_ENUM(RQTools.Net, EDisconnectionReason, std::int32_t, ConnectionFailed_JoinServerFailed = 0,
        ConnectionFailed_GameStarted = 1, ConnectionFailed_GameFinished = 2, ConnectionFailed_SyncError = 3,
        ConnectionFailed_Checksum = 4, ConnectionFailed_INetworkable = 5, ConnectionFailed_UnknownPlayer = 6,
        ConnectionFailed_NullGuid = 7, ConnectionFailed = 8, TimeOut = 9, BadVersion = 10, Kicked = 11,
        Banned = 12, NoUserName = 13, NoGameName = 14, NewVersionAvailable = 15, Full = 16, ClosedGame = 17,
        CreateServerFailed = 18, LobbyOwnerLeft = 19, LobbyMemberLeft = 20, AllLobbyMembersLeft = 21,
        MaxCcuReached = 22, NoGameFound = 23, Count = 24, None = 25)

RQ_ENUM(RQTools.Net, EChatEvent, std::int32_t, ReceiveMessage = 0, SendMessage = 1, ChangeChannel = 2, Count = 3)

RQ_ENUM(RQTools.Net, ERegion, std::int32_t, Worldwide = 0, Europe = 1, America = 2, Africa = 3, Asia = 4,
        Oceania = 5, Australia = 6, Canada = 7, Chinese = 8, India = 9, Japan = 10, Russia = 11, RussiaEast = 12,
        SouthAmerica = 13, SouthKorea = 14, USAEast = 15, USAWest = 16, Count = 17)

RQ_ENUM(RQTools.Net, EPlayType, std::int32_t, FastPlay = 0, AdvancedPlay = 1)

}  // namespace RQTools::Net
