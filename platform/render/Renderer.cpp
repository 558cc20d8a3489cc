/*
 * Keeps a single material list that begins as the shared one and is overwritten slot by slot with
 * private copies on the first Materials() call; m_Instanced tells which of the two it holds.
 */
#include "platform/render/Renderer.h"

#include "platform/scene/GameObject.h"

namespace Platform {

Bounds Renderer::WorldBounds() const noexcept {
  const ::Platform::GameObject* object = GameObject().Get();
  const Bounds local = LocalBounds();
  return object != nullptr ? WorldBoundsOfBox(*object, local) : local;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  m_SharedMaterials = std::move(materials);
  // Clearing the flag makes the next Materials() call copy the new list.
  m_Instanced = false;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  std::vector<MaterialPtr> materials;
  if (material) materials.push_back(std::move(material));
  SetSharedMaterials(std::move(materials));
}

const std::vector<Renderer::MaterialPtr>& Renderer::Materials() {
  if (!m_Instanced) {
    for (MaterialPtr& material : m_SharedMaterials) {
      if (!material) continue;
      auto instance = std::make_shared<Material>(*material);
      instance->SetName(material->Name() + " (Instance)");
      // Only this renderer's pointer changes, so other holders keep the original;
      // SharedMaterials() returns the copies too from here on.
      material = std::move(instance);
    }
    m_Instanced = true;
  }
  return m_SharedMaterials;
}

Renderer::MaterialPtr Renderer::GetMaterial() {
  const auto& materials = Materials();
  return materials.empty() ? nullptr : materials.front();
}

}  // namespace Platform
