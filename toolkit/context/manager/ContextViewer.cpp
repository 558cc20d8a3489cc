/*
 * Links the viewer's fields to the registered ContextManager each frame: the retention switch goes
 * out first, then the remaining state is copied in. OnBegin seeds the switch and its remembered
 * value from the manager; if none is registered at that point, a manager found later is given the
 * switch's current value instead.
 */
#include "toolkit/context/manager/ContextViewer.h"

#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"

namespace RQTools::Context {

std::shared_ptr<ContextManager> ContextViewer::FindManager() {
  // Tested first so that Instance() is reached only for a manager that already exists.
  if (!SingletonConstructor::ContainsInstance(Type::Of<ContextManager>())) return nullptr;
  return Singleton<ContextManager>::Instance();
}

void ContextViewer::OnBegin() {
  RQBehaviour::OnBegin();
  const std::shared_ptr<ContextManager> manager = FindManager();
  m_ContextManager = manager;
  if (!manager) return;
  m_RetainMessages = manager->RetainMessages();
  m_RetainMessagesMem = m_RetainMessages;
}

void ContextViewer::OnFrame() {
  RQBehaviour::OnFrame();
  const std::shared_ptr<ContextManager> manager = FindManager();
  m_ContextManager = manager;
  if (!manager) return;
  if (m_RetainMessages != m_RetainMessagesMem) {
    manager->SetRetainMessages(m_RetainMessages);
    m_RetainMessagesMem = m_RetainMessages;
  } else if (manager->RetainMessages() != m_RetainMessages) {
    manager->SetRetainMessages(m_RetainMessages);
  }
  m_UserContexts = manager->Contextes();
  m_ContextFsm = manager->ContextFsm();
  m_LocalHumanPlayerCount = manager->LocalHumanPlayerCount();
  m_SingleDevice = manager->SingleDevice();
  m_Solo = manager->Solo();
  m_Server = manager->Server();
  m_WaitingForUsers = manager->WaitingForUsers();
  m_SequenceId = manager->SequenceId();
  m_SequenceInitialized = manager->SequenceInitialized();
  // Cleared before the pointer is tested, so a manager with no availability list leaves the mirror
  // empty instead of showing the previous frame's flags.
  m_ColorsAvailability.clear();
  if (const std::vector<bool>* availability = manager->ColorsAvailability())
    m_ColorsAvailability.assign(availability->begin(), availability->end());
}

}  // namespace RQTools::Context
