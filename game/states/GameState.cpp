/*
 * Adds the game machine's own steps around the base state's life cycle. FrontUpdate watches a flag
 * that Enter arms, and PreloadGui reads the exchange table before the base loads the screen, so
 * the data is there when OnGuiLoaded runs.
 */
#include "game/states/GameState.h"

#include <string>

#include "game/data/GameFlowReferences.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

void GameState::Initialize() {
  ProjectAppState::Initialize();
  m_GuiPath = "Game/";
  m_BackgroundBehaviour = EBackBehaviour::Hidden;
}

void GameState::Shutdown() {
  ProjectAppState::Shutdown();
}

void GameState::Enter() {
  ProjectAppState::Enter();
  m_LogError = true;
}

void GameState::Exit() {
  RemoveStateRenderers();
  ProjectAppState::Exit();
  m_GameGui = {};
}

void GameState::AskForExit(RQTools::FSMState* nextState) {
  ProjectAppState::AskForExit(nextState);
  if (nextState != nullptr && nextState->Reference() == RQTools::Value(EGameState::Unloading)) EndState();
}

void GameState::FrontUpdate() {
  ProjectAppState::FrontUpdate();
  // The comparison is strict, so exactly 20 seconds logs nothing. Clearing the flag first limits
  // the report to one line instead of one per frame.
  if (m_LogError && StateTime() > c_LockedStateTime) {
    m_LogError = false;
    RQTools::RQLog::Log(RQTools::LogCategory::c_Error,
                        "A state is running for more that 20 seconds: " + std::string(DynamicTypeName()));
  }
}

void GameState::PreloadGui() {
  LoadDataFromExchangeTable();
  ProjectAppState::PreloadGui();
}

}  // namespace DEZuri
