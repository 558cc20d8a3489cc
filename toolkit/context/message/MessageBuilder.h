#pragma once
// MessageBuilder: the receiving side of the message layer (static). It reads a message list's
// first recreation id, the message kind, asks the host's recreation delegate of that kind for an
// empty message of the right class and lets the message rebuild itself from the list. It also
// holds the two format settings of every message list (the width of enumeration values and the
// body format) and the conversions of enumeration members to and from those widths.
// Invariants: a message list is [recreation ids, routing, body, debug] (MessageBase.h); the toolkit
// registers no delegate. Enumerations convert through their 32-bit int value: an enumeration of
// another width does not compile, and a run-time member outside the int range is refused.
// Ownership: the delegates and settings are class-wide (reset through ClassResets); a recreated
// message is the caller's. Main thread only.
// Failures: logged on Error, giving a null message, Null or -1. Nothing is thrown; what a delegate
// throws goes on to the caller.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "toolkit/context/message/ContextConst.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace RQTools::Context::Message {

class MessageBase;

class MessageBuilder {
  RQ_TYPE_NAME(RQTools.Context.Message, MessageBuilder)

 public:
  RQ_NESTED_ENUM(RQTools.Context.Message.MessageBuilder, EBinaryFormat, std::int32_t, Typed = 0, NonTyped = 1)

  // (vals, ids, idsIdx) -> a new, empty message of the class the ids name from idsIdx on, or null.
  // The kind's delegate is chosen by the first id and reads its own ids from idsIdx on.
  using RecreateMessageDlg =
      std::function<std::shared_ptr<MessageBase>(const ValueList& vals, const ValueList& ids, int idsIdx)>;

  // --- Class-wide settings ---
  static RecreateMessageDlg& RecreateCommonMessage();
  static RecreateMessageDlg& RecreateGameMessage();
  static RecreateMessageDlg& RecreateSyncMessage();
  static Const::EIntType DefaultEnumType();
  static void SetDefaultEnumType(Const::EIntType type);
  static EBinaryFormat BinaryFormat();
  static void SetBinaryFormat(EBinaryFormat format);

  // --- Recreation ---
  // The message of a received list, rebuilt from it; null when the list is missing or empty or its
  // first element is not a list (both logged), when the ids are empty, when the kind is not Common,
  // Sync or Game, or when its delegate is empty or gives nothing.
  static std::shared_ptr<MessageBase> RecreateMessage(const ValueList* vals);
  // The delegate's message for ids[idsIdx...]. An index past the ids (a list whose ids hold only the
  // kind) is logged with a debugger break request; an id that is not a byte, short or int of 0 or
  // more is logged. Not rebuilt.
  static std::shared_ptr<MessageBase> RecreateMessage(const ValueList& vals, const ValueList& ids, int idsIdx,
                                                      const RecreateMessageDlg& onSuccess);

  // --- Enumeration widths ---
  // An enumeration member (or an Int) as the width DefaultEnumType names, or as `type`: an Int, a
  // Short or a Byte (the last two clamped, with a Warning line). Null for anything else, logged on
  // Error.
  static Value CastEnum(const Value& value);
  static Value CastEnum(const Value& value, Const::EIntType type);
  template <IsRQEnum E>
  static Value CastEnum(E value) {
    return CastEnum(Value(IntOf(value)));
  }
  static Value CastEnumToByte(const Value& value) { return CastEnum(value, Const::EIntType::Byte); }
  static Value CastEnumToShort(const Value& value) { return CastEnum(value, Const::EIntType::Short); }
  static Value CastEnumToInt(const Value& value) { return CastEnum(value, Const::EIntType::Int); }

  // A Byte gives its unsigned value, a Short and an Int theirs (the exact kind counts); anything else
  // is logged on Error and gives -1.
  static int UncastEnumAsInt(const Value& obj);
  // UncastEnumAsInt's integer as T; T's default for integers below -1, so that -1 comes through.
  template <IsRQEnum T>
  static T UncastEnum(const Value& obj) {
    static_assert(sizeof(std::underlying_type_t<T>) == 4 && std::is_signed_v<std::underlying_type_t<T>>,
                  "messages carry enumerations of 32-bit int width only");
    const int value = UncastEnumAsInt(obj);
    if (value < -1) return T{};
    return static_cast<T>(value);
  }

  // The 32-bit int value of a member of a 32-bit enumeration; other widths do not compile.
  template <IsRQEnum E>
  static constexpr std::int32_t IntOf(E value) noexcept {
    static_assert(sizeof(std::underlying_type_t<E>) == 4 && std::is_signed_v<std::underlying_type_t<E>>,
                  "messages carry enumerations of 32-bit int width only");
    return static_cast<std::int32_t>(value);
  }

  // Puts the delegates and settings back as at start-up (tests).
  static void ResetState();
};

}  // namespace RQTools::Context::Message
