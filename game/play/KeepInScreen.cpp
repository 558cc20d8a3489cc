/*
 * Keeps one object visible by testing, in each late frame, its real position in viewport units
 * against a free rectangle and moving the object when it falls outside. ComputeBounds builds that
 * rectangle; the start, the two subscribed events, a frame countdown and a change of the bar's
 * constraints all lead to it. While m_Constrained is set the object is displaced, so
 * m_StartWorldPos is then the sole record of where it belongs. The camera glide aims at that same
 * stored position.
 */
#include "game/play/KeepInScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/camera/CameraController.h"
#include "game/data/CameraTBL.h"
#include "game/data/MainServices.h"
#include "game/play/GameplayBar.h"
#include "game/services/RQAds.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Screen.h"
#include "platform/scene/GameObject.h"
#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

namespace {

// The lower bound for a value below it, else the upper bound for a value above that: bounds that cross
// still answer (the camera's rule), where std::clamp would be undefined.
float ClampCrossing(float value, float lower, float upper) {
  // With lower 0.6 and upper 0.4, 0.5 gives 0.6 and 0.7 gives 0.4, because the lower test comes
  // first.
  if (value < lower) return lower;
  if (value > upper) return upper;
  return value;
}

}  // namespace

void KeepInScreen::OnWake() {
  RQBehaviour::OnWake();
  m_StartWorldPos = GameObject()->WorldPosition();
  m_Animator = GameObject()->GetScript<Platform::Animator>();
}

void KeepInScreen::OnBegin() {
  RQBehaviour::OnBegin();
  ComputeBounds();
  m_ResolutionToken = RQTools::Durazad::OnScreenResolutionChanged().Subscribe([this] { OnScreenResolutionChanged(); });
  m_BannerToken = RQAds::OnShowBanner().Subscribe([this](bool shown) { OnShowBanner(shown); });
}

void KeepInScreen::OnRemoved() {
  // A token of 0 means no subscription, so a removal before OnBegin unsubscribes nothing; zeroing
  // the tokens below keeps a second call from leaving twice.
  if (m_ResolutionToken != 0) RQTools::Durazad::OnScreenResolutionChanged().Unsubscribe(m_ResolutionToken);
  if (m_BannerToken != 0) RQAds::OnShowBanner().Unsubscribe(m_BannerToken);
  m_ResolutionToken = 0;
  m_BannerToken = 0;
  RQBehaviour::OnRemoved();
}

void KeepInScreen::ComputeBounds() {
  const float width = static_cast<float>(Platform::Screen::Width());
  const float height = static_cast<float>(Platform::Screen::Height());
  m_MinBound = {0.0f, 0.0f};
  m_MaxBound = {1.0f, 1.0f};
  // A screen without a size keeps the full 0 to 1 range, since the divisions need both sides above
  // zero.
  if (width > 0.0f && height > 0.0f) {
    const Platform::Rect safe = Platform::Screen::SafeArea();
    m_MinBound = {safe.x / width, safe.y / height};
    m_MaxBound = {safe.XMax() / width, safe.YMax() / height};
  }
  const Platform::Rect& free = GameplayBar::Constraints();
  m_Constraints = free;
  // The two rectangles are intersected: the larger lower bound and the smaller upper bound win on
  // each axis.
  m_MinBound = {std::max(m_MinBound.x, free.x), std::max(m_MinBound.y, free.y)};
  m_MaxBound = {std::min(m_MaxBound.x, free.XMax()), std::min(m_MaxBound.y, free.YMax())};

  // m_MarginY is a fraction of the height, so it is converted to a fraction of the width. With a
  // ratio of 1, 0.025 on 1920 by 1080 gives 0.0140625, which is 27 pixels on either axis.
  const float marginX = width > 0.0f ? MainServices::ScreenSizeRatio() * m_MarginY * height / width : 0.0f;
  m_MinBound.x += marginX;
  m_MaxBound.x -= marginX;
  m_MinBound.y += m_MarginY;
  m_MaxBound.y -= m_MarginY;
  // Only the upper y bound moves, and a square screen takes the portrait margin. With a full free
  // area, a portrait banner leaves 1 - 0.025 - 0.04 = 0.935.
  if (RQAds::IsShowingBanner()) m_MaxBound.y -= width > height ? m_LandscapeBannerMarginY : m_PortraitBannerMarginY;
}

