// The frame-rate governor: the rate applied at its start by the performance level and the display's
// refresh rate, SetupPerfs after a new level, and the Adaptative level frame by frame (touches and
// their half second, a need signalled, the declaration that a frame does not need it).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "game/camera/AdaptativePerfComp.h"
#include "game/camera/CameraController.h"
#include "game/data/MainSave.h"
#include "platform/device/FrameRate.h"
#include "platform/headless/Headless.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/frame/input/Durazad.h"

namespace Platform {

inline void PrintTo(const FrameRateChange& change, std::ostream* out) {
  *out << FrameRate::SettingName(change.Setting) << " " << change.Value;
}

}  // namespace Platform

namespace {

using DEZuri::AdaptativePerfComp;
using DEZuri::EBattery;
using DEZuri::MainSave;
using Platform::EFrameRateSetting;
using Platform::FrameRateChange;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

constexpr float c_Frame = 0.125f;  // exact in binary: 0.5 s is four frames

// The application object's stand-in: the governor among its components.
class Host : public RQTools::RQBehaviour {
 protected:
  void OnWake() override {
    RQBehaviour::OnWake();
    ComponentContainer().AddRQComponent<AdaptativePerfComp>();
  }
};

std::vector<FrameRateChange> Rate(int vsync, int framerate) {
  return {{EFrameRateSetting::VSyncCount, vsync}, {EFrameRateSetting::TargetFrameRate, framerate}};
}

class AdaptativePerfCompTest : public RQTest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterInput();
  }
  // The input layer, whose touch count the governor reads (tests set the count themselves).
  static void RegisterInput() {
    RQTools::SingletonConstructor::SetBuiltInCreators(
        {{RQTools::Type::Of<RQTools::Durazad>(), &RQTools::Durazad::CreateInstance}});
  }
  // The settings save at `battery` (outside the kiosk mode), then the governor.
  void Start(EBattery battery) {
    AddLauncher();
    Platform::Scene::CreateObject("MainSave")->AddScript<MainSave>();
    MainSave::SetBattery(battery);
    Platform::Scene::CreateObject("Main")->AddScript<Host>();
  }
  std::vector<FrameRateChange> NewChanges() {
    const std::vector<FrameRateChange> all = Headless::FrameRateChanges();
    std::vector<FrameRateChange> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_Seen), all.end());
    m_Seen = all.size();
    return fresh;
  }
  static void Frame(int touches = 0) {
    RQTools::Durazad::SetTouchCount(touches);
    Headless::Step(1, c_Frame);
  }

  std::size_t m_Seen = 0;
};

TEST_F(AdaptativePerfCompTest, ItsStartAppliesTheLevelAtTheDisplaysRefreshRate) {
  struct Case {
    EBattery battery;
    int refresh;
    std::vector<FrameRateChange> applied;
  };
  const std::vector<Case> cases = {{EBattery::HighPerf, 60, Rate(1, 60)},  {EBattery::LowPerf, 60, Rate(2, 30)},
                                   {EBattery::Adaptative, 60, Rate(2, 30)}, {EBattery::HighPerf, 120, Rate(1, 120)},
                                   {EBattery::LowPerf, 120, Rate(2, 60)},   {EBattery::LowPerf, 75, Rate(2, 37)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(RQTools::EnumName(c.battery) + " at " + std::to_string(c.refresh));
    ResetEverything();
    DEZuri::GameScriptTypes::Register();
    RegisterInput();
    Headless::SetScreenRefreshRate(c.refresh);
    Start(c.battery);
    m_Seen = 0;
    EXPECT_EQ(NewChanges(), c.applied);
  }
}

TEST_F(AdaptativePerfCompTest, TheKioskModeRunsAtTheFullRate) {
  AddLauncher(true);
  Platform::Scene::CreateObject("Main")->AddScript<Host>();
  EXPECT_EQ(NewChanges(), Rate(1, 60));
  Frame(1);
  EXPECT_THAT(NewChanges(), IsEmpty());  // not the Adaptative level: nothing changes
}

TEST_F(AdaptativePerfCompTest, SetupPerfsAppliesANewLevelAtOnce) {
  Start(EBattery::LowPerf);
  NewChanges();
  MainSave::SetBattery(EBattery::HighPerf);
  AdaptativePerfComp::SetupPerfs(true);
  EXPECT_EQ(NewChanges(), Rate(1, 60));
  MainSave::SetBattery(EBattery::LowPerf);
  AdaptativePerfComp::SetupPerfs(true);
  EXPECT_EQ(NewChanges(), Rate(2, 30));
  AdaptativePerfComp::SetupPerfs(false);  // the need in force is applied again
  EXPECT_EQ(NewChanges(), Rate(2, 30));
}

TEST_F(AdaptativePerfCompTest, AdaptativeTouchesKeepTheFullRateHalfASecondAfterTheLastTouchFrame) {
  Start(EBattery::Adaptative);
  NewChanges();
  Frame(0);
  EXPECT_THAT(NewChanges(), IsEmpty());  // idle: half rate
  Frame(1);
  EXPECT_EQ(NewChanges(), Rate(1, 60));
  EXPECT_TRUE(AdaptativePerfComp::CurrentPerfNeed());
  for (int i = 0; i < 3; ++i) {
    Frame(0);  // 0.375 s, 0.25 s and 0.125 s left
    EXPECT_THAT(NewChanges(), IsEmpty()) << i;
  }
  Frame(0);
  EXPECT_EQ(NewChanges(), Rate(2, 30));
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(AdaptativePerfCompTest, AdaptativeACameraGlideKeepsTheFullRateForItsWholeDuration) {
  Start(EBattery::Adaptative);
  const Platform::ObjectRef camera = Platform::Scene::CreateObject("MainCamera");
  camera->AddScript<Platform::Camera>()->SetOrthographic(true);
  camera->AddScript<DEZuri::CameraController>();
  Frame(0);
  NewChanges();
  ASSERT_TRUE(DEZuri::CameraController::MoveTo({10, 0, 0}, -1.0f, nullptr, 1.0f, false, nullptr));
  Frame(0);
  EXPECT_EQ(NewChanges(), Rate(1, 60));
  for (int i = 0; i < 6; ++i) {
    Frame(0);  // each glide step asks for the full rate
    EXPECT_THAT(NewChanges(), IsEmpty()) << i;
    EXPECT_TRUE(AdaptativePerfComp::CurrentPerfNeed());
  }
  ASSERT_TRUE(DEZuri::CameraController::IsMoving());
  Frame(0);
  Frame(0);
  EXPECT_FALSE(DEZuri::CameraController::IsMoving());
  Frame(0);
  EXPECT_THAT(NewChanges(), IsEmpty()) << "the last step's signal decides this frame";
  Frame(0);
  EXPECT_EQ(NewChanges(), Rate(2, 30));
}

TEST_F(AdaptativePerfCompTest, ANeedSignalledAfterTheUpdateDecidesAtTheNextAndTheDeclarationWins) {
  Start(EBattery::Adaptative);
  NewChanges();
  AdaptativePerfComp::NeedPerfs();
  Frame(0);
  EXPECT_EQ(NewChanges(), Rate(1, 60));
  Frame(0);
  EXPECT_EQ(NewChanges(), Rate(2, 30));  // the signal was cleared

  AdaptativePerfComp::NeedPerfs();
  AdaptativePerfComp::DontNeedPerfs();
  Frame(1);  // a touch, but a pop-up covers the play
  EXPECT_THAT(NewChanges(), IsEmpty());
  EXPECT_FALSE(AdaptativePerfComp::CurrentPerfNeed());
}

}  // namespace
