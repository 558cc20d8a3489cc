/*
 * Keeps one slot per map, filled by Collect through a name search and read by index in Find.
 * ShowInOrder only activates and orders objects; the hiding is done in Collect, which therefore
 * has to run first.
 */
#include "game/ui/MapObjectList.h"

#include <algorithm>
#include <string>

#include "platform/device/Console.h"
#include "toolkit/core/managers/Finder.h"

namespace DEZuri {

namespace {

// Takes the index as the enum value, so the maps must run from 0 up to Count without gaps.
constexpr EMap MapAt(std::size_t index) noexcept {
  return static_cast<EMap>(static_cast<int>(index));
}

}  // namespace

void MapObjectList::Collect(const Platform::ObjectRef& screen) {
  // Cleared before the test, so an empty screen leaves no objects of an earlier one behind.
  Clear();
  if (!screen) return;
  for (std::size_t i = 0; i < c_MapCount; ++i) {
    Platform::ObjectRef object = RQTools::Finder::FindTransform(screen, RQTools::EnumName(MapAt(i)));
    if (!object) continue;
    object->SetActive(false);
    m_Objects[i] = std::move(object);
  }
}

Platform::ObjectRef MapObjectList::Find(EMap map) const {
  const int index = static_cast<int>(map);
  // Negative values and Count itself give an empty handle instead of indexing past the array.
  if (index < 0 || static_cast<std::size_t>(index) >= c_MapCount) return {};
  return m_Objects[static_cast<std::size_t>(index)];
}

void MapObjectList::ShowInOrder(std::span<const EMap> maps, std::string_view owner,
                                const ShownCallback& onShown) const {
  const std::size_t count = std::min(maps.size(), c_MaxShown);
  for (std::size_t i = 0; i < count; ++i) {
    const EMap map = maps[i];
    const Platform::ObjectRef object = Find(map);
    if (!object) {
      Platform::Console::Write(Platform::ELogLevel::Error,
                               std::string(owner) + " - no object for the map: " + RQTools::EnumName(map));
      continue;
    }
    object->SetActive(true);
    // The position is the list index, not the number shown so far: if the second of three maps has
    // no object, the others get 0 and 2.
    object->SetSiblingIndex(static_cast<int>(i));
    if (onShown) onShown(map, object);
  }
}

void MapObjectList::Clear() noexcept {
  for (Platform::ObjectRef& object : m_Objects)
    object = {};
}

std::optional<EMap> MapObjectList::MapOfName(std::string_view name) {
  for (std::size_t i = 0; i < c_MapCount; ++i)
    if (RQTools::EnumName(MapAt(i)) == name) return MapAt(i);
  return std::nullopt;
}

}  // namespace DEZuri
