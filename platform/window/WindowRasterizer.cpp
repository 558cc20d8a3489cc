/*
 * Draws a camera's view with an SDL renderer: the background, then the world's sprites and meshes,
 * then the interface canvases on top. Draw first sets what the later steps share: the scale from
 * screen to output pixels, the output height and the clip stack. Screen points have y up and
 * output points y down, so positions pass through ToOutput, and texture coordinates are turned
 * over where the vertices are built. Shapes end in DrawQuad or DrawTriangles and text in DrawLine.
 * A sprite without an uploaded texture is shown as a coloured box with its name.
 */
#include "platform/window/WindowRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/device/Screen.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Primitives.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/window/WindowFill.h"

namespace Platform::Window {

namespace {

constexpr std::string_view c_ColorProperty = "_Color";
constexpr float c_LabelSize = 14.0f;

// The negated comparison sends NaN to 0 along with the negatives, and large values stop at 255
// before the conversion; 0.5 gives 128.
std::uint8_t Channel(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

SDL_Color ToSdl(const Color& colour) {
  return {Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a)};
}

// Products are not clamped here; Channel does that when the colour is converted.
Color Times(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A bright colour of its own for each name (FNV-1a over the name, as a hue).
Color NameColour(std::string_view name) {
  // The unsigned product wraps at 32 bits, as FNV-1a expects. Reading each byte as unsigned gives
  // a non-ASCII name the same colour whether or not char is signed.
  std::uint32_t hash = 2166136261u;
  for (const char c : name)
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // The hue in sixths of a turn: 90 degrees is 1.5, so sector 1 with x = 0.5, which gives (0.5, 1,
  // 0).
  const float hue = static_cast<float>(hash % 360u) / 60.0f;
  const float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
  const int sector = static_cast<int>(hue) % 6;
  const float r[] = {1, x, 0, 0, x, 1};
  const float g[] = {x, 1, 1, x, 0, 0};
  const float b[] = {0, 0, x, 1, 1, x};
  return {r[sector], g[sector], b[sector], 1.0f};
}

// Rectangles that do not meet give a size of 0, never a negative one; DrawInterfaceObject relies
// on this to skip what is clipped away.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.XMax(), b.XMax());
  const float y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

SDL_Vertex Vertex(const Vector2& at, const SDL_Color& colour, const Vector2& uv) {
  return {{at.x, at.y}, colour, {uv.x, uv.y}};
}

// One renderer with its sort keys, read once before sorting. The pointer is used only within the
// DrawWorld call that collected it.
struct WorldItem {
  const Renderer* Drawn = nullptr;
  int Layer = 0;
  int Order = 0;
  float Depth = 0.0f;
};

}  // namespace

WindowRasterizer::WindowRasterizer(SDL_Renderer* renderer, const WindowFonts& fonts)
    : m_Renderer(renderer), m_Fonts(fonts), m_Textures(renderer) {
  SDL_RendererInfo info{};
  // If the query fails, the renderer is treated as not being the software one.
  m_Software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void WindowRasterizer::DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
  if (texture != nullptr) {
    // DrawQuad and DrawLine leave their tint on a texture. Here the colour is carried by the
    // vertices, so the texture's own is set back to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  if (!m_Software) {
    SDL_RenderGeometry(m_Renderer, texture, vertices, vertexCount, indices, indexCount);
    return;
  }
  // SDL's software renderer copies two triangles that make an upright box as a rectangle, losing a
  // quarter turn of their texture: one triangle a call keeps them triangles.
  const int count = indices != nullptr ? indexCount : vertexCount;
  // A remainder of one or two is ignored: 7 indices draw two triangles.
  for (int i = 0; i + 2 < count; i += 3) {
    SDL_Vertex triangle[3];
    for (int k = 0; k < 3; ++k) {
      const int index = indices != nullptr ? indices[i + k] : i + k;
      // Keeps the read inside the vertex array; a bad index ends the call, which is why DrawWorld
      // filters its triangles beforehand.
      if (index < 0 || index >= vertexCount) return;
      triangle[k] = vertices[index];
    }
    SDL_RenderGeometry(m_Renderer, texture, triangle, 3, nullptr, 0);
  }
}

// For a 1080 x 1920 screen on a 540 x 960 output the scale is 0.5, and the point (100, 1900)
// becomes (50, 10).
Vector2 WindowRasterizer::ToOutput(const Vector3& screen) const noexcept {
  return {screen.x * m_Scale.x, m_OutputHeight - screen.y * m_Scale.y};
}

void WindowRasterizer::Draw(const Camera& camera, RenderTexture* target) {
  // A camera with a target texture only has that texture cleared; this returns before the shared
  // drawing state is touched.
  if (target != nullptr) {
    RenderPass::ClearOnly(camera, target);
    return;
  }
  m_Textures.Sweep();
  int width = 0;
  int height = 0;
  // When a texture is the current render target, its size counts instead of the window's, so the
  // picture fills whichever is drawn to.
  if (SDL_Texture* current = SDL_GetRenderTarget(m_Renderer))
    SDL_QueryTexture(current, nullptr, nullptr, &width, &height);
  else
    SDL_GetRendererOutputSize(m_Renderer, &width, &height);
  const int screenWidth = Screen::Width();
  const int screenHeight = Screen::Height();
  // A screen size of 0 gives a scale of 1 instead of a division by zero.
  m_Scale = {screenWidth > 0 ? static_cast<float>(width) / static_cast<float>(screenWidth) : 1.0f,
             screenHeight > 0 ? static_cast<float>(height) / static_cast<float>(screenHeight) : 1.0f};
  m_OutputHeight = static_cast<float>(height);
  m_Clips.clear();
  SetClip(nullptr);
  SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);

