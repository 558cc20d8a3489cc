// The game's executable on the headless platform. It boots the engine, hands the built-in managers'
// creators to the singleton registry, registers the script types, hooks and data-asset readers, mounts
// the content folder beside the executable, loads the scene "Boot" (whose entry script starts the
// game) and steps frames at 30 fps. Afterwards it prints what the console recorded, the states
// entered on the application's and the game's machines, and the screens shown under "Canvas".
//
// Usage: bright_quarter [frames] [--until-map-menu]
// - frames: how many frames to step (default 90, three seconds);
// - --until-map-menu: stop at the map menu's first frame (the main menu state entered, then one frame
//   stepped), exit 0; exit 1 with a line when it is not reached within the frame bound (default 900,
//   or the frames given).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "platform/content/ContentFolder.h"
#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "platform/net/CurlHttp.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Advertising.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PushMessaging.h"
#include "platform/sdk/Social.h"

namespace {

constexpr float c_FrameTime = 1.0f / 30.0f;
constexpr int c_DefaultFrames = 90;
constexpr int c_MapMenuBound = 900;

struct Options {
  int Frames = 0;  // 0: the default of the mode
  bool UntilMapMenu = false;
  std::string Error;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--until-map-menu") {
      options.UntilMapMenu = true;
    } else if (!arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      options.Frames = std::max(1, std::atoi(arg.substr(0, 9).c_str()));
    } else {
      options.Error = "unknown argument '" + arg + "' (usage: bright_quarter [frames] [--until-map-menu])";
    }
  }
  return options;
}

void Print(const DEZuri::BootWatch& watch) {
  std::printf("--- console\n");
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    std::printf("%s\n", entry.Text.c_str());
  std::printf("--- states entered\n");
  for (const std::string& state : watch.Entered())
    std::printf("%s\n", state.c_str());
  std::printf("--- screens shown\n");
  for (const std::string& screen : watch.Screens())
    std::printf("%s\n", screen.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  if (!options.Error.empty()) {
    std::fprintf(stderr, "%s\n", options.Error.c_str());
    return 2;
  }

  Platform::Headless::Reset();
  // The program's HTTP is libcurl; the headless backend's recording fake is for tests.
  Platform::Http::Install(std::make_shared<Platform::CurlHttp>());
  // No outside SDK is built in: the null services answer, as on a device without them.
  Platform::Advertising::Install(nullptr);
  Platform::Analytics::InstallGame(nullptr);
  Platform::Analytics::InstallEngine(nullptr);
  Platform::PushMessaging::Install(nullptr);
  Platform::Social::Install(nullptr);
  DEZuri::RegisterAll();
  const Platform::ContentFolder::MountReport content =
      Platform::ContentFolder::Mount(Platform::Application::DataPath() + "/content");
  std::printf("content: %d files mounted, %d refused\n", content.Loaded,
              content.Refused);

  DEZuri::BootWatch watch;
  Platform::Scene::Load(std::string(Platform::Scene::c_BootSceneName));

  int exitCode = 0;
  if (options.UntilMapMenu) {
    const int bound = options.Frames > 0 ? options.Frames : c_MapMenuBound;
    int frame = 0;
    while (frame < bound && !watch.MainMenuReached()) {
      Platform::Headless::Step(1, c_FrameTime);
      watch.Look();
      ++frame;
    }
    if (watch.MainMenuReached()) {
      // The map menu's first frame.
      Platform::Headless::Step(1, c_FrameTime);
      watch.Look();
    } else {
      exitCode = 1;
    }
    Print(watch);
    if (exitCode == 0)
      std::printf("map menu reached after %d frames\n", frame + 1);
    else
      std::printf("the map menu was not reached within %d frames\n", bound);
  } else {
    const int frames = options.Frames > 0 ? options.Frames : c_DefaultFrames;
    for (int i = 0; i < frames; ++i) {
      Platform::Headless::Step(1, c_FrameTime);
      watch.Look();
    }
    Print(watch);
  }
  Platform::Headless::Quit();
  return exitCode;
}
