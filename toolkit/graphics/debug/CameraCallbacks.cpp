#include "toolkit/graphics/debug/CameraCallbacks.h"

namespace RQTools {

namespace {

// Calls a copy, so the callback may reassign the field it came from while it runs.
void CallIfSet(const CameraCallbacks::CameraEventDlg& callback) {
  if (!callback) return;
  const CameraCallbacks::CameraEventDlg call = callback;
  call();
}

}  // namespace

void CameraCallbacks::OnPreCull() {
  RQBehaviour::OnPreCull();
  CallIfSet(m_OnPreCull);
}

void CameraCallbacks::OnPreRender() {
  RQBehaviour::OnPreRender();
  CallIfSet(m_OnPreRender);
}

void CameraCallbacks::OnPostRender() {
  RQBehaviour::OnPostRender();
  CallIfSet(m_OnPostRender);
}

}  // namespace RQTools
