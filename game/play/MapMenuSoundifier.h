#pragma once
// MapMenuSoundifier: the map menu's voices, a child component of the map menu's game manager. After
// the row's StartTime it plays, one after another at the row's volume, the opening sounds in order and
// then the row's voices and gestures shuffled, with a pause drawn from the row's TimeRange after each;
// a used-up playlist is built and shuffled anew.
//
// Invariants: a wait of 0 or less (StartTime, or a drawn pause) ends the playback; an empty playlist
// ends it at the first end of a pause. The row is read at each sound, so a pull's values count from the
// next one. The timer neither ends on a reset nor at shutdown: nothing plays once the menu unloads.
// Ownership: the timer is a child component. Main thread only.
// Failures: none of its own.

#include <memory>
#include <vector>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/timing/RQTimer.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class MapMenuSoundifier : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MapMenuSoundifier)

  void Initialize() override;

  const std::vector<RQTools::Value>& Sounds() const noexcept { return m_Sounds; }
  int SoundIdx() const noexcept { return m_SoundIdx; }
  const std::shared_ptr<RQTools::RQTimer>& Timer() const noexcept { return m_Timer; }

 private:
  void StartTimer(float time);
  void BuildSoundsList();
  void OnTimerEnd();

  std::shared_ptr<RQTools::RQTimer> m_Timer;
  std::vector<RQTools::Value> m_Sounds;
  int m_SoundIdx = 0;
};

}  // namespace DEZuri
