#pragma once
// MeshScaler: bakes a scale into the four vertices of a quad mesh (a centred rectangle in the x-z
// plane whose unscaled half size is c_DefaultVertexDecal), or moves an object's scale into its mesh.
// Ownership: no state. The object forms work on the object's own mesh instance (MeshFilter::Mesh).
// Failures: logged on Error: a missing mesh (the validity check), a mesh of fewer than four vertices
// (it has no quad to scale), a call when not playing (the mesh must be instantiated), an object
// without a mesh filter. A refused call changes nothing (but see AdaptTransformScaleToMesh). A missing
// object is an error for the caller (MissingObjectError).

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools::Graphics {

class MeshScaler {
  RQ_TYPE_NAME(RQTools.Graphics, MeshScaler)

 public:
  RQ_NESTED_ENUM(RQTools.Graphics.MeshScaler, EVertex, int, BottomLeft = 0, BottomRight = 1, TopLeft = 2,
                 TopRight = 3)

  static constexpr float c_DefaultVertexDecal = 0.5f;
  static constexpr float c_Threshold = 0.001f;

  // Writes x = -/+ scale.x / 2 into the left (BottomLeft, TopLeft) and right vertices when
  // |scale.x - 1| / 2 > c_Threshold, and z = -/+ scale.z / 2 into the bottom and top vertices under the
  // same test on z; y, scale.y and any vertex after the fourth are left alone; then the bounds.
  static void ScaleMesh(const Platform::Ref<Platform::Mesh>& mesh, const Platform::Vector3& scale);
  static void ScaleMesh(const Platform::ObjectRef& transform, const Platform::Vector3& scale);
  // When the object's local scale is not (1, 1, 1): sets it to (1, 1, 1), then ScaleMesh(transform, the
  // old scale). A refused ScaleMesh leaves the unit scale and the mesh as it was.
  static void AdaptTransformScaleToMesh(const Platform::ObjectRef& transform);
};

}  // namespace RQTools::Graphics
