#include "toolkit/core/timing/RQShaker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/device/Time.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace {

using Platform::Vector3;
using RQTools::RQShaker;

class ShakeHost : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(Tests, ShakeHost)
};

constexpr float c_Frame = 0.001f;

// A shaker in the tree of a scene script, stepped a millisecond at a time; the offset's length is
// journalled every frame and every settling is timed on the game clock.
class RQShakerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    host = Platform::Scene::CreateObject("Host")->AddScript<ShakeHost>();
    shaker = host->ComponentContainer().AddRQComponent<RQShaker>();
    shaker->SetOnShakeEnd([this] { endTimes.push_back(Platform::Time::GameTime()); });
  }

  // Steps `seconds` of frames, journalling the offset after each.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / c_Frame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Platform::Headless::Step(1, c_Frame);
      lengths.push_back(Platform::Magnitude(shaker->Offset()));
    }
  }

  float LongestOffset() const {
    return lengths.empty() ? 0.0f : *std::max_element(lengths.begin(), lengths.end());
  }

  Platform::Ref<ShakeHost> host;
  std::shared_ptr<RQShaker> shaker;
  std::vector<float> lengths;
  std::vector<float> endTimes;
};

// The shake that Initialize starts has every point at rest: the offset never moves, and the settling
// step after its 1 s ends it 0.15 s later.
TEST_F(RQShakerTest, InitialShakeRestsThenSettles) {
  EXPECT_EQ(shaker->ComponentCount(), 2u);
  Run(2.0f);
  EXPECT_EQ(LongestOffset(), 0.0f);
  ASSERT_EQ(endTimes.size(), 1u);
  EXPECT_NEAR(endTimes[0], 1.15f, 0.005f);
}

TEST_F(RQShakerTest, ShakeStaysWithinTheAmplitudeAndSettlesAtZeroOnce) {
  shaker->Shake(0.5f, 1.0f);
  EXPECT_EQ(shaker->Amplitude(), 1.0f);
  Run(1.0f);
  EXPECT_LE(LongestOffset(), 1.0f + 1e-5f);
  EXPECT_NEAR(LongestOffset(), 1.0f, 1e-5f);  // each movement ends on the sphere itself
  ASSERT_EQ(endTimes.size(), 1u);
  // 0.5 s of shaking, at most one more movement of 0.02 s, then the 0.15 s return.
  EXPECT_GE(endTimes[0], 0.65f);
  EXPECT_LE(endTimes[0], 0.68f);
  EXPECT_EQ(shaker->Offset(), Vector3::Zero);
  EXPECT_TRUE(shaker->IsStopping());
}

// The offset keeps moving while the shake lasts: no stretch of 0.03 s stands still before the end.
TEST_F(RQShakerTest, OffsetJumpsThroughoutTheShake) {
  shaker->Shake(0.5f, 0.3f);
  std::vector<Vector3> offsets;
  for (int i = 0; i < 480; ++i) {
    Platform::Headless::Step(1, c_Frame);
    offsets.push_back(shaker->Offset());
  }
  for (std::size_t i = 30; i < offsets.size(); i += 30)
    EXPECT_NE(offsets[i], offsets[i - 30]) << "frame " << i;
  EXPECT_FALSE(shaker->IsStopping());
}

// A new shake restarts from the current destination: the earlier shake never settles on its own, and the
// new time and amplitude count from the call.
TEST_F(RQShakerTest, ShakeDuringAShakeRestartsIt) {
  shaker->Shake(0.5f, 1.0f);
  Run(0.3f);
  const float restartedAt = Platform::Time::GameTime();
  shaker->Shake(0.2f, 0.5f);
  Run(0.8f);
  EXPECT_LE(LongestOffset(), 1.0f + 1e-5f);
  ASSERT_EQ(endTimes.size(), 1u);
  EXPECT_GE(endTimes[0] - restartedAt, 0.35f - 0.002f);
  EXPECT_LE(endTimes[0] - restartedAt, 0.38f);
  EXPECT_EQ(shaker->Offset(), Vector3::Zero);
}

// OnShakeEnd is a one-shot handler: raised once, then dropped, so a later shake ends silently unless a
// new handler is set.
TEST_F(RQShakerTest, SettlingHandlerIsRaisedOnceThenDropped) {
  shaker->Shake(0.1f, 0.5f);
  Run(0.5f);
  ASSERT_EQ(endTimes.size(), 1u);
  EXPECT_FALSE(shaker->OnShakeEnd());

  shaker->Shake(0.1f, 0.5f);
  Run(0.5f);
  EXPECT_EQ(endTimes.size(), 1u);

  int again = 0;
  shaker->SetOnShakeEnd([&] { ++again; });
  shaker->Shake(0.1f, 0.5f);
  Run(0.5f);
  EXPECT_EQ(again, 1);
}

// A shake of no time goes straight to the settling movement.
TEST_F(RQShakerTest, ShakeOfNoTimeOnlySettles) {
  shaker->Shake(0.0f, 1.0f);
  EXPECT_TRUE(shaker->IsStopping());
  Run(0.3f);
  EXPECT_EQ(LongestOffset(), 0.0f);
  ASSERT_EQ(endTimes.size(), 1u);
  EXPECT_NEAR(endTimes[0], 0.15f, 0.003f);
}

TEST_F(RQShakerTest, ShutdownDuringAShakeRaisesNothing) {
  shaker->Shake(0.5f, 1.0f);
  Run(0.2f);
  host->ComponentContainer().RemoveRQComponent(shaker);
  EXPECT_EQ(shaker->ComponentCount(), 0u);
  Run(1.0f);
  EXPECT_TRUE(endTimes.empty());
}

TEST_F(RQShakerTest, PausedGameTimeHoldsTheShake) {
  shaker->Shake(0.5f, 1.0f);
  Platform::Headless::Step({2000, c_Frame, 0.0f});
  EXPECT_TRUE(endTimes.empty());
  EXPECT_FALSE(shaker->IsStopping());
}

}  // namespace
