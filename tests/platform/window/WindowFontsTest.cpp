#include "platform/window/WindowFonts.h"

#include <gtest/gtest.h>

namespace Platform::Window {
namespace {

TEST(WindowFontsTest, MeasuresWithTheFontAndGrowsWithTheSize) {
  const WindowFonts fonts;
  ASSERT_TRUE(fonts.Available());
  const float narrow = fonts.MeasureLineWidth("iiii", "", 20.0f);
  const float wide = fonts.MeasureLineWidth("WWWW", "", 20.0f);
  // A real font: the same count of characters measures apart, unlike the fontless rule.
  EXPECT_GT(wide, narrow * 1.5f);
  EXPECT_GT(fonts.MeasureLineWidth("WWWW", "", 40.0f), wide * 1.8f);
  EXPECT_GT(fonts.MeasureLineWidth("WWWW", "Bold", 20.0f), wide);
  EXPECT_EQ(fonts.MeasureLineWidth("", "", 20.0f), 0.0f);
  EXPECT_GE(fonts.LineHeight("", 20.0f), 20.0f);
}

}  // namespace
}  // namespace Platform::Window
