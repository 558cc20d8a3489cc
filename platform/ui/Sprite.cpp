#include "platform/ui/Sprite.h"

#include <set>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/content/DataAssetReaders.h"

namespace Platform::UI {

namespace {

std::shared_ptr<Resource> ReadSprite(const FieldValues& fields) {
  Vector2 size;
  float pixelsPerUnit = Sprite::c_DefaultPixelsPerUnit;
  std::set<std::string> seen;
  for (const auto& [name, value] : fields) {
    if (!seen.insert(name).second) throw std::invalid_argument("the field " + name + " is given twice");
    if (name == "m_Size") {
      const Vector2* read = std::get_if<Vector2>(&value);
      if (read == nullptr || !std::isfinite(read->x) || !std::isfinite(read->y) || read->x < 0.0f || read->y < 0.0f)
        throw std::invalid_argument("the field m_Size is a vector2 of sizes in pixels, each finite and at least 0");
      size = *read;
    } else if (name == "m_PixelsPerUnit") {
      if (!ScriptTypes::Read(value, pixelsPerUnit) || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f)
        throw std::invalid_argument("the field m_PixelsPerUnit is a number above 0");
    } else {
      throw std::invalid_argument("a Platform.UI.Sprite has no field " + name);
    }
  }
  return std::make_shared<Sprite>(std::string(), size, nullptr, pixelsPerUnit);
}

}  // namespace

void RegisterSpriteReader() {
  DataAssetReaders::Register("Platform.UI.Sprite", &ReadSprite);
}

}  // namespace Platform::UI
