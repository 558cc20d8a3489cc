#pragma once
// ScriptedPlayer: plays the booted game as a player would, acting only through its driver's finger
// and clicks (PlayerDriver.h; the headless one unless given another). From the map menu it taps a
// map's icon until the map opens, plays it to its map-end pop-up (pages strips with Next and closes
// them with Ok, closes the other pop-ups, taps each unfound objective at its screen point after
// dragging the map until it shows, taps what reveals the hidden ones, waits out glides and fades) and
// validates the pop-up back to the map menu. It notes every find with its frame. The game runs as on
// a phone, whose input is touches (Headless::SetPlatform with Android, before the boot).
// Ownership: it steps the engine through the driver; the watch and a given driver are the caller's.
// Main thread only.
// Failures: a step that cannot go on (no icon, nothing left to tap, the frame budget spent) ends the
// play with false and a line in Failure().

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/BootWatch.h"
#include "game/data/EMap.h"
#include "player/PlayerDriver.h"
#include "platform/math/Vector.h"

namespace DEZuri {

class ScriptedPlayer {
 public:
  struct Options {
    float FrameTime = 1.0f / 30.0f;
    // Frames a map may take from the first tap on its icon to the map menu shown again.
    int MapFrameBudget = 30 * 60 * 10;
  };
  struct Find {
    std::string Map;
    std::string Objective;
    int Frame = 0;
  };

  // On the headless backend, through a driver of its own.
  explicit ScriptedPlayer(BootWatch& watch);
  ScriptedPlayer(BootWatch& watch, Options options);
  ScriptedPlayer(BootWatch& watch, PlayerDriver& driver, Options options);
  ~ScriptedPlayer();
  ScriptedPlayer(const ScriptedPlayer&) = delete;
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // Steps until the map menu shows (its first frame stepped), within `bound` frames.
  bool ReachMapMenu(int bound);
  // From the map menu: the map chosen on its icon, played to its end, back at the map menu.
  bool Play(EMap map);
  // Taps every objective of the loaded map that is not found yet, revealing hidden ones on the way,
  // until none is left or `bound` frames have passed; true when none is left.
  bool FindEverything(int bound);

  int Frame() const noexcept { return m_Frame; }
  const std::vector<Find>& Finds() const noexcept { return m_Finds; }
  const std::string& Failure() const noexcept { return m_Failure; }

 private:
  enum class EAct { Acted, Waited, Stuck };

  ScriptedPlayer(std::unique_ptr<PlayerDriver> own, BootWatch& watch, Options options);
  void Subscribe();

  void Step(int frames = 1);
  bool Fail(std::string reason);
  // One decision of the play loop: a pop-up, a strip, a clue, a wait, or a tap or drag in the map.
  EAct ActInMap();
  EAct ActOnScreens();
  EAct TapNextTarget();
  bool TapWorld(const Platform::Vector3& world);
  void Tap(Platform::Vector2 screen);
  void Drag(Platform::Vector2 from, Platform::Vector2 to);
  bool Busy() const;

  std::unique_ptr<PlayerDriver> m_OwnDriver;
  PlayerDriver& m_Driver;
  BootWatch& m_Watch;
  Options m_Options;
  int m_Frame = 0;
  std::uint64_t m_HitToken = 0;
  std::vector<Find> m_Finds;
  int m_SideSteps = 0;
  std::map<std::uint64_t, int> m_RevealTaps;  // taps on each revealing object this map, by object id
  std::string m_Failure;
};

}  // namespace DEZuri
