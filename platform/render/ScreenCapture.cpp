/*
 * Passes a screenshot request on to the current backend, after turning away an empty name with an
 * error line.
 */
#include "platform/render/ScreenCapture.h"

#include <string>

#include "platform/device/Backend.h"
#include "platform/device/Console.h"

namespace Platform {

void ScreenCapture::CaptureScreenshot(std::string_view fileName) {
  if (fileName.empty()) {
    Console::Write(ELogLevel::Error, "ScreenCapture::CaptureScreenshot: the file name is empty; ignored");
    return;
  }
  Backend::Current().CaptureScreenshot(std::string(fileName));
}

}  // namespace Platform
