#include "platform/headless/HeadlessAnalytics.h"

namespace Platform::Headless {

namespace {

std::string WithFields(std::string text, const AnalyticsData& fields) {
  for (const AnalyticsField& field : fields) {
    text += ' ';
    text += field.Key;
    text += '=';
    text += field.Value;
  }
  return text;
}

}  // namespace

void HeadlessGameAnalytics::Initialize() {
  m_Calls.emplace_back("Initialize");
}

void HeadlessGameAnalytics::AddDesignEvent(const std::string& eventName, const AnalyticsData& fields) {
  m_Calls.push_back(WithFields("Design " + eventName, fields));
}

void HeadlessGameAnalytics::AddProgressionEvent(EProgressionStatus status, const std::string& progression) {
  m_Calls.push_back("Progression " + std::string(ProgressionStatusName(status)) + " " + progression);
}

void HeadlessEngineAnalytics::CustomEvent(const std::string& eventName, const AnalyticsData& data) {
  m_Calls.push_back(WithFields("Custom " + eventName, data));
}

void HeadlessEngineAnalytics::TutorialStart() {
  m_Calls.emplace_back("TutorialStart");
}

void HeadlessEngineAnalytics::LevelStart(const std::string& levelName) {
  m_Calls.push_back("LevelStart " + levelName);
}

}  // namespace Platform::Headless
