#pragma once
// HeadlessBackend: the backend of tests, CI and the command-line run, deterministic and inspectable.
//
// Invariants: it records every console entry, keeps a real-time clock that advances only when frames are
// stepped (or by AdvanceRealtime), and reports the facts, the screen and the input a test sets. It keeps
// every setting the game makes (rotation permissions, sleep timeout, frame rate) and records in order
// what it is asked to do (sleep timeouts, accepted frame-rate settings, screenshots, URLs, renders,
// debug shapes), never drawing, writing or opening anything. Preferences live in memory only; the local
// date is the one set, fixed; text is measured by the fontless rule of the Backend's defaults.
// Ownership: Headless::Device() holds the one instance. It makes its scratch folder (the default
// persistent and cache folders) on first use and removes it at Reset and at exit. ConsoleWrite, Entries,
// ClearEntries and the echo flag are thread-safe; the rest is main thread only.
// Failures: nothing is logged or thrown; a default folder that cannot be found or made reads as empty.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Backend.h"
#include "platform/files/ScratchFolder.h"
#include "platform/headless/HeadlessInput.h"

namespace Platform::Headless {

class HeadlessBackend final : public ::Platform::Backend {
 public:
  HeadlessBackend() = default;
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // --- Backend --------------------------------------------------------------------------------------
  void ConsoleWrite(const ConsoleEntry& entry) override;
  double RealtimeSinceStartup() const override { return m_Realtime; }
  ERuntimePlatform RuntimePlatform() const override { return m_Facts.RuntimePlatform; }
  bool IsEditor() const override { return m_Facts.IsEditor; }
  bool IsPlaying() const override { return m_Facts.IsPlaying; }
  std::string ProductName() const override { return m_Facts.ProductName; }
  std::string Version() const override { return m_Facts.Version; }
  ESystemLanguage SystemLanguage() const override { return m_Facts.SystemLanguage; }
  ENetworkReachability InternetReachability() const override { return m_Facts.InternetReachability; }
  // Defaults: the persistent and cache folders are "Persistent" and "Cache" in a fresh folder under the
  // system's temporary folder; the data folder is that of the running executable.
  std::string PersistentDataPath() override;
  std::string DataPath() override;
  std::string TemporaryCachePath() override;
  ScreenFacts CurrentScreen() const override { return m_Screen; }
  ScreenAutorotation Autorotation() const override { return m_Autorotation; }
  void SetAutorotation(const ScreenAutorotation& autorotation) override { m_Autorotation = autorotation; }
  // Always waits for the next latch; a turn between portrait and landscape swaps the width and height
  // when they do not fit the new orientation (the safe area becomes the whole screen), as a device does.
  void RequestOrientation(EScreenOrientation orientation) override;
  int SleepTimeout() const override { return m_SleepTimeout; }
  void SetSleepTimeout(int seconds) override;
  int VSyncCount() const override { return m_VSyncCount; }
  void SetVSyncCount(int count) override;
  int TargetFrameRate() const override { return m_TargetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) override;
  void LatchInput() override;
  const InputState& CurrentInput() const override { return m_Input; }
  std::optional<PrefValue> ReadPref(std::string_view key) const override;
  void WritePref(std::string_view key, PrefValue value) override;
  DateTime LocalNow() const override { return m_LocalDate; }
  void CaptureScreenshot(const std::string& fileName) override { m_Screenshots.push_back(fileName); }
  void RecordRender(const RenderRecord& record) override {
    if (m_KeepFrameRecords) m_Renders.push_back(record);
  }
  // Every camera render since the last reset, in order, while frame records are kept.
  const std::vector<RenderRecord>& Renders() const noexcept { return m_Renders; }
  void RecordParticles(const ParticleRecord& record) override {
    if (m_KeepFrameRecords) m_Particles.push_back(record);
  }
  // Every particle play and stop since the last reset, in order, while frame records are kept.
  const std::vector<ParticleRecord>& Particles() const noexcept { return m_Particles; }
  void OpenURL(const std::string& url) override { m_OpenedUrls.push_back(url); }
  void UnloadAsset(const std::string& name) override { m_UnloadedAssets.push_back(name); }
  void DrawDebugShape(const DebugShape& shape) override {
    if (m_KeepFrameRecords) m_DebugShapes.push_back(shape);
  }
  // Whether the renders, the particle plays and the debug shapes, which frames add to, are recorded (Headless.h's
  // KeepFrameRecords sets it; Reset leaves it).
  void SetKeepFrameRecords(bool keep) noexcept { m_KeepFrameRecords = keep; }

