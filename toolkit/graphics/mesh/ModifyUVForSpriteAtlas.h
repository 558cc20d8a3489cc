#pragma once
// ModifyUVForSpriteAtlas: maps its object's mesh UVs (set 0) once into a rectangle its caller gives.
//
// Invariants: every UV (u, v) becomes (uvPos.x + u * uvSize.x, uvPos.y + v * uvSize.y); nothing is
// recorded, so a second call maps the mapped UVs again. The mesh is a skinned renderer's shared mesh;
// the mesh filter's (its own instance while playing, its shared mesh outside play) only inside the
// authoring editor on Windows or macOS, where this tool is used: elsewhere a mesh-filter object has
// none.
// Ownership: a scene script without state. Main thread only.
// Failures: without a mesh, a red line on Errors naming the object.

#include "platform/math/Vector.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools::Graphics {

class ModifyUVForSpriteAtlas : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Graphics, ModifyUVForSpriteAtlas)

 public:
  ModifyUVForSpriteAtlas() = default;

  void ModifyUV(Platform::Vector2 uvPos, Platform::Vector2 uvSize);
};

}  // namespace RQTools::Graphics
