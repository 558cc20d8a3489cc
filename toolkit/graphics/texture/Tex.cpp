/*
 * Works on texture pixels in main memory: captures a camera's view, blends, turns to grey and
 * resizes. Blending lays both textures on canvases of equal size with GetPixels, and Blend then
 * adds the two weighted colours that ProcessColor gives for each pixel. The Resize overloads all
 * end in the one that takes pixel sizes and a format, which maps each target pixel back to a
 * source position and samples there. Screenshot borrows shared camera and render-target state, so
 * what it changes has to be put back before it returns.
 */
#include "toolkit/graphics/texture/Tex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/device/Screen.h"
#include "platform/resources/RenderTexture.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/math/Matht.h"

namespace RQTools {

using Platform::ETextureFormat;
using Platform::RenderTexture;
using Platform::Texture2D;

const Tex::Color Tex::s_Zero{0.0f, 0.0f, 0.0f, 0.0f};
const Tex::Color Tex::s_One{1.0f, 1.0f, 1.0f, 1.0f};
// White with alpha 0: under the default factors source padding adds nothing, so the destination
// shows through unchanged.
const Tex::Color Tex::s_Padding{1.0f, 1.0f, 1.0f, 0.0f};

namespace {

// These helpers treat alpha like the other channels and do not clamp, so a sum may pass 1 until it
// is stored in a texture.
Tex::Color Mul(const Tex::Color& a, const Tex::Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Tex::Color Scale(const Tex::Color& a, float f) { return {a.r * f, a.g * f, a.b * f, a.a * f}; }
Tex::Color Add(const Tex::Color& a, const Tex::Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Tex::Color Inv(const Tex::Color& a) { return {1 - a.r, 1 - a.g, 1 - a.b, 1 - a.a}; }

}  // namespace

// --- Screenshot -----------------------------------------------------------------------------------------

Tex::TexturePtr Tex::Screenshot(const Platform::Ref<Platform::Camera>& camera, Platform::EDeviceOrientation orientation) {
  if (!EngineExtensions::IsValid(camera, "camera")) return nullptr;
  const int w = Platform::Screen::Width();
  const int h = Platform::Screen::Height();
  // Target, active texture and enabled flag are read before anything changes, as the end of the
  // method restores them.
  const auto formerTarget = camera->TargetTexture();
  const auto formerActive = RenderTexture::Active();
  const bool formerEnabled = camera->Enabled();
  auto target = std::make_shared<RenderTexture>(w, h, 24);

  const auto cameras = Platform::Camera::AllCameras();
  // The list may hold the camera itself, so it is switched on again only after this loop.
  for (const auto& other : cameras) other->SetEnabled(false);
  camera->SetEnabled(true);
  camera->SetTargetTexture(target);
  camera->Render();
  // ReadPixels is given no source, so the target has to be made active before it runs.
  RenderTexture::SetActive(target);

  Texture2D capture(w, h, ETextureFormat::RGB24, false);
  capture.ReadPixels(Platform::Rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
  capture.Apply();

  TexturePtr result;
  const auto P = [&](int i, int j) { return capture.GetPixel(i, j); };
  using O = Platform::EDeviceOrientation;
  // Pixel (0, 0) of a 4 x 3 capture stays put for Portrait, goes to (3, 2) upside down, to (0, 3)
  // for LandscapeLeft and to (2, 0) for any other value. The last two are quarter turns, clockwise
  // and anticlockwise, so their results are h wide and w high.
  if (orientation == O::Portrait) {
    result = std::make_shared<Texture2D>(capture);
  } else if (orientation == O::PortraitUpsideDown) {
    result = std::make_shared<Texture2D>(w, h, ETextureFormat::RGB24, false);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) result->SetPixel(w - 1 - i, h - 1 - j, P(i, j));
  } else if (orientation == O::LandscapeLeft) {
    result = std::make_shared<Texture2D>(h, w, ETextureFormat::RGB24, false);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) result->SetPixel(j, w - 1 - i, P(i, j));
  } else {
    result = std::make_shared<Texture2D>(h, w, ETextureFormat::RGB24, false);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) result->SetPixel(h - 1 - j, i, P(i, j));
  }

