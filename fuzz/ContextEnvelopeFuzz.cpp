// Fuzz target of the envelopes a user context receives. The first byte picks the message format
// (bits 0-1: the enumeration width, byte, short or int; bit 2: the non-typed body; bit 3: the
// checksum); the rest is handed to the local user's ReceiveData("GameRef", ...) on a single-device
// manager whose recreation delegate makes fuzz messages of the three kinds. A fuzz message pops a
// value of each type from its body, and by its first int may leave the game, send itself again or
// flush the queues while the envelope is being delivered. Whatever the bytes, the delivery ends,
// nothing runs that a refused envelope carried, and each message list runs at most once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/math/Vector.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/context/message/MessageBuilder.h"
#include "toolkit/context/message/MessageKinds.h"
#include "toolkit/context/net/NetData.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"

namespace {

using RQTools::Value;
using RQTools::ValueList;
using RQTools::Context::ContextManager;
using RQTools::Context::Const::EIntType;
using RQTools::Context::Const::ENetDirection;
using RQTools::Context::Message::MessageBase;
using RQTools::Context::Message::MessageBuilder;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

int s_Runs = 0;

template <class Kind>
class FuzzMessage : public Kind {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest.Fuzz, FuzzMessage)

  void RebuildMessage(const ValueList* lst) override {
    m_Action = this->template PopObject<std::int32_t>(lst);
    this->template PopObject<bool>(lst);
    this->template PopObject<std::uint8_t>(lst);
    this->template PopObject<std::int16_t>(lst);
    this->template PopObject<float>(lst);
    this->template PopObject<double>(lst);
    this->template PopObject<std::string>(lst);
    this->template PopObject<Platform::Vector2>(lst);
    this->template PopObject<Platform::Vector3>(lst);
    this->template PopObject<ENetDirection>(lst);
    const auto list = this->template PopObject<std::shared_ptr<ValueList>>(lst);
    MessageBase::FromArrayListToVector3(list.get());
  }
  bool CheckValidity(bool) override { return m_Action != 4; }
  void Execute() override {
    Kind::Execute();
    ++s_Runs;
    const auto manager = this->GetContextManager();
    if (!manager) return;
    switch (m_Action) {
      case 1:
        if (manager->LocalUser()) manager->LocalUser()->OnLeave();
        break;
      case 2:
        if (manager->LocalUser()) manager->LocalUser()->SendMessage(std::make_shared<FuzzMessage>(), true);
        break;
      case 3:
        manager->FlushData();
        break;
      default:
        break;
    }
  }

 private:
  int m_Action = 0;
};

std::shared_ptr<MessageBase> Recreate(const ValueList&, const ValueList& ids, int idsIdx) {
  switch (MessageBuilder::UncastEnumAsInt(ids[static_cast<std::size_t>(idsIdx)])) {
    case 7:
      return std::make_shared<FuzzMessage<RQTools::Context::Message::CommonMessage>>();
    case 8:
      return std::make_shared<FuzzMessage<RQTools::Context::Message::GameMessage>>();
    case 9:
      return std::make_shared<FuzzMessage<RQTools::Context::Message::SyncMessage>>();
    default:
      return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Quiet = (RQTools::RQLog::SetIsLog(false), true);  // no console or trace growth
  (void)s_Quiet;
  if (size == 0) return 0;
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  RQTools::RQLog::SetIsLog(false);
  RQTools::SingletonConstructor::SetBuiltInCreators(
      {{RQTools::Type::Of<ContextManager>(), &ContextManager::CreateInstance}});
  ContextManager::SetUseControllerManager(false);  // no save written per input

  const std::uint8_t settings = data[0];
  const EIntType widths[] = {EIntType::Byte, EIntType::Short, EIntType::Int, EIntType::Int};
  MessageBuilder::SetDefaultEnumType(widths[settings & 3]);
  MessageBuilder::SetBinaryFormat((settings & 4) != 0 ? MessageBuilder::EBinaryFormat::NonTyped
                                                      : MessageBuilder::EBinaryFormat::Typed);
  MessageBase::SetChecksum((settings & 8) != 0);
  MessageBuilder::RecreateCommonMessage() = &Recreate;
  MessageBuilder::RecreateGameMessage() = &Recreate;
  MessageBuilder::RecreateSyncMessage() = &Recreate;

  const auto manager = RQTools::Singleton<ContextManager>::Instance();
  Check(manager != nullptr);
  manager->AddDefaultUserContext();
  const auto local = manager->LocalUser();
  Check(local != nullptr);

  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const auto envelope = RQTools::Net::NetData::Unserialize(bytes);
  s_Runs = 0;
  local->ReceiveData("GameRef", bytes, local);
  if (!envelope) Check(s_Runs == 0);
  // Each list runs once at most, and what it sent again (at most once each) at most once more.
  if (envelope) Check(s_Runs <= static_cast<int>(3 * envelope->Count()));
  // The manager is whole: its users and its machine go together.
  Check(static_cast<bool>(manager->LocalUser()) == static_cast<bool>(manager->ContextFsm()));
  manager->Update();
  manager->ClearContextes();
  Check(manager->Contextes().empty());
  return 0;
}
