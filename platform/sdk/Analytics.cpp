/*
 * Keeps two independent analytics services, one for the game and one for the engine, each in its
 * own shared pointer. Reports go through Game() or Engine(), which dereference the slot on each
 * call, so a newly installed service gets the next event. Both slots start with a null service
 * that discards what it is given, and the install methods replace a null argument with a new one,
 * so neither slot is ever empty.
 */
#include "platform/sdk/Analytics.h"

namespace Platform {

namespace {

class NullGameAnalytics final : public GameAnalyticsService {
 public:
  void Initialize() override {}
  void AddDesignEvent(const std::string&, const AnalyticsData&) override {}
  void AddProgressionEvent(EProgressionStatus, const std::string&) override {}
  void AddAdEvent(EAdAction, EAdType, const std::string&, const std::string&) override {}
};

class NullEngineAnalytics final : public EngineAnalyticsService {
 public:
  void CustomEvent(const std::string&, const AnalyticsData&) override {}
  void TutorialStart() override {}
  void TutorialComplete() override {}
  void LevelStart(const std::string&) override {}
  void LevelStart(int, const AnalyticsData&) override {}
  void LevelComplete(const std::string&) override {}
  void LevelComplete(int, const AnalyticsData&) override {}
  void LevelFail(const std::string&) override {}
  void LevelFail(int, const AnalyticsData&) override {}
  void LevelQuit(const std::string&) override {}
  void LevelQuit(int, const AnalyticsData&) override {}
  void AdStart(bool, const std::string&, const AnalyticsData&) override {}
  void AdSkip(bool, const std::string&, const AnalyticsData&) override {}
  void AdComplete(bool, const std::string&, const AnalyticsData&) override {}
};

// Never destroyed: the game's statics may still report at exit.
std::shared_ptr<GameAnalyticsService>& InstalledGame() {
  // The slot is built on the first call, so it also works when another static's initialiser
  // reports before main starts.
  static auto* const s_Service = new std::shared_ptr<GameAnalyticsService>(std::make_shared<NullGameAnalytics>());
  return *s_Service;
}

std::shared_ptr<EngineAnalyticsService>& InstalledEngine() {
  static auto* const s_Service =
      new std::shared_ptr<EngineAnalyticsService>(std::make_shared<NullEngineAnalytics>());
  return *s_Service;
}

}  // namespace

std::string_view ProgressionStatusName(EProgressionStatus status) noexcept {
  switch (status) {
    case EProgressionStatus::Start:
      return "Start";
    case EProgressionStatus::Complete:
      return "Complete";
    case EProgressionStatus::Fail:
      return "Fail";
    // Undefined leaves the switch to share the final return with values outside the enumerators,
    // so a cast from 7 also reads "Undefined". The two ad name functions below answer "Unknown"
    // for such values instead.
    case EProgressionStatus::Undefined:
      break;
  }
  return "Undefined";
}

std::string_view AdActionName(EAdAction action) noexcept {
  switch (action) {
    case EAdAction::Show:
      return "Show";
    case EAdAction::Clicked:
      return "Clicked";
    case EAdAction::RewardReceived:
      return "RewardReceived";
  }
  return "Unknown";
}

std::string_view AdTypeName(EAdType type) noexcept {
  switch (type) {
    case EAdType::Video:
      return "Video";
    case EAdType::RewardedVideo:
      return "RewardedVideo";
  }
  return "Unknown";
}

void Analytics::InstallGame(std::shared_ptr<GameAnalyticsService> service) {
  // The old service loses the slot's share here and is destroyed if nobody else holds it, which
  // ends references got from Game(). Events it took before are not passed on to the new one.
  InstalledGame() = service != nullptr ? std::move(service) : std::make_shared<NullGameAnalytics>();
}

void Analytics::InstallEngine(std::shared_ptr<EngineAnalyticsService> service) {
  // Touches the engine slot alone; the game service stays as it was.
  InstalledEngine() = service != nullptr ? std::move(service) : std::make_shared<NullEngineAnalytics>();
}

GameAnalyticsService& Analytics::Game() {
  return *InstalledGame();
}

EngineAnalyticsService& Analytics::Engine() {
  return *InstalledEngine();
}

}  // namespace Platform
