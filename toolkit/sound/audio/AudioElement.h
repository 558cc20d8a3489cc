#pragma once
// AudioElement: one playable sound: its own scene object (named after its clip) with one audio source,
// the reference it was made from, its group, its own volume, edge fades (at the clip's start and end),
// one-shot fades, a volume ramp and optional 3D following. The sound manager pools, plays, stops and
// ticks elements; this is what an element does by itself. Where its object hangs tells its state: under
// its group's "Loaded" root when prepared or stopped with its clip, "Playing", "Paused", "Empty" once its
// clip was unloaded; under the manager's "Sound3D" root when 3D; at the top of the scene without group.
// Invariants: AbsoluteVolume is the group's volume x the own volume (the own volume without group). A
// fade or ramp whose duration is 0 or less counts as complete; an armed edge fade of such a duration is
// not applied. A source whose destruction was asked for by the element is destroyed at once, so a later
// Initialize in the same frame gets a fresh one. Made through Create, which runs Initialize.
// Ownership: shared by the manager's lists and its group's list; the group is held weakly. Main thread.
// Failures: see Initialize; every source property is safe without a source (false, 0 or none; no write).

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class AudioGroup;
class AudioReference;

class AudioElement : public RQObject, public std::enable_shared_from_this<AudioElement> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, AudioElement)

 public:
  using ClipPtr = std::shared_ptr<const Platform::AudioClip>;
  using Rolloff = Platform::EAudioRolloffMode;

  AudioElement() = default;
  // A new element, own volume 1, prepared by the matching Initialize.
  static std::shared_ptr<AudioElement> Create(std::shared_ptr<AudioReference> reference, ClipPtr clip, float fadeIn,
                                              float fadeOut, Rolloff rolloffMode);
  static std::shared_ptr<AudioElement> Create(std::shared_ptr<AudioReference> reference,
                                              const std::shared_ptr<AudioGroup>& group, ClipPtr clip, float fadeIn,
                                              float fadeOut, Rolloff rolloffMode);

  // Prepares (again): the reference, the object (made, or checked against the clip's name), a source
  // (with its mirror) when it has none, the source's settings and clip, the edge-fade durations (their
  // flags kept) and the source volume. The group form first adopts, when the element has no object, the
  // first object of the group's "Loaded" root named after the clip that no element of the group holds,
  // then joins the group and hangs the object under "Loaded" at local position zero; without a group it
  // logs and changes nothing.
  void Initialize(std::shared_ptr<AudioReference> reference, ClipPtr clip, float fadeIn, float fadeOut,
                  Rolloff rolloffMode);
  void Initialize(std::shared_ptr<AudioReference> reference, const std::shared_ptr<AudioGroup>& group, ClipPtr clip,
                  float fadeIn, float fadeOut, Rolloff rolloffMode);
  using RQObject::Initialize;

  // Moves the object under "Playing"; a paused element resumes, another starts at StartTime.
  void Play();
  // Moves the object under "Paused" and holds the source.
  void Pause();
  // Stops the source; with destroy-on-stop the components go (grouped, unload off: the object stays
  // under "Loaded") or the whole object (leaving the group's list); a kept object goes under "Loaded".
  void Stop();

  // The frame's work, called by the manager (the frame time is the engine's scaled one).
  void UpdateUsualFadeAndVolume();
  void UpdateFadeInOnce();
  void StopFadeInOnce();
  void UpdateFadeOutOnce();
  // Fading off, timer 0, source volume 0, without stopping (the manager then stops the element).
  void FinishFadeOutOnce();
  // FinishFadeOutOnce, then Stop.
  void StopFadeOutOnce();
  void UpdateChangeVolume();
  void StopChangeVolume();
  void SettingForVolumeChanged(float newVolume, float changeDuration);

  // 3D: the object takes the target's world position (not its rotation) while the target is there.
  void FollowTransform();
  void Setup3dSound(bool continueToFollow, const Platform::ObjectRef& transformToFollow,
                    const Platform::ObjectRef& parent);

  // --- Fields ---------------------------------------------------------------------------------------
  const Platform::ObjectRef& SceneObject() const noexcept { return m_SceneObject; }
  const Platform::Ref<Platform::AudioSource>& Source() const noexcept { return m_Source; }
  std::shared_ptr<AudioGroup> Group() const noexcept { return m_Group.lock(); }
  // Replaces the field only.
  void SetGroup(const std::shared_ptr<AudioGroup>& group) noexcept { m_Group = group; }
  const std::shared_ptr<AudioReference>& Reference() const noexcept { return m_Reference; }
  bool DestroySourceOnStop() const noexcept { return m_DestroyOnStop; }
  void SetDestroySourceOnStop(bool destroy) noexcept { m_DestroyOnStop = destroy; }
  bool UnloadClipOnStop() const noexcept { return m_UnloadOnStop; }
  void SetUnloadClipOnStop(bool unload) noexcept { m_UnloadOnStop = unload; }
  bool Fading() const noexcept { return m_Fading; }
  void SetFading(bool fading) noexcept { m_Fading = fading; }
  bool ChangingVolume() const noexcept { return m_ChangingVolume; }
  void SetChangingVolume(bool changing) noexcept { m_ChangingVolume = changing; }
  bool WasPlaying() const noexcept { return m_WasPlaying; }
  bool IsPaused() const noexcept { return m_IsPaused; }
  bool PlayInTimelessReplay() const noexcept { return m_PlayInTimelessReplay; }
  void SetPlayInTimelessReplay(bool play) noexcept { m_PlayInTimelessReplay = play; }
  float FadeOnceDuration() const noexcept { return m_FadeOnceDuration; }
  void SetFadeOnceDuration(float seconds) noexcept { m_FadeOnceDuration = seconds; }
  // Setting stores the duration and arms the edge fade when it is above 0 (disarms it otherwise).
  float FadeInDuration() const noexcept { return m_FadeInDuration; }
  void SetFadeInDuration(float seconds) noexcept;
  float FadeOutDuration() const noexcept { return m_FadeOutDuration; }
  void SetFadeOutDuration(float seconds) noexcept;
  bool MustFadeIn() const noexcept { return m_MustFadeIn; }
  bool MustFadeOut() const noexcept { return m_MustFadeOut; }
  float ChangeVolumeDuration() const noexcept { return m_ChangeVolumeDuration; }
  void SetChangeVolumeDuration(float seconds) noexcept { m_ChangeVolumeDuration = seconds; }
  float FadeTimer() const noexcept { return m_FadeTimer; }
  void SetFadeTimer(float seconds) noexcept { m_FadeTimer = seconds; }
  float ChangeVolumeTimer() const noexcept { return m_ChangeVolumeTimer; }
  void SetChangeVolumeTimer(float seconds) noexcept { m_ChangeVolumeTimer = seconds; }
  float Volume() const noexcept { return m_Volume; }
  void SetVolume(float volume) noexcept { m_Volume = volume; }
  float StartTime() const noexcept { return m_StartTime; }
  void SetStartTime(float seconds) noexcept { m_StartTime = seconds; }
  float WaitingTime() const noexcept { return m_WaitingTime; }
  void SetWaitingTime(float seconds) noexcept { m_WaitingTime = seconds; }
  const Platform::ObjectRef& TransformToFollow() const noexcept { return m_TransformToFollow; }
  void SetTransformToFollow(const Platform::ObjectRef& target) noexcept { m_TransformToFollow = target; }
  bool Is3D() const noexcept { return m_Is3D; }
  bool ContinueAfterObjectFollowedDestruction() const noexcept { return m_ContinueAfterObjectFollowedDestruction; }
  void SetContinueAfterObjectFollowedDestruction(bool keep) noexcept { m_ContinueAfterObjectFollowedDestruction = keep; }

  float AbsoluteVolume() const noexcept;
  bool HasGroupRootAsParent() const;

  // --- Through the source ---------------------------------------------------------------------------
  ClipPtr Clip() const;
  void SetClip(ClipPtr clip);
  float Time() const;
  void SetTime(float seconds);
  bool IsPlaying() const;
  bool Loop() const;
  void SetLoop(bool loop);
  bool Mute() const;
  void SetMute(bool mute);
  float Pitch() const;
  void SetPitch(float pitch);
  int Priority() const;
  void SetPriority(int priority);
  float SourceVolume() const;
  void SetSourceVolume(float volume);

 private:
  void MoveUnder(const Platform::ObjectRef& root);

  Platform::ObjectRef m_SceneObject;
  Platform::Ref<Platform::AudioSource> m_Source;
  std::weak_ptr<AudioGroup> m_Group;
  std::shared_ptr<AudioReference> m_Reference;
  bool m_DestroyOnStop = false;
  bool m_UnloadOnStop = false;
  bool m_Fading = false;
  bool m_ChangingVolume = false;
  bool m_WasPlaying = false;
  bool m_MustFadeIn = false;
  bool m_MustFadeOut = false;
  bool m_PlayInTimelessReplay = false;
  float m_FadeOnceDuration = 0.0f;
  float m_FadeInDuration = 0.0f;
  float m_FadeOutDuration = 0.0f;
  float m_ChangeVolumeDuration = 0.0f;
  float m_FadeTimer = 0.0f;
  float m_ChangeVolumeTimer = 0.0f;
  float m_Volume = 1.0f;
  float m_OldVolume = 1.0f;
  float m_StartTime = 0.0f;
  float m_WaitingTime = 0.0f;
  Platform::ObjectRef m_TransformToFollow;
  bool m_Is3D = false;
  bool m_ContinueAfterObjectFollowedDestruction = false;
  bool m_IsPaused = false;
};

}  // namespace RQTools