  Clear(camera);
  DrawWorld(camera);

  // The overlay canvases (and camera canvases without camera) go over everything the cameras drew: with
  // the last camera that draws to the screen.
  bool last = false;
  // Each camera that draws to the screen overwrites the answer, so the last one in the list
  // decides. With A, B and then C drawing to a texture, B is the last.
  for (const Ref<Camera>& each : Camera::AllCameras())
    if (!each->TargetTexture()) last = each.Get() == &camera;
  std::vector<Ref<UI::Canvas>> canvases;
  for (const Ref<UI::Canvas>& canvas : UI::Canvas::RootCanvases()) {
    if (!canvas->IsEnabledInHierarchy()) continue;
    // A camera canvas with no camera set ends up null here, just like an overlay canvas, and so
    // follows the `last` rule below.
    const Ref<Camera> seenBy = canvas->RenderMode() == UI::Canvas::ERenderMode::ScreenSpaceCamera
                                   ? canvas->WorldCamera()
                                   : Ref<Camera>{};
    if (seenBy ? seenBy.Get() == &camera : last) canvases.push_back(canvas);
  }
  // Lower orders are drawn first and so lie beneath; canvases of equal order keep their order in
  // RootCanvases.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Ref<UI::Canvas>& a, const Ref<UI::Canvas>& b) {
    return a->SortingOrder() < b->SortingOrder();
  });
  for (const Ref<UI::Canvas>& canvas : canvases)
    if (const UI::Canvas* drawn = canvas.Get()) DrawCanvas(*drawn);
  // Leaves the renderer unclipped for whatever is drawn after this camera.
  m_Clips.clear();
  SetClip(nullptr);
}

void WindowRasterizer::Clear(const Camera& camera) {
  const ECameraClearFlags flags = camera.ClearFlags();
  // With any other flag the picture so far stays, so this camera draws over the earlier ones. A
  // skybox is shown as the plain background colour.
  if (flags != ECameraClearFlags::Skybox && flags != ECameraClearFlags::SolidColor) return;
  // The screen keeps no transparency: the background is cleared opaque.
  const SDL_Color colour = ToSdl(camera.BackgroundColor());
  SDL_SetRenderDrawColor(m_Renderer, colour.r, colour.g, colour.b, 255);
  SDL_RenderClear(m_Renderer);
}

