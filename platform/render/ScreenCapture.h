#pragma once
// ScreenCapture: asks the device to save the screen as it will look at the end of the frame, as an
// image under a file name (the editor's screenshot key, the error pop-up's capture).
//
// Invariants: each request goes to the installed backend (Backend.h) at once; where and when the file is
// written belongs to the backend. The headless backend draws nothing and writes no file: it records
// every requested name, in order, for tests to read (Headless::Screenshots), until Headless::Reset.
// Ownership: the name is copied. Main thread only.
// Failures: an empty file name is refused with an error line on the console and nothing is asked of the
// backend.

#include <string_view>

namespace Platform {

class ScreenCapture {
 public:
  ScreenCapture() = delete;

  static void CaptureScreenshot(std::string_view fileName);
};

}  // namespace Platform
