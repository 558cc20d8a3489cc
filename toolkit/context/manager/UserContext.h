#pragma once
// UserContext: one participant of a multi-participant game: its id, whether it plays on this device
// and whether it is the server, its player type, controller, difficulty and colour, its readiness at
// the manager's barrier, the game state machine it plays in and its player data. It is also the
// receiving end of envelopes (INetworkable::ReceiveData): it unpacks them and hands each message
// list to the context manager, and it runs the messages the context states route to it.
// Invariants: user contexts are made and registered only by the context manager.
// Ownership: the manager holds its contexts (std::shared_ptr); a context keeps a weak link to the
// manager, obtained at construction and dropped at shutdown, and holds its game machine, player
// data and pending messages. While it delivers an envelope or leaves, it keeps itself alive, so a
// message that clears the manager's users does not free it under its own feet. Main thread only.
// Failures: logged on Error (see each operation), and the operation returns.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "toolkit/context/manager/EPlayerType.h"
#include "toolkit/context/net/INetworkable.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/input/ControllerManager.h"

namespace RQTools {
class FSM;
}

namespace RQTools::Context {

class ContextManager;

namespace Message {
class MessageBase;
}

class UserContext : public RQObject, public Net::INetworkable, public std::enable_shared_from_this<UserContext> {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context, UserContext)

 public:
  using MessagePtr = std::shared_ptr<Message::MessageBase>;

  // The only envelope reference user contexts accept; the manager gives it to every envelope.
  static constexpr std::string_view s_GameReference = "GameRef";

  // Obtains the context manager singleton.
  UserContext();
  ~UserContext() override;

  // --- Messages ---
  // Stamps the message with this context's Id and the direction ClientToServer (validation or
  // storing asked) or ServerToClient, then has the manager send it. A null message is logged on
  // Error and not sent.
  void SendMessage(const MessagePtr& message, bool needServerValidationOrStoring);
  // A Stored message goes to the pending list (made by the first one); any other runs at once.
  virtual void ReceiveMessage(const MessagePtr& message);
  // Runs the pending messages in order and empties the list; without a list, logs the misuse on
  // Error. Messages stored meanwhile stay for later.
  virtual void ReadPendingAsyncMessages();
  bool HasPendingAsyncMessages() const noexcept { return m_PendingAsyncMessages.has_value(); }
  std::size_t PendingAsyncMessageCount() const noexcept {
    return m_PendingAsyncMessages ? m_PendingAsyncMessages->size() : 0;
  }

  // --- INetworkable ---
  void OnEnter() override;
  // The user leaves: a local or server context clears the game machines and all the manager's
  // users (itself included); any other context unlinks and clears a game machine of its own and is
  // unregistered.
  void OnLeave() override;
  void OnError(std::string_view error) override;
  void SetLocalServer(bool local, bool server) override;
  // Unpacks the envelope and hands every message list to the manager, in order. Only the reference
  // s_GameReference is accepted. A failed envelope is dropped whole, an element that is no message
  // list alone; the elements after a message that cleared the users are reported, not delivered.
  void ReceiveData(std::string_view reference, std::span<const std::uint8_t> buffer,
                   const std::shared_ptr<Net::INetworkable>& from) override;
  using RQObject::ReceiveData;
  bool IsLocalPlayer() const override { return m_Local; }
  bool IsServer() const override { return m_Server; }
  const std::shared_ptr<Net::PlayerData>& PlayerDatas() const override { return m_PlayerDatas; }
  // Attaches the record; the context's Id becomes the record's Id.
  void SetPlayerDatas(std::shared_ptr<Net::PlayerData> playerDatas) override;

  // --- Other virtual operations ---
  virtual void OnPingUpdated();
  // A machine that exists and is not over is switched to immediate changes and cleared, its states
  // kept registered.
  virtual void ClearFsm(const std::shared_ptr<FSM>& gameFsm);
  void Shutdown() override;

  // "Id(<id>), Server(True|False), Local(True|False)".
  std::string ToString() const;
  // The player name shortened to maxCharCount (StrExtensions::Shorten); empty without player data.
  std::string ShortUserName(int maxCharCount) const;

