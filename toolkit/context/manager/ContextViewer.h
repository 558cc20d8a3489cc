#pragma once
// ContextViewer: a scene script that the context manager adds to its own scene object inside the
// editor. Each frame it copies the manager's state into its fields, where the editor shows them,
// and its retention switch decides the manager's message retention.
//
// Invariants: the manager is looked up at OnBegin and at every frame, never created: without a
// manager the fields keep their last values. Each frame the switch wins: a change of the switch is
// handed to the manager; otherwise a manager whose retention differs from the switch is set back
// to the switch's value.
// Ownership: the engine owns the script; the viewer keeps a weak link to the manager and copies of
// its user list and machine (taken each frame). Main thread only.
// Failures: none.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {
class FSM;
}

namespace RQTools::Context {

class ContextManager;
class UserContext;

class ContextViewer : public RQBehaviour {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context, ContextViewer)

  ContextViewer() = default;

  // The editor's switch of the manager's retention.
  bool RetainMessagesSwitch() const noexcept { return m_RetainMessages; }
  void SetRetainMessagesSwitch(bool retain) noexcept { m_RetainMessages = retain; }

  // --- The mirrors ---
  std::shared_ptr<ContextManager> Manager() const { return m_ContextManager.lock(); }
  const std::shared_ptr<FSM>& ContextFsm() const noexcept { return m_ContextFsm; }
  int LocalHumanPlayerCount() const noexcept { return m_LocalHumanPlayerCount; }
  const std::vector<std::shared_ptr<UserContext>>& UserContexts() const noexcept { return m_UserContexts; }
  bool SingleDevice() const noexcept { return m_SingleDevice; }
  bool Solo() const noexcept { return m_Solo; }
  bool Server() const noexcept { return m_Server; }
  bool WaitingForUsers() const noexcept { return m_WaitingForUsers; }
  std::uint8_t SequenceId() const noexcept { return m_SequenceId; }
  bool SequenceInitialized() const noexcept { return m_SequenceInitialized; }
  const std::vector<bool>& ColorsAvailability() const noexcept { return m_ColorsAvailability; }

 protected:
  void OnBegin() override;
  void OnFrame() override;

 private:
  // The registered manager, without creating one.
  static std::shared_ptr<ContextManager> FindManager();

  std::weak_ptr<ContextManager> m_ContextManager;
  std::shared_ptr<FSM> m_ContextFsm;
  int m_LocalHumanPlayerCount = 0;
  bool m_RetainMessages = false;
  bool m_RetainMessagesMem = false;
  std::vector<std::shared_ptr<UserContext>> m_UserContexts;
  bool m_SingleDevice = false;
  bool m_Solo = true;
  bool m_Server = false;
  bool m_WaitingForUsers = false;
  std::uint8_t m_SequenceId = 0;
  bool m_SequenceInitialized = false;
  std::vector<bool> m_ColorsAvailability;
};

}  // namespace RQTools::Context
