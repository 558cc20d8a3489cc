#pragma once
// INetworkable: what a participant of a multi-participant game offers the network side: entering
// and leaving, errors, its local and server flags, its player data, and the receiving end of
// serialised envelopes.
//
// Invariants: ReceiveData gets the envelope's reference beside its bytes; `from` is the peer that
// sent it (null when unknown). Implementations check the bytes before they trust them.
// Ownership: peers are shared (std::shared_ptr); the interface keeps nothing itself. Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace RQTools::Net {

class PlayerData;

class INetworkable {
 public:
  virtual ~INetworkable() = default;

  virtual void OnEnter() = 0;
  virtual void OnLeave() = 0;
  virtual void OnError(std::string_view error) = 0;
  virtual void SetLocalServer(bool local, bool server) = 0;
  virtual void ReceiveData(std::string_view reference, std::span<const std::uint8_t> buffer,
                           const std::shared_ptr<INetworkable>& from) = 0;
  virtual bool IsLocalPlayer() const = 0;
  virtual bool IsServer() const = 0;
  virtual const std::shared_ptr<PlayerData>& PlayerDatas() const = 0;
  virtual void SetPlayerDatas(std::shared_ptr<PlayerData> playerDatas) = 0;

 protected:
  INetworkable() = default;
  INetworkable(const INetworkable&) = default;
  INetworkable& operator=(const INetworkable&) = default;
};

}  // namespace RQTools::Net
