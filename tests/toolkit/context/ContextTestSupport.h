#pragma once
// The context tests' fixture: a fresh process with the controller manager's and the context
// manager's creators registered, test message classes of the three kinds (class ids 7, 8 and 9)
// whose body, validity and execution each test chooses, the recreation delegates that make them,
// and a journal of the messages run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/context/message/MessageBuilder.h"
#include "toolkit/context/message/MessageKinds.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/input/ControllerManager.h"

namespace RQTest::Context {

using RQTools::Value;
using RQTools::ValueList;
using RQTools::Context::ContextManager;
using RQTools::Context::UserContext;
using RQTools::Context::Message::MessageBase;
using RQTools::Context::Message::MessageBuilder;

// What a test message does, shared by the sender's object and the receiver's rebuilt one.
struct MessageScript {
  std::function<void(MessageBase&, ValueList&)> push;
  std::function<void(MessageBase&, const ValueList*)> pop;
  std::function<void(MessageBase&)> execute;
  bool valid = true;
  bool endSync = false;  // given to the sync messages the delegate makes
};

// The journal: "<class> from <sender id>" for each message run.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

inline MessageScript& Script() {
  static MessageScript script;
  return script;
}

// Gives the protected push and pop operations to the tests' scripts.
template <class Kind, int ClassId>
class ScriptedMessage : public Kind {
 public:
  static constexpr int c_ClassId = ClassId;

  using MessageBase::PopObject;
  using MessageBase::PushObject;
  using MessageBase::SendDataToState;

  void PushRecreationIds(ValueList& lst) override {
    Kind::PushRecreationIds(lst);
    this->PushObject(lst, Value(ClassId));
  }
  void PushMessage(ValueList& lst) override {
    if (Script().push) Script().push(*this, lst);
  }
  void RebuildMessage(const ValueList* lst) override {
    if (Script().pop) Script().pop(*this, lst);
  }
  bool CheckValidity(bool) override { return Script().valid; }
  void Execute() override {
    Kind::Execute();
    Journal().push_back(std::string(this->GetTypeName()) + " from " + std::to_string(this->SenderId()));
    if (Script().execute) Script().execute(*this);
  }
};

class TestCommonMessage : public ScriptedMessage<RQTools::Context::Message::CommonMessage, 7> {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest.Context, TestCommonMessage)
};

class TestGameMessage : public ScriptedMessage<RQTools::Context::Message::GameMessage, 8> {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest.Context, TestGameMessage)
};

class TestSyncMessage : public ScriptedMessage<RQTools::Context::Message::SyncMessage, 9> {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest.Context, TestSyncMessage)
  TestSyncMessage() { SetEndSyncMessage(Script().endSync); }
};

// The delegate of every kind: the class named by ids[idsIdx], or null.
inline std::shared_ptr<MessageBase> RecreateTestMessage(const ValueList&, const ValueList& ids, int idsIdx) {
  switch (MessageBuilder::UncastEnumAsInt(ids[static_cast<std::size_t>(idsIdx)])) {
    case TestCommonMessage::c_ClassId:
      return std::make_shared<TestCommonMessage>();
    case TestGameMessage::c_ClassId:
      return std::make_shared<TestGameMessage>();
    case TestSyncMessage::c_ClassId:
      return std::make_shared<TestSyncMessage>();
    default:
      return nullptr;
  }
}

inline void InstallRecreationDelegates() {
  MessageBuilder::RecreateCommonMessage() = &RecreateTestMessage;
  MessageBuilder::RecreateGameMessage() = &RecreateTestMessage;
  MessageBuilder::RecreateSyncMessage() = &RecreateTestMessage;
}

inline void RegisterManagers() {
  using RQTools::Type;
  RQTools::SingletonConstructor::SetBuiltInCreators({
      {Type::Of<RQTools::ControllerManager>(), &RQTools::ControllerManager::CreateInstance},
      {Type::Of<ContextManager>(), &ContextManager::CreateInstance},
  });
}

class ContextTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    RQTest::FreshProcessTest::SetUp();
    Journal().clear();
    Script() = MessageScript();
    RegisterManagers();
    InstallRecreationDelegates();
  }
  void TearDown() override {
    Journal().clear();
    Script() = MessageScript();
    RQTest::FreshProcessTest::TearDown();
  }

  static std::shared_ptr<ContextManager> Manager() { return RQTools::Singleton<ContextManager>::Instance(); }
};

}  // namespace RQTest::Context
