#pragma once
// HeadlessGameAnalytics and HeadlessEngineAnalytics: the recording fakes of the two analytics
// services, installed by Headless::Reset for tests and the command-line run.
//
// Invariants: every call is recorded, in order, as one text: the call's name (Initialize, Design,
// Progression, Ad; Custom, TutorialStart, LevelQuit, AdSkip, ...) and then its arguments, separated by
// spaces: a level index as "#<n>", a bool as True or False, each field as key=value, a status, action
// or ad type by its name (Analytics.h). Nothing leaves the process.
// Ownership: Headless::GameAnalytics() and Headless::EngineAnalytics() hold the instances; Reset
// empties the records. Main thread only.
// Failures: none of their own.

#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace Platform::Headless {

class HeadlessGameAnalytics final : public GameAnalyticsService {
 public:
  void Initialize() override;
  void AddDesignEvent(const std::string& eventName, const AnalyticsData& fields) override;
  void AddProgressionEvent(EProgressionStatus status, const std::string& progression) override;
  void AddAdEvent(EAdAction action, EAdType type, const std::string& network, const std::string& placement) override;

  // --- Test side ------------------------------------------------------------------------------------
  const std::vector<std::string>& Calls() const noexcept { return m_Calls; }
  void Reset() { m_Calls.clear(); }

 private:
  std::vector<std::string> m_Calls;
};

class HeadlessEngineAnalytics final : public EngineAnalyticsService {
 public:
  void CustomEvent(const std::string& eventName, const AnalyticsData& data) override;
  void TutorialStart() override;
  void TutorialComplete() override;
  void LevelStart(const std::string& levelName) override;
  void LevelStart(int levelIndex, const AnalyticsData& data) override;
  void LevelComplete(const std::string& levelName) override;
  void LevelComplete(int levelIndex, const AnalyticsData& data) override;
  void LevelFail(const std::string& levelName) override;
  void LevelFail(int levelIndex, const AnalyticsData& data) override;
  void LevelQuit(const std::string& levelName) override;
  void LevelQuit(int levelIndex, const AnalyticsData& data) override;
  void AdStart(bool rewarded, const std::string& network, const AnalyticsData& data) override;
  void AdSkip(bool rewarded, const std::string& network, const AnalyticsData& data) override;
  void AdComplete(bool rewarded, const std::string& network, const AnalyticsData& data) override;

  // --- Test side ------------------------------------------------------------------------------------
  const std::vector<std::string>& Calls() const noexcept { return m_Calls; }
  void Reset() { m_Calls.clear(); }

 private:
  std::vector<std::string> m_Calls;
};

}  // namespace Platform::Headless
