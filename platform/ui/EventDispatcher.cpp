/*
 * Turns one frame of input into handler calls: OnFrame runs the queued actions, then feeds the
 * touches and the left mouse button through Press, Move and Release. A press records its targets
 * in m_Pointers under the pointer's id, later frames read them back, and a release removes the
 * entry. What lies under a pointer comes from RaycastAll, which collects hits canvas by canvas and
 * sorts them so that the front one decides. Press must come first: Move and Release ignore an id
 * that has no entry.
 */
#include "platform/ui/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/device/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace Platform::UI {

namespace {

std::vector<std::function<void()>>& Queue() {
  // Never destroyed: queued actions may hold handles whose destructors must not run at exit.
  static auto* const s_Queue = new std::vector<std::function<void()>>();
  return *s_Queue;
}

bool Receives(const Script& script) {
  const ObjectRef object = script.GameObject();
  return script.Enabled() && object && object->ActiveInHierarchy();
}

// The nearest object at or above `from` with an enabled script that is an I.
template <class I>
ObjectRef NearestHandler(const ObjectRef& from) {
  for (ObjectRef at = from; at; at = at->Parent()) {
    for (const ScriptRef& script : at->Scripts()) {
      if (script && Receives(*script) && dynamic_cast<I*>(script.Get()) != nullptr) return at;
    }
  }
  return {};
}

// Calls `call` on every enabled I of `object`, in script order, each guarded.
template <class I, class Call>
void Send(const ObjectRef& object, Call call) {
  if (!object) return;
  for (const ScriptRef& script : object->Scripts()) {
    Script* target = script.Get();
    // Tested for each script just before its call, so a script that an earlier handler disabled,
    // or whose object it deactivated, gets nothing.
    if (target == nullptr || !Receives(*target)) continue;
    I* handler = dynamic_cast<I*>(target);
    if (handler == nullptr) continue;
    GuardHandler(object, [&] {
      if (script) call(*handler);  // an earlier handler may have destroyed it
    });
  }
}

// One drag event to `scroll`, guarded.
void SendDrag(const Ref<ScrollRect>& scroll, void (ScrollRect::*event)(const PointerEventData&),
              const PointerEventData& data) {
  if (!scroll) return;
  GuardHandler(scroll->GameObject(), [&] {
    if (ScrollRect* target = scroll.Get()) (target->*event)(data);
  });
}

struct Hit {
  int SortingOrder = 0;
  std::size_t Order = 0;
  Ref<Graphic> Target;
};

void CollectHits(const GameObject& object, const Vector2& screen, std::uint32_t mask, int sortingOrder,
                 std::size_t& order, std::vector<Hit>& hits) {
  if (!object.ActiveInHierarchy()) return;
  for (const Ref<Graphic>& graphic : object.GetScripts<Graphic>()) {
    // Counted before the mask and hit checks and carried on from canvas to canvas, so each
    // graphic's number is unique within a raycast and grows in scene order.
    ++order;
    const int layer = object.Layer();
    // The shift binds tighter than the and: with mask 5 (layers 0 and 2), layer 2 gives 5 >> 2 = 1
    // and passes, while layer 1 gives 2, whose lowest bit is 0, and is skipped.
    if ((mask >> layer & 1u) == 0u) continue;
    if (graphic && graphic->IsHitBy(screen)) hits.push_back({sortingOrder, order, graphic});
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (const GameObject* child = object.Child(i).Get())
      CollectHits(*child, screen, mask, sortingOrder, order, hits);
  }
}

}  // namespace

Ref<EventDispatcher> EventDispatcher::Current() {
  const auto found = Scene::ActiveScripts<EventDispatcher>();
  for (const Ref<EventDispatcher>& dispatcher : *found) {
    if (dispatcher && dispatcher->Enabled()) return dispatcher;
  }
  return {};
}

