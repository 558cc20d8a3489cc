/*
 * Keeps one shared asset and the pull listeners in a class-wide state, loads the asset on demand
 * and spreads the news of a pull. PullData goes through Initialized, which loads first and then
 * tells whether there is an asset; the asset fetches and reads the answer, then calls OnPulled,
 * which runs the listeners on the new rows.
 */
#include "toolkit/data/sheet/TBL.h"

#include "platform/device/Console.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/engine/Misc.h"
#include "toolkit/data/sheet/TBLConverter.h"

namespace RQTools {

TBL::State& TBL::Current() {
  return ClassState<State, &TBL::ResetState>();
}

void TBL::ResetState() {
  Current() = State();
}

bool TBL::Initialized() {
  if (!Current().s_Initialized) Initialize();
  return Current().s_DataAsset != nullptr;
}

void TBL::Initialize() {
  State& state = Current();
  if (state.s_Initialized) return;
  // Set before the load, so a load that fails or throws is not tried again, and a nested call
  // returns at once.
  state.s_Initialized = true;
  const std::shared_ptr<const TBLAsset> resource = Misc::LoadAsset<TBLAsset>(TBLAsset::c_ResourcePath, false);
  if (!EngineExtensions::IsValid(resource, TBLAsset::c_ResourcePath)) return;
  // Resources are immutable to their loaders: the access point keeps and changes its own copy.
  state.s_DataAsset = std::make_shared<TBLAsset>(*resource);
  state.s_DataAsset->Init({}, std::make_shared<TBLSerializerDefaultLit>(std::make_shared<TBLConverterAOT>()));
}

void TBL::PullData() {
  if (!Initialized()) return;
  // The asset is kept alive while the pull runs, whatever a listener does to the access point.
  const std::shared_ptr<TBLAsset> asset = Current().s_DataAsset;
  // The flags keep the baked text as it is while the rows in memory and the cache file take the
  // answer.
  asset->PullData(false, true, &TBL::OnPulled);
}

void TBL::OnPulled(bool success) {
  if (!success) {
    Platform::Console::Write(Platform::ELogLevel::Error, "TBLManager.PullData() failed");
    return;
  }
  // Callbacks may register or unregister while the loops run, since these copies do not change; a
  // listener removed meanwhile is still called this time.
  const std::vector<Listener> rowClasses = Current().s_OnPullSuccessForTBLObjects;
  const std::vector<Listener> others = Current().s_OnPullSuccess;
  for (const Listener& listener : rowClasses)
    if (listener.callback) listener.callback();
  for (const Listener& listener : others)
    if (listener.callback) listener.callback();
}

void TBL::RegisterOnPullSuccess(const void* owner, Callback callback, bool forTBLObjects) {
  State& state = Current();
  (forTBLObjects ? state.s_OnPullSuccessForTBLObjects : state.s_OnPullSuccess)
      .push_back(Listener{owner, std::move(callback)});
  // One entry per owner: a later registration overwrites which list Unregister will search.
  state.s_OnPullSuccessToTBLObject[owner] = forTBLObjects;
}

void TBL::UnregisterOnPullSuccess(const void* owner) {
  State& state = Current();
  const auto known = state.s_OnPullSuccessToTBLObject.find(owner);
  if (known == state.s_OnPullSuccessToTBLObject.end()) return;
  std::vector<Listener>& list = known->second ? state.s_OnPullSuccessForTBLObjects : state.s_OnPullSuccess;
  const auto it =
      std::find_if(list.begin(), list.end(), [owner](const Listener& l) { return l.owner == owner; });
  // The map entry stays, so an owner registered twice in one list is removed by two calls.
  if (it != list.end()) list.erase(it);
}

std::shared_ptr<TBLAsset> TBL::DataAsset() {
  return Current().s_DataAsset;
}

}  // namespace RQTools
