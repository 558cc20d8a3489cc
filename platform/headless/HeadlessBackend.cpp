/*
 * Answers the game's device questions from values held in memory and logs its requests for a test
 * to read. Screen and input changes go through a requested copy that LatchInput makes current, so
 * the game sees them change at the latch, unless a screen is asked for at once. Preferences, clock
 * and date are plain members, while the default persistent and cache folders come from a scratch
 * folder on disk. Reset returns nearly all of this to its defaults.
 */
#include "platform/headless/HeadlessBackend.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/device/Time.h"

namespace Platform::Headless {

HeadlessBackend::~HeadlessBackend() {
  // Uninstalls itself only when it is the current backend; another one installed since then stays
  // in place.
  if (&Backend::Current() == this) Backend::Install(nullptr);
}

void HeadlessBackend::ConsoleWrite(const ConsoleEntry& entry) {
  {
    // The lock ends before the echo, so slow output doesn't hold up other threads. Echoed lines
    // from several threads may therefore appear in another order than the entries.
    std::lock_guard lock(m_EntriesMutex);
    m_Entries.push_back(entry);
  }
  if (!m_Echo) return;
  std::FILE* stream = entry.Level == ELogLevel::Plain ? stdout : stderr;
  std::fprintf(stream, "%s: %s\n", Console::LevelName(entry.Level).data(), entry.Text.c_str());
}

std::vector<ConsoleEntry> HeadlessBackend::Entries() const {
  // Returns a copy made under the lock, since another thread may append while the caller reads.
  std::lock_guard lock(m_EntriesMutex);
  return m_Entries;
}

void HeadlessBackend::ClearEntries() {
  std::lock_guard lock(m_EntriesMutex);
  m_Entries.clear();
}

void HeadlessBackend::AdvanceRealtime(double seconds) noexcept {
  // Zero, negative, infinite and NaN steps are ignored, so a bad step can't turn the clock back or
  // spoil it.
  if (std::isfinite(seconds) && seconds > 0.0) m_Realtime += seconds;
}

void HeadlessBackend::LatchInput() {
  // The request is copied, not used up: a latch with no new request gives the same screen again.
  m_Screen = m_RequestedScreen;
  m_RequestedInput.Latch(m_Input, Time::UnscaledDeltaTime());
}

void HeadlessBackend::SetVSyncCount(int count) {
  m_VSyncCount = count;
  // Both frame-rate settings share one list, which keeps their order relative to each other.
  m_FrameRateChanges.push_back({EFrameRateSetting::VSyncCount, count});
}

void HeadlessBackend::SetTargetFrameRate(int framesPerSecond) {
  m_TargetFrameRate = framesPerSecond;
  m_FrameRateChanges.push_back({EFrameRateSetting::TargetFrameRate, framesPerSecond});
}

void HeadlessBackend::RequestOrientation(EScreenOrientation orientation) {
  ScreenFacts& screen = m_RequestedScreen;
  screen.Orientation = orientation;
  const bool landscape =
      orientation == EScreenOrientation::LandscapeLeft || orientation == EScreenOrientation::LandscapeRight;
  // A 1080x1920 screen asked for LandscapeLeft becomes 1920x1080; going on to LandscapeRight swaps
  // nothing and keeps the safe area. Any orientation other than the two landscape ones counts as
  // portrait here. A square screen is left alone, so its safe area survives.
  if (landscape != (screen.Width > screen.Height) && screen.Width != screen.Height) {
    std::swap(screen.Width, screen.Height);
    screen.SafeArea = Rect{0.0f, 0.0f, static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
  }
}

void HeadlessBackend::SetSleepTimeout(int seconds) {
  m_SleepTimeout = seconds;
  m_SleepTimeoutChanges.push_back(seconds);
}

void HeadlessBackend::RequestScreen(const ScreenFacts& screen, bool now) noexcept {
  // Set even when the change is immediate; otherwise the next latch would bring the older request
  // back.
  m_RequestedScreen = screen;
  if (now) m_Screen = screen;
}

std::optional<PrefValue> HeadlessBackend::ReadPref(std::string_view key) const {
  // The map's std::less<> lets a string_view be looked up without building a string.
  const auto it = m_Prefs.find(key);
  if (it == m_Prefs.end()) return std::nullopt;
  return it->second;
}

void HeadlessBackend::WritePref(std::string_view key, PrefValue value) {
  const auto it = m_Prefs.find(key);
  if (it != m_Prefs.end())
    it->second = std::move(value);
  else
    m_Prefs.emplace(std::string(key), std::move(value));
}

std::string HeadlessBackend::PersistentDataPath() {
  // A path set in the facts wins over the scratch folder.
  return m_Facts.PersistentDataPath.empty() ? m_Scratch.Sub("Persistent") : m_Facts.PersistentDataPath;
}

std::string HeadlessBackend::TemporaryCachePath() {
  return m_Facts.TemporaryCachePath.empty() ? m_Scratch.Sub("Cache") : m_Facts.TemporaryCachePath;
}

std::string HeadlessBackend::DataPath() {
  return m_Facts.DataPath.empty() ? ScratchFolder::ExecutableFolder() : m_Facts.DataPath;
}

void HeadlessBackend::Reset() {
  // Takes the entries lock itself, so Reset must not already hold it: std::mutex is not recursive.
  ClearEntries();
  m_Echo = false;
  m_Realtime = 0.0;
  m_Facts = AppFacts{};
  m_Screen = ScreenFacts{};
  m_RequestedScreen = ScreenFacts{};
  m_Autorotation = ScreenAutorotation{};
  m_VSyncCount = FrameRate::c_DefaultVSyncCount;
  m_TargetFrameRate = FrameRate::c_DefaultTargetFrameRate;
  m_FrameRateChanges.clear();
  m_Renders.clear();
  m_Particles.clear();
  m_SleepTimeout = Screen::c_SystemSleepSetting;
  m_SleepTimeoutChanges.clear();
  m_Input = InputState{};
  m_RequestedInput.Reset();
  m_Prefs.clear();
  m_LocalDate = DateTime{};
  m_Screenshots.clear();
  m_OpenedUrls.clear();
  m_UnloadedAssets.clear();
  m_DebugShapes.clear();
  // Deletes the default folders with their files, so paths handed out before must be asked for
  // again.
  m_Scratch.Remove();
}

}  // namespace Platform::Headless
