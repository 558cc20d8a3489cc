#pragma once
// Bounds: an axis-aligned box given by its centre and its extents (half its size on each axis), in
// single precision.
//
// Invariants: a plain aggregate, zero by default (a point at the origin); equality is exact, field by
// field. Min() = center - extents, Max() = center + extents, Size() = 2 * extents. The extents are meant
// to be non-negative; FromMinMax and Encapsulate always give such boxes, whatever order their corners
// come in.
// Ownership: a value. WorldBoundsOfBox reads an object's placement, so it is main thread only; the rest
// runs on any thread.
// Failures: none; every function is noexcept and logs nothing.

#include "platform/math/Vector.h"

namespace Platform {

class GameObject;

struct Bounds {
  Vector3 center;
  Vector3 extents;

  // The box between two opposite corners, in any order.
  static Bounds FromMinMax(const Vector3& a, const Vector3& b) noexcept;

  constexpr Vector3 Size() const noexcept { return extents * 2.0f; }
  constexpr Vector3 Min() const noexcept { return center - extents; }
  constexpr Vector3 Max() const noexcept { return center + extents; }

  // The faces included: Min() <= p <= Max() on every axis. A box with a negative extent contains nothing.
  bool Contains(const Vector3& point) const noexcept;
  // Grows the box to the smallest one holding both it and the point or box given; a box already holding
  // them is left as it is.
  void Encapsulate(const Vector3& point) noexcept;
  void Encapsulate(const Bounds& other) noexcept;

  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

// The smallest world box around `local`, a box of `object`'s own space: its eight corners through
// object.TransformPoint (position, rotation and scale of the whole chain of ancestors); when no
// object of the chain is turned, its lowest and highest corners placed give the same box. Renderers
// and colliders report their world bounds through it.
Bounds WorldBoundsOfBox(const GameObject& object, const Bounds& local) noexcept;

}  // namespace Platform
