// The application object's static facts: the screen ratio of the scalable interface.

#include <gtest/gtest.h>

#include <vector>

#include "game/app/Main.h"
#include "platform/headless/Headless.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using MainTest = RQTest::FreshProcessTest;

TEST_F(MainTest, ScreenSizeRatioIsWidthOverHeightClampedToOneAndTwo) {
  struct Case {
    int width;
    int height;
    float ratio;
  };
  // 1000 x 2500 gives 0.4, which is raised to 1; 2500 x 1000 gives 2.5, which is lowered to 2;
  // 1920 x 1080 gives about 1.778, which lies between the limits and is kept. The square screens
  // sit exactly on the lower limit.
  const std::vector<Case> cases = {{1000, 2500, 1.0f}, {2500, 1000, 2.0f},  {1920, 1080, 1920.0f / 1080.0f},
                                   {1080, 1080, 1.0f}, {4000, 1000, 2.0f},  {1, 1, 1.0f}};
  for (const Case& c : cases) {
    Platform::Headless::SetScreen(c.width, c.height);
    EXPECT_FLOAT_EQ(DEZuri::Main::ScreenSizeRatio(), c.ratio) << c.width << " x " << c.height;
  }
  Platform::Headless::SetScreen(1920, 1080);
  EXPECT_NEAR(DEZuri::Main::ScreenSizeRatio(), 1.778f, 0.001f);
}

}  // namespace
