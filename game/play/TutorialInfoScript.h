#pragma once
// TutorialInfoScript: the tutorial-information button of the tutorial map: hidden at first, shown
// after the Settings sheet's TutorialInfoDisplayTime, pulsing TutorialInfoHeartBeatTime later (after
// its heart beat's own wait); a click raises OnTutorialInfoButton, stops the pulse and arms it again.
// The sheet's times are read when they are used, so a pull in between counts.
// Content fields: "m_TutorialInfo" (object carrying the button).
// Ownership: the engine owns the script; the heart beat is a script of the button's object, the timer
// a child of this script's tree; the click listener holds a handle and is removed with the script.
// The event is class-wide (reset through ClassResets). Main thread only.
// Failures: a missing button is reported through EngineExtensions::IsValid ("TutorialInfo") and the
// script does nothing more.

#include <cstdint>
#include <memory>

#include "game/ui/UI_HeartBeat.h"
#include "platform/base/Ref.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/timing/RQTimer.h"

namespace DEZuri {

class TutorialInfoScript : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, TutorialInfoScript)

 public:
  using TutorialInfoEvent = RQTools::Event<>;

  TutorialInfoScript() = default;

  // Raised by a click on the button (the play state listens).
  static TutorialInfoEvent& OnTutorialInfoButton();

  // Before the wake: the object carrying the button.
  void SetTutorialInfo(Platform::ObjectRef buttonObject) { m_TutorialInfoObject = std::move(buttonObject); }
  const Platform::ObjectRef& TutorialInfoObject() const noexcept { return m_TutorialInfoObject; }
  const Platform::Ref<Platform::UI::Button>& TutorialInfo() const noexcept { return m_TutorialInfo; }
  const Platform::Ref<UI_HeartBeat>& TutorialInfoHeartBeat() const noexcept { return m_TutorialInfoHeartBeat; }
  const std::shared_ptr<RQTools::RQTimer>& TutorialInfoTimer() const noexcept { return m_TutorialInfoTimer; }

  // What a click does: OnTutorialInfoButton raised, the heart beat disabled (its object back to its
  // rest scale), the timer stopped without its end, then ArmHeartBeat.
  void OnTutorialInfoUIButton();

  // No listeners, as at start-up (tests).
  static void ResetState();

  // Registers the script type with its field (GameScriptTypes).
  static void RegisterScriptType();

 protected:
  // With a button, on a tutorial map (LevelDesignTBL::IsTutorial of the current map): the click is
  // listened to and, when TutorialInfoDisplayTime is above 0, a disabled UI_HeartBeat is added to the
  // button's object and the timer (scaled time; no end call when reset or shut down) starts the first
  // delay. Whatever the map, the button's object is then hidden.
  void OnWake() override;
  // The own object takes the scale MainServices::ScreenSizeRatio on every axis.
  void OnFrame() override;
  void OnRemoved() override;

 private:
  // The first delay's end: the button shows, then ArmHeartBeat.
  void OnFirstPass();
  // The second delay's end: the heart beat is enabled (it pulses after its own wait).
  void OnSecondPass();
  // Starts the second delay when TutorialInfoHeartBeatTime is above 0.
  void ArmHeartBeat();

  Platform::ObjectRef m_TutorialInfoObject;
  Platform::Ref<Platform::UI::Button> m_TutorialInfo;
  std::uint64_t m_ClickListener = 0;
  std::shared_ptr<RQTools::RQTimer> m_TutorialInfoTimer;
  Platform::Ref<UI_HeartBeat> m_TutorialInfoHeartBeat;
};

}  // namespace DEZuri
