/*
 * Plays alpha and scale curves over a timed run, with one elapsed-time counter that also serves as
 * the run state. Animate sets it to 0, OnFrame calls Step while it is not negative, and End sets
 * it back to -1. Curve values multiply the colours and scale taken beforehand, never the current
 * ones, so the effect does not build up from frame to frame. BumpOnceAndDelete uses the same path
 * through a temporary UI_BumpAnim that it adds and configures.
 */
#include "game/ui/UI_BaseAnimator.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "game/ui/UI_BumpAnim.h"
#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace DEZuri {

// --- Waking and stepping ---------------------------------------------------------------------------------

void UI_BaseAnimator::OnWake() {
  RQBehaviour::OnWake();
  Platform::GameObject* object = GameObject().Get();
  if (object == nullptr) return;
  if (m_DeactivateAtAwake) object->SetActive(false);
  // Gathered after the hiding: with it, nothing of the subtree is active any more.
  m_Texts = object->GetScriptsInChildren<Platform::UI::RichText>();
  m_Images = object->GetScriptsInChildren<Platform::UI::Image>();
  // Needs both lists filled, since the colour lists are sized to match them.
  FetchStartColors();
  // Comes last because Animate shows the object again after the hiding above and may already apply
  // the alpha curve to the gathered graphics.
  if (m_AnimateAtStart) Animate();
}

void UI_BaseAnimator::OnFrame() {
  RQBehaviour::OnFrame();
  if (m_CurrentAnimationTime >= 0.0f) Step();
}

void UI_BaseAnimator::Step() {
  m_CurrentAnimationTime += Platform::Time::UnscaledDeltaTime();
  // The minimum avoids a division by zero. With a duration of 0.2, an elapsed 0.05 gives 0.25;
  // with a duration of 0, an elapsed 0.004 gives 0.4, and the run still ends in this step because
  // the test below uses the plain duration.
  const float u = std::clamp(m_CurrentAnimationTime / std::max(m_AnimationTime, c_MinAnimationTime), 0.0f, 1.0f);
  if (!m_Alpha.IsEmpty()) SetAlpha(m_Alpha.Evaluate(u));
  if (!m_Scale.IsEmpty()) {
    if (Platform::GameObject* object = GameObject().Get()) object->SetLocalScale(m_StartScale * m_Scale.Evaluate(u));
  }
  // Kept as the last action: End may run a callback that starts a new run, and anything after it
  // would act on that run.
  if (m_CurrentAnimationTime >= m_AnimationTime) End(true);
}

// --- Starting and ending ---------------------------------------------------------------------------------

bool UI_BaseAnimator::Animate(const Platform::ObjectRef& anchor, EndAction onEndAnimation) {
  // Tests for above 0, not for 0 or above, which is what allows a restart before the first step.
  // The restart replaces the waiting callback without calling it.
  if (m_CurrentAnimationTime > 0.0f) return false;
  Platform::GameObject* object = GameObject().Get();
  if (object == nullptr) return false;
  if (const Platform::GameObject* target = anchor.Get()) object->SetWorldPosition(target->WorldPosition());
  // Taken at each start as the base of the scale curve: a start scale of 2 and a curve value of
  // 1.2 give 2.4.
  m_StartScale = object->LocalScale();
  m_OnEnd = std::move(onEndAnimation);
  object->SetActive(true);
  if (m_FetchColorAtAnimStart) FetchStartColors();
  m_CurrentAnimationTime = 0.0f;
  // Applied at once so that the object is not shown at full alpha until the first step. The scale
  // curve first acts in Step.
  if (!m_Alpha.IsEmpty()) SetAlpha(m_Alpha.Evaluate(0.0f));
  return true;
}

void UI_BaseAnimator::End(bool callOnEnd) {
  const Platform::ObjectRef object = GameObject();
  if (m_DeactivateAtAnimEnd && object) object->SetActive(false);
  // Must precede the callback: with the counter still above 0, an Animate call from inside it
  // would be refused. The hiding is also done before, so such a call can show the object again.
  m_CurrentAnimationTime = -1.0f;
  // Moved to a local and the member emptied, so a callback stored by a nested Animate is not
  // overwritten or lost when this one returns.
  EndAction onEnd = std::move(m_OnEnd);
  m_OnEnd = nullptr;
  if (callOnEnd && onEnd) onEnd();
  if (m_DestroyScriptAtAnimationEnd) Platform::Scene::Destroy(SelfRef<Platform::Script>());
  if (m_DestroyAtAnimationEnd) Platform::Scene::Destroy(object);
}

void UI_BaseAnimator::Stop(bool callOnEnd) {
  // Runs even when idle, so the hiding and destroying flags take effect then too. The colours are
  // restored after the callback; the scale stays where the last step left it.
  End(callOnEnd);
  for (std::size_t i = 0; i < m_Texts.size() && i < m_TextsColors.size(); ++i)
    if (Platform::UI::RichText* text = m_Texts[i].Get()) text->SetColor(m_TextsColors[i]);
  for (std::size_t i = 0; i < m_Images.size() && i < m_ImagesColors.size(); ++i)
    if (Platform::UI::Image* image = m_Images[i].Get()) image->SetColor(m_ImagesColors[i]);
}

