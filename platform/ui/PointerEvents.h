#pragma once
// PointerEventData and the pointer handler interfaces: what the event dispatcher (EventDispatcher.h)
// tells the scripts of the interface about a mouse button or a finger.
//
// Invariants: a script takes part by deriving from a handler interface; the dispatcher sends each
// event to every enabled script of the chosen object that implements it (the nearest object at or
// above the hit that has one). Positions are screen pixels from the bottom left. The mouse's pointer
// id is c_MousePointerId (-1); a finger's is its finger id; a click from the test driver has
// c_DriverPointerId.
// Ownership: the data is a value, valid during the call. Main thread only. Failures: an exception
// escaping a handler is logged at error level and dispatch goes on (UIEvent.h, GuardHandler).

#include <limits>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"

namespace Platform::UI {

inline constexpr int c_MousePointerId = -1;
inline constexpr int c_DriverPointerId = std::numeric_limits<int>::min();

struct PointerEventData {
  int PointerId = c_MousePointerId;
  Vector2 Position;       // now
  Vector2 PressPosition;  // where the press began
  Vector2 Delta;          // since the previous event of this pointer
  ObjectRef Hit;          // the object the hit test found under Position (may be empty)
};

class IPointerHandler {
 protected:
  IPointerHandler() = default;
  IPointerHandler(const IPointerHandler&) = default;
  IPointerHandler& operator=(const IPointerHandler&) = default;
  virtual ~IPointerHandler() = default;
};

class IPointerDownHandler : public virtual IPointerHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler : public virtual IPointerHandler {
 public:
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and a release over the same handler, with no drag in between.
class IPointerClickHandler : public virtual IPointerHandler {
 public:
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IDragHandler : public virtual IPointerHandler {
 public:
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
  virtual void OnDrag(const PointerEventData& data) = 0;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Platform::UI
