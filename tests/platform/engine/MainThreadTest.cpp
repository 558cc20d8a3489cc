// The main-thread hand-over: work posted from any thread runs once, in order, on the main thread,
// right after the next frame's input latch; what a task throws is reported and the next runs; a reset
// drops what is left.

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/Input.h"
#include "platform/engine/MainThread.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::MainThread;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

using MainThreadTest = PlatformTest;

TEST_F(MainThreadTest, PostedWorkRunsInOrderRightAfterTheInputLatchBeforeAnyScript) {
  AddProbe("A");
  Headless::TouchDown(0, {10, 20});
  MainThread::Post([this] { m_Log.push_back("task1 touches=" + std::to_string(Platform::Input::TouchCount())); });
  MainThread::Post([this] { m_Log.push_back("task2"); });
  EXPECT_EQ(MainThread::PendingCount(), 2u);
  m_Log.clear();

  Headless::Step();
  // The touch of this frame is latched already; the scripts' passes come after.
  const CallLog firstFrame = m_Log;
  ASSERT_GE(firstFrame.size(), 3u);
  EXPECT_EQ(firstFrame[0], "task1 touches=1");
  EXPECT_EQ(firstFrame[1], "task2");
  EXPECT_EQ(firstFrame[2], "A:Begin");
  EXPECT_EQ(MainThread::PendingCount(), 0u);

  m_Log.clear();
  Headless::Step();
  EXPECT_THAT(m_Log, ::testing::Not(::testing::Contains(HasSubstr("task"))));
}

TEST_F(MainThreadTest, WorkPostedWhileTheHandOverRunsWaitsForTheNextFrame) {
  std::vector<std::string> ran;
  MainThread::Post([&ran] {
    ran.push_back("first");
    MainThread::Post([&ran] { ran.push_back("second"); });
  });
  Headless::Step();
  EXPECT_THAT(ran, ElementsAre("first"));
  Headless::Step();
  EXPECT_THAT(ran, ElementsAre("first", "second"));
}

TEST_F(MainThreadTest, WorkFromARealWorkerThreadRunsOnTheMainThreadInItsOrder) {
  std::vector<std::thread::id> threads;
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i)
      MainThread::Post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  worker.join();
  EXPECT_THAT(order, IsEmpty());  // nothing runs on the worker, nor before the frame
  Headless::Step();
  EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, 4));
  for (const std::thread::id id : threads)
    EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MainThreadTest, AThrowingTaskIsOneErrorEntryAndTheNextStillRuns) {
  bool nextRan = false;
  MainThread::Post([] { throw std::runtime_error("broken promise"); });
  MainThread::Post([&nextRan] { nextRan = true; });
  MainThread::Post({});  // an empty task is ignored
  Headless::Step();
  EXPECT_TRUE(nextRan);
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text, HasSubstr("A task handed to the main thread threw: broken promise\n"));
}

TEST_F(MainThreadTest, ResetDropsWhatIsLeftWithWhatItHolds) {
  auto held = std::make_shared<int>(0);
  bool ran = false;
  MainThread::Post([held, &ran] { ran = true; });
  Headless::Reset();
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(MainThread::PendingCount(), 0u);
  Headless::Step();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace PlatformTests
