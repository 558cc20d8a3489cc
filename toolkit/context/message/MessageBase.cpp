/*
 * Turns a message into a list of four sublists (recreation ids, routing, body, debug), reads such
 * a list back, and hands data to a user's game state. ToObjectList and Rebuild call the virtual
 * hooks in a fixed order, and a derived class must pop its body values in the order it pushed
 * them. Reading uses one cursor, m_PopIdx, restarted for each sublist. In the NonTyped format body
 * values can go through m_BatchingList, whose buffers sit at the front of the body.
 */
#include "toolkit/context/message/MessageBase.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace RQTools::Context::Message {
namespace {

struct MessageState {
  bool checksum = false;
};

void ResetMessageState();

MessageState& State() {
  return ClassState<MessageState, &ResetMessageState>();
}

void ResetMessageState() {
  State() = MessageState();
}

bool NonTyped() {
  return MessageBuilder::BinaryFormat() == MessageBuilder::EBinaryFormat::NonTyped;
}

}  // namespace

// Marks the body as being pushed or popped for the scope, however it ends.
class MessageBase::ProcessingScope {
 public:
  // PreMessagePush and PreMessagePop set the flag too, but the destructor is what clears it after
  // a pop or when a hook throws.
  explicit ProcessingScope(MessageBase& message) : m_Message(message) { m_Message.m_ProcessingMessageData = true; }
  ~ProcessingScope() { m_Message.m_ProcessingMessageData = false; }
  ProcessingScope(const ProcessingScope&) = delete;
  ProcessingScope& operator=(const ProcessingScope&) = delete;

 private:
  MessageBase& m_Message;
};

MessageBase::MessageBase() : m_ContextManager(Singleton<ContextManager>::Instance()) {}

MessageBase::~MessageBase() = default;

bool MessageBase::Checksum() {
  return State().checksum;
}

void MessageBase::SetChecksum(bool checksum) {
  State().checksum = checksum;
}

// --- Virtual operations ---

void MessageBase::Execute() {}

bool MessageBase::CheckValidity(bool /*serverCheck*/) {
  return true;
}

void MessageBase::PushRecreationIds(ValueList& /*lst*/) {}

void MessageBase::PushRouting(ValueList& lst) {
  PushObject(lst, Value(m_SenderId));
  PushObject(lst, m_NetDirection);
}

void MessageBase::RebuildRouting(const ValueList* lst) {
  // Rebuild leaves the cursor behind the outer list's sublists, at 4, while the routing values
  // start at 0.
  m_PopIdx = 0;
  m_SenderId = PopObject<std::int32_t>(lst);
  m_NetDirection = PopObject<Const::ENetDirection>(lst);
}

void MessageBase::PushDebug(ValueList& lst, const ValueList& msg) {
  // Written with Add, so no conversion or batching applies. A set sequence id of 7 with checksums
  // on gives three elements: flag, 7, sum; an unset id with checksums off gives the flag alone.
  lst.Add(Value(SystemExtensions::ToByte(m_SequenceIdSet)));
  if (m_SequenceIdSet) lst.Add(Value(m_SequenceId));
  if (Checksum()) lst.Add(Value(static_cast<std::int32_t>(SystemExtensions::Checksum(&msg))));
}

void MessageBase::RebuildDebug(const ValueList* lst, const ValueList* msg) {
  m_PopIdx = 0;
  m_SequenceIdSet = PopObject<std::uint8_t>(lst) != 0;
  if (m_SequenceIdSet) m_SequenceId = PopObject<std::uint8_t>(lst);
  // The list does not say whether a sum is present, so sender and receiver must use the same
  // Checksum() setting. When it is off here, m_SumChecked keeps its earlier value.
  if (Checksum()) {
    const std::int32_t received = PopObject<std::int32_t>(lst);
    // A received body can hold what has no typed form (an unsigned value above the int range); no
    // sender could have summed it, so it fails the check instead of throwing out of the delivery.
    try {
      m_SumChecked = received == SystemExtensions::Checksum(msg);
    } catch (const std::overflow_error& e) {
      RQLog::Log(LogCategory::c_Error, std::string("RebuildDebug: the body has no checksum - ") + e.what());
      m_SumChecked = false;
    }
  }
}

