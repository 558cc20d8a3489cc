#include "platform/sdk/Social.h"

#include <utility>

namespace Platform {

namespace {

class NullSocial final : public SocialService {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize(InitNotice, HideNotice) override {}
  void ActivateApp() override {}
};

std::shared_ptr<SocialService>& Installed() {
  // Never destroyed: the game's statics may still reach it at exit.
  static auto* const s_Service = new std::shared_ptr<SocialService>(std::make_shared<NullSocial>());
  return *s_Service;
}

}  // namespace

void Social::Install(std::shared_ptr<SocialService> service) {
  Installed() = service != nullptr ? std::move(service) : std::make_shared<NullSocial>();
}

SocialService& Social::Current() {
  return *Installed();
}

}  // namespace Platform
