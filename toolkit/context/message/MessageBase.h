#pragma once
// MessageBase: the base of every message that user contexts exchange. To travel, a message is
// flattened into its message list of four sub-lists of plain values of the typed binary form:
// [0] recreation ids (the kind, an ENetMessage value, then the ids a class pushes), [1] routing
// (SenderId, NetDirection), [2] the body, [3] debug (sequence id, checksum). A receiver's message is
// made empty by a recreation delegate (MessageBuilder) and filled by Rebuild.
// Invariants: classes push their body in PushMessage and pop it in the same order in RebuildMessage,
// through PushObject and PopObject, which convert values to the widths the format carries.
// Enumeration values are written with the width MessageBuilder::DefaultEnumType names.
// Ownership: messages are shared (std::shared_ptr); a message keeps a weak link to the context
// manager, obtained at construction (creating the manager when there is none yet). Main thread only.
// Failures: a pop that cannot be served is logged on Error and gives T's default; a rebuild goes on
// after a failed pop.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/Vector.h"
#include "toolkit/context/message/ContextConst.h"
#include "toolkit/context/message/MessageBuilder.h"
#include "toolkit/context/net/BatchingList.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/records/Pair.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/system/SystemExtensions.h"

namespace RQTools {
class FSMState;
}

namespace RQTools::Context {
class ContextManager;
class UserContext;
}  // namespace RQTools::Context

