/*
 * Builds sprites from data-asset fields and loads their textures on demand. ReadSprite checks each
 * field, throws std::invalid_argument at the first bad one, and gives the sprite a path rather
 * than a texture. Texture() looks that path up at its first call and keeps the outcome, found or
 * not, until SetTexturePath clears it.
 */
#include "platform/ui/Sprite.h"

#include <set>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/content/DataAssetReaders.h"
#include "platform/device/Console.h"

namespace Platform::UI {

namespace {

std::shared_ptr<Resource> ReadSprite(const FieldValues& fields) {
  Vector2 size;
  std::string texturePath;
  float pixelsPerUnit = Sprite::c_DefaultPixelsPerUnit;
  std::set<std::string> seen;
  for (const auto& [name, value] : fields) {
    // insert reports false for a name already seen, so a second m_Size is refused instead of
    // replacing the first.
    if (!seen.insert(name).second) throw std::invalid_argument("the field " + name + " is given twice");
    if (name == "m_Size") {
      const Vector2* read = std::get_if<Vector2>(&value);
      if (read == nullptr || !std::isfinite(read->x) || !std::isfinite(read->y) || read->x < 0.0f || read->y < 0.0f)
        throw std::invalid_argument("the field m_Size is a vector2 of sizes in pixels, each finite and at least 0");
      size = *read;
    } else if (name == "m_PixelsPerUnit") {
      // Refused here because the constructor would silently turn a bad value, such as 0, into 100.
      if (!ScriptTypes::Read(value, pixelsPerUnit) || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f)
        throw std::invalid_argument("the field m_PixelsPerUnit is a number above 0");
    } else if (name == "m_Texture") {
      // Only the path's form is checked here: whether a picture is there is known at its load, which
      // waits for the first Texture() so that reading the sprite decodes nothing.
      const std::string* read = std::get_if<std::string>(&value);
      if (read == nullptr || !Resources::IsValidPath(*read))
        throw std::invalid_argument("the field m_Texture is the resource path of a picture, a string");
      texturePath = *read;
    } else {
      throw std::invalid_argument("a Platform.UI.Sprite has no field " + name);
    }
  }
  auto sprite = std::make_shared<Sprite>(std::string(), size, nullptr, pixelsPerUnit);
  if (!texturePath.empty()) sprite->SetTexturePath(std::move(texturePath));
  return sprite;
}

}  // namespace

const std::shared_ptr<const Texture2D>& Sprite::Texture() const {
  if (m_Texture != nullptr || m_TextureLooked || m_TexturePath.empty()) return m_Texture;
  // Set before the load, so a path that gives no picture is tried and reported once, not at every
  // call.
  m_TextureLooked = true;
  m_Texture = Resources::Load<Texture2D>(m_TexturePath);
  if (m_Texture == nullptr)
    Console::Write(ELogLevel::Error, "Sprite '" + Name() + "': its texture '" + m_TexturePath +
                                         "' is no picture; the sprite has no texture");
  return m_Texture;
}

void Sprite::SetTexturePath(std::string path) {
  m_TexturePath = std::move(path);
  m_Texture = nullptr;
  // Without this, a sprite that has already looked would return the empty texture and not load the
  // new path.
  m_TextureLooked = false;
}

void RegisterSpriteReader() {
  DataAssetReaders::Register("Platform.UI.Sprite", &ReadSprite);
}

}  // namespace Platform::UI
