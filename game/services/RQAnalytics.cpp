#include "game/services/RQAnalytics.h"

#include "game/data/MainServices.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Analytics.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

using RQTools::RQLog;
using RQTools::Value;

namespace {

struct AnalyticsState {
  bool gaInitialized = false;  // s_GAInitialized
  bool initialized = false;    // s_Initialized
};

AnalyticsState& State() {
  return RQTools::ClassState<AnalyticsState, &RQAnalytics::ResetState>();
}

// Sends one custom event to both services; the caller has checked that the class is initialised.
void SendCustom(const std::string& eventName, const Platform::AnalyticsData& data) {
  if (State().gaInitialized) Platform::Analytics::Game().AddDesignEvent(eventName, data);
  Platform::Analytics::Engine().CustomEvent(eventName, data);
}

}  // namespace

void RQAnalytics::Initialize() {
  RQObject::Initialize();
  AnalyticsState& state = State();
  if (state.initialized) {
    RQLog::Log(RQTools::LogCategory::c_Error,
               "RQAnalytics is already initialized, do not create more than one RQAds class");
    return;
  }
  if (Platform::Scene::Find(c_GameAnalyticsObject)) {
    Platform::Analytics::Game().Initialize();
    state.gaInitialized = true;
  }
  state.initialized = true;
  Custom("Revision", "Revision", std::string(c_Revision));
  Custom("Market", "Market", RQTools::EnumName(MainServices::Market()));
}

void RQAnalytics::Custom(const std::string& eventName, const std::string& key, const std::string& value) {
  RQLog::LB(c_Tag, {Value("Custom"), Value(eventName)});
  if (!State().initialized) return;
  SendCustom(eventName, {{key, value}});
}

void RQAnalytics::Custom(const std::string& eventName) {
  RQLog::LB(c_Tag, {Value("Custom"), Value(eventName)});
  if (!State().initialized) return;
  SendCustom(eventName, {});
}

void RQAnalytics::TutorialStart() {
  RQLog::LB(c_Tag, {Value("TutorialStart")});
  if (!State().initialized) return;
  if (State().gaInitialized)
    Platform::Analytics::Game().AddProgressionEvent(Platform::EProgressionStatus::Start, "Tutorial");
  Platform::Analytics::Engine().TutorialStart();
}

void RQAnalytics::LevelStart(const std::string& lvlName, const std::string& gameMode) {
  RQLog::LB(c_Tag, {Value("LevelStart"), Value(lvlName)});
  if (!State().initialized) return;
  if (State().gaInitialized)
    Platform::Analytics::Game().AddProgressionEvent(Platform::EProgressionStatus::Start, lvlName);
  Platform::Analytics::Engine().LevelStart(lvlName);
  if (!gameMode.empty()) Custom("Start_" + gameMode);
}

bool RQAnalytics::IsInitialized() {
  return State().initialized;
}

bool RQAnalytics::IsGAInitialized() {
  return State().gaInitialized;
}

void RQAnalytics::ResetState() {
  State() = AnalyticsState{};
}

}  // namespace DEZuri
