#pragma once
// Tex: CPU-side texture operations: a camera screenshot turned to the device's orientation, blending
// two textures with a pair of blend factors, grey-scale conversion, and resizing with three samplings.
// Invariants: pixels are read as float colours row by row from the texture's first (bottom) row;
// results are new textures without mipmaps, their colours stored clamped to 8 bits (so a blend sum
// above 1 is stored as 1).
// Ownership: static; results are the caller's. Main thread only.
// Failures: Screenshot without a camera and Resize of a texture without pixels write a red Error line
// and do nothing (Screenshot returns nothing; the reference is unchanged).

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/device/Input.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/resources/Texture2D.h"

namespace RQTools {

class Tex {
 public:
  using TexturePtr = std::shared_ptr<Platform::Texture2D>;
  using Color = Platform::Color;

  enum class EBlendFactor {
    Zero = 0,
    One = 1,
    SrcColor = 2,
    InvSrcColor = 3,
    SrcAlpha = 4,
    InvSrcAlpha = 5,
    DestAlpha = 6,
    InvDestAlpha = 7,
    DestColor = 8,
    InvDestColor = 9,
    SrcAlphaSat = 10,
  };
  enum class EInterpolation { None = 0, Lineare = 1, Bilineare = 2 };
  using ColorInterpolation = std::function<Color(float x, float y, int width, int height, std::span<const Color> colors)>;

  static const Color s_Zero;
  static const Color s_One;
  static const Color s_Padding;

  // Leaves the cameras' enabled flags, the camera's target and the active render target as they were.
  static TexturePtr Screenshot(const Platform::Ref<Platform::Camera>& camera, Platform::EDeviceOrientation orientation);

  // Both textures centred on a canvas of the larger width and the larger height (offsets rounded
  // down), transparent white (s_Padding) around them; src x F(srcFactor) + dst x F(dstFactor) per pixel.
  static TexturePtr BlendTextures(const TexturePtr& src, const TexturePtr& dst);
  static TexturePtr BlendTextures(const TexturePtr& src, const TexturePtr& dst, EBlendFactor srcFactor,
                                  EBlendFactor dstFactor);

  static void ConvertToGreyScale(Platform::Texture2D& texture);
  static void ConvertToGreyScale(std::vector<Color>& colors);

  static void Resize(TexturePtr& texture, int width, int height, EInterpolation mode, Platform::ETextureFormat format);
  static void Resize(TexturePtr& texture, int width, int height, EInterpolation mode);
  static void Resize(TexturePtr& texture, float fact, EInterpolation mode, Platform::ETextureFormat format);
  static void Resize(TexturePtr& texture, float fact, EInterpolation mode);
  static void Resize(TexturePtr& texture, float widthFact, float heightFact, EInterpolation mode,
                     Platform::ETextureFormat format);
  static void Resize(TexturePtr& texture, float widthFact, float heightFact, EInterpolation mode);

  // The factor's multiplier of `input` (all four channels) for source s and destination d.
  static Color ProcessColor(const Color& input, const Color& src, const Color& dst, EBlendFactor factor);
  // The texture centred on a width x height canvas of `padding` (all padding without a texture).
  static std::vector<Color> GetPixels(const Platform::Texture2D* texture, int width, int height, const Color& padding);
  // The blended colours of two canvases of the same size.
  static std::vector<Color> Blend(std::span<const Color> src, std::span<const Color> dst, EBlendFactor srcFactor,
                                  EBlendFactor dstFactor);

 private:
  static Color WithoutInterpolation(float x, float y, int width, int height, std::span<const Color> colors);
  static Color LineareInterpolation(float x, float y, int width, int height, std::span<const Color> colors);
  static Color BilineareInterpolation(float x, float y, int width, int height, std::span<const Color> colors);
};

}  // namespace RQTools
