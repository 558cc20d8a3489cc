/*
 * Turns a received value list back into a message and converts enumeration members to and from the
 * integer widths that lists carry. The one-argument RecreateMessage picks a delegate by the first
 * id, the indexed overload checks the next id and calls that delegate, and the message then
 * rebuilds itself from the whole list. Delegates, default width and body format share one state
 * object, so a host must assign a kind's delegate before messages of that kind arrive.
 */
#include "toolkit/context/message/MessageBuilder.h"

#include <limits>
#include <string>
#include <utility>

#include "platform/base/Diagnostics.h"
#include "toolkit/context/message/MessageBase.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/serial/CollectionSerializer.h"
#include "toolkit/data/system/SystemExtensions.h"

namespace RQTools::Context::Message {
namespace {

struct BuilderState {
  MessageBuilder::RecreateMessageDlg recreateCommon;
  MessageBuilder::RecreateMessageDlg recreateGame;
  MessageBuilder::RecreateMessageDlg recreateSync;
  Const::EIntType defaultEnumType = Const::EIntType::Int;
  MessageBuilder::EBinaryFormat binaryFormat = MessageBuilder::EBinaryFormat::Typed;
};

// Every accessor below goes through here, so assigning a fresh BuilderState in ResetState clears
// all three delegates and restores Int and Typed together.
BuilderState& State() {
  return ClassState<BuilderState, &MessageBuilder::ResetState>();
}

// Copies the list because a Value takes it through a shared_ptr and callers have only a reference;
// used for log lines, where a failed conversion shows as "null".
std::string Json(const ValueList& vals) {
  return CollectionSerializer::ToJson(Value(std::make_shared<ValueList>(vals)), false).value_or("null");
}

void LogError(const std::string& text) {
  RQLog::Log(LogCategory::c_Error, text);
}

}  // namespace

// The reference is mutable: hosts install their delegate by assigning to it, and an empty one
// makes RecreateMessage return null without a log line.
MessageBuilder::RecreateMessageDlg& MessageBuilder::RecreateCommonMessage() {
  return State().recreateCommon;
}
MessageBuilder::RecreateMessageDlg& MessageBuilder::RecreateGameMessage() {
  return State().recreateGame;
}
MessageBuilder::RecreateMessageDlg& MessageBuilder::RecreateSyncMessage() {
  return State().recreateSync;
}
Const::EIntType MessageBuilder::DefaultEnumType() {
  return State().defaultEnumType;
}
void MessageBuilder::SetDefaultEnumType(Const::EIntType type) {
  State().defaultEnumType = type;
}
MessageBuilder::EBinaryFormat MessageBuilder::BinaryFormat() {
  return State().binaryFormat;
}
void MessageBuilder::SetBinaryFormat(EBinaryFormat format) {
  State().binaryFormat = format;
}

void MessageBuilder::ResetState() {
  State() = BuilderState();
}

std::shared_ptr<MessageBase> MessageBuilder::RecreateMessage(const ValueList* vals) {
  if (vals == nullptr || vals->Empty()) {
    LogError("MessageBuilder.RecreateMessage - vals is null or empty");
    return nullptr;
  }
  const ValueList* ids = (*vals)[0].TryGetList();
  if (ids == nullptr) {
    LogError("MessageBuilder.RecreateMessage() failed - the recreation ids are not a list");
    return nullptr;
  }
  if (ids->Empty()) return nullptr;
  const RecreateMessageDlg* onSuccess = nullptr;
  // An id of the wrong type is logged by UncastEnumAsInt and arrives here as -1.
  switch (UncastEnum<Const::ENetMessage>((*ids)[0])) {
    case Const::ENetMessage::Common:
      onSuccess = &State().recreateCommon;
      break;
    case Const::ENetMessage::Sync:
      onSuccess = &State().recreateSync;
      break;
    case Const::ENetMessage::Game:
      onSuccess = &State().recreateGame;
      break;
    default:
      return nullptr;
  }
  if (!*onSuccess) return nullptr;
  // The delegate is copied: it may replace itself while it runs.
  const RecreateMessageDlg delegate = *onSuccess;
  // Index 1 skips the kind at ids[0]: for ids [kind, 7] the delegate is called with idsIdx 1 and
  // finds 7 there.
  std::shared_ptr<MessageBase> message = RecreateMessage(*vals, *ids, 1, delegate);
  // Rebuild needs the full list, not just the ids, and runs only once the delegate has returned an
  // object.
  if (message) message->Rebuild(*vals);
  return message;
}

std::shared_ptr<MessageBase> MessageBuilder::RecreateMessage(const ValueList& vals, const ValueList& ids, int idsIdx,
                                                             const RecreateMessageDlg& onSuccess) {
  // With ids holding only the kind, idsIdx 1 meets a count of 1 and the log shows "1 / 1".
  if (idsIdx < 0 || static_cast<std::size_t>(idsIdx) >= ids.Count()) {
    LogError("MessageBuilder.RecreateMessage - No new Id to read, unable to rebuild message: " +
             std::to_string(idsIdx) + " / " + std::to_string(ids.Count()) + " - " + Json(vals));
    Platform::Diagnostics::DebugBreak();
    return nullptr;
  }
  const Value& id = ids[static_cast<std::size_t>(idsIdx)];
  // The number is only checked, then dropped; the delegate reads the id again itself. A Short of
  // -1 is refused, a Byte of 255 passes.
  if (UncastEnumAsInt(id) < 0) {
    LogError("MessageBuilder.RecreateMessage - the given ID is not an enum value (" + std::string(id.FullTypeName()) +
             ") at idx(" + std::to_string(idsIdx) + ")\n" + Json(vals));
    return nullptr;
  }
  // Calling an empty std::function would throw std::bad_function_call, so it gives null instead.
  if (!onSuccess) return nullptr;
  return onSuccess(vals, ids, idsIdx);
}

Value MessageBuilder::CastEnum(const Value& value) {
  return CastEnum(value, DefaultEnumType());
}

Value MessageBuilder::CastEnum(const Value& value, Const::EIntType type) {
  // Held in 64 bits so the range check sees the full value: 5000000000 is refused instead of being
  // cut to 705032704.
  std::int64_t number = 0;
  if (value.Kind() == EValueKind::Enum) {
    number = value.EnumValue();
  } else if (value.Kind() == EValueKind::Int) {
    // The CastEnum template passes its member on as an Int, so this branch serves typed callers.
    number = value.As<std::int32_t>();
  } else {
    LogError("MessageBuilder.CastEnum() failed - " + std::string(value.FullTypeName()) + " is not an enumeration");
    return {};
  }
  if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
    LogError("MessageBuilder.CastEnum() failed - " + value.ToString() + " does not fit a 32-bit int");
    return {};
  }
  const auto integer = static_cast<std::int32_t>(number);
  // Narrow widths can lose the value: 300 as a Byte becomes 255, and -1 becomes 0, while a Short
  // keeps both.
  switch (type) {
    case Const::EIntType::Int:
      return Value(integer);
    case Const::EIntType::Short:
      return Value(SystemExtensions::ToShort(integer));
    case Const::EIntType::Byte:
      return Value(SystemExtensions::ToByte(integer));
    default:
      LogError("CastEnum: unhandled type - " + Value(type).ToString() + " - " + value.ToString());
      return {};
  }
}

// The width comes from the value's own kind, not from DefaultEnumType, so reading does not depend
// on that setting. A result of -1 is ambiguous: a stored Short or Int of -1 gives it too, and only
// the log line marks a failure.
int MessageBuilder::UncastEnumAsInt(const Value& obj) {
  switch (obj.Kind()) {
    case EValueKind::Byte:
      return obj.As<std::uint8_t>();
    case EValueKind::Short:
      return obj.As<std::int16_t>();
    case EValueKind::Int:
      return obj.As<std::int32_t>();
    default:
      LogError("UncastEnumAsInt: argument's type is neither byte, nor short, nor int - " + obj.ToString() + " - " +
               std::string(obj.FullTypeName()));
      return -1;
  }
}

}  // namespace RQTools::Context::Message
