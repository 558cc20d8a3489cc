#pragma once
// RQDropdown: a scene script that opens and closes a container by animating its vertical scale:
// Closed -> Opening (Open, Toggle) -> Opened (the scale reached 1) -> Closing (Close, Toggle) ->
// Closed (the scale reached 0, the container deactivated); Closing -> Opening on Open or Toggle.
// Invariants: the container's local scale is (1, y, 1) with y from 0 (closed) to 1 (open), written
// on every step; it is active from the start of an opening to the end of a closing.
// Ownership: the container is set in the scene (m_Container) or, when none is, asked of the
// UIWrapper::GetVerticalLayoutGroupContainer hook at the start call; without either the states still
// run. The registered script type "RQTools.RQDropdown" (UIScriptTypes.h) takes m_StartOpened and
// m_Container by name; a clone drives the copy of a container that lies in the cloned tree. Main
// thread only.

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {

class RQDropdown : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools, RQDropdown)

 public:
  RQ_NESTED_ENUM(RQTools.RQDropdown, EDropState, int, Closed = 0, Closing = 1, Opening = 2, Opened = 3)

  static constexpr float c_Speed = 12.0f;  // fraction of the remaining distance per second

  // Closed or Closing: Open(false); Opening or Opened: Closing.
  void Toggle();
  // Before the start call an immediate Open or Close sets StartOpened and drops any move asked for
  // earlier, so the start call shows the last request at once; a plain Open (or Toggle) leaves the
  // state Opening, and the start call then shows the container at scale 0 opening from there.
  void Open(bool immediate);
  void Close(bool immediate);

  // True while Opening or Opened.
  bool Opened() const noexcept;
  bool StartOpened() const noexcept { return m_StartOpened; }
  void SetStartOpened(bool startOpened) noexcept { m_StartOpened = startOpened; }
  EDropState CurrentState() const noexcept { return m_CurrentState; }
  bool Started() const noexcept { return m_Started; }
  float CurrentScale() const noexcept { return m_CurrentScale.y; }
  const Platform::ObjectRef& Container() const noexcept { return m_Container; }
  // The scene's container (read before the start call).
  void SetContainer(Platform::ObjectRef container) { m_Container = std::move(container); }

 protected:
  void OnBegin() override;
  // A moving state steps y towards its target by min(1, frame time x c_Speed) of the distance (a frame
  // of 1/12 s or more lands at once); a step that no longer changes y in single precision lands on
  // the target, so every move ends. A frame time of 0 changes nothing.
  void OnFrame() override;

 private:
  // Before the start call: the start places the container as `opened`, without animation.
  void StartAs(bool opened);
  void UpdateState(bool immediate);
  void UpdateOpening(bool immediate);
  void UpdateClosing(bool immediate);
  // Steps y towards `target`; true once it is there.
  bool UpdateScale(float target, bool immediate);
  void ApplyScale();
  void SetContainerActive(bool active);

  bool m_StartOpened = false;
  bool m_Started = false;
  Platform::ObjectRef m_Container;
  EDropState m_CurrentState = EDropState::Closed;
  Platform::Vector3 m_CurrentScale{1.0f, 0.0f, 1.0f};
};

}  // namespace RQTools
