#pragma once
// Analytics: the engine's two analytics doors. GameAnalyticsService is an outside game-analytics SDK
// (design and progression events); EngineAnalyticsService is the engine's own analytics with its
// standard events. Each is an interface a backend fills (the recording fakes of HeadlessAnalytics.h
// in tests); Analytics holds the pair that answers.
//
// Invariants: one service of each kind answers at a time (Game(), Engine()); until one is installed (and
// after Install...(nullptr)) a null service answers: it takes every event and keeps nothing. Event data
// is an ordered list of text fields, kept in the order given; an empty list is an event without data.
// A progression names its status and one progression text (a level by name or by index, "Tutorial").
// Ownership: the installed services are shared (std::shared_ptr). Main thread only.
// Failures: nothing is thrown or logged here; an SDK that drops an event says nothing.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// One field of an event: a key and its value, as text.
struct AnalyticsField {
  std::string Key;
  std::string Value;

  friend bool operator==(const AnalyticsField&, const AnalyticsField&) = default;
};
using AnalyticsData = std::vector<AnalyticsField>;

// The status a progression event reports.
enum class EProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
// "Undefined", "Start", "Complete", "Fail".
std::string_view ProgressionStatusName(EProgressionStatus status) noexcept;

// What an ad event of the game-analytics SDK reports, and the kind of ad.
enum class EAdAction { Show = 0, Clicked = 1, RewardReceived = 2 };
enum class EAdType { Video = 0, RewardedVideo = 1 };
// "Show", "Clicked", "RewardReceived"; "Video", "RewardedVideo" ("Unknown" for no member).
std::string_view AdActionName(EAdAction action) noexcept;
std::string_view AdTypeName(EAdType type) noexcept;

class GameAnalyticsService {
 public:
  virtual ~GameAnalyticsService() = default;
  // Starts the SDK with the settings it found in the scene.
  virtual void Initialize() = 0;
  // A design event, with its fields (none for an event without data).
  virtual void AddDesignEvent(const std::string& eventName, const AnalyticsData& fields) = 0;
  virtual void AddProgressionEvent(EProgressionStatus status, const std::string& progression) = 0;
  // An ad event: what happened, to which kind of ad, of which network, at which placement.
  virtual void AddAdEvent(EAdAction action, EAdType type, const std::string& network,
                          const std::string& placement) = 0;
};

class EngineAnalyticsService {
 public:
  virtual ~EngineAnalyticsService() = default;
  // A custom event with its data (none for an event without data).
  virtual void CustomEvent(const std::string& eventName, const AnalyticsData& data) = 0;
  // The standard tutorial events, without tutorial id or data.
  virtual void TutorialStart() = 0;
  virtual void TutorialComplete() = 0;
  // The standard level events, by the level's name, or by its index with data.
  virtual void LevelStart(const std::string& levelName) = 0;
  virtual void LevelStart(int levelIndex, const AnalyticsData& data) = 0;
  virtual void LevelComplete(const std::string& levelName) = 0;
  virtual void LevelComplete(int levelIndex, const AnalyticsData& data) = 0;
  virtual void LevelFail(const std::string& levelName) = 0;
  virtual void LevelFail(int levelIndex, const AnalyticsData& data) = 0;
  virtual void LevelQuit(const std::string& levelName) = 0;
  virtual void LevelQuit(int levelIndex, const AnalyticsData& data) = 0;
  // The standard ad events: a rewarded or plain ad of a network, without placement id, with data.
  virtual void AdStart(bool rewarded, const std::string& network, const AnalyticsData& data) = 0;
  virtual void AdSkip(bool rewarded, const std::string& network, const AnalyticsData& data) = 0;
  virtual void AdComplete(bool rewarded, const std::string& network, const AnalyticsData& data) = 0;
};

class Analytics {
 public:
  Analytics() = delete;

  // nullptr puts the null service back.
  static void InstallGame(std::shared_ptr<GameAnalyticsService> service);
  static void InstallEngine(std::shared_ptr<EngineAnalyticsService> service);
  static GameAnalyticsService& Game();
  static EngineAnalyticsService& Engine();
};

}  // namespace Platform
