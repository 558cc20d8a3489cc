#pragma once
// DurazadComponent: the base of every component that hangs under the input manager (the gestures,
// the mouse limiter). A user adds the component as an RQObject child of the Durazad instance
// (Durazad::Instance()->AddRQComponent<ContinuousGesture>()); the manager updates its children at the
// start of its own update, before it reads the frame's input, so a component works on the final
// touch records of the previous frame.
// Invariants: Initialize looks the manager up once (Singleton<Durazad>::Instance, which makes it when
// it does not exist yet) and keeps it; the component has no virtual operations of its own.
// Ownership: the manager owns its children, so the component keeps only a weak link back to it;
// GetDurazad() is null once the manager is gone (or when it could not be made). Main thread only.
// Failures: none of its own; without a manager the registry writes its lines and the component reads
// empty touches through Durazad's static operations, which give defaults.

#include <memory>

#include "toolkit/core/component/RQObject.h"
#include "toolkit/frame/input/Durazad.h"

namespace RQTools {

class DurazadComponent : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, DurazadComponent)

 public:
  ~DurazadComponent() override = 0;

  // Keeps the input manager's instance.
  void Initialize() override;

  // The input manager kept by Initialize; null before it, or once the manager is gone.
  std::shared_ptr<Durazad> GetDurazad() const { return m_Durazad.lock(); }

 protected:
  DurazadComponent() = default;

 private:
  std::weak_ptr<Durazad> m_Durazad;
};

}  // namespace RQTools
