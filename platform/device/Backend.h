#pragma once
// Backend: the device services that differ between a headless run and a windowed one.
//
// The engine core (scene graph, script life cycle, frame sequence, clocks' arithmetic, random source) is
// one implementation; what it needs from the device goes through this interface. A backend must give the
// console sink, the real-time clock, the platform facts and the latched screen (the pure virtuals); every
// other operation has a default that a backend without that service keeps: no input, every rotation
// allowed, the frame-rate defaults, no stored preferences, the system clock's date, no links opened, no
// screen capture, the fontless text measure and no debug shapes.
// Invariants: one backend answers at a time, Current(); until one is installed a null backend answers:
// default facts with empty folders, the default screen, real time 0, no input, nothing recorded.
// Threads: Install, Current and ConsoleWrite from any thread (ConsoleWrite one call at a time); the rest
// on the main thread. The interface reports no failures of its own.

#include <cstdint>
#include <string>

#include <optional>
#include <string_view>

#include "platform/device/Application.h"
#include "platform/device/Console.h"
#include "platform/device/DebugShape.h"
#include "platform/device/FrameRate.h"
#include "platform/device/Input.h"
#include "platform/device/LocalDate.h"
#include "platform/device/Prefs.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemLanguage.h"

namespace Platform {

// The facts a backend reports, with the defaults of a desktop player. An empty path means "the
// backend's own default".
struct AppFacts {
  ERuntimePlatform RuntimePlatform = ERuntimePlatform::LinuxPlayer;
  bool IsEditor = false;
  bool IsPlaying = true;
  std::string ProductName = "BrightQuarter";
  std::string Version = "1.0";
  ESystemLanguage SystemLanguage = ESystemLanguage::English;
  std::string PersistentDataPath;
  std::string DataPath;
  std::string TemporaryCachePath;
  ENetworkReachability InternetReachability = ENetworkReachability::NotReachable;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // --- Console sink ---------------------------------------------------------------------------------
  // Every entry, one call at a time (Console serialises them), possibly from any thread. An exception
  // thrown here is swallowed by Console::Write: a failing sink has nowhere to report it.
  virtual void ConsoleWrite(const ConsoleEntry& entry) = 0;

  // --- Clock source ---------------------------------------------------------------------------------
  virtual double RealtimeSinceStartup() const = 0;

  // --- Facts ----------------------------------------------------------------------------------------
  virtual ERuntimePlatform RuntimePlatform() const = 0;
  virtual bool IsEditor() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual std::string ProductName() const = 0;
  virtual std::string Version() const = 0;
  virtual ESystemLanguage SystemLanguage() const = 0;
  virtual std::string PersistentDataPath() = 0;
  virtual std::string DataPath() = 0;
  virtual std::string TemporaryCachePath() = 0;
  // The network reachability; a backend without a network keeps the default, NotReachable.
  virtual ENetworkReachability InternetReachability() const { return ENetworkReachability::NotReachable; }

  // --- Screen ---------------------------------------------------------------------------------------
  // The screen as latched for the current frame (Screen.h).
  virtual ScreenFacts CurrentScreen() const = 0;
  // The auto-rotation permissions, kept as set (Screen.h).
  virtual ScreenAutorotation Autorotation() const { return {}; }
  virtual void SetAutorotation(const ScreenAutorotation& autorotation) { (void)autorotation; }
  // The orientation the game asks for (a member of EScreenOrientation); it becomes the screen's at the
  // next latch. A backend that cannot turn its screen ignores it.
  virtual void RequestOrientation(EScreenOrientation orientation) { (void)orientation; }
  // The screen's sleep timeout (Screen.h), kept as set; the value reaches here already checked.
  virtual int SleepTimeout() const { return Screen::c_SystemSleepSetting; }
  virtual void SetSleepTimeout(int seconds) { (void)seconds; }

  // --- Frame rate -----------------------------------------------------------------------------------
  // The vertical-sync count and target frame rate (FrameRate.h), kept as set; the count reaches here
  // already checked.
  virtual int VSyncCount() const { return FrameRate::c_DefaultVSyncCount; }
  virtual void SetVSyncCount(int count) { (void)count; }
  virtual int TargetFrameRate() const { return FrameRate::c_DefaultTargetFrameRate; }
  virtual void SetTargetFrameRate(int framesPerSecond) { (void)framesPerSecond; }

  // --- Input ----------------------------------------------------------------------------------------
  // Step 1 of every frame: take this frame's touches, mouse, keys, axes, motion, splash state and
  // screen.
  virtual void LatchInput() {}
  // The input as latched for the current frame (Input.h); the reference stays valid until the next
  // latch or reset.
  virtual const InputState& CurrentInput() const;

  // --- Stored preferences (Prefs.h) -----------------------------------------------------------------
  // What `key` holds; nothing by default.
  virtual std::optional<PrefValue> ReadPref(std::string_view key) const;
  // Stores `value` under `key`, replacing what it held; dropped by default.
  virtual void WritePref(std::string_view key, PrefValue value);

  // --- Local date (LocalDate.h) ---------------------------------------------------------------------
  // By default the system clock in the local time zone.
  virtual DateTime LocalNow() const;

  // --- Links ----------------------------------------------------------------------------------------
  // Opens `url` outside the program (Application::OpenURL); nothing by default.
  virtual void OpenURL(const std::string& url) { (void)url; }

  // --- Resources ------------------------------------------------------------------------------------
  // The data of the resource named `name` may be freed (Resources::UnloadAsset); nothing by default.
  virtual void UnloadAsset(const std::string& name) { (void)name; }

  // --- Rendering services ---------------------------------------------------------------------------
  // Saves the screen as an image named `fileName` (never empty; ScreenCapture.h); nothing by default.
  virtual void CaptureScreenshot(const std::string& fileName) { (void)fileName; }
  // One camera's render (platform/render/RenderPass.h), as the render pass or Camera::Render made it:
  // the camera script's id and object name, the target's address (null: the screen) and the mask.
  struct RenderRecord {
    std::uint64_t CameraId = 0;
    std::string CameraName;
    const void* Target = nullptr;
    int CullingMask = 0;
  };
  virtual void RecordRender(const RenderRecord& record) { (void)record; }
  // A particle system started (Play true) or stopped (platform/render/ParticleSystem.h): the system
  // script's id and its object's name.
  struct ParticleRecord {
    std::uint64_t SystemId = 0;
    std::string ObjectName;
    bool Play = false;
  };
  virtual void RecordParticles(const ParticleRecord& record) { (void)record; }
  // The width of one line (no U+000A) in `font` at `size` pixels, a size finite and above 0
  // (platform/render/TextMetric.h). By default half the size per character.
  virtual float MeasureLineWidth(std::string_view line, std::string_view font, float size) const;
  // The height of one line in `font` at `size`; by default the size.
  virtual float LineHeight(std::string_view font, float size) const;
  // One shape of the editor's debug-shape pass (platform/render/Gizmos.h); dropped by default.
  virtual void DrawDebugShape(const DebugShape& shape) { (void)shape; }

  // --- Installation ---------------------------------------------------------------------------------
  // The backend is not owned; it must outlive its installation. nullptr puts the null backend back: it
  // echoes warnings and errors to stderr, drops plain entries, and is never destroyed, so it answers
  // during static initialisation and at exit.
  static void Install(Backend* backend) noexcept;
  // The headless backend installs itself in every program that links its library (Headless.h).
  static Backend& Current() noexcept;
};

}  // namespace Platform
