#pragma once
// MapObjectList: the map objects of a map pop-up's screen, one per map from MapMenu to
// VallonDesAuffes, each named exactly after its map, and the map a clicked button names.
//
// Invariants: Collect remembers the object of each map found below the screen (the screen itself
// excluded) and hides it; ShowInOrder shows the first c_MaxShown maps of a list, each moved to the
// position of its list index among its siblings, so that the screen lists them in that order.
// Ownership: handles to the screen's objects (the engine owns them). Main thread only.
// Failures: a listed map without object is logged on the engine's error log, with the owner's name;
// that map is skipped.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "game/data/EMap.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

class MapObjectList {
 public:
  static constexpr std::size_t c_MaxShown = 4;
  using ShownCallback = std::function<void(EMap, const Platform::ObjectRef&)>;

  // Remembers and hides the map objects below `screen` (forgetting earlier ones).
  void Collect(const Platform::ObjectRef& screen);
  // The remembered object of `map`; empty when there is none.
  Platform::ObjectRef Find(EMap map) const;
  // Shows the first c_MaxShown maps of `maps` in order (see the invariants); `onShown` runs for each
  // map shown, with its object.
  void ShowInOrder(std::span<const EMap> maps, std::string_view owner, const ShownCallback& onShown = {}) const;
  void Clear() noexcept;

  // The map a screen object's name stands for: exactly a member name from MapMenu to
  // VallonDesAuffes; none otherwise.
  static std::optional<EMap> MapOfName(std::string_view name);

 private:
  static constexpr std::size_t c_MapCount = static_cast<std::size_t>(EMap::Count);
  std::array<Platform::ObjectRef, c_MapCount> m_Objects;
};

}  // namespace DEZuri
