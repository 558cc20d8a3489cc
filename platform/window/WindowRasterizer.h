#pragma once
// WindowRasterizer: draws one camera's view with the window's renderer (the render pass's rasteriser).
//
// This is the core's stand-in until the drawing lands: it only clears, the screen to the camera's
// background colour when its clear flags ask for colour, a target texture as the default rasteriser
// does (RenderPass::ClearOnly).
// Ownership: borrows the renderer and the fonts, which outlive it. Main thread only.
// Failures: none of its own.

struct SDL_Renderer;

namespace Platform {
class Camera;
class RenderTexture;
}  // namespace Platform

namespace Platform::Window {

class WindowFonts;

class WindowRasterizer {
 public:
  WindowRasterizer(SDL_Renderer* renderer, const WindowFonts& fonts);
  // Draws `camera` into the renderer's current target (`target` null) or into `target`.
  void Draw(const Platform::Camera& camera, Platform::RenderTexture* target);

 private:
  SDL_Renderer* m_Renderer = nullptr;
  const WindowFonts& m_Fonts;
};

}  // namespace Platform::Window
