/*
 * Finds the colliders that touch, pushes simulated bodies out of still ones and reports what
 * changed since the step before. Step gathers the enabled colliders as shapes with a copy of their
 * bounds, tests the pairs in search order and resolves each solid one at once, so later tests see
 * the moved bounds. It then compares the pairs by collider ids with the kept list, replaces that
 * list and only then sends the notices. The pairs, the listener and the search result last from
 * step to step.
 */
#include "platform/physics/Contacts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RoundColliders.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayoutRevision.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {

// Outlives the step that found it, so ids and names are copies: an Exit can still be matched and
// named when a collider or its object is gone.
struct Pair {
  std::uint64_t a = 0;  // the collider found first in search order
  std::uint64_t b = 0;
  Ref<Collider> colliderA;
  Ref<Collider> colliderB;
  ObjectRef objectA;
  ObjectRef objectB;
  std::string nameA;
  std::string nameB;
  bool trigger = false;
};

// The raw pointers serve one Step only. The bounds are a snapshot, which Resolve has to refresh
// when it moves the body.
struct Shape {
  Ref<Collider> collider;
  Collider* script = nullptr;
  GameObject* object = nullptr;
  ObjectRef objectRef;
  Ref<Rigidbody> body;
  Bounds bounds;
};

std::vector<Pair>& CurrentPairs() {
  static auto* const s_Pairs = new std::vector<Pair>();
  return *s_Pairs;
}

Contacts::NoticeListener& Listener() {
  static auto* const s_Listener = new Contacts::NoticeListener();
  return *s_Listener;
}

// The world's colliders in search order, each with its body (the nearest Rigidbody on its object or
// an ancestor, GetScriptInParent): both follow from the graph's shape alone, so they are kept while
// its count stays (LayoutRevision::Graph).
struct Holder {
  Ref<Collider> collider;
  Ref<Rigidbody> body;
};

const std::vector<Holder>& Holders() {
  struct Kept {
    std::uint64_t graph = 0;
    std::vector<Holder> holders;
  };
  static auto* const s_Kept = new Kept();
  const std::uint64_t graph = LayoutRevision::Graph();
  if (s_Kept->graph == graph) return s_Kept->holders;
  std::vector<Holder> holders;
  const auto colliders = Scene::ActiveScripts<Collider>();
  for (const Ref<Collider>& collider : *colliders) {
    const Collider* script = collider.Get();
    const GameObject* object = script != nullptr ? script->GameObject().Get() : nullptr;
    holders.push_back(Holder{collider, object != nullptr ? object->GetScriptInParent<Rigidbody>() : Ref<Rigidbody>{}});
  }
  s_Kept->holders = std::move(holders);
  // The count was read before the search, so a change of the graph made meanwhile leads to a new
  // search at the next call.
  s_Kept->graph = graph;
  return s_Kept->holders;
}

std::vector<Shape> CollectShapes() {
  std::vector<Shape> shapes;
  for (const Holder& holder : Holders()) {
    Collider* script = holder.collider.Get();
    // Enabled flags are read anew each step, not kept with the holders. A collider that is gone or
    // disabled drops out here, which ends its pairs with an Exit.
    if (script == nullptr || !script->Enabled()) continue;
    ObjectRef objectRef = script->GameObject();
    GameObject* object = objectRef.Get();
    if (object == nullptr) continue;
    shapes.push_back(Shape{holder.collider, script, object, objectRef, holder.body, script->WorldBounds()});
  }
  return shapes;
}

// The intervals are closed: a box that ends at x = 1 meets one that begins there. A body pushed
// flush against a surface can so stay in contact instead of leaving and entering by turns.
bool Overlap(const Bounds& a, const Bounds& b) noexcept {
  const Vector3 aMin = a.Min(), aMax = a.Max(), bMin = b.Min(), bMax = b.Max();
  return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
         bMin.z <= aMax.z;
}

// A sphere against a box as placed (position, rotation, scale): the box's closest point to the sphere's
// centre, found along the box's world axes, lies within the radius (touching counts).
bool SphereMeetsBox(const Bounds& sphereBounds, const BoxCollider& box) noexcept {
  const GameObject* object = box.GameObject().Get();
  if (object == nullptr) return false;
  const Vector3 centre = sphereBounds.center;
  // Relies on the world bounds of a sphere being a cube about its centre, so that one extent is
  // the radius.
  const float radius = sphereBounds.extents.x;
  const Vector3 scale = object->LossyScale();
  const Vector3 size = box.Size();
  const float half[3] = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                         std::fabs(size.z * scale.z) * 0.5f};
  const Quaternion rotation = object->WorldRotation();
  const Vector3 axes[3] = {rotation * Vector3{1, 0, 0}, rotation * Vector3{0, 1, 0}, rotation * Vector3{0, 0, 1}};
  const Vector3 offset = centre - object->TransformPoint(box.Center());
  float distanceSquared = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float along = Dot(offset, axes[i]);
    // Only the part of the offset beyond the half size counts, so a centre inside the box has
    // distance 0. With 2 outside on one axis and 1 on another the square is 5: a radius of 2.3
    // (5.29) meets the box, one of 2.2 (4.84) does not.
    const float outside = std::fabs(along) - half[i];
    if (outside > 0.0f) distanceSquared += outside * outside;
  }
  return distanceSquared <= radius * radius;
}

