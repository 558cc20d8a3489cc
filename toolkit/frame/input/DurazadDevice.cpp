// Durazad: the state that is not touch records: key lists and the on-screen keyboard stub, the
// acceleration (simulated from the arrow keys in the editor), the two device-orientation filters, the
// screen orientation and resolution with their events, and a few screen utilities.

#include <string>
#include <utility>

#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/input/Durazad.h"

namespace RQTools {
namespace {

using Platform::EDeviceOrientation;
using Platform::EScreenOrientation;
using Platform::Input;

// Each update closes 3.5% of the gap to the target, so about half of it is left after 20 updates
// (0.965^20 is about 0.49).
constexpr float c_AccelerationSmoothing = 0.035f;  // per update, not per second

// The orientations of the device, Unknown to FaceDown.
bool IsDeviceOrientation(EDeviceOrientation o) noexcept {
  const int value = static_cast<int>(o);
  return value >= 0 && value <= static_cast<int>(EDeviceOrientation::FaceDown);
}

bool IsLandscapeOrientation(EScreenOrientation o) noexcept {
  return o == EScreenOrientation::LandscapeLeft || o == EScreenOrientation::LandscapeRight;
}

}  // namespace

// --- Keyboard -----------------------------------------------------------------------------------------

void Durazad::UpdateKeyboardInput() {
  // Cleared before the early return, so that a frame without keys leaves both lists empty instead
  // of repeating the last ones.
  m_PressedKeys.clear();
  m_KeysDown.clear();
  if (!Input::AnyKey()) return;
  if (m_KeyCodes.empty()) {
    const auto codes = Input::KeyCodes();
    m_KeyCodes.assign(codes.begin(), codes.end());
  }
  // Room for every key, so that the scan never allocates (a setter may have put in smaller lists).
  m_PressedKeys.reserve(m_KeyCodes.size());
  m_KeysDown.reserve(m_KeyCodes.size());
  // A key that goes down this frame lands in both lists; one that is merely held lands only in
  // m_PressedKeys.
  for (const EKeyCode key : m_KeyCodes) {
    if (Input::GetKey(key)) m_PressedKeys.push_back(key);
    if (Input::GetKeyDown(key)) m_KeysDown.push_back(key);
  }
}

void Durazad::OpenKeyboard(const std::string& itemID, const std::string& initText, EKeyboardType kbType) {
  (void)initText;
  (void)kbType;
  if (!IsDesktopEditorOrPlayer()) m_KeyboardItemID = itemID;
}

void Durazad::UpdateOnScreenKeyboard() {
  if (IsDesktopEditorOrPlayer()) return;
  static const std::string s_NoText;
  // Taken out first, so that a handler may open the keyboard again.
  std::string itemID;
  itemID.swap(m_KeyboardItemID);
  OnKeyboardEnded().Raise(itemID, s_NoText);
}

// --- Motion -------------------------------------------------------------------------------------------

void Durazad::StartMotion() {
  m_OrientationUpdater.Start();
  m_OrientationGUIUpdater.Start();
}

void Durazad::UpdateMotion() {
  UpdateAcceleration();
  m_OrientationUpdater.Update();
  m_OrientationGUIUpdater.Update();
}

void Durazad::UpdateAcceleration() {
  if (!Platform::Application::IsEditor()) {
    // Outside the editor the sensor's reading is taken as it is; the smoothing below applies only
    // to the simulated one.
    m_Acceleration = Input::Acceleration();
    return;
  }
  // Rest is one unit straight down. Opposite arrows cancel out, the up arrow alone gives a y of 0
  // and the down arrow alone a y of -2.
  Vector3 target{0.0f, -1.0f, 0.0f};
  if (Input::GetKey(EKeyCode::RightArrow)) target.x += 1.0f;
  if (Input::GetKey(EKeyCode::LeftArrow)) target.x -= 1.0f;
  if (Input::GetKey(EKeyCode::UpArrow)) target.y += 1.0f;
  if (Input::GetKey(EKeyCode::DownArrow)) target.y -= 1.0f;
  if (Input::GetKey(EKeyCode::PageUp)) target.z += 1.0f;
  if (Input::GetKey(EKeyCode::PageDown)) target.z -= 1.0f;
  // The modifiers scale the whole vector, the resting pull included, so they must come after the
  // arrows: right arrow with one shift gives (2, -2, 0). Both shifts give four times, and a shift
  // with a control cancels out.
  if (Input::GetKey(EKeyCode::LeftShift)) target *= 2.0f;
  if (Input::GetKey(EKeyCode::RightShift)) target *= 2.0f;
  if (Input::GetKey(EKeyCode::LeftControl)) target *= 0.5f;
  if (Input::GetKey(EKeyCode::RightControl)) target *= 0.5f;
  // Held from rest, the right arrow gives an x of 0.035 after one update and about 0.069 after
  // two.
  m_Acceleration += (target - m_Acceleration) * c_AccelerationSmoothing;
}

// --- Device orientation filter ------------------------------------------------------------------------

Durazad::DeviceOrientationUpdater::DeviceOrientationUpdater(int disabledDeviceOrientations,
                                                            EDeviceOrientation defaultOrientation, bool gui)
    : m_DisabledDeviceOrientations(disabledDeviceOrientations), m_DeviceOrientationGUIEvent(gui) {
  // The default becomes the last valid orientation, which Start and EnsureOrientation fall back on
  // without testing it again, so it is tested here.
  if (!IsOrientationEnabled(defaultOrientation)) {
    RQLog::LogRed(
        LogCategory::c_Error,
        "Durazad::DeviceOrientationUpdater - defaultOrientation is not enabled : reset to LandscapeLeft");
    defaultOrientation = EDeviceOrientation::LandscapeLeft;
  }
  m_LastValidDeviceOrientation = defaultOrientation;
}

bool Durazad::DeviceOrientationUpdater::IsOrientationEnabled(EDeviceOrientation o) const noexcept {
  if (!IsDeviceOrientation(o)) return false;
  // Bit n set means that orientation n is disabled: a mask of 6 disables the values 1 and 2. The
  // range test above keeps the shift within the mask.
  return (m_DisabledDeviceOrientations & (1 << static_cast<int>(o))) == 0;
}

void Durazad::DeviceOrientationUpdater::EnableOrientation(EDeviceOrientation o, bool enabled) noexcept {
  if (!IsDeviceOrientation(o)) return;
  const int bit = 1 << static_cast<int>(o);
  // From a mask of 6, enabling the value 2 gives 2 and disabling the value 0 gives 7. The current
  // orientation changes only in the next Update.
  m_DisabledDeviceOrientations =
      enabled ? m_DisabledDeviceOrientations & ~bit : m_DisabledDeviceOrientations | bit;
}

Durazad::EDeviceOrientation Durazad::DeviceOrientationUpdater::EnsureOrientation(
    EDeviceOrientation o) const noexcept {
  // The platform's reading wins while it is enabled, so a force counts only when the reading is
  // disabled. An unset force is Unknown, so without a force the last valid value is reached only
  // if the mask disables Unknown as well.
  if (IsOrientationEnabled(o)) return o;
  if (IsOrientationEnabled(m_ForceDeviceOrientation)) return m_ForceDeviceOrientation;
  return m_LastValidDeviceOrientation;
}

void Durazad::DeviceOrientationUpdater::Start() {
  // Start raises no event: it makes the previous and the current orientation equal, so the first
  // Update reports only a change that comes later.
  const EDeviceOrientation platform = Input::DeviceOrientation();
  m_DeviceOrientation = IsOrientationEnabled(platform) ? platform : m_LastValidDeviceOrientation;
  m_PreviousDeviceOrientation = m_DeviceOrientation;
}

void Durazad::DeviceOrientationUpdater::Update() {
  m_PreviousDeviceOrientation = m_DeviceOrientation;
  const EDeviceOrientation o = EnsureOrientation(Input::DeviceOrientation());
  // A force lasts one update.
  m_ForceDeviceOrientation = EDeviceOrientation::Unknown;
  // Stored before the events go out, so a handler that asks for the orientation gets the new one.
  m_DeviceOrientation = o;
  if (o != m_LastValidDeviceOrientation) m_LastValidDeviceOrientation = o;
  if (m_DeviceOrientation == m_PreviousDeviceOrientation) return;
  if (m_DeviceOrientationGUIEvent)
    OnDeviceOrientationGUIChanged().Raise(m_PreviousDeviceOrientation, m_DeviceOrientation);
  else
    OnDeviceOrientationChanged().Raise(m_PreviousDeviceOrientation, m_DeviceOrientation);
}

// --- Screen -------------------------------------------------------------------------------------------

void Durazad::StartScreen() {
  StartScreenOrientation();
  // The negated comparison below also catches a NaN, and m_DpiScale is then 1.
  float dpi = Platform::Screen::Dpi();
  // A density that is not reported, or not believable, is taken as the normal one.
  if (!(dpi >= 100.0f)) dpi = c_ScreenDpiNormalReference;
  m_ScreenDpi = dpi;
  m_DpiScale = dpi / c_ScreenDpiNormalReference;
  StartScreenshot();
}

void Durazad::StartScreenOrientation() {
  m_ScreenOrientation = Platform::Screen::Orientation();
  m_PreviousScreenOrientation = m_ScreenOrientation;
  m_LastValidScreenOrientation = m_ScreenOrientation;
  m_IsLandscape = IsLandscapeOrientation(m_ScreenOrientation);
}

void Durazad::StartScreenshot() {
  if (!m_ExchangePlane) return;
  // The scale in z is kept and x follows the screen's shape: a z of 9 on a 1920 by 1080 screen
  // gives an x of 16.
  const Vector3 scale = m_ExchangePlane->LocalScale();
  const float aspect =
      static_cast<float>(Platform::Screen::Width()) / static_cast<float>(Platform::Screen::Height());
  m_ExchangePlane->SetLocalScale({scale.z * aspect, scale.y, scale.z});
}

void Durazad::UpdateScreen() {
  UpdateScreenOrientation();
  UpdateScreenResolution();
}

void Durazad::UpdateScreenOrientation() {
  m_PreviousScreenOrientation = m_ScreenOrientation;
  m_ScreenOrientation = Platform::Screen::Orientation();
  m_LastValidScreenOrientation = m_ScreenOrientation;
  m_IsLandscape = IsLandscapeOrientation(m_ScreenOrientation);
  if (m_ScreenOrientation != m_PreviousScreenOrientation)
    OnScreenOrientationChanged().Raise(m_PreviousScreenOrientation, m_ScreenOrientation);
}

void Durazad::UpdateScreenResolution() {
  const int width = Platform::Screen::Width();
  const int height = Platform::Screen::Height();
  if (m_ScreenResolution.A() == width && m_ScreenResolution.B() == height) return;
  // Both events go out before the new size is stored, so a handler that reads m_ScreenResolution
  // still finds the old one; the detailed event carries both sizes.
  OnScreenResolutionChangedDetailed().Raise(m_ScreenResolution.A(), m_ScreenResolution.B(), width, height);
  OnScreenResolutionChanged().Raise();
  m_ScreenResolution.SetA(width);
  m_ScreenResolution.SetB(height);
}

void Durazad::ActivateScreenAutoRotate(bool bLeft, bool bRight, bool bUp, bool bDown) {
  Platform::Screen::SetAutorotateToLandscapeLeft(bLeft);
  Platform::Screen::SetAutorotateToLandscapeRight(bRight);
  Platform::Screen::SetAutorotateToPortrait(bUp);
  Platform::Screen::SetAutorotateToPortraitUpsideDown(bDown);
}

Durazad::Vector2 Durazad::TransformWithOrientation(Vector2 v) {
  const std::shared_ptr<Durazad> self = Instance();
  const EScreenOrientation orientation =
      self ? self->m_LastValidScreenOrientation : s_DefaultScreenOrientation;
  // The landscape cases are opposite quarter turns: (3, 2) becomes (2, -3) for LandscapeRight and
  // (-2, 3) for LandscapeLeft. A value outside the cases comes back unchanged, as Portrait does.
  switch (orientation) {
    case EScreenOrientation::LandscapeRight:
      return {v.y, -v.x};
    case EScreenOrientation::LandscapeLeft:
      return {-v.y, v.x};
    case EScreenOrientation::PortraitUpsideDown:
      return {-v.x, -v.y};
    case EScreenOrientation::Portrait:
      break;
  }
  return v;
}

// The keys are exact chip names, so a caller must be ready for a name that is not found. The
// transparent comparison allows a lookup by string view without building a string.
std::map<std::string, int, std::less<>> Durazad::ComputeMaxTextureSizeByGPU() {
  std::map<std::string, int, std::less<>> sizes;
  const auto add = [&sizes](std::initializer_list<const char*> chips, int side) {
    for (const char* chip : chips)
      sizes.emplace(chip, side);
  };
  add({"PowerVR MBX Lite", "PowerVR MBX Lite 3D"}, 1024);
  add({"PowerVR SGX 535", "PowerVR SGX 543 MP2", "PowerVR SGX 543 MP3"}, 2048);
  add({"PowerVR SGX 543 MP4", "PowerVR SGX 554 MP4"}, 4096);
  add({"PowerVR SGX 530", "PowerVR SGX 531", "PowerVR SGX 540", "PowerVR SGX 543", "PowerVR SGX 544"}, 2048);
  add({"Tegra 2", "Tegra 3", "Tegra 2/3", "Videocore IV"}, 2048);
  add({"Mali 200", "Mali 300", "Mali 400 MP", "Mali T604"}, 4096);
  add({"Adreno 200", "Adreno 203", "Adreno 205", "Adreno 220", "Adreno 225", "Adreno 305", "Adreno 320",
       "Adreno 330", "Android PixelFlinger"},
      4096);
  add({"GC 400", "GC 600", "GC 800", "GC 1000", "GC 2000", "Immersion.16"}, 8192);
  return sizes;
}

}  // namespace RQTools