void KeepInScreen::OnScreenResolutionChanged() {
  ComputeBounds();
  // Another change during the countdown starts it again from the full count.
  m_RefreshBounds = c_RefreshBoundsFrameCount;
}

void KeepInScreen::OnShowBanner(bool /*shown*/) {
  // The argument isn't needed because ComputeBounds asks RQAds itself whether a banner shows.
  ComputeBounds();
}

void KeepInScreen::OnLateFrame() {
  RQBehaviour::OnLateFrame();
  // From 10, the tenth late frame reaches 0 and recomputes; the comparison of constraints starts
  // with the frame after it.
  if (m_RefreshBounds > 0) {
    --m_RefreshBounds;
    if (m_RefreshBounds == 0) ComputeBounds();
  } else if (GameplayBar::Constraints() != m_Constraints) {
    // The bar set its free part again after the countdown (a rebuild, a later layout): follow it now.
    ComputeBounds();
  }
  const Platform::Ref<Platform::Camera> cameraRef = CameraController::Camera();
  const Platform::Camera* camera = cameraRef.Get();
  Platform::GameObject* object = GameObject().Get();
  if (camera == nullptr || object == nullptr) return;

  // While constrained the object stands at its clamped spot, which would test as inside and
  // release it at once, so the stored position is tested instead.
  const Platform::Vector3 p = m_Constrained ? m_StartWorldPos : object->WorldPosition();
  Platform::Vector3 v = camera->WorldToViewportPoint(p);
  // A point exactly on a bound is inside. If the bounds cross on an axis, every point is outside
  // and the object stays constrained.
  const bool outside = v.x < m_MinBound.x || v.x > m_MaxBound.x || v.y < m_MinBound.y || v.y > m_MaxBound.y;
  if (outside) {
    if (!m_Constrained) {
      m_Constrained = true;
      // Taken only on the change to constrained and before the object is moved; in a later frame
      // it would store the clamped spot.
      m_StartWorldPos = object->WorldPosition();
      if (Platform::Animator* animator = m_Animator.Get()) animator->SetEnabled(false);
    }
    v.x = ClampCrossing(v.x, m_MinBound.x, m_MaxBound.x);
    v.y = ClampCrossing(v.y, m_MinBound.y, m_MaxBound.y);
    Platform::Vector3 placed = camera->ViewportToWorldPoint(v);
    // Only x and y may follow the clamping; the object keeps the z of its real position.
    placed.z = m_StartWorldPos.z;
    object->SetWorldPosition(placed);
  } else if (m_Constrained) {
    object->SetWorldPosition(m_StartWorldPos);
    m_Constrained = false;
    if (Platform::Animator* animator = m_Animator.Get()) animator->SetEnabled(true);
  }
}

bool KeepInScreen::StartCameraMove(bool constraintOnly) {
  if (constraintOnly && !m_Constrained) return false;
  CameraController::MoveTo(m_StartWorldPos, CameraTBL::Instance()->MoveToMapZoomMu, {}, -1.0f, false, {});
  return true;
}

void KeepInScreen::RegisterScriptType() {
  Platform::ScriptTypeOptions<KeepInScreen> options;
  options.Fields = {
      {"m_MarginY", Platform::ScriptTypes::Member(&KeepInScreen::m_MarginY)},
      {"m_PortraitBannerMarginY", Platform::ScriptTypes::Member(&KeepInScreen::m_PortraitBannerMarginY)},
      {"m_LandscapeBannerMarginY", Platform::ScriptTypes::Member(&KeepInScreen::m_LandscapeBannerMarginY)},
  };
  // Only the content fields are copied; the copy gets its position, animator and tokens from its
  // own OnWake and OnBegin.
  options.Clone = [](const KeepInScreen& from, KeepInScreen& to) {
    to.m_MarginY = from.m_MarginY;
    to.m_PortraitBannerMarginY = from.m_PortraitBannerMarginY;
    to.m_LandscapeBannerMarginY = from.m_LandscapeBannerMarginY;
  };
  Platform::ScriptTypes::Register<KeepInScreen>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
