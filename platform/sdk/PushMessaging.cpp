#include "platform/sdk/PushMessaging.h"

#include <utility>

namespace Platform {

namespace {

class NullPushMessaging final : public PushMessagingService {
 public:
  // No SDK: nothing ends and nothing arrives; what is handed over is dropped at once.
  void CheckAndFixDependencies(DependencyContinuation) override {}
  void SetTokenRegistrationOnInitEnabled(bool) override {}
  void SetMessageReceived(MessageNotice) override {}
  void SetTokenReceived(TokenNotice) override {}
  void RequestPermission(PermissionContinuation) override {}
  void Subscribe(const std::string&) override {}
  void Unsubscribe(const std::string&) override {}
};

std::shared_ptr<PushMessagingService>& Installed() {
  // Never destroyed: the game's statics may still reach it at exit.
  static auto* const s_Service = new std::shared_ptr<PushMessagingService>(std::make_shared<NullPushMessaging>());
  return *s_Service;
}

}  // namespace

std::string_view DependencyStatusName(EDependencyStatus status) noexcept {
  switch (status) {
    case EDependencyStatus::Available:
      return "Available";
    case EDependencyStatus::Missing:
      return "Missing";
    case EDependencyStatus::UpdateRequired:
      return "UpdateRequired";
    case EDependencyStatus::Disabled:
      return "Disabled";
    case EDependencyStatus::Failed:
      break;
  }
  return "Failed";
}

void PushMessaging::Install(std::shared_ptr<PushMessagingService> service) {
  Installed() = service != nullptr ? std::move(service) : std::make_shared<NullPushMessaging>();
}

PushMessagingService& PushMessaging::Current() {
  return *Installed();
}

}  // namespace Platform
