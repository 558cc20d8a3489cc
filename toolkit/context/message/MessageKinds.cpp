/*
 * Tags each message with its kind, so that the ids pushed after it are read for the right family
 * of messages. Only SyncMessage does extra work when run: it can reset the pings of the users its
 * manager holds.
 */
#include "toolkit/context/message/MessageKinds.h"

#include <memory>
#include <vector>

#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/context/net/PlayerData.h"

namespace RQTools::Context::Message {

void CommonMessage::PushRecreationIds(ValueList& lst) {
  MessageBase::PushRecreationIds(lst);
  PushObject(lst, Const::ENetMessage::Common);
}

void SyncMessage::PushRecreationIds(ValueList& lst) {
  MessageBase::PushRecreationIds(lst);
  PushObject(lst, Const::ENetMessage::Sync);
}

void SyncMessage::Execute() {
  MessageBase::Execute();
  if (!m_ResetPing) return;
  const std::shared_ptr<ContextManager> manager = GetContextManager();
  if (!manager) return;
  // A copy of the list: resetting a ping raises PingUpdated, whose handlers may change the users.
  const std::vector<std::shared_ptr<UserContext>> contexts = manager->Contextes();
  // The copied shared pointers keep each user alive through the loop, even if a handler removes
  // it. Users without player data are skipped.
  for (const auto& uc : contexts)
    if (const auto& data = uc->PlayerDatas()) data->ResetPing();
}

void GameMessage::PushRecreationIds(ValueList& lst) {
  MessageBase::PushRecreationIds(lst);
  PushObject(lst, Const::ENetMessage::Game);
}

}  // namespace RQTools::Context::Message
