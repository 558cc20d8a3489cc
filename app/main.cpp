// The game's executable on the headless platform. It boots the engine, hands the built-in managers'
// creators to the singleton registry, registers the script types, hooks and data-asset readers, mounts
// the content folder beside the executable (an index: each file is read at its first load), loads the
// scene "Boot" (whose entry script starts the game) and steps frames at 30 fps. Afterwards it prints
// what the console recorded, the states entered on the application's and the game's machines, and the
// screens shown under "Canvas".
//
// Usage: bright_quarter [frames] [--until-map-menu] [--saves FOLDER] [--play MAP...]
//        bright_quarter --window [--saves FOLDER]
// - frames: how many frames to step (default 90, three seconds);
// - --until-map-menu: stop at the map menu's first frame (the main menu state entered, then one frame
//   stepped), exit 0; exit 1 with a line when it is not reached within the frame bound (default 900,
//   or the frames given);
// - --saves FOLDER: keep the saves in FOLDER (made when missing), so that a later run with the same
//   folder is a returning player's launch; without it they go to a scratch folder removed at exit, and
//   every run is a first launch.
// - --play MAP...: boots as on a phone and plays each map in turn from the map menu to its end by
//   injected touches (player/ScriptedPlayer.h), printing each find with its frame; exit 1 with a line
//   when a map does not end within its frame budget (frames, when given).
// - --window: the same boot with the windowed backend (platform/window), played with the mouse until
//   the window is closed; the saves go to FOLDER, else to $XDG_DATA_HOME/BrightQuarter (by default
//   ~/.local/share/BrightQuarter). Without a display: one line, exit 2.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "game/app/ProgramServices.h"
#include "game/data/EMap.h"
#include "platform/content/ContentFolder.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/headless/Headless.h"
#include "platform/scene/Scene.h"
#include "platform/window/Window.h"
#include "player/ScriptedPlayer.h"
#include "toolkit/core/base/Enum.h"

namespace {

constexpr float c_FrameTime = 1.0f / 30.0f;
constexpr int c_DefaultFrames = 90;
constexpr int c_MapMenuBound = 900;

constexpr const char* c_Usage =
    "usage: bright_quarter [frames] [--until-map-menu] [--saves FOLDER] [--play MAP...] | --window [--saves FOLDER]";

struct Options {
  int Frames = 0;  // 0: the default of the mode
  bool UntilMapMenu = false;
  std::string Saves;  // empty: a scratch folder
  std::vector<DEZuri::EMap> Play;
  bool PlayAsked = false;
  bool Window = false;
  std::string Error;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--until-map-menu") {
      options.UntilMapMenu = true;
    } else if (arg == "--window") {
      options.Window = true;
    } else if (arg == "--saves") {
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
        options.Error = std::string("--saves needs a folder (") + c_Usage + ")";
      } else {
        options.Saves = argv[++i];
      }
    } else if (arg == "--play") {
      options.PlayAsked = true;
      for (; i + 1 < argc && argv[i + 1][0] != '-'; ++i) {
        const std::optional<DEZuri::EMap> map = RQTools::EnumParse<DEZuri::EMap>(argv[i + 1]);
        if (!map || *map == DEZuri::EMap::MapMenu || *map == DEZuri::EMap::Count) {
          options.Error = std::string("--play: '") + argv[i + 1] + "' is not a map (" + c_Usage + ")";
          return options;
        }
        options.Play.push_back(*map);
      }
      if (options.Play.empty()) options.Error = std::string("--play needs at least one map (") + c_Usage + ")";
    } else if (!arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      options.Frames = std::max(1, std::atoi(arg.substr(0, 9).c_str()));
    } else {
      options.Error = "unknown argument '" + arg + "' (" + c_Usage + ")";
    }
  }
  if (options.Error.empty() && options.Window && (options.UntilMapMenu || options.PlayAsked || options.Frames > 0))
    options.Error = std::string("--window takes only --saves (") + c_Usage + ")";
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

