// Durazad: the touch pipeline. The platform's touches (phones) or mouse buttons (elsewhere) become
// slot records indexed by finger id, compacted into the final array, and filtered by the interface.

#include <cmath>
#include <exception>
#include <string>

#include "platform/base/Diagnostics.h"
#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/device/Time.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace RQTools {
namespace {

using Platform::Input;

// The caller makes sure that i is not negative; the cast would turn -1 into a huge index.
std::size_t Slot(int i) noexcept {
  return static_cast<std::size_t>(i);
}

bool IsSlot(int fingerId) noexcept {
  return fingerId >= 0 && fingerId < Durazad::c_MaxTouchCount;
}

void LogCaughtTouchFailure(std::string_view typeName, const char* message, const std::string& stackTrace) {
  const std::string text(message);
  RQLog::LogRed(LogCategory::c_Error, "Exception catched : " + std::string(typeName) + ": " + text + " : " +
                                          text + " stack trace : " + stackTrace);
}

}  // namespace

// --- Start --------------------------------------------------------------------------------------------

void Durazad::StartTouch() {
  m_EmpyTouch = STouch{};
  m_SlotsA.fill(m_EmpyTouch);
  m_SlotsB.fill(m_EmpyTouch);
  m_FinalTouches.fill(m_EmpyTouch);
  InitFingerTolerance();
}

void Durazad::InitFingerTolerance() {
  // The tolerances are in pixels. On phones they grow with the density: at twice the low reference
  // they are twice c_FingerToleranceBase. This reads m_ScreenDpi, so StartScreen has to run before
  // StartTouch.
  float tolerance = 1.0f;
  if (IsDesktopEditorOrPlayer())
    tolerance = 5.0f;
  else if (IsMobilePlatform())
    tolerance = m_ScreenDpi / c_ScreenDpiLowReference * c_FingerToleranceBase;
  m_ContinuousFingerTolerance = tolerance;
  m_BeganFingerTolerance = tolerance;
}

// --- Per frame ----------------------------------------------------------------------------------------

void Durazad::UpdateTouches() {
  m_PreviousRoll = m_Roll;
  m_Roll = Input::GetAxis(Input::c_ScrollWheelAxis);
  // The order matters: the slots are swapped and emptied, then filled from the platform, then
  // packed; the interface filter comes last because it walks the packed touches.
  PrepareTouches();
  ComputePlatformTouches();
  ComputeFinalTouches();
  if (m_DetectMouseOverUI) InvalidateTouch();
}

void Durazad::PrepareTouches() {
  // The two pointers trade places, so last frame's records become the previous ones without a
  // copy. The emptied array then shows a finger that is not reported this frame as absent.
  std::swap(m_Touches, m_PreviousTouches);
  m_Touches->fill(m_EmpyTouch);
}

void Durazad::ComputePlatformTouches() {
  if (IsMobilePlatform())
    ComputeMobileTouches();
  else
    ComputePCTouches();
}

Durazad::Vector2 Durazad::Relative(Vector2 pixels) const {
  // The screen is at least one pixel each way.
  return {pixels.x / static_cast<float>(Platform::Screen::Width()),
          pixels.y / static_cast<float>(Platform::Screen::Height())};
}

// --- Phones -------------------------------------------------------------------------------------------

void Durazad::ComputeMobileTouches() {
  // The second pass compares what the first one wrote with the last frame, so that a missing begin
  // or end is supplied before the touches are packed.
  FillMobileTouches();
  EnsureMobileTouches();
}

void Durazad::FillMobileTouches() {
  // The slots stay empty during the splash, so EnsureMobileTouches lets a finger that was down in
  // the last frame leave.
  if (Input::IsSplashShowing()) return;
  const std::span<const Platform::Touch> touches = Input::Touches();
  if (touches.empty()) return;
  for (const Platform::Touch& touch : touches) {
    // One touch's failure leaves the others to be read.
    try {
      FillMobileTouch(touch);
    } catch (const FingerIdError& error) {
      LogCaughtTouchFailure(FingerIdError::c_FullTypeName, error.what(), error.StackTrace());
    } catch (const std::exception& error) {
      LogCaughtTouchFailure("std::exception", error.what(), Platform::Diagnostics::CallStack());
    }
  }
}