// --- The world ------------------------------------------------------------------------------------------

void WindowRasterizer::DrawWorld(const Camera& camera) {
  std::vector<WorldItem> items;
  const int mask = camera.CullingMask();
  // The engine's kept search of the world, in scene order, redone only when the scene graph changed.
  const auto renderers = Scene::ActiveScripts<Renderer>();
  for (const Ref<Renderer>& renderer : *renderers) {
    const Renderer* drawn = renderer.Get();
    if (drawn == nullptr || !drawn->Enabled()) continue;
    const GameObject* object = drawn->GameObject().Get();
    if (object == nullptr) continue;
    const int layer = object->Layer();
    // Each bit of the mask stands for a layer: mask 5 draws layers 0 and 2. The range is tested
    // first because shifting by a negative count or by 32 and more is undefined.
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u) == 0u) continue;
    const float depth = camera.WorldToViewportPoint(object->WorldPosition()).z;
    // Depth is that of the object's origin, not of its corners. Only a perspective camera drops
    // items by it; an orthographic one keeps them and uses the depth for sorting alone.
    if (!camera.Orthographic() && depth < camera.NearClipPlane()) continue;
    items.push_back({drawn, drawn->SortingLayer(), drawn->SortingOrder(), depth});
  }
  // There is no depth buffer, so order alone decides what covers what: layer first, then order,
  // then the farthest first so that nearer items go over it. Full ties keep the scene order.
  std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.Layer != b.Layer) return a.Layer < b.Layer;
    if (a.Order != b.Order) return a.Order < b.Order;
    return a.Depth > b.Depth;
  });
  for (const WorldItem& item : items) {
    // The object was found non-null when the item was collected, and nothing between there and
    // here runs scene code.
    const GameObject& object = *item.Drawn->GameObject().Get();
    // Takes a point of the object's own space through the world and the camera's screen to output
    // pixels.
    const auto project = [&](const Vector3& local) {
      return ToOutput(camera.WorldToScreenPoint(object.TransformPoint(local)));
    };
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(item.Drawn)) {
      const std::shared_ptr<const UI::Sprite>& shown = sprite->GetSprite();
      if (!shown) continue;
      // The sprite is centred on the object's origin, so its corners lie half its world size away
      // on each side.
      const Vector2 half{shown->WorldSize().x * 0.5f, shown->WorldSize().y * 0.5f};
      // Bottom left, bottom right, top right, top left: the order DrawQuad expects for corners and
      // UVs alike.
      const Vector2 corners[4] = {project({-half.x, -half.y, 0.0f}), project({half.x, -half.y, 0.0f}),
                                  project({half.x, half.y, 0.0f}), project({-half.x, half.y, 0.0f})};
      // A flip swaps the texture coordinates and leaves the corners alone. Unflipped, the bottom
      // edge has v = 1, because texture rows run downwards.
      const float left = sprite->FlipX() ? 1.0f : 0.0f;
      const float bottom = sprite->FlipY() ? 0.0f : 1.0f;
      const Vector2 uvs[4] = {
          {left, bottom}, {1.0f - left, bottom}, {1.0f - left, 1.0f - bottom}, {left, 1.0f - bottom}};
      const std::shared_ptr<const Texture2D> texture = shown->Texture();
      if (SDL_Texture* uploaded = m_Textures.Get(texture))
        DrawQuad(corners, uvs, uploaded, sprite->GetColor());
      else
        DrawPlaceholder(corners, shown->Name(), sprite->GetColor());
    } else if (dynamic_cast<const MeshRenderer*>(item.Drawn) != nullptr) {
      const Ref<MeshFilter> filter = object.GetScript<MeshFilter>();
      const Mesh* mesh = filter ? filter->SharedMesh().Get() : nullptr;
      if (mesh == nullptr) continue;
      const Renderer::MaterialPtr material = item.Drawn->SharedMaterial();
      // White leaves vertex colours and texture unchanged when the material is missing or has no
      // colour property.
      Color tint{1.0f, 1.0f, 1.0f, 1.0f};
      SDL_Texture* uploaded = nullptr;
      if (material) {
        if (material->HasProperty(c_ColorProperty)) tint = material->GetColor(c_ColorProperty);
        uploaded = m_Textures.Get(std::dynamic_pointer_cast<const Texture2D>(material->MainTexture()));
      }
      const std::vector<Vector3>& vertices = mesh->Vertices();
      const std::vector<Vector2>& uvs = mesh->GetUVs(0);
      const std::vector<Color>& colours = mesh->Colors();
      // Tests for the shared mesh itself, not for any mesh of that shape. Vertex colours rule it
      // out, since DrawQuad takes a single tint.
      if (mesh == UI::Primitives::UnitQuad().Get() && vertices.size() == 4 && uvs.size() == 4 &&
          colours.empty()) {
        // The shared quad (bottom left, bottom right, top left, top right) goes as one quad.
        constexpr std::size_t c_Order[4] = {0, 1, 3, 2};
        Vector2 corners[4];
        Vector2 quadUvs[4];
        // The mesh lists its top left before its top right, while DrawQuad goes round the edge, so
        // the last two are exchanged.
        for (std::size_t i = 0; i < 4; ++i) {
          corners[i] = project(vertices[c_Order[i]]);
          quadUvs[i] = {uvs[c_Order[i]].x, 1.0f - uvs[c_Order[i]].y};
        }
        DrawQuad(corners, quadUvs, uploaded, tint);
        continue;
      }
      std::vector<SDL_Vertex> drawnVertices;
      drawnVertices.reserve(vertices.size());
      for (std::size_t i = 0; i < vertices.size(); ++i) {
        // The colour and UV lists may be shorter than the vertex list: a vertex past their end
        // gets the bare tint or the coordinate (0, 0).
        const Color colour = i < colours.size() ? Times(tint, colours[i]) : tint;
        const Vector2 uv = i < uvs.size() ? Vector2{uvs[i].x, 1.0f - uvs[i].y} : Vector2{};
        drawnVertices.push_back(Vertex(project(vertices[i]), ToSdl(colour), uv));
      }
      std::vector<int> triangles;
      const std::vector<int> all = mesh->Triangles();
      for (std::size_t i = 0; i + 2 < all.size(); i += 3) {
        // A triangle with an index outside the vertices is left out whole and the others are still
        // drawn; passed on, it would end the DrawTriangles loop early.
        const bool inside = std::all_of(
            all.begin() + static_cast<std::ptrdiff_t>(i), all.begin() + static_cast<std::ptrdiff_t>(i + 3),
            [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < vertices.size(); });
        if (inside)
          triangles.insert(triangles.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                           all.begin() + static_cast<std::ptrdiff_t>(i + 3));
      }
      if (!triangles.empty())
        DrawTriangles(uploaded, drawnVertices.data(), static_cast<int>(drawnVertices.size()),
                      triangles.data(), static_cast<int>(triangles.size()));
    }
  }
}

