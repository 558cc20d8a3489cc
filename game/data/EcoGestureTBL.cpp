/*
 * Keeps the distinct gesture types of the sheet in one class-wide list. Both readers run Init
 * first, so the list exists before they dereference it. A pull rebuilds it through
 * FetchEcoGesture.
 */
#include "game/data/EcoGestureTBL.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/data/sheet/TBL.h"

namespace DEZuri {

namespace {

struct EcoGestureState {
  // Empty until the first Init.
  std::optional<std::vector<EEcoCitizenGesture>> gestures;
};

EcoGestureState& State() {
  return RQTools::ClassState<EcoGestureState, &EcoGestureTBL::ResetState>();
}

}  // namespace

void EcoGestureTBL::Init() {
  EcoGestureState& state = State();
  // A list that exists but is empty also stops here, so a sheet without rows does not register the
  // listener again.
  if (state.gestures) return;
  state.gestures.emplace();
  FetchEcoGesture();
  RQTools::TBL::RegisterOnPullSuccess(&state, &EcoGestureTBL::FetchEcoGesture, true);
}

void EcoGestureTBL::FetchEcoGesture() {
  EcoGestureState& state = State();
  if (!state.gestures) state.gestures.emplace();
  std::vector<EEcoCitizenGesture>& gestures = *state.gestures;
  // Clearing keeps the same vector object, so a reference from Gestures() stays valid across a
  // rebuild, though iterators into it do not.
  gestures.clear();
  for (const std::shared_ptr<EcoGestureTBL>& row : RQTools::TBL::GetSheet<EcoGestureTBL>(c_SheetName)) {
    const EEcoCitizenGesture gesture = row->Gesture;
    // Count is no type: a row without a known gesture orders nothing.
    if (gesture == EEcoCitizenGesture::Count) continue;
    if (std::find(gestures.begin(), gestures.end(), gesture) == gestures.end()) gestures.push_back(gesture);
  }
}

EEcoCitizenGesture EcoGestureTBL::GetGesture(int idx) {
  Init();
  const std::vector<EEcoCitizenGesture>& gestures = *State().gestures;
  // With three types, idx 2 gives the last and idx 3 gives Count.
  if (idx < 0 || static_cast<std::size_t>(idx) >= gestures.size()) return EEcoCitizenGesture::Count;
  return gestures[static_cast<std::size_t>(idx)];
}

const std::vector<EEcoCitizenGesture>& EcoGestureTBL::Gestures() {
  Init();
  return *State().gestures;
}

// Destroys the list, which ends references taken from Gestures(); the next Init builds and
// registers anew.
void EcoGestureTBL::ResetState() {
  State() = EcoGestureState{};
}

}  // namespace DEZuri
