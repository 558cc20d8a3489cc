/*
 * Runs a full-screen fade from static calls, while the image and the code that moves it belong to
 * a script instance. LoadBlackFader builds the fader at the script's first frame and hooks a timer
 * to SetFaderValue and OnFaderEnd. FadeIn and FadeOut then put the direction and the callback in
 * the shared state and start that timer, and OnFaderEnd settles the fader and runs the callback. A
 * call that cannot start a fade runs its callback straight away, so its caller is not left
 * waiting.
 */
#include "game/ui/BlackFader.h"

#include <memory>
#include <string>
#include <utility>

#include "game/data/ERoot.h"
#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/timing/RQTimer.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/assets/AssetManager.h"

namespace DEZuri {
namespace {

using RQTools::RQTimer;

struct FaderState {
  Platform::ObjectRef s_BlackFader;
  // The timer lives in the script's component tree; once the script is gone the link is empty.
  std::weak_ptr<RQTimer> s_FadeTimer;
  BlackFader::Action s_OnEndFade;
  BlackFader::EFade s_Fade = BlackFader::EFade::Out;
};

FaderState& State() {
  return RQTools::ClassState<FaderState, &BlackFader::ResetState>();
}

}  // namespace

void BlackFader::ResetState() {
  // A callback still waiting in the old state is dropped without being run.
  State() = FaderState{};
}

Platform::ObjectRef BlackFader::Fader() {
  return State().s_BlackFader;
}

BlackFader::EFade BlackFader::Fade() {
  return State().s_Fade;
}

bool BlackFader::IsFading() {
  // Locking keeps the timer alive for the test; an empty result means the script is gone, which
  // counts as not fading.
  const std::shared_ptr<RQTimer> timer = State().s_FadeTimer.lock();
  return timer && timer->IsRunning();
}

void BlackFader::OnBegin() {
  RQBehaviour::OnBegin();
  LoadBlackFader();
}

void BlackFader::LoadBlackFader() {
  FaderState& state = State();
  const auto assets = RQTools::Singleton<RQTools::AssetManager>::Instance();
  Platform::ObjectRef fader;
  if (assets) fader = assets->InstantiateResource<Platform::GameObject>(RQTools::Value(EResourcePath::UI), c_TemplatePath);
  // Stored before the check, so after a failed load Fader() is empty instead of naming an older
  // object.
  state.s_BlackFader = fader;
  if (!RQTools::EngineExtensions::IsValid(fader, c_TemplatePath)) return;

  fader->SetParent(RQTools::Finder::FindRoot(RQTools::Value(ERoot::Canvas)), false);
  const Platform::ObjectRef child = fader->FindChild(c_FaderChild);
  m_BlackFaderImage = child ? child->GetScript<Platform::UI::Image>() : Platform::Ref<Platform::UI::Image>{};
  // Without the image no timer is made here, and a fade call that finds no timer just runs its
  // callback.
  if (RQTools::EngineExtensions::IsValid(m_BlackFaderImage, "BlackFader.Fader.Image")) {
    const std::shared_ptr<RQTimer> timer = ComponentContainer().AddRQComponent<RQTimer>(true);
    if (timer) {
      // The timer is a child of this script's tree, so it never outlives the script.
      timer->SetSetValue([this](float t) { SetFaderValue(t); });
      timer->SetOnEnd([this] { OnFaderEnd(); });
      timer->SetMaxDeltaTime(c_MaxFadeStep);
    }
    state.s_FadeTimer = timer;
  }
  fader->SetActive(m_StartActive);
  SetFaderValue(m_StartActive ? 1.0f : 0.0f);
}

bool BlackFader::CanFade() {
  FaderState& state = State();
  const std::shared_ptr<RQTimer> timer = state.s_FadeTimer.lock();
  if (timer && timer->IsRunning()) {
    RQTools::RQLog::Log(RQTools::LogCategory::c_Error, "BlackFader.FadeIn() failed - fader already in use!");
    return false;
  }
  if (!timer) return false;
  return static_cast<bool>(state.s_BlackFader);
}

void BlackFader::FadeIn(Action onEndFade, float fadeTime) {
  FaderState& state = State();
  // CanFade must come first: it proves that the fader and timer exist before they are used. With
  // no fade running, an active fader means the screen is already black.
  if (CanFade() && !state.s_BlackFader->ActiveSelf()) {
    state.s_Fade = EFade::In;
    // Direction and callback are set before the timer starts, because a fade time of 0 ends inside
    // StartTimer and OnFaderEnd reads both.
    state.s_OnEndFade = std::move(onEndFade);
    state.s_BlackFader->SetActive(true);
    // Held: the fade's end may drop the script, and the timer with it.
    const std::shared_ptr<RQTimer> timer = state.s_FadeTimer.lock();
    // The rise is slow at first: with a quarter of the time left the alpha is 1 - sqrt(0.25) =
    // 0.5.
    timer->StartTimer(fadeTime, RQTools::ETimerStyle::SquareRoot, true, RQTools::EDeltaTime::Unscaled);
    return;
  }
  // The callback is still whole here, as it is moved from only in the branch that returns.
  if (onEndFade) onEndFade();
}

void BlackFader::FadeOut(Action onEndFade, float fadeTime) {
  FaderState& state = State();
  if (CanFade() && state.s_BlackFader->ActiveSelf()) {
    state.s_Fade = EFade::Out;
    state.s_OnEndFade = std::move(onEndFade);
    const std::shared_ptr<RQTimer> timer = state.s_FadeTimer.lock();
    timer->StartTimer(fadeTime, RQTools::ETimerStyle::Linear, false, RQTools::EDeltaTime::Unscaled);
    return;
  }
  if (onEndFade) onEndFade();
}

void BlackFader::SetFaderValue(float t) {
  Platform::UI::Image* image = m_BlackFaderImage.Get();
  if (image == nullptr) return;
  Platform::Color color = image->GetColor();
  color.a = t;
  image->SetColor(color);
  if (Platform::GameObject* fader = State().s_BlackFader.Get()) fader->SetAsLastSibling();
}

void BlackFader::OnFaderEnd() {
  FaderState& state = State();
  // The fade's final state first, then the callback, which may start the next fade.
  const EFade fade = state.s_Fade;
  // Taken out of the shared state before it runs, because a callback that starts the next fade
  // writes its own callback into the same slot.
  Action onEndFade = std::move(state.s_OnEndFade);
  state.s_OnEndFade = nullptr;
  // After a fade to black the fader stays active, which is the mark FadeOut looks for.
  if (fade == EFade::Out) {
    if (Platform::GameObject* fader = state.s_BlackFader.Get()) fader->SetActive(false);
  }
  if (onEndFade) onEndFade();
}

void BlackFader::RegisterScriptType() {
  Platform::ScriptTypeOptions<BlackFader> options;
  options.Fields = {{"m_StartActive", Platform::ScriptTypes::Property(&BlackFader::SetStartActive)}};
  // Only the start setting is copied; a clone gets its image and timer from its own
  // LoadBlackFader.
  options.Clone = [](const BlackFader& from, BlackFader& to) { to.SetStartActive(from.StartActive()); };
  Platform::ScriptTypes::Register<BlackFader>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
