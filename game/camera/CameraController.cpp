/*
 * Moves and zooms the map camera. Pan, pinch and glide steps write a wanted position or size into
 * the members, and LimitCameraPosition then clamps them and places the object. The class-wide
 * state holds the live controller, its camera and the glide flags, through which the static calls
 * work. OnBegin needs the scene bounds before the zoom limits, and the zoom limits before the
 * first position clamp. A glide runs from StartMove through MoveStep to MoveEnd, which gives input
 * back and runs the caller's action.
 */
#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/camera/AdaptativePerfComp.h"
#include "game/camera/CameraBound.h"
#include "game/camera/CameraCollider.h"
#include "game/camera/CameraPanComp.h"
#include "game/camera/CameraPinchComp.h"
#include "game/data/CameraTBL.h"
#include "game/data/EMap.h"
#include "game/data/MainServices.h"
#include "game/map/LevelDesignTBL.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Console.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/core/math/Matht.h"
#include "toolkit/core/timing/RQTimer.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

namespace {

// Shared by the statics and the controller. Removal of the controller clears the first four fields
// only, so radius and currentPosition keep their last values until the next controller starts.
struct ControllerState {
  Platform::Ref<CameraController> instance;
  Platform::Ref<Platform::Camera> camera;
  bool isMoving = false;
  bool moveIsStoppable = false;
  float radius = 0.0f;
  Platform::Vector2 currentPosition;
};

ControllerState& State() {
  return RQTools::ClassState<ControllerState, &CameraController::ResetState>();
}

CameraController* Live() {
  return State().instance.Get();
}

// A height of 0 gives 1, which keeps a division by zero out of the zoom limits.
float Aspect() {
  const int height = Platform::Screen::Height();
  return height > 0 ? static_cast<float>(Platform::Screen::Width()) / static_cast<float>(height) : 1.0f;
}

// The lower limit for a value below it, else the upper limit for a value above that: when the limits
// cross (a view wider than the bounds) this still answers, where std::clamp would be undefined.
float ClampCrossing(float value, float lower, float upper) {
  if (value < lower) return lower;
  if (value > upper) return upper;
  return value;
}

float Lerp(float from, float to, float t) {
  return from + (to - from) * t;
}

}  // namespace

// --- Statics --------------------------------------------------------------------------------------------

bool CameraController::MoveTo(const Platform::Vector3& pos, float moveToObjectiveZoomMu, const Action& postMoveAction,
                              float time, bool stoppable, const Action& stopMoveAction) {
  CameraController* controller = Live();
  if (controller == nullptr) return false;
  return controller->StartMove(pos, moveToObjectiveZoomMu, postMoveAction, time, stoppable, stopMoveAction);
}

void CameraController::StopMove() {
  CameraController* controller = Live();
  if (controller == nullptr || !State().isMoving || !State().moveIsStoppable) return;
  // A copy, because the action may end the glide or remove the controller, and both clear
  // m_StopMoveAction while it would still be executing.
  const Action stop = controller->m_StopMoveAction;
  if (stop) stop();
  // The stop action may have ended the glide or removed the controller.
  if (Live() == controller && State().isMoving) controller->EndMove();
}

void CameraController::Pause(bool b) {
  CameraController* controller = Live();
  if (controller == nullptr || !State().isMoving || !controller->m_MoveToTimer) return;
  // Only the timer freezes. isMoving stays true, so pan, pinch and MoveTo still treat the paused
  // glide as a glide.
  controller->m_MoveToTimer->SetRQActive(!b);
}

bool CameraController::IsInScreen(const Platform::Vector3& position, Platform::Vector2 relativeMargin) {
  const Platform::Camera* camera = State().camera.Get();
  if (camera == nullptr) return false;
  // The margin is a fraction of the view: 0.1 accepts viewport values from -0.1 to 1.1. The depth
  // v.z plays no part.
  const Platform::Vector3 v = camera->WorldToViewportPoint(position);
  return -relativeMargin.x <= v.x && v.x <= 1.0f + relativeMargin.x && -relativeMargin.y <= v.y &&
         v.y <= 1.0f + relativeMargin.y;
}

Platform::Ref<CameraController> CameraController::Instance() {
  return State().instance;
}

bool CameraController::IsMoving() {
  return State().isMoving;
}

