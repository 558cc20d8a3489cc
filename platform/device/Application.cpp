/*
 * Answers questions about the running program by asking whichever backend is installed at the
 * moment of the call, and turns two enumerations into text. The forwarding methods hold no state,
 * so two calls in a row may differ if the backend changes its answer or is replaced between them.
 * The two name lookups never touch the backend and work on their argument alone.
 */
#include "platform/device/Application.h"

#include "platform/device/Backend.h"

namespace Platform {

// With no backend installed the call does nothing, since the null backend keeps the empty default
// of Backend::OpenURL.
void Application::OpenURL(const std::string& url) {
  Backend::Current().OpenURL(url);
}

ERuntimePlatform Application::Platform() {
  return Backend::Current().RuntimePlatform();
}

// The views point at string literals, so they stay valid for the whole run. The switch has no
// default label, which lets a compiler warn when a new enumerator is not handled; a value cast
// from outside falls through to the last return.
std::string_view Application::PlatformName(ERuntimePlatform platform) noexcept {
  switch (platform) {
    case ERuntimePlatform::WindowsEditor:
      return "WindowsEditor";
    case ERuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case ERuntimePlatform::OSXEditor:
      return "OSXEditor";
    case ERuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case ERuntimePlatform::LinuxEditor:
      return "LinuxEditor";
    case ERuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case ERuntimePlatform::Android:
      return "Android";
    case ERuntimePlatform::IPhone:
      return "IPhone";
    case ERuntimePlatform::WebPlayer:
      return "WebPlayer";
    case ERuntimePlatform::WebGL:
      return "WebGL";
    case ERuntimePlatform::Switch:
      return "Switch";
    case ERuntimePlatform::XboxOne:
      return "XboxOne";
    case ERuntimePlatform::PS4:
      return "PS4";
  }
  return "Unknown";
}

bool Application::IsEditor() {
  return Backend::Current().IsEditor();
}

bool Application::IsPlaying() {
  return Backend::Current().IsPlaying();
}

std::string Application::ProductName() {
  return Backend::Current().ProductName();
}

std::string Application::Version() {
  return Backend::Current().Version();
}

ESystemLanguage Application::SystemLanguage() {
  return Backend::Current().SystemLanguage();
}

ENetworkReachability Application::InternetReachability() {
  return Backend::Current().InternetReachability();
}

std::string_view Application::ReachabilityName(ENetworkReachability reachability) noexcept {
  switch (reachability) {
    case ENetworkReachability::NotReachable:
      return "NotReachable";
    case ENetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case ENetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  return "Unknown";
}

// The answer may be empty, so test for that before appending a file name to it.
std::string Application::PersistentDataPath() {
  return Backend::Current().PersistentDataPath();
}

std::string Application::DataPath() {
  return Backend::Current().DataPath();
}

std::string Application::TemporaryCachePath() {
  return Backend::Current().TemporaryCachePath();
}

}  // namespace Platform
