/*
 * Opens and closes a container by moving its vertical scale between 0 and 1. Requests set the
 * state, and the frame update moves the scale until it reaches its target and the state settles.
 * An immediate request finishes within the call, or, before the start, is kept for OnBegin to
 * apply.
 */
#include "toolkit/frame/ui/RQDropdown.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace RQTools {

void RQDropdown::Toggle() {
  // A toggle in mid-move only turns the direction round; the scale carries on from where it is.
  if (m_CurrentState == EDropState::Closed || m_CurrentState == EDropState::Closing)
    Open(false);
  else
    m_CurrentState = EDropState::Closing;
}

void RQDropdown::Open(bool immediate) {
  if (!m_Started && immediate) {
    StartAs(true);
    return;
  }
  // An opening already under way keeps its pace, even when an immediate one is asked for.
  if (Opened()) return;
  m_CurrentState = EDropState::Opening;
  SetContainerActive(true);
  if (immediate) UpdateState(true);
}

void RQDropdown::Close(bool immediate) {
  if (!m_Started && immediate) {
    StartAs(false);
    return;
  }
  if (m_CurrentState == EDropState::Closed || m_CurrentState == EDropState::Closing) return;
  m_CurrentState = EDropState::Closing;
  if (immediate) UpdateState(true);
}

void RQDropdown::StartAs(bool opened) {
  // The start call places the container from StartOpened alone, and replaces any move asked for
  // before it.
  m_StartOpened = opened;
  // OnBegin reads m_StartOpened only in its Closed case, so an earlier Opening or Closing must not
  // remain.
  m_CurrentState = EDropState::Closed;
}

bool RQDropdown::Opened() const noexcept {
  return m_CurrentState == EDropState::Opening || m_CurrentState == EDropState::Opened;
}

void RQDropdown::OnBegin() {
  RQBehaviour::OnBegin();
  // The hook is asked only when no container is set. If there is still none, the states run on
  // without anything to scale or show.
  if (!m_Container && UIWrapper::GetVerticalLayoutGroupContainer().IsBound())
    m_Container = UIWrapper::GetVerticalLayoutGroupContainer().Invoke(GameObject());
  if (m_Container) {
    switch (m_CurrentState) {
      case EDropState::Closed:
        if (m_StartOpened) m_CurrentState = EDropState::Opened;
        m_CurrentScale.y = m_StartOpened ? 1.0f : 0.0f;
        ApplyScale();
        SetContainerActive(m_StartOpened);
        break;
      case EDropState::Closing:
        // A toggle before the start turned an opening into a closing: close from open.
        m_CurrentScale.y = 1.0f;
        ApplyScale();
        SetContainerActive(true);
        break;
      case EDropState::Opening:
        // An opening asked for before the start: shown, and opening from closed.
        m_CurrentScale.y = 0.0f;
        ApplyScale();
        SetContainerActive(true);
        break;
      case EDropState::Opened:
        break;
    }
  }
  m_Started = true;
}

void RQDropdown::OnFrame() {
  RQBehaviour::OnFrame();
  UpdateState(false);
}

void RQDropdown::UpdateState(bool immediate) {
  switch (m_CurrentState) {
    case EDropState::Closing:
      UpdateClosing(immediate);
      break;
    case EDropState::Opening:
      UpdateOpening(immediate);
      break;
    case EDropState::Closed:
    case EDropState::Opened:
      break;
  }
}

void RQDropdown::UpdateOpening(bool immediate) {
  if (UpdateScale(1.0f, immediate)) m_CurrentState = EDropState::Opened;
}

void RQDropdown::UpdateClosing(bool immediate) {
  if (!UpdateScale(0.0f, immediate)) return;
  m_CurrentState = EDropState::Closed;
  // Hidden only once the scale has reached 0, so that the closing stays visible.
  SetContainerActive(false);
}

bool RQDropdown::UpdateScale(float target, bool immediate) {
  float& y = m_CurrentScale.y;
  if (immediate) {
    y = target;
  } else {
    // Each frame covers a share of the remaining distance: with a factor of 0.25, an opening goes
    // 0, 0.25, 0.4375. The cap at 1 keeps a long frame from overshooting.
    const float factor = std::min(1.0f, Platform::Time::DeltaTime() * c_Speed);
    // With no time passed the step would be zero, and the test below would take that for arrival
    // and jump to the target.
    if (factor > 0.0f) {
      const float next = y + (target - y) * factor;
      // Near the target the step rounds away to nothing; it has arrived.
      y = next == y ? target : next;
    }
  }
  ApplyScale();
  // No nonzero difference is below the smallest denormal, so this holds only when y equals the
  // target exactly.
  return std::fabs(y - target) < std::numeric_limits<float>::denorm_min();
}

void RQDropdown::ApplyScale() {
  if (m_Container) m_Container->SetLocalScale(m_CurrentScale);
}

void RQDropdown::SetContainerActive(bool active) {
  if (m_Container) m_Container->SetActive(active);
}

}  // namespace RQTools
