#pragma once
// BlackFader: the full-screen black fader between screens and maps: a fade to black (FadeIn) or from
// black (FadeOut) over real time, with a callback at its end. One script is placed in the first scene;
// its operations are static.
//
// Invariants:
// - At its first frame the script makes the fader from the interface template "Common/BlackFader"
//   (folder EResourcePath::UI) under the root "Canvas" (ERoot::Canvas), keeping the template's local
//   placement; the image of its child "Fader" is what fades. The fader starts shown and black with
//   m_StartActive, else hidden and clear.
// - One fade runs at a time, on unscaled time, each frame's step capped at c_MaxFadeStep (so at 10
//   frames a second a 0.5 s fade takes about 1.5 s of real time). FadeIn: the fader is shown and its
//   alpha rises as 1 - sqrt(r) (r the remaining fraction of the time), slowly at first. FadeOut: the
//   alpha falls as r, and the fader is hidden at the end. Each step keeps the image's colour, sets its
//   alpha and moves the fader after all its siblings, so it is drawn over the rest of the interface.
// - Every call gets its callback exactly once: at the end of its fade, or at once when there is
//   nothing to do (a fade to black while black, from black while clear), when the fader or its timer
//   is missing, or when another fade runs. A fade time of 0 or less ends within the call.
// - At the end of a fade the fader takes its final state (hidden after a FadeOut) before the callback
//   runs, so a callback may start the next fade at once.
// - The timer belongs to the script: once the script is gone no fade is admitted (callbacks at once);
//   a fade running when it goes ends then, with its callback.
// Content fields: "m_StartActive" (bool).
// Ownership: the fader object belongs to the scene under "Canvas"; the statics hold handles, the
// callback and a weak link to the timer (reset through ClassResets). Main thread only.
// Failures: a fade asked for while another runs: "Error" "BlackFader.FadeIn() failed - fader already
// in use!" (for both directions) and its callback at once. A missing template or "Fader" image is
// reported through EngineExtensions::IsValid ("Common/BlackFader", "BlackFader.Fader.Image"); the
// fader then stays inert.

#include <functional>
#include <string_view>

#include "platform/base/Ref.h"
#include "platform/ui/Graphic.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class BlackFader : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, BlackFader)

 public:
  // In: to black. Out: from black.
  RQ_NESTED_ENUM(DEZuri.BlackFader, EFade, int, In = 0, Out = 1)

  using Action = std::function<void()>;

  static constexpr std::string_view c_TemplatePath = "Common/BlackFader";
  static constexpr std::string_view c_FaderChild = "Fader";
  // The largest real time one frame moves a fade by.
  static constexpr float c_MaxFadeStep = 1.0f / 30.0f;

  BlackFader() = default;

  // To black; `onEndFade` (may be empty) runs once, at the end or at once (see the invariants).
  static void FadeIn(Action onEndFade, float fadeTime);
  // From black, likewise.
  static void FadeOut(Action onEndFade, float fadeTime);
  // A fade runs.
  static bool IsFading();
  // The fader object (empty before the script's first frame or when the template is missing).
  static Platform::ObjectRef Fader();
  // The direction of the current (or last) fade; Out at start-up.
  static EFade Fade();

  bool StartActive() const noexcept { return m_StartActive; }
  void SetStartActive(bool startActive) noexcept { m_StartActive = startActive; }

  // No fader, no timer, no callback, as at start-up (tests).
  static void ResetState();

  // Registers the script type with its field (GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnBegin() override;

 private:
  void LoadBlackFader();
  // Whether a fade may start now; a running one refuses with the error line.
  static bool CanFade();
  void SetFaderValue(float t);
  void OnFaderEnd();

  Platform::Ref<Platform::UI::Image> m_BlackFaderImage;
  bool m_StartActive = false;
};

}  // namespace DEZuri
