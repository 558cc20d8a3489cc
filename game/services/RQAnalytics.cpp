/*
 * Forwards game events to two services: the engine's analytics, which gets every report once the
 * class is initialised, and the game-analytics SDK, which joins in only if its scene object was
 * found at start. Each report first goes through Logged, which writes the log line and tells
 * whether sending may go on. Shared helpers then send level and ad reports to both services. Two
 * class-wide flags hold the state, and Initialize must run first, as earlier reports are logged
 * but not sent.
 */
#include "game/services/RQAnalytics.h"

#include "game/data/MainServices.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Analytics.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

using Platform::EProgressionStatus;
using RQTools::RQLog;
using RQTools::Value;

namespace {

// Two flags are needed because the class can be initialised while the game-analytics SDK is
// absent.
struct AnalyticsState {
  bool gaInitialized = false;  // s_GAInitialized
  bool initialized = false;    // s_Initialized
};

AnalyticsState& State() {
  return RQTools::ClassState<AnalyticsState, &RQAnalytics::ResetState>();
}

// The game-analytics SDK when it was started, else null; the caller has checked the initialisation.
Platform::GameAnalyticsService* Game() {
  // Callers test the result for null, which makes the SDK optional in each report while the engine
  // call beside it is still made.
  return State().gaInitialized ? &Platform::Analytics::Game() : nullptr;
}

Platform::EngineAnalyticsService& Engine() {
  return Platform::Analytics::Engine();
}

// Sends one custom event to both services; the caller has checked that the class is initialised.
void SendCustom(const std::string& eventName, const Platform::AnalyticsData& data) {
  if (auto* game = Game()) game->AddDesignEvent(eventName, data);
  Engine().CustomEvent(eventName, data);
}

// The level operations' custom event: prefix + game mode, unless the mode is empty.
void ModeEvent(std::string_view prefix, const std::string& gameMode) {
  // Goes through the public Custom, so a mode event writes its own log line. Prefix "Start_" with
  // mode "Hard" sends "Start_Hard"; an empty mode sends nothing, which avoids a bare "Start_".
  if (!gameMode.empty()) RQAnalytics::Custom(std::string(prefix) + gameMode);
}

// The line, then whether the reports go out.
bool Logged(std::initializer_list<Value> items) {
  // The line is written before the flag is read, so reports made too early still show up in the
  // log.
  RQLog::LB(RQAnalytics::c_Tag, items);
  return State().initialized;
}

// One level report by name: the SDK's progression, then the engine's event, then the mode's event.
void LevelByName(std::string_view operation, EProgressionStatus status, const std::string& lvlName,
                 void (Platform::EngineAnalyticsService::*engine)(const std::string&), std::string_view prefix,
                 const std::string& gameMode) {
  // Example: LevelFail("Cave", "Hard") sends progression Fail for "Cave", the engine's
  // LevelFail("Cave") and the custom event "Fail_Hard". The member pointer picks the engine's
  // operation, and its parameter type selects the overload that takes a name.
  if (!Logged({Value(operation), Value(lvlName)})) return;
  if (auto* game = Game()) game->AddProgressionEvent(status, lvlName);
  (Engine().*engine)(lvlName);
  ModeEvent(prefix, gameMode);
}

// The same by index, the engine's event with `data`.
void LevelByIndex(std::string_view operation, EProgressionStatus status, int lvlIdx,
                  void (Platform::EngineAnalyticsService::*engine)(int, const Platform::AnalyticsData&),
                  const Platform::AnalyticsData& data, std::string_view prefix, const std::string& gameMode) {
  if (!Logged({Value(operation), Value(lvlIdx)})) return;
  // The SDK's progression takes text, so index 7 is sent as "7", while the engine receives the
  // number itself.
  if (auto* game = Game()) game->AddProgressionEvent(status, std::to_string(lvlIdx));
  (Engine().*engine)(lvlIdx, data);
  ModeEvent(prefix, gameMode);
}

void AdEvent(std::string_view operation, Platform::EAdAction action,
             void (Platform::EngineAnalyticsService::*engine)(bool, const std::string&, const Platform::AnalyticsData&),
             bool rewarded, const std::string& context, const std::string& network) {
  if (!Logged({Value(operation), Value(rewarded), Value("Context"), Value(context)})) return;
  // An ad without reward is reported as plain Video. The SDK receives the context as its own
  // argument, the engine as the "Context" entry of the data.
  if (auto* game = Game())
    game->AddAdEvent(action, rewarded ? Platform::EAdType::RewardedVideo : Platform::EAdType::Video, network, context);
  (Engine().*engine)(rewarded, network, {{"Context", context}});
}

}  // namespace

