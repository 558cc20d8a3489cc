#include "toolkit/graphics/texture/SpriteData.h"

namespace RQTools {

namespace {

std::map<std::string, AtlasDescriptor, std::less<>>& Registry() {
  static std::map<std::string, AtlasDescriptor, std::less<>> registry;
  return registry;
}

}  // namespace

std::shared_ptr<const RQObject> AtlasDescriptor::Find(std::string_view sprite) const {
  const auto found = m_Sprites.find(sprite);
  return found == m_Sprites.end() ? nullptr : found->second;
}

bool AtlasDescriptor::Register(std::string className, Fill fill) {
  AtlasDescriptor descriptor;
  if (fill) fill(descriptor);
  Registry()[std::move(className)] = std::move(descriptor);
  return true;
}

const AtlasDescriptor* AtlasDescriptor::Get(std::string_view className) {
  const auto found = Registry().find(className);
  return found == Registry().end() ? nullptr : &found->second;
}

std::shared_ptr<const SpriteData> AtlasDescriptor::FindSprite(std::string_view className, std::string_view sprite) {
  const AtlasDescriptor* descriptor = Get(className);
  if (!descriptor) return nullptr;
  return std::dynamic_pointer_cast<const SpriteData>(descriptor->Find(sprite));
}

}  // namespace RQTools
