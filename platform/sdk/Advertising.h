#pragma once
// Advertising: the engine's door to an outside advertising network SDK. AdvertisingService is the
// interface a backend fills (the recording fake HeadlessAdvertising in tests; a device build would put
// a real network behind it); Advertising holds the one that answers.
//
// Invariants: one service answers at a time, Current(). Until one is installed (and after
// Install(nullptr)) the null service answers: it never becomes initialised and Initialize does
// nothing, as a device without the SDK would. For now the interface covers the SDK's start and its
// initialisation query; rewarded videos, interstitials and banner views come with the wrapper's show
// flow.
// Ownership: the installed service is shared (std::shared_ptr). Main thread only.
// Failures: nothing is thrown or logged here.

#include <memory>

namespace Platform {

class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  // Whether the SDK reports itself started.
  virtual bool IsInitialized() const = 0;
  // Starts the SDK; it may report itself started later (or never).
  virtual void Initialize() = 0;
};

class Advertising {
 public:
  Advertising() = delete;

  // nullptr puts the null service back.
  static void Install(std::shared_ptr<AdvertisingService> service);
  static AdvertisingService& Current();
};

}  // namespace Platform