void MessageBase::PushMessage(ValueList& /*lst*/) {}

void MessageBase::RebuildMessage(const ValueList* /*lst*/) {}

bool MessageBase::ResetSequenceId() const {
  return false;
}

// --- Flatten and rebuild ---

std::shared_ptr<ValueList> MessageBase::ToObjectList() {
  auto list = std::make_shared<ValueList>();
  auto ids = std::make_shared<ValueList>();
  auto routing = std::make_shared<ValueList>();
  auto body = std::make_shared<ValueList>();
  auto debug = std::make_shared<ValueList>();
  PushRecreationIds(*ids);
  // Each sublist is added even when empty, because Rebuild finds them by position.
  list->Add(ids);
  PushRouting(*routing);
  list->Add(routing);
  {
    ProcessingScope processing(*this);
    PreMessagePush();
    PushMessage(*body);
    PostMessagePush(*body);
  }
  list->Add(body);
  // Comes after PostMessagePush, so the checksum covers the body with its batching buffers, the
  // same content RebuildDebug sums on arrival.
  PushDebug(*debug, *body);
  list->Add(debug);
  return list;
}

void MessageBase::Rebuild(const ValueList& list) {
  m_PopIdx = 0;
  // The recreation ids were read by the builder.
  [[maybe_unused]] const auto ids = PopObject<std::shared_ptr<ValueList>>(&list);
  // All sublists are taken before any is read: RebuildRouting, PreMessagePop and RebuildDebug
  // reset m_PopIdx, which would lose the place in the outer list.
  const auto routing = PopObject<std::shared_ptr<ValueList>>(&list);
  const auto body = PopObject<std::shared_ptr<ValueList>>(&list);
  const auto debug = PopObject<std::shared_ptr<ValueList>>(&list);
  RebuildRouting(routing.get());
  {
    ProcessingScope processing(*this);
    PreMessagePop(body.get());
    RebuildMessage(body.get());
  }
  RebuildDebug(debug.get(), body.get());
}

// --- Push and pop ---

bool MessageBase::PushObject(ValueList& list, const Value& obj) {
  Value converted = GetObjectToPush(obj);
  // A null leaves no placeholder in the list, yet the result is true, so the reader must know by
  // other means that the value is absent.
  if (converted.IsNull()) return true;
  if (CanUseBatchingList()) converted = m_BatchingList.Add(converted);
  // A null from the batching list leaves nothing to store here; a non-null result becomes an
  // element of the list.
  if (!converted.IsNull()) list.Add(std::move(converted));
  return true;
}

Value MessageBase::GetObjectToPush(const Value& obj) const {
  // While batching, small integers, booleans and enums become ints. A true is pushed as Int 1 then
  // and as Byte 1 otherwise; doubles are narrowed to float in both cases and may lose precision.
  const bool batching = CanUseBatchingList();
  switch (obj.Kind()) {
    case EValueKind::Byte:
      return batching ? Value(static_cast<std::int32_t>(obj.As<std::uint8_t>())) : obj;
    case EValueKind::Short:
      return batching ? Value(static_cast<std::int32_t>(obj.As<std::int16_t>())) : obj;
    case EValueKind::Bool:
      return batching ? Value(SystemExtensions::ToInt(obj.As<bool>())) : Value(SystemExtensions::ToByte(obj.As<bool>()));
    case EValueKind::Double:
      return Value(static_cast<float>(obj.As<double>()));
    case EValueKind::Enum:
      return batching ? MessageBuilder::CastEnumToInt(obj) : MessageBuilder::CastEnum(obj);
    default:
      return obj;
  }
}

