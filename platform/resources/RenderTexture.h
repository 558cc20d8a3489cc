#pragma once
// RenderTexture: an off-screen picture a camera draws into, and the active render target that
// Texture2D::ReadPixels reads.
//
// Invariants: the size and the depth-buffer bits are fixed at construction; the pixels (32-bit, bottom
// row first, as Texture2D's) exist only between Create and Release (IsCreated). A newly created target
// is transparent black. Active() is the one active target, or none (the screen).
// Ownership: shared; the active target is held by the class (reset with the headless engine through
// ResetActive). Main thread only.
// Failures: a side outside [1, c_MaxSize] or negative depth bits make the target 0 x 0 with an error
// line, and Create then answers false. Pixel writes outside the target or before Create do nothing.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/resources/Texture.h"
#include "platform/resources/Texture2D.h"

namespace Platform {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits, ETextureFormat format = ETextureFormat::ARGB32,
                std::string name = {});

  int Depth() const noexcept { return m_Depth; }
  ETextureFormat Format() const noexcept { return m_Format; }

  // Create of a created target keeps its pixels; Release of a released one does nothing.
  bool Create();
  bool IsCreated() const noexcept { return m_Created; }
  void Release() noexcept;

  // The pixels while created (empty otherwise).
  std::span<const Color32> Pixels() const noexcept { return m_Pixels; }
  Color32 GetPixel(int x, int y) const noexcept;
  bool SetPixel(int x, int y, const Color32& color) noexcept;
  void Fill(const Color32& color) noexcept;

  static std::shared_ptr<RenderTexture> Active();
  // Making a target active creates it.
  static void SetActive(std::shared_ptr<RenderTexture> target);
  static void ResetActive() noexcept;

 private:
  int m_Depth = 0;
  ETextureFormat m_Format = ETextureFormat::ARGB32;
  bool m_Created = false;
  std::vector<Color32> m_Pixels;
};

}  // namespace Platform
