#pragma once
// RQMaterialPropertyBlock: sets colour, float and integer properties of its object's renderer through
// a property block (no material copies), and render queues of the renderer's materials.
//
// Invariants: on wake it takes the object's renderer (a Renderer) and, when there is one, a new
// block; then it disables itself (no frame calls) and settles the colour property's name: "_Color",
// "_EmissionColor", "_BaseColor", or for Other the other name with a leading "_" added when missing.
// Ownership: a scene script; the block is its own. Main thread only.
// Failures: without a renderer, the validity check's red Error line; then every setter and
// SetRenderQueue does nothing.

#include <memory>
#include <string>

#include "platform/base/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {

class RQMaterialPropertyBlock : public RQBehaviour {
 public:
  enum class EColorProperty { Color = 0, EmissionColor = 1, BaseColor = 2, Other = 3 };

  static constexpr std::string_view c_TypeName = "RQMaterialPropertyBlock";
  static constexpr std::string_view c_FullTypeName = "RQTools.Graphics.RQMaterialPropertyBlock";
  std::string_view DynamicTypeName() const noexcept override { return c_TypeName; }
  std::string_view DynamicFullTypeName() const noexcept override { return c_FullTypeName; }

  // Set before the component wakes.
  void SetColorPropertyKind(EColorProperty kind) noexcept { m_ColorProperty = kind; }
  void SetOtherColorProperty(std::string name) { m_OtherColorProperty = std::move(name); }
  const std::string& ColorPropertyName() const noexcept { return m_ColorPropertyName; }

  const Platform::Ref<Platform::Renderer>& ContainerRenderer() const noexcept { return m_ContainerRenderer; }
  const Platform::MaterialPropertyBlock* PropertyBlock() const noexcept { return m_PropertyBlock.get(); }

  void SetColor(const Platform::Color& color) { SetProperty(color, m_ColorPropertyName); }
  void SetProperty(const Platform::Color& color, const std::string& name);
  void SetProperty(float value, const std::string& name);
  void SetProperty(int value, const std::string& name);
  void SetRenderQueue(int renderQueue, bool sharedMaterials);

 protected:
  void OnWake() override;

 private:
  Platform::Ref<Platform::Renderer> m_ContainerRenderer;
  std::unique_ptr<Platform::MaterialPropertyBlock> m_PropertyBlock;
  EColorProperty m_ColorProperty = EColorProperty::Color;
  std::string m_OtherColorProperty;
  std::string m_ColorPropertyName;
};

}  // namespace RQTools