void Durazad::FillMobileTouch(const Platform::Touch& touch) {
  const int a = touch.FingerId;
  // Thrown before anything is written, so a finger id without a slot changes no record and the
  // loop in FillMobileTouches goes on with the next touch.
  if (!IsSlot(a)) throw FingerIdError(a);
  STouch& cur = (*m_Touches)[Slot(a)];
  const STouch& prev = (*m_PreviousTouches)[Slot(a)];
  cur.FingerID = a;
  cur.Position = touch.Position;
  cur.RelativePosition = Relative(touch.Position);
  cur.DeltaTime = touch.DeltaTime;
  cur.DeltaPosition = touch.DeltaPosition;
  cur.RelativeDeltaPosition = Relative(touch.DeltaPosition);
  cur.TapCount = touch.TapCount;
  cur.BeganPosition = prev.BeganPosition;
  cur.RelativeBeganPosition = prev.RelativeBeganPosition;

  // Kept apart from the switch because an invalid touch overrides the phase chosen there, yet must
  // still become InvalidLeave at its end.
  const bool ended =
      touch.Phase == Platform::ETouchPhase::Ended || touch.Phase == Platform::ETouchPhase::Canceled;
  switch (touch.Phase) {
    case Platform::ETouchPhase::Began:
      cur.Phase = EPhase::Began;
      cur.BeganPosition = cur.Position;
      cur.RelativeBeganPosition = cur.RelativePosition;
      break;
    case Platform::ETouchPhase::Moved:
      // The platform's Moved is only a hint: below the tolerance the touch becomes Stationary.
      ComputeTouchMove(a, false);
      break;
    case Platform::ETouchPhase::Stationary:
      cur.Phase = EPhase::Stationary;
      cur.Moved = prev.Moved;
      break;
    case Platform::ETouchPhase::Ended:
    case Platform::ETouchPhase::Canceled:
      cur.Phase = EPhase::Leave;
      cur.Moved = prev.Moved;
      break;
  }
  // A touch taken away stays so until it ends.
  if (prev.Phase == EPhase::Invalid) cur.Phase = ended ? EPhase::InvalidLeave : EPhase::Invalid;
}

void Durazad::EnsureMobileTouches() {
  for (int i = 0; i < c_MaxTouchCount; ++i) {
    STouch& cur = (*m_Touches)[Slot(i)];
    const STouch& prev = (*m_PreviousTouches)[Slot(i)];
    if (prev.FingerID == -1 && cur.FingerID != -1 && cur.Phase != EPhase::Began) {
      // A touch first seen in any phase begins here, where it was first seen.
      cur.Phase = EPhase::Began;
      // ComputeTouchMove may already have set this, having measured from the began point of an
      // empty previous record, so it is reset with the began point.
      cur.Moved = false;
      cur.BeganPosition = cur.Position;
      cur.RelativeBeganPosition = cur.RelativePosition;
    } else if (prev.FingerID != -1 && cur.FingerID == -1 && prev.Phase != EPhase::Leave &&
               prev.Phase != EPhase::Invalid && prev.Phase != EPhase::InvalidLeave) {
      // A touch that vanished without an end still leaves once, where it was last seen.
      cur = prev;
      // Next frame the previous phase is Leave, which the test above excludes, so the leave is not
      // repeated.
      cur.Phase = EPhase::Leave;
    }
  }
}

// --- Mouse --------------------------------------------------------------------------------------------

void Durazad::ComputePCTouches() {
  FillPCTouches();
}

