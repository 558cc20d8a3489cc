#pragma once
// WindowBackend: the backend of the windowed program, a phone's services on a desktop window.
//
// Invariants: the facts are a phone's (Android, so the game reads the touches the mouse makes), with
// the persistent folder it was given, the data folder beside the executable and a cache folder of its
// own. The real-time clock moves by the frames' real time (AdvanceRealtime). The screen and the input
// change only at the latch (step 1 of a frame): the screen is the size the window last reported, its
// safe area the whole of it. Rotation permissions, sleep timeout and frame-rate settings are kept as
// set; preferences live in a file of the persistent folder (WindowPrefs.h); screenshots asked for are
// written once the frame is presented; render records and debug shapes are dropped.
// Ownership: owned by its Window; the cache folder is made on first use and removed with the backend.
// Failures: each is one console line (a folder or file that cannot be made or written); none throws.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Backend.h"
#include "platform/files/ScratchFolder.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WindowPrefs.h"

namespace Platform::Window {

class WindowFonts;

class WindowBackend final : public ::Platform::Backend {
 public:
  // `persistentDataPath` empty: a scratch folder beside the cache folder. `fonts` (may be null: the
  // fontless measure) must outlive the backend.
  WindowBackend(std::string persistentDataPath, const WindowFonts* fonts);
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // --- Backend --------------------------------------------------------------------------------------
  // Plain entries to stdout, warnings and errors to stderr, each line the level's name and the text.
  void ConsoleWrite(const ConsoleEntry& entry) override;
  double RealtimeSinceStartup() const override { return m_Realtime; }
  ERuntimePlatform RuntimePlatform() const override { return m_Facts.RuntimePlatform; }
  bool IsEditor() const override { return m_Facts.IsEditor; }
  bool IsPlaying() const override { return m_Facts.IsPlaying; }
  std::string ProductName() const override { return m_Facts.ProductName; }
  std::string Version() const override { return m_Facts.Version; }
  ESystemLanguage SystemLanguage() const override { return m_Facts.SystemLanguage; }
  std::string PersistentDataPath() override;
  std::string DataPath() override;
  std::string TemporaryCachePath() override;
  ScreenFacts CurrentScreen() const override { return m_Screen; }
  ScreenAutorotation Autorotation() const override { return m_Autorotation; }
  void SetAutorotation(const ScreenAutorotation& autorotation) override { m_Autorotation = autorotation; }
  int SleepTimeout() const override { return m_SleepTimeout; }
  void SetSleepTimeout(int seconds) override { m_SleepTimeout = seconds; }
  int VSyncCount() const override { return m_VSyncCount; }
  void SetVSyncCount(int count) override { m_VSyncCount = count; }
  int TargetFrameRate() const override { return m_TargetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) override { m_TargetFrameRate = framesPerSecond; }
  void LatchInput() override;
  const InputState& CurrentInput() const override { return m_Input; }
  std::optional<PrefValue> ReadPref(std::string_view key) const override { return m_Prefs.Read(key); }
  void WritePref(std::string_view key, PrefValue value) override { m_Prefs.Write(key, std::move(value)); }
  void OpenURL(const std::string& url) override;
  void CaptureScreenshot(const std::string& fileName) override { m_Screenshots.push_back(fileName); }
  float MeasureLineWidth(std::string_view line, std::string_view font, float size) const override;
  float LineHeight(std::string_view font, float size) const override;

  // --- The window's side ----------------------------------------------------------------------------
  AppFacts& Facts() noexcept { return m_Facts; }
  WindowInput& Input() noexcept { return m_PendingInput; }
  const WindowPrefs& Prefs() const noexcept { return m_Prefs; }
  // The screen for the next latch (at once when `now`, between frames): `width` x `height` pixels (each
  // at least 1), the safe area the whole of it; the density (0 or more) and the refresh rate (at least
  // 1 Hz) as the display reports them, a value out of range leaving the one before.
  void RequestScreen(int width, int height, float dpi, int refreshRate, bool now);
  // Only by an amount that is finite and above 0.
  void AdvanceRealtime(double seconds) noexcept;
  // The file names asked for since the last call; a relative one is taken in the persistent folder.
  std::vector<std::string> TakeScreenshots();
  // Where a screenshot named `fileName` is written.
  std::string ScreenshotPath(const std::string& fileName);

 private:
  AppFacts m_Facts;
  double m_Realtime = 0.0;
  ScreenFacts m_Screen;
  ScreenFacts m_RequestedScreen;
  ScreenAutorotation m_Autorotation;
  int m_SleepTimeout = Screen::c_SystemSleepSetting;
  int m_VSyncCount = FrameRate::c_DefaultVSyncCount;
  int m_TargetFrameRate = FrameRate::c_DefaultTargetFrameRate;
  InputState m_Input;
  WindowInput m_PendingInput;
  WindowPrefs m_Prefs;
  const WindowFonts* m_Fonts = nullptr;
  std::vector<std::string> m_Screenshots;
  ScratchFolder m_Scratch;
};

}  // namespace Platform::Window
