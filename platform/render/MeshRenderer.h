#pragma once
// MeshRenderer: the renderer that draws the mesh of the MeshFilter on its object.
//
// Invariants: its local bounds are the bounds of that filter's shared mesh, read on each call; while the
// object has no filter, or the filter no mesh, they are the bounds set on the renderer itself (a point
// at the origin unless set). Materials as for every renderer (Renderer.h).
// Ownership: a script like any other. Main thread only.
// Failures: none.

#include "platform/render/Renderer.h"

namespace Platform {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;

  Bounds LocalBounds() const noexcept override;
};

}  // namespace Platform
