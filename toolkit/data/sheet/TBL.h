#pragma once
// TBL: the toolkit's access point to the sheet data (static). It loads the asset "Tablino/TBL" on
// first use, hands out the rows of a sheet as records, pulls every sheet from the server on request
// and then tells the registered listeners.
// Invariants: Initialize runs once, at the first Initialized, GetSheet or PullData, even when it
// fails; without the asset (the validity check's red line) every sheet is empty and pulls do
// nothing. The access point works on its own copy of the resource, initialised with no parent script
// (so pulls are synchronous, bounded by TBLFetchRequest::HttpSettings) and the default serializer
// with a TBLConverterAOT.
// Ownership: the class-wide state (the asset, the flag, the listener lists) is reset through
// ClassResets. Rows are shared with the asset: changing one changes the cached row. Main thread only.
// Failures: a failed pull is logged as an engine error; errors raised by the asset (TBLFormatError,
// TBLTypeError) reach the caller.

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/data/sheet/TBLAsset.h"

namespace RQTools {

class TBL {
 public:
  using Callback = std::function<void()>;

  TBL() = delete;

  static bool Initialized();
  static void Initialize();

  // The rows of the sheet as T, Skip rows left out; empty without the asset.
  template <class T>
  static std::vector<std::shared_ptr<T>> GetSheet(std::string_view sheet);

  static void PullData();

  // Adds `callback` under `owner` to the listeners of row classes (`forTBLObjects`) or to the others.
  // After a successful pull the listeners of row classes run first, then the others, each list in
  // registration order, on a copy taken before the first call.
  static void RegisterOnPullSuccess(const void* owner, Callback callback, bool forTBLObjects);
  // Removes the first callback of `owner` from the list its last registration named; an owner never
  // registered changes nothing.
  static void UnregisterOnPullSuccess(const void* owner);

  // The access point's asset (after Initialize), for inspection.
  static std::shared_ptr<TBLAsset> DataAsset();
  static void ResetState();

 private:
  struct Listener {
    const void* owner;
    Callback callback;
  };
  struct State {
    bool s_Initialized = false;
    std::shared_ptr<TBLAsset> s_DataAsset;
    std::vector<Listener> s_OnPullSuccessForTBLObjects;
    std::vector<Listener> s_OnPullSuccess;
    std::map<const void*, bool> s_OnPullSuccessToTBLObject;
  };
  static State& Current();
  static void OnPulled(bool success);
};

template <class T>
std::vector<std::shared_ptr<T>> TBL::GetSheet(std::string_view sheet) {
  if (!Initialized()) return {};
  std::vector<std::shared_ptr<T>> rows = Current().s_DataAsset->GetSheet<T>(sheet);
  std::erase_if(rows, [](const std::shared_ptr<T>& row) { return row == nullptr || row->Skip; });
  return rows;
}

}  // namespace RQTools
