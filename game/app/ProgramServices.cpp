/*
 * Installs the real HTTP client and sets the SDK services to null, overwriting earlier
 * installations, which is why it must come after the backend's own set-up.
 */
#include "game/app/ProgramServices.h"

#include <memory>

#include "platform/net/CurlHttp.h"
#include "platform/sdk/Advertising.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PushMessaging.h"
#include "platform/sdk/Social.h"

namespace DEZuri {

void InstallProgramServices() {
  // The headless backend's recording HTTP fake is for tests.
  Platform::Http::Install(std::make_shared<Platform::CurlHttp>());
  Platform::Advertising::Install(nullptr);
  // Analytics has two separate slots, game and engine, and both are cleared.
  Platform::Analytics::InstallGame(nullptr);
  Platform::Analytics::InstallEngine(nullptr);
  Platform::PushMessaging::Install(nullptr);
  Platform::Social::Install(nullptr);
}

}  // namespace DEZuri
