/*
 * Holds the pointer to the installed backend and supplies what answers when there is none or when
 * a backend leaves a service out. Callers go through Backend::Current(), which falls back to a
 * single null backend whenever the pointer is null. The Backend methods defined here are the
 * defaults too long for the header, and any backend that does not override them inherits them, the
 * null one included.
 */
#include "platform/device/Backend.h"

#include <time.h>  // localtime_r

#include <atomic>
#include <chrono>
#include <cstdio>

namespace Platform {

namespace {

// Answers while no backend is installed.
class NullBackend final : public Backend {
 public:
  // Runs while Console::Write holds its non-recursive mutex, so nothing in here may write to the
  // console again.
  void ConsoleWrite(const ConsoleEntry& entry) override {
    if (entry.Level == ELogLevel::Plain) return;
    // Passing data() to %s relies on LevelName returning views of whole string literals, which end
    // in a zero byte.
    std::fprintf(stderr, "%s: %s\n", Console::LevelName(entry.Level).data(), entry.Text.c_str());
  }
  double RealtimeSinceStartup() const override { return 0.0; }
  ERuntimePlatform RuntimePlatform() const override { return m_Facts.RuntimePlatform; }
  bool IsEditor() const override { return m_Facts.IsEditor; }
  bool IsPlaying() const override { return m_Facts.IsPlaying; }
  std::string ProductName() const override { return m_Facts.ProductName; }
  std::string Version() const override { return m_Facts.Version; }
  ESystemLanguage SystemLanguage() const override { return m_Facts.SystemLanguage; }
  std::string PersistentDataPath() override { return m_Facts.PersistentDataPath; }
  std::string DataPath() override { return m_Facts.DataPath; }
  std::string TemporaryCachePath() override { return m_Facts.TemporaryCachePath; }
  ScreenFacts CurrentScreen() const override { return ScreenFacts{}; }
  ScreenAutorotation Autorotation() const override { return m_Autorotation; }
  void SetAutorotation(const ScreenAutorotation& autorotation) override { m_Autorotation = autorotation; }
  int VSyncCount() const override { return m_VSyncCount; }
  void SetVSyncCount(int count) override { m_VSyncCount = count; }
  int TargetFrameRate() const override { return m_TargetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) override { m_TargetFrameRate = framesPerSecond; }

 private:
  const AppFacts m_Facts{};
  // Settings made while no backend is installed stay in this object. Install does not copy them to
  // the new backend, and they show again once nullptr is installed.
  ScreenAutorotation m_Autorotation{};
  int m_VSyncCount = FrameRate::c_DefaultVSyncCount;
  int m_TargetFrameRate = FrameRate::c_DefaultTargetFrameRate;
};

std::atomic<Backend*> s_Installed{nullptr};

// Made on first use and never destroyed, so it answers during static initialisation and at exit.
Backend& NullInstance() {
  // A function-local static is initialised once even if several threads make the first call
  // together.
  static NullBackend* const s_Null = new NullBackend();
  return *s_Null;
}

}  // namespace

// Every backend without input shares this one empty state; it is never freed, so the returned
// reference cannot dangle.
const InputState& Backend::CurrentInput() const {
  static const InputState* const s_None = new InputState();
  return *s_None;
}

std::optional<PrefValue> Backend::ReadPref(std::string_view key) const {
  (void)key;
  return std::nullopt;
}

void Backend::WritePref(std::string_view key, PrefValue value) {
  (void)key;
  (void)value;
}

DateTime Backend::LocalNow() const {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // A failed conversion gives the default DateTime, the same answer as a date that IsValid rejects
  // below.
  if (localtime_r(&now, &local) == nullptr) return DateTime{};
  // tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 becomes January
  // 2025.
  DateTime date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                // A leap second reads as the second before it.
                local.tm_sec > 59 ? 59 : local.tm_sec};
  return date.IsValid() ? date : DateTime{};
}

float Backend::MeasureLineWidth(std::string_view line, std::string_view font, float size) const {
  (void)font;
  int characters = 0;
  // Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx. "né" is
  // three bytes but two characters, so at size 20 its width is 0.5 * 20 * 2 = 20.
  for (const char byte : line)
    if ((static_cast<unsigned char>(byte) & 0xC0u) != 0x80u) ++characters;
  return 0.5f * size * static_cast<float>(characters);
}

float Backend::LineHeight(std::string_view font, float size) const {
  (void)font;
  return size;
}

void Backend::Install(Backend* backend) noexcept {
  // The release store pairs with the acquire load in Current(): a thread that sees the new pointer
  // also sees everything written to the backend before it was installed.
  s_Installed.store(backend, std::memory_order_release);
}

Backend& Backend::Current() noexcept {
  Backend* installed = s_Installed.load(std::memory_order_acquire);
  return installed != nullptr ? *installed : NullInstance();
}

}  // namespace Platform
