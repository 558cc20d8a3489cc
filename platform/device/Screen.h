#pragma once
// Screen: the size, density, safe area and orientation of the device's screen, the orientations it may
// turn to by itself, and its sleep timeout.
//
// Invariants: the values come from the installed backend (Backend.h) as it latched them for the current
// frame, so one frame sees one screen; the headless backend lets tests set each of them (Headless.h).
// Screen points are pixels with the origin at the bottom left, x up to Width() and y up to Height().
// Defaults, those of a portrait phone: 1080 x 1920 pixels, 420 dpi, the whole screen safe, Portrait,
// 60 Hz, every auto-rotation allowed, the system's sleep setting.
// Ownership: the values are copies. Main thread only.
// Failures: SetOrientation refuses a value outside the enumeration and SetSleepTimeout one it does not
// take, each with an error line and no change; the headless setters refuse bad values too.

#include <string_view>

#include "platform/math/Rect.h"

namespace Platform {

enum class EScreenOrientation {
  Portrait = 1,            // the device upright, its home side at the bottom
  PortraitUpsideDown = 2,  // upright, home side at the top
  LandscapeLeft = 3,       // turned a quarter anticlockwise from Portrait, home side to the right
  LandscapeRight = 4,      // turned a quarter clockwise from Portrait, home side to the left
};

// The orientations the screen may turn to by itself when the device turns.
struct ScreenAutorotation {
  bool LandscapeLeft = true;
  bool LandscapeRight = true;
  bool Portrait = true;
  bool PortraitUpsideDown = true;

  friend bool operator==(const ScreenAutorotation&, const ScreenAutorotation&) = default;
};

// What a backend reports about its screen.
struct ScreenFacts {
  static constexpr int c_DefaultWidth = 1080;
  static constexpr int c_DefaultHeight = 1920;
  static constexpr float c_DefaultDpi = 420.0f;
  static constexpr int c_DefaultRefreshRate = 60;

  int Width = c_DefaultWidth;
  int Height = c_DefaultHeight;
  float Dpi = c_DefaultDpi;
  Rect SafeArea{0.0f, 0.0f, static_cast<float>(c_DefaultWidth), static_cast<float>(c_DefaultHeight)};
  EScreenOrientation Orientation = EScreenOrientation::Portrait;
  int RefreshRate = c_DefaultRefreshRate;  // hertz

  friend bool operator==(const ScreenFacts&, const ScreenFacts&) = default;
};

class Screen {
 public:
  static constexpr int c_NeverSleep = -1;
  static constexpr int c_SystemSleepSetting = -2;

  // Whole pixels, at least 1.
  static int Width();
  static int Height();
  // Dots per inch; 0 when the device does not report one.
  static float Dpi();
  // The part of the screen that no notch or rounded corner covers, in screen points.
  static Rect SafeArea();
  static EScreenOrientation Orientation();
  // Turns the screen to `orientation` at the next frame's latch.
  static void SetOrientation(EScreenOrientation orientation);

  // Seconds of inactivity before the screen dims (above 0), c_NeverSleep, or c_SystemSleepSetting (the
  // default); kept by the backend as set.
  static int SleepTimeout();
  static void SetSleepTimeout(int seconds);
  // The refresh rate of the display's current resolution, in whole hertz, at least 1.
  static int RefreshRate();

  // The auto-rotation permissions, kept by the backend and read back as set.
  static bool AutorotateToLandscapeLeft();
  static void SetAutorotateToLandscapeLeft(bool allowed);
  static bool AutorotateToLandscapeRight();
  static void SetAutorotateToLandscapeRight(bool allowed);
  static bool AutorotateToPortrait();
  static void SetAutorotateToPortrait(bool allowed);
  static bool AutorotateToPortraitUpsideDown();
  static void SetAutorotateToPortraitUpsideDown(bool allowed);

  // The member's name, e.g. "LandscapeLeft".
  static std::string_view OrientationName(EScreenOrientation orientation) noexcept;
};

}  // namespace Platform
