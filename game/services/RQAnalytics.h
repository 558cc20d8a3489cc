#pragma once
// RQAnalytics: the game's one door to analytics, a component the entry script adds once at start-up.
// Every report is a static operation that logs itself on the category c_Tag and, once the component
// is initialised, goes to the game-analytics SDK (when it was started) and to the engine's analytics
// (Platform::Analytics), side by side.
//
// Before the first Initialize reports are only logged; from then on they are sent for the rest of the
// run. A custom event carries at most one field.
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

  // A second component logs its refusal on Error and does nothing more. The first settles, once for
  // the run, whether the game-analytics SDK receives events (started when the scene holds an active
  // object named c_GameAnalyticsObject), marks the class initialised and reports the custom events
  // "Revision" and "Market".
  void Initialize() override;

  // The event with the one field key = value.
  static void Custom(const std::string& eventName, const std::string& key, const std::string& value);
  // The event without data.
  static void Custom(const std::string& eventName);
  // The progression start "Tutorial" and the engine's tutorial start.
  static void TutorialStart();
  // The progression start lvlName and the engine's level start, then Custom("Start_" + gameMode) when
  // gameMode is not empty.
  static void LevelStart(const std::string& lvlName, const std::string& gameMode);

  static bool IsInitialized();
  static bool IsGAInitialized();
  // Not initialised, no game-analytics SDK, as at start-up (tests).
  static void ResetState();
};

}  // namespace DEZuri
