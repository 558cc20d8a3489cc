#pragma once
// Durazad: the toolkit's input manager. It turns the platform's touches (phones) or the three mouse
// buttons (elsewhere) into one array of touch records, recognises taps, swipes and pinches, and keeps
// the keyboard, motion, orientation and screen state, with class-wide events for each change.
// Invariants: a manager (ManagerBase), ticked once per frame by the application root. Three fixed
// arrays of c_MaxTouchCount records: this frame's and the previous frame's slots, indexed by finger
// id and swapped by reference, and the compacted final array; nothing allocates per frame. A tap is a
// single record in Leave whose Moved is false. The static operations act on the singleton instance;
// without one they do nothing and give defaults. Events are raised from Update, only when handlers
// are set. Main thread only.
// Failures log and carry on: a per-touch failure (a finger id outside 0..19 included) is caught and
// logged, the other touches are read; indices and counts outside their ranges are refused on Error;
// missing interface hooks are reported each frame they are needed.

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/managers/ManagerBase.h"
#include "toolkit/core/records/Pair.h"

namespace RQTools {

class Value;

class Durazad : public ManagerBase<Durazad> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, Durazad)

 public:
  // --- Enumerations ---------------------------------------------------------------------------------
  RQ_NESTED_ENUM(RQTools.Durazad, EPhase, int, Began = 0, Stationary = 1, Moved = 2, Leave = 3, Invalid = 4,
                 InvalidLeave = 5, None = 6)
  // A bit mask.
  RQ_NESTED_ENUM(RQTools.Durazad, EFeatureType, int, None = 0, KeyboardInput = 1, Keyboard = 2, Motion = 4,
                 Screen = 8, Touch = 16, Gesture = 64, All = 255)
  RQ_NESTED_ENUM(RQTools.Durazad, EQualityNetwork, int, Fast = 0, Medium = 1, Slow = 2)
  RQ_NESTED_ENUM(RQTools.Durazad, EGestureStates, int, Freeing = 0, Waiting = 1, InitSingle = 2,
                 TrackingSingle = 3, InitDouble = 4, TrackingDouble = 5, Analysing = 6)
  RQ_NESTED_ENUM(RQTools.Durazad, EFiringGesture, int, None = 0, LeftMove = 1, RightMove = 2, UpMove = 3,
                 DownMove = 4, PinchIn = 5, PinchOut = 6, SingleTap = 7, DoubleTap = 8, TripleTap = 9,
                 LongTap = 10)
  RQ_NESTED_ENUM(RQTools.Durazad, EGestureInfos, int, None = 0, LongTapEnd = 1, LongTapStart = 2,
                 PinchStart = 3, PinchEnd = 4)
  RQ_NESTED_ENUM(RQTools.Durazad, EKeyboardType, int, Default = 0, ASCIICapable = 1,
                 NumbersAndPunctuation = 2, URL = 3, NumberPad = 4, PhonePad = 5, NamePhonePad = 6,
                 EmailAddress = 7)

  using EDeviceOrientation = Platform::EDeviceOrientation;
  using EScreenOrientation = Platform::EScreenOrientation;
  using EKeyCode = Platform::EKeyCode;
  using Vector2 = Platform::Vector2;
  using Vector3 = Platform::Vector3;

  // --- Constants ------------------------------------------------------------------------------------
  static constexpr std::string_view c_Tag = "Input";
  static constexpr int c_Version = 2;
  static constexpr int c_MaxTouchCount = 20;
  static constexpr int c_MaxMouseButton = 3;
  static constexpr float c_ScreenDpiNormalReference = 160.0f;
  static constexpr float c_ScreenDpiLowReference = 125.0f;
  static constexpr float c_FingerToleranceBase = 10.0f;
  static constexpr EDeviceOrientation s_DefaultDeviceOrientation = EDeviceOrientation::LandscapeLeft;
  static constexpr EScreenOrientation s_DefaultScreenOrientation = EScreenOrientation::LandscapeLeft;

  // --- Touch records --------------------------------------------------------------------------------
  struct STouch {
    EPhase Phase = EPhase::None;
    bool Moved = false;        // moved beyond the tolerance at some time since it began
    Vector2 Position;          // pixels
    Vector2 RelativePosition;  // Position / (screen width, height)
    Vector2 BeganPosition;
    Vector2 RelativeBeganPosition;
    float DeltaTime = 0.0f;  // seconds since the previous sample
    Vector2 DeltaPosition;   // pixels since the previous frame
    Vector2 RelativeDeltaPosition;
    int FingerID = -1;  // platform finger id, or the mouse button; -1 in an empty slot
    int TapCount = 0;   // platform tap count (0 on desktops)

    friend bool operator==(const STouch&, const STouch&) = default;
  };
  using TouchArray = std::array<STouch, c_MaxTouchCount>;

  // A finger id that is no slot, raised and caught inside the per-touch guard.
  class FingerIdError : public std::out_of_range {
    RQ_TYPE_NAME(RQTools, Durazad.FingerIdError)

   public:
    explicit FingerIdError(int fingerId);
    // The call stack where the error was raised.
    const std::string& StackTrace() const noexcept { return m_StackTrace; }

   private:
    std::string m_StackTrace;
  };

  // --- Device orientation filter --------------------------------------------------------------------
  // Follows the platform's device orientation, replacing the orientations its mask disables (bit
  // 1 << o set: o disabled) by the forced one when that is enabled, else by the last enabled one seen;
  // raises the game or the interface event on a change. Orientations outside 0..6 count as disabled.
  class DeviceOrientationUpdater {
   public:
    // A default that the mask disables is replaced by LandscapeLeft with an "Error" line.
    DeviceOrientationUpdater(int disabledDeviceOrientations, EDeviceOrientation defaultOrientation, bool gui);

    bool IsOrientationEnabled(EDeviceOrientation o) const noexcept;
    // Values outside 0..6 are ignored.
    void EnableOrientation(EDeviceOrientation o, bool enabled) noexcept;
    // The current orientation, resolved.
    EDeviceOrientation Orientation() const noexcept { return EnsureOrientation(m_DeviceOrientation); }
    // Forces `o` for the next update (it matters only while the device reports a disabled one).
    void SetOrientation(EDeviceOrientation o) noexcept { m_ForceDeviceOrientation = o; }
    // `o` when enabled, else the forced orientation when enabled, else the last valid one.
    EDeviceOrientation EnsureOrientation(EDeviceOrientation o) const noexcept;
    int DisabledDeviceOrientations() const noexcept { return m_DisabledDeviceOrientations; }
    EDeviceOrientation LastValidDeviceOrientation() const noexcept { return m_LastValidDeviceOrientation; }

    void Start();
    void Update();

   private:
    int m_DisabledDeviceOrientations;
    EDeviceOrientation m_DeviceOrientation = EDeviceOrientation::Unknown;
    EDeviceOrientation m_PreviousDeviceOrientation = EDeviceOrientation::Unknown;
    EDeviceOrientation m_LastValidDeviceOrientation = EDeviceOrientation::LandscapeLeft;
    EDeviceOrientation m_ForceDeviceOrientation = EDeviceOrientation::Unknown;
    bool m_DeviceOrientationGUIEvent;
  };

  // --- Class-wide events ----------------------------------------------------------------------------
  using InputNotifier = Event<>;
  using TouchCountChanger = Event<int, int>;                               // from, to
  using GestureRecognizer = Event<EFiringGesture, const Value&>;           // data: a null value
  using KeyboardNotifier = Event<const std::string&, const std::string&>;  // item id, text
  using DeviceOrientationChanger = Event<EDeviceOrientation, EDeviceOrientation>;
  using ScreenOrientationChanger = Event<EScreenOrientation, EScreenOrientation>;
  using ScreenResolutionNotifier = Event<>;
  using ScreenResolutionDetailedNotifier = Event<int, int, int, int>;  // old w, h, new w, h

  // A touch is current, or the scroll wheel moved, this frame.
  static InputNotifier& OnInputEvent();
  static TouchCountChanger& OnTouchCountChanged();
  static GestureRecognizer& OnGestureRecognized();
  static KeyboardNotifier& OnKeyboardEnded();
  static DeviceOrientationChanger& OnDeviceOrientationChanged();
  static DeviceOrientationChanger& OnDeviceOrientationGUIChanged();
  static ScreenOrientationChanger& OnScreenOrientationChanged();
  static ScreenResolutionNotifier& OnScreenResolutionChanged();
  static ScreenResolutionDetailedNotifier& OnScreenResolutionChangedDetailed();

  // --- Life cycle -----------------------------------------------------------------------------------
  Durazad();

  // The manager's scene object, then the orientation, screen and touch starts.
  void Initialize() override;
  // The per-frame step, once per engine frame (a second call in the same frame does nothing). The
  // RQObject children (gesture components and the like) are updated first, so they see the previous
  // frame's records.
  void Update() override;
  void Shutdown() override;
  void Clear() override;

  // --- Features -------------------------------------------------------------------------------------
  static void ActivateFeature(EFeatureType feature, bool on);
  // Any of the bits set.
  bool IsEnabled(EFeatureType feature) const noexcept;

  // --- Touches --------------------------------------------------------------------------------------
  static int TouchCount();
  // Refuses counts outside 0..c_MaxTouchCount with an Error line.
  static void SetTouchCount(int count);
  // The final array: the first TouchCount records are this frame's (the rest keep stale records).
  static const TouchArray& Touches();
  static void SetTouches(const TouchArray& touches);
  static int LastTouchCount();
  // False when one of the current records is Invalid or InvalidLeave.
  static bool AreTouchesValid();
  // Takes final record i away from the game / gives it back; i outside [0, TouchCount) is refused
  // with an Error line. A record taken away (over an interface control, or by InvalidateTouch)
  // stays Invalid until it ends (InvalidLeave).
  static void InvalidateTouch(int i);
  static void CancelTouchInvalidation(int i);
  static float ContinuousFingerTolerance();
  static void SetContinuousFingerTolerance(float tolerance);
  static float BeganFingerTolerance();
  static void SetBeganFingerTolerance(float tolerance);
  static bool DetectMouseOverUI();
  static void SetDetectMouseOverUI(bool detect);
  static Vector2 MousePosition();
  static float Roll();
  // The screen density measured at start (160 when the platform reports less than 100).
  static float ScreenDpi();
  static float DpiScale();

  // --- Recogniser -----------------------------------------------------------------------------------
  static EFiringGesture Gesture();
  static void SetGesture(EFiringGesture gesture);
  static EGestureInfos GestureInfo();
  static void SetGestureInfo(EGestureInfos info);
  static float LongTouchInfoValue();
  static void SetLongTouchInfoValue(float value);
  static float PinchValue();
  static void SetPinchValue(float value);
  // The next touch starts a new series of taps.
  static void ResetContext();

  // --- Keyboard -------------------------------------------------------------------------------------
  static const std::vector<EKeyCode>& PressedKeys();
  static void SetPressedKeys(std::vector<EKeyCode> keys);
  static const std::vector<EKeyCode>& KeysDown();
  static void SetKeysDown(std::vector<EKeyCode> keys);
  // Stores the item id on platforms other than the macOS and Windows editors and players.
  void OpenKeyboard(const std::string& itemID, const std::string& initText, EKeyboardType kbType);
  bool IsKeyboardOpened() const noexcept { return false; }
  void UpdateKeyboardInput();

  // --- Motion ---------------------------------------------------------------------------------------
  static Vector3 Acceleration();
  static void SetAcceleration(Vector3 acceleration);
  static void EnableDeviceOrientation(EDeviceOrientation orientation, bool enabled);
  static void EnableDeviceOrientationGUI(EDeviceOrientation orientation, bool enabled);
  static bool IsDeviceOrientationEnabled(EDeviceOrientation orientation);
  static bool IsDeviceOrientationGUIEnabled(EDeviceOrientation orientation);
  // Get: the filter's orientation. Set: the filter's forced orientation for its next update.
  static EDeviceOrientation DeviceOrientation();
  static void SetDeviceOrientation(EDeviceOrientation orientation);
  static EDeviceOrientation DeviceOrientationGUI();
  static void SetDeviceOrientationGUI(EDeviceOrientation orientation);
  void StartMotion();
  void UpdateMotion();

  // --- Screen ---------------------------------------------------------------------------------------
  static EScreenOrientation ScreenOri();
  static void SetScreenOri(EScreenOrientation orientation);
  static bool IsLandscape();
  static void SetIsLandscape(bool landscape);
  // The platform's auto-rotation permissions: landscape left, landscape right, portrait, upside down.
  static void ActivateScreenAutoRotate(bool bLeft, bool bRight, bool bUp, bool bDown);
  // A vector turned by the last valid screen orientation.
  static Vector2 TransformWithOrientation(Vector2 v);
  static bool IsFourthGenAppleDevice();
  static Platform::Ref<Platform::Camera> CameraToCapture();
  static void SetCameraToCapture(Platform::Ref<Platform::Camera> camera);
  static Platform::ObjectRef ExchangePlane();
  static void SetExchangePlane(Platform::ObjectRef plane);
  void StartScreenOrientation();
  void UpdateScreen();

  // Every class-wide event emptied, as at start-up (tests).
  static void ResetState();

 protected:
  // The largest texture side of each known graphics chip, built afresh on every call.
  static std::map<std::string, int, std::less<>> ComputeMaxTextureSizeByGPU();

 private:
  // iOS and Android.
  static bool IsMobilePlatform();
  // The macOS and Windows editors and players.
  static bool IsDesktopEditorOrPlayer();

  // Touch pipeline.
  void StartTouch();
  void InitFingerTolerance();
  void UpdateTouches();
  void PrepareTouches();
  void ComputePlatformTouches();
  void ComputeMobileTouches();
  void FillMobileTouches();
  void FillMobileTouch(const Platform::Touch& touch);
  void EnsureMobileTouches();
  void ComputePCTouches();
  void FillPCTouches();
  void UpdatePCTouch(int i, bool invalid);
  void ComputeTouchMove(int i, bool invalid);
  void ComputeFinalTouches();
  // The interface filter: takes away at most one touch that begins over a control.
  bool InvalidateTouch();
  void InvalidateFinalTouch(int i);
  void CancelFinalTouchInvalidation(int i);
  bool CheckFinalIndex(std::string_view operation, int i) const;
  void SetFinalAndSlotPhase(std::string_view operation, int i, EPhase phase);
  Vector2 Relative(Vector2 pixels) const;

  // Recogniser.
  void UpdateGesture();
  void FireGesture(EFiringGesture g);
  void WaitingStep();
  void OneFingerStart(Vector2 p);
  void OneFingerUpdate(Vector2 p);
  void TwoFingerStart(Vector2 p0, Vector2 p1);
  void TwoFingerUpdate(Vector2 p0, Vector2 p1);

  // Keyboard, motion, screen.
  void UpdateOnScreenKeyboard();
  void UpdateAcceleration();
  void UpdateScreenOrientation();
  void UpdateScreenResolution();
  void StartScreen();
  void StartScreenshot();

  EFeatureType m_EnableFeatures = EFeatureType::All;
  std::int64_t m_LastUpdateFrame = -1;
  float m_ScreenDpi = c_ScreenDpiLowReference;
  float m_DpiScale = 1.0f;

  bool m_UseGest = true;
  int m_MaxDistTrigger = 1600;   // squared pixels: 40 px
  int m_MinDistTrigger = 25;     // squared pixels: 5 px
  int m_DBTapDistTrigger = 225;  // times the tolerance: the squared radius of a repeat tap
  float m_DoubleTimeDelay = 0.185f;
  float m_LongTouchMinDelay = 0.5f;
  float m_LongTouchDelay = 1.0f;
  float m_LongTouchInfoValue = 0.0f;
  float m_TouchDelay = 0.0f;
  EGestureStates m_GestureState = EGestureStates::Waiting;
  EFiringGesture m_FiredGesture = EFiringGesture::None;
  EGestureInfos m_GestureInfo = EGestureInfos::None;
  Vector2 m_Finger0StartPos;
  int m_FingersBaseDist = 0;
  float m_LastTap;
  bool m_LongTapTrackOn = false;
  int m_TapCount = 0;
  float m_PinchValue = 0.0f;

  STouch m_EmpyTouch;
  TouchArray m_SlotsA;
  TouchArray m_SlotsB;
  TouchArray* m_Touches = &m_SlotsA;
  TouchArray* m_PreviousTouches = &m_SlotsB;
  TouchArray m_FinalTouches;
  int m_TouchCount = 0;
  int m_PreviousTouchCount = 0;
  int m_LastTouchCount = 0;
  float m_ContinuousFingerTolerance = 1.0f;
  float m_BeganFingerTolerance = 1.0f;
  float m_Roll = 0.0f;
  float m_PreviousRoll = 0.0f;
  Vector2 m_MousePosition;
  bool m_DetectMouseOverUI = true;

  std::string m_KeyboardItemID;
  std::vector<EKeyCode> m_KeyCodes;  // empty until the first key scan
  std::vector<EKeyCode> m_PressedKeys;
  std::vector<EKeyCode> m_KeysDown;
  DeviceOrientationUpdater m_OrientationUpdater;
  DeviceOrientationUpdater m_OrientationGUIUpdater;
  Vector3 m_Acceleration{0.0f, -1.0f, 0.0f};
  Platform::Ref<Platform::Camera> m_CameraToCapture;
  Platform::ObjectRef m_ExchangePlane;
  EScreenOrientation m_ScreenOrientation = EScreenOrientation::LandscapeLeft;
  EScreenOrientation m_PreviousScreenOrientation = EScreenOrientation::LandscapeLeft;
  EScreenOrientation m_LastValidScreenOrientation = EScreenOrientation::LandscapeLeft;
  bool m_IsLandscape = true;
  bool m_FourthGenDevice = false;
  bool m_FourthGenDeviceInit = false;
  IntPair m_ScreenResolution{-1, -1};
};

}  // namespace RQTools