void UI_BaseAnimator::BumpOnceAndDelete(const Platform::ObjectRef& obj, const Platform::ObjectRef& anchor,
                                        EndAction onEndAnimation, float animStrength) {
  Platform::GameObject* object = obj.Get();
  // The presence of the script marks a bump in progress, so a UI_BumpAnim placed on the object by
  // other means blocks this call as well.
  if (object == nullptr || object->GetScript<UI_BumpAnim>()) return;
  // It wakes during the call with its defaults, which hide the object until Animate shows it again.
  const Platform::Ref<UI_BumpAnim> added = object->AddScript<UI_BumpAnim>();
  UI_BaseAnimator* bump = added.Get();
  if (bump == nullptr) return;
  bump->m_AnimationTime = c_BumpTime;
  bump->m_DeactivateAtAnimEnd = false;
  bump->m_AnimateAtStart = false;
  bump->m_DestroyAtAnimationEnd = false;
  bump->m_DestroyScriptAtAnimationEnd = true;
  // A strength of 1 passes 0.2, which puts the peak at 1.2 times the start scale. The call is
  // virtual and reaches the curves of UI_BumpAnim; once filled, they are kept by a later OnBegin.
  bump->CreateDefaultCurves(animStrength * c_BumpPeakPerStrength);
  // Comes after the settings, since the run uses the duration, end flags and curves set above.
  bump->Animate(anchor, std::move(onEndAnimation));
}

// --- Colours and texts -----------------------------------------------------------------------------------

void UI_BaseAnimator::CreateDefaultCurves(float magicValue) {
  (void)magicValue;
}

Platform::Color UI_BaseAnimator::GetColorAlpha(const Platform::Color& c, float a) noexcept {
  Platform::Color result = c;
  // Scales the alpha instead of replacing it: a start alpha of 0.8 with `a` at 0.5 gives 0.4, so
  // graphics that were translucent stay so in proportion.
  result.a *= a;
  return result;
}

void UI_BaseAnimator::SetAlpha(float a) {
  for (std::size_t i = 0; i < m_Images.size() && i < m_ImagesColors.size(); ++i)
    if (Platform::UI::Image* image = m_Images[i].Get()) image->SetColor(GetColorAlpha(m_ImagesColors[i], a));
  for (std::size_t i = 0; i < m_Texts.size() && i < m_TextsColors.size(); ++i)
    if (Platform::UI::RichText* text = m_Texts[i].Get()) text->SetColor(GetColorAlpha(m_TextsColors[i], a));
}

void UI_BaseAnimator::FetchStartColors() {
  // One entry per text, with the default colour for those already gone, so that an index means the
  // same text in both lists.
  m_TextsColors.assign(m_Texts.size(), Platform::UI::Graphic::c_DefaultColor);
  for (std::size_t i = 0; i < m_Texts.size(); ++i)
    if (const Platform::UI::RichText* text = m_Texts[i].Get()) m_TextsColors[i] = text->GetColor();
  m_ImagesColors.assign(m_Images.size(), Platform::UI::Graphic::c_DefaultColor);
  for (std::size_t i = 0; i < m_Images.size(); ++i)
    if (const Platform::UI::Image* image = m_Images[i].Get()) m_ImagesColors[i] = image->GetColor();
}

void UI_BaseAnimator::SetText(std::string text, int index) {
  // Also covers the empty list that results when the object was hidden at wake: the call then
  // writes nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= m_Texts.size()) return;
  if (Platform::UI::RichText* target = m_Texts[static_cast<std::size_t>(index)].Get()) target->SetText(std::move(text));
}

// --- Content ---------------------------------------------------------------------------------------------

void UI_BaseAnimator::CopyBaseFields(const UI_BaseAnimator& from, UI_BaseAnimator& to) {
  // Settings only: the counter, callback, gathered graphics and start colours are left out, so a
  // clone starts idle and gathers its own at its wake.
  to.m_Alpha = from.m_Alpha;
  to.m_Scale = from.m_Scale;
  to.m_AnimationTime = from.m_AnimationTime;
  to.m_DeactivateAtAwake = from.m_DeactivateAtAwake;
  to.m_DeactivateAtAnimEnd = from.m_DeactivateAtAnimEnd;
  to.m_AnimateAtStart = from.m_AnimateAtStart;
  to.m_DestroyAtAnimationEnd = from.m_DestroyAtAnimationEnd;
  to.m_DestroyScriptAtAnimationEnd = from.m_DestroyScriptAtAnimationEnd;
  to.m_FetchColorAtAnimStart = from.m_FetchColorAtAnimStart;
}

void UI_BaseAnimator::RegisterScriptType() {
  Platform::ScriptTypeOptions<UI_BaseAnimator> options;
  AddBaseFields(options);
  options.Clone = [](const UI_BaseAnimator& from, UI_BaseAnimator& to) { CopyBaseFields(from, to); };
  Platform::ScriptTypes::Register<UI_BaseAnimator>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
