#pragma once
// HeadlessGameAnalytics and HeadlessEngineAnalytics: the recording fakes of the two analytics
// services, installed by Headless::Reset for tests and the command-line run.
//
// Invariants: every call is recorded, in order, as one text: the call's short name (Initialize, Design,
// Progression; Custom, TutorialStart, LevelStart) and then its arguments, separated by spaces, each
// field as key=value and a progression status by its name (ProgressionStatusName). Nothing leaves the
// process.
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
  void LevelStart(const std::string& levelName) override;

  // --- Test side ------------------------------------------------------------------------------------
  const std::vector<std::string>& Calls() const noexcept { return m_Calls; }
  void Reset() { m_Calls.clear(); }

 private:
  std::vector<std::string> m_Calls;
};

}  // namespace Platform::Headless