bool CameraController::MoveIsStoppable() {
  return State().moveIsStoppable;
}

float CameraController::Radius() {
  return State().radius;
}

Platform::Vector2 CameraController::CurrentPosition() {
  return State().currentPosition;
}

Platform::Ref<Platform::Camera> CameraController::Camera() {
  return State().camera;
}

void CameraController::ResetState() {
  State() = ControllerState{};
}

void CameraController::RegisterScriptType() {
  Platform::ScriptTypeOptions<CameraController> options;
  // Nothing is copied to a clone: it keeps its member defaults and builds the rest in its own
  // OnWake and OnBegin.
  options.Clone = [](const CameraController&, CameraController&) {};
  Platform::ScriptTypes::Register<CameraController>(std::string(c_FullTypeName), std::move(options));
  CameraBound::RegisterScriptType();
}

// --- Life cycle -----------------------------------------------------------------------------------------

void CameraController::OnWake() {
  RQBehaviour::OnWake();
  ControllerState& state = State();
  state.instance = SelfRef<CameraController>();
  state.isMoving = false;
  state.moveIsStoppable = false;
  RQTools::TBL::RegisterOnPullSuccess(this, [this] { OnUpdatedCamera(); }, false);

  state.camera = GameObject()->GetScript<Platform::Camera>();
  // Without a camera neither input component is created, which is why SetInputActive tests both
  // pointers. The timer below is created either way.
  if (RQTools::EngineExtensions::IsValid(state.camera, "Camera", true)) {
    m_Size = state.camera->OrthographicSize();
    m_PinchComp = ComponentContainer().AddRQComponent<CameraPinchComp>(true);
    m_PinchComp->OnPinch().Subscribe(this, [this](float value) { OnPinch(value); });
    m_PanComp = ComponentContainer().AddRQComponent<CameraPanComp>(true);
    m_PanComp->OnPan().Subscribe(this, [this](Platform::Vector2 dir) { OnPan(dir); });
    m_CameraPosition = GameObject()->WorldPosition();
  }

  m_MoveToTimer = ComponentContainer().AddRQComponent<RQTools::RQTimer>(true);
  // With both off, resetting or shutting down the timer does not run MoveEnd, so a controller
  // being torn down does not call the post action of a half-finished glide.
  m_MoveToTimer->SetCallOnEndAtReset(false);
  m_MoveToTimer->SetCallOnEndAtShutdown(false);
  m_MoveToTimer->SetSetValue([this](float t) { MoveStep(t); });
  m_MoveToTimer->SetOnEnd([this] { MoveEnd(); });
}

void CameraController::OnBegin() {
  RQBehaviour::OnBegin();
  const Platform::Vector3 start = LevelDesignTBL::GetStartPosition();
  State().currentPosition = {start.x, start.y};
  // Only x and y come from the level data; z stays as the object had it at wake.
  m_CameraPosition.x = start.x;
  m_CameraPosition.y = start.y;

  ComputeSceneBounds();
  m_DefaultOrthoSize = LevelDesignTBL::GetOrthoSizeBounds();
  ComputeZoomLimits(-1.0f, true);
  // This pass decides the starting size, replacing the one set by the pass above: limits 5 and 25
  // with fraction 0.5 give 15.
  ComputeZoomLimits(LevelDesignTBL::GetOrthoSizeMu(), false);
  LimitCameraPosition(false);

  // Done after the first limit pass, so the body starts where the camera was placed. Until then
  // m_CameraCollider is empty and the pass skips it.
  if (LevelDesignTBL::UseColliderConstrain(EMap::Count)) {
    const Platform::ObjectRef body = Platform::Scene::CreateObject("CameraCollider");
    const Platform::ObjectRef walls = Platform::Scene::Find("CameraWalls");
    if (RQTools::EngineExtensions::IsValid(walls, "CameraWalls", false)) body->SetParent(walls);
    body->SetWorldPosition(GameObject()->WorldPosition());
    m_CameraCollider = body->AddScript<CameraCollider>();
    m_CameraCollider->Setup();
  }

  RQTools::Durazad::OnScreenResolutionChangedDetailed().Subscribe(this, [this](int, int, int, int) {
    // The zoom limits depend on the aspect, and the position limits on the resulting size, so the
    // zoom pass has to come first.
    ComputeZoomLimits(-1.0f, true);
    LimitCameraPosition(true);
  });
}

