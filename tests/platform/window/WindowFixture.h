#pragma once
// A fixture with a hidden window on SDL's offscreen driver and software renderer (no display and no
// GPU driver needed), opened on a fresh headless engine with a scratch persistent folder, and helpers
// that push SDL events into it.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/headless/Headless.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

namespace Platform::Window {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "WindowTest-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const noexcept { return m_Path; }

 private:
  std::string m_Path;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Headless::Reset();
    ASSERT_FALSE(m_Folder.Path().empty());
    WindowOptions options;
    options.Hidden = true;
    options.Software = true;
    options.ScreenScale = 1;
    options.PersistentDataPath = m_Folder.Path() + "/Persistent";
    std::string failure;
    m_Window = Window::Open(options, failure);
    ASSERT_NE(m_Window, nullptr) << failure;
  }
  void TearDown() override {
    m_Window.reset();
    Headless::Reset();
  }

  void Step() { ASSERT_TRUE(m_Window->Step(1.0f / 30.0f)); }

  static void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  static void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  }
  static void PushWheel(float y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = static_cast<Sint32>(y);
    event.wheel.preciseY = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
  }
  static void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }

  ScratchFolder m_Folder;
  std::unique_ptr<Window> m_Window;
};

}  // namespace Platform::Window
