#pragma once
// UI_BaseAnimator: a scene script that plays one timed animation on its object: an alpha curve on the
// rich texts and images it gathered, and a scale curve on the object's local scale, over a normalised
// time 0..1 of real (unscaled) seconds, so it also runs while the game's time scale is 0. It can move
// to an anchor first, call back at the end, hide itself, and remove itself or its object.
//
// Invariants: idle while CurrentAnimationTime() is negative (-1), running from Animate (0) until the
// step that reaches AnimationTime(). A curve without keys is absent: it changes nothing (an empty
// curve would otherwise give 0, a zero alpha and a zero scale).
// Ownership: the engine owns the script; texts, images and the anchor are handles, each skipped once
// gone. The end callback is the caller's and runs on the main thread during a frame.
// Failures: none are logged; an exception from the end callback goes to the engine's callback guard.

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/content/ScriptTypes.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class UI_BaseAnimator : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, UI_BaseAnimator)

 public:
  using EndAction = std::function<void()>;

  // The bump's length and the peak per unit of strength.
  static constexpr float c_BumpTime = 0.2f;
  static constexpr float c_BumpPeakPerStrength = 0.2f;
  // The shortest duration the normalised time is computed with.
  static constexpr float c_MinAnimationTime = 0.01f;

  UI_BaseAnimator() = default;

  // Starts an animation; false, changing nothing, while one is past its first frame (one started in
  // the same frame may be started again). `anchor`, when given, is where the object moves first (its
  // world position).
  bool Animate(const Platform::ObjectRef& anchor = {}, EndAction onEndAnimation = {});
  // Ends the animation now as End does (the callback only with callOnEnd), then gives every text and
  // image its start colour back.
  void Stop(bool callOnEnd);
  // Fills empty curves with defaults; nothing in the base.
  virtual void CreateDefaultCurves(float magicValue);
  // Every present image, then every present text, takes its start colour with its alpha times `a`.
  virtual void SetAlpha(float a);
  static Platform::Color GetColorAlpha(const Platform::Color& c, float a) noexcept;
  // Writes `text` into the text at `index`, when there is one.
  void SetText(std::string text, int index);
  // Takes the texts' and images' current colours as their start colours.
  void FetchStartColors();

  // A 0.2 s bump of `obj` that peaks at 1 + 0.2 x animStrength times its scale at half time, ends at
  // its scale, calls onEndAnimation and removes itself; the object stays shown. Nothing when `obj` is
  // missing or already bumping (the new callback is dropped).
  static void BumpOnceAndDelete(const Platform::ObjectRef& obj, const Platform::ObjectRef& anchor = {},
                                EndAction onEndAnimation = {}, float animStrength = 1.0f);

  // --- Fields (the content fields are those of AddBaseFields; clones copy them) ---
  const Platform::AnimationCurve& Alpha() const noexcept { return m_Alpha; }
  void SetAlphaCurve(Platform::AnimationCurve curve) { m_Alpha = std::move(curve); }
  const Platform::AnimationCurve& Scale() const noexcept { return m_Scale; }
  void SetScaleCurve(Platform::AnimationCurve curve) { m_Scale = std::move(curve); }
  float AnimationTime() const noexcept { return m_AnimationTime; }
  void SetAnimationTime(float seconds) noexcept { m_AnimationTime = seconds; }
  float CurrentAnimationTime() const noexcept { return m_CurrentAnimationTime; }
  bool IsAnimating() const noexcept { return m_CurrentAnimationTime >= 0.0f; }
  const std::vector<Platform::Ref<Platform::UI::RichText>>& Texts() const noexcept { return m_Texts; }
  const std::vector<Platform::Ref<Platform::UI::Image>>& Images() const noexcept { return m_Images; }

  static void RegisterScriptType();

 protected:
  // Gathers the texts and images of the subtree active after the wake's hiding (so with
  // m_DeactivateAtAwake, the default, none: only the scale is animated) and takes their start colours,
  // again at each start with m_FetchColorAtAnimStart.
  void OnWake() override;
  void OnFrame() override;

  // The fields every animator registers, and their copy for clones (derived types register their own).
  template <class T>
  static void AddBaseFields(Platform::ScriptTypeOptions<T>& options);
  static void CopyBaseFields(const UI_BaseAnimator& from, UI_BaseAnimator& to);

  std::vector<Platform::Ref<Platform::UI::RichText>> m_Texts;
  std::vector<Platform::Color> m_TextsColors;
  std::vector<Platform::Ref<Platform::UI::Image>> m_Images;
  std::vector<Platform::Color> m_ImagesColors;
  Platform::AnimationCurve m_Alpha;
  Platform::AnimationCurve m_Scale;
  float m_AnimationTime = 1.0f;
  float m_CurrentAnimationTime = -1.0f;
  EndAction m_OnEnd;
  bool m_DeactivateAtAwake = true;
  bool m_DeactivateAtAnimEnd = true;
  bool m_AnimateAtStart = false;
  bool m_DestroyAtAnimationEnd = false;
  bool m_DestroyScriptAtAnimationEnd = false;
  bool m_FetchColorAtAnimStart = false;
  Platform::Vector3 m_StartScale = Platform::Vector3::One;

 private:
  // Adds the frame's unscaled time and evaluates the curves at clamp01(elapsed / max(duration,
  // c_MinAnimationTime)); ends the animation once the elapsed time reaches the duration, so the last
  // step of an animation at least c_MinAnimationTime long evaluates the curves at 1.
  void Step();
  // Hidden with m_DeactivateAtAnimEnd, idle, the end callback (taken off first, so it may start a new
  // animation), then the script and, with m_DestroyAtAnimationEnd, the object destroyed at the end of
  // the frame as asked.
  void End(bool callOnEnd);
};

template <class T>
void UI_BaseAnimator::AddBaseFields(Platform::ScriptTypeOptions<T>& options) {
  using Platform::ScriptTypes;
  const auto field = [&options](const char* name, auto member) {
    options.Fields.emplace_back(name, [member](T& script, const Platform::FieldValue& value) {
      return ScriptTypes::Read(value, static_cast<UI_BaseAnimator&>(script).*member);
    });
  };
  field("m_Alpha", &UI_BaseAnimator::m_Alpha);
  field("m_Scale", &UI_BaseAnimator::m_Scale);
  field("m_AnimationTime", &UI_BaseAnimator::m_AnimationTime);
  field("m_DeactivateAtAwake", &UI_BaseAnimator::m_DeactivateAtAwake);
  field("m_DeactivateAtAnimEnd", &UI_BaseAnimator::m_DeactivateAtAnimEnd);
  field("m_AnimateAtStart", &UI_BaseAnimator::m_AnimateAtStart);
  field("m_DestroyAtAnimationEnd", &UI_BaseAnimator::m_DestroyAtAnimationEnd);
  field("m_DestroyScriptAtAnimationEnd", &UI_BaseAnimator::m_DestroyScriptAtAnimationEnd);
  field("m_FetchColorAtAnimStart", &UI_BaseAnimator::m_FetchColorAtAnimStart);
}

}  // namespace DEZuri