void CameraController::OnFrame() {
  using RQTools::Durazad;
  if (RQTools::SingletonConstructor::ContainsInstance(RQTools::Type::Of<Durazad>())) Durazad::Instance()->Update();
  RQBehaviour::OnFrame();
  // Switching the limit off frees the position and the upper zoom limit from the next limit pass
  // on; the lower zoom limit still holds.
  if (MainServices::CanCheatGame() && Platform::Input::GetKeyDown(Platform::EKeyCode::L))
    m_LimitCamera = !m_LimitCamera;
}

void CameraController::OnRemoved() {
  RQBehaviour::OnRemoved();
  RQTools::TBL::UnregisterOnPullSuccess(this);
  RQTools::Durazad::OnScreenResolutionChangedDetailed().UnsubscribeOwner(this);
  ControllerState& state = State();
  // If a newer controller has already woken, the shared state belongs to it and must survive this
  // removal.
  if (state.instance.Get() == this) {
    // A scene left during a glide leaves no glide behind for the next scene's camera.
    state.instance = {};
    state.camera = {};
    state.isMoving = false;
    state.moveIsStoppable = false;
  }
  m_PinchComp.reset();
  m_PanComp.reset();
  m_MoveToTimer.reset();
  // Both actions are dropped uncalled, which releases whatever they captured.
  m_PostMoveAction = nullptr;
  m_StopMoveAction = nullptr;
  m_CameraCollider = {};
}

// --- Limits ---------------------------------------------------------------------------------------------

void CameraController::ComputeSceneBounds() {
  using Platform::Bounds;
  std::vector<Platform::Vector3> markers;
  for (const Platform::ObjectRef& root : Platform::Scene::AllRootObjects())
    if (const Platform::GameObject* object = root.Get())
      for (const Platform::Ref<CameraBound>& bound : object->GetScriptsInChildren<CameraBound>())
        if (bound) markers.push_back(bound->GameObject()->WorldPosition());

  m_SceneBounds = Bounds{};
  // One marker cannot span a rectangle, so with fewer than two the markers are discarded and the
  // renderers' positions used instead. Those are object positions, not drawn extents.
  const bool fallBack = markers.size() < 2;
  if (fallBack) {
    Platform::Console::Write(Platform::ELogLevel::Warning,
                             "There is not enought existing CameraBound in this scene, falling back on renderers to "
                             "compute the Camera limits");
    markers.clear();
    for (const Platform::ObjectRef& root : Platform::Scene::AllRootObjects())
      if (const Platform::GameObject* object = root.Get())
        for (const Platform::Ref<Platform::Renderer>& renderer : object->GetScriptsInChildren<Platform::Renderer>())
          if (renderer) markers.push_back(renderer->GameObject()->WorldPosition());
  }
  for (const Platform::Vector3& marker : markers) m_SceneBounds.Encapsulate(marker);
  // One warning in all: the fallback's, or this one when the markers themselves lie at one point.
  if (!HasExtent() && !fallBack)
    Platform::Console::Write(Platform::ELogLevel::Warning,
                             "CameraController: the camera bounds have no extent; the zoom limits are the zoom range "
                             "and the position is not limited");
}

// Both axes must be positive: a zero width or height would make the fit in ComputeZoomLimits 0.
bool CameraController::HasExtent() const noexcept {
  const Platform::Vector3 size = m_SceneBounds.Size();
  return size.x > 0.0f && size.y > 0.0f;
}

