/*
 * Lists gesture instances and handles what the player hears, sees and earns on hitting one.
 * OnInitialize enters an instance in the full list and under its type, OnDelete takes it out of
 * both, and Prune clears dead handles before the public functions read the lists. OnHit does the
 * counting, sound and effect first and only then calls the base, because these steps still need
 * the old found state. CountFoundGestures and IsGestureComplete work out progress afresh from the
 * live instances at each call.
 */
#include "game/map/InteractiveEcoCitizenGesture.h"

#include <algorithm>
#include <limits>
#include <iterator>
#include <utility>

#include "game/data/EnumField.h"
#include "game/data/SettingsTBL.h"
#include "game/map/CurrentMap.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/MapObjectFields.h"
#include "game/map/ProgressionSave.h"
#include "game/sound/SoundPlayer.h"
#include "platform/device/Time.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct GestureState {
  std::map<EEcoCitizenGesture, InteractiveEcoCitizenGesture::List> enumToGestures;
  InteractiveEcoCitizenGesture::List ecoCitizenGestures;
  float lastBinTime = 0.0f;
  EBinSound binSound = EBinSound::Bin_0;
};

GestureState& State() {
  return RQTools::ClassState<GestureState, &InteractiveEcoCitizenGesture::ResetState>();
}

bool IsBin(EEcoCitizenGesture gesture) {
  return gesture == EEcoCitizenGesture::Bin || gesture == EEcoCitizenGesture::GreenBin ||
         gesture == EEcoCitizenGesture::YellowBin || gesture == EEcoCitizenGesture::GrayBin;
}


// Gestures destroyed before they ever woke (hidden ones) were never deleted: they are dropped here.
void Prune() {
  GestureState& state = State();
  std::erase_if(state.ecoCitizenGestures, [](const auto& ref) { return !ref; });
  // erase gives the next iterator, so the loop steps forward itself only when the type still has
  // instances; a step in the loop header would start from an erased element.
  for (auto type = state.enumToGestures.begin(); type != state.enumToGestures.end();) {
    std::erase_if(type->second, [](const auto& ref) { return !ref; });
    type = type->second.empty() ? state.enumToGestures.erase(type) : std::next(type);
  }
}

}  // namespace

const std::map<EEcoCitizenGesture, InteractiveEcoCitizenGesture::List>& InteractiveEcoCitizenGesture::EnumToGestures() {
  Prune();
  return State().enumToGestures;
}

const InteractiveEcoCitizenGesture::List& InteractiveEcoCitizenGesture::EcoCitizenGestures() {
  Prune();
  return State().ecoCitizenGestures;
}

void InteractiveEcoCitizenGesture::ResetState() {
  State() = GestureState{};
}

void InteractiveEcoCitizenGesture::OnInitialize() {
  InteractiveBaseObjective::OnInitialize();
  const auto self = SelfRef<InteractiveEcoCitizenGesture>();
  State().ecoCitizenGestures.push_back(self);
  // Count means that no type is set; such an instance is only in the full list.
  if (m_Gesture != EEcoCitizenGesture::Count) State().enumToGestures[m_Gesture].push_back(self);
}

void InteractiveEcoCitizenGesture::OnDelete() {
  GestureState& state = State();
  const auto mine = [this](const auto& ref) { return ref.Id() == Id(); };
  // The lookup uses the current m_Gesture, so the type must not change after OnInitialize, or the
  // handle stays under the old type until Prune finds it dead.
  if (const auto type = state.enumToGestures.find(m_Gesture); type != state.enumToGestures.end()) {
    std::erase_if(type->second, mine);
    if (type->second.empty()) state.enumToGestures.erase(type);
  }
  std::erase_if(state.ecoCitizenGestures, mine);
  InteractiveBaseObjective::OnDelete();
}

void InteractiveEcoCitizenGesture::OnHit(bool restore) {
  if (!restore) {
    const bool found = Found();
    // The counter saturates, as a character's does.
    const int count = ProgressionSave::UnlockedEcoCount();
    // Only a first find counts, and only while FirstPlay holds for the current map, so hitting the
    // same gesture again does not raise the counter.
    if (!found && !LevelDesignTBL::IsTutorial(EMap::Count) && ProgressionSave::FirstPlay(CurrentMap::Map()) &&
        count < std::numeric_limits<int>::max())
      ProgressionSave::SetUnlockedEcoCount(count + 1);
    PlaySound(m_Gesture);
    PlayFX(EFx::GestureFound, found ? 0.5f : 1.0f);
  }
  // Comes last because it sets the found state: PlaySound asks Found() and would play a new find
  // at 0.5 instead of 1.
  InteractiveBaseObjective::OnHit(restore);
}

void InteractiveEcoCitizenGesture::PlaySound(EEcoCitizenGesture clip) {
  if (IsBin(clip)) {
    PlayBinSound();
    return;
  }
  SoundPlayer::PlaySound(RQTools::Value(clip), Found() ? 0.5f : 1.0f);
}

void InteractiveEcoCitizenGesture::PlayBinSound() {
  GestureState& state = State();
  const float now = Platform::Time::GameTime();
  // With BinSoundMaxTime 3, bins hit at 10, 12 and 14 s play Bin_0, Bin_1 and Bin_2, and one at 18
  // s plays Bin_0 again; the pause is measured from the last bin sound, not from the start of the
  // cycle.
  if (now - state.lastBinTime > SettingsTBL::Instance()->BinSoundMaxTime || state.binSound == EBinSound::Count)
    state.binSound = EBinSound::Bin_0;
  SoundPlayer::PlaySound(RQTools::Value(state.binSound), Found() ? 0.5f : 1.0f);
  // After the last sound this gives Count, which is no sound; the test above turns it into Bin_0
  // on the next hit.
  state.binSound = static_cast<EBinSound>(static_cast<int>(state.binSound) + 1);
  state.lastBinTime = now;
}

int InteractiveEcoCitizenGesture::CountFoundGestures(EEcoCitizenGesture gesture, int& found) {
  found = 0;
  Prune();
  const auto type = State().enumToGestures.find(gesture);
  if (type == State().enumToGestures.end()) return 0;
  int count = 0;
  for (const auto& instance : type->second) {
    if (!instance) continue;
    ++count;
    if (instance->Found()) ++found;
  }
  return count;
}

bool InteractiveEcoCitizenGesture::IsGestureComplete(EEcoCitizenGesture gesture) {
  int found = 0;
  const int count = CountFoundGestures(gesture, found);
  // Three found of three is complete; a type with no instance, 0 of 0, is not.
  return count > 0 && count == found;
}

void InteractiveEcoCitizenGesture::RegisterScriptType() {
  Platform::ScriptTypeOptions<InteractiveEcoCitizenGesture> options;
  MapObjectFields::Sprite(options);
  options.Fields.push_back({"m_Gesture", EnumField(&InteractiveEcoCitizenGesture::m_Gesture)});
  options.Clone = [](const InteractiveEcoCitizenGesture& from, InteractiveEcoCitizenGesture& to) {
    MapObjectFields::CopySprite(from, to);
    to.m_Gesture = from.m_Gesture;
  };
  Platform::ScriptTypes::Register<InteractiveEcoCitizenGesture>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
