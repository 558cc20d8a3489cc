/*
 * Runs push messaging as a chain of steps on the main thread. Initialize declares and loads the
 * topic save and starts the dependency check; a good check installs the notices and asks for
 * permission, and the answer raises the started flag and replays the stored managed topics to the
 * SDK. Topic choices pass through one private worker with two separate gates: the SDK is called
 * only after the start, the save is written only once prepared. A managed choice made between the
 * two is stored and reaches the SDK with the replay.
 */
#include "game/services/RQFirebase.h"

#include <string>
#include <utility>

#include "platform/engine/MainThread.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/save/SaveFile.h"

namespace DEZuri {

using Platform::MainThread;
using RQTools::RQLog;

namespace {

struct FirebaseState {
  const RQFirebase* instance = nullptr;  // s_Instance: compared, never followed
  bool initialized = false;              // s_Initialized: the messaging has started
  bool savePrepared = false;             // the save's keys are declared and it was loaded
  std::shared_ptr<RQTools::SaveFile> saveFile =
      std::make_shared<RQTools::SaveFile>(std::string(RQFirebase::c_SaveName), RQTools::SaveFile::EOutputMode::Json, 0);
};

FirebaseState& State() {
  // Kept: the save's destructor reaches the instance counter, which may be gone at exit.
  return RQTools::KeptClassState<FirebaseState, &RQFirebase::ResetState>();
}

const char* BoolText(bool b) {
  return b ? "True" : "False";
}

// Decides by number, not by place in the list: News (0) is below Count (1) and passes, while Count
// itself and Cheat (2) do not. A new topic numbered above Count therefore stays out of the loops
// below.
bool IsManaged(RQFirebase::ETopic topic) {
  return RQTools::EnumToUnderlying(topic) < RQTools::EnumToUnderlying(RQFirebase::ETopic::Count);
}

// The enum member's name serves both as the key in the save and as the topic sent to the SDK, so
// renaming a member leaves its stored choice behind and changes the subscription.
std::string TopicName(RQFirebase::ETopic topic) {
  return std::string(RQTools::EnumName(topic));
}

}  // namespace

void RQFirebase::Initialize() {
  RQObject::Initialize();
  FirebaseState& state = State();
  if (state.instance != nullptr) {
    SetRQActive(false);
    return;
  }
  state.instance = this;
  RQLog::Log(c_Tag, "RQFirebase.Initialize()", false);

  RQTools::SaveFile& save = *state.saveFile;
  for (const ETopic topic : RQTools::EnumMembers<ETopic>())
    if (IsManaged(topic)) save.AddPatternEntry(TopicName(topic), RQTools::Value(1));
  save.AddPatternEntry(TopicName(ETopic::Cheat), RQTools::Value(0));
  save.Initialize();
  // Must be set before the check can answer: OnPermissionRequested reads the choices through
  // IsTopicRegistered, which gives false while this is down, and News would then be unsubscribed
  // despite a stored 1.
  state.savePrepared = true;

  // The continuation may run on the SDK's worker thread after the component is gone: it holds nothing
  // and only hands the outcome to the main thread.
  Platform::PushMessaging::Current().CheckAndFixDependencies([](Platform::EDependencyStatus status) {
    MainThread::Post([status] { OnDependencyCheck(status); });
  });
}

void RQFirebase::OnDependencyCheck(Platform::EDependencyStatus status) {
  const std::string name(Platform::DependencyStatusName(status));
  if (status != Platform::EDependencyStatus::Available) {
    RQLog::Log(RQTools::LogCategory::c_Error,
               "RQFirebase.Initialize() failed - Could not resolve all Firebase dependencies: " + name, false);
    return;
  }
  RQLog::Log(c_Tag, "RQFirebase.Initialize() succeeded - task.Result: " + name, false);

  // The messaging start.
  Platform::PushMessagingService& sdk = Platform::PushMessaging::Current();
  sdk.SetTokenRegistrationOnInitEnabled(true);
  // The notices are set before the permission request. The task captures the message by value
  // because it runs after this callback has returned, when the reference may no longer be good.
  sdk.SetMessageReceived([](const Platform::PushMessage& message) {
    MainThread::Post([message] { OnMessageReceived(message); });
  });
  // The token itself is not handed on: nothing of it is kept.
  sdk.SetTokenReceived([](const std::string&) { MainThread::Post([] { OnTokenReceived(); }); });
  sdk.RequestPermission(
      [](bool isCompleted) { MainThread::Post([isCompleted] { OnPermissionRequested(isCompleted); }); });
}

void RQFirebase::OnPermissionRequested(bool isCompleted) {
  // Raised before the loop, because RegisterTopic skips the SDK while it is false. The value of
  // isCompleted is only logged and does not change the path.
  State().initialized = true;
  RQLog::Log(c_Tag, std::string("InitializeFirebaseMessaging() - IsCompleted: ") + BoolText(isCompleted));
  // Passes save as false because each value has just been read from the save. A stored 1 for News
  // subscribes, a stored 0 unsubscribes.
  for (const ETopic topic : RQTools::EnumMembers<ETopic>())
    if (IsManaged(topic)) RegisterTopic(TopicName(topic), IsTopicRegistered(topic), false);
}

void RQFirebase::OnMessageReceived(const Platform::PushMessage& message) {
  RQLog::Log(c_Tag, "Received a new message", false);
  if (message.Notification) {
    RQLog::Log(c_Tag, "title: " + message.Notification->Title, false);
    RQLog::Log(c_Tag, "body: " + message.Notification->Body, false);
  }
  if (!message.From.empty()) RQLog::Log(c_Tag, "from: " + message.From, false);
  if (message.Link) RQLog::Log(c_Tag, "link: " + *message.Link, false);
  if (message.Data.empty()) return;
  RQLog::Log(c_Tag, "data:", false);
  for (const auto& [key, value] : message.Data)
    RQLog::Log(c_Tag, "  " + key + ": " + value);
}

void RQFirebase::OnTokenReceived() {
  RQLog::Log(c_Tag, "Received Registration Token", false);
}

// Count stands for the whole managed set and is never sent as a topic itself; a single topic,
// Cheat included, goes straight to the worker.
void RQFirebase::RegisterTopic(bool b, ETopic topic) {
  if (topic != ETopic::Count) {
    RegisterTopic(TopicName(topic), b, true);
    return;
  }
  for (const ETopic managed : RQTools::EnumMembers<ETopic>())
    if (IsManaged(managed)) RegisterTopic(TopicName(managed), b, true);
}

// Neither gate blocks the other. Turning News off after the save is prepared but before the start
// makes no SDK call and writes 0; the replay then unsubscribes it.
void RQFirebase::RegisterTopic(const std::string& topic, bool b, bool save) {
  RQLog::Log(c_Tag, "RegisterTopic - topic: " + topic + " - b: " + BoolText(b) + " - save: " + BoolText(save), false);
  FirebaseState& state = State();
  if (state.initialized) {
    if (b)
      Platform::PushMessaging::Current().Subscribe(topic);
    else
      Platform::PushMessaging::Current().Unsubscribe(topic);
  }
  if (!save || !state.savePrepared) return;
  state.saveFile->SetValue(topic, RQTools::Value(b ? 1 : 0));
  state.saveFile->WriteSave();
}

bool RQFirebase::IsTopicRegistered(ETopic topic) {
  const FirebaseState& state = State();
  // Count is refused before the lookup because Initialize declares no entry for it.
  if (!state.savePrepared || topic == ETopic::Count) return false;
  return state.saveFile->GetValue<std::int32_t>(TopicName(topic)) != 0;
}

const std::shared_ptr<RQTools::SaveFile>& RQFirebase::SaveFile() {
  return State().saveFile;
}

bool RQFirebase::HasInstance() {
  return State().instance != nullptr;
}

bool RQFirebase::IsMessagingStarted() {
  return State().initialized;
}

void RQFirebase::ResetState() {
  // Also makes a new SaveFile. A caller that copied the pointer from SaveFile() keeps the old save
  // alive, apart from the one used here from now on.
  State() = FirebaseState{};
}

}  // namespace DEZuri