void RQAnalytics::Initialize() {
  RQObject::Initialize();
  AnalyticsState& state = State();
  // A second component leaves the flags alone and returns, so the SDK is not started twice and the
  // start events are not sent again.
  if (state.initialized) {
    RQLog::Log(RQTools::LogCategory::c_Error,
               "RQAnalytics is already initialized, do not create more than one RQAds class");
    return;
  }
  // The scene object decides whether the SDK is used. Without it gaInitialized stays false and
  // reports reach the engine service alone.
  if (Platform::Scene::Find(c_GameAnalyticsObject)) {
    Platform::Analytics::Game().Initialize();
    state.gaInitialized = true;
  }
  // Must be set before the two Custom calls below, which would otherwise be logged but not sent.
  state.initialized = true;
  Custom("Revision", "Revision", std::string(c_Revision));
  Custom("Market", "Market", RQTools::EnumName(MainServices::Market()));
}

void RQAnalytics::Custom(const std::string& eventName, const std::string& key, const std::string& value) {
  // The single key and value travel as the event's data; the overload without them sends empty
  // data.
  if (!Logged({Value("Custom"), Value(eventName)})) return;
  SendCustom(eventName, {{key, value}});
}

void RQAnalytics::Custom(const std::string& eventName) {
  if (!Logged({Value("Custom"), Value(eventName)})) return;
  SendCustom(eventName, {});
}

void RQAnalytics::TutorialStart() {
  if (!Logged({Value("TutorialStart")})) return;
  // The tutorial is reported to the SDK as a level named "Tutorial", while the engine has
  // operations of its own for it.
  if (auto* game = Game()) game->AddProgressionEvent(EProgressionStatus::Start, "Tutorial");
  Engine().TutorialStart();
}

void RQAnalytics::TutorialComplete() {
  if (!Logged({Value("TutorialComplete")})) return;
  if (auto* game = Game()) game->AddProgressionEvent(EProgressionStatus::Complete, "Tutorial");
  Engine().TutorialComplete();
}

void RQAnalytics::LevelStart(const std::string& lvlName, const std::string& gameMode) {
  LevelByName("LevelStart", EProgressionStatus::Start, lvlName, &Platform::EngineAnalyticsService::LevelStart,
              "Start_", gameMode);
}

void RQAnalytics::LevelComplete(const std::string& lvlName, const std::string& gameMode) {
  LevelByName("LevelComplete", EProgressionStatus::Complete, lvlName,
              &Platform::EngineAnalyticsService::LevelComplete, "Complete_", gameMode);
}

void RQAnalytics::LevelFail(const std::string& lvlName, const std::string& gameMode) {
  LevelByName("LevelFail", EProgressionStatus::Fail, lvlName, &Platform::EngineAnalyticsService::LevelFail, "Fail_",
              gameMode);
}

void RQAnalytics::LevelQuit(const std::string& lvlName, const std::string& gameMode) {
  // A quit is sent to the SDK with status Undefined; the engine's LevelQuit and the "Quit_" event
  // name it plainly.
  LevelByName("LevelQuit", EProgressionStatus::Undefined, lvlName, &Platform::EngineAnalyticsService::LevelQuit,
              "Quit_", gameMode);
}