const Value* MessageBase::NextElement(const ValueList* list, std::string_view wantedFullName) {
  // The cursor does not move on this failure: with two elements and m_PopIdx at 2, a further pop
  // logs and returns null again.
  if (list == nullptr || m_PopIdx < 0 || static_cast<std::size_t>(m_PopIdx) >= list->Count()) {
    const std::string contents =
        list == nullptr ? std::string("is null") : "contains " + std::to_string(list->Count()) + " objects";
    RQLog::Log(LogCategory::c_Error, std::string(GetTypeName()) + " - Trying to pop object of type '" +
                                         std::string(wantedFullName) + "' at idx " + std::to_string(m_PopIdx) +
                                         " but list " + contents);
    return nullptr;
  }
  // Advanced before the null test, so a null element is consumed and the next pop reads the one
  // after it. The pointer returned below refers into the list and is valid only while the list
  // lives unchanged.
  const int index = m_PopIdx++;
  const Value& element = (*list)[static_cast<std::size_t>(index)];
  if (element.IsNull()) {
    RQLog::Log(LogCategory::c_Error, "Null object at index " + std::to_string(index));
    return nullptr;
  }
  return &element;
}

void MessageBase::ReportPopMismatch(std::string_view what, std::string_view expected, const Value& got) {
  RQLog::Log(LogCategory::c_Error, "PopObjectNonBatched: couldn't pop " + std::string(what) + ". Expected " +
                                       std::string(expected) + " value, got " + std::string(got.TypeName()));
}

void MessageBase::ReportBatchedFailure(std::string_view wantedName) const {
  RQLog::Log(LogCategory::c_Error,
             "PopObjectBatched: an error occured while reading from ints or floats buffer - " + std::string(wantedName));
}

void MessageBase::PreMessagePush() {
  m_ProcessingMessageData = true;
  // Drops values left from an earlier push or pop, which would otherwise end up in this body.
  if (NonTyped()) m_BatchingList.Clear();
}

void MessageBase::PostMessagePush(ValueList& list) {
  if (NonTyped()) {
    // Both inserts go to index 0, floats first, so the ints end up in front: a body [x] becomes
    // [ints, floats, x]. An empty buffer is left out, giving [ints, x] or [floats, x].
    const auto floats = m_BatchingList.FloatBuffer();
    if (!floats.empty()) list.Insert(0, Value(floats));
    const auto ints = m_BatchingList.IntBuffer();
    if (!ints.empty()) list.Insert(0, Value(ints));
  }
  m_ProcessingMessageData = false;
}

void MessageBase::PreMessagePop(const ValueList* list) {
  m_ProcessingMessageData = true;
  m_PopIdx = 0;
  if (!NonTyped()) return;
  m_BatchingList.Clear();
  if (list == nullptr) return;
  // Either buffer may be absent, so each is recognised by its array type and the cursor moves only
  // past one that is found. For [floats, x] the first test fails, the second takes index 0, and
  // RebuildMessage starts popping at 1.
  if (static_cast<std::size_t>(m_PopIdx) < list->Count()) {
    if (const auto* ints = (*list)[static_cast<std::size_t>(m_PopIdx)].TryGetIntArray()) {
      m_BatchingList.SetIntBuffer(*ints);
      ++m_PopIdx;
    }
  }
  if (static_cast<std::size_t>(m_PopIdx) < list->Count()) {
    if (const auto* floats = (*list)[static_cast<std::size_t>(m_PopIdx)].TryGetFloatArray()) {
      m_BatchingList.SetFloatBuffer(*floats);
      ++m_PopIdx;
    }
  }
}

bool MessageBase::CanUseBatchingList() const {
  // Both parts matter: routing is pushed and popped outside ProcessingScope, so even in NonTyped
  // it stays as plain elements of its own list, readable without the body's buffers.
  return NonTyped() && m_ProcessingMessageData;
}

// --- Data for a user's game state ---

std::shared_ptr<UserContext> MessageBase::SendDataToState(const Value& stateReference,
                                                          const Value& callbackReference, bool skipLocalUser,
                                                          std::span<const Value> vals) {
  return SendDataToState(m_SenderId, stateReference, callbackReference, skipLocalUser, vals);
}

