#pragma once
// The three message kinds, which decide the context state that accepts a message: CommonMessage
// (the common state), SyncMessage (the wait-for-sync state) and GameMessage (the gaming state).
// Each pushes its kind as the first recreation id; a game's message classes derive one of them and
// push their own ids after it.
//
// Invariants: SyncMessage pushes no body, so neither of its flags travels: a received sync message
// has the flags its recreation delegate gives it. A sync message made with resetPing resets the
// ping of every user context of the manager when it runs.
// Ownership and failures: as MessageBase.

#include "toolkit/context/message/MessageBase.h"

namespace RQTools::Context::Message {

class CommonMessage : public MessageBase {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context.Message, CommonMessage)

 public:
  CommonMessage() = default;
  void PushRecreationIds(ValueList& lst) override;
};

class SyncMessage : public MessageBase {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context.Message, SyncMessage)

 public:
  SyncMessage() = default;
  explicit SyncMessage(bool resetPing) : m_ResetPing(resetPing) {}

  void PushRecreationIds(ValueList& lst) override;
  // With resetPing, PlayerData::ResetPing on the player data of every user context, in list order.
  void Execute() override;

  // The wait-for-sync state ends when it receives a message with this flag.
  bool EndSyncMessage() const noexcept { return m_EndSyncMessage; }
  bool ResetPing() const noexcept { return m_ResetPing; }

 protected:
  void SetEndSyncMessage(bool endSync) noexcept { m_EndSyncMessage = endSync; }

 private:
  bool m_EndSyncMessage = false;
  bool m_ResetPing = false;
};

class GameMessage : public MessageBase {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context.Message, GameMessage)

 public:
  GameMessage() = default;
  void PushRecreationIds(ValueList& lst) override;
};

}  // namespace RQTools::Context::Message
