/*
 * Scales and shifts the first UV set of the object's mesh into a given rectangle, reading the UVs,
 * changing them and writing them back in one call.
 */
#include "toolkit/graphics/mesh/ModifyUVForSpriteAtlas.h"

#include <utility>
#include <vector>

#include "platform/device/Application.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools::Graphics {

void ModifyUVForSpriteAtlas::ModifyUV(Platform::Vector2 uvPos, Platform::Vector2 uvSize) {
  const Platform::ObjectRef object = GameObject();
  Platform::Ref<Platform::Mesh> mesh;
  // A skinned renderer wins over a mesh filter and is not subject to the editor test below.
  if (const auto skinned = object->GetScript<Platform::SkinnedMeshRenderer>()) {
    mesh = skinned->SharedMesh();
  } else {
    const auto platform = Platform::Application::Platform();
    const bool inEditor = platform == Platform::ERuntimePlatform::WindowsEditor ||
                          platform == Platform::ERuntimePlatform::OSXEditor;
    const auto filter = object->GetScript<Platform::MeshFilter>();
    if (inEditor && filter) mesh = Platform::Application::IsPlaying() ? filter->Mesh() : filter->SharedMesh();
  }
  if (!mesh) {
    RQLog::LogRed("Mesh not found on " + object->Name());
    return;
  }
  std::vector<Platform::Vector2> uvs = mesh->GetUVs(0);
  // With uvPos.x = 0.5 and uvSize.x = 0.5, u = 0.5 becomes 0.75; a second call would make it
  // 0.875.
  for (Platform::Vector2& uv : uvs)
    uv = Platform::Vector2{uvPos.x + uv.x * uvSize.x, uvPos.y + uv.y * uvSize.y};
  mesh->SetUVs(0, std::move(uvs));
}

}  // namespace RQTools::Graphics
