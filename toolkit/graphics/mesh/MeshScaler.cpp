/*
 * Rewrites the corner coordinates of a quad mesh in place, so that its size comes from the
 * vertices. Control narrows from object to mesh: the transform's scale is reset and handed to the
 * object overload, which finds the mesh filter and passes its mesh to the overload that edits the
 * vertices.
 */
#include "toolkit/graphics/mesh/MeshScaler.h"

#include <cmath>
#include <span>
#include <string>

#include "platform/device/Application.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools::Graphics {

void MeshScaler::ScaleMesh(const Platform::Ref<Platform::Mesh>& mesh, const Platform::Vector3& scale) {
  if (!EngineExtensions::IsValid(mesh, "MeshScale.ScaleMesh.mesh")) return;
  if (mesh->VertexCount() < 4) {
    RQLog::Log(LogCategory::c_Error, "MeshScaler.ScaleMesh() failed - the mesh '" + mesh->Name() + "' has " +
                                         std::to_string(mesh->VertexCount()) + " vertices, not the four of a quad");
    return;
  }
  const std::span<Platform::Vector3> v = mesh->VerticesForEdit();
  const auto at = [&](EVertex which) -> Platform::Vector3& { return v[static_cast<std::size_t>(which)]; };
  // Adding the unscaled half size to hx gives scale.x / 2: a scale of 3 gives hx = 1 and half =
  // 1.5. The result is assigned, not multiplied in, so repeating a call does not compound. A
  // negative scale swaps the sides: -1 gives half = -0.5, putting the left vertices at +0.5.
  const float hx = (scale.x - 1.0f) * 0.5f;
  if (std::fabs(hx) > c_Threshold) {
    const float half = hx + c_DefaultVertexDecal;
    at(EVertex::BottomLeft).x = -half;
    at(EVertex::TopLeft).x = -half;
    at(EVertex::BottomRight).x = half;
    at(EVertex::TopRight).x = half;
  }
  const float hz = (scale.z - 1.0f) * 0.5f;
  if (std::fabs(hz) > c_Threshold) {
    const float half = hz + c_DefaultVertexDecal;
    at(EVertex::BottomLeft).z = -half;
    at(EVertex::BottomRight).z = -half;
    at(EVertex::TopLeft).z = half;
    at(EVertex::TopRight).z = half;
  }
  mesh->RecalculateBounds();
}

void MeshScaler::ScaleMesh(const Platform::ObjectRef& transform, const Platform::Vector3& scale) {
  // Dereferenced before the play-mode check, so a missing object fails first.
  Platform::GameObject& object = *transform;
  if (!Platform::Application::IsPlaying()) {
    RQLog::Log(LogCategory::c_Error, "You cannot scale a mesh in edit mode since you need it to be instanciated!");
    return;
  }
  const Platform::Ref<Platform::MeshFilter> filter = object.GetScript<Platform::MeshFilter>();
  if (!filter) {
    RQLog::Log(LogCategory::c_Error, "MeshScaler :: ScaleMesh -> " + object.Name() + " has no meshfilter attached");
    return;
  }
  ScaleMesh(filter->Mesh(), scale);
}

void MeshScaler::AdaptTransformScaleToMesh(const Platform::ObjectRef& transform) {
  Platform::GameObject& object = *transform;
  const Platform::Vector3 scale = object.LocalScale();
  if (scale == Platform::Vector3::One) return;
  // The old scale must already be held in the local, since this overwrites it.
  object.SetLocalScale(Platform::Vector3::One);
  ScaleMesh(transform, scale);
}

}  // namespace RQTools::Graphics
