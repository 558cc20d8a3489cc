#pragma once
// Primitives: ready-made scene objects with a renderer (Renderer.h) drawn with materials.
//
// Invariants: a quad is a one-by-one square in its object's x-y plane, centred on the origin (its
// local bounds: centre 0, extents 0.5, 0.5, 0), with one empty shared-material slot.
// Ownership: the objects belong to the scene like any other. Main thread only.
// Failures: those of Scene::CreateObject.

#include <string>

#include "platform/base/Ref.h"

namespace Platform::UI {

class Primitives {
 public:
  static ObjectRef CreateQuad(std::string name = "Quad", ObjectRef parent = {});
};

}  // namespace Platform::UI