namespace RQTools::Context::Message {

class MessageBase : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context.Message, MessageBase)

 public:
  ~MessageBase() override;

  // Messages carry and verify a body checksum (class-wide, off at start-up).
  static bool Checksum();
  static void SetChecksum(bool checksum);

  // --- Virtual operations ---
  // What the message does when a user context runs it. Nothing here.
  virtual void Execute();
  // The server's validation of a client's message. True here.
  virtual bool CheckValidity(bool serverCheck);
  // Kinds and classes append their ids (after calling their base). Nothing here.
  virtual void PushRecreationIds(ValueList& lst);
  // SenderId, then NetDirection.
  virtual void PushRouting(ValueList& lst);
  // Read position 0; pops SenderId, then NetDirection.
  virtual void RebuildRouting(const ValueList* lst);
  // The debug list of the body `msg`: SequenceIdSet as a byte 0 or 1, SequenceId as a byte when set,
  // the body's checksum as an int when Checksum() is on.
  virtual void PushDebug(ValueList& lst, const ValueList& msg);
  // Reads the sequence id and, with checksums on, compares the checksum with the body's.
  virtual void RebuildDebug(const ValueList* lst, const ValueList* msg);
  // Classes push and pop their body. Nothing here. Typed: the values in push order. NonTyped: the int
  // buffer (an int array) when it holds any int, then the float buffer (a float array) when it holds
  // any float, then the values that went to neither, in push order.
  virtual void PushMessage(ValueList& lst);
  virtual void RebuildMessage(const ValueList* lst);
  // True makes a client restart its sequence at this message. False here.
  virtual bool ResetSequenceId() const;

  // --- Flatten and rebuild ---
  // Each resets the read position and the processing flag.
  std::shared_ptr<ValueList> ToObjectList();
  void Rebuild(const ValueList& list);

  // --- Properties ---
  int SenderId() const noexcept { return m_SenderId; }
  void SetSenderId(int senderId) noexcept { m_SenderId = senderId; }
  Const::ENetDirection NetDirection() const noexcept { return m_NetDirection; }
  void SetNetDirection(Const::ENetDirection direction) noexcept { m_NetDirection = direction; }
  bool Reliable() const noexcept { return m_Reliable; }
  std::uint8_t SequenceId() const noexcept { return m_SequenceId; }
  // Also marks the message as carrying a sequence id.
  void SetSequenceId(std::uint8_t sequenceId) noexcept {
    m_SequenceId = sequenceId;
    m_SequenceIdSet = true;
  }
  bool SequenceIdSet() const noexcept { return m_SequenceIdSet; }
  bool SumChecked() const noexcept { return m_SumChecked; }
  bool IsDirty() const noexcept { return m_IsDirty; }
  void SetIsDirty(bool dirty) noexcept { m_IsDirty = dirty; }
  // The manager obtained at construction; null once it is gone.
  std::shared_ptr<ContextManager> GetContextManager() const { return m_ContextManager.lock(); }

  // --- Conversions ---
  // A list of exactly three floats as a vector; another count or a missing list gives the zero
  // vector, and so does an element that is no float (logged on Error).
  static Platform::Vector3 FromArrayListToVector3(const ValueList* list);
  static std::shared_ptr<ValueList> FromVector3ToArrayList(const Platform::Vector3& v);
  // An array of exactly three floats as a vector, anything else the zero vector.
  static Platform::Vector3 FromFloatArrayToVector3(const Value::FloatArray* array);
  static Value::FloatArray FromVector3ToFloatArray(const Platform::Vector3& v);
  // The elements as T when the list holds exactly `wantedCount` of them, all T; nullopt otherwise.
  template <class T>
  static std::optional<std::vector<T>> FromArrayListToArray(const ValueList* list, int wantedCount);
  template <class T>
  static std::shared_ptr<ValueList> FromArrayToArrayList(std::span<const T> array);
  std::shared_ptr<ValueList> FromIntPairToArrayList(const IntPair& pair) const;
  // The two ints of a list of exactly two ints; (0, 0) otherwise.
  IntPair FromArrayListToIntPair(const ValueList* list) const;

 protected:
  MessageBase();

  // --- For message classes ---
  // Appends `obj` converted for the format: bools, doubles and enumerations to the widths it carries
  // (a Null appends nothing); always true. Only enumerations of 32-bit int width compile as pushed
  // or popped members.
  bool PushObject(ValueList& list, const Value& obj);
  template <IsRQEnum E>
  bool PushObject(ValueList& list, E obj) {
    MessageBuilder::IntOf(obj);  // refuses enumerations of another width at compile time
    return PushObject(list, Value(obj));
  }
  // The next body value as T: from the batching buffers while they apply, else from the list.
  template <class T>
  T PopObject(const ValueList* list);
  template <class T>
  T PopObjectNonBatched(const ValueList* list);
  template <class T>
  T PopObjectBatched(const ValueList* list);

  void PreMessagePush();
  void PostMessagePush(ValueList& list);
  void PreMessagePop(const ValueList* list);
  // The non-typed format is on and a body is being pushed or popped.
  bool CanUseBatchingList() const;

  // Hands `vals` to the state `stateReference` of the game machine of the user `ucId` (the sender
  // by default) through its ReceiveData(callbackReference, vals). Null, without a call, when
  // skipLocalUser and the user is local, or when the user, its game machine or the state is missing
  // (each null check logs its red Error line and requests a debugger break).
  std::shared_ptr<UserContext> SendDataToState(const Value& stateReference, const Value& callbackReference,
                                               bool skipLocalUser, std::span<const Value> vals);
  std::shared_ptr<UserContext> SendDataToState(int ucId, const Value& stateReference,
                                               const Value& callbackReference, bool skipLocalUser,
                                               std::span<const Value> vals);
  std::shared_ptr<UserContext> SendDataToState(const std::shared_ptr<UserContext>& uc,
                                               const std::shared_ptr<FSMState>& state,
                                               const Value& callbackReference, bool skipLocalUser,
                                               std::span<const Value> vals);

  int PopIdx() const noexcept { return m_PopIdx; }
  Data::BatchingList& Batching() noexcept { return m_BatchingList; }

 private:
  class ProcessingScope;

  Value GetObjectToPush(const Value& obj) const;
  // Steps shared by the non-batched pops: the element at the read position (the position then
  // advanced), or null after logging why there is none.
  const Value* NextElement(const ValueList* list, std::string_view wantedFullName);
  void ReportBatchedFailure(std::string_view wantedName) const;
  static void ReportPopMismatch(std::string_view what, std::string_view expected, const Value& got);
  template <class T>
  static std::string_view ShortNameOf();

  std::weak_ptr<ContextManager> m_ContextManager;
  int m_SenderId = -1;
  Const::ENetDirection m_NetDirection = Const::ENetDirection::ClientToServer;
  bool m_IsDirty = false;
  int m_PopIdx = 0;
  bool m_ProcessingMessageData = false;
  Data::BatchingList m_BatchingList;
  bool m_Reliable = true;
  bool m_SequenceIdSet = false;
  std::uint8_t m_SequenceId = 0;
  bool m_SumChecked = true;
};

