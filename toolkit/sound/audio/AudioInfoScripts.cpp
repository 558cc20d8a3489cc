/*
 * Two scene scripts that mirror an audio listener or source into their own fields on each frame,
 * after OnBegin has looked up the component on the same object.
 */
#include "toolkit/sound/audio/AudioInfoScripts.h"

#include "platform/scene/GameObject.h"

namespace RQTools {

void AudioListenerInfoScript::OnBegin() {
  RQBehaviour::OnBegin();
  Init();
}

void AudioListenerInfoScript::OnFrame() {
  RQBehaviour::OnFrame();
  UpdateInfos();
}

void AudioListenerInfoScript::Init() {
  m_Listener = GameObject()->GetScript<Platform::AudioListener>();
}

void AudioListenerInfoScript::UpdateInfos() {
  // Volume and pause belong to the listener class, so they are read even when the object has no
  // listener.
  m_Volume = Platform::AudioListener::Volume();
  m_Pause = Platform::AudioListener::Pause();
  if (m_Listener) m_VelocityUpdateMode = m_Listener->VelocityUpdateMode();
}

void AudioSourceInfoScript::OnBegin() {
  RQBehaviour::OnBegin();
  Init();
}

void AudioSourceInfoScript::OnFrame() {
  RQBehaviour::OnFrame();
  UpdateInfos();
}

void AudioSourceInfoScript::Init() {
  m_Source = GameObject()->GetScript<Platform::AudioSource>();
}

void AudioSourceInfoScript::UpdateInfos() {
  // Without a source the last values stay.
  if (!m_Source) return;
  m_AudioClip = m_Source->Clip();
  m_Time = m_Source->Time();
  m_IsPlaying = m_Source->IsPlaying();
  m_IgnoreListenerVolume = m_Source->IgnoreListenerVolume();
  // When the clip is gone, the previous length stays.
  if (m_AudioClip) m_Length = m_AudioClip->Length();
}

}  // namespace RQTools
