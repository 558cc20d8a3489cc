#pragma once
// Texture2D: a picture kept in memory as 32-bit colours, with pixel access.
//
// Invariants:
// - Width() x Height() pixels, each dimension in [0, c_MaxSize]. A new texture is transparent black
//   (every byte 0).
// - Pixel (x, y) counts from the bottom-left corner, x to the right and y up, as screen points do. The
//   pixel arrays are row by row from the bottom row up: pixel (x, y) is element y * Width() + x.
// Ownership: copyable; a copy owns its own pixels. GetPixels32() views the texture's own storage, valid
// while the texture lives.
// Failures: a dimension outside [0, c_MaxSize] makes the texture 0 x 0, with an error line; SetPixels32
// refuses a wrong count with an error line and changes nothing. Outside coordinates are no error:
// GetPixel clamps them to the edge and SetPixel refuses them silently (false), so drawing past an edge
// simply clips.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/resources/Resources.h"

namespace Platform {

class Texture2D : public Resource {
 public:
  static constexpr int c_MaxSize = 16384;

  Texture2D(int width, int height, std::string name = {});

  int Width() const noexcept { return m_Width; }
  int Height() const noexcept { return m_Height; }

  // --- Single pixels ----------------------------------------------------------------------------------
  // Coordinates outside the texture are clamped to the nearest edge pixel (as a sampler that clamps
  // does); a texture without pixels gives transparent black.
  Color32 GetPixel(int x, int y) const noexcept;
  // Coordinates outside the texture write nothing and answer false, without a log line.
  bool SetPixel(int x, int y, const Color32& color) noexcept;

  // --- The whole picture ------------------------------------------------------------------------------
  std::span<const Color32> GetPixels32() const noexcept { return m_Pixels; }
  // Exactly Width() * Height() colours, in the pixel order above.
  bool SetPixels32(std::span<const Color32> pixels);

 private:
  int m_Width = 0;
  int m_Height = 0;
  std::vector<Color32> m_Pixels;
};

}  // namespace Platform
