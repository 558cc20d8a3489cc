/*
 * Answers the engine's questions about the device for a windowed game: folders, screen, input,
 * clock, console, links and text sizes. The window feeds it between frames through RequestScreen,
 * AdvanceRealtime and the pending input, and LatchInput turns the pending screen and input into
 * what the game sees. Screenshot requests travel the other way, waiting until the window takes
 * them.
 */
#include "platform/window/WindowBackend.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <SDL.h>

#include "platform/device/Time.h"
#include "platform/window/WindowFonts.h"

namespace Platform::Window {

// The given path must be stored before PersistentDataPath is called, which replaces an empty one
// with a scratch folder. The fonts are not owned and must outlive this object.
WindowBackend::WindowBackend(std::string persistentDataPath, const WindowFonts* fonts) : m_Fonts(fonts) {
  // A phone's facts: the game then reads the touches that the mouse makes (WindowInput.h).
  m_Facts.RuntimePlatform = ERuntimePlatform::Android;
  m_Facts.PersistentDataPath = std::move(persistentDataPath);
  const std::string persistent = PersistentDataPath();
  std::error_code error;
  // The error_code form does not throw for a folder that cannot be made, and an existing folder is
  // no error.
  if (!persistent.empty()) std::filesystem::create_directories(persistent, error);
  if (persistent.empty() || error) {
    Console::Write(ELogLevel::Error, "The persistent folder '" + persistent +
                                         "' cannot be made; the preferences are kept in memory only");
    m_Prefs.Load(std::string());
  } else {
    m_Prefs.Load((std::filesystem::path(persistent) / WindowPrefs::c_FileName).string());
  }
}

WindowBackend::~WindowBackend() {
  // A backend installed after this one stays in place.
  if (&Backend::Current() == this) Backend::Install(nullptr);
}

void WindowBackend::ConsoleWrite(const ConsoleEntry& entry) {
  std::FILE* stream = entry.Level == ELogLevel::Plain ? stdout : stderr;
  std::fprintf(stream, "%s: %s\n", Console::LevelName(entry.Level).data(), entry.Text.c_str());
  // Flushed per entry, so lines are not held back in the buffer if the program ends abruptly.
  std::fflush(stream);
}

std::string WindowBackend::PersistentDataPath() {
  if (m_Facts.PersistentDataPath.empty()) m_Facts.PersistentDataPath = m_Scratch.Sub("Persistent");
  return m_Facts.PersistentDataPath;
}

std::string WindowBackend::DataPath() {
  return m_Facts.DataPath.empty() ? ScratchFolder::ExecutableFolder() : m_Facts.DataPath;
}

std::string WindowBackend::TemporaryCachePath() {
  if (m_Facts.TemporaryCachePath.empty()) m_Facts.TemporaryCachePath = m_Scratch.Sub("Cache");
  return m_Facts.TemporaryCachePath;
}

void WindowBackend::LatchInput() {
  // Together with RequestScreen's `now`, the only place the visible screen changes, so a resize
  // during a frame waits for the next latch.
  m_Screen = m_RequestedScreen;
  m_PendingInput.Latch(m_Input, Time::UnscaledDeltaTime());
}

// Unusable values keep the earlier ones: a negative or non-finite density, or a rate below 1. A
// density of 0 is accepted.
void WindowBackend::RequestScreen(int width, int height, float dpi, int refreshRate, bool now) {
  ScreenFacts& screen = m_RequestedScreen;
  screen.Width = width < 1 ? 1 : width;
  screen.Height = height < 1 ? 1 : height;
  screen.SafeArea = Rect{0.0f, 0.0f, static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
  if (std::isfinite(dpi) && dpi >= 0.0f) screen.Dpi = dpi;
  if (refreshRate >= 1) screen.RefreshRate = refreshRate;
  if (now) m_Screen = screen;
}

void WindowBackend::AdvanceRealtime(double seconds) noexcept {
  // Keeps the clock from running backwards or turning into NaN.
  if (std::isfinite(seconds) && seconds > 0.0) m_Realtime += seconds;
}

void WindowBackend::OpenURL(const std::string& url) {
  // Handed to the desktop as it is: SDL opens it without a shell.
  if (SDL_OpenURL(url.c_str()) != 0)
    Console::Write(ELogLevel::Warning, "The link '" + url + "' cannot be opened: " + SDL_GetError());
}

std::vector<std::string> WindowBackend::TakeScreenshots() {
  std::vector<std::string> names;
  // The swap leaves the list empty, so each request is handed out once.
  names.swap(m_Screenshots);
  return names;
}

std::string WindowBackend::ScreenshotPath(const std::string& fileName) {
  const std::filesystem::path path(fileName);
  if (path.is_absolute()) return fileName;
  return (std::filesystem::path(PersistentDataPath()) / path).string();
}

float WindowBackend::MeasureLineWidth(std::string_view line, std::string_view font, float size) const {
  // Without fonts, the base class's own measure is used.
  if (m_Fonts == nullptr) return Backend::MeasureLineWidth(line, font, size);
  return m_Fonts->MeasureLineWidth(line, font, size);
}

float WindowBackend::LineHeight(std::string_view font, float size) const {
  if (m_Fonts == nullptr) return Backend::LineHeight(font, size);
  return m_Fonts->LineHeight(font, size);
}

}  // namespace Platform::Window
