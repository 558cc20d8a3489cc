/*
 * Collects values into one list, turns the list into bytes and reads such bytes back. PushData
 * filters what enters the list, so that Serialize meets only values the typed format can write. On
 * the receiving side Unserialize reports failure silently through a null list, and
 * ExtractListFromMessage adds the log lines.
 */
#include "toolkit/context/net/NetData.h"

#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "toolkit/context/net/INetworkable.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace RQTools::Net {

NetData::NetData(std::optional<std::string> reference, ERPCMode rpcMode, ESendType sendType,
                 std::shared_ptr<INetworkable> target) {
  if (EngineExtensions::IsValid(reference ? &*reference : nullptr, "NetData.Reference")) {
    m_Reference = std::move(*reference);
  } else {
    m_Reference = "Error";
  }
  m_SendType = sendType;
  m_RPCMode = rpcMode;
  m_Target = std::move(target);
}

void NetData::PushData(const Value& o) {
  if (o.Kind() == EValueKind::Enum) {
    const std::int64_t value = o.EnumValue();
    // Tested in 64 bits before the cast: 2147483648 would otherwise arrive as -2147483648.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
      RQLog::Log(LogCategory::c_Error, "NetData.PushData() failed - " + std::string(o.FullTypeName()) + " " +
                                           o.ToString() + " does not fit a 32-bit int");
      return;
    }
    // The value travels as a plain int, so the receiver must know which enumeration to turn it
    // back into.
    m_Buffer->Add(static_cast<std::int32_t>(value));
    return;
  }
  // Refusing the value here lets the log name its type, and the values already in the list can
  // still be sent.
  if (!TypedBinarySerializer::HasForm(o)) {
    RQLog::Log(LogCategory::c_Error,
               "NetData.PushData() failed - " + std::string(o.FullTypeName()) + " has no typed binary form");
    return;
  }
  m_Buffer->Add(o);
}

NetData::Bytes NetData::Serialize() const {
  try {
    return TypedBinarySerializer::ToBinary(Value(m_Buffer));
  } catch (const std::exception& e) {
    RQLog::Log(LogCategory::c_Error, std::string("NetData.Serialize() failed - ") + e.what());
    return {};
  }
}

std::shared_ptr<ValueList> NetData::Unserialize(std::span<const std::uint8_t> buffer) {
  std::size_t index = 0;
  bool error = false;
  Value read;
  try {
    read = TypedBinarySerializer::ParseBinary(buffer, index, error);
  } catch (const std::exception&) {
    return nullptr;  // bounds, depth or a repeated key: the bytes are no envelope
  }
  // A default Value is Null, so the kind test also catches a parse that produced nothing.
  if (error || read.Kind() != EValueKind::List) return nullptr;
  return read.AsList();
}

bool NetData::ExtractListFromMessage(std::string_view reference, std::span<const std::uint8_t> buffer,
                                     std::shared_ptr<ValueList>& res) {
  // The caller's pointer is overwritten even on failure, when it becomes null.
  res = Unserialize(buffer);
  if (!res) {
    RQLog::Log(LogCategory::c_Error,
               "NetData.ExtractListFromMessage - error detected in byte buffer: " + std::string(reference));
    return false;
  }
  if (res->Empty())
    RQLog::Log(LogCategory::c_Warning,
               "NetData.ExtractListFromMessage - a message without body was received as: " + std::string(reference));
  return true;
}

}  // namespace RQTools::Net
