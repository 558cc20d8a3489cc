#pragma once
// AudioListenerInfoScript and AudioSourceInfoScript: mirrors that copy live listener and source values
// onto their scene objects each frame, so they can be inspected there; nothing else reads them. Each
// takes the listener or source of its own object before its first frame.
//
// Invariants: the fields hold what the last frame copied (defaults before the first frame).
// Ownership: scripts like any other; they hold handles only. Main thread only.
// Failures: none; without a listener or source the values that need one are left as they were.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {

class AudioListenerInfoScript : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools, AudioListenerInfoScript)

 public:
  float Volume() const noexcept { return m_Volume; }
  bool Paused() const noexcept { return m_Pause; }
  Platform::EAudioVelocityUpdateMode VelocityUpdateMode() const noexcept { return m_VelocityUpdateMode; }
  const Platform::Ref<Platform::AudioListener>& Listener() const noexcept { return m_Listener; }

 protected:
  void OnBegin() override;
  void OnFrame() override;
  virtual void Init();
  virtual void UpdateInfos();

 private:
  float m_Volume = 0.0f;
  bool m_Pause = false;
  Platform::EAudioVelocityUpdateMode m_VelocityUpdateMode = Platform::EAudioVelocityUpdateMode::Auto;
  Platform::Ref<Platform::AudioListener> m_Listener;
};

class AudioSourceInfoScript : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools, AudioSourceInfoScript)

 public:
  const std::shared_ptr<const Platform::AudioClip>& AudioClip() const noexcept { return m_AudioClip; }
  float Time() const noexcept { return m_Time; }
  float Length() const noexcept { return m_Length; }
  bool IsPlaying() const noexcept { return m_IsPlaying; }
  bool IgnoreListenerVolume() const noexcept { return m_IgnoreListenerVolume; }
  const Platform::Ref<Platform::AudioSource>& Source() const noexcept { return m_Source; }

 protected:
  void OnBegin() override;
  void OnFrame() override;
  virtual void Init();
  virtual void UpdateInfos();

 private:
  std::shared_ptr<const Platform::AudioClip> m_AudioClip;
  float m_Time = 0.0f;
  float m_Length = 0.0f;
  bool m_IsPlaying = false;
  bool m_IgnoreListenerVolume = false;
  Platform::Ref<Platform::AudioSource> m_Source;
};

}  // namespace RQTools
