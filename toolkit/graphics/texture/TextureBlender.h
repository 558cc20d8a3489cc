#pragma once
// TextureBlender: blends two textures with its own pair of blend factors (Tex's blending) and saves the
// last result as a PNG file.
//
// Invariants: factors SrcAlpha and InvSrcAlpha by default; BlendTextures leaves the output alone,
// BlendAndSaveTextures keeps its result as the output.
// Ownership: an RQObject; the output texture is shared. Main thread only.
// Failures: BlendTextures with a texture missing writes the validity check's red Error line and returns
// nothing; SaveFile without an output, or with an empty path, logs on Error and writes nothing; file
// errors (Platform::Files::IOError) reach the caller.

#include <memory>
#include <string>

#include "platform/resources/Texture2D.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/graphics/texture/Tex.h"

namespace RQTools {

class TextureBlender : public RQObject {
 public:
  using EBlendFactor = Tex::EBlendFactor;
  using TexturePtr = std::shared_ptr<Platform::Texture2D>;

  EBlendFactor SrcFactor() const noexcept { return m_SrcFactor; }
  void SetSrcFactor(EBlendFactor factor) noexcept { m_SrcFactor = factor; }
  EBlendFactor DstFactor() const noexcept { return m_DstFactor; }
  void SetDstFactor(EBlendFactor factor) noexcept { m_DstFactor = factor; }
  const TexturePtr& OutputTexture() const noexcept { return m_OutputTexture; }
  // The blender's constant colours: transparent black, white, and the canvas padding (transparent white).
  const Platform::Color& Zero() const noexcept { return m_Zero; }
  const Platform::Color& One() const noexcept { return m_One; }
  const Platform::Color& Padding() const noexcept { return m_Padding; }

  TexturePtr BlendTextures(const TexturePtr& t1, const TexturePtr& t2) const;
  void SaveFile(const std::string& path, const std::string& fileName) const;
  void BlendAndSaveTextures(const TexturePtr& t1, const TexturePtr& t2, const std::string& path,
                            const std::string& fileName);

 private:
  EBlendFactor m_SrcFactor = EBlendFactor::SrcAlpha;
  EBlendFactor m_DstFactor = EBlendFactor::InvSrcAlpha;
  Platform::Color m_Zero{0, 0, 0, 0};
  Platform::Color m_One{1, 1, 1, 1};
  Platform::Color m_Padding{1, 1, 1, 0};
  TexturePtr m_OutputTexture;
};

}  // namespace RQTools
