#pragma once
// Renderer: a script that marks its object as drawn, with the box its drawing takes up.
//
// Invariants:
// - The local bounds are a box of the object's own space, at first a point at its origin (centre and
//   extents zero); whatever draws the object (a sprite, a mesh, a text) sets them.
// - WorldBounds() is the world box around the local bounds, through the object's whole placement
//   (WorldBoundsOfBox, Bounds.h), computed on each call, so it follows every move of the object or its
//   ancestors.
// Ownership: a script like any other, owned by the world through its object; for a renderer made outside
// AddScript (no object) the world bounds are the local bounds. Nothing is drawn by the headless backend.
// Main thread only.
// Failures: none; nothing is checked or logged.

#include "platform/render/Bounds.h"
#include "platform/scene/Script.h"

namespace Platform {

class Renderer : public Script {
 public:
  Renderer() = default;

  const Bounds& LocalBounds() const noexcept { return m_LocalBounds; }
  void SetLocalBounds(const Bounds& bounds) noexcept { m_LocalBounds = bounds; }

  Bounds WorldBounds() const noexcept;

 private:
  Bounds m_LocalBounds;
};

}  // namespace Platform
