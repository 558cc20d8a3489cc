#pragma once
// ServiceIds: the outside services' identifiers, a deployment setting kept in the data asset
// "Services/ServiceIds" (reader "DEZuri.ServiceIds", registered before the content folder is mounted),
// not in code: the advertising network's three placement ids and its test device id, the AdMob
// wrapper's three unit-id prefixes and the Ohayoo starter's four ids.
//
// Invariants: a read asset holds every field, each in its form (the Is... tests): a placement id is 15
// decimal digits (the application, the same in the three), "_" and 15 digits (the slot); the test
// device id a GUID in lower-case text; an AdMob unit id the network's prefix c_AdMobPrefix alone.
// Ownership: a resource; Current() hands out the registered one. Main thread only.
// Failures: the reader refuses (throws) a missing, unknown, repeated or misformed field, naming it;
// Current() without the asset writes one error line and answers an empty set.

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/ScriptTypes.h"
#include "platform/resources/Resources.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class ServiceIds : public Platform::Resource {
  RQ_TYPE_NAME(DEZuri, ServiceIds)

 public:
  static constexpr std::string_view c_ResourcePath = "Services/ServiceIds";
  static constexpr std::string_view c_AdMobPrefix = "ca-app-pub-";

  std::string RewardedVideoPlacementId;
  std::string InterstitialPlacementId;
  std::string BannerPlacementId;
  std::string TestDeviceId;
  std::string AdMobInterstitialUnitId;
  std::string AdMobRewardedVideoUnitId;
  std::string AdMobBannerUnitId;
  std::string OhayooOpenUserId;
  std::string OhayooBannerAdUnit;
  std::string OhayooInterstitialAdUnit;
  std::string OhayooRewardedAdUnit;

  // The asset at c_ResourcePath; an empty set, with an error line, when there is none.
  static std::shared_ptr<const ServiceIds> Current();

  // The forms.
  static bool IsPlacementId(std::string_view id);
  static bool IsGuid(std::string_view id);
  static bool IsAdUnitId(std::string_view id);  // 32 lower-case hexadecimal digits
  static bool IsAdMobUnitId(std::string_view id);

  // Builds the asset from a content file's fields (every one a "string"); throws std::invalid_argument.
  static std::shared_ptr<Platform::Resource> Read(const Platform::FieldValues& fields);
  static void RegisterReader();
};

}  // namespace DEZuri
