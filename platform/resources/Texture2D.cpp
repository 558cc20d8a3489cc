#include "platform/resources/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/device/Console.h"

namespace Platform {

namespace {

bool IsValidSize(int size) noexcept {
  return size >= 0 && size <= Texture2D::c_MaxSize;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name) : Resource(std::move(name)) {
  if (!IsValidSize(width) || !IsValidSize(height)) {
    Console::Write(ELogLevel::Error, "Texture2D: " + std::to_string(width) + " x " + std::to_string(height) +
                                         " is not a size in 0.." + std::to_string(c_MaxSize) +
                                         "; the texture is made 0 x 0");
    return;
  }
  m_Width = width;
  m_Height = height;
  // Both at most 2^14, so the product fits easily.
  m_Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
}

Color32 Texture2D::GetPixel(int x, int y) const noexcept {
  if (m_Pixels.empty()) return {};
  const int column = std::clamp(x, 0, m_Width - 1);
  const int row = std::clamp(y, 0, m_Height - 1);
  return m_Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Width) +
                  static_cast<std::size_t>(column)];
}

bool Texture2D::SetPixel(int x, int y, const Color32& color) noexcept {
  if (x < 0 || x >= m_Width || y < 0 || y >= m_Height) return false;
  m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)] =
      color;
  return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != m_Pixels.size()) {
    Console::Write(ELogLevel::Error, "Texture2D '" + Name() + "': SetPixels32 got " +
                                         std::to_string(pixels.size()) + " colours for " +
                                         std::to_string(m_Width) + " x " + std::to_string(m_Height) +
                                         " pixels; nothing changed");
    return false;
  }
  std::copy(pixels.begin(), pixels.end(), m_Pixels.begin());
  return true;
}

}  // namespace Platform