void CameraController::ComputeZoomLimits(float orthoSizeMu, bool canClampMu01) {
  // Measured against the old m_OrthoSize, before it is overwritten below, so the zoom keeps its
  // relative place: size 15 in 5 to 25 is 0.5, and becomes 10 if the upper limit drops to 15.
  if (orthoSizeMu < 0.0f) orthoSizeMu = RQTools::Matht::GetMu(m_OrthoSize.x, m_OrthoSize.y, Size(), 1e-8f, 0.0f);
  const float aspect = Aspect();
  float largest = m_DefaultOrthoSize.y;
  if (HasExtent()) {
    const Platform::Vector3 size = m_SceneBounds.Size();
    // The orthographic size is half the view's height, and size times aspect is half its width.
    // Bounds of 80 by 40 at aspect 1.6 give 0.5 * min(50, 40) = 20, the largest size that fits
    // both ways.
    const float fit = 0.5f * std::min(size.x / aspect, size.y);
    largest = std::min(fit, m_DefaultOrthoSize.y);
  }
  // When the bounds allow less than the smallest default size, both limits take the fit: 4 with a
  // range of 5 to 25 gives 4 and 4.
  float smallest = std::min(largest, m_DefaultOrthoSize.x);
  // On wide screens the limits apply to half the view's width instead of its height: 20 at aspect
  // 1.6 becomes size 12.5, whose half width is 20. Portrait screens divide by 1.
  const float landscape = std::max(aspect, 1.0f);
  largest /= landscape;
  smallest /= landscape;
  // Limits that nearly meet collapse to their average, which fixes the zoom: with a gap setting of
  // 1, 12.2 and 12.8 both become 12.5.
  if (std::fabs(largest - smallest) < CameraTBL::Instance()->OrthoSizeMinGap) {
    const float average = (largest + smallest) * 0.5f;
    largest = average;
    smallest = average;
  }
  m_OrthoSize = {smallest, largest};
  // During a glide, or when clamping is not asked for, a fraction outside 0 to 1 is kept: 1.2
  // between 5 and 25 gives 29.
  if (canClampMu01 && !State().isMoving)
    SetSize(Lerp(smallest, largest, std::min(std::max(0.0f, orthoSizeMu), 1.0f)));
  else
    SetSize(Lerp(smallest, largest, orthoSizeMu));
}

void CameraController::LimitCameraPosition(bool canClampMu01) {
  if (!State().camera) return;
  // The lower limit holds in every case. The upper one is skipped during a glide, so a scripted
  // move may zoom out past it.
  float size = std::max(Size(), m_OrthoSize.x);
  if (canClampMu01 && !State().isMoving && m_LimitCamera) size = std::min(size, m_OrthoSize.y);
  SetSize(size);
  const float aspect = Aspect();
  if (m_LimitCamera) {
    if (HasExtent()) {
      // The centre stays half a view away from each edge: bounds from 0 to 80 with size 12.5 at
      // aspect 1.6 leave x between 20 and 60.
      const float halfWidth = size * aspect;
      const Platform::Vector3 min = m_SceneBounds.Min();
      const Platform::Vector3 max = m_SceneBounds.Max();
      m_CameraPosition.x = ClampCrossing(m_CameraPosition.x, min.x + halfWidth, max.x - halfWidth);
      m_CameraPosition.y = ClampCrossing(m_CameraPosition.y, min.y + size, max.y - size);
    }
    // The body is updated after the rectangle clamp and before the object is placed, and is told
    // whether the glide timer runs.
    if (CameraCollider* body = m_CameraCollider.Get())
      body->UpdatePosition(m_CameraPosition, m_MoveToTimer && m_MoveToTimer->IsRunning());
  }
  GameObject()->SetWorldPosition(m_CameraPosition);
  State().currentPosition = {m_CameraPosition.x, m_CameraPosition.y};
  State().radius = std::sqrt((aspect * size) * (aspect * size) + size * size);
}

// m_Size takes any value, but the camera receives only finite sizes above 0, so the two can
// differ.
void CameraController::SetSize(float size) {
  m_Size = size;
  Platform::Camera* camera = State().camera.Get();
  if (camera != nullptr && std::isfinite(size) && size > 0.0f) camera->SetOrthographicSize(size);
}

// Runs after a successful sheet pull, as registered in OnWake, and keeps the present zoom fraction
// within the new range.
void CameraController::OnUpdatedCamera() {
  m_DefaultOrthoSize = LevelDesignTBL::GetOrthoSizeBounds();
  ComputeZoomLimits(-1.0f, true);
}

// --- Input ----------------------------------------------------------------------------------------------

void CameraController::OnPan(Platform::Vector2 dir) {
  // EndMove runs the post action, which may start another glide, so isMoving is tested again on
  // the next line.
  if (State().isMoving && State().moveIsStoppable) EndMove();
  if (!State().camera || State().isMoving) return;
  // The step shrinks with the view: at size 25 dir counts in full, at 12.5 by half. It is
  // subtracted, so the map follows the finger.
  const float scale = Size() / c_DefaultOrthoSize.y;
  m_CameraPosition.x -= dir.x * scale;
  m_CameraPosition.y -= dir.y * scale;
  LimitCameraPosition(true);
}

