#pragma once
// WindowRasterizer: the windowed backend's drawing of one camera (RenderPass::SetRasterizer) through an
// SDL_Renderer: the world's renderers, then the interface's canvases.
//
// Invariants: a point is drawn where the engine computes it: world points through the camera's own
// conversion (Camera::WorldToScreenPoint), interface ones through their RectTransform's screen
// rectangle; screen pixels (y up) are scaled onto the renderer's output (y down). Renderers draw by
// sorting layer, order in layer, distance (farther first), then scene order; the root canvases after
// them by sort order, a camera canvas with its camera, the overlay ones with the last camera that draws
// to the screen. A sprite without texture draws a labelled placeholder of its size.
// Ownership: borrows the renderer and the fonts, which outlive it; owns its texture cache. Main thread.
// Failures: none reported; a camera with a target texture only has it cleared (RenderPass::ClearOnly).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/resources/RenderTexture.h"
#include "platform/window/WindowFill.h"
#include "platform/window/WindowFonts.h"
#include "platform/window/WindowTextures.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace Platform {
class GameObject;
}

namespace Platform::UI {
class Canvas;
class Image;
class RichText;
class Text;
}  // namespace Platform::UI

namespace Platform::Window {

class WindowRasterizer {
 public:
  WindowRasterizer(SDL_Renderer* renderer, const WindowFonts& fonts);

  // Draws `camera`'s view into the renderer's current target (`target` set: clears that instead).
  void Draw(const Camera& camera, RenderTexture* target);

  const WindowTextures& Textures() const noexcept { return m_Textures; }

 private:
  // A point of the renderer's output for a screen point, and a rectangle for a screen rectangle.
  Vector2 ToOutput(const Vector3& screen) const noexcept;
  Vector2 ToOutput(const Vector2& screen) const noexcept {
    return ToOutput(Vector3{screen.x, screen.y, 0.0f});
  }

  void Clear(const Camera& camera);
  void DrawWorld(const Camera& camera);
  void DrawCanvas(const UI::Canvas& canvas);
  void DrawInterfaceObject(const GameObject& object);
  void DrawImage(const UI::Image& image, const Rect& screen);
  // The part `method` and `amount` give (WindowFill.h) of the output rectangle from `origin` (its lower
  // left corner) across `size` (y negative: output y runs down), textured or plain.
  void DrawFill(EFillMethod method, float amount, const Vector2& origin, const Vector2& size,
                SDL_Texture* texture, const Color& colour);
  void DrawText(const UI::Text& text, const Rect& screen);
  void DrawRichText(const UI::RichText& text);

  // A textured (or plain, texture null) quad: corners bottom left, bottom right, top right, top left in
  // output pixels, UVs of the same corners (v down, as SDL textures run).
  void DrawQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], SDL_Texture* texture,
                const Color& tint);
  // Triangles (vertices in output pixels; indices null: the vertices three by three), the texture untinted
  // (the vertices' colours tint it).
  void DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount);
  // The labelled placeholder of a sprite without texture over `corners` (as DrawQuad).
  void DrawPlaceholder(const Vector2 (&corners)[4], std::string_view name, const Color& tint);
  // One line of text with its top-left corner at `topLeft` (output pixels), `size` output pixels high.
  void DrawLine(std::string_view text, std::string_view font, float size, const Vector2& topLeft,
                const Color& colour);
  void SetClip(const Rect* output);

  SDL_Renderer* m_Renderer;
  bool m_Software = false;
  const WindowFonts& m_Fonts;
  WindowTextures m_Textures;
  // The output's scale over the screen's pixels, and the output's height.
  Vector2 m_Scale{1.0f, 1.0f};
  float m_OutputHeight = 0.0f;
  // The clip rectangles in force (output pixels), innermost last, and the scroll viewports to clip to.
  std::vector<Rect> m_Clips;
  std::vector<std::uint64_t> m_Viewports;
};

}  // namespace Platform::Window
