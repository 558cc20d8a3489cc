#pragma once
// Social: the engine's door to an outside social SDK started at launch. SocialService is the interface
// a backend fills (the recording fake HeadlessSocial in tests); Social holds the one that answers.
//
// Invariants: one service answers at a time, Current(); until one is installed (and after
// Install(nullptr)) the null service answers: never initialised, it drops its notices and reports
// nothing, as a device without the SDK would. The SDK's notices run on the main thread: the start's
// completion once, the hide notice each time the SDK covers the game (false) or shows it again (true).
// Ownership: the installed service is shared (std::shared_ptr) and owns the notices it was given.
// Main thread only. Failures: nothing is thrown or logged here.

#include <functional>
#include <memory>

namespace Platform {

class SocialService {
 public:
  using InitNotice = std::function<void()>;
  using HideNotice = std::function<void(bool isGameShown)>;

  virtual ~SocialService() = default;
  virtual bool IsInitialized() const = 0;
  // Starts the SDK; `onInitialized` runs when it has started, `onHide` whenever it hides or shows the
  // game.
  virtual void Initialize(InitNotice onInitialized, HideNotice onHide) = 0;
  // Reports that the application was activated (opened or brought back).
  virtual void ActivateApp() = 0;
};

class Social {
 public:
  Social() = delete;

  // nullptr puts the null service back.
  static void Install(std::shared_ptr<SocialService> service);
  static SocialService& Current();
};

}  // namespace Platform