  // --- Test side ------------------------------------------------------------------------------------
  AppFacts& Facts() noexcept { return m_Facts; }
  std::vector<ConsoleEntry> Entries() const;
  void ClearEntries();
  // Echo: plain entries to stdout, warnings and errors to stderr, each line the level's name and the text.
  void SetEcho(bool echo) noexcept { m_Echo = echo; }
  bool Echo() const noexcept { return m_Echo; }
  void AdvanceRealtime(double seconds) noexcept;
  // The latest screen asked for; current at once when `now`, else from the next latch on.
  void RequestScreen(const ScreenFacts& screen, bool now) noexcept;
  const ScreenFacts& RequestedScreen() const noexcept { return m_RequestedScreen; }
  // The input for the next latch (HeadlessInput.h); asked for at any time, it waits for the latch.
  HeadlessInput& RequestedInput() noexcept { return m_RequestedInput; }
  // Every sleep timeout set since the last reset, in order, repeats included.
  const std::vector<int>& SleepTimeoutChanges() const noexcept { return m_SleepTimeoutChanges; }
  // Every frame-rate setting accepted since the last reset or clear, in order.
  const std::vector<FrameRateChange>& FrameRateChanges() const noexcept { return m_FrameRateChanges; }
  void ClearFrameRateChanges() noexcept { m_FrameRateChanges.clear(); }
  // The date LocalNow answers (a valid one; the setter in Headless.h checks).
  void SetLocalDate(const DateTime& date) noexcept { m_LocalDate = date; }
  // The file names of the screenshots asked for, in order.
  const std::vector<std::string>& Screenshots() const noexcept { return m_Screenshots; }
  // The URLs asked to be opened, in order (nothing is opened).
  const std::vector<std::string>& OpenedURLs() const noexcept { return m_OpenedUrls; }
  // The names of the resources unloaded, in order (nothing is freed).
  const std::vector<std::string>& UnloadedAssets() const noexcept { return m_UnloadedAssets; }
  // The debug shapes drawn since the last reset or clear, in order.
  const std::vector<DebugShape>& DebugShapes() const noexcept { return m_DebugShapes; }
  void ClearDebugShapes() noexcept { m_DebugShapes.clear(); }
  // Defaults again: no entries, echo off, real time 0, default facts, screen, rotation permissions and
  // frame-rate settings with no record, no input latched or asked for, no preferences, the default
  // date, no screenshots, no URLs, no unloads, no debug shapes, scratch folder removed.
  void Reset();

 private:
  mutable std::mutex m_EntriesMutex;
  std::vector<ConsoleEntry> m_Entries;
  std::atomic<bool> m_Echo{false};
  double m_Realtime = 0.0;
  AppFacts m_Facts;
  ScreenFacts m_Screen;
  ScreenFacts m_RequestedScreen;
  ScreenAutorotation m_Autorotation;
  int m_VSyncCount = FrameRate::c_DefaultVSyncCount;
  int m_TargetFrameRate = FrameRate::c_DefaultTargetFrameRate;
  std::vector<FrameRateChange> m_FrameRateChanges;
  bool m_KeepFrameRecords = false;
  std::vector<RenderRecord> m_Renders;
  std::vector<ParticleRecord> m_Particles;
  int m_SleepTimeout = Screen::c_SystemSleepSetting;
  std::vector<int> m_SleepTimeoutChanges;
  InputState m_Input;
  HeadlessInput m_RequestedInput;
  std::map<std::string, PrefValue, std::less<>> m_Prefs;
  DateTime m_LocalDate;
  std::vector<std::string> m_Screenshots;
  std::vector<std::string> m_OpenedUrls;
  std::vector<std::string> m_UnloadedAssets;
  std::vector<DebugShape> m_DebugShapes;
  ScratchFolder m_Scratch;
};

}  // namespace Platform::Headless