void Durazad::FillPCTouches() {
  m_MousePosition = Input::MousePosition();
  const float deltaTime = Platform::Time::DeltaTime();
  for (int b = 0; b < c_MaxMouseButton; ++b) {
    STouch& cur = (*m_Touches)[Slot(b)];
    const STouch& prev = (*m_PreviousTouches)[Slot(b)];
    // Tested first, so a new press begins afresh even if the touch before it on this button was
    // invalid.
    if (Input::GetMouseButtonDown(b)) {
      cur.FingerID = b;
      cur.Phase = EPhase::Began;
      cur.Position = m_MousePosition;
      cur.RelativePosition = Relative(m_MousePosition);
      cur.BeganPosition = cur.Position;
      cur.RelativeBeganPosition = cur.RelativePosition;
    } else if (prev.Phase == EPhase::Invalid) {
      // The copy keeps the began point and Moved of the invalid touch; its release gives
      // InvalidLeave instead of Leave.
      cur = prev;
      cur.Phase = EPhase::Invalid;
      if (Input::GetMouseButtonUp(b)) {
        cur.Phase = EPhase::InvalidLeave;
      } else if (Input::GetMouseButton(b)) {
        UpdatePCTouch(b, true);
      } else {
        // The button is up but its release was not seen, so the slot is emptied without a leave.
        cur.Phase = EPhase::None;
        cur.FingerID = -1;
      }
    } else if (Input::GetMouseButtonUp(b)) {
      cur.FingerID = b;
      cur.DeltaPosition = m_MousePosition - prev.Position;
      cur.Phase = EPhase::Leave;
      cur.Position = m_MousePosition;
      cur.RelativePosition = Relative(m_MousePosition);
      cur.RelativeDeltaPosition = cur.RelativePosition - prev.RelativePosition;
      cur.DeltaTime = deltaTime;
      cur.Moved = prev.Moved;
      cur.BeganPosition = prev.BeganPosition;
      cur.RelativeBeganPosition = prev.RelativeBeganPosition;
    } else if (Input::GetMouseButton(b)) {
      UpdatePCTouch(b, false);
    }
  }
}

void Durazad::UpdatePCTouch(int i, bool invalid) {
  STouch& cur = (*m_Touches)[Slot(i)];
  const STouch& prev = (*m_PreviousTouches)[Slot(i)];
  cur.FingerID = i;
  cur.DeltaPosition = m_MousePosition - prev.Position;
  cur.Position = m_MousePosition;
  cur.RelativePosition = Relative(m_MousePosition);
  cur.RelativeDeltaPosition = cur.RelativePosition - prev.RelativePosition;
  cur.DeltaTime = Platform::Time::DeltaTime();
  // The began point must be in place before ComputeTouchMove, which measures an unmoved touch from
  // it.
  cur.BeganPosition = prev.BeganPosition;
  cur.RelativeBeganPosition = prev.RelativeBeganPosition;
  ComputeTouchMove(i, invalid);
}

// --- Shared steps -------------------------------------------------------------------------------------

void Durazad::ComputeTouchMove(int i, bool invalid) {
  STouch& cur = (*m_Touches)[Slot(i)];
  const STouch& prev = (*m_PreviousTouches)[Slot(i)];
  cur.Moved = prev.Moved;
  bool moves = false;
  // Until it has moved, a touch is measured from its began point, afterwards by its step of this
  // frame. With a tolerance of 5, a press at x 100 is Stationary at 103, Moved at 105, and
  // Stationary again at 107 (a step of 2), while the Moved flag stays true.
  if (cur.Moved) {
    // Each axis is tested alone, so with a tolerance of 5 a step of (4, 4) is no movement.
    moves = std::fabs(cur.DeltaPosition.x) >= m_ContinuousFingerTolerance ||
            std::fabs(cur.DeltaPosition.y) >= m_ContinuousFingerTolerance;
  } else {
    moves = std::fabs(cur.Position.x - cur.BeganPosition.x) >= m_BeganFingerTolerance ||
            std::fabs(cur.Position.y - cur.BeganPosition.y) >= m_BeganFingerTolerance;
  }
  // An invalid touch keeps its phase, but its movement is still recorded.
  if (!invalid) cur.Phase = moves ? EPhase::Moved : EPhase::Stationary;
  if (moves) cur.Moved = true;
}

void Durazad::ComputeFinalTouches() {
  m_PreviousTouchCount = m_TouchCount;
  // A final index is not a finger id: slots 0 and 2 in use become final touches 0 and 1. Records
  // at m_TouchCount and beyond are left from earlier frames and hold nothing current.
  int count = 0;
  for (const STouch& slot : *m_Touches)
    if (slot.Phase != EPhase::None) m_FinalTouches[Slot(count++)] = slot;
  m_TouchCount = count;
  if (m_TouchCount != m_PreviousTouchCount) {
    // m_LastTouchCount holds the count before the latest change, while m_PreviousTouchCount
    // follows every frame.
    m_LastTouchCount = m_PreviousTouchCount;
    OnTouchCountChanged().Raise(m_PreviousTouchCount, m_TouchCount);
  }
  if (!Platform::Application::IsEditor()) return;
  // In the editor, the digit keys 2 to 9 stand for that many fingers.
  for (int n = 2; n <= 9; ++n) {
    // This needs the digit key codes to be consecutive. Key 3 raises the event with 2 and 3;
    // m_TouchCount itself stays as it was.
    const auto digit = static_cast<EKeyCode>(static_cast<int>(EKeyCode::Alpha0) + n);
    if (Input::GetKeyDown(digit)) {
      OnTouchCountChanged().Raise(n - 1, n);
      break;
    }
  }
}

