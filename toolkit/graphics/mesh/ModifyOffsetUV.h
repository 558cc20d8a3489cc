#pragma once
// ModifyOffsetUV: scrolls a texture offset of its renderer's own material every frame, in a straight
// line or along a wave. The offset starts from the material's main texture offset, when the script
// first runs and again at ResetScript.
// Ownership: a scene script; the material is the renderer's own instance (Renderer::GetMaterial).
// Main thread only.
// Failures: without a renderer the validity check's line and no material (the offset still moves); a
// style outside the enumeration is logged on Error each frame.

#include <memory>
#include <string>

#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools::Graphics {

class ModifyOffsetUV : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Graphics, ModifyOffsetUV)

 public:
  RQ_NESTED_ENUM(RQTools.Graphics.ModifyOffsetUV, EStyle, int, Linear = 0, HorizontalSnake = 1, VerticalSnake = 2)

  ModifyOffsetUV() = default;

  // Takes the renderer's own material again and restarts from its main texture offset.
  void ResetScript();

  Platform::Vector3 OffsetModifier() const noexcept { return m_OffsetModifier; }
  void SetOffsetModifier(Platform::Vector3 modifier) noexcept { m_OffsetModifier = modifier; }
  EStyle Style() const noexcept { return m_Style; }
  void SetStyle(EStyle style) noexcept { m_Style = style; }
  const std::string& TextureName() const noexcept { return m_TextureName; }
  void SetTextureName(std::string name) { m_TextureName = std::move(name); }
  Platform::Vector2 CurrentOffset() const noexcept { return m_CurrentOffset; }
  const std::shared_ptr<Platform::Material>& GetMaterial() const noexcept { return m_Material; }
  bool IsPaused() const noexcept { return m_IsPaused; }
  void SetPaused(bool paused) noexcept { m_IsPaused = paused; }

 protected:
  void OnBegin() override;
  // With m = m_OffsetModifier, c = m_CurrentOffset and dt the frame time, while not paused: Linear
  // c += (m.x, m.y) dt; HorizontalSnake c.x += m.x dt, c.y = cos(c.x m.z) m.y; VerticalSnake
  // c.y += m.x dt, c.x = sin(c.y m.z) m.x (m.y unused). Then c is set on the texture m_TextureName.
  void OnFrame() override;

 private:
  void TakeMaterial();

  Platform::Vector3 m_OffsetModifier{0.0f, 0.0f, 0.0f};
  EStyle m_Style = EStyle::Linear;
  std::string m_TextureName = "_MainTex";
  Platform::Vector2 m_CurrentOffset{0.0f, 0.0f};
  std::shared_ptr<Platform::Material> m_Material;
  bool m_IsPaused = false;
};

}  // namespace RQTools::Graphics
