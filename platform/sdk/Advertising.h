#pragma once
// Advertising: the engine's door to an outside advertising network SDK. AdvertisingService is the
// interface a backend fills (the recording fake HeadlessAdvertising in tests; a device build would put
// a real network behind it); Advertising holds the one that answers. The SDK starts, then makes ad
// objects: rewarded videos, interstitials (full-screen videos without reward) and banner views.
//
// Invariants: one service answers at a time, Current(); until one is installed (and after
// Install(nullptr)) the null service answers: never initialised, it makes ad objects that never load
// nor notify, as a device without the SDK would. An ad object's notices run on the main thread and
// may replace or dispose the object that gives them.
// Ownership: the installed service and the ad objects are shared (std::shared_ptr); an object keeps
// its notices until they are set again. Main thread only.
// Failures: nothing is thrown or logged here; a load that fails says so through its notice.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Ref.h"

namespace Platform {

enum class EAdKind { RewardedVideo = 0, Interstitial = 1, Banner = 2 };
// Where Show puts an ad: full-screen videos on the whole screen, banner views at an edge.
enum class EAdPosition { FullScreen = 0, Top = 1, Bottom = 2 };

// The notices of an ad object, each optional. Full-screen ads give Closed and ActivityDestroyed (the
// ad's screen went away without its close), rewarded videos also the server's answer on the reward.
struct AdNotices {
  std::function<void()> Loaded;
  std::function<void(const std::string& error)> FailedToLoad;
  std::function<void()> Impression;
  std::function<void()> Click;
  std::function<void()> Closed;
  std::function<void()> ActivityDestroyed;
  std::function<void()> RewardValidated;
  std::function<void()> RewardNotValidated;  // not validated, or no answer from the server
};

// What a rewarded video's server check is told about the reward.
struct AdRewardData {
  std::string UserId;
  std::string Currency;
};

class AdObject {
 public:
  virtual ~AdObject() = default;
  // The scene object whose life the SDK ties the ad to.
  virtual void Register(const ObjectRef& owner) = 0;
  virtual void SetNotices(AdNotices notices) = 0;
  virtual void Load() = 0;
  virtual void Show(EAdPosition position) = 0;
  // Releases the ad; it shows nothing more.
  virtual void Dispose() = 0;
};

class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  // Whether the SDK reports itself started.
  virtual bool IsInitialized() const = 0;
  // Starts the SDK; it may report itself started later (or never).
  virtual void Initialize() = 0;
  // Marks a device as a test device (test ads only).
  virtual void AddTestDevice(const std::string& deviceId) = 0;
  virtual std::shared_ptr<AdObject> CreateRewardedVideo(const std::string& placementId,
                                                        const AdRewardData& reward) = 0;
  virtual std::shared_ptr<AdObject> CreateInterstitial(const std::string& placementId) = 0;
  // A banner view `height` units high.
  virtual std::shared_ptr<AdObject> CreateBanner(const std::string& placementId, int height) = 0;
};

class Advertising {
 public:
  Advertising() = delete;

  // nullptr puts the null service back.
  static void Install(std::shared_ptr<AdvertisingService> service);
  static AdvertisingService& Current();
};

// "RewardedVideo", "Interstitial", "Banner"; "FullScreen", "Top", "Bottom" ("Unknown" for no member).
std::string_view AdKindName(EAdKind kind) noexcept;
std::string_view AdPositionName(EAdPosition position) noexcept;

}  // namespace Platform
