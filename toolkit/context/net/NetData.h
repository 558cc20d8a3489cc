#pragma once
// NetData: the envelope in which the context manager carries a batch of message lists: the
// receiver's reference, the routing mode, the send type, the reliability, a target peer and the
// buffer list; and the reading side that turns received bytes back into the list.
// The bytes, element by element, with the worked example: docs/formats/message-envelope.md.
// Invariants: only the buffer travels; its serialised form is the typed binary form of one list
// (TypedBinarySerializer), so everything in the buffer has a typed binary form.
// Ownership: the envelope owns its buffer list; the readers give lists of their own. Main thread only.
// Failures: logged on Error (see each operation). Reading never throws: bytes that do not form one
// typed list (any failure of the typed reader, bounds, depth or a repeated key included) give no
// list.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/context/net/NetEnums.h"

namespace RQTools::Net {

class INetworkable;

class NetData : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Net, NetData)

 public:
  RQ_NESTED_ENUM(RQTools.Net.NetData, ESendType, std::int32_t, WaitForSyncTime = 0, Immediate = 1)

  using Bytes = std::vector<std::uint8_t>;

  // std::nullopt stands for a missing reference: the validity check's red Error line (with a debugger
  // break request), and the reference "Error".
  explicit NetData(std::optional<std::string> reference, ERPCMode rpcMode = ERPCMode::All,
                   ESendType sendType = ESendType::Immediate, std::shared_ptr<INetworkable> target = {});

  // Appends a value that has a typed binary form. A run-time enumeration member goes in as its int
  // value when it fits 32 bits; anything without a form is logged on Error and not appended.
  void PushData(const Value& o);
  // An enumeration member, as its int value; only 32-bit enumerations compile.
  template <IsRQEnum E>
  void PushData(E o) {
    static_assert(sizeof(std::underlying_type_t<E>) == 4 && std::is_signed_v<std::underlying_type_t<E>>,
                  "NetData carries enumerations of 32-bit int width only");
    PushData(Value(static_cast<std::int32_t>(o)));
  }

  // The typed binary form of the buffer list. A buffer the writer refuses (a list nested deeper than
  // the writer allows) is logged on Error with the reason and gives no bytes.
  Bytes Serialize() const;

  // The list at the start of the bytes; null on a read error, no value or a value that is not a list.
  // Bytes after the value are ignored.
  static std::shared_ptr<ValueList> Unserialize(std::span<const std::uint8_t> buffer);
  // `res` = Unserialize(buffer). Without a list: logged on Error with the reference, and false. An
  // empty list: a Warning line naming the reference, and true.
  static bool ExtractListFromMessage(std::string_view reference, std::span<const std::uint8_t> buffer,
                                     std::shared_ptr<ValueList>& res);

  // --- Properties ---
  const std::string& Reference() const noexcept { return m_Reference; }
  const std::shared_ptr<ValueList>& Buffer() const noexcept { return m_Buffer; }
  float SyncTime() const noexcept { return m_SyncTime; }
  void SetSyncTime(float syncTime) noexcept { m_SyncTime = syncTime; }
  ESendType SendType() const noexcept { return m_SendType; }
  void SetSendType(ESendType sendType) noexcept { m_SendType = sendType; }
  ERPCMode RPCMode() const noexcept { return m_RPCMode; }
  void SetRPCMode(ERPCMode rpcMode) noexcept { m_RPCMode = rpcMode; }
  const std::shared_ptr<INetworkable>& Target() const noexcept { return m_Target; }
  void SetTarget(std::shared_ptr<INetworkable> target) noexcept { m_Target = std::move(target); }
  bool Reliable() const noexcept { return m_Reliable; }
  void SetReliable(bool reliable) noexcept { m_Reliable = reliable; }

 private:
  std::string m_Reference;
  std::shared_ptr<ValueList> m_Buffer = std::make_shared<ValueList>();
  float m_SyncTime = 0.1f;
  ESendType m_SendType = ESendType::Immediate;
  ERPCMode m_RPCMode = ERPCMode::All;
  std::shared_ptr<INetworkable> m_Target;
  bool m_Reliable = true;
};

}  // namespace RQTools::Net
