// Reset: every test may start like a fresh process.

#include <gmock/gmock.h>

#include "platform/device/Application.h"
#include "platform/device/Time.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Scene;
using Platform::SceneRegistry;
using Platform::Time;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Loads a headless engine with leftovers of many kinds (scenes, objects, clocks, editor and echo
// flags, a quit, console text), resets it and compares what remains with the boot state. A second
// test asks for the reset from inside a script's own callback and expects it to be turned down.
class ResetTest : public PlatformTest {};

TEST_F(ResetTest, ResetDropsEverythingWithoutCallbacksAndStartsOverAtBoot) {
  SceneRegistry::Register("Level", {});
  Scene::Load("Level");
  // Three frames of 0.1 s move the frame count and the clocks off zero, so the zeros expected
  // below can only come from the reset.
  Headless::Step(3, 0.1f);
  auto loaded = AddProbe("Loaded");
  auto kept = AddProbe("Kept");
  Scene::KeepAcrossLoads(kept->GameObject());
  ObjectRef doomed = Scene::CreateObject("Doomed");
  Scene::Destroy(doomed);
  // No step follows, so this load has not been carried out by a frame when the reset comes.
  Scene::Load("Level");
  Time::SetTimeScale(0.5f);
  Time::SetFixedDeltaTime(0.1f);
  Headless::SetEditor(true);
  Headless::SetConsoleEcho(true);
  Headless::Quit();
  Platform::Console::Write(Platform::ELogLevel::Plain, "before");
  ObjectRef survivor = Scene::CreateObject("AfterQuit");
  survivor->AddScript<Probe>(m_Log, "AfterQuit");
  // Creating and stepping the probes may have logged calls; clearing here leaves only what the
  // reset itself would trigger.
  m_Log.clear();

  Headless::Reset();
  EXPECT_THAT(m_Log, IsEmpty());  // no callback ran
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(kept);
  EXPECT_FALSE(survivor);
  EXPECT_EQ(Scene::ActiveSceneName(), Scene::c_BootSceneName);
  EXPECT_THAT(Scene::AllRootObjects(), IsEmpty());
  EXPECT_FALSE(Scene::IsLoadPending());
  EXPECT_THAT(SceneRegistry::Names(), IsEmpty());
  EXPECT_FALSE(Headless::HasQuit());
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::GameTime(), 0.0f);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 0.0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FixedDeltaTime(), Time::c_DefaultFixedDeltaTime);
  EXPECT_FALSE(Platform::Application::IsEditor());
  EXPECT_FALSE(Headless::Device().Echo());
  EXPECT_THAT(Headless::ConsoleEntries(), IsEmpty());

  // The fresh engine works as at start-up.
  auto fresh = AddProbe("Fresh");
  Headless::Step(1);
  EXPECT_TRUE(fresh->HasBegun());
}

TEST_F(ResetTest, AResetFromInsideACallbackIsRefused) {
  auto probe = AddProbe("A");
  // The probe still being alive and exactly one error entry show that the refused reset dropped
  // nothing.
  probe->On(ECall::Frame, [](Probe&) { Headless::Reset(); });
  Headless::Step(1);
  EXPECT_TRUE(probe);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace PlatformTests
