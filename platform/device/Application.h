#pragma once
// Application: facts about the platform the program runs on, opening a URL, and the request to quit.
//
// Invariants: every fact is read from the installed backend (Backend.h) on each call, so none goes
// stale; the headless backend lets tests set each of them (Headless.h). The folders come without a
// trailing separator. Quit() is declared here and defined in platform/engine/Engine.cpp, so that the
// device folder includes nothing of the engine above it.
// Ownership: the strings are copies. Main thread only.
// Failures: nothing is logged or thrown here. A folder the backend cannot give is an empty string (the
// null backend's are all empty); PlatformName gives "Unknown" for a value outside the enumeration.

#include <string>
#include <string_view>

#include "platform/device/SystemLanguage.h"

namespace Platform {

enum class ERuntimePlatform {
  WindowsEditor,
  WindowsPlayer,
  OSXEditor,
  OSXPlayer,
  LinuxEditor,
  LinuxPlayer,
  Android,
  IPhone,
  WebPlayer,
  WebGL,
  Switch,
  XboxOne,
  PS4,
};

// How the device reaches the network, as the device reports it.
enum class ENetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,  // mobile data
  ReachableViaLocalAreaNetwork,    // Wi-Fi or cable
};

class Application {
 public:
  static ERuntimePlatform Platform();
  // The platform's member name, e.g. "LinuxPlayer".
  static std::string_view PlatformName(ERuntimePlatform platform) noexcept;

  // Running inside the engine's editor (not a built player).
  static bool IsEditor();
  // The game is playing (false when editor tools run scripts outside play).
  static bool IsPlaying();

  static std::string ProductName();
  static std::string Version();
  // The device's language (SystemLanguage.h), Unknown when it is none of the list.
  static ESystemLanguage SystemLanguage();
  // How the device reaches the network now; NotReachable for a backend without a network.
  static ENetworkReachability InternetReachability();
  // The member's name, e.g. "NotReachable" ("Unknown" for a value outside the enumeration).
  static std::string_view ReachabilityName(ENetworkReachability reachability) noexcept;

  // Folders, without a trailing separator.
  static std::string PersistentDataPath();  // where saves and caches live
  static std::string DataPath();            // the game's own data
  static std::string TemporaryCachePath();  // scratch space

  // Hands `url` to the device to open (a browser, a store, a mail client); the backend decides how.
  // Nothing is checked here: callers choose which links may be opened.
  static void OpenURL(const std::string& url);

  // Asks the engine to quit at the end of the current frame (or of the next one, between frames).
  static void Quit();
};

}  // namespace Platform
