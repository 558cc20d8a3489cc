/*
 * Draws the other cameras into one screen-sized texture and shows it on a quad through a camera of
 * its own. OnWake builds the parts in order, as the material needs the texture and the quad needs
 * the material, then starts switched off. Activate moves the cameras over and back, and
 * m_FormerMasks carries their masks from one switch to the next.
 */
#include "toolkit/graphics/texture/RTTHelper.h"

#include "platform/device/Screen.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Primitives.h"

namespace RQTools {

using Platform::Camera;

void RTTHelper::OnWake() {
  RQBehaviour::OnWake();
  const Platform::ObjectRef self = GameObject();
  const int w = Platform::Screen::Width();
  const int h = Platform::Screen::Height();

  Platform::ObjectRef cameraObject = Platform::Scene::CreateObject("RTTCamera", self);
  m_RTTCamera = cameraObject->AddScript<Camera>();
  m_RTTCamera->SetOrthographic(true);
  m_RTTCamera->SetClearFlags(Platform::ECameraClearFlags::Depth);
  m_RTTCamera->SetCullingMask(1 << c_RTTLayer);

  m_RenderTexture = std::make_shared<Platform::RenderTexture>(w, h, 8, Platform::ETextureFormat::ARGB32);
  m_RenderTexture->SetFilterMode(Platform::EFilterMode::Point);
  m_RenderTexture->Create();

  if (!m_Material)
    m_Material = std::make_shared<Platform::Material>(Platform::Shader::Find(Platform::Shader::c_UnlitTexture), "RTTMaterial");
  m_Material->SetMainTexture(m_RenderTexture);

  Platform::ObjectRef quad = Platform::UI::Primitives::CreateQuad("RTTQuad", self);
  m_QuadRenderer = quad->GetScript<Platform::Renderer>();
  m_QuadRenderer->SetSharedMaterial(m_Material);
  quad->SetLayer(c_RTTLayer);

  // With an orthographic size of 5, s is 10, the view height of 2 x 5; on a 1920 x 1080 screen the
  // quad is then about 17.8 wide and 10 high.
  const float s = 100.0f / (2.0f * m_RTTCamera->OrthographicSize());
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  quad->SetLocalScale({s * fw / fh, s, 1.0f});
  quad->SetWorldPosition({-1.0f / fw, -1.0f / fh, 1.0f});

  Activate(false);
}

void RTTHelper::Activate(bool b) {
  for (const auto& camera : Camera::AllCameras()) {
    if (camera.Id() == m_RTTCamera.Id()) continue;
    camera->SetTargetTexture(b ? m_RenderTexture : nullptr);
    // A mask is stored only once per switch-on: a second Activate(true) would otherwise record the
    // mask already stripped of layer 31 and lose the real one.
    if (b && m_FormerMasks.find(camera.Id()) == m_FormerMasks.end()) {
      m_FormerMasks.emplace(camera.Id(), std::make_pair(camera, camera->CullingMask()));
      // Keeps the quad, which shows the texture, from being drawn into that same texture.
      camera->SetCullingMask(camera->CullingMask() & ~(1 << c_RTTLayer));
    }
  }
  if (!b) {
    // Works from the map, so a remembered camera no longer in AllCameras still gets its mask back.
    for (const auto& [id, former] : m_FormerMasks) {
      if (Camera* camera = former.first.Get()) {
        camera->SetCullingMask(former.second);
        camera->SetTargetTexture(nullptr);
      }
    }
    m_FormerMasks.clear();
  }
  if (m_QuadRenderer) m_QuadRenderer->GameObject()->SetActive(b);
  if (m_RTTCamera) m_RTTCamera->GameObject()->SetActive(b);
  m_Active = b;
}

void RTTHelper::OnRemoved() {
  if (m_Active) Activate(false);
  RQBehaviour::OnRemoved();
}

}  // namespace RQTools
