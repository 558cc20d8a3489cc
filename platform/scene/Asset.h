#pragma once
// Asset: the base of the engine objects that live outside the scene graph (meshes, materials), held
// through Ref<T> handles like scene objects; Assets: their table.
//
// Invariants: an asset takes its id, from the one counter of scene objects and scripts, when it is
// built, so no id is ever shared or reused. Its handles resolve from Assets::Add until Assets::Destroy
// (or a reset of the engine), then never again: holders see a missing asset (an empty handle, as for
// a destroyed scene object).
// Ownership: the world owns every added asset. A destroyed asset leaves the table at once; its memory
// is freed when the outermost engine call returns (at once between frames), so a raw pointer taken
// from a handle in the current call stays valid to its end. An asset never added is owned by whoever
// holds it and no handle names it. Main thread only.
// Failures: none; destroying an asset that is gone (or an empty handle) does nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/base/Ref.h"

namespace Platform {

class Asset {
 public:
  virtual ~Asset();
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  std::uint64_t Id() const noexcept { return m_Id; }
  const std::string& Name() const noexcept { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }

 protected:
  explicit Asset(std::string name);

 private:
  std::uint64_t m_Id;
  std::string m_Name;
};

namespace Assets {

// Hands `asset` to the world's table; its handles resolve from now on.
template <class T>
Ref<T> Add(std::unique_ptr<T> asset);
// Takes the asset out of the table (its handles test as null from now on).
void Destroy(std::uint64_t id);
template <class T>
void Destroy(const Ref<T>& asset) {
  Destroy(asset.Id());
}
// The number of assets in the table.
std::size_t Count() noexcept;

namespace Detail {
void AddToTable(std::unique_ptr<Asset> asset);
}  // namespace Detail

template <class T>
Ref<T> Add(std::unique_ptr<T> asset) {
  static_assert(std::is_base_of_v<Asset, T>, "Assets::Add takes a type derived from Platform::Asset");
  if (!asset) return {};
  T* target = asset.get();
  const std::uint64_t id = target->Id();
  Detail::AddToTable(std::move(asset));
  return ::Platform::Detail::RefAccess::Make<T>(id, target);
}

}  // namespace Assets

}  // namespace Platform
