#pragma once
// BlackFader: the full-screen black fader between screens and maps: a fade to black (FadeIn) or from
// black (FadeOut) over real time, with a callback at its end. One script is placed in the first scene;
// its operations are static. At its first frame it makes the fader from the template c_TemplatePath
// (folder EResourcePath::UI) under the root "Canvas", keeping the template's local placement; the
// image of its child c_FaderChild is what fades.
//
// Invariants: one fade runs at a time, on unscaled time. Every call gets its callback exactly once,
// after the fader took its final state, so a callback may start the next fade at once.
// Ownership: the fader object belongs to the scene under "Canvas"; the statics hold handles, the
// callback and a weak link to the timer (reset through ClassResets). Main thread only.
// Failures: a fade asked for while another runs is logged on Error and its callback runs at once; a
// missing template or image is reported through EngineExtensions::IsValid and the fader stays inert.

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
  // The largest real time one frame moves a fade by (at 10 frames a second a 0.5 s fade takes about
  // 1.5 s of real time).
  static constexpr float c_MaxFadeStep = 1.0f / 30.0f;

  BlackFader() = default;

  // To black: the fader is shown and its alpha rises as 1 - sqrt(r), r the remaining fraction of the
  // time. `onEndFade` (may be empty) runs at the end, or at once when already black, when the fader or
  // its timer is missing or when another fade runs; a fade time of 0 or less ends within the call.
  static void FadeIn(Action onEndFade, float fadeTime);
  // From black: the alpha falls as r and the fader is hidden at the end; the callback as for FadeIn
  // (at once when already clear).
  static void FadeOut(Action onEndFade, float fadeTime);
  // A fade runs.
  static bool IsFading();
  // The fader object (empty before the script's first frame or when the template is missing).
  static Platform::ObjectRef Fader();
  // The direction of the current (or last) fade; Out at start-up.
  static EFade Fade();

  // The fader starts shown and black with it, else hidden and clear (content field "m_StartActive").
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
  // Whether a fade may start now: not while one runs (the Error line), nor once the script and its
  // timer are gone; a fade running when the script goes ends then, with its callback.
  static bool CanFade();
  // One step: the image keeps its colour and takes the alpha, and the fader moves after all its
  // siblings, so it is drawn over the rest of the interface.
  void SetFaderValue(float t);
  void OnFaderEnd();

  Platform::Ref<Platform::UI::Image> m_BlackFaderImage;
  bool m_StartActive = false;
};

}  // namespace DEZuri