  camera->SetEnabled(false);
  for (const auto& other : cameras) {
    if (other) other->SetEnabled(true);
  }
  // Comes after the loop, which may just have switched this camera on, so that its former flag has
  // the last word.
  if (camera) {
    camera->SetEnabled(formerEnabled);
    camera->SetTargetTexture(formerTarget);
  }
  RenderTexture::SetActive(formerActive);
  // Released only once neither the camera nor the active slot uses it.
  target->Release();
  return result;
}

// --- Blending -------------------------------------------------------------------------------------------

Tex::Color Tex::ProcessColor(const Color& input, const Color& src, const Color& dst, EBlendFactor factor) {
  switch (factor) {
    case EBlendFactor::Zero:
      return s_Zero;
    case EBlendFactor::One:
      return input;
    case EBlendFactor::SrcColor:
      return Mul(input, src);
    case EBlendFactor::InvSrcColor:
      return Mul(input, Inv(src));
    case EBlendFactor::SrcAlpha:
      return Scale(input, src.a);
    case EBlendFactor::InvSrcAlpha:
      return Scale(input, 1 - src.a);
    case EBlendFactor::DestAlpha:
      return Scale(input, dst.a);
    case EBlendFactor::InvDestAlpha:
      return Scale(input, 1 - dst.a);
    case EBlendFactor::DestColor:
      return Mul(input, dst);
    case EBlendFactor::InvDestColor:
      return Mul(input, Inv(dst));
    case EBlendFactor::SrcAlphaSat: {
      // With a source alpha of 0.75 and a destination alpha of 0.5, f is 0.5: colour is halved,
      // while alpha keeps a multiplier of 1.
      const float f = std::min(src.a, 1 - dst.a);
      return Mul(input, Color{f, f, f, 1.0f});
    }
  }
  // Reached only by a value outside the enumeration, which then acts like One.
  return input;
}

std::vector<Tex::Color> Tex::GetPixels(const Texture2D* texture, int width, int height, const Color& padding) {
  std::vector<Color> canvas(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)),
                            padding);
  if (!texture) return canvas;
  // A texture 2 wide on a canvas 5 wide gets ox = 1, leaving one column free on the left and two
  // on the right. A texture larger than the canvas gets a negative offset, and the bounds check
  // below crops it on both sides.
  const int ox = (width - texture->Width()) / 2;
  const int oy = (height - texture->Height()) / 2;
  const auto pixels = texture->GetPixels();
  for (int j = 0; j < texture->Height(); ++j)
    for (int i = 0; i < texture->Width(); ++i) {
      const int x = ox + i;
      const int y = oy + j;
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      canvas[static_cast<std::size_t>(y * width + x)] = pixels[static_cast<std::size_t>(j * texture->Width() + i)];
    }
  return canvas;
}

std::vector<Tex::Color> Tex::Blend(std::span<const Color> src, std::span<const Color> dst, EBlendFactor srcFactor,
                                   EBlendFactor dstFactor) {
  // Spans of different lengths are blended up to the shorter one. Both factors see the unblended
  // colours: with SrcAlpha and InvSrcAlpha, (1, 0, 0, 0.5) over (0, 0, 1, 1) gives (0.5, 0, 0.5,
  // 0.75), the alpha being 0.25 + 0.5.
  std::vector<Color> out(std::min(src.size(), dst.size()));
  for (std::size_t k = 0; k < out.size(); ++k)
    out[k] = Add(ProcessColor(src[k], src[k], dst[k], srcFactor), ProcessColor(dst[k], src[k], dst[k], dstFactor));
  return out;
}

Tex::TexturePtr Tex::BlendTextures(const TexturePtr& src, const TexturePtr& dst) {
  return BlendTextures(src, dst, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha);
}

Tex::TexturePtr Tex::BlendTextures(const TexturePtr& src, const TexturePtr& dst, EBlendFactor srcFactor,
                                   EBlendFactor dstFactor) {
  // With one texture missing the other is handed back itself, not a copy, so changing the result
  // changes the input.
  if (!src) return dst;
  if (!dst) return src;
  const int w = std::max(src->Width(), dst->Width());
  const int h = std::max(src->Height(), dst->Height());
  // Where only the source covers the canvas it mixes with white padding: by default (0, 0, 0, 0.5)
  // becomes (0.5, 0.5, 0.5, 0.25).
  const auto colors = Blend(GetPixels(src.get(), w, h, s_Padding), GetPixels(dst.get(), w, h, s_Padding), srcFactor, dstFactor);
  auto result = std::make_shared<Texture2D>(w, h, ETextureFormat::ARGB32, false);
  result->SetPixels(colors);
  result->Apply(false);
  return result;
}

// --- Grey scale -----------------------------------------------------------------------------------------

void Tex::ConvertToGreyScale(std::vector<Color>& colors) {
  for (Color& c : colors) c = Matht::ConvertToGreyScale(c);
}

// Changes the given texture in place rather than making a new one.
void Tex::ConvertToGreyScale(Texture2D& texture) {
  auto colors = texture.GetPixels();
  ConvertToGreyScale(colors);
  texture.SetPixels(colors);
}

// --- Resizing -------------------------------------------------------------------------------------------

Tex::Color Tex::WithoutInterpolation(float x, float y, int width, int, std::span<const Color> colors) {
  // Takes the texel that contains the point. Like the other two samplers it needs 0 <= x < width
  // and 0 <= y < height, which Resize ensures; there is no bounds check here.
  const int a = static_cast<int>(std::floor(x));
  const int b = static_cast<int>(std::floor(y));
  return colors[static_cast<std::size_t>(a + width * b)];
}

