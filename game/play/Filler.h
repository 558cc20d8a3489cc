#pragma once
// Filler: the completion sprite of a map icon in the map-menu world. Its own copy of the sprite
// renderer's material draws the completion through the float property "_AlphaTest"; the renderer
// takes the completion colour.
//
// Invariants: it takes, once, the sprite renderer on its object and that renderer's own material
// (Renderer::GetMaterial, a copy for this object): at its wake, or at a first call before it (the
// selector above it wakes first). The wake then hides it with SetAlphaTest(0) unless the completion
// was set before. The renderer is enabled (drawn) exactly while the last alpha test is above 0.
// Ownership: a scene script; the renderer is a handle, the material shared with the renderer. Main
// thread only.
// Failures: a missing renderer is the validity check's red "Error" line under the name
// "Filler.SpriteRenderer"; SetAlphaTest and SetColor then do nothing.

#include <memory>

#include "platform/base/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/ui/SpriteRenderer.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class Filler : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Filler)

 public:
  static constexpr const char* c_AlphaTest = "_AlphaTest";

  Filler() = default;

  // With the renderer and its material: "_AlphaTest" becomes a, and the renderer is drawn when a > 0.
  void SetAlphaTest(float a);
  // The renderer's colour, when there is a renderer.
  void SetColor(const Platform::Color& c);

  const Platform::Ref<Platform::SpriteRenderer>& SpriteRenderer() const noexcept { return m_SpriteRenderer; }
  const std::shared_ptr<Platform::Material>& Material() const noexcept { return m_Material; }

  static void RegisterScriptType();

 protected:
  void OnWake() override;

 private:
  // Takes the renderer and its material, once.
  void Prepare();

  bool m_Prepared = false;
  bool m_AlphaSet = false;
  Platform::Ref<Platform::SpriteRenderer> m_SpriteRenderer;
  std::shared_ptr<Platform::Material> m_Material;
};

}  // namespace DEZuri
