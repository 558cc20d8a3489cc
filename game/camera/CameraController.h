#pragma once
// CameraController: the map camera, the scene script on the camera's object, one per map scene. It
// keeps the orthographic camera inside the map's rectangle (the CameraBound markers), computes the zoom
// limits for the screen, applies the pan and pinch of its input components and runs scripted glides
// towards a point and a zoom fraction (0 the closest allowed zoom, 1 the farthest). Others reach it
// through the statics. On maps with camera walls its physics body (CameraCollider) holds it back.
//
// Invariants: a new controller starts with no glide, and the removal of the current one clears the
// glide flags, so a scene left during a glide leaves nothing running. MoveTo refuses while a glide
// runs, a paused one included. Bounds without extent leave the zoom range as the limits (one warning).
// Ownership: the engine owns the script; the statics hold handles (reset through ClassResets); the
// input components and the glide timer are children of its container. Main thread only.
// Failures: no camera on its object is the validity check's error line; it then does nothing.

#include <functional>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {
class RQTimer;
}

namespace DEZuri {

class CameraCollider;
class CameraPanComp;
class CameraPinchComp;

class CameraController : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, CameraController)

 public:
  using Action = std::function<void()>;

  static constexpr Platform::Vector2 c_DefaultOrthoSize{5.0f, 25.0f};

  CameraController() = default;

  // --- Statics --------------------------------------------------------------------------------------
  // A glide toward `pos` (its z ignored) and the zoom fraction `moveToObjectiveZoomMu` (negative:
  // kept) lasting `time` seconds (negative: max(0.05 * distance, CameraTBL::MoveToMinTime)); false,
  // with nothing changed, without controller or while a glide runs. postMoveAction runs at its end,
  // whatever ends it; stopMoveAction first when the player stops it (StopMove).
  static bool MoveTo(const Platform::Vector3& pos, float moveToObjectiveZoomMu, const Action& postMoveAction,
                     float time, bool stoppable, const Action& stopMoveAction);
  // Stops a stoppable glide as a tap does: its stop action, then its end.
  static void StopMove();
  // Freezes (true) or lets go on (false) a running glide.
  static void Pause(bool b);
  // Whether the position's viewport point lies within [-margin, 1 + margin] on both axes.
  static bool IsInScreen(const Platform::Vector3& position, Platform::Vector2 relativeMargin = {});

  static Platform::Ref<CameraController> Instance();
  static bool IsMoving();
  static bool MoveIsStoppable();
  // Half the view's diagonal in world units; the camera x, y after the last limit pass.
  static float Radius();
  static Platform::Vector2 CurrentPosition();
  static Platform::Ref<Platform::Camera> Camera();
  static void ResetState();
  // Registers the script types of the camera folder (no fields; GameScriptTypes).
  static void RegisterScriptType();

  // --- The controller -------------------------------------------------------------------------------
  const Platform::Vector2& OrthoSize() const noexcept { return m_OrthoSize; }
  const Platform::Vector2& DefaultOrthoSize() const noexcept { return m_DefaultOrthoSize; }
  const Platform::Bounds& SceneBounds() const noexcept { return m_SceneBounds; }
  const Platform::Vector3& CameraPosition() const noexcept { return m_CameraPosition; }
  bool LimitCamera() const noexcept { return m_LimitCamera; }
  const std::shared_ptr<CameraPanComp>& PanComponent() const noexcept { return m_PanComp; }
  const std::shared_ptr<CameraPinchComp>& PinchComponent() const noexcept { return m_PinchComp; }
  const std::shared_ptr<RQTools::RQTimer>& MoveToTimer() const noexcept { return m_MoveToTimer; }
  const Platform::Ref<CameraCollider>& Collider() const noexcept { return m_CameraCollider; }

  // The zoom limits for the screen and the bounds; the camera size then at the fraction (negative:
  // the present one), clamped to [0, 1] when canClampMu01 and no glide runs.
  void ComputeZoomLimits(float orthoSizeMu, bool canClampMu01);
  // Keeps the size and the position within the limits and places the camera.
  void LimitCameraPosition(bool canClampMu01);
  // The responses to the input components' events.
  void OnPan(Platform::Vector2 dir);
  void OnPinch(float value);

 protected:
  void OnWake() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnRemoved() override;

 private:
  bool StartMove(const Platform::Vector3& pos, float mu, const Action& postMoveAction, float time, bool stoppable,
                 const Action& stopMoveAction);
  void MoveStep(float t);
  void MoveEnd();
  // Ends the glide with its end action (the timer stopped, or a paused glide ended as well).
  void EndMove();
  void ComputeSceneBounds();
  void OnUpdatedCamera();
  void SetSize(float size);
  float Size() const noexcept { return m_Size; }
  void SetInputActive(bool active);
  bool HasExtent() const noexcept;

  Platform::Vector2 m_DefaultOrthoSize = c_DefaultOrthoSize;
  Platform::Vector2 m_OrthoSize = c_DefaultOrthoSize;
  Platform::Vector3 m_CameraPosition;
  float m_Size = Platform::Camera::c_DefaultOrthographicSize;
  std::shared_ptr<CameraPinchComp> m_PinchComp;
  std::shared_ptr<CameraPanComp> m_PanComp;
  Platform::Bounds m_SceneBounds;
  std::shared_ptr<RQTools::RQTimer> m_MoveToTimer;
  Platform::Vector3 m_MoveToStartPos;
  Platform::Vector3 m_MoveToDestination;
  float m_MoveToStartMu = -1.0f;
  float m_MoveToDestinationMu = -1.0f;
  Action m_PostMoveAction;
  Action m_StopMoveAction;
  Platform::Ref<CameraCollider> m_CameraCollider;
  bool m_LimitCamera = true;
};

}  // namespace DEZuri