std::vector<Ref<Graphic>> EventDispatcher::RaycastAll(const Vector2& screen) const {
  std::vector<Hit> hits;
  std::size_t order = 0;
  for (const Ref<Canvas>& canvas : Canvas::RootCanvases()) {
    const ObjectRef object = canvas ? canvas->GameObject() : ObjectRef{};
    if (!object || !canvas->IsEnabledInHierarchy()) continue;
    CollectHits(*object, screen, m_LayerMask, canvas->SortingOrder(), order, hits);
  }
  // Hits with (SortingOrder, Order) of (0, 3), (1, 1) and (0, 7) come out as (1, 1), (0, 7), (0,
  // 3).
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.SortingOrder != b.SortingOrder) return a.SortingOrder > b.SortingOrder;
    return a.Order > b.Order;
  });
  std::vector<Ref<Graphic>> found;
  found.reserve(hits.size());
  for (const Hit& hit : hits)
    found.push_back(hit.Target);
  return found;
}

ObjectRef EventDispatcher::HitObject(const Vector2& screen) const {
  const std::vector<Ref<Graphic>> hits = RaycastAll(screen);
  return hits.empty() ? ObjectRef{} : hits.front()->GameObject();
}

bool EventDispatcher::IsPointerOverGameObject() const {
  return static_cast<bool>(HitObject(Input::MousePosition()));
}

bool EventDispatcher::IsPointerOverGameObject(int pointerId) const {
  for (const Touch& touch : Input::Touches()) {
    if (touch.FingerId == pointerId) return static_cast<bool>(HitObject(touch.Position));
  }
  return pointerId < 0 && IsPointerOverGameObject();
}

void EventDispatcher::QueueAction(std::function<void()> action) {
  if (action) Queue().push_back(std::move(action));
}

std::size_t EventDispatcher::QueuedActionCount() {
  return Queue().size();
}

void EventDispatcher::ResetState() {
  std::vector<std::function<void()>> old;
  old.swap(Queue());
}

PointerEventData EventDispatcher::DataFor(int pointerId, const PointerState& state, const Vector2& position,
                                          const Vector2& delta) const {
  PointerEventData data;
  data.PointerId = pointerId;
  data.Position = position;
  data.PressPosition = state.PressPosition;
  data.Delta = delta;
  data.Hit = HitObject(position);
  return data;
}

