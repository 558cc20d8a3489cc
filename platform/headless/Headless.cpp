/*
 * Lets a test or command-line run drive the engine by hand, with one headless backend and a set of
 * recording fakes standing in for the real services. The fakes are made on first use and hooked
 * into the platform during static initialisation, then again at the end of each Reset. Step checks
 * its arguments, then moves the real-time clock and runs the frames one by one. Screen and input
 * changes go to the backend as requests, while facts such as the platform or the version are
 * written straight into it. Ray casts and contact notices are gathered here by two listeners, and
 * only while frame records are kept.
 */
#include "platform/headless/Headless.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/device/Time.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/resources/RenderTexture.h"

namespace Platform::Headless {

namespace {

// Made on first use and never freed, so a listener called during static initialisation or at exit
// still finds a live vector.
std::vector<RaycastRecord>& CastRecord() {
  static auto* const s_Casts = new std::vector<RaycastRecord>();
  return *s_Casts;
}

std::vector<ContactNotice>& NoticeRecord() {
  static auto* const s_Notices = new std::vector<ContactNotice>();
  return *s_Notices;
}

// Covers only the two records held in this namespace. The backend, the GUI fake and the audio fake
// are told separately, so change it through KeepFrameRecords or they fall out of step.
bool s_KeepFrameRecords = false;

// Declared ahead because InstallServices needs it, while its definition has to follow the
// accessors of the SDK fakes.
void InstallSdkFakes();

// Installs the same objects each time it runs, so calling it again from Reset puts back any
// service or listener that a test has replaced, without making new fakes.
void InstallServices() {
  Backend::Install(&Device());
  Http::Install(Web());
  GUI::Install(Gui());
  InstallSdkFakes();
  AudioDevice::Install(Audio());
  // The listener stays set whether or not records are kept and tests the flag on each cast, so
  // KeepFrameRecords takes effect at once with nothing to reinstall.
  Physics::SetCastListener([](const RaycastRecord& record) {
    if (s_KeepFrameRecords) CastRecord().push_back(record);
  });
  Contacts::SetNoticeListener([](const ContactNotice& notice) {
    if (s_KeepFrameRecords) NoticeRecord().push_back(notice);
  });
}

// Installs the headless backend during static initialisation of any program that links this file,
// so that console entries written before the first Reset are recorded too.
[[maybe_unused]] const bool s_Installed = [] {
  // The initialiser is run for this call; the value returned only gives the constant something to
  // hold.
  InstallServices();
  return true;
}();

}  // namespace

// An ordinary static object, destroyed at exit, unlike the fakes below. Code that runs late in
// static destruction must not reach for it.
HeadlessBackend& Device() {
  static HeadlessBackend s_Device;
  return s_Device;
}

const std::shared_ptr<HeadlessHttp>& Web() {
  // Never destroyed: the installed service is shared with Http, which outlives every static.
  static auto* const s_Web = new std::shared_ptr<HeadlessHttp>(std::make_shared<HeadlessHttp>());
  return *s_Web;
}

const std::shared_ptr<HeadlessGUI>& Gui() {
  // Never destroyed, as the HTTP fake.
  static auto* const s_Gui = new std::shared_ptr<HeadlessGUI>(std::make_shared<HeadlessGUI>());
  return *s_Gui;
}

// Returns a copy, so a test can keep the result across later frames or a ClearRaycasts.
std::vector<RaycastRecord> Raycasts() {
  return CastRecord();
}

void ClearRaycasts() {
  CastRecord().clear();
}

std::vector<ContactNotice> ContactNotices() {
  return NoticeRecord();
}

void ClearContactNotices() {
  NoticeRecord().clear();
}

// Switches the four holders of frame records together. Turning it off stops new casts and notices
// from being added, but those already in the two vectors here stay until they are cleared.
void KeepFrameRecords(bool keep) {
  s_KeepFrameRecords = keep;
  Device().SetKeepFrameRecords(keep);
  Gui()->SetKeepAllPasses(keep);
  Audio()->SetKeepEvents(keep);
}

bool KeepsFrameRecords() {
  return s_KeepFrameRecords;
}

void QueueRandomFloats(std::vector<float> values) {
  Random::QueueFloats(values);
}

void QueueRandomInts(std::vector<int> values) {
  Random::QueueInts(values);
}

// The SDK fakes are never destroyed either: the installed services are shared with the platform's
// holders, and the push fake's workers are joined by Reset, not at exit.
const std::shared_ptr<HeadlessAdvertising>& Ads() {
  static auto* const s_Ads = new std::shared_ptr<HeadlessAdvertising>(std::make_shared<HeadlessAdvertising>());
  return *s_Ads;
}

const std::shared_ptr<HeadlessGameAnalytics>& GameAnalytics() {
  static auto* const s_Game =
      new std::shared_ptr<HeadlessGameAnalytics>(std::make_shared<HeadlessGameAnalytics>());
  return *s_Game;
}

const std::shared_ptr<HeadlessEngineAnalytics>& EngineAnalytics() {
  static auto* const s_Engine =
      new std::shared_ptr<HeadlessEngineAnalytics>(std::make_shared<HeadlessEngineAnalytics>());
  return *s_Engine;
}

const std::shared_ptr<HeadlessAudio>& Audio() {
  static auto* const s_Audio = new std::shared_ptr<HeadlessAudio>(std::make_shared<HeadlessAudio>());
  return *s_Audio;
}

const std::shared_ptr<HeadlessPushMessaging>& Push() {
  static auto* const s_Push = new std::shared_ptr<HeadlessPushMessaging>(std::make_shared<HeadlessPushMessaging>());
  return *s_Push;
}

const std::shared_ptr<HeadlessSocial>& SocialSdk() {
  static auto* const s_Social = new std::shared_ptr<HeadlessSocial>(std::make_shared<HeadlessSocial>());
  return *s_Social;
}

namespace {

void InstallSdkFakes() {
  Social::Install(SocialSdk());
  Advertising::Install(Ads());
  Analytics::InstallGame(GameAnalytics());
  Analytics::InstallEngine(EngineAnalytics());
  PushMessaging::Install(Push());
}

// Asks for `screen`: at once between frames, at the next latch from inside one.
void RequestScreen(const ScreenFacts& screen) {
  // The second argument is true when the change may apply at once, which is when the engine is not
  // busy.
  Device().RequestScreen(screen, !Engine::IsBusy());
}

}  // namespace

namespace {

// A step that cannot run is refused with its line before anything changes.
bool RefuseStep(int frames, float unscaledDelta) {
  // The finiteness test is needed beside the sign test because NaN < 0 is false. Zero passes for
  // both values: no frames means the loop does nothing, and a zero delta runs frames in which no
  // time goes by.
  if (frames < 0 || !std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) {
    Console::Write(ELogLevel::Error,
                   "Headless::Step: the frame count and the frame time must be >= 0; ignored");
    return true;
  }
  // Frames do not nest: a Step called from a script's callback would start a new frame in the
  // middle of the running one.
  if (Engine::IsBusy()) {
    Console::Write(ELogLevel::Error, "Headless::Step cannot run inside a frame or a callback; ignored");
    return true;
  }
  return false;
}

void RunFrames(int frames, float unscaledDelta) {
  for (int i = 0; i < frames; ++i) {
    // The clock moves before the frame, so scripts already see the time this frame accounts for.
    // Step(3, 0.5f) moves it by 0.5 s before each of three frames, 1.5 s in all.
    Device().AdvanceRealtime(unscaledDelta);
    Engine::RunFrame(unscaledDelta);
  }
}

}  // namespace

void Step(int frames, float unscaledDelta) {
  if (RefuseStep(frames, unscaledDelta)) return;
  RunFrames(frames, unscaledDelta);
}

void Step(const FrameSettings& settings) {
  // Checked before the time scale is touched, so a refused step leaves the scale as it was.
  if (RefuseStep(settings.Frames, settings.UnscaledDelta)) return;
  // Set even when Frames is 0, and not put back after the frames, so later steps run with it too.
  if (settings.TimeScale.has_value()) Time::SetTimeScale(*settings.TimeScale);
  RunFrames(settings.Frames, settings.UnscaledDelta);
}

void AdvanceRealtime(double seconds) {
  Device().AdvanceRealtime(seconds);
}

void Pause(bool paused) {
  Engine::SendAppPause(paused);
}

void Focus(bool focused) {
  Engine::SendAppFocus(focused);
}

void Quit() {
  Engine::Quit();
}

bool HasQuit() {
  return Engine::HasQuit();
}

// A copy, so a test can walk through it while another thread writes further entries.
std::vector<ConsoleEntry> ConsoleEntries() {
  return Device().Entries();
}

void ClearConsole() {
  Device().ClearEntries();
}

void SetConsoleEcho(bool echo) {
  Device().SetEcho(echo);
}

// Facts are assigned in place, without the wait for a latch that input has.
void SetPlatform(ERuntimePlatform platform) {
  Device().Facts().RuntimePlatform = platform;
}

void SetEditor(bool editor) {
  Device().Facts().IsEditor = editor;
}

void SetPlaying(bool playing) {
  Device().Facts().IsPlaying = playing;
}

void SetProductName(std::string name) {
  Device().Facts().ProductName = std::move(name);
}

void SetVersion(std::string version) {
  Device().Facts().Version = std::move(version);
}

void SetSystemLanguage(ESystemLanguage language) {
  Device().Facts().SystemLanguage = language;
}

void SetInternetReachability(ENetworkReachability reachability) {
  Device().Facts().InternetReachability = reachability;
}

void SetPersistentDataPath(std::string path) {
  Device().Facts().PersistentDataPath = std::move(path);
}

void SetDataPath(std::string path) {
  Device().Facts().DataPath = std::move(path);
}

void SetTemporaryCachePath(std::string path) {
  Device().Facts().TemporaryCachePath = std::move(path);
}

void SetLocalDate(const DateTime& date) {
  // The error line prints the fields without leading zeros, so a refused date can read 2023-2-30
  // 0:0:0.
  if (!date.IsValid()) {
    Console::Write(ELogLevel::Error, "Headless::SetLocalDate: " + std::to_string(date.Year) + "-" +
                                         std::to_string(date.Month) + "-" + std::to_string(date.Day) + " " +
                                         std::to_string(date.Hour) + ":" + std::to_string(date.Minute) + ":" +
                                         std::to_string(date.Second) + " is no valid date and time; ignored");
    return;
  }
  Device().SetLocalDate(date);
}

std::vector<std::string> Screenshots() {
  return Device().Screenshots();
}

std::vector<std::string> UnloadedAssets() {
  return Device().UnloadedAssets();
}

std::vector<std::string> OpenedURLs() {
  return Device().OpenedURLs();
}

std::vector<DebugShape> DebugShapes() {
  return Device().DebugShapes();
}

void ClearDebugShapes() {
  Device().ClearDebugShapes();
}

void SetScreen(int width, int height) {
  if (width < 1 || height < 1) {
    Console::Write(ELogLevel::Error, "Headless::SetScreen: the screen must be at least 1 x 1 pixels, not " +
                                         std::to_string(width) + " x " + std::to_string(height) +
                                         "; ignored");
    return;
  }
  // Starts from the requested screen so that changes asked for in one frame add up: a
  // SetScreenDpi(320) followed by SetScreen(800, 600) keeps the 320.
  ScreenFacts screen = Device().RequestedScreen();
  screen.Width = width;
  screen.Height = height;
  // The old safe area may not fit the new size, so it is replaced; 800 x 600 gives (0, 0, 800,
  // 600). A test that wants insets must call SetSafeArea after SetScreen.
  screen.SafeArea = Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
  RequestScreen(screen);
}

void SetScreenDpi(float dpi) {
  // NaN would slip past the sign test alone, as NaN < 0 is false.
  if (!std::isfinite(dpi) || dpi < 0.0f) {
    Console::Write(ELogLevel::Error, "Headless::SetScreenDpi: the density must be finite and >= 0; ignored");
    return;
  }
  ScreenFacts screen = Device().RequestedScreen();
  screen.Dpi = dpi;
  RequestScreen(screen);
}

// The area is not compared with the screen's size, so a test can ask for one that reaches past the
// edges.
void SetSafeArea(const Rect& area) {
  ScreenFacts screen = Device().RequestedScreen();
  screen.SafeArea = area;
  RequestScreen(screen);
}

void SetScreenOrientation(EScreenOrientation orientation) {
  ScreenFacts screen = Device().RequestedScreen();
  screen.Orientation = orientation;
  RequestScreen(screen);
}

void SetScreenRefreshRate(int hertz) {
  if (hertz < 1) {
    Console::Write(ELogLevel::Error, "Headless::SetScreenRefreshRate: the refresh rate must be >= 1 Hz; ignored");
    return;
  }
  ScreenFacts screen = Device().RequestedScreen();
  screen.RefreshRate = hertz;
  RequestScreen(screen);
}

std::vector<int> SleepTimeoutChanges() {
  return Device().SleepTimeoutChanges();
}

namespace {

// The input functions below write to this pending state, not to the input that scripts are reading
// in the current frame.
HeadlessInput& RequestedInput() {
  return Device().RequestedInput();
}

// Runs before the request is made, so a refused button never reaches the pending input.
// `operation` is the caller's name, which lets the error line say which function was misused.
bool CheckButton(std::string_view operation, int button) {
  if (button >= 0 && button < Input::c_MouseButtonCount) return true;
  Console::Write(ELogLevel::Error, "Headless::" + std::string(operation) + ": mouse button " +
                                       std::to_string(button) + " is not 0, 1 or 2; ignored");
  return false;
}

bool CheckKey(std::string_view operation, EKeyCode key) {
  // An enum can hold a number that is no enumerator, for instance after a cast, so the key is
  // looked up and a refused one is printed as its number.
  if (Input::IsKeyCode(key)) return true;
  Console::Write(ELogLevel::Error, "Headless::" + std::string(operation) + ": " +
                                       std::to_string(static_cast<int>(key)) + " is no key code; ignored");
  return false;
}

// Works the other way round from the two checks above: the request has already been tried when
// this runs, and `done` is its result, because the pending input is what knows which fingers are
// down. `refusal` completes the sentence, as in "finger 4 is already down; ignored".
void CheckFinger(std::string_view operation, int fingerId, bool done, std::string_view refusal) {
  if (done) return;
  Console::Write(ELogLevel::Error, "Headless::" + std::string(operation) + ": finger " +
                                       std::to_string(fingerId) + " " + std::string(refusal) + "; ignored");
}

}  // namespace

void SetTouches(std::vector<Touch> touches) {
  RequestedInput().SetTouches(std::move(touches));
}

void TouchDown(int fingerId, Vector2 position, int tapCount) {
  CheckFinger("TouchDown", fingerId, RequestedInput().TouchDown(fingerId, position, tapCount),
              "is already down");
}

void TouchMove(int fingerId, Vector2 position) {
  CheckFinger("TouchMove", fingerId, RequestedInput().TouchMove(fingerId, position), "is not down");
}

void TouchUp(int fingerId) {
  // Lifting and cancelling share one request; the second argument is false for a lift and true for
  // a cancel.
  CheckFinger("TouchUp", fingerId, RequestedInput().TouchUp(fingerId, false), "is not down");
}

void TouchCancel(int fingerId) {
  CheckFinger("TouchCancel", fingerId, RequestedInput().TouchUp(fingerId, true), "is not down");
}

void SetMousePosition(Vector2 position) {
  RequestedInput().SetMousePosition(position);
}

void PressMouseButton(int button) {
  if (CheckButton("PressMouseButton", button)) RequestedInput().PressMouseButton(button);
}

void ReleaseMouseButton(int button) {
  if (CheckButton("ReleaseMouseButton", button)) RequestedInput().ReleaseMouseButton(button);
}

void ClickMouseButton(int button) {
  if (CheckButton("ClickMouseButton", button)) RequestedInput().ClickMouseButton(button);
}

void PressKey(EKeyCode key) {
  if (CheckKey("PressKey", key)) RequestedInput().PressKey(key);
}

void ReleaseKey(EKeyCode key) {
  if (CheckKey("ReleaseKey", key)) RequestedInput().ReleaseKey(key);
}

void TapKey(EKeyCode key) {
  if (CheckKey("TapKey", key)) RequestedInput().TapKey(key);
}

void SetAxis(std::string name, float value) {
  RequestedInput().SetAxis(std::move(name), value);
}

void SetAcceleration(Vector3 acceleration) {
  RequestedInput().SetAcceleration(acceleration);
}

void SetDeviceOrientation(EDeviceOrientation orientation) {
  RequestedInput().SetDeviceOrientation(orientation);
}

void SetSplashShowing(bool showing) {
  RequestedInput().SetSplashShowing(showing);
}

std::vector<FrameRateChange> FrameRateChanges() {
  return Device().FrameRateChanges();
}

std::vector<Backend::RenderRecord> Renders() {
  return Device().Renders();
}

std::vector<Backend::ParticleRecord> Particles() {
  return Device().Particles();
}

void ClearFrameRateChanges() {
  Device().ClearFrameRateChanges();
}

void Reset() {
  // Resetting inside a frame would drop objects whose callbacks are still running.
  if (Engine::IsBusy()) {
    Console::Write(ELogLevel::Error, "Headless::Reset cannot run inside a frame or a callback; ignored");
    return;
  }
  // First the push fake: its workers may still be writing to the console that the backend empties.
  Push()->Reset();
  // Comes before the engine's reset, so that whatever the engine writes or asks for meanwhile goes
  // to this backend, even if a test had installed another.
  Backend::Install(&Device());
  Engine::Reset();
  // Follows the engine's reset so that console lines written during it are emptied as well.
  Device().Reset();
  Web()->Reset();
  Gui()->Reset();
  // Cleared after the engine's reset for the same reason. s_KeepFrameRecords is left alone, so a
  // fixture that turned records on keeps them on from test to test.
  CastRecord().clear();
  NoticeRecord().clear();
  Ads()->Reset();
  GameAnalytics()->Reset();
  EngineAnalytics()->Reset();
  Audio()->Reset();
  SocialSdk()->Reset();
  RenderTexture::ResetActive();
  // Runs last, when the fakes have been emptied, so the services put back carry nothing over from
  // the previous test.
  InstallServices();
}

}  // namespace Platform::Headless
