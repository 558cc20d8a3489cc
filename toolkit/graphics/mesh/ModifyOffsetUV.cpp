/*
 * Scrolls a material's texture offset over time. OnBegin and ResetScript fetch the material and
 * its starting offset; each unpaused OnFrame advances that stored offset by the chosen style and
 * writes it back.
 */
#include "toolkit/graphics/mesh/ModifyOffsetUV.h"

#include <cmath>

#include "platform/device/Time.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools::Graphics {

void ModifyOffsetUV::TakeMaterial() {
  const Platform::ObjectRef object = GameObject();
  const auto renderer = object->GetScript<Platform::Renderer>();
  // Cleared first, so a failed renderer lookup leaves no earlier material for OnFrame to write to.
  m_Material = nullptr;
  if (!EngineExtensions::IsValid(renderer, object->Name() + ".renderer", object)) return;
  m_Material = renderer->GetMaterial();
  if (m_Material) m_CurrentOffset = m_Material->GetTextureOffset(Platform::Material::c_MainTexture);
}

void ModifyOffsetUV::ResetScript() { TakeMaterial(); }

void ModifyOffsetUV::OnBegin() {
  RQBehaviour::OnBegin();
  TakeMaterial();
}

void ModifyOffsetUV::OnFrame() {
  RQBehaviour::OnFrame();
  if (m_IsPaused) return;
  const float dt = Platform::Time::DeltaTime();
  const Platform::Vector3& m = m_OffsetModifier;
  Platform::Vector2& c = m_CurrentOffset;
  switch (m_Style) {
    case EStyle::Linear:
      c.x += m.x * dt;
      c.y += m.y * dt;
      break;
    case EStyle::HorizontalSnake:
      c.x += m.x * dt;
      // The wave follows the travelled x, not time: with m = (0.5, 0.2, 2) and x starting at 0,
      // one second gives x = 0.5 and y = cos(1) * 0.2, about 0.108.
      c.y = std::cos(c.x * m.z) * m.y;
      break;
    case EStyle::VerticalSnake:
      c.y += m.x * dt;
      c.x = std::sin(c.y * m.z) * m.x;
      break;
    default:
      RQLog::Log(LogCategory::c_Error, "A style is not ready to be updated: " + EnumName(m_Style));
      break;
  }
  if (m_Material) m_Material->SetTextureOffset(m_TextureName, c);
}

}  // namespace RQTools::Graphics
