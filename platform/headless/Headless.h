#pragma once
// Headless: what a test, CI or the command-line run does to drive the engine by hand.
//
// Invariants: the headless backend (HeadlessBackend.h) is installed during static initialisation of
// every program that uses these functions, so entries written before the first Reset are recorded too,
// and again by Reset. Frames run only when Step is called; the real-time clock advances only with them
// (or with AdvanceRealtime).
// Ownership: Device() is the one backend, made during static initialisation and destroyed at exit (it
// then uninstalls itself). Main thread only, except ConsoleEntries and ClearConsole, which take the
// backend's lock on its recorded entries.
// Failures: refused calls (see each) write an error line and change nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Console.h"
#include "platform/device/DebugShape.h"
#include "platform/device/FrameRate.h"
#include "platform/device/Input.h"
#include "platform/device/LocalDate.h"
#include "platform/device/Screen.h"
#include "platform/headless/HeadlessAdvertising.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessGUI.h"
#include "platform/headless/HeadlessHttp.h"
#include "platform/headless/HeadlessPushMessaging.h"
#include "platform/headless/HeadlessSocial.h"
#include "platform/math/Rect.h"
#include "platform/physics/Contacts.h"
#include "platform/physics/Physics.h"

namespace Platform::Headless {

struct FrameSettings {
  int Frames = 1;
  float UnscaledDelta = 1.0f / 60;  // seconds of real time per frame
  std::optional<float> TimeScale;   // set before the first frame when present
};

// --- Frames -----------------------------------------------------------------------------------------
// Runs `frames` whole frames of `unscaledDelta` real seconds each, the real-time clock moved by the delta
// before each. A negative count or a negative or non-finite delta is refused with an error line, as is
// a call from a callback.
void Step(int frames = 1, float unscaledDelta = 1.0f / 60);
void Step(const FrameSettings& settings);
// Moves the real-time clock without running a frame (a stall, a loading pause); only by an amount that is
// finite and above 0, any other is ignored.
void AdvanceRealtime(double seconds);

// --- Application events -----------------------------------------------------------------------------
// Each call delivers its event to the woken scripts of objects active in the hierarchy, enabled or not,
// in wake order; repeats are delivered too.
void Pause(bool paused);
void Focus(bool focused);
// OnAppQuit to those scripts, then every remaining tree destroyed (Engine::Quit; from a callback, at the
// end of the frame).
void Quit();
bool HasQuit();

// --- Console ----------------------------------------------------------------------------------------
std::vector<ConsoleEntry> ConsoleEntries();
void ClearConsole();
// Off after Reset; the program turns it on.
void SetConsoleEcho(bool echo);

// --- Facts ------------------------------------------------------------------------------------------
void SetPlatform(ERuntimePlatform platform);
void SetEditor(bool editor);
void SetPlaying(bool playing);
void SetProductName(std::string name);
void SetVersion(std::string version);
void SetSystemLanguage(ESystemLanguage language);
// NotReachable after Reset.
void SetInternetReachability(ENetworkReachability reachability);
// An empty path brings back the backend's default.
void SetPersistentDataPath(std::string path);
void SetDataPath(std::string path);
void SetTemporaryCachePath(std::string path);

// --- Frame records ----------------------------------------------------------------------------------
// Whether the records that every frame adds to (the GUI passes, the camera renders, the ray casts, the
// particle plays, the debug shapes, the audio device's plays, pauses and stops, the contact notices)
// keep what they are given: off at start-up, so that a long run of the program keeps nothing of them
// but the latest GUI pass; the test fixtures turn it on. Reset leaves it as it is.
void KeepFrameRecords(bool keep);
bool KeepsFrameRecords();

// --- Date, screenshots, links and debug shapes ----------------------------------------------------
// The date LocalDate::Now() answers from now on (default 2000-01-01 00:00:00); a date that is not valid
// (DateTime::IsValid) is refused with an error line.
void SetLocalDate(const DateTime& date);
// The file names ScreenCapture was asked to capture, in order (nothing is drawn or written).
std::vector<std::string> Screenshots();
// Every camera render (the render pass, Camera::Render) since the last reset, in order (frame records).
std::vector<Backend::RenderRecord> Renders();
// Every particle system's play and stop (platform/render/ParticleSystem.h) since the last reset, in
// order (frame records).
std::vector<Backend::ParticleRecord> Particles();
// The URLs Application::OpenURL was given, in order (nothing is opened).
std::vector<std::string> OpenedURLs();
// The names of the resources Resources::UnloadAsset was given, in order (nothing is freed).
std::vector<std::string> UnloadedAssets();
// The debug shapes drawn in debug-shape passes (platform/render/Gizmos.h: the editor's frames, or a pass
// a test opened), in order, with their colour and frame count; nothing is drawn.
std::vector<DebugShape> DebugShapes();
void ClearDebugShapes();

// --- Screen -----------------------------------------------------------------------------------------
// Each change applies at once between frames; asked for from inside a frame, it applies at the next
// frame's input latch, so a frame sees one screen throughout. Refused values give an error line and
// change nothing.
// The size in pixels, each at least 1; the safe area becomes the whole new screen. The orientation is
// left as it is.
void SetScreen(int width, int height);
// Dots per inch: finite and not negative (0: not reported).
void SetScreenDpi(float dpi);
// Any rectangle in screen pixels; a later SetScreen replaces it with the whole screen.
void SetSafeArea(const Rect& area);
void SetScreenOrientation(EScreenOrientation orientation);
// Every sleep timeout the game set (Screen::SetSleepTimeout) since the last reset, in order.
std::vector<int> SleepTimeoutChanges();
// The display's refresh rate in whole hertz, at least 1.
void SetScreenRefreshRate(int hertz);

// --- Input ------------------------------------------------------------------------------------------
// Everything here applies at the next frame's input latch, whenever it is asked for (HeadlessInput.h
// gives the rules). Refused values give an error line and change nothing.
// The touches of the next latch exactly as given: any finger id, any phase, nothing derived.
void SetTouches(std::vector<Touch> touches);
// A finger (any id) put down, moved, lifted or cancelled; the phases and deltas are derived from its
// positions between latches. Down refuses a finger that is down; the others one that is not, or that
// is already lifting.
void TouchDown(int fingerId, Vector2 position, int tapCount = 1);
void TouchMove(int fingerId, Vector2 position);
void TouchUp(int fingerId);
void TouchCancel(int fingerId);
// Buttons 0 (left), 1 (right), 2 (middle). A click is a press and a release in the same frame.
void SetMousePosition(Vector2 position);
void PressMouseButton(int button);
void ReleaseMouseButton(int button);
void ClickMouseButton(int button);
// Any code of Input::KeyCodes(). A tap is a press and a release in the same frame.
void PressKey(EKeyCode key);
void ReleaseKey(EKeyCode key);
void TapKey(EKeyCode key);
// A named axis ("Mouse ScrollWheel", "L_XAxis_1"); it keeps its value until set again.
void SetAxis(std::string name, float value);
void SetAcceleration(Vector3 acceleration);
void SetDeviceOrientation(EDeviceOrientation orientation);
void SetSplashShowing(bool showing);

// --- Frame rate -------------------------------------------------------------------------------------
// Every vertical-sync count and target frame rate accepted (FrameRate.h) since the last reset or
// clear, in the order they were set, repeats included.
std::vector<FrameRateChange> FrameRateChanges();
void ClearFrameRateChanges();

// --- Physics and random draws -----------------------------------------------------------------------
// Every ray cast since the last reset or clear, in order, with its answer (Physics.h; frame records).
std::vector<RaycastRecord> Raycasts();
void ClearRaycasts();
// Every contact notice sent since the last reset or clear, in order (Contacts.h; frame records).
std::vector<ContactNotice> ContactNotices();
void ClearContactNotices();
// The answers of the next random draws of the engine (Random::QueueFloats / QueueInts).
void QueueRandomFloats(std::vector<float> values);
void QueueRandomInts(std::vector<int> values);

// --- State ------------------------------------------------------------------------------------------
// A fresh process: the engine's reset (Engine.h: objects and assets dropped without callbacks, boot
// scene, empty scene registry, no resources, only the platform's own script types, clocks, random
// seed, debug-shape colour, nothing pending), the backend's (console, echo, real time, facts, screen,
// rotation permissions, frame-rate settings and their record, input latched and asked for,
// preferences, date, screenshots, URLs opened, debug shapes, scratch folder, no network), the audio
// device's (no record), the HTTP fake's (no URLs, no answers), the GUI recorder's (no passes, no script)
// and the SDK fakes' (nothing recorded, no ads, the push fake's workers joined and what it holds
// dropped), each installed again as its service, and the cast and contact records. The push fake's
// workers are joined first, before the console is emptied and the main-thread hand-over is dropped (by
// the engine's reset), so nothing of an earlier test's worker lands in the next. Handles made before it
// test as empty; ids keep counting.
void Reset();

// The installed headless backend.
HeadlessBackend& Device();
// The recording HTTP fake that Reset installs as the HTTP service (a test may install another, such
// as Platform::CurlHttp, until the next Reset).
const std::shared_ptr<HeadlessHttp>& Web();
// The recording GUI service that Reset installs: each pass's controls, and the scripted answers.
const std::shared_ptr<HeadlessGUI>& Gui();
// The recording SDK fakes that Reset installs as the advertising, analytics, push-messaging and social
// services (the program installs the null services instead).
const std::shared_ptr<HeadlessAdvertising>& Ads();
const std::shared_ptr<HeadlessGameAnalytics>& GameAnalytics();
const std::shared_ptr<HeadlessEngineAnalytics>& EngineAnalytics();
const std::shared_ptr<HeadlessPushMessaging>& Push();
const std::shared_ptr<HeadlessSocial>& SocialSdk();
// The audio device that Reset installs (the program keeps it): the live sources and the record of what
// they were asked to do (frame records).
const std::shared_ptr<HeadlessAudio>& Audio();

}  // namespace Platform::Headless