  // --- Properties ---
  std::shared_ptr<ContextManager> GetContextManager() const { return m_ContextManager.lock(); }
  const std::shared_ptr<FSM>& GameFsm() const noexcept { return m_GameFsm; }
  void SetGameFsm(std::shared_ptr<FSM> fsm) noexcept { m_GameFsm = std::move(fsm); }
  bool GameFsmShared() const noexcept { return m_GameFsmShared; }
  void SetGameFsmShared(bool shared) noexcept { m_GameFsmShared = shared; }
  int Id() const noexcept { return m_Id; }
  bool IsLocalServer() const noexcept { return m_Server && m_Local; }
  EPlayerType PlayerType() const noexcept { return m_PlayerType; }
  void SetPlayerType(EPlayerType type) noexcept { m_PlayerType = type; }
  int Player() const noexcept { return m_PlayerId; }
  void SetPlayer(int player) noexcept { m_PlayerId = player; }
  EController Controller() const noexcept { return m_Controller; }
  void SetController(EController controller) noexcept { m_Controller = controller; }
  EDifficulty Difficulty() const noexcept { return m_Difficulty; }
  void SetDifficulty(EDifficulty difficulty) noexcept { m_Difficulty = difficulty; }
  const std::shared_ptr<ValueTable>& DeviceSyncIdxToState() const noexcept { return m_DeviceSyncIdxToState; }
  void SetDeviceSyncIdxToState(std::shared_ptr<ValueTable> table) noexcept { m_DeviceSyncIdxToState = std::move(table); }
  // Kept modulo 10 (the remainder has the sign of the value).
  int DeviceSyncIdx() const noexcept { return m_DeviceSyncIdx % 10; }
  void SetDeviceSyncIdx(int index) noexcept { m_DeviceSyncIdx = index % 10; }
  bool Ended() const noexcept { return m_Ended; }
  void SetEnded(bool ended) noexcept { m_Ended = ended; }
  bool HasEntered() const noexcept { return m_HasEntered; }
  int Victories() const noexcept { return m_Victories; }
  void SetVictories(int victories) noexcept { m_Victories = victories; }
  int PlayedGames() const noexcept { return m_PlayedGames; }
  void SetPlayedGames(int playedGames) noexcept { m_PlayedGames = playedGames; }
  const Platform::Color& Color() const noexcept { return m_Color; }
  void SetColor(const Platform::Color& color) noexcept { m_Color = color; }
  int ColorIdx() const noexcept { return m_ColorIdx; }
  // Moves the reservation in the manager's palette (when it differs and there is a manager).
  void SetColorIdx(int colorIdx);
  bool ReturnColor() const noexcept { return m_ReturnColor; }
  void SetReturnColor(bool returnColor) noexcept { m_ReturnColor = returnColor; }
  bool Ready() const noexcept { return m_Ready; }
  void SetReady(bool ready) noexcept { m_Ready = ready; }
  bool Fake() const noexcept { return m_Fake; }
  void SetFake(bool fake) noexcept { m_Fake = fake; }

 private:
  std::weak_ptr<ContextManager> m_ContextManager;
  std::shared_ptr<FSM> m_GameFsm;
  bool m_GameFsmShared = true;
  int m_Id = 0;
  bool m_Local = true;
  bool m_Server = false;
  EPlayerType m_PlayerType = EPlayerType::Human;
  int m_PlayerId = 0;
  EController m_Controller = EController::Keyboard;
  EDifficulty m_Difficulty = EDifficulty::Medium;
  std::shared_ptr<ValueTable> m_DeviceSyncIdxToState = std::make_shared<ValueTable>();
  int m_DeviceSyncIdx = 0;
  bool m_Ended = false;
  bool m_HasEntered = false;
  std::shared_ptr<Net::PlayerData> m_PlayerDatas;
  int m_Victories = 0;
  int m_PlayedGames = 0;
  Platform::Color m_Color{0.0f, 0.0f, 0.0f, 1.0f};
  int m_ColorIdx = -1;
  bool m_ReturnColor = false;
  bool m_Ready = false;
  bool m_Fake = false;
  std::optional<std::vector<MessagePtr>> m_PendingAsyncMessages;
};

}  // namespace RQTools::Context
