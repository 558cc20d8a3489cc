#pragma once
// The game booted in the benchmark's own process as the program boots it (app/main.cpp): the
// headless engine reset, the program's HTTP and the null outside services installed, everything
// registered, the content folder mounted, the scene "Boot" loaded; then frames stepped at 30 fps
// until the map menu's first frame.

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "platform/content/ContentFolder.h"
#include "platform/headless/Headless.h"
#include "platform/net/CurlHttp.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Advertising.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PushMessaging.h"
#include "toolkit/core/base/ClassResets.h"

namespace Bench {

constexpr float c_GameFrameTime = 1.0f / 30.0f;
constexpr int c_MapMenuBound = 900;
// Frames per timed batch of the frame benchmarks (each keeps its fastest batch).
constexpr int c_BatchFrames = 100;

inline double Seconds(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

// The fastest frame of an engine with nothing in it, per frame, over batches of frames.
inline double EmptyFrameSeconds() {
  constexpr int c_EmptyBatches = 20;
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  double fastest = std::numeric_limits<double>::infinity();
  for (int batch = 0; batch < c_EmptyBatches; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < c_BatchFrames; ++frame) Platform::Headless::Step(1, c_GameFrameTime);
    fastest = std::min(fastest, Seconds(start, std::chrono::steady_clock::now()) / c_BatchFrames);
  }
  return fastest;
}

class GameBoot {
 public:
  // Boots the game from `contentFolder`; MapMenuFrame() tells after how many frames the map menu's
  // first frame ran (0: not within c_MapMenuBound frames).
  explicit GameBoot(const std::string& contentFolder) {
    Platform::Headless::Reset();
    RQTools::ClassResets::ResetAll();
    Platform::Http::Install(std::make_shared<Platform::CurlHttp>());
    Platform::Advertising::Install(nullptr);
    Platform::Analytics::InstallGame(nullptr);
    Platform::Analytics::InstallEngine(nullptr);
    Platform::PushMessaging::Install(nullptr);
    DEZuri::RegisterAll();
    Platform::ContentFolder::Mount(contentFolder);
    m_Watch = std::make_unique<DEZuri::BootWatch>();
    Platform::Scene::Load(std::string(Platform::Scene::c_BootSceneName));
    while (m_Frames < c_MapMenuBound && !m_Watch->MainMenuReached())
      Step();
    if (m_Watch->MainMenuReached()) {
      Step();  // the map menu's first frame
      m_MapMenuFrame = m_Frames;
    }
  }
  ~GameBoot() {
    m_Watch.reset();
    Platform::Headless::Reset();
    RQTools::ClassResets::ResetAll();
  }
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  // One frame of the game at 30 fps, as the program steps it.
  void Step() {
    Platform::Headless::Step(1, c_GameFrameTime);
    m_Watch->Look();
    ++m_Frames;
  }

  int MapMenuFrame() const noexcept { return m_MapMenuFrame; }
  int Frames() const noexcept { return m_Frames; }
  const DEZuri::BootWatch& Watch() const noexcept { return *m_Watch; }

 private:
  std::unique_ptr<DEZuri::BootWatch> m_Watch;
  int m_Frames = 0;
  int m_MapMenuFrame = 0;
};

}  // namespace Bench
