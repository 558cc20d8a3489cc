/*
 * Turns each analytics call into one line of text and appends it to the list of the service that
 * received it. The helpers build the shared shapes: fields at the end, a level index, or an ad
 * call with its rewarded flag. The two services keep separate lists, so the order between a call
 * to one and a call to the other is not recorded.
 */
#include "platform/headless/HeadlessAnalytics.h"

namespace Platform::Headless {

namespace {

// Appends the fields in the order given, without sorting or escaping: "Design shop" with
// item=sword and place=menu becomes "Design shop item=sword place=menu". With no fields the text
// comes back unchanged, with no trailing space.
std::string WithFields(std::string text, const AnalyticsData& fields) {
  for (const AnalyticsField& field : fields) {
    text += ' ';
    text += field.Key;
    text += '=';
    text += field.Value;
  }
  return text;
}

// The "#" tells an index from a name: index 3 gives "LevelStart #3", while a level named "3" gives
// "LevelStart 3".
std::string Indexed(const std::string& call, int levelIndex, const AnalyticsData& data) {
  return WithFields(call + " #" + std::to_string(levelIndex), data);
}

std::string AdCall(const std::string& call, bool rewarded, const std::string& network, const AnalyticsData& data) {
  // The parentheses make the choice happen before the joins, since + binds tighter than ?:. A
  // rewarded start on network "net" reads "AdStart True net", then its fields.
  return WithFields(call + (rewarded ? " True " : " False ") + network, data);
}

}  // namespace

// Nothing here depends on this call: events are recorded before it too, and a second call adds a
// second entry.
void HeadlessGameAnalytics::Initialize() {
  m_Calls.emplace_back("Initialize");
}

void HeadlessGameAnalytics::AddDesignEvent(const std::string& eventName, const AnalyticsData& fields) {
  m_Calls.push_back(WithFields("Design " + eventName, fields));
}

void HeadlessGameAnalytics::AddProgressionEvent(EProgressionStatus status, const std::string& progression) {
  m_Calls.push_back("Progression " + std::string(ProgressionStatusName(status)) + " " + progression);
}

// The order of the words is fixed as action, type, network, placement. An empty network still
// keeps its separator, leaving two spaces before the placement.
void HeadlessGameAnalytics::AddAdEvent(EAdAction action, EAdType type, const std::string& network,
                                       const std::string& placement) {
  m_Calls.push_back("Ad " + std::string(AdActionName(action)) + " " + std::string(AdTypeName(type)) + " " + network +
                    " " + placement);
}

void HeadlessEngineAnalytics::CustomEvent(const std::string& eventName, const AnalyticsData& data) {
  m_Calls.push_back(WithFields("Custom " + eventName, data));
}

void HeadlessEngineAnalytics::TutorialStart() {
  m_Calls.emplace_back("TutorialStart");
}

void HeadlessEngineAnalytics::TutorialComplete() {
  m_Calls.emplace_back("TutorialComplete");
}

// The name is written as given, so a level named "#3" reads the same as index 3 without fields.
void HeadlessEngineAnalytics::LevelStart(const std::string& levelName) {
  m_Calls.push_back("LevelStart " + levelName);
}

void HeadlessEngineAnalytics::LevelStart(int levelIndex, const AnalyticsData& data) {
  m_Calls.push_back(Indexed("LevelStart", levelIndex, data));
}

void HeadlessEngineAnalytics::LevelComplete(const std::string& levelName) {
  m_Calls.push_back("LevelComplete " + levelName);
}

// No level state is kept: a completion without an earlier start is recorded like any other.
void HeadlessEngineAnalytics::LevelComplete(int levelIndex, const AnalyticsData& data) {
  m_Calls.push_back(Indexed("LevelComplete", levelIndex, data));
}

void HeadlessEngineAnalytics::LevelFail(const std::string& levelName) {
  m_Calls.push_back("LevelFail " + levelName);
}

void HeadlessEngineAnalytics::LevelFail(int levelIndex, const AnalyticsData& data) {
  m_Calls.push_back(Indexed("LevelFail", levelIndex, data));
}

void HeadlessEngineAnalytics::LevelQuit(const std::string& levelName) {
  m_Calls.push_back("LevelQuit " + levelName);
}

void HeadlessEngineAnalytics::LevelQuit(int levelIndex, const AnalyticsData& data) {
  m_Calls.push_back(Indexed("LevelQuit", levelIndex, data));
}

// The three ad calls differ in their first word alone; AdCall keeps their layout the same, so a
// change there alters all three.
void HeadlessEngineAnalytics::AdStart(bool rewarded, const std::string& network, const AnalyticsData& data) {
  m_Calls.push_back(AdCall("AdStart", rewarded, network, data));
}

void HeadlessEngineAnalytics::AdSkip(bool rewarded, const std::string& network, const AnalyticsData& data) {
  m_Calls.push_back(AdCall("AdSkip", rewarded, network, data));
}

void HeadlessEngineAnalytics::AdComplete(bool rewarded, const std::string& network, const AnalyticsData& data) {
  m_Calls.push_back(AdCall("AdComplete", rewarded, network, data));
}

}  // namespace Platform::Headless
