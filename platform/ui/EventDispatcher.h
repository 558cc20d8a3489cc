#pragma once
// EventDispatcher: the script that turns the frame's mouse and touches into pointer events for the
// interface, and answers whether a pointer is over it.
//
// Invariants: the current dispatcher is the first enabled EventDispatcher on an object active in the
// hierarchy, in scene order (Scene::AllRootObjects, each tree depth first); only it dispatches, in its
// OnFrame: first what the test driver queued (HeadlessUI.h), then each touch of the frame (by finger
// id), then the left mouse button (c_MousePointerId). An event goes to every enabled script of the
// object that implements the handler, in script order. The layer mask holds one bit per layer (bit n
// for layer n); all layers by default.
// Ownership: a script like any other; the driver's queue is class-wide (ResetState). Main thread only.
// Failures: an exception escaping a handler is logged at error level with the handler's object as
// context (GuardHandler), and dispatch goes on with the next one.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Script.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIEvent.h"

namespace Platform::UI {

class EventDispatcher : public Script {
  PLATFORM_UI_TYPE_NAME(EventDispatcher)

 public:
  static constexpr std::uint32_t c_AllLayers = 0xFFFFFFFFu;
  static constexpr float c_DragThreshold = 10.0f;

  EventDispatcher() = default;

  static Ref<EventDispatcher> Current();
  static bool Exists() { return static_cast<bool>(Current()); }

  std::uint32_t LayerMask() const noexcept { return m_LayerMask; }
  void SetLayerMask(std::uint32_t mask) noexcept { m_LayerMask = mask; }

  // The raycast targets of enabled canvases (Graphic.h) whose rectangle holds the point and whose layer
  // is in the mask: higher root-canvas sort order first, then later in depth-first scene order first
  // (what would be drawn on top comes first). The first one is the hit.
  std::vector<Ref<Graphic>> RaycastAll(const Vector2& screen) const;
  // The object of the first hit; empty when nothing is hit.
  ObjectRef HitObject(const Vector2& screen) const;
  // The hit test at the mouse (or at this frame's touch of that finger; the mouse for a negative id
  // without one) finds something; computed from the current input on each call.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;

  // Runs `action` at the start of the current dispatcher's next pass (the test driver's clicks,
  // toggles and edits arrive there, as a player's would).
  static void QueueAction(std::function<void()> action);
  static std::size_t QueuedActionCount();
  // Drops the queue (the engine's reset).
  static void ResetState();

 protected:
  // A press sends down to the nearest object at or above the hit with a down handler and marks the
  // nearest click handler and enabled ScrollRect. Moving c_DragThreshold pixels from the press with a
  // ScrollRect marked ends the press (up, no click) and drags it. A release sends up to the pressed
  // object, then a click to the marked handler when the nearest click handler under the release is that
  // same one; a cancelled or vanished touch sends up only.
  void OnFrame() override;

 private:
  struct PointerState {
    Vector2 PressPosition;
    Vector2 LastPosition;
    ObjectRef PressTarget;  // received the down
    ObjectRef ClickTarget;  // would receive the click
    Ref<ScrollRect> DragCandidate;
    bool Dragging = false;
    bool SeenThisFrame = false;
  };

  void Press(int pointerId, const Vector2& position);
  void Move(int pointerId, const Vector2& position);
  void Release(int pointerId, const Vector2& position, bool cancelled);
  PointerEventData DataFor(int pointerId, const PointerState& state, const Vector2& position,
                           const Vector2& delta) const;

  std::uint32_t m_LayerMask = c_AllLayers;
  std::map<int, PointerState> m_Pointers;
};

}  // namespace Platform::UI
