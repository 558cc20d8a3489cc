#pragma once
// Analytics: the engine's two analytics doors. GameAnalyticsService is an outside game-analytics SDK
// (design and progression events); EngineAnalyticsService is the engine's own analytics with its
// standard events. Each is an interface a backend fills (the recording fakes of HeadlessAnalytics.h
// in tests); Analytics holds the pair that answers.
//
// Invariants: one service of each kind answers at a time (Game(), Engine()); until one is installed (and
// after Install...(nullptr)) a null service answers: it takes every event and keeps nothing. Event data
// is an ordered list of text fields, kept in the order given; an empty list is an event without data.
// The game sends at most one field per event. A progression names its status and one progression text
// (a level, "Tutorial").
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

class GameAnalyticsService {
 public:
  virtual ~GameAnalyticsService() = default;
  // Starts the SDK with the settings it found in the scene.
  virtual void Initialize() = 0;
  // A design event, with its fields (none for an event without data).
  virtual void AddDesignEvent(const std::string& eventName, const AnalyticsData& fields) = 0;
  virtual void AddProgressionEvent(EProgressionStatus status, const std::string& progression) = 0;
};

class EngineAnalyticsService {
 public:
  virtual ~EngineAnalyticsService() = default;
  // A custom event with its data (none for an event without data).
  virtual void CustomEvent(const std::string& eventName, const AnalyticsData& data) = 0;
  // The standard tutorial start, without tutorial id or data.
  virtual void TutorialStart() = 0;
  // The standard level start, by the level's name.
  virtual void LevelStart(const std::string& levelName) = 0;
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
