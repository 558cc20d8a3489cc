#include "platform/sdk/Analytics.h"

namespace Platform {

namespace {

class NullGameAnalytics final : public GameAnalyticsService {
 public:
  void Initialize() override {}
  void AddDesignEvent(const std::string&, const AnalyticsData&) override {}
  void AddProgressionEvent(EProgressionStatus, const std::string&) override {}
};

class NullEngineAnalytics final : public EngineAnalyticsService {
 public:
  void CustomEvent(const std::string&, const AnalyticsData&) override {}
  void TutorialStart() override {}
  void LevelStart(const std::string&) override {}
};

// Never destroyed: the game's statics may still report at exit.
std::shared_ptr<GameAnalyticsService>& InstalledGame() {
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
    case EProgressionStatus::Undefined:
      break;
  }
  return "Undefined";
}

void Analytics::InstallGame(std::shared_ptr<GameAnalyticsService> service) {
  InstalledGame() = service != nullptr ? std::move(service) : std::make_shared<NullGameAnalytics>();
}

void Analytics::InstallEngine(std::shared_ptr<EngineAnalyticsService> service) {
  InstalledEngine() = service != nullptr ? std::move(service) : std::make_shared<NullEngineAnalytics>();
}

GameAnalyticsService& Analytics::Game() {
  return *InstalledGame();
}

EngineAnalyticsService& Analytics::Engine() {
  return *InstalledEngine();
}

}  // namespace Platform