// Whether two shapes touch: a sphere and a box exactly, other pairs by their world bounds.
bool ShapesMeet(const Shape& a, const Shape& b) noexcept {
  // A cheap rejection first: the casts and the box test run only for pairs whose bounds overlap.
  if (!Overlap(a.bounds, b.bounds)) return false;
  const auto* sphereA = dynamic_cast<const SphereCollider*>(a.script);
  const auto* sphereB = dynamic_cast<const SphereCollider*>(b.script);
  const auto* boxA = dynamic_cast<const BoxCollider*>(a.script);
  const auto* boxB = dynamic_cast<const BoxCollider*>(b.script);
  if (sphereA != nullptr && boxB != nullptr) return SphereMeetsBox(a.bounds, *boxB);
  if (sphereB != nullptr && boxA != nullptr) return SphereMeetsBox(b.bounds, *boxA);
  return true;
}

float Axis(const Vector3& v, int axis) noexcept {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

void SetAxis(Vector3& v, int axis, float value) noexcept {
  (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
}

// Moves `body`, whose shape has bounds `moving`, out of `still` along the unfrozen axis that needs the
// shortest move, and takes away its velocity into that surface. False when every axis is frozen.
bool PushOut(Rigidbody& body, const Bounds& moving, const Bounds& still) {
  int bestAxis = -1;
  float bestMove = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (body.IsPositionFrozen(axis)) continue;
    const float up = Axis(still.Max(), axis) - Axis(moving.Min(), axis);      // move to the + side
    const float down = Axis(still.Min(), axis) - Axis(moving.Max(), axis);    // move to the - side
    // With moving at 0.9..1.9 and still at 0..1, up is 0.1 and down is -1.9, so the move is +0.1.
    // A tie goes to the + side, and between axes to the lower one.
    const float move = up <= -down ? up : down;
    if (bestAxis < 0 || std::fabs(move) < std::fabs(bestMove)) {
      bestAxis = axis;
      bestMove = move;
    }
  }
  if (bestAxis < 0) return false;
  Vector3 position = body.Position();
  SetAxis(position, bestAxis, Axis(position, bestAxis) + bestMove);
  body.SetPosition(position);
  Vector3 velocity = body.Velocity();
  const float along = Axis(velocity, bestAxis);
  // Only speed against the push is removed: a falling body pushed up stops, one already leaving
  // keeps its speed, and motion along the surface goes on. A move of exactly 0, mere touching,
  // leaves the velocity alone.
  if ((bestMove > 0.0f && along < 0.0f) || (bestMove < 0.0f && along > 0.0f)) SetAxis(velocity, bestAxis, 0.0f);
  body.SetVelocity(velocity);
  return true;
}

// No body, a lost one and a kinematic one count as still. Two bodies that are not kinematic thus
// never push each other, even when one sleeps; they only form a pair.
bool IsStill(const Ref<Rigidbody>& body) {
  const Rigidbody* script = body.Get();
  return script == nullptr || script->IsKinematic();
}

// Pushes a simulated body of one side out of the other side when that one is still.
void Resolve(std::vector<Shape>& shapes, std::size_t i, std::size_t j) {
  // At most one side can move: a simulated body is never kinematic, so it cannot be the still side
  // as well.
  for (int side = 0; side < 2; ++side) {
    Shape& moving = shapes[side == 0 ? i : j];
    const Shape& still = shapes[side == 0 ? j : i];
    Rigidbody* body = moving.body.Get();
    if (body == nullptr || !body->IsSimulated() || !IsStill(still.body)) continue;
    if (!PushOut(*body, moving.bounds, still.bounds)) return;
    // The push moves the whole body, so all its shapes need new bounds. With the old ones, its
    // remaining pairs in this step would push it out again by a depth already corrected.
    for (Shape& shape : shapes)
      if (shape.body == moving.body && shape.script != nullptr) shape.bounds = shape.script->WorldBounds();
    return;
  }
}

void Send(const ObjectRef& receiver, const std::string& receiverName, EContactNotice kind,
          const Ref<Collider>& other, const std::string& otherName) {
  const GameObject* object = receiver.Get();
  // A receiver that is gone gets no notice and the listener hears of none; the object on the other
  // side is still told.
  if (object == nullptr) return;
  // Indexed by the value of EContactNotice, so the order here must follow that enum.
  static constexpr World::EContactEvent c_Events[] = {World::EContactEvent::CollisionEnter,
                                                      World::EContactEvent::CollisionExit,
                                                      World::EContactEvent::TriggerEnter,
                                                      World::EContactEvent::TriggerExit};
  World::Get().SendContactEvent(*object, c_Events[static_cast<int>(kind)], other);
  if (Listener()) Listener()(ContactNotice{kind, receiver, receiverName, other, otherName});
}

void Notify(const Pair& pair, bool enter) {
  const EContactNotice kind = pair.trigger ? (enter ? EContactNotice::TriggerEnter : EContactNotice::TriggerExit)
                                           : (enter ? EContactNotice::CollisionEnter : EContactNotice::CollisionExit);
  Send(pair.objectA, pair.nameA, kind, pair.colliderB, pair.nameB);
  Send(pair.objectB, pair.nameB, kind, pair.colliderA, pair.nameA);
}

}  // namespace