// --- Interface filter ---------------------------------------------------------------------------------

bool Durazad::InvalidateTouch() {
  if (!UIWrapper::CurrentEventSystemIsNull().IsBound()) {
    RQLog::LogRed(LogCategory::c_Error, "UIWrapper.CurrentEventSystemIsNull shouldn't be null");
    return false;
  }
  if (m_TouchCount == 0 || UIWrapper::CurrentEventSystemIsNull().Invoke()) return false;

  const bool mobile = IsMobilePlatform();
  if (mobile ? !UIWrapper::IsPointerOverUIWithParam().IsBound() : !UIWrapper::IsPointerOverUI().IsBound()) {
    RQLog::LogRed(LogCategory::c_Error, mobile ? "IsPointerOverUIWithParam shouldn't be null"
                                               : "IsPointerOverUI shouldn't be null");
    return false;
  }
  for (int k = 0; k < m_TouchCount; ++k) {
    const STouch& touch = m_FinalTouches[Slot(k)];
    // Only a touch that begins is tested, so a drag that started beside the interface stays valid
    // when it passes over it.
    if (touch.Phase != EPhase::Began) continue;
    const bool over = mobile ? UIWrapper::IsPointerOverUIWithParam().Invoke(touch.FingerID)
                             : UIWrapper::IsPointerOverUI().Invoke();
    if (over) {
      InvalidateFinalTouch(k);
      return true;
    }
  }
  return false;
}

bool Durazad::CheckFinalIndex(std::string_view operation, int i) const {
  if (i >= 0 && i < m_TouchCount) return true;
  RQLog::LogRed(LogCategory::c_Error, "Durazad." + std::string(operation) + "() failed - index " +
                                          std::to_string(i) + " is outside [0, " +
                                          std::to_string(m_TouchCount) + ")");
  return false;
}

void Durazad::SetFinalAndSlotPhase(std::string_view operation, int i, EPhase phase) {
  STouch& final = m_FinalTouches[Slot(i)];
  // ComputeFinalTouches has already copied the slots, so the phase has to be written on both
  // sides: this frame's users read the final record, and the next frame reads the slot as its
  // previous one.
  final.Phase = phase;
  // The slot of the same finger keeps the change for the next frame; a record set from outside may
  // carry a finger id that is no slot.
  if (IsSlot(final.FingerID)) {
    (*m_Touches)[Slot(final.FingerID)].Phase = phase;
    return;
  }
  RQLog::LogRed(LogCategory::c_Error, "Durazad." + std::string(operation) + "() failed - the finger id " +
                                          std::to_string(final.FingerID) + " of touch " + std::to_string(i) +
                                          " is no slot; only the touch is changed");
}

void Durazad::InvalidateFinalTouch(int i) {
  if (!CheckFinalIndex("InvalidateTouch", i)) return;
  const EPhase phase = m_FinalTouches[Slot(i)].Phase;
  if (phase == EPhase::Invalid || phase == EPhase::InvalidLeave) return;
  // A touch that is already leaving has no later frame to end in, so it goes straight to
  // InvalidLeave; any other stays Invalid until its release.
  SetFinalAndSlotPhase("InvalidateTouch", i, phase == EPhase::Leave ? EPhase::InvalidLeave : EPhase::Invalid);
}

void Durazad::CancelFinalTouchInvalidation(int i) {
  if (!CheckFinalIndex("CancelTouchInvalidation", i)) return;
  const EPhase phase = m_FinalTouches[Slot(i)].Phase;
  // The touch resumes as Stationary whatever its phase was before, so no second Began is seen; an
  // invalid leave becomes an ordinary one.
  if (phase == EPhase::Invalid)
    SetFinalAndSlotPhase("CancelTouchInvalidation", i, EPhase::Stationary);
  else if (phase == EPhase::InvalidLeave)
    SetFinalAndSlotPhase("CancelTouchInvalidation", i, EPhase::Leave);
}

}  // namespace RQTools