// --- The interface --------------------------------------------------------------------------------------

void WindowRasterizer::DrawCanvas(const UI::Canvas& canvas) {
  // Viewport ids are gathered afresh for each canvas while its tree is walked.
  m_Viewports.clear();
  if (const GameObject* object = canvas.GameObject().Get()) DrawInterfaceObject(*object);
}

// Draws an object and then its children, so children lie over their parent and later siblings over
// earlier ones. The clip it pushes covers the whole subtree and is popped before returning, which
// keeps m_Clips in step with the recursion.
void WindowRasterizer::DrawInterfaceObject(const GameObject& object) {
  // Returning here leaves out the children as well, as does the disabled nested canvas below.
  if (!object.ActiveSelf()) return;
  if (const Ref<UI::Canvas> canvas = object.GetScript<UI::Canvas>(); canvas && !canvas->Enabled()) return;
  // Recorded before the clip test, because a scroll rect without a viewport clips at its own
  // object. A viewport further down the tree is found by its id when the walk gets there.
  for (const Ref<UI::ScrollRect>& scroll : object.GetScripts<UI::ScrollRect>()) {
    if (!scroll->Enabled()) continue;
    const GameObject* viewport = scroll->Viewport().Get();
    m_Viewports.push_back(viewport != nullptr ? viewport->Id() : object.Id());
  }
  bool clipped = false;
  if (std::find(m_Viewports.begin(), m_Viewports.end(), object.Id()) != m_Viewports.end()) {
    if (const Ref<UI::RectTransform> rect = UI::RectTransform::Of(object)) {
      const Rect screen = rect->ScreenRect();
      // The output rectangle is measured from its top, which is the screen rectangle's YMax.
      const Vector2 topLeft = ToOutput(Vector2{screen.x, screen.YMax()});
      Rect output{topLeft.x, topLeft.y, screen.width * m_Scale.x, screen.height * m_Scale.y};
      // An inner viewport shows only what the outer one also shows.
      if (!m_Clips.empty()) output = Intersect(output, m_Clips.back());
      m_Clips.push_back(output);
      // SetClip copies the values at once; the pointer must not be kept, since a later push can
      // move the stack's elements.
      SetClip(&m_Clips.back());
      clipped = true;
    }
  }
  // With an empty clip nothing below could be seen, so graphics and children are both skipped.
  if (!clipped || (m_Clips.back().width > 0.0f && m_Clips.back().height > 0.0f)) {
    // Images, texts and rich texts are drawn; a graphic of another kind draws nothing itself.
    for (const Ref<UI::Graphic>& graphic : object.GetScripts<UI::Graphic>()) {
      const UI::Graphic* drawn = graphic.Get();
      if (drawn == nullptr || !drawn->Enabled()) continue;
      const Ref<UI::RectTransform> rect = drawn->GetRectTransform();
      if (!rect) continue;
      if (const auto* image = dynamic_cast<const UI::Image*>(drawn))
        DrawImage(*image, rect->ScreenRect());
      else if (const auto* text = dynamic_cast<const UI::Text*>(drawn))
        DrawText(*text, rect->ScreenRect());
      else if (const auto* rich = dynamic_cast<const UI::RichText*>(drawn))
        DrawRichText(*rich);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
      if (const GameObject* child = object.Child(i).Get()) DrawInterfaceObject(*child);
  }
  // Puts the enclosing clip back, or none, before the walk goes on to the siblings.
  if (clipped) {
    m_Clips.pop_back();
    SetClip(m_Clips.empty() ? nullptr : &m_Clips.back());
  }
}

void WindowRasterizer::DrawImage(const UI::Image& image, const Rect& screen) {
  const Color& colour = image.GetColor();
  // Written as a negation so that an alpha of NaN is skipped together with 0.
  if (!(colour.a > 0.0f)) return;
  // The lower left corner. With the negative height below, the unit square's upward y climbs the
  // output from there.
  const Vector2 origin = ToOutput(Vector2{screen.x, screen.y});
  const Vector2 size{screen.width * m_Scale.x, -screen.height * m_Scale.y};  // output y runs down
  const std::shared_ptr<const UI::Sprite>& sprite = image.GetSprite();
  SDL_Texture* uploaded = nullptr;
  if (sprite) {
    const std::shared_ptr<const Texture2D> texture = sprite->Texture();
    uploaded = m_Textures.Get(texture);
  }
  // Sliced and tiled images are drawn as simple ones. The engine's image has no fill method: a filled
  // image fills from its left edge, as the game's bars do.
  const float amount = image.Type() == UI::Image::EType::Filled ? image.FillAmount() : 1.0f;
  DrawFill(EFillMethod::Horizontal, amount, origin, size, uploaded, colour);
  // The placeholder takes the whole rectangle, even if the fill covered only part of it. It keeps
  // the colour of the sprite's name and takes only the alpha from the image.
  if (sprite && uploaded == nullptr) {
    const Vector2 corners[4] = {origin,
                                {origin.x + size.x, origin.y},
                                {origin.x + size.x, origin.y + size.y},
                                {origin.x, origin.y + size.y}};
    DrawPlaceholder(corners, sprite->Name(), {1.0f, 1.0f, 1.0f, colour.a});
  }
}

void WindowRasterizer::DrawFill(EFillMethod method, float amount, const Vector2& origin, const Vector2& size,
                                SDL_Texture* texture, const Color& colour) {
  const std::vector<Vector2> unit = FillTriangles(method, amount);
  if (unit.empty()) return;
  // Maps a point of the unit square onto the image: (0, 0) is the origin and (1, 1) the opposite
  // corner.
  const auto at = [&](const Vector2& point) {
    return Vector2{origin.x + point.x * size.x, origin.y + point.y * size.y};
  };
  if (method != EFillMethod::Radial360) {
    // A rectangle from the lower left corner: its far corner is the triangles' largest point.
    Vector2 far{0.0f, 0.0f};
    // A horizontal fill of 0.25 gives (0.25, 1), so u runs from 0 to 0.25: the texture is cut off
    // there, not squeezed into the narrower box.
    for (const Vector2& point : unit)
      far = {std::max(far.x, point.x), std::max(far.y, point.y)};
    const Vector2 corners[4] = {at({0.0f, 0.0f}), at({far.x, 0.0f}), at(far), at({0.0f, far.y})};
    const Vector2 uvs[4] = {{0.0f, 1.0f}, {far.x, 1.0f}, {far.x, 1.0f - far.y}, {0.0f, 1.0f - far.y}};
    DrawQuad(corners, uvs, texture, colour);
    return;
  }
  const SDL_Color tint = ToSdl(colour);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(unit.size());
  // The same unit point gives both position and texture coordinate, so the wedge uncovers the
  // picture without distorting it.
  for (const Vector2& point : unit)
    vertices.push_back(Vertex(at(point), tint, {point.x, 1.0f - point.y}));
  DrawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void WindowRasterizer::DrawText(const UI::Text& text, const Rect& screen) {
  const Color& colour = text.GetColor();
  if (!(colour.a > 0.0f) || text.GetText().empty()) return;
  const Ref<UI::RectTransform> rect = text.GetRectTransform();
  // The text grows with its transform's vertical scale and with the output; without a transform
  // only the output counts.
  const float scale = (rect ? rect->Frame().Scale.y : 1.0f) * m_Scale.y;
  const float size = text.Style().Size * scale;
  const float lineHeight = m_Fonts.LineHeight(text.Style().Font, size);
  Vector2 at = ToOutput(Vector2{screen.x, screen.YMax()});
  const std::string& all = text.GetText();
  std::size_t begin = 0;
  // With `<=` a text ending in a newline still gets its empty last line: for "a\n" the second
  // round starts at 2, the text's length, and the next start, 3, ends the loop.
  while (begin <= all.size()) {
    // When no newline is left, find gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(all.find('\n', begin), all.size());
    DrawLine(std::string_view(all).substr(begin, end - begin), text.Style().Font, size, at, colour);
    at.y += lineHeight;
    begin = end + 1;
  }
}

void WindowRasterizer::DrawRichText(const UI::RichText& text) {
  const Color& colour = text.GetColor();
  const Ref<UI::RectTransform> transform = text.GetRectTransform();
  if (!(colour.a > 0.0f) || !transform || text.VisibleText().empty()) return;
  const Rect rect = transform->GetRect();
  const float scale = transform->Frame().Scale.y * m_Scale.y;
  const RichTextMarkup& markup = text.Markup();
  // Lines are broken in the text's own units and scaled only when drawn, so resizing the window
  // does not by itself move the breaks.
  const RichTextLayout layout = markup.Layout(text.Style(), rect.width);
  const std::string& visible = markup.VisibleText();
  for (const RichTextLine& line : layout.Lines) {
    for (std::size_t p = line.FirstPiece; p < line.FirstPiece + line.PieceCount && p < layout.Pieces.size();
         ++p) {
      const RichTextPiece& piece = layout.Pieces[p];
      // Skips an empty piece and one whose run or end lies outside the markup, before either is
      // used as an index.
      if (piece.Run >= markup.Runs().size() || piece.End > visible.size() || piece.Begin >= piece.End)
        continue;
      const RichTextStyle& style = markup.Runs()[piece.Run].Style;
      Color shown = style.Colour.value_or(colour);
      // A run's own colour still fades with the text: 0.8 on a text of 0.5 gives 0.4. The text's
      // own colour already holds that alpha, so it is multiplied by 1.
      shown.a *= style.Colour ? colour.a : 1.0f;
      std::string font = text.Style().Font;
      // The font file is chosen by finding "Bold" in the name, so adding the word is enough to
      // switch to it.
      if (style.Bold && font.find("Bold") == std::string::npos) font += "Bold";
      const float size = style.Size.value_or(text.Style().Size);
      // Top is measured downwards from the rectangle's upper edge, hence the subtraction from
      // YMax.
      const Vector2 topLeft = transform->LocalToScreenPoint({rect.x + piece.X, rect.YMax() - line.Top});
      DrawLine(std::string_view(visible).substr(piece.Begin, piece.End - piece.Begin), font, size * scale,
               ToOutput(topLeft), shown);
    }
  }
}

// --- Drawing --------------------------------------------------------------------------------------------

void WindowRasterizer::DrawQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], SDL_Texture* texture,
                                const Color& tint) {
  const SDL_Color colour = ToSdl(tint);
  // Tested after rounding to a byte, so an alpha too small to show, such as 0.001, is skipped too.
  if (colour.a == 0) return;
  // An upright rectangle is copied (with its flips and the part of the texture its UVs name): exact and
  // quick on every renderer; anything else goes as two triangles.
  const bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                       corners[0].x == corners[3].x && corners[1].x == corners[2].x;
  // The corners are compared exactly; a rectangle that misses by a rounding error is still drawn,
  // through the triangles below.
  if (upright) {
    // The corners may run in either direction, so the smaller coordinate and the absolute
    // difference give a box of positive size.
    const SDL_FRect to{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                       std::fabs(corners[1].x - corners[0].x), std::fabs(corners[3].y - corners[0].y)};
    if (texture == nullptr) {
      SDL_SetRenderDrawColor(m_Renderer, colour.r, colour.g, colour.b, colour.a);
      SDL_RenderFillRectF(m_Renderer, &to);
      return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const auto pixel = [](float fraction, int size) {
      return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    const int x0 = pixel(std::min(uvs[0].x, uvs[1].x), width),
              x1 = pixel(std::max(uvs[0].x, uvs[1].x), width);
    const int y0 = pixel(std::min(uvs[0].y, uvs[3].y), height),
              y1 = pixel(std::max(uvs[0].y, uvs[3].y), height);
    // At least one texel is copied: u from 0 to 0.001 on a texture 64 wide rounds to a width of 0
    // and is raised to 1.
    const SDL_Rect from{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    // The texture runs right and down; a side whose UVs run against the output's direction is flipped.
    int flip = SDL_FLIP_NONE;
    // A sprite with FlipX has corners running right but u going from 1 to 0, so the directions
    // differ and the copy is mirrored.
    if ((corners[1].x > corners[0].x) != (uvs[1].x > uvs[0].x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((corners[3].y > corners[0].y) != (uvs[3].y > uvs[0].y)) flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    SDL_RenderCopyExF(m_Renderer, texture, &from, &to, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  const SDL_Vertex vertices[4] = {Vertex(corners[0], colour, uvs[0]), Vertex(corners[1], colour, uvs[1]),
                                  Vertex(corners[2], colour, uvs[2]), Vertex(corners[3], colour, uvs[3])};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static constexpr int c_Indices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, vertices, 4, c_Indices, 6);
}

void WindowRasterizer::DrawPlaceholder(const Vector2 (&corners)[4], std::string_view name,
                                       const Color& tint) {
  const Color own = Times(NameColour(name), tint);
  const Vector2 none[4] = {};
  // A quarter of the alpha for the inside, so the outline and the name stand out. The UVs are not
  // read, as there is no texture.
  DrawQuad(corners, none, nullptr, {own.r, own.g, own.b, own.a * 0.25f});
  // The box around all four corners, so a turned shape still gets an upright label in its middle.
  float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Vector2& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  const SDL_Color line = ToSdl(own);
  // Set after DrawQuad, which may have changed the draw colour for its own fill.
  SDL_SetRenderDrawColor(m_Renderer, line.r, line.g, line.b, line.a);
  if (corners[0].y == corners[1].y && corners[0].x == corners[3].x) {
    // Upright: the outline on the box's own edge pixels.
    const SDL_FRect box{left, top, right - left, bottom - top};
    SDL_RenderDrawRectF(m_Renderer, &box);
  } else {
    // The first corner is repeated at the end to close the outline.
    const SDL_FPoint outline[5] = {{corners[0].x, corners[0].y},
                                   {corners[1].x, corners[1].y},
                                   {corners[2].x, corners[2].y},
                                   {corners[3].x, corners[3].y},
                                   {corners[0].x, corners[0].y}};
    SDL_RenderDrawLinesF(m_Renderer, outline, 5);
  }
  // The name in the middle, at most a third of the box high.
  const float size = std::min(c_LabelSize * m_Scale.y, (bottom - top) / 3.0f);
  // Below 4 pixels the name is left out: a box 9 high allows a size of 3 and gets none, while one
  // 30 high allows up to 10.
  if (name.empty() || size < 4.0f) return;
  // Fetched here for its size, to centre it; DrawLine then asks for the same name, font and size.
  const WindowTextures::Line label = m_Textures.GetLine(m_Fonts, name, "", size);
  DrawLine(name, "", size,
           {(left + right - static_cast<float>(label.Width)) * 0.5f,
            (top + bottom - static_cast<float>(label.Height)) * 0.5f},
           own);
}

void WindowRasterizer::DrawLine(std::string_view text, std::string_view font, float size,
                                const Vector2& topLeft, const Color& colour) {
  const SDL_Color tint = ToSdl(colour);
  if (tint.a == 0) return;
  const WindowTextures::Line line = m_Textures.GetLine(m_Fonts, text, font, size);
  if (line.Texture == nullptr) return;
  // The line's texture is white, so modulation gives it its colour. It is set at every draw
  // because the next use may want another tint.
  SDL_SetTextureColorMod(line.Texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(line.Texture, tint.a);
  // Whole-pixel corners and the line's own size keep the glyphs from being resampled and blurred.
  const SDL_FRect to{std::round(topLeft.x), std::round(topLeft.y), static_cast<float>(line.Width),
                     static_cast<float>(line.Height)};
  SDL_RenderCopyF(m_Renderer, line.Texture, nullptr, &to);
}

// Takes output pixels, with null for the whole output. Position and size are rounded separately: x
// = 10.4 and width 20.4 give 10 and 20.
void WindowRasterizer::SetClip(const Rect* output) {
  if (output == nullptr) {
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    return;
  }
  const SDL_Rect clip{static_cast<int>(std::lround(output->x)), static_cast<int>(std::lround(output->y)),
                      static_cast<int>(std::lround(output->width)),
                      static_cast<int>(std::lround(output->height))};
  SDL_RenderSetClipRect(m_Renderer, &clip);
}

}  // namespace Platform::Window
