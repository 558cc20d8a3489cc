/*
 * Renders cameras one by one through a replaceable rasteriser held in one shared slot. Scripts are
 * notified before and after the drawing, and the backend record comes before the last event.
 */
#include "platform/render/RenderPass.h"

#include <utility>

#include "platform/device/Backend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {

RenderPass::Rasterizer& CurrentRasterizer() {
  // Built on first use, so it is ready even if set during static initialisation; empty selects
  // ClearOnly.
  static RenderPass::Rasterizer rasterizer;
  return rasterizer;
}

}  // namespace

void RenderPass::Run() {
  for (const Ref<Camera>& camera : Camera::AllCameras()) {
    // Resolved at its turn, since scripts run for an earlier camera may have destroyed this one.
    if (Camera* live = camera.Get()) RenderCamera(*live);
  }
}

void RenderPass::RenderCamera(Camera& camera) {
  const ObjectRef object = camera.GameObject();
  if (object) World::Get().SendCameraEvent(*object, World::ECameraEvent::PreCull);
  // The handle is tested again before each event because the previous handlers may have destroyed
  // the object.
  if (object) World::Get().SendCameraEvent(*object, World::ECameraEvent::PreRender);
  // The shared pointer keeps the texture alive through the render.
  const std::shared_ptr<RenderTexture> target = camera.TargetTexture();
  if (target) target->Create();
  const Rasterizer& rasterizer = CurrentRasterizer();
  if (rasterizer)
    rasterizer(camera, target.get());
  else
    ClearOnly(camera, target.get());
  Backend::Current().RecordRender({camera.Id(), camera.Name(), target.get(), camera.CullingMask()});
  if (object) World::Get().SendCameraEvent(*object, World::ECameraEvent::PostRender);
}

void RenderPass::SetRasterizer(Rasterizer rasterizer) { CurrentRasterizer() = std::move(rasterizer); }

void RenderPass::ResetRasterizer() { CurrentRasterizer() = nullptr; }

void RenderPass::ClearOnly(const Camera& camera, RenderTexture* target) {
  if (target == nullptr) return;
  if (camera.ClearFlags() == ECameraClearFlags::Skybox || camera.ClearFlags() == ECameraClearFlags::SolidColor)
    target->Fill(ToColor32(camera.BackgroundColor()));
}

}  // namespace Platform
