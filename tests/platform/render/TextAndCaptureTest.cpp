// The text measure of a backend without fonts (widest line, lines times the size, characters not bytes,
// sizes that measure nothing) and screen capture recorded by name.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "platform/render/ScreenCapture.h"
#include "platform/render/TextMetric.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::TextMetric;
using Platform::TextStyle;
using ::testing::ElementsAre;

class TextAndCaptureTest : public PlatformTest {};

struct MeasureCase {
  const char* text;
  float size;
  float width;
  float height;
};

TEST_F(TextAndCaptureTest, TextIsHalfTheSizePerCharacterAndTheSizePerLine) {
  const MeasureCase cases[] = {
      {"", 20.0f, 0.0f, 20.0f},
      {"abcd", 20.0f, 40.0f, 20.0f},
      {"ab\nabcdef\nabc", 10.0f, 30.0f, 30.0f},  // the widest line, three lines
      {"\u00e9t\u00e9", 10.0f, 15.0f, 10.0f},    // characters, not bytes
      {"\u0628\u0628 \u2302", 8.0f, 16.0f, 8.0f},
      {"a\n", 10.0f, 5.0f, 20.0f},  // a trailing line break starts an empty line
  };
  for (const MeasureCase& c : cases) {
    const TextStyle style{"Arial", c.size};
    EXPECT_FLOAT_EQ(TextMetric::Width(c.text, style), c.width) << c.text;
    EXPECT_FLOAT_EQ(TextMetric::Height(c.text, style), c.height) << c.text;
  }
}

TEST_F(TextAndCaptureTest, SizesThatAreNotFiniteAndPositiveMeasureNothing) {
  for (float size : {0.0f, -4.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    EXPECT_EQ(TextMetric::Width("abc", {"", size}), 0.0f);
    EXPECT_EQ(TextMetric::Height("abc", {"", size}), 0.0f);
  }
}

TEST_F(TextAndCaptureTest, ScreenshotsAreRecordedByNameInOrderUntilReset) {
  Platform::ScreenCapture::CaptureScreenshot("2024_03_05_Shots_007.png");
  Platform::ScreenCapture::CaptureScreenshot("b.png");
  EXPECT_THAT(Platform::Headless::Screenshots(), ElementsAre("2024_03_05_Shots_007.png", "b.png"));
  Platform::Headless::Reset();
  EXPECT_TRUE(Platform::Headless::Screenshots().empty());
}

TEST_F(TextAndCaptureTest, AnEmptyFileNameIsRefused) {
  Platform::ScreenCapture::CaptureScreenshot("");
  EXPECT_TRUE(Platform::Headless::Screenshots().empty());
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace PlatformTests