void EventDispatcher::Press(int pointerId, const Vector2& position) {
  PointerState state;
  state.PressPosition = position;
  state.LastPosition = position;
  state.SeenThisFrame = true;
  const PointerEventData data = DataFor(pointerId, state, position, Vector2::Zero);
  state.PressTarget = NearestHandler<IPointerDownHandler>(data.Hit);
  state.ClickTarget = NearestHandler<IPointerClickHandler>(data.Hit);
  // Searched apart from the press and click targets, so a press on a button inside a scroll rect
  // can still turn into a drag of that rect.
  for (ObjectRef at = data.Hit; at && !state.DragCandidate; at = at->Parent()) {
    for (const Ref<ScrollRect>& scroll : at->GetScripts<ScrollRect>()) {
      if (scroll && Receives(*scroll)) {
        state.DragCandidate = scroll;
        break;
      }
    }
  }
  m_Pointers[pointerId] = state;
  Send<IPointerDownHandler>(state.PressTarget, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventDispatcher::Move(int pointerId, const Vector2& position) {
  const auto it = m_Pointers.find(pointerId);
  if (it == m_Pointers.end()) return;
  PointerState& state = it->second;
  // Marked before the early return below, so that OnFrame does not take a resting finger for a
  // vanished one.
  state.SeenThisFrame = true;
  const Vector2 delta = position - state.LastPosition;
  if (delta == Vector2::Zero && !state.Dragging) return;
  state.LastPosition = position;
  // Measured from the press, not from the last position, so slow movement adds up. After a press
  // at (100, 100), a move to (106, 100) is 6 away and sends nothing; the next to (110, 100) is 10
  // away, so the drag begins and the first OnDrag follows at once with a delta of (4, 0).
  if (!state.Dragging && state.DragCandidate && Distance(position, state.PressPosition) >= c_DragThreshold) {
    state.Dragging = true;
    const PointerEventData data = DataFor(pointerId, state, position, delta);
    const ObjectRef pressed = std::exchange(state.PressTarget, ObjectRef{});
    state.ClickTarget = {};
    Send<IPointerUpHandler>(pressed, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SendDrag(state.DragCandidate, &ScrollRect::OnBeginDrag, data);
  }
  if (!state.Dragging || delta == Vector2::Zero) return;
  const PointerEventData data = DataFor(pointerId, state, position, delta);
  SendDrag(state.DragCandidate, &ScrollRect::OnDrag, data);
}

void EventDispatcher::Release(int pointerId, const Vector2& position, bool cancelled) {
  // The last stretch counts too: a touch that ends 30 pixels from its press, over a scroll rect,
  // becomes a drag here and gives no click. A cancelled pointer skips this, so it cannot start a
  // drag on its way out.
  if (!cancelled) Move(pointerId, position);
  const auto it = m_Pointers.find(pointerId);
  if (it == m_Pointers.end()) return;
  const PointerState state = it->second;
  m_Pointers.erase(it);
  const PointerEventData data = DataFor(pointerId, state, position, Vector2::Zero);
  if (state.Dragging) {
    SendDrag(state.DragCandidate, &ScrollRect::OnEndDrag, data);
    return;
  }
  Send<IPointerUpHandler>(state.PressTarget, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (cancelled || !state.ClickTarget) return;
  // The hit was taken before the up handlers ran, so a target they moved aside still counts as
  // under the pointer; one they disabled or deactivated is passed over by Send.
  if (NearestHandler<IPointerClickHandler>(data.Hit) != state.ClickTarget) return;
  Send<IPointerClickHandler>(state.ClickTarget, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void EventDispatcher::OnFrame() {
  if (Current().Get() != this) return;
  World::BusyScope busy;

  std::vector<std::function<void()>> queued;
  // Swapped out first: an action queued by a running one lands in the emptied queue and waits for
  // the next pass, instead of growing the vector being walked.
  queued.swap(Queue());
  for (const std::function<void()>& action : queued)
    GuardHandler(GameObject(), action);

  for (auto& [id, state] : m_Pointers)
    state.SeenThisFrame = false;

  // Copied: a handler may change the input only for later frames, but the span is the backend's.
  const std::vector<Touch> touches(Input::Touches().begin(), Input::Touches().end());
  for (const Touch& touch : touches) {
    switch (touch.Phase) {
      case ETouchPhase::Began:
        // An entry still on record means that finger's earlier press never ended. It is cancelled
        // first, so its target gets the closing up or OnEndDrag before Press overwrites the entry.
        if (m_Pointers.count(touch.FingerId) != 0) Release(touch.FingerId, touch.Position, true);
        Press(touch.FingerId, touch.Position);
        break;
      case ETouchPhase::Moved:
      case ETouchPhase::Stationary:
        Move(touch.FingerId, touch.Position);
        break;
      case ETouchPhase::Ended:
        Release(touch.FingerId, touch.Position, false);
        break;
      case ETouchPhase::Canceled:
        Release(touch.FingerId, touch.Position, true);
        break;
    }
  }

  const Vector2 mouse = Input::MousePosition();
  if (Input::GetMouseButtonDown(0)) {
    if (m_Pointers.count(c_MousePointerId) != 0) Release(c_MousePointerId, mouse, true);
    Press(c_MousePointerId, mouse);
  } else if (m_Pointers.count(c_MousePointerId) != 0) {
    Move(c_MousePointerId, mouse);
  }
  // Comes after the press above, so a button pressed and released within one frame goes through
  // both in a single pass. Without a recorded press, Release returns at once.
  if (Input::GetMouseButtonUp(0)) Release(c_MousePointerId, mouse, false);

  // Fingers that vanished without an end, and a mouse press whose release was missed, are cancelled.
  std::vector<int> lost;
  // Ids are gathered first because Release erases from m_Pointers, which would invalidate this
  // loop's iterator.
  for (const auto& [id, state] : m_Pointers) {
    const bool mouseHeld = id == c_MousePointerId && Input::GetMouseButton(0);
    if (!state.SeenThisFrame && !mouseHeld) lost.push_back(id);
  }
  for (const int id : lost) {
    const auto it = m_Pointers.find(id);
    if (it != m_Pointers.end()) Release(id, it->second.LastPosition, true);
  }
}

}  // namespace Platform::UI
