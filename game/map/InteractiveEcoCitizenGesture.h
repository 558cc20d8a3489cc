#pragma once
// InteractiveEcoCitizenGesture: one instance of an eco-citizen gesture, with the registries of the
// scene's instances (all of them, and by type) and the bin sound cycle the four bin types share.
//
// Invariants: EcoCitizenGestures holds every initialized, not deleted instance; EnumToGestures a type
// only while it has an instance (an instance of type Count belongs to none). A hit that is not a
// restore: the unlock counter as a character's, the gesture's sound (0.5 when found already, else 1;
// the bin types play the next bin sound: Bin_0 ... Bin_4, starting again at Bin_0 when the last bin
// sound is older than the settings' BinSoundMaxTime), the effect GestureFound at 0.5 or 1, then the
// base objective's hit. The bin cycle lives for the whole run (ResetState aside).
// Ownership: handles in class-wide lists (ClassResets). Main thread only. Failures: none of its own.

#include <map>
#include <vector>

#include "game/map/InteractiveBaseObjective.h"
#include "game/map/MapEnums.h"

namespace DEZuri {

class InteractiveEcoCitizenGesture : public InteractiveBaseObjective {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveEcoCitizenGesture)

 public:
  using List = std::vector<Platform::Ref<InteractiveEcoCitizenGesture>>;

  InteractiveEcoCitizenGesture() = default;

  EEcoCitizenGesture Gesture() const noexcept { return m_Gesture; }
  void OnHit(bool restore) override;
  // The sound of `clip` as this instance plays it (see above).
  void PlaySound(EEcoCitizenGesture clip);

  static const std::map<EEcoCitizenGesture, List>& EnumToGestures();
  static const List& EcoCitizenGestures();
  // The number of instances of the type, with `found` set to how many are found (0 and 0 for none).
  static int CountFoundGestures(EEcoCitizenGesture gesture, int& found);
  static bool IsGestureComplete(EEcoCitizenGesture gesture);
  static void ResetState();
  static void RegisterScriptType();

  EEcoCitizenGesture m_Gesture = EEcoCitizenGesture::Count;

 protected:
  void OnInitialize() override;
  void OnDelete() override;

 private:
  void PlayBinSound();
};

}  // namespace DEZuri
