#pragma once
// Texture2D: a picture kept in memory as 32-bit colours, with pixel access, its format, PNG encoding and
// decoding, and the packing of several textures into one.
//
// Invariants: Width() x Height() pixels, each dimension in [0, c_MaxSize], transparent black when new.
// Pixel (x, y) counts from the bottom-left corner, x right and y up, as screen points do; the pixel
// arrays run row by row from the bottom row up: pixel (x, y) is element y * Width() + x. The format says
// what a real device would keep; the pixels are 32-bit whatever it is. Float colours are stored clamped
// to 8 bits a channel (ToColor32), so a value above 1 reads back 1.
// Ownership: copyable; a copy owns its own pixels. GetPixels32() views the texture's own storage, valid
// while the texture lives.
// Failures: a dimension outside [0, c_MaxSize] makes the texture 0 x 0, with an error line. Outside
// coordinates are no error: drawing past an edge simply clips (single pixels, below).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/resources/Texture.h"

namespace Platform {

// RGB24 and DXT1 have no alpha: every read gives alpha 255, whatever was written. DXT1 and DXT5 are
// what Compress leaves; the pixels are kept as they are, so nothing is lost here.
enum class ETextureFormat { ARGB32, RGB24, RGBA32, DXT1, DXT5 };

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, std::string name = {});
  Texture2D(int width, int height, ETextureFormat format, bool mipChain, std::string name = {});

  ETextureFormat Format() const noexcept { return m_Format; }
  bool MipChain() const noexcept { return m_MipChain; }

  // --- Single pixels ----------------------------------------------------------------------------------
  // Coordinates outside the texture are clamped to the nearest edge pixel (as a sampler that clamps
  // does); a texture without pixels gives transparent black.
  Color32 GetPixel(int x, int y) const noexcept;
  Color GetPixelColor(int x, int y) const noexcept { return ToColor(GetPixel(x, y)); }
  // Coordinates outside the texture write nothing and answer false, without a log line.
  bool SetPixel(int x, int y, const Color32& color) noexcept;
  bool SetPixel(int x, int y, const Color& color) noexcept { return SetPixel(x, y, ToColor32(color)); }

  // --- The whole picture ------------------------------------------------------------------------------
  // The stored bytes (an RGB24 texture keeps what was written; read through GetPixel or GetPixels for
  // the alpha of 1).
  std::span<const Color32> GetPixels32() const noexcept { return m_Pixels; }
  // Exactly Width() * Height() colours, in the pixel order above; another count is refused with an
  // error line and changes nothing.
  bool SetPixels32(std::span<const Color32> pixels);
  std::vector<Color> GetPixels() const;
  bool SetPixels(std::span<const Color> pixels);

  // Counts an upload (the device would copy the pixels to its memory here).
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false) noexcept;
  int AppliedCount() const noexcept { return m_AppliedCount; }

  // A compressed format: DXT5 when the format has alpha (ARGB32, RGBA32), else DXT1. The pixels stay.
  void Compress(bool highQuality) noexcept;

  // Copies the active render target's pixels of `source` (in its pixels, from the bottom left) to this
  // texture with the corner at (destX, destY), clipped to both. False when no target is active.
  bool ReadPixels(const Rect& source, int destX, int destY);

  // 8-bit RGBA (RGB for RGB24 and DXT1) PNG bytes, the top row first, as libpng writes them. Empty when
  // the texture has no pixels (PNG has no empty picture) or the encoder fails, with an error line.
  std::vector<std::uint8_t> EncodeToPNG() const;

  // A new ARGB32 texture named `name` from PNG bytes (any colour type and depth, made 8-bit RGBA by
  // libpng), or none with `fault` saying why: bytes that are not one whole PNG (a bad signature, a
  // damaged or cut-off chunk) or a side outside [1, c_MaxSize], refused before any pixel is read.
  // Logs nothing: the caller names the file.
  static std::shared_ptr<Texture2D> DecodePNG(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string& fault);

  // Places the textures into this texture, which becomes maxSize x maxSize (each side clamped to
  // [1, c_MaxSize]) and transparent black before the copy. Each texture gets a rectangle of its own
  // size with `padding` free pixels between any two and none beyond the edges; the answer is one
  // rectangle per texture, in input order, in fractions of the side. When they do not all fit (or a
  // texture is missing), the answer is empty and this texture is unchanged. Placed by RectPacker.h.
  std::vector<Rect> PackTextures(std::span<const std::shared_ptr<Texture2D>> textures, int padding,
                                 int maxSize);

 private:
  ETextureFormat m_Format = ETextureFormat::ARGB32;
  bool m_MipChain = true;
  int m_AppliedCount = 0;
  std::vector<Color32> m_Pixels;
};

}  // namespace Platform
