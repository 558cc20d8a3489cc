#pragma once
// GameManager: the scene script every map scene (the map menu included) carries once. It names the
// current map, makes the gameplay canvas and the per-map components, restores the earlier finds, keeps
// the map's objective counts in the progression save, and after each new find decides gesture
// completion, the airport voucher, the map's end and the maps just unlocked (its events).
//
// Invariants: at its wake the manager becomes the instance and names the map (CurrentMap: the EMap
// member named exactly like the active scene, else Count); at the instance's removal the map goes
// back to Count, the end listeners are dropped and its handlers removed. OnGameEnded is raised once
// per load. ReloadScene loads the scene MapName again while a map is current.
// Ownership: the engine owns the script; the events and the instance handle are class-wide (ClassResets).
// Failures: a missing canvas template is the red line "GameManager.GameCanvas is invalid"; Range with
// no list is the "Error" line "LevelModule.Range() failed - values == null" and gives 0.

#include <string>
#include <vector>

#include "game/data/EMap.h"
#include "game/map/MapEnums.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class InteractiveBaseObjective;

class GameManager : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GameManager)

 public:
  using EndedEvent = RQTools::Event<>;
  using GestureEvent = RQTools::Event<EEcoCitizenGesture>;
  using UnlockEvent = RQTools::Event<const std::vector<EMap>&>;

  GameManager() = default;

  static Platform::Ref<GameManager> Instance();
  static EMap Map();
  static const std::string& MapName();
  static void ReloadScene();
  // A value from a list read from a sheet (see the header's failures): one entry gives it; with two or
  // more, the first when it is not below the second, else the first two interpolated at t clamped to
  // 0..1, t drawn from the toolkit's random generator when negative.
  static float Range(const std::vector<float>* values, float t);

  static EndedEvent& OnGameEnded();
  static GestureEvent& OnGestureComplete();
  static UnlockEvent& OnUnlockMaps();
  static EndedEvent& OnUnlockAirportVoucher();

  // The gameplay canvas's clone; empty without a template.
  const Platform::ObjectRef& GameCanvas() const noexcept { return m_GameCanvasClone; }
  bool AirportVoucherUnlocked() const noexcept { return m_AirportVoucherUnlocked; }

  // No manager, as at start-up (tests).
  static void ResetState();
  // Registers the script type (field m_GameCanvas: a template path; GameScriptTypes).
  static void RegisterScriptType();

  std::string m_GameCanvas;

 protected:
  void OnWake() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnRemoved() override;

 private:
  void OnBaseObjectiveHit(InteractiveBaseObjective& objective, bool justFound, bool restore);
  void UpdateObjectivesFound();
  void DetectAirportVoucherUnlock();
  void DetectGameEnd();
  void OnPullSuccess();

  Platform::ObjectRef m_GameCanvasClone;
  bool m_AirportVoucherUnlocked = false;
};

}  // namespace DEZuri
