// Durazad: the life cycle, the per-frame order, the class-wide events and the static accessors.
// The touch pipeline, the recogniser and the device state have files of their own.

#include "toolkit/frame/input/Durazad.h"

#include <utility>

#include "platform/base/Diagnostics.h"
#include "platform/device/Application.h"
#include "platform/device/Time.h"
#include "toolkit/core/base/ClassResets.h"

namespace RQTools {
namespace {

// The nine class-wide events sit in one struct so that ResetState can move them out and replace
// them together; an event added here is reset without further code.
struct DurazadEvents {
  Durazad::InputNotifier onInputEvent;
  Durazad::TouchCountChanger onTouchCountChanged;
  Durazad::GestureRecognizer onGestureRecognized;
  Durazad::KeyboardNotifier onKeyboardEnded;
  Durazad::DeviceOrientationChanger onDeviceOrientationChanged;
  Durazad::DeviceOrientationChanger onDeviceOrientationGUIChanged;
  Durazad::ScreenOrientationChanger onScreenOrientationChanged;
  Durazad::ScreenResolutionNotifier onScreenResolutionChanged;
  Durazad::ScreenResolutionDetailedNotifier onScreenResolutionChangedDetailed;
};

// The events belong to the class and not to the manager: nothing here asks for Instance(), so
// handlers can be added while no manager exists.
DurazadEvents& Events() {
  return ClassState<DurazadEvents, &Durazad::ResetState>();
}

// The instance's value read by `get`, or `fallback` without an instance.
template <class T, class Get>
T Read(T fallback, Get get) {
  // Holding the shared pointer keeps the manager alive while `get` runs. The result comes back by
  // value in the type of `fallback`, so the accessors that hand out references (Touches,
  // PressedKeys, KeysDown) ask for Instance() themselves.
  const std::shared_ptr<Durazad> self = Durazad::Instance();
  return self ? get(*self) : fallback;
}

// Runs `change` on the instance, when there is one.
template <class Change>
void Write(Change change) {
  // `change` has run by the time Write returns, which is why callers may capture their parameters
  // by reference and move from them. Without an instance the new value is dropped silently.
  if (const std::shared_ptr<Durazad> self = Durazad::Instance()) change(*self);
}

constexpr int Bits(Durazad::EFeatureType feature) noexcept {
  return static_cast<int>(feature);
}

// Disabled masks of the two orientation filters: Unknown; Unknown, FaceUp and FaceDown.
constexpr int c_GameDisabledOrientations = 1;
// One bit per orientation, 1 << o: 97 is 1 + 32 + 64, so bits 0, 5 and 6. FaceUp therefore passes
// the game filter, whose mask is 1, but not the interface filter, which falls back to its forced
// or last valid orientation.
constexpr int c_GUIDisabledOrientations = 97;

}  // namespace

// --- Events -------------------------------------------------------------------------------------------

Durazad::InputNotifier& Durazad::OnInputEvent() {
  return Events().onInputEvent;
}

Durazad::TouchCountChanger& Durazad::OnTouchCountChanged() {
  return Events().onTouchCountChanged;
}

Durazad::GestureRecognizer& Durazad::OnGestureRecognized() {
  return Events().onGestureRecognized;
}

Durazad::KeyboardNotifier& Durazad::OnKeyboardEnded() {
  return Events().onKeyboardEnded;
}

// DeviceOrientationFaker raises this event too, without changing the filter, so
// DeviceOrientation() can differ from the new orientation a handler receives.
Durazad::DeviceOrientationChanger& Durazad::OnDeviceOrientationChanged() {
  return Events().onDeviceOrientationChanged;
}

Durazad::DeviceOrientationChanger& Durazad::OnDeviceOrientationGUIChanged() {
  return Events().onDeviceOrientationGUIChanged;
}

Durazad::ScreenOrientationChanger& Durazad::OnScreenOrientationChanged() {
  return Events().onScreenOrientationChanged;
}

Durazad::ScreenResolutionNotifier& Durazad::OnScreenResolutionChanged() {
  return Events().onScreenResolutionChanged;
}

Durazad::ScreenResolutionDetailedNotifier& Durazad::OnScreenResolutionChangedDetailed() {
  return Events().onScreenResolutionChangedDetailed;
}

void Durazad::ResetState() {
  // Moved out first: a handler's captures may reach the events when they are destroyed.
  DurazadEvents old = std::move(Events());
  // A moved-from event has no guaranteed content, so a fresh set is assigned. The old handlers are
  // destroyed when `old` leaves scope, after this line, and whatever their destructors do to the
  // events meets the new set.
  Events() = DurazadEvents{};
}

// --- Errors -------------------------------------------------------------------------------------------

Durazad::FingerIdError::FingerIdError(int fingerId)
    : std::out_of_range("finger id " + std::to_string(fingerId) + " is outside 0.." +
                        std::to_string(c_MaxTouchCount - 1)),
      m_StackTrace(Platform::Diagnostics::CallStack()) {}

// --- Life cycle ---------------------------------------------------------------------------------------

Durazad::Durazad()
    : m_LastTap(-2.0f * m_DoubleTimeDelay),
      m_OrientationUpdater(c_GameDisabledOrientations, s_DefaultDeviceOrientation, false),
      m_OrientationGUIUpdater(c_GUIDisabledOrientations, s_DefaultDeviceOrientation, true) {
  // An empty record has phase None and FingerID -1, so an unused slot cannot be mistaken for
  // finger 0. Both slot arrays need this, because they trade places as current and previous.
  m_SlotsA.fill(m_EmpyTouch);
  m_SlotsB.fill(m_EmpyTouch);
  m_FinalTouches.fill(m_EmpyTouch);
}

void Durazad::Initialize() {
  ManagerBase::Initialize();
  StartMotion();
  StartScreen();
  StartTouch();
}

void Durazad::Update() {
  const std::int64_t frame = Platform::Time::FrameCount();
  if (m_LastUpdateFrame == frame) return;
  // Marked before any work is done, so an Update called from a handler in the same frame returns
  // at once instead of running the steps inside one another.
  m_LastUpdateFrame = frame;

  // The components first: they see the previous frame's records.
  ManagerBase::Update();

  // Each step tests its bit just before it runs, so a handler that calls ActivateFeature during
  // one step decides about the later steps of the same frame. Skipping a step clears nothing: its
  // fields keep their last values.
  if (IsEnabled(EFeatureType::KeyboardInput)) UpdateKeyboardInput();
  if (IsEnabled(EFeatureType::Keyboard)) UpdateOnScreenKeyboard();
  if (IsEnabled(EFeatureType::Motion)) UpdateMotion();
  if (IsEnabled(EFeatureType::Screen)) UpdateScreen();
  if (IsEnabled(EFeatureType::Touch)) UpdateTouches();

  // Comes after the touch step, so handlers find the records it has just built, and before the
  // recogniser, so Gesture() read in a handler still holds the value from before this frame's
  // recognition. The wheel counts only as a change: equal roll values, even non-zero ones, raise
  // nothing by themselves.
  if (m_TouchCount > 0 || m_Roll != m_PreviousRoll) Events().onInputEvent.Raise();

  if (IsEnabled(EFeatureType::Gesture)) UpdateGesture();
}

void Durazad::Shutdown() {
  ManagerBase::Shutdown();
}

void Durazad::Clear() {
  ManagerBase::Clear();
}

bool Durazad::IsMobilePlatform() {
  const Platform::ERuntimePlatform platform = Platform::Application::Platform();
  return platform == Platform::ERuntimePlatform::IPhone || platform == Platform::ERuntimePlatform::Android;
}

// Not the negation of IsMobilePlatform: a platform in neither list answers false to both.
bool Durazad::IsDesktopEditorOrPlayer() {
  switch (Platform::Application::Platform()) {
    case Platform::ERuntimePlatform::WindowsEditor:
    case Platform::ERuntimePlatform::WindowsPlayer:
    case Platform::ERuntimePlatform::OSXEditor:
    case Platform::ERuntimePlatform::OSXPlayer:
      return true;
    default:
      return false;
  }
}

// --- Features -----------------------------------------------------------------------------------------

void Durazad::ActivateFeature(EFeatureType feature, bool on) {
  Write([feature, on](Durazad& self) {
    // Touches the given bits and keeps the others. From All, 255, turning Gesture (64) off gives
    // 191, and turning it on again gives 255.
    const int bits =
        on ? Bits(self.m_EnableFeatures) | Bits(feature) : Bits(self.m_EnableFeatures) & ~Bits(feature);
    self.m_EnableFeatures = static_cast<EFeatureType>(bits);
  });
}

bool Durazad::IsEnabled(EFeatureType feature) const noexcept {
  // One shared bit is enough, so a combined value does not ask whether all its features are on:
  // with only Touch (16) enabled, All answers true. None answers false whatever the mask.
  return (Bits(m_EnableFeatures) & Bits(feature)) != 0;
}

// --- Touch accessors ----------------------------------------------------------------------------------

int Durazad::TouchCount() {
  return Read(0, [](const Durazad& self) { return self.m_TouchCount; });
}

void Durazad::SetTouchCount(int count) {
  // 20 is allowed, being a count and not an index. A larger value would send AreTouchesValid past
  // the end of the final array, which it indexes without a check. The test comes before Write, so
  // a bad count is logged even without a manager.
  if (count < 0 || count > c_MaxTouchCount) {
    RQLog::LogRed(LogCategory::c_Error, "Durazad.TouchCount() failed - " + std::to_string(count) +
                                            " is outside 0.." + std::to_string(c_MaxTouchCount));
    return;
  }
  // Changes the count alone: going from 1 to 2 makes whatever record already lies at index 1
  // current, so fill it through SetTouches first.
  Write([count](Durazad& self) { self.m_TouchCount = count; });
}

const Durazad::TouchArray& Durazad::Touches() {
  // The reference points into the manager: later frames overwrite the records under it, and it is
  // valid only as long as the manager lives. Copy the array to keep one frame's touches.
  if (const std::shared_ptr<Durazad> self = Instance()) return self->m_FinalTouches;
  static const TouchArray s_None = [] {
    TouchArray none;
    none.fill(STouch{});
    return none;
  }();
  return s_None;
}

void Durazad::SetTouches(const TouchArray& touches) {
  // Copies all 20 records but leaves the touch count and the finger slots as they are.
  Write([&touches](Durazad& self) { self.m_FinalTouches = touches; });
}

int Durazad::LastTouchCount() {
  return Read(0, [](const Durazad& self) { return self.m_LastTouchCount; });
}

bool Durazad::AreTouchesValid() {
  return Read(true, [](const Durazad& self) {
    // Stops at the touch count because the stale records behind it may still be Invalid. With two
    // touches in phases Moved and Invalid, index 1 gives false; no touch at all, or no manager,
    // counts as valid.
    for (int i = 0; i < self.m_TouchCount; ++i) {
      const EPhase phase = self.m_FinalTouches[static_cast<std::size_t>(i)].Phase;
      if (phase == EPhase::Invalid || phase == EPhase::InvalidLeave) return false;
    }
    return true;
  });
}

void Durazad::InvalidateTouch(int i) {
  // The index is checked on the instance, so without a manager an index out of range is not logged
  // either.
  Write([i](Durazad& self) { self.InvalidateFinalTouch(i); });
}

void Durazad::CancelTouchInvalidation(int i) {
  Write([i](Durazad& self) { self.CancelFinalTouchInvalidation(i); });
}

float Durazad::ContinuousFingerTolerance() {
  return Read(1.0f, [](const Durazad& self) { return self.m_ContinuousFingerTolerance; });
}

void Durazad::SetContinuousFingerTolerance(float tolerance) {
  Write([tolerance](Durazad& self) { self.m_ContinuousFingerTolerance = tolerance; });
}

float Durazad::BeganFingerTolerance() {
  return Read(1.0f, [](const Durazad& self) { return self.m_BeganFingerTolerance; });
}

void Durazad::SetBeganFingerTolerance(float tolerance) {
  Write([tolerance](Durazad& self) { self.m_BeganFingerTolerance = tolerance; });
}

bool Durazad::DetectMouseOverUI() {
  return Read(true, [](const Durazad& self) { return self.m_DetectMouseOverUI; });
}

void Durazad::SetDetectMouseOverUI(bool detect) {
  Write([detect](Durazad& self) { self.m_DetectMouseOverUI = detect; });
}

Durazad::Vector2 Durazad::MousePosition() {
  return Read(Vector2{}, [](const Durazad& self) { return self.m_MousePosition; });
}

float Durazad::Roll() {
  return Read(0.0f, [](const Durazad& self) { return self.m_Roll; });
}

float Durazad::DpiScale() {
  return Read(1.0f, [](const Durazad& self) { return self.m_DpiScale; });
}

// --- Recogniser accessors -----------------------------------------------------------------------------

Durazad::EFiringGesture Durazad::Gesture() {
  return Read(EFiringGesture::None, [](const Durazad& self) { return self.m_FiredGesture; });
}

void Durazad::SetGesture(EFiringGesture gesture) {
  // Overwrites the stored result only; OnGestureRecognized is not raised for a gesture set here.
  Write([gesture](Durazad& self) { self.m_FiredGesture = gesture; });
}

Durazad::EGestureInfos Durazad::GestureInfo() {
  return Read(EGestureInfos::None, [](const Durazad& self) { return self.m_GestureInfo; });
}

void Durazad::SetGestureInfo(EGestureInfos info) {
  Write([info](Durazad& self) { self.m_GestureInfo = info; });
}

float Durazad::LongTouchInfoValue() {
  return Read(0.0f, [](const Durazad& self) { return self.m_LongTouchInfoValue; });
}

void Durazad::SetLongTouchInfoValue(float value) {
  Write([value](Durazad& self) { self.m_LongTouchInfoValue = value; });
}

float Durazad::PinchValue() {
  return Read(0.0f, [](const Durazad& self) { return self.m_PinchValue; });
}

void Durazad::SetPinchValue(float value) {
  Write([value](Durazad& self) { self.m_PinchValue = value; });
}

void Durazad::ResetContext() {
  // Puts the last tap two repeat delays into the past: at game time 10 with the delay at 0.185 it
  // becomes 9.63. The constructor does the same from time 0, giving -0.37, so either way the gap
  // is longer than one delay.
  Write([](Durazad& self) { self.m_LastTap = Platform::Time::GameTime() - 2.0f * self.m_DoubleTimeDelay; });
}

// --- Keyboard accessors -------------------------------------------------------------------------------

const std::vector<Durazad::EKeyCode>& Durazad::PressedKeys() {
  static const std::vector<EKeyCode> s_None;
  if (const std::shared_ptr<Durazad> self = Instance()) return self->m_PressedKeys;
  return s_None;
}

void Durazad::SetPressedKeys(std::vector<EKeyCode> keys) {
  Write([&keys](Durazad& self) { self.m_PressedKeys = std::move(keys); });
}

const std::vector<Durazad::EKeyCode>& Durazad::KeysDown() {
  static const std::vector<EKeyCode> s_None;
  if (const std::shared_ptr<Durazad> self = Instance()) return self->m_KeysDown;
  return s_None;
}

void Durazad::SetKeysDown(std::vector<EKeyCode> keys) {
  Write([&keys](Durazad& self) { self.m_KeysDown = std::move(keys); });
}

// --- Motion accessors ---------------------------------------------------------------------------------

Durazad::Vector3 Durazad::Acceleration() {
  return Read(Vector3{0.0f, -1.0f, 0.0f}, [](const Durazad& self) { return self.m_Acceleration; });
}

void Durazad::SetAcceleration(Vector3 acceleration) {
  Write([acceleration](Durazad& self) { self.m_Acceleration = acceleration; });
}

void Durazad::EnableDeviceOrientation(EDeviceOrientation orientation, bool enabled) {
  Write([=](Durazad& self) { self.m_OrientationUpdater.EnableOrientation(orientation, enabled); });
}

// The game and interface filters hold separate masks, so an orientation has to be disabled in each
// to be filtered from both.
void Durazad::EnableDeviceOrientationGUI(EDeviceOrientation orientation, bool enabled) {
  Write([=](Durazad& self) { self.m_OrientationGUIUpdater.EnableOrientation(orientation, enabled); });
}

bool Durazad::IsDeviceOrientationEnabled(EDeviceOrientation orientation) {
  // Without a manager no orientation is enabled; DeviceOrientationFaker relies on this false to
  // raise nothing.
  return Read(false, [orientation](const Durazad& self) {
    return self.m_OrientationUpdater.IsOrientationEnabled(orientation);
  });
}

bool Durazad::IsDeviceOrientationGUIEnabled(EDeviceOrientation orientation) {
  return Read(false, [orientation](const Durazad& self) {
    return self.m_OrientationGUIUpdater.IsOrientationEnabled(orientation);
  });
}

Durazad::EDeviceOrientation Durazad::DeviceOrientation() {
  return Read(s_DefaultDeviceOrientation,
              [](const Durazad& self) { return self.m_OrientationUpdater.Orientation(); });
}

void Durazad::SetDeviceOrientation(EDeviceOrientation orientation) {
  // The getter need not return what is set here, since the forced orientation shows only while the
  // device's own is disabled. With Unknown disabled and Portrait forced, the filter gives Portrait
  // while the device orientation is Unknown, but LandscapeRight once that enabled orientation is
  // reported.
  Write([orientation](Durazad& self) { self.m_OrientationUpdater.SetOrientation(orientation); });
}

Durazad::EDeviceOrientation Durazad::DeviceOrientationGUI() {
  return Read(s_DefaultDeviceOrientation,
              [](const Durazad& self) { return self.m_OrientationGUIUpdater.Orientation(); });
}

void Durazad::SetDeviceOrientationGUI(EDeviceOrientation orientation) {
  Write([orientation](Durazad& self) { self.m_OrientationGUIUpdater.SetOrientation(orientation); });
}

// --- Screen accessors ---------------------------------------------------------------------------------

Durazad::EScreenOrientation Durazad::ScreenOri() {
  return Read(s_DefaultScreenOrientation, [](const Durazad& self) { return self.m_ScreenOrientation; });
}

void Durazad::SetScreenOri(EScreenOrientation orientation) {
  // Stores the value only: OnScreenOrientationChanged is not raised here, and m_IsLandscape keeps
  // its value until SetIsLandscape or the manager itself changes it.
  Write([orientation](Durazad& self) { self.m_ScreenOrientation = orientation; });
}

bool Durazad::IsLandscape() {
  return Read(true, [](const Durazad& self) { return self.m_IsLandscape; });
}

void Durazad::SetIsLandscape(bool landscape) {
  Write([landscape](Durazad& self) { self.m_IsLandscape = landscape; });
}

bool Durazad::IsFourthGenAppleDevice() {
  return Read(false, [](Durazad& self) {
    // This getter also writes: each call clears m_FourthGenDeviceInit, so its lambda takes a
    // non-const reference, unlike the other readers.
    self.m_FourthGenDeviceInit = false;
    return self.m_FourthGenDevice;
  });
}

Platform::Ref<Platform::Camera> Durazad::CameraToCapture() {
  return Read(Platform::Ref<Platform::Camera>{}, [](const Durazad& self) { return self.m_CameraToCapture; });
}

void Durazad::SetCameraToCapture(Platform::Ref<Platform::Camera> camera) {
  // `camera` is this function's own parameter, so moving from it leaves a reference that the
  // caller passed as a copy intact.
  Write([&camera](Durazad& self) { self.m_CameraToCapture = std::move(camera); });
}

Platform::ObjectRef Durazad::ExchangePlane() {
  return Read(Platform::ObjectRef{}, [](const Durazad& self) { return self.m_ExchangePlane; });
}

void Durazad::SetExchangePlane(Platform::ObjectRef plane) {
  Write([&plane](Durazad& self) { self.m_ExchangePlane = std::move(plane); });
}

}  // namespace RQTools
