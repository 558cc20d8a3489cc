/*
 * Keeps a pixel array in memory, sized at construction but allocated by Create and given up by
 * Release. Pixel access tests whether the array is empty rather than the created flag. A single
 * static pointer holds the active target, and SetActive allocates the target's pixels before
 * storing it.
 */
#include "platform/resources/RenderTexture.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/device/Console.h"

namespace Platform {

namespace {

std::shared_ptr<RenderTexture>& ActiveTarget() {
  static std::shared_ptr<RenderTexture> active;
  return active;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, ETextureFormat format, std::string name)
    : Texture(std::move(name)), m_Format(format) {
  if (width < 1 || height < 1 || !IsValidSize(width) || !IsValidSize(height) || depthBits < 0) {
    Console::Write(ELogLevel::Error, "RenderTexture: " + std::to_string(width) + " x " + std::to_string(height) +
                                         " with " + std::to_string(depthBits) +
                                         " depth bits is not a target; it is made 0 x 0");
    return;
  }
  SetSize(width, height);
  m_Depth = depthBits;
}

bool RenderTexture::Create() {
  if (Width() == 0 || Height() == 0) return false;
  if (!m_Created) {
    m_Pixels.assign(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()), Color32{});
    m_Created = true;
  }
  return true;
}

void RenderTexture::Release() noexcept {
  m_Created = false;
  m_Pixels.clear();
  // clear() alone keeps the capacity; this asks for the memory to be given back.
  m_Pixels.shrink_to_fit();
}

Color32 RenderTexture::GetPixel(int x, int y) const noexcept {
  // Without pixels there is nothing to index, and a 0 x 0 target would give the clamps below an
  // upper bound of -1.
  if (m_Pixels.empty()) return {};
  const int column = std::clamp(x, 0, Width() - 1);
  const int row = std::clamp(y, 0, Height() - 1);
  // Rows lie one after another: in a target 4 wide, (9, 2) clamps to column 3 and reads index 2 *
  // 4 + 3 = 11.
  return m_Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(Width()) +
                  static_cast<std::size_t>(column)];
}

bool RenderTexture::SetPixel(int x, int y, const Color32& color) noexcept {
  // Unlike GetPixel, coordinates outside are refused, not clamped, so a stray write cannot change
  // an edge pixel.
  if (m_Pixels.empty() || x < 0 || x >= Width() || y < 0 || y >= Height()) return false;
  m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)] = color;
  return true;
}

void RenderTexture::Fill(const Color32& color) noexcept { std::fill(m_Pixels.begin(), m_Pixels.end(), color); }

std::shared_ptr<RenderTexture> RenderTexture::Active() { return ActiveTarget(); }

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
  if (target) target->Create();
  ActiveTarget() = std::move(target);
}

void RenderTexture::ResetActive() noexcept { ActiveTarget().reset(); }

}  // namespace Platform