Tex::Color Tex::LineareInterpolation(float x, float y, int width, int height, std::span<const Color> colors) {
  const int a = static_cast<int>(std::floor(x));
  const int b = static_cast<int>(std::floor(y));
  // Only the x fraction weighs the two texels, (a, b) and its diagonal neighbour: x = 1.25, y = 2
  // gives 0.75 of (1, 2) and 0.25 of (2, 3).
  const float fx = x - static_cast<float>(a);
  const int a1 = std::min(a + 1, width - 1);
  const int b1 = std::min(b + 1, height - 1);
  return Add(Scale(colors[static_cast<std::size_t>(a + width * b)], 1 - fx),
             Scale(colors[static_cast<std::size_t>(a1 + width * b1)], fx));
}

Tex::Color Tex::BilineareInterpolation(float x, float y, int width, int height, std::span<const Color> colors) {
  const int a = static_cast<int>(std::floor(x));
  const int b = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(a);
  const float fy = y - static_cast<float>(b);
  // On the last column or row the neighbour is the edge texel itself, which keeps the index in
  // range. The four weights sum to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375 and 0.125.
  const int a1 = std::min(a + 1, width - 1);
  const int b1 = std::min(b + 1, height - 1);
  const auto P = [&](int c, int r) { return colors[static_cast<std::size_t>(c + width * r)]; };
  return Add(Add(Scale(P(a, b), (1 - fx) * (1 - fy)), Scale(P(a1, b), fx * (1 - fy))),
             Add(Scale(P(a, b1), (1 - fx) * fy), Scale(P(a1, b1), fx * fy)));
}

void Tex::Resize(TexturePtr& texture, int width, int height, EInterpolation mode, ETextureFormat format) {
  if (!texture || texture->Width() == 0 || texture->Height() == 0) {
    RQLog::LogRed(LogCategory::c_Error, "Tex.Resize - the texture has no pixels");
    return;
  }
  // An unchanged size leaves the texture as it is, its format included.
  if (width == texture->Width() && height == texture->Height()) return;
  const int w = texture->Width();
  const int h = texture->Height();
  const auto source = texture->GetPixels();
  auto result = std::make_shared<Texture2D>(std::max(width, 0), std::max(height, 0), format, false);
  std::vector<Color> colors;
  colors.reserve(static_cast<std::size_t>(result->Width()) * static_cast<std::size_t>(result->Height()));
  // Source pixels per target pixel: 4 wide to 8 gives 0.5, so column 7 samples x = 3.5. The lower
  // bound of 1 avoids dividing by zero when a size of 0 is asked for.
  const float sx = static_cast<float>(w) / static_cast<float>(std::max(width, 1));
  const float sy = static_cast<float>(h) / static_cast<float>(std::max(height, 1));
  for (int j = 0; j < result->Height(); ++j)
    for (int i = 0; i < result->Width(); ++i) {
      // Kept below the source size whatever the float rounding.
      const float x = std::min(sx * static_cast<float>(i), std::nextafter(static_cast<float>(w), 0.0f));
      const float y = std::min(sy * static_cast<float>(j), std::nextafter(static_cast<float>(h), 0.0f));
      switch (mode) {
        case EInterpolation::Lineare:
          colors.push_back(LineareInterpolation(x, y, w, h, source));
          break;
        case EInterpolation::Bilineare:
          colors.push_back(BilineareInterpolation(x, y, w, h, source));
          break;
        default:
          colors.push_back(WithoutInterpolation(x, y, w, h, source));
          break;
      }
    }
  result->SetPixels(colors);
  result->Apply();
  // Only the caller's pointer moves to the new texture; other holders keep the old one at its old
  // size.
  texture = std::move(result);
}

void Tex::Resize(TexturePtr& texture, int width, int height, EInterpolation mode) {
  // The null check only protects the Format call; the overload called here reports the missing
  // texture.
  Resize(texture, width, height, mode, texture ? texture->Format() : ETextureFormat::ARGB32);
}

void Tex::Resize(TexturePtr& texture, float fact, EInterpolation mode, ETextureFormat format) {
  Resize(texture, fact, fact, mode, format);
}

void Tex::Resize(TexturePtr& texture, float fact, EInterpolation mode) {
  Resize(texture, fact, fact, mode, texture ? texture->Format() : ETextureFormat::ARGB32);
}

// Argument types choose between factors and pixels: 2.0f, 2.0f doubles the texture, while 2, 2
// makes it 2 x 2 pixels.
void Tex::Resize(TexturePtr& texture, float widthFact, float heightFact, EInterpolation mode, ETextureFormat format) {
  const int w = texture ? texture->Width() : 0;
  const int h = texture ? texture->Height() : 0;
  // Rounds down, so 5 pixels at 0.5 become 2, and 1 pixel at 0.5 becomes 0, a texture without
  // pixels. A null texture arrives as 0 x 0 and is reported by the pixel overload.
  Resize(texture, static_cast<int>(std::floor(static_cast<float>(w) * widthFact)),
         static_cast<int>(std::floor(static_cast<float>(h) * heightFact)), mode, format);
}

void Tex::Resize(TexturePtr& texture, float widthFact, float heightFact, EInterpolation mode) {
  Resize(texture, widthFact, heightFact, mode, texture ? texture->Format() : ETextureFormat::ARGB32);
}

}  // namespace RQTools
