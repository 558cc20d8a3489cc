/*
 * Keeps one process-wide table from class name to atlas descriptor and answers sprite lookups from
 * it. Register fills the table; Get and FindSprite both reach it through Shared.
 */
#include "toolkit/graphics/texture/SpriteData.h"

namespace RQTools {

namespace {

// The map is built on the first call, so static initialisers in other sources can register in
// whatever order they run.
std::map<std::string, std::shared_ptr<const AtlasDescriptor>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<const AtlasDescriptor>, std::less<>> registry;
  return registry;
}

}  // namespace

std::shared_ptr<const RQObject> AtlasDescriptor::Find(std::string_view sprite) const {
  const auto found = m_Sprites.find(sprite);
  return found == m_Sprites.end() ? nullptr : found->second;
}

std::string AtlasDescriptor::ShortName() const {
  const auto dot = m_FullName.rfind('.');
  return dot == std::string::npos ? m_FullName : m_FullName.substr(dot + 1);
}

bool AtlasDescriptor::Register(std::string className, Fill fill) {
  auto descriptor = std::make_shared<AtlasDescriptor>(std::string(c_Namespace) + "." + className);
  if (fill) fill(*descriptor);
  Registry()[std::move(className)] = std::move(descriptor);
  return true;
}

// The pointer holds no share: registering the same name again can free the descriptor behind it,
// while a handle from Shared keeps it alive.
const AtlasDescriptor* AtlasDescriptor::Get(std::string_view className) {
  return Shared(className).get();
}

std::shared_ptr<const AtlasDescriptor> AtlasDescriptor::Shared(std::string_view className) {
  const auto found = Registry().find(className);
  return found == Registry().end() ? nullptr : found->second;
}

std::shared_ptr<const SpriteData> AtlasDescriptor::FindSprite(std::string_view className, std::string_view sprite) {
  const AtlasDescriptor* descriptor = Get(className);
  if (!descriptor) return nullptr;
  // An unknown sprite and a record of another type both come out as null.
  return std::dynamic_pointer_cast<const SpriteData>(descriptor->Find(sprite));
}

}  // namespace RQTools
