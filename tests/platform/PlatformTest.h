#pragma once
// Shared test support: a fixture that starts every test from a fresh engine, and Probe, a script that
// records each callback it receives in a shared log and can run an action inside any of them.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/Console.h"
#include "platform/headless/Headless.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Script.h"

namespace Platform {

// Handles print as their id in failed expectations.
template <class T>
void PrintTo(const Ref<T>& ref, std::ostream* out) {
  *out << "Ref#" << ref.Id() << (ref ? "" : " (gone)");
}

}  // namespace Platform

namespace PlatformTests {

enum class ECall {
  Wake,
  Begin,
  Frame,
  PhysicsStep,
  LateFrame,
  GUI,
  DrawGizmos,
  Activated,
  Deactivated,
  Removed,
  AppPause,
  AppFocus,
  AppQuit,
};
constexpr std::size_t c_CallCount = static_cast<std::size_t>(ECall::AppQuit) + 1;

std::string_view CallName(ECall call);

// "Tag:Call", e.g. "A:Frame", which reads well in a failed expectation.
using CallLog = std::vector<std::string>;

class Probe : public Platform::Script {
 public:
  using Action = std::function<void(Probe&)>;
  using Actions = std::vector<std::pair<ECall, Action>>;

  Probe(CallLog& log, std::string tag, Actions actions = {});

  const std::string& Tag() const noexcept { return m_Tag; }
  // Sets the action run after the call is recorded; replaces an earlier one for the same call.
  void On(ECall call, Action action);
  // The last values the application events carried.
  bool LastPaused() const noexcept { return m_LastPaused; }
  bool LastFocused() const noexcept { return m_LastFocused; }
  // Writes to the script's own memory, so that a use after free shows under the sanitizer.
  void Touch() { m_Touches += 1; }

 protected:
  void OnWake() override { Record(ECall::Wake); }
  void OnBegin() override { Record(ECall::Begin); }
  void OnFrame() override { Record(ECall::Frame); }
  void OnPhysicsStep() override { Record(ECall::PhysicsStep); }
  void OnLateFrame() override { Record(ECall::LateFrame); }
  void OnGUI() override { Record(ECall::GUI); }
  void OnDrawGizmos() override { Record(ECall::DrawGizmos); }
  void OnActivated() override { Record(ECall::Activated); }
  void OnDeactivated() override { Record(ECall::Deactivated); }
  void OnRemoved() override { Record(ECall::Removed); }
  void OnAppPause(bool paused) override {
    m_LastPaused = paused;
    Record(ECall::AppPause);
  }
  void OnAppFocus(bool focused) override {
    m_LastFocused = focused;
    Record(ECall::AppFocus);
  }
  void OnAppQuit() override { Record(ECall::AppQuit); }

 private:
  void Record(ECall call);

  CallLog& m_Log;
  std::string m_Tag;
  std::array<Action, c_CallCount> m_Actions;
  bool m_LastPaused = false;
  bool m_LastFocused = false;
  int m_Touches = 0;
};

// Names a parameterised case after its `Name` field.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.Name;
  }
};

// Every test starts, and leaves, a fresh engine.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Headless::KeepFrameRecords(true);
    Platform::Headless::Reset();
  }
  void TearDown() override { Platform::Headless::Reset(); }

  // A new root object holding one Probe.
  Platform::Ref<Probe> AddProbe(const std::string& tag, Platform::ObjectRef parent = {});

  // The log's lines whose call is one of `calls`, in order.
  CallLog Only(std::initializer_list<ECall> calls) const;

  CallLog m_Log;
};

// The console entries of one level.
std::vector<Platform::ConsoleEntry> EntriesAt(Platform::ELogLevel level);

}  // namespace PlatformTests
