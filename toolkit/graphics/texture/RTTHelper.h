#pragma once
// RTTHelper: makes every other camera draw into an off-screen texture of the screen's size and shows
// that texture on a full-view quad through a camera of its own (point filtering throughout).
// Invariants: the quad and the camera are active exactly while on; removed while on, it switches off
// first.
// Ownership: a scene script; the objects it made are its object's children. Main thread only.
// Failures: none logged.

#include <map>
#include <memory>

#include "platform/base/Ref.h"
#include "platform/render/Camera.h"
#include "platform/resources/RenderTexture.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {

class RTTHelper : public RQBehaviour {
 public:
  static constexpr int c_RTTLayer = 31;
  static constexpr std::string_view c_TypeName = "RTTHelper";
  static constexpr std::string_view c_FullTypeName = "RQTools.Graphics.RTTHelper";
  std::string_view DynamicTypeName() const noexcept override { return c_TypeName; }
  std::string_view DynamicFullTypeName() const noexcept override { return c_FullTypeName; }

  // The quad's material, when given before the component wakes.
  void SetMaterial(std::shared_ptr<Platform::Material> material) { m_Material = std::move(material); }
  const std::shared_ptr<Platform::Material>& GetMaterial() const noexcept { return m_Material; }
  const Platform::Ref<Platform::Camera>& RTTCamera() const noexcept { return m_RTTCamera; }
  const std::shared_ptr<Platform::RenderTexture>& GetRenderTexture() const noexcept { return m_RenderTexture; }
  const Platform::Ref<Platform::Renderer>& QuadRenderer() const noexcept { return m_QuadRenderer; }

  // On: each other camera draws into the off-screen texture and stops drawing layer 31, its former
  // mask remembered. Off: they draw to the screen again with their former masks (cameras gone
  // meanwhile are skipped).
  void Activate(bool b);
  void Toggle() { Activate(!m_Active); }
  bool Active() const noexcept { return m_Active; }

 protected:
  // Builds "RTTCamera" (orthographic, clearing depth only, drawing layer 31 only) and "RTTQuad" (layer
  // 31, the material "RTTMaterial" of "Unlit/Texture" unless one was given, whose main texture is the
  // off-screen texture), both children of its object, then switches off.
  void OnWake() override;
  void OnRemoved() override;

 private:
  Platform::Ref<Platform::Camera> m_RTTCamera;
  std::shared_ptr<Platform::RenderTexture> m_RenderTexture;
  std::shared_ptr<Platform::Material> m_Material;
  Platform::Ref<Platform::Renderer> m_QuadRenderer;
  bool m_Active = false;
  // The masks of the cameras switched to the off-screen texture, by camera script id.
  std::map<std::uint64_t, std::pair<Platform::Ref<Platform::Camera>, int>> m_FormerMasks;
};

}  // namespace RQTools