void Contacts::Step() {
  World::BusyScope busy;
  std::vector<Shape> shapes = CollectShapes();
  // Only a pair with a body can meet: a shape without one is paired with the shapes with a body only,
  // in the same order as over all shapes.
  std::vector<std::size_t> withBody;
  for (std::size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i].body.Id() != 0) withBody.push_back(i);
  std::vector<Pair> found;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const bool all = shapes[i].body.Id() != 0;
    const std::size_t count = all ? shapes.size() : withBody.size();
    // Each pair is visited once, from its lower index. With bodies on shapes 1 and 4 of five,
    // shape 0 is tested with 1 and 4, shape 1 with 2, 3 and 4, and shape 2 with 4 only.
    const auto firstWithBodyAfter = std::upper_bound(withBody.begin(), withBody.end(), i) - withBody.begin();
    for (std::size_t k = all ? i + 1 : static_cast<std::size_t>(firstWithBodyAfter); k < count; ++k) {
      const std::size_t j = all ? k : withBody[k];
      const Shape& first = shapes[i];
      const Shape& second = shapes[j];
      if (first.body.Id() == 0 && second.body.Id() == 0) continue;
      if (first.body.Id() == second.body.Id()) continue;
      if (Physics::GetIgnoreLayerCollision(first.object->Layer(), second.object->Layer())) continue;
      if (!ShapesMeet(first, second)) continue;
      const bool trigger = first.script->IsTrigger() || second.script->IsTrigger();
      found.push_back(Pair{first.collider.Id(), second.collider.Id(), first.collider, second.collider,
                           first.objectRef, second.objectRef, first.object->Name(),
                           second.object->Name(), trigger});
      // Runs after the pair is recorded, so a body moved clear of the surface still counts as
      // touching in this step. Triggers stop nothing.
      if (!trigger) Resolve(shapes, i, j);
    }
  }

  // Ids 7 and 3 give (3, 7) in either order, so a pair is recognised when the search order of its
  // colliders has changed. minmax returns references into the pair; the sets store copies.
  const auto key = [](const Pair& pair) { return std::minmax(pair.a, pair.b); };
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  for (const Pair& pair : found) now.insert(key(pair));
  std::set<std::pair<std::uint64_t, std::uint64_t>> before;
  for (const Pair& pair : CurrentPairs()) before.insert(key(pair));

  // The pairs that go on keep the kind they started with.
  std::vector<Pair> next;
  std::vector<Pair> ended;
  // The old record is carried over, not the one just found, so an Exit also uses the names from
  // the time of the Enter.
  for (const Pair& pair : CurrentPairs()) (now.count(key(pair)) != 0 ? next : ended).push_back(pair);
  std::vector<Pair> started;
  for (Pair& pair : found)
    if (before.count(key(pair)) == 0) started.push_back(pair);
  for (const Pair& pair : started) next.push_back(pair);
  // Stored before any notice goes out: a receiver that calls PairCount sees the new state, and one
  // that calls Reset cannot disturb the loops below, which run over local lists.
  CurrentPairs() = std::move(next);

  for (const Pair& pair : ended) Notify(pair, false);
  for (const Pair& pair : started) Notify(pair, true);
}

std::size_t Contacts::PairCount() noexcept {
  return CurrentPairs().size();
}

void Contacts::SetNoticeListener(NoticeListener listener) {
  Listener() = std::move(listener);
}

void Contacts::Reset() noexcept {
  // Pairs that still touch at the next step count as new and send Enter again.
  CurrentPairs().clear();
}

}  // namespace Platform