// Plays the maps in turn from the map menu; 0 when each ended, 1 at the first that did not.
int PlayMaps(const Options& options, DEZuri::BootWatch& watch) {
  DEZuri::ScriptedPlayer::Options playerOptions;
  playerOptions.FrameTime = c_FrameTime;
  if (options.Frames > 0) playerOptions.MapFrameBudget = options.Frames;
  DEZuri::ScriptedPlayer player(watch, playerOptions);
  std::vector<std::string> outcome;
  bool played = player.ReachMapMenu(c_MapMenuBound);
  if (played) outcome.push_back("map menu reached after " + std::to_string(player.Frame()) + " frames");
  for (const DEZuri::EMap map : options.Play) {
    if (!played) break;
    const int start = player.Frame();
    played = player.Play(map);
    if (played)
      outcome.push_back(RQTools::EnumName(map) + " played to its end in " + std::to_string(player.Frame() - start) +
                        " frames");
  }
  if (!played) outcome.push_back(player.Failure());
  Print(watch);
  std::printf("--- finds\n");
  for (const DEZuri::ScriptedPlayer::Find& find : player.Finds())
    std::printf("%s: %s at frame %d\n", find.Map.c_str(), find.Objective.c_str(), find.Frame);
  std::printf("--- play\n");
  for (const std::string& line : outcome) std::printf("%s\n", line.c_str());
  return played ? 0 : 1;
}

// The services, registrations and content of every run, on the installed backend.
void Boot() {
  DEZuri::InstallProgramServices();
  DEZuri::RegisterAll();
  const Platform::ContentFolder::MountReport content =
      Platform::ContentFolder::Mount(Platform::Application::DataPath() + "/content");
  // Each file is read at its first load; a file refused then has its line among the console's.
  std::printf("content: %d files indexed, %d refused at the mount\n", content.Indexed, content.Refused);
}

// The user's own folder for the saves: $XDG_DATA_HOME/BrightQuarter, else ~/.local/share/BrightQuarter;
// empty when neither can be found.
std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/BrightQuarter";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/BrightQuarter";
  return {};
}

// Plays in a window until it is closed; 2 when no window opens.
int RunWindow(const Options& options) {
  const std::string saves = options.Saves.empty() ? UserDataFolder() : options.Saves;
  if (saves.empty()) {
    std::fprintf(stderr, "no folder for the saves: set HOME or XDG_DATA_HOME, or give --saves FOLDER\n");
    return 2;
  }
  try {
    Platform::Files::CreateDirectories(saves);
  } catch (const Platform::Files::IOError& error) {
    std::fprintf(stderr, "the saves folder '%s' cannot be made: %s\n", saves.c_str(), error.what());
    return 2;
  }
  Platform::Headless::Reset();
  Platform::Window::WindowOptions windowOptions;
  windowOptions.PersistentDataPath = saves;
  std::string failure;
  std::unique_ptr<Platform::Window::Window> window = Platform::Window::Window::Open(windowOptions, failure);
  if (!window) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 2;
  }
  Boot();
  Platform::Scene::Load(std::string(Platform::Scene::c_BootSceneName));
  window->Run();
  Platform::Engine::Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  if (!options.Error.empty()) {
    std::fprintf(stderr, "%s\n", options.Error.c_str());
    return 2;
  }
  if (options.Window) return RunWindow(options);

  Platform::Headless::Reset();
  if (!options.Saves.empty()) {
    try {
      Platform::Files::CreateDirectories(options.Saves);
    } catch (const Platform::Files::IOError& error) {
      std::fprintf(stderr, "the saves folder '%s' cannot be made: %s\n", options.Saves.c_str(), error.what());
      return 2;
    }
    Platform::Headless::SetPersistentDataPath(options.Saves);
  }
  // A played run is a phone's: its input is the touches the player injects.
  if (options.PlayAsked) Platform::Headless::SetPlatform(Platform::ERuntimePlatform::Android);
  Boot();

  DEZuri::BootWatch watch;
  Platform::Scene::Load(std::string(Platform::Scene::c_BootSceneName));

  int exitCode = 0;
  if (options.PlayAsked) {
    exitCode = PlayMaps(options, watch);
  } else if (options.UntilMapMenu) {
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
