/*
 * Connects assets to the world: a new asset draws its id from World::NextId, and adding,
 * destroying and counting are passed on to the world's table.
 */
#include "platform/scene/Asset.h"

#include "platform/scene/World.h"

namespace Platform {

Asset::Asset(std::string name) : m_Id(World::Get().NextId()), m_Name(std::move(name)) {}

Asset::~Asset() = default;

namespace Assets {

void Destroy(std::uint64_t id) {
  World::Get().DestroyAsset(id);
}

std::size_t Count() noexcept {
  return World::Get().AssetCount();
}

namespace Detail {

void AddToTable(std::unique_ptr<Asset> asset) {
  World::Get().AddAsset(std::move(asset));
}

}  // namespace Detail

}  // namespace Assets

}  // namespace Platform
