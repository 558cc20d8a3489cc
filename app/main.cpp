// The game's executable on the headless platform. Until the entry script exists it boots the
// engine, hands the built-in managers' creators to the singleton registry, mounts the content folder
// beside the executable, runs a small component tree for a number of frames and prints what the
// console recorded.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/BuiltInCreators.h"
#include "platform/content/ContentFolder.h"
#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "platform/net/CurlHttp.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Advertising.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PushMessaging.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/log/RQLog.h"

namespace {

class Ticker : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Ticker)
 public:
  void Update() override {
    ++m_Frames;
    if (m_Frames % 30 == 0) RQTools::RQLog::Log("Game", "Ticker reached frame " + std::to_string(m_Frames));
    RQObject::Update();
  }

 private:
  int m_Frames = 0;
};

class Demo : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Demo)
 protected:
  void OnWake() override {
    RQBehaviour::OnWake();
    ComponentContainer().AddRQComponent<Ticker>();
    ComponentContainer().AddRQComponent<RQTools::RQObject>(false)->AddRQComponent<Ticker>();
  }
  void OnBegin() override {
    RQBehaviour::OnBegin();
    ComponentContainer().LogRQComps(false, true, "Game");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 90;
  Platform::Headless::Reset();
  // The program's HTTP is libcurl; the headless backend's recording fake is for tests.
  Platform::Http::Install(std::make_shared<Platform::CurlHttp>());
  // No outside SDK is built in: the null services answer, as on a device without them.
  Platform::Advertising::Install(nullptr);
  Platform::Analytics::InstallGame(nullptr);
  Platform::Analytics::InstallEngine(nullptr);
  Platform::PushMessaging::Install(nullptr);
  DEZuri::InstallBuiltInCreators();
  DEZuri::RegisterScriptTypes();
  DEZuri::RegisterToolkitHooks();
  DEZuri::RegisterDataAssetReaders();
  RQTools::RQLog::SetProjectName("DEZuri");
  RQTools::RQLog::EnableLogType("Game", true);

  const Platform::ContentFolder::MountReport content =
      Platform::ContentFolder::Mount(Platform::Application::DataPath() + "/content");
  RQTools::RQLog::Log("Game", "Content mounted: " + std::to_string(content.Loaded) + " files, " +
                                  std::to_string(content.Refused) + " refused");

  auto root = Platform::Scene::CreateObject("Main");
  root->AddScript<Demo>();
  Platform::Headless::Step(frames, 1.0f / 30.0f);
  Platform::Headless::Quit();

  for (const auto& entry : Platform::Headless::ConsoleEntries())
    std::printf("%s\n", entry.Text.c_str());
  return 0;
}