void CameraController::OnPinch(float value) {
  if (State().isMoving && State().moveIsStoppable) EndMove();
  if (!State().camera || State().isMoving) return;
  const std::shared_ptr<const CameraTBL> tuning = CameraTBL::Instance();
  // Size 20 is neutral, with a power of 1. At size 10, strength 1 and influence 0.5 the factor is
  // 0.75, so a value of 2 lowers the size by 1.5, which zooms in.
  const float power = std::pow(Size() / 20.0f, tuning->PinchDistanceStrength);
  const float factor = Lerp(1.0f, power, std::clamp(tuning->PinchDistanceInfluence, 0.0f, 1.0f));
  m_Size = Size() - factor * value;
  LimitCameraPosition(true);
}

void CameraController::SetInputActive(bool active) {
  if (m_PinchComp) m_PinchComp->SetRQActive(active);
  if (m_PanComp) m_PanComp->SetRQActive(active);
}

// --- Glides ---------------------------------------------------------------------------------------------

bool CameraController::StartMove(const Platform::Vector3& pos, float mu, const Action& postMoveAction, float time,
                                 bool stoppable, const Action& stopMoveAction) {
  ControllerState& state = State();
  // A paused glide has an inactive timer, so isMoving is what refuses a new move then.
  if (state.isMoving || !m_MoveToTimer || m_MoveToTimer->IsRunning()) return false;
  m_MoveToStartPos = GameObject()->WorldPosition();
  m_MoveToDestination = {pos.x, pos.y, m_MoveToStartPos.z};
  m_PostMoveAction = postMoveAction;
  m_StopMoveAction = stopMoveAction;
  m_MoveToStartMu = RQTools::Matht::GetMu(m_OrthoSize.x, m_OrthoSize.y, Size(), 1e-8f, 0.0f);
  m_MoveToDestinationMu = mu >= 0.0f ? mu : m_MoveToStartMu;
  // Input stays on only for a stoppable glide, which a pan or pinch may end; MoveEnd turns it on
  // again.
  SetInputActive(stoppable);
  if (time < 0.0f)
    time = std::max(0.05f * Distance(m_MoveToStartPos, m_MoveToDestination), CameraTBL::Instance()->MoveToMinTime);
  // Set before StartTimer: if the timer ended within that call, setting the flag afterwards would
  // leave isMoving true with no glide.
  state.isMoving = true;
  state.moveIsStoppable = stoppable;
  m_MoveToTimer->StartTimer(time, RQTools::ETimerStyle::Square, true, RQTools::EDeltaTime::Scaled);
  return true;
}

void CameraController::MoveStep(float t) {
  // Smoothstep, flat at both ends: t 0.25 gives about 0.16, and 0.5 gives 0.5.
  const float s = t * t * (3.0f - 2.0f * t);
  m_CameraPosition = m_MoveToStartPos + (m_MoveToDestination - m_MoveToStartPos) * s;
  // The fraction is interpolated, not the size, so limits that change during the glide are
  // followed at the next step.
  m_Size = Lerp(m_OrthoSize.x, m_OrthoSize.y, m_MoveToStartMu + (m_MoveToDestinationMu - m_MoveToStartMu) * s);
  LimitCameraPosition(true);
  AdaptativePerfComp::NeedPerfs();
}

void CameraController::MoveEnd() {
  m_CameraPosition = GameObject()->WorldPosition();
  SetInputActive(true);
  // Cleared before the post action runs, since a MoveTo made from it would otherwise be refused by
  // this flag.
  State().isMoving = false;
  // Moved out first, so that a glide started by the action can store its own actions without
  // having them cleared here.
  const Action post = std::move(m_PostMoveAction);
  m_PostMoveAction = nullptr;
  m_StopMoveAction = nullptr;
  if (post) post();
}

void CameraController::EndMove() {
  if (m_MoveToTimer && m_MoveToTimer->IsRunning())
    m_MoveToTimer->StopTimer(true);
  else
    MoveEnd();  // a paused glide: its timer is inactive, so it is ended here
}

}  // namespace DEZuri