// Written out instead of using LevelByIndex because of the extra skin event. LevelStart(3, "Red",
// "Hard") sends the SDK progression "3" and design event "LevelStart:Red", the engine
// LevelStart(3) with Skin "Red", and then "Start_Hard" to both.
void RQAnalytics::LevelStart(int lvlIdx, const std::string& skin, const std::string& gameMode) {
  if (!Logged({Value("LevelStart"), Value(lvlIdx)})) return;
  if (auto* game = Game()) {
    game->AddProgressionEvent(EProgressionStatus::Start, std::to_string(lvlIdx));
    // An empty skin gets no design event, since the name would end in a bare colon; the engine
    // still receives the empty Skin value.
    if (!skin.empty()) game->AddDesignEvent("LevelStart:" + skin, {});
  }
  Engine().LevelStart(lvlIdx, {{"Skin", skin}});
  ModeEvent("Start_", gameMode);
}

void RQAnalytics::LevelComplete(int lvlIdx, const std::string& gameMode) {
  LevelByIndex("LevelComplete", EProgressionStatus::Complete, lvlIdx, &Platform::EngineAnalyticsService::LevelComplete,
               {}, "Complete_", gameMode);
}

void RQAnalytics::LevelFail(int lvlIdx, const std::string& gameMode) {
  LevelByIndex("LevelFail", EProgressionStatus::Fail, lvlIdx, &Platform::EngineAnalyticsService::LevelFail, {},
               "Fail_", gameMode);
}

void RQAnalytics::LevelQuit(int lvlIdx, const std::string& gameMode) {
  LevelByIndex("LevelQuit", EProgressionStatus::Undefined, lvlIdx, &Platform::EngineAnalyticsService::LevelQuit, {},
               "Quit_", gameMode);
}

void RQAnalytics::AdStart(bool rewarded, const std::string& context, const std::string& network) {
  AdEvent("AdStart", Platform::EAdAction::Show, &Platform::EngineAnalyticsService::AdStart, rewarded, context,
          network);
}

void RQAnalytics::AdSkip(bool rewarded, const std::string& context, const std::string& network) {
  AdEvent("AdSkip", Platform::EAdAction::Clicked, &Platform::EngineAnalyticsService::AdSkip, rewarded, context,
          network);
}

void RQAnalytics::AdComplete(bool rewarded, const std::string& context, const std::string& network) {
  AdEvent("AdComplete", Platform::EAdAction::RewardReceived, &Platform::EngineAnalyticsService::AdComplete, rewarded,
          context, network);
}

// Each upgrade is counted per level and per skin and level. For skin "Red" at level 4 the SDK gets
// "SkinUpgrade:4" and "PerSkinUpgrade:Red:4", with the values inside the names; the engine gets
// fixed names with the values as data.
void RQAnalytics::SkinUpgrade(const std::string& skin, int lvlIdx) {
  if (!Logged({Value("SkinUpgrade"), Value(skin), Value("lvlIdx"), Value(lvlIdx)})) return;
  const std::string index = std::to_string(lvlIdx);
  if (auto* game = Game()) {
    game->AddDesignEvent("SkinUpgrade:" + index, {});
    game->AddDesignEvent("PerSkinUpgrade:" + skin + ":" + index, {});
  }
  Engine().CustomEvent("SkinUpgrade", {{"lvlIdx", index}});
  Engine().CustomEvent("PerSkinUpgrade", {{"Skin", skin}, {"lvlIdx", index}});
}

void RQAnalytics::OnNoThanks() {
  if (!Logged({Value("OnNoThanks")})) return;
  if (auto* game = Game()) game->AddDesignEvent("NoThanks", {});
  Engine().CustomEvent("NoThanks", {});
}

bool RQAnalytics::IsInitialized() {
  return State().initialized;
}

bool RQAnalytics::IsGAInitialized() {
  return State().gaInitialized;
}

void RQAnalytics::ResetState() {
  // Clears this class's flags only, so a following Initialize runs in full and sends its start
  // events again.
  State() = AnalyticsState{};
}

}  // namespace DEZuri
