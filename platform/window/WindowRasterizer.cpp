#include "platform/window/WindowRasterizer.h"

#include <SDL.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderPass.h"
#include "platform/window/WindowFonts.h"

namespace Platform::Window {

WindowRasterizer::WindowRasterizer(SDL_Renderer* renderer, const WindowFonts& fonts)
    : m_Renderer(renderer), m_Fonts(fonts) {}

void WindowRasterizer::Draw(const Platform::Camera& camera, Platform::RenderTexture* target) {
  if (target != nullptr) {
    RenderPass::ClearOnly(camera, target);
    return;
  }
  const ECameraClearFlags flags = camera.ClearFlags();
  if (flags != ECameraClearFlags::Skybox && flags != ECameraClearFlags::SolidColor) return;
  const Color32 color = ToColor32(camera.BackgroundColor());
  SDL_SetRenderDrawColor(m_Renderer, color.r, color.g, color.b, 255);
  SDL_RenderClear(m_Renderer);
}

}  // namespace Platform::Window