// ---------------------------------------------------------------------------------------------

template <class T>
std::string_view MessageBase::ShortNameOf() {
  const std::string_view full = SystemExtensions::FullNameOf<T>();
  const std::size_t dot = full.rfind('.');
  return dot == std::string_view::npos ? full : full.substr(dot + 1);
}

template <class T>
T MessageBase::PopObject(const ValueList* list) {
  if (CanUseBatchingList()) return PopObjectBatched<T>(list);
  return PopObjectNonBatched<T>(list);
}

template <class T>
T MessageBase::PopObjectNonBatched(const ValueList* list) {
  const Value* element = NextElement(list, SystemExtensions::FullNameOf<T>());
  if (element == nullptr) return T{};
  if (SystemExtensions::Holds<T>(*element)) return SystemExtensions::As<T>(*element);
  if constexpr (IsRQEnum<T>) {
    return MessageBuilder::UncastEnum<T>(*element);
  } else if constexpr (std::same_as<T, double>) {
    if (element->Kind() == EValueKind::Float) return static_cast<double>(element->As<float>());
    ReportPopMismatch("double", "float", *element);
    return T{};
  } else if constexpr (std::same_as<T, bool>) {
    if (element->Kind() == EValueKind::Byte) return element->As<std::uint8_t>() != 0;
    ReportPopMismatch("bool", "byte", *element);
    return T{};
  } else {
    return T{};
  }
}

template <class T>
T MessageBase::PopObjectBatched(const ValueList* list) {
  bool error = false;
  T result{};
  if constexpr (std::same_as<T, bool>) {
    result = m_BatchingList.GetInteger(error) != 0;
  } else if constexpr (std::same_as<T, std::uint8_t>) {
    const std::int32_t read = m_BatchingList.GetInteger(error);
    result = error ? std::uint8_t{0} : SystemExtensions::ToByte(read);
  } else if constexpr (std::same_as<T, std::int16_t>) {
    const std::int32_t read = m_BatchingList.GetInteger(error);
    result = error ? std::int16_t{0} : SystemExtensions::ToShort(read);
  } else if constexpr (std::same_as<T, std::int32_t>) {
    result = m_BatchingList.GetInteger(error);
  } else if constexpr (IsRQEnum<T>) {
    result = static_cast<T>(m_BatchingList.GetInteger(error));
  } else if constexpr (std::same_as<T, float>) {
    result = m_BatchingList.GetFloat(error);
  } else if constexpr (std::same_as<T, double>) {
    result = static_cast<double>(m_BatchingList.GetFloat(error));
  } else if constexpr (std::same_as<T, Platform::Vector2>) {
    result = m_BatchingList.GetVector2(error);
  } else if constexpr (std::same_as<T, Platform::Vector3>) {
    result = m_BatchingList.GetVector3(error);
  } else {
    return PopObjectNonBatched<T>(list);
  }
  if (error) ReportBatchedFailure(ShortNameOf<T>());
  return result;
}

template <class T>
std::optional<std::vector<T>> MessageBase::FromArrayListToArray(const ValueList* list, int wantedCount) {
  if (list == nullptr || wantedCount < 0 || list->Count() != static_cast<std::size_t>(wantedCount))
    return std::nullopt;
  std::vector<T> array;
  array.reserve(list->Count());
  for (const Value& item : *list) {
    if (item.IsNull() || !SystemExtensions::Holds<T>(item)) return std::nullopt;
    array.push_back(SystemExtensions::As<T>(item));
  }
  return array;
}

template <class T>
std::shared_ptr<ValueList> MessageBase::FromArrayToArrayList(std::span<const T> array) {
  auto list = std::make_shared<ValueList>();
  list->Reserve(array.size());
  for (const T& item : array)
    list->Add(Value(item));
  return list;
}

}  // namespace RQTools::Context::Message