std::shared_ptr<UserContext> MessageBase::SendDataToState(int ucId, const Value& stateReference,
                                                          const Value& callbackReference, bool skipLocalUser,
                                                          std::span<const Value> vals) {
  const std::string name(GetFullTypeName());
  const std::shared_ptr<ContextManager> manager = m_ContextManager.lock();
  std::shared_ptr<UserContext> uc = manager ? manager->GetContext(ucId) : nullptr;
  if (!EngineExtensions::IsValid(uc, name + ".SendDataToState.UserContext(" + std::to_string(ucId) + ")"))
    return nullptr;
  // Own references to the user, machine and state keep them alive while ReceiveData runs, even if
  // it ends the game.
  const std::shared_ptr<FSM> fsm = uc->GameFsm();
  if (!EngineExtensions::IsValid(fsm, name + ".SendDataToState.GameFsm")) return nullptr;
  const std::shared_ptr<FSMState> state = fsm->GetState(stateReference);
  if (!EngineExtensions::IsValid(state, name + ".SendDataToState - Unable to retrive user's state (" +
                                            stateReference.ToString() + ")"))
    return nullptr;
  // Tested after the checks, so a missing machine or state is reported for a local user too. The
  // null returned here does not tell a deliberate skip from a failure.
  if (skipLocalUser && uc->IsLocalPlayer()) return nullptr;
  state->ReceiveData(callbackReference, vals);
  return uc;
}

std::shared_ptr<UserContext> MessageBase::SendDataToState(const std::shared_ptr<UserContext>& uc,
                                                          const std::shared_ptr<FSMState>& state,
                                                          const Value& callbackReference, bool skipLocalUser,
                                                          std::span<const Value> vals) {
  const std::string name(GetFullTypeName());
  // Both checks run before the test so that one call reports both missing pieces.
  const bool validUser = EngineExtensions::IsValid(uc, name + ".SendDataToState.UserContext");
  const bool validState = EngineExtensions::IsValid(state, name + ".SendDataToState.FSMState");
  if (!validUser || !validState) return nullptr;
  if (skipLocalUser && uc->IsLocalPlayer()) return nullptr;
  // The state and the user are held for the call: the state may end the game.
  const std::shared_ptr<FSMState> held = state;
  const std::shared_ptr<UserContext> user = uc;
  held->ReceiveData(callbackReference, vals);
  return user;
}

// --- Conversions ---

Platform::Vector3 MessageBase::FromArrayListToVector3(const ValueList* list) {
  // A null list or a count other than 3 gives the default vector without a log; only a wrong
  // element kind is logged. An Int 1 among the floats is refused, not converted.
  if (list == nullptr || list->Count() != 3) return {};
  float components[3] = {};
  for (std::size_t i = 0; i < 3; ++i) {
    const Value& item = (*list)[i];
    if (item.Kind() != EValueKind::Float) {
      RQLog::Log(LogCategory::c_Error,
                 "MessageBase.FromArrayListToVector3() failed - element " + std::to_string(i) + " is not a float");
      return {};
    }
    components[i] = item.As<float>();
  }
  return {components[0], components[1], components[2]};
}

std::shared_ptr<ValueList> MessageBase::FromVector3ToArrayList(const Platform::Vector3& v) {
  return std::make_shared<ValueList>(ValueList{Value(v.x), Value(v.y), Value(v.z)});
}

Platform::Vector3 MessageBase::FromFloatArrayToVector3(const Value::FloatArray* array) {
  if (array == nullptr || array->size() != 3) return {};
  return {(*array)[0], (*array)[1], (*array)[2]};
}

Value::FloatArray MessageBase::FromVector3ToFloatArray(const Platform::Vector3& v) {
  return {v.x, v.y, v.z};
}

std::shared_ptr<ValueList> MessageBase::FromIntPairToArrayList(const IntPair& pair) const {
  return std::make_shared<ValueList>(ValueList{Value(pair.A()), Value(pair.B())});
}

IntPair MessageBase::FromArrayListToIntPair(const ValueList* list) const {
  // The kinds must be exactly Int: a pair holding a Byte or a Short gives the default IntPair with
  // no log, so callers cannot tell it from a received pair with the same values.
  if (list == nullptr || list->Count() != 2 || (*list)[0].Kind() != EValueKind::Int ||
      (*list)[1].Kind() != EValueKind::Int)
    return IntPair();
  return IntPair((*list)[0].As<std::int32_t>(), (*list)[1].As<std::int32_t>());
}

}  // namespace RQTools::Context::Message
