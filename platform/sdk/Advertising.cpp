#include "platform/sdk/Advertising.h"

#include <utility>

namespace Platform {

namespace {

class NullAdvertising final : public AdvertisingService {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize() override {}
};

std::shared_ptr<AdvertisingService>& Installed() {
  // Never destroyed: the game's statics may still ask it at exit.
  static auto* const s_Service = new std::shared_ptr<AdvertisingService>(std::make_shared<NullAdvertising>());
  return *s_Service;
}

}  // namespace

void Advertising::Install(std::shared_ptr<AdvertisingService> service) {
  Installed() = service != nullptr ? std::move(service) : std::make_shared<NullAdvertising>();
}

AdvertisingService& Advertising::Current() {
  return *Installed();
}

}  // namespace Platform
