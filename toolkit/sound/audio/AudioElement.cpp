/*
 * Drives one sound through its scene object and audio source. Initialize supplies both and, in its
 * group form, joins the group; Play, Pause and Stop then move the object between the group's roots
 * and keep the paused and was-playing flags. The per-frame updates write the source volume, from
 * the clip position for edge fades and from timers for one-shot fades and the ramp, with levels
 * derived from AbsoluteVolume. The timed ones do not end themselves: the caller has to invoke the
 * matching stop or finish method. After a Stop that dropped the source, Initialize must run again
 * before Play can sound.
 */
#include "toolkit/sound/audio/AudioElement.h"

#include <algorithm>
#include <utility>

#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/sound/audio/AudioGroup.h"
#include "toolkit/sound/audio/AudioInfoScripts.h"
#include "toolkit/sound/audio/AudioReference.h"

namespace RQTools {

namespace {

// A fade or ramp of no length is complete.
float Fraction(float timer, float duration) noexcept {
  // The result may pass 1: a timer of 3 over a duration of 2 gives 1.5, which Lerp clamps.
  return duration > 0.0f ? timer / duration : 1.0f;
}

float Lerp(float a, float b, float f) noexcept {
  return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<AudioElement> AudioElement::Create(std::shared_ptr<AudioReference> reference, ClipPtr clip,
                                                   float fadeIn, float fadeOut, Rolloff rolloffMode) {
  auto element = MakeRQ<AudioElement>();
  element->Initialize(std::move(reference), std::move(clip), fadeIn, fadeOut, rolloffMode);
  return element;
}

std::shared_ptr<AudioElement> AudioElement::Create(std::shared_ptr<AudioReference> reference,
                                                   const std::shared_ptr<AudioGroup>& group, ClipPtr clip,
                                                   float fadeIn, float fadeOut, Rolloff rolloffMode) {
  auto element = MakeRQ<AudioElement>();
  // Runs once the shared pointer exists, because this form calls shared_from_this, which would
  // throw inside a constructor.
  element->Initialize(std::move(reference), group, std::move(clip), fadeIn, fadeOut, rolloffMode);
  return element;
}

void AudioElement::Initialize(std::shared_ptr<AudioReference> reference, ClipPtr clip, float fadeIn, float fadeOut,
                              Rolloff rolloffMode) {
  m_Reference = std::move(reference);
  // Read now, because the clip is moved into the source further down.
  const std::string clipName = clip ? clip->Name() : std::string();
  if (!m_SceneObject) {
    m_SceneObject = Platform::Scene::CreateObject(clipName);
  } else if (m_SceneObject->Name() != clipName) {
    // A mismatch is logged and nothing more: the element goes on with the object it has, under its
    // old name.
    RQLog::Log(LogCategory::c_Error, "Using an invalid audio element " + m_SceneObject->Name());
  }
  if (!m_Source) {
    // An adopted object may already carry the mirror or a source, so each is looked up before one
    // is added.
    if (!m_SceneObject->GetScript<AudioSourceInfoScript>()) m_SceneObject->AddScript<AudioSourceInfoScript>();
    m_Source = m_SceneObject->GetScript<Platform::AudioSource>();
    if (!m_Source) m_Source = m_SceneObject->AddScript<Platform::AudioSource>();
  }
  m_Source->SetPlayOnAwake(false);
  m_Source->SetRolloffMode(rolloffMode);
  m_Source->SetClip(std::move(clip));
  // Written past the setters, so the fade flags stay as they were: a new element given a fade-in
  // of 2 starts at full volume until SetFadeInDuration arms the fade.
  m_FadeInDuration = fadeIn;
  m_FadeOutDuration = fadeOut;
  m_Source->SetVolume(AbsoluteVolume());
}

void AudioElement::Initialize(std::shared_ptr<AudioReference> reference, const std::shared_ptr<AudioGroup>& group,
                              ClipPtr clip, float fadeIn, float fadeOut, Rolloff rolloffMode) {
  if (!group) {
    RQLog::Log(LogCategory::c_Error, "AudioElement.Initialize AudioGroup is null");
    return;
  }
  // Adoption must come before the plain Initialize, which would otherwise make a second object for
  // the same clip.
  if (!m_SceneObject && clip && group->LoadedRoot()) {
    // Only an object left behind: one that an element of the group still holds is that element's.
    const auto held = [&group](const Platform::ObjectRef& object) {
      for (const auto& element : group->GetElements())
        if (element && element->SceneObject() == object) return true;
      return false;
    };
    for (const Platform::ObjectRef& child : group->LoadedRoot()->Children()) {
      if (child->Name() == clip->Name() && !held(child)) {
        m_SceneObject = child;
        break;
      }
    }
  }
  // Has to precede the parenting below, which uses the object this call makes when there is none
  // yet.
  Initialize(std::move(reference), std::move(clip), fadeIn, fadeOut, rolloffMode);
  const std::shared_ptr<AudioGroup> current = m_Group.lock();
  // AddElement does not look for duplicates, so an element prepared again in its own group must
  // skip this block; one that changes group leaves the old list first.
  if (current != group) {
    if (current) current->RemoveElement(this);
    m_Group = group;
    group->AddElement(shared_from_this());
  }
  if (group->LoadedRoot()) {
    m_SceneObject->SetParent(group->LoadedRoot(), true);
    // The parenting kept the world placement, so the local position is zeroed to bring the object
    // to the root's own place.
    m_SceneObject->SetLocalPosition({});
  }
}

void AudioElement::MoveUnder(const Platform::ObjectRef& root) {
  if (m_SceneObject && root) m_SceneObject->SetParent(root, true);
}

void AudioElement::Play() {
  const auto group = m_Group.lock();
  // An object hung elsewhere, such as a 3D sound under another parent, stays where it is.
  if (group && m_SceneObject && HasGroupRootAsParent()) MoveUnder(group->PlayingRoot());
  if (m_Source && !m_IsPaused) {
    // Computed afresh, since the group's or own volume may have changed since Initialize and a
    // finished fade-out leaves the source at 0. A group at 0.5 and an own volume of 0.8 give 0.4.
    m_Source->SetVolume(AbsoluteVolume());
    m_Source->SetTime(m_StartTime);
    m_Source->Play();
  } else if (m_Source) {
    // Resuming leaves the source's time and volume alone, so the sound goes on from where it was
    // held.
    m_Source->UnPause();
    m_IsPaused = false;
  }
  m_WasPlaying = true;
}

void AudioElement::Pause() {
  const auto group = m_Group.lock();
  if (group && m_SceneObject && HasGroupRootAsParent()) MoveUnder(group->PausedRoot());
  if (m_Source) m_Source->Pause();
  m_IsPaused = true;
}

void AudioElement::Stop() {
  if (m_Source) m_Source->Stop();
  const auto group = m_Group.lock();
  if (m_SceneObject && m_DestroyOnStop) {
    // With unload off and a group, the components go but the object and the group membership stay,
    // so Initialize can build a new source on the same object.
    if (!m_UnloadOnStop && group) {
      for (const Platform::ScriptRef& script : m_SceneObject->Scripts())
        Platform::Scene::DestroyImmediate(script);
      // Cleared so that Initialize sees a missing source and makes one.
      m_Source = {};
    } else {
      Platform::Scene::DestroyImmediate(m_SceneObject);
      m_SceneObject = {};
      m_Source = {};
      if (group) group->RemoveElement(this);
    }
  }
  // Unlike Play and Pause, this does not test the present parent, so a stopped 3D object also
  // returns to its group's root. Without a group a kept object stays in place.
  if (m_SceneObject && group) MoveUnder(group->LoadedRoot());
  m_WasPlaying = false;
  m_IsPaused = false;
}

void AudioElement::UpdateUsualFadeAndVolume() {
  if (!m_Source) return;
  const float t = Time();
  const ClipPtr clip = Clip();
  const float length = clip ? clip->Length() : 0.0f;
  const float absolute = AbsoluteVolume();
  // Tested before the fade-in, so the fade-out wins where both overlap in a short clip. With
  // length 10 and fade-out 2, time 9 gives (9 - 8) / 2 = 0.5, half the absolute volume.
  if (m_MustFadeOut && m_FadeOutDuration > 0.0f && t >= length - m_FadeOutDuration) {
    m_Source->SetVolume(Lerp(absolute, 0.0f, (t - (length - m_FadeOutDuration)) / m_FadeOutDuration));
    // An edge fade cancels a running ramp; otherwise both would write the source volume in the
    // same frame.
    m_ChangingVolume = false;
    return;
  }
  if (m_MustFadeIn && m_FadeInDuration > 0.0f && t <= m_FadeInDuration) {
    // Follows the clip position, not a timer: with a fade-in of 4, time 1 gives a quarter of the
    // absolute volume, and seeking back fades in again.
    m_Source->SetVolume(Lerp(0.0f, absolute, t / m_FadeInDuration));
    m_ChangingVolume = false;
    return;
  }
  // While a ramp runs, UpdateChangeVolume owns the source volume, and writing here would undo its
  // step.
  if (!m_ChangingVolume) m_Source->SetVolume(absolute);
}

void AudioElement::UpdateFadeInOnce() {
  m_FadeTimer += Platform::Time::DeltaTime();
  // The target is read on each call, so a group volume changed during the fade is followed.
  SetSourceVolume(Lerp(0.0f, AbsoluteVolume(), Fraction(m_FadeTimer, m_FadeOnceDuration)));
}

void AudioElement::StopFadeInOnce() {
  m_Fading = false;
  m_FadeTimer = 0.0f;
  SetSourceVolume(AbsoluteVolume());
}

void AudioElement::UpdateFadeOutOnce() {
  m_FadeTimer += Platform::Time::DeltaTime();
  SetSourceVolume(Lerp(AbsoluteVolume(), 0.0f, Fraction(m_FadeTimer, m_FadeOnceDuration)));
}

void AudioElement::FinishFadeOutOnce() {
  m_Fading = false;
  m_FadeTimer = 0.0f;
  SetSourceVolume(0.0f);
}

void AudioElement::StopFadeOutOnce() {
  // The volume goes to 0 before Stop, which may drop the source and leave nothing to write to.
  FinishFadeOutOnce();
  Stop();
}

void AudioElement::UpdateChangeVolume() {
  m_ChangeVolumeTimer += Platform::Time::DeltaTime();
  // With an old volume of 0.5, a target of 0.2 and half the duration gone, the source gets 0.35.
  SetSourceVolume(Lerp(m_OldVolume, AbsoluteVolume(), Fraction(m_ChangeVolumeTimer, m_ChangeVolumeDuration)));
}

void AudioElement::StopChangeVolume() {
  m_ChangingVolume = false;
  m_ChangeVolumeTimer = 0.0f;
  SetSourceVolume(AbsoluteVolume());
}

void AudioElement::SettingForVolumeChanged(float newVolume, float changeDuration) {
  m_ChangeVolumeDuration = changeDuration;
  m_ChangeVolumeTimer = 0.0f;
  m_ChangingVolume = true;
  // Must be taken before m_Volume is replaced, or the ramp would start at its own target. In a
  // group at 0.5, going from own volume 1 to 0.4 ramps the source from 0.5 to 0.2.
  m_OldVolume = AbsoluteVolume();
  m_Volume = newVolume;
}

void AudioElement::FollowTransform() {
  if (m_TransformToFollow && m_SceneObject) m_SceneObject->SetWorldPosition(m_TransformToFollow->WorldPosition());
}

void AudioElement::Setup3dSound(bool continueToFollow, const Platform::ObjectRef& transformToFollow,
                                const Platform::ObjectRef& parent) {
  m_TransformToFollow = transformToFollow;
  m_ContinueAfterObjectFollowedDestruction = continueToFollow;
  m_Is3D = true;
  // Passing false does not keep the world placement; FollowTransform sets the world position when
  // there is a target.
  if (m_SceneObject) m_SceneObject->SetParent(parent, false);
}

void AudioElement::SetFadeInDuration(float seconds) noexcept {
  m_FadeInDuration = seconds;
  m_MustFadeIn = seconds > 0.0f;
}

void AudioElement::SetFadeOutDuration(float seconds) noexcept {
  m_FadeOutDuration = seconds;
  m_MustFadeOut = seconds > 0.0f;
}

float AudioElement::AbsoluteVolume() const noexcept {
  // An expired group counts as none, leaving the own volume alone.
  const auto group = m_Group.lock();
  return group ? group->Volume() * m_Volume : m_Volume;
}

bool AudioElement::HasGroupRootAsParent() const {
  const auto group = m_Group.lock();
  if (!m_SceneObject || !group) return false;
  const Platform::ObjectRef parent = m_SceneObject->Parent();
  if (!parent) return false;
  return parent == group->EmptyRoot() || parent == group->LoadedRoot() || parent == group->PlayingRoot() ||
         parent == group->PausedRoot();
}

AudioElement::ClipPtr AudioElement::Clip() const {
  return m_Source ? m_Source->Clip() : nullptr;
}

void AudioElement::SetClip(ClipPtr clip) {
  // The scene object is not renamed, so a later Initialize still compares its clip with the name
  // the object was made with.
  if (m_Source) m_Source->SetClip(std::move(clip));
}

float AudioElement::Time() const {
  return m_Source ? m_Source->Time() : 0.0f;
}

void AudioElement::SetTime(float seconds) {
  // Without a source the value is dropped, not kept for later, as in the other setters here that
  // write to the source; SetStartTime is what survives until Play.
  if (m_Source) m_Source->SetTime(seconds);
}

bool AudioElement::IsPlaying() const {
  return m_Source && m_Source->IsPlaying();
}

bool AudioElement::Loop() const {
  return m_Source && m_Source->Loop();
}

void AudioElement::SetLoop(bool loop) {
  if (m_Source) m_Source->SetLoop(loop);
}

bool AudioElement::Mute() const {
  return m_Source && m_Source->Mute();
}

void AudioElement::SetMute(bool mute) {
  if (m_Source) m_Source->SetMute(mute);
}

float AudioElement::Pitch() const {
  return m_Source ? m_Source->Pitch() : 0.0f;
}

void AudioElement::SetPitch(float pitch) {
  if (m_Source) m_Source->SetPitch(pitch);
}

int AudioElement::Priority() const {
  return m_Source ? m_Source->Priority() : 0;
}

void AudioElement::SetPriority(int priority) {
  if (m_Source) m_Source->SetPriority(priority);
}

float AudioElement::SourceVolume() const {
  return m_Source ? m_Source->Volume() : 0.0f;
}

void AudioElement::SetSourceVolume(float volume) {
  if (m_Source) m_Source->SetVolume(volume);
}

}  // namespace RQTools
