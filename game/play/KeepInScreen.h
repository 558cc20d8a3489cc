#pragma once
// KeepInScreen: keeps a map icon of the map-menu world inside the part of the screen that the shown
// gameplay bar and the safe area leave free: while the icon's real spot lies outside it, the icon is
// drawn clamped to its edge (its animator stopped), and a tap first glides the camera back.
//
// Invariants: the free part is [m_MinBound, m_MaxBound] in viewport units, computed at its first frame,
// at once and again 10 frames after each screen change, 10 frames after the start, at each banner
// change and, outside those countdowns, in the late frame that sees the bar's constraints changed;
// bounds that cross clamp as the camera does (below the lower bound to it, else to the upper).
// Placement is decided after all per-frame work, only with a map camera.
// Content fields: m_MarginY, m_PortraitBannerMarginY, m_LandscapeBannerMarginY (viewport units).
// Ownership: a scene script; the animator is a handle; the notices are left at its removal. Main
// thread only. Failures: none are logged.

#include "platform/base/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/scene/Animator.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class KeepInScreen : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, KeepInScreen)

 public:
  static constexpr int c_RefreshBoundsFrameCount = 10;

  KeepInScreen() = default;

  // False when constraintOnly and the icon is not constrained; otherwise a glide to the real spot at
  // the camera sheet's MoveToMapZoomMu (automatic time, not stoppable) and true, started or not.
  bool StartCameraMove(bool constraintOnly);
  // The free part: the safe area, within the bar's constraints, less the margins and the banner's.
  void ComputeBounds();

  bool Constrained() const noexcept { return m_Constrained; }
  const Platform::Vector3& StartWorldPos() const noexcept { return m_StartWorldPos; }
  const Platform::Vector2& MinBound() const noexcept { return m_MinBound; }
  const Platform::Vector2& MaxBound() const noexcept { return m_MaxBound; }
  int RefreshBounds() const noexcept { return m_RefreshBounds; }

  static void RegisterScriptType();

  float m_MarginY = 0.025f;
  float m_PortraitBannerMarginY = 0.04f;
  float m_LandscapeBannerMarginY = 0.16f;

 protected:
  void OnWake() override;
  void OnBegin() override;
  void OnLateFrame() override;
  void OnRemoved() override;

 private:
  void OnScreenResolutionChanged();
  void OnShowBanner(bool shown);

  bool m_Constrained = false;
  Platform::Vector3 m_StartWorldPos;
  Platform::Ref<Platform::Animator> m_Animator;
  Platform::Vector2 m_MinBound{0.0f, 0.0f};
  Platform::Vector2 m_MaxBound{1.0f, 1.0f};
  // The bar's constraints the bounds were last computed with.
  Platform::Rect m_Constraints{0.0f, 0.0f, 1.0f, 1.0f};
  int m_RefreshBounds = c_RefreshBoundsFrameCount;
  RQTools::Event<>::Token m_ResolutionToken = 0;
  RQTools::Event<bool>::Token m_BannerToken = 0;
};

}  // namespace DEZuri
