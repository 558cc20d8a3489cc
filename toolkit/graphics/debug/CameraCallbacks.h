#pragma once
// CameraCallbacks: a scene script, placed on a camera's object, that hands the camera's three rendering
// notices to callbacks other code sets.
//
// Invariants:
// - Around each render of the camera on its object (the frame's render pass and Camera::Render alike):
//   OnPreCull calls m_OnPreCull, OnPreRender m_OnPreRender, OnPostRender m_OnPostRender, in that order,
//   each only when set. The notices reach the script only while it is enabled and its object active
//   (the engine's rule for camera notices).
// - A callback runs from a copy, so one that replaces or clears any callback, its own included, finishes
//   safely; the new value is used from the next notice on.
// Ownership: the script owns its callbacks (and what they capture). Main thread only.
// Failures: none of its own; an empty callback is skipped.

#include <functional>
#include <utility>

#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {

class CameraCallbacks : public RQBehaviour {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, CameraCallbacks)

  using CameraEventDlg = std::function<void()>;

  CameraCallbacks() = default;

  const CameraEventDlg& OnPreCullCB() const noexcept { return m_OnPreCull; }
  void SetOnPreCullCB(CameraEventDlg callback) { m_OnPreCull = std::move(callback); }
  const CameraEventDlg& OnPreRenderCB() const noexcept { return m_OnPreRender; }
  void SetOnPreRenderCB(CameraEventDlg callback) { m_OnPreRender = std::move(callback); }
  const CameraEventDlg& OnPostRenderCB() const noexcept { return m_OnPostRender; }
  void SetOnPostRenderCB(CameraEventDlg callback) { m_OnPostRender = std::move(callback); }

 protected:
  void OnPreCull() override;
  void OnPreRender() override;
  void OnPostRender() override;

 private:
  CameraEventDlg m_OnPreCull;
  CameraEventDlg m_OnPreRender;
  CameraEventDlg m_OnPostRender;
};

}  // namespace RQTools
