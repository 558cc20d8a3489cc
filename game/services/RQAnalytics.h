#pragma once
// RQAnalytics: the game's one door to analytics, a component the entry script adds once at start-up.
// Every report is a static operation that logs itself on "RQAnalytics" and, once the component is
// initialised, goes to the game-analytics SDK (when it was started) and to the engine's analytics
// (Platform::Analytics), side by side.
//
// Invariants:
// - Before the first Initialize, reports are only logged; from then on they are sent for the rest of
//   the run. Whether the game-analytics SDK receives events is settled once, at that Initialize: it
//   is started when the scene holds an active object named "GameAnalytics" (its settings).
// - A second component logs the "Error" line of Initialize and sends nothing of its own.
// - A custom event carries at most one field; a level report with a game mode also sends the custom
//   event "Start_" + the mode.
// Ownership: the state is class-wide (reset through ClassResets). Main thread only.
// Failures: none visible: a missing service simply receives nothing.

#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class RQAnalytics : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAnalytics)

  static constexpr std::string_view c_Tag = "RQAnalytics";
  // The scene object that holds the game-analytics SDK's settings.
  static constexpr std::string_view c_GameAnalyticsObject = "GameAnalytics";
  // The build's revision label, reported at start.
  static constexpr std::string_view c_Revision = "Git2892";

  // A second component: the "Error" line and nothing else. The first: starts the game-analytics SDK
  // when its settings object is in the scene, marks the class initialised and reports "Revision" and
  // "Market".
  void Initialize() override;

  // Logged as "Custom | <eventName>"; the event with the one field key = value.
  static void Custom(const std::string& eventName, const std::string& key, const std::string& value);
  // Logged as "Custom | <eventName>"; the event without data.
  static void Custom(const std::string& eventName);
  // Logged as "TutorialStart"; the progression start "Tutorial" and the engine's tutorial start.
  static void TutorialStart();
  // Logged as "LevelStart | <lvlName>"; the progression start lvlName and the engine's level start,
  // then Custom("Start_" + gameMode) when gameMode is not empty.
  static void LevelStart(const std::string& lvlName, const std::string& gameMode);

  static bool IsInitialized();
  static bool IsGAInitialized();
  // Not initialised, no game-analytics SDK, as at start-up (tests).
  static void ResetState();
};

}  // namespace DEZuri
