/*
 * Blends two textures with factors and padding held by the object and writes the kept output as
 * PNG. BlendAndSaveTextures is the only method that sets that output, so SaveFile has nothing to
 * write until it has run.
 */
#include "toolkit/graphics/texture/TextureBlender.h"

#include <algorithm>

#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/io/IO.h"

namespace RQTools {

TextureBlender::TexturePtr TextureBlender::BlendTextures(const TexturePtr& t1, const TexturePtr& t2) const {
  // Both checks run before the test, so two missing textures are both reported. Unlike
  // Tex::BlendTextures, one missing input gives null, not the other texture.
  const bool first = EngineExtensions::IsValid(t1.get(), "TextureBlender.BlendTextures.t1");
  const bool second = EngineExtensions::IsValid(t2.get(), "TextureBlender.BlendTextures.t2");
  if (!first || !second) return nullptr;
  const int w = std::max(t1->Width(), t2->Width());
  const int h = std::max(t1->Height(), t2->Height());
  const auto colors = Tex::Blend(Tex::GetPixels(t1.get(), w, h, m_Padding), Tex::GetPixels(t2.get(), w, h, m_Padding),
                                 m_SrcFactor, m_DstFactor);
  auto result = std::make_shared<Platform::Texture2D>(w, h, Platform::ETextureFormat::ARGB32, false);
  result->SetPixels(colors);
  result->Apply(false);
  return result;
}

void TextureBlender::SaveFile(const std::string& path, const std::string& fileName) const {
  if (!m_OutputTexture) {
    RQLog::LogRed(LogCategory::c_Error, "TextureBlender.SaveFile - OutputTexture is still null");
    return;
  }
  if (path.empty()) {
    RQLog::LogRed(LogCategory::c_Error, "TextureBlender.SaveFile - the path is empty; nothing written");
    return;
  }
  const auto bytes = m_OutputTexture->EncodeToPNG();
  // Trailing slashes are dropped, so "out//" becomes "out", but a lone "/" stays. The file name is
  // passed on as given, with no extension added.
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  IO::SaveFile(folder, fileName, bytes);
}

void TextureBlender::BlendAndSaveTextures(const TexturePtr& t1, const TexturePtr& t2, const std::string& path,
                                          const std::string& fileName) {
  // A failed blend replaces the earlier output with null, so SaveFile then logs and writes nothing
  // instead of saving an old result.
  m_OutputTexture = BlendTextures(t1, t2);
  SaveFile(path, fileName);
}

}  // namespace RQTools
