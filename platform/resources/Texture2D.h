#pragma once
// Texture2D: a picture kept in memory as 32-bit colours, with pixel access.
//
// Invariants:
// - Width() x Height() pixels, each dimension in [0, c_MaxSize]; a texture asked for with a dimension
//   outside that range is made 0 x 0, with an error line.
// - Pixel (x, y) counts from the bottom-left corner, x to the right and y up, as screen points do. The
//   pixel arrays are row by row from the bottom row up: pixel (x, y) is element y * Width() + x.
// - A new texture is transparent black (every byte 0).
// - GetPixel clamps coordinates outside the texture to the nearest edge pixel (as a sampler that
//   clamps does); a 0 x 0 texture gives transparent black. SetPixel refuses coordinates outside the
//   texture: it writes nothing and answers false, without a log line, so that drawing past an edge
//   simply clips.
// - SetPixels32 takes exactly Width() * Height() colours; any other count is refused with an error line
//   and changes nothing.
// Copyable: a copy owns its own pixels.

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
  Color32 GetPixel(int x, int y) const noexcept;
  bool SetPixel(int x, int y, const Color32& color) noexcept;

  // --- The whole picture ------------------------------------------------------------------------------
  std::span<const Color32> GetPixels32() const noexcept { return m_Pixels; }
  bool SetPixels32(std::span<const Color32> pixels);

 private:
  int m_Width = 0;
  int m_Height = 0;
  std::vector<Color32> m_Pixels;
};

}  // namespace Platform
