#pragma once
// GameManager: the scene script every map scene (the map menu included) carries once; it names the
// current map for the whole gameplay. For now a stand-in with the map, its name and the reload.
//
// Invariants: at its wake the manager becomes the instance, MapName takes the active scene's name and
// Map the EMap member of exactly that name (Count when the name is no member). At the removal of the
// instance, Map goes back to Count, MapName to "" and the instance is cleared; the removal of another
// manager changes nothing. ReloadScene loads the scene MapName again (at the end of the frame) while
// a map is current, and does nothing otherwise.
// Ownership: the engine owns the script; the class keeps a handle (class-wide, reset through
// ClassResets). Main thread only.
// Failures: a reload of a scene that is not registered is the engine's error line.

#include <string>

#include "game/data/EMap.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class GameManager : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GameManager)

 public:
  GameManager() = default;

  static Platform::Ref<GameManager> Instance();
  static EMap Map();
  static const std::string& MapName();
  static void ReloadScene();

  // No manager, as at start-up (tests).
  static void ResetState();
  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;
  void OnRemoved() override;
};

}  // namespace DEZuri
