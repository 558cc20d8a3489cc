/*
 * Keeps two logs filled in different ways: the FSM event pushes state entries in from construction
 * to destruction, while screens are found by comparing object ids between Look() calls.
 */
#include "game/app/BootWatch.h"

#include <utility>

#include "game/menus/MainMenuState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace DEZuri {

BootWatch::BootWatch() {
  // The callback captures this, so the subscription must not outlive the object; the destructor
  // gives the token back.
  m_Token = RQTools::FSM::OnEnterState().Subscribe([this](RQTools::FSMState* state) {
    if (state == nullptr) return;
    const std::string machine = state->Fsm() != nullptr ? state->Fsm()->Name() : std::string("?");
    m_Entered.push_back(machine + "/" + state->Name());
    if (dynamic_cast<MainMenuState*>(state) != nullptr) m_MainMenuReached = true;
  });
}

BootWatch::~BootWatch() { RQTools::FSM::OnEnterState().Unsubscribe(m_Token); }

void BootWatch::Look() {
  std::set<std::uint64_t> now;
  for (const Platform::ObjectRef& root : Platform::Scene::AllRootObjects()) {
    const Platform::GameObject* canvas = root.Get();
    if (canvas == nullptr || canvas->Name() != "Canvas") continue;
    for (const Platform::ObjectRef& child : canvas->Children()) {
      const Platform::GameObject* object = child.Get();
      if (object == nullptr) continue;
      now.insert(object->Id());
      if (!m_Seen.contains(object->Id())) m_Screens.push_back(object->Name());
    }
  }
  // Replaces the set instead of merging, so looks that find {7}, {}, {7} list object 7 twice.
  m_Seen = std::move(now);
}

}  // namespace DEZuri
