/*
 * Keeps one property block per component and hands it to the renderer after every change. OnWake
 * has to run first: it finds the renderer, creates the block and settles the name that SetColor
 * uses, and until then the setters return without effect.
 */
#include "toolkit/graphics/texture/RQMaterialPropertyBlock.h"

#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace RQTools {

void RQMaterialPropertyBlock::OnWake() {
  RQBehaviour::OnWake();
  m_ContainerRenderer = GameObject()->GetScript<Platform::Renderer>();
  if (EngineExtensions::IsValid(m_ContainerRenderer, "RQMaterialPropertyBlock.Renderer", true, GameObject()))
    m_PropertyBlock = std::make_unique<Platform::MaterialPropertyBlock>();
  SetEnabled(false);
  switch (m_ColorProperty) {
    case EColorProperty::Color:
      m_ColorPropertyName = "_Color";
      break;
    case EColorProperty::EmissionColor:
      m_ColorPropertyName = "_EmissionColor";
      break;
    case EColorProperty::BaseColor:
      m_ColorPropertyName = "_BaseColor";
      break;
    default:
      // "Tint" becomes "_Tint" and "_Tint" stays; the result is fixed here, so a later change of
      // the kind or name has no effect until the next wake.
      m_ColorPropertyName = m_OtherColorProperty.starts_with('_') ? m_OtherColorProperty : "_" + m_OtherColorProperty;
      break;
  }
}

void RQMaterialPropertyBlock::SetProperty(const Platform::Color& color, const std::string& name) {
  if (!m_PropertyBlock || !m_ContainerRenderer) return;
  // The block keeps values set earlier under other names, so a colour survives a later float.
  m_PropertyBlock->SetColor(name, color);
  m_ContainerRenderer->SetPropertyBlock(*m_PropertyBlock);
}

void RQMaterialPropertyBlock::SetProperty(float value, const std::string& name) {
  if (!m_PropertyBlock || !m_ContainerRenderer) return;
  m_PropertyBlock->SetFloat(name, value);
  m_ContainerRenderer->SetPropertyBlock(*m_PropertyBlock);
}

void RQMaterialPropertyBlock::SetProperty(int value, const std::string& name) {
  if (!m_PropertyBlock || !m_ContainerRenderer) return;
  m_PropertyBlock->SetInt(name, value);
  m_ContainerRenderer->SetPropertyBlock(*m_PropertyBlock);
}

// Needs only the renderer, not the block.
void RQMaterialPropertyBlock::SetRenderQueue(int renderQueue, bool sharedMaterials) {
  if (!m_ContainerRenderer) return;
  const auto& materials = sharedMaterials ? m_ContainerRenderer->SharedMaterials() : m_ContainerRenderer->Materials();
  for (const auto& material : materials) {
    // Material slots can be empty.
    if (material) material->SetRenderQueue(renderQueue);
  }
}

}  // namespace RQTools
