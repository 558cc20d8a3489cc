#pragma once
// Texture: what every picture the engine holds shares: a name (as a resource), a size in pixels and the
// filter mode a sampler would use.
//
// Invariants: the size is set by the concrete texture (Texture2D, RenderTexture) and each side is in
// [0, c_MaxSize]. A new texture filters bilinearly.
// Ownership: copyable values. Main thread only.
// Failures: none here; the concrete textures say theirs.

#include <string>
#include <utility>

#include "platform/resources/Resources.h"

namespace Platform {

enum class EFilterMode { Point, Bilinear, Trilinear };

class Texture : public Resource {
 public:
  static constexpr int c_MaxSize = 16384;

  int Width() const noexcept { return m_Width; }
  int Height() const noexcept { return m_Height; }

  EFilterMode FilterMode() const noexcept { return m_FilterMode; }
  void SetFilterMode(EFilterMode mode) noexcept { m_FilterMode = mode; }

 protected:
  explicit Texture(std::string name = {}) : Resource(std::move(name)) {}
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;

  static bool IsValidSize(int size) noexcept { return size >= 0 && size <= c_MaxSize; }
  void SetSize(int width, int height) noexcept {
    m_Width = width;
    m_Height = height;
  }

 private:
  int m_Width = 0;
  int m_Height = 0;
  EFilterMode m_FilterMode = EFilterMode::Bilinear;
};

}  // namespace Platform
