#pragma once
// Primitives: ready-made scene objects with a renderer (Renderer.h) drawn with materials.
//
// Invariants: a quad is a one-by-one square in its object's x-y plane, centred on the origin: a
// MeshFilter whose shared mesh is the unit quad, and a MeshRenderer (its local bounds, from that mesh:
// centre 0, extents 0.5, 0.5, 0) with one empty shared-material slot.
// Ownership: the objects belong to the scene like any other. Every quad shares one unit-quad mesh, an
// asset named "Quad", as an engine's built-in mesh is shared; it is made again when it was destroyed
// (or the engine reset). Writing into the shared mesh changes every quad: a script that changes its
// quad's mesh works on the filter's own instance (MeshFilter::Mesh). Main thread only.
// Failures: those of Scene::CreateObject.

#include <string>

#include "platform/base/Ref.h"
#include "platform/render/Mesh.h"

namespace Platform::UI {

class Primitives {
 public:
  static ObjectRef CreateQuad(std::string name = "Quad", ObjectRef parent = {});
  // The unit-quad mesh the quads share (made on first use, and again once destroyed): vertices bottom
  // left, bottom right, top left, top right at +-0.5, UVs 0 to 1, triangles (0, 2, 1) and (1, 2, 3),
  // normals (0, 0, -1): it faces a camera looking along +z.
  static Ref<Mesh> UnitQuad();
};

}  // namespace Platform::UI
