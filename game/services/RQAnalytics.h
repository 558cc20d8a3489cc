#pragma once
// RQAnalytics: the game's one door to analytics, a component the entry script adds once at start-up.
// Every report is a static operation that logs itself on the category c_Tag and, once the component
// is initialised, goes to the game-analytics SDK (when it was started) and to the engine's analytics
// (Platform::Analytics), side by side.
//
// Before the first Initialize reports are only logged; from then on they are sent for the rest of the
// run. A custom event carries at most one field. A level report with a game mode also sends the custom
// event "Start_", "Complete_", "Fail_" or "Quit_" followed by the mode; none for an empty mode.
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

  // The event with the one field key = value: a design event of the SDK, a custom event of the engine.
  static void Custom(const std::string& eventName, const std::string& key, const std::string& value);
  // The event without data.
  static void Custom(const std::string& eventName);
  // The progression start or complete "Tutorial"; the engine's tutorial start or complete.
  static void TutorialStart();
  static void TutorialComplete();

  // By name: the progression start, complete, fail or (status undefined) quit of lvlName; the engine's
  // level event by name.
  static void LevelStart(const std::string& lvlName, const std::string& gameMode);
  static void LevelComplete(const std::string& lvlName, const std::string& gameMode);
  static void LevelFail(const std::string& lvlName, const std::string& gameMode);
  static void LevelQuit(const std::string& lvlName, const std::string& gameMode);
  // By index: the progression of lvlIdx in decimal; the engine's level event by index. A start with a
  // skin also sends the design event "LevelStart:" + skin; the engine's start carries {"Skin": skin}.
  static void LevelStart(int lvlIdx, const std::string& skin, const std::string& gameMode);
  static void LevelComplete(int lvlIdx, const std::string& gameMode);
  static void LevelFail(int lvlIdx, const std::string& gameMode);
  static void LevelQuit(int lvlIdx, const std::string& gameMode);

  // An ad's start, skip and completion: the SDK's ad event (show, clicked, reward received) for a
  // rewarded or plain video of `network` at the placement `context`; the engine's ad event of
  // `network` with {"Context": context}.
  static void AdStart(bool rewarded, const std::string& context, const std::string& network);
  static void AdSkip(bool rewarded, const std::string& context, const std::string& network);
  static void AdComplete(bool rewarded, const std::string& context, const std::string& network);

  // The design events "SkinUpgrade:" + lvlIdx and "PerSkinUpgrade:" + skin + ":" + lvlIdx; the custom
  // events "SkinUpgrade" {"lvlIdx"} and "PerSkinUpgrade" {"Skin", "lvlIdx"}.
  static void SkinUpgrade(const std::string& skin, int lvlIdx);
  // The design and custom event "NoThanks".
  static void OnNoThanks();

  static bool IsInitialized();
  static bool IsGAInitialized();
  // Not initialised, no game-analytics SDK, as at start-up (tests).
  static void ResetState();
};

}  // namespace DEZuri
