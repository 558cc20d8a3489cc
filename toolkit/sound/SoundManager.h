#pragma once
// SoundManager: the toolkit's keyed sound manager, for now a stand-in (StandInManager.h) with the one
// setting the application root needs.
//
// Invariants: a manager made once through the singleton registry (Singleton<SoundManager>::Instance();
// its creator is CreateInstance, which warns "SoundManager.CreateInstance() was called without being
// defined in SingletonCreator tables. ..." when used without being registered); its scene object
// "SoundManager" hangs under "CoreSystems". The application root ticks it first among its managers and
// clears it with them; each call is noted in ManagerCallRecord. CheckSpam starts false and is only
// stored: the spam check it switches belongs to the sound system still to come.
// Ownership: the registry holds the manager. Main thread only.
// Failures: none of its own.

#include "toolkit/core/base/TypeName.h"
#include "toolkit/sound/StandInManager.h"

namespace RQTools {

class SoundManager : public StandInManager<SoundManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, SoundManager)

 public:
  SoundManager() = default;

  // Sounds played without a delay reference are checked against the same sound played twice within a
  // few frames (the application root copies its editor option here, in the editor only).
  bool CheckSpam() const noexcept { return m_CheckSpam; }
  void SetCheckSpam(bool check) noexcept { m_CheckSpam = check; }

 private:
  bool m_CheckSpam = false;
};

}  // namespace RQTools
