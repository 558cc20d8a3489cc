#pragma once
// SoundManager: the toolkit's keyed sound manager, for now a stand-in (StandInManager.h) with the one
// setting the application root needs.
// Invariants: a manager made once through the singleton registry (Singleton<SoundManager>::Instance();
// its creator CreateInstance warns when used without being registered); its scene object hangs under
// "CoreSystems". The application root ticks it first among its managers and clears it with them; each
// call is noted in ManagerCallRecord while it records.
// Ownership: the registry holds the manager; the event owns its handlers (reset with the class-wide
// state). Main thread only.
// Failures: a volume that is not a number is refused: nothing changes, nothing is raised.

#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/sound/StandInManager.h"

namespace RQTools {

class SoundManager : public StandInManager<SoundManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, SoundManager)

 public:
  using MasterVolumeEvent = Event<float>;

  SoundManager() = default;

  // 1 at start. Setting the value it already has does nothing; any other value is kept and raises
  // OnMasterVolumeChanged with it (the listener volume and the "Sound" save come with the sound system).
  float MasterVolume() const noexcept { return m_MasterVolume; }
  void SetMasterVolume(float volume);
  // Raised with the new master volume after a change.
  static MasterVolumeEvent& OnMasterVolumeChanged();

  // Sounds played without a delay reference are checked against the same sound played twice within a
  // few frames (the application root copies its editor option here, in the editor only). False at
  // start and only stored: the check belongs to the sound system still to come.
  bool CheckSpam() const noexcept { return m_CheckSpam; }
  void SetCheckSpam(bool check) noexcept { m_CheckSpam = check; }

 private:
  bool m_CheckSpam = false;
  float m_MasterVolume = 1.0f;
};

}  // namespace RQTools
