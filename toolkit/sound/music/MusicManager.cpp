/*
 * Playback here is driven by two pieces of state: the current element, and a waiting reference
 * with its start time. Requests with a delay only fill the waiting slot; Update, called regularly,
 * notices when the current element has finished, picks the next playlist entry and starts the
 * waiting reference once its time comes. Every start and every playlist step goes through Stop,
 * which ends the current element and runs the end callbacks. Initialize must come first, because
 * PlayMusic returns early while there is no sound manager.
 */
#include "toolkit/sound/music/MusicManager.h"

#include <cstddef>
#include <string>
#include <utility>

#include "platform/device/Time.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/sound/audio/EAudioGroup.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace RQTools {

void MusicManager::Initialize() {
  ManagerBase<MusicManager>::Initialize();
  m_SoundManager = Singleton<SoundManager>::Instance();
}

void MusicManager::Shutdown() {
  ManagerBase<MusicManager>::Shutdown();
  m_ElementsToPlay.clear();
  m_ElementsLoopCount.clear();
  m_HasPlaylist = false;
  m_SoundManager.reset();
}

void MusicManager::PlayMusic(const Value& reference) {
  // False keeps the playlist, so a music started directly only interrupts it: when that music
  // ends, Update moves on from the stored index and counter.
  Stop(c_FadeDuration, false);
  if (!m_SoundManager) return;
  // The flag is saved and put back so that only this load runs with the loading log off, whatever
  // the setting was before.
  const bool loadingLog = m_SoundManager->AllowLoadingLog();
  m_SoundManager->SetAllowLoadingLog(false);
  std::shared_ptr<AudioElement> element = m_SoundManager->GetNewAudioElement(reference, Value(EAudioGroup::Music));
  m_SoundManager->SetAllowLoadingLog(loadingLog);
  if (element) {
    element->SetFadeInDuration(c_FadeDuration);
    element->SetFadeOutDuration(c_FadeDuration);
    element->SetUnloadClipOnStop(true);
    element->SetDestroySourceOnStop(false);
    if (m_Muted) element->SetVolume(0.0f);
    // The loop flag is read once per start, so SetLoopMusic affects musics started later, not the
    // one already playing.
    element->SetLoop(m_LoopMusic);
  } else {
    RQLog::LogYellow(LogCategory::c_Warning, "couldn't load music " + reference.ToString());
  }
  RQLog::Log(c_Tag, "Playing music " + reference.ToString());
  m_CurrentElement = element;
  m_SoundManager->Play(element);
  // Iterating over a copy lets a callback register another one without invalidating the loop; the
  // newcomer is first called at the next start.
  for (const MusicEventDlg& callback : std::vector<MusicEventDlg>(m_OnMusicStart))
    callback(element);
}

void MusicManager::PlayMusicWithDelay(const Value& reference, float delay) {
  Stop(c_FadeDuration, false);
  // Set after Stop, so this request replaces any reference that was waiting, including one
  // scheduled by an end callback.
  m_NextElementRef = reference;
  m_TimeToStartPlaying = Platform::Time::GameTime() + delay;
  if (delay > 0.0f)
    RQLog::Log(c_Tag, "Music " + reference.ToString() + " will be played at " + FloatToText(m_TimeToStartPlaying) +
                          " (in " + FloatToText(delay) + "s)");
}

void MusicManager::PlayLoopMusic(const Value& reference, float startDelay, float switchDelay) {
  SwitchMusics(std::vector<Value>{reference}, startDelay, switchDelay);
}

void MusicManager::SwitchMusics(const std::vector<Value>& references, float startDelay, float switchDelay) {
  SwitchMusics(references, std::vector<int>(references.size(), 1), startDelay, switchDelay);
}

void MusicManager::SwitchMusics(const std::vector<Value>& references, const std::vector<int>& loopsCount,
                                float startDelay, float switchDelay) {
  if (references.empty() || references.size() != loopsCount.size()) {
    RQLog::LogYellow(LogCategory::c_Warning, "Invalid use of SwitchMusic");
    return;
  }
  // Must precede the assignments below, since passing true clears the same vectors and the
  // playlist flag.
  Stop(c_FadeDuration, true);
  m_ElementsToPlay = references;
  m_ElementsLoopCount = loopsCount;
  m_HasPlaylist = true;
  m_MusicPauseDelay = switchDelay;
  m_CurrentElementIndex = 0;
  // The counter holds the number of the current play, starting at 1, not the plays completed.
  m_LoopCounter = 1;
  PlayMusicWithDelay(m_ElementsToPlay.front(), startDelay);
}

// Rewinds the position without touching the current music. With counts {1, 1}, the music playing
// now is then treated as entry 0, so entry 1 follows it.
void MusicManager::ResetSwitchOptions() {
  m_CurrentElementIndex = 0;
  m_LoopCounter = 1;
}

void MusicManager::Stop(bool eraseElementsToPlay) {
  Stop(c_FadeDuration, eraseElementsToPlay);
}

void MusicManager::Stop(float fadeOutDuration, bool eraseElementsToPlay) {
  if (m_CurrentElement) {
    // This second owner keeps the element alive through the callbacks even if one of them changes
    // m_CurrentElement.
    const std::shared_ptr<AudioElement> element = m_CurrentElement;
    if (m_SoundManager) {
      // Only a playing element can be faded; one that has already finished is stopped at once.
      if (element->IsPlaying())
        m_SoundManager->FadeOut(element, fadeOutDuration);
      else
        m_SoundManager->Stop(element);
    } else {
      element->Stop();
    }
    RQLog::Log(c_Tag, "MusicManager stopped");
    for (const MusicEventDlg& callback : std::vector<MusicEventDlg>(m_OnMusicEnd))
      callback(element);
  }
  m_CurrentElement.reset();
  if (eraseElementsToPlay) {
    m_ElementsToPlay.clear();
    m_ElementsLoopCount.clear();
    m_HasPlaylist = false;
    m_NextElementRef = Value();
  }
}

void MusicManager::Update() {
  ManagerBase<MusicManager>::Update();
  if (m_HasPlaylist) {
    // Checking against the counts also covers m_ElementsToPlay, as SwitchMusics accepts only lists
    // of equal size.
    if (m_CurrentElementIndex < 0 || static_cast<std::size_t>(m_CurrentElementIndex) >= m_ElementsLoopCount.size()) {
      RQLog::Log(LogCategory::c_Error,
                 "m_CurrentElementIndex is invalid - m_CurrentElementIndex:" + std::to_string(m_CurrentElementIndex) +
                     " - m_ElementsLoopCount.Length:" + std::to_string(m_ElementsLoopCount.size()));
      return;
    }
    // PlayMusicWithDelay clears the current element and fills the waiting slot, so this holds once
    // per finished music and not again during the pause.
    if (m_CurrentElement && !m_CurrentElement->IsPlaying() && m_NextElementRef.IsNull()) {
      // With counts {2, 1}, entry 0 ends with the counter at 1 and is replayed with 2; at its next
      // end 2 < 2 fails, so entry 1 starts with 1. After that, index 2 is out of range and the
      // list wraps to entry 0.
      if (m_LoopCounter < m_ElementsLoopCount[static_cast<std::size_t>(m_CurrentElementIndex)]) {
        ++m_LoopCounter;
      } else {
        const int count = static_cast<int>(m_ElementsLoopCount.size());
        m_CurrentElementIndex = m_CurrentElementIndex + 1 < count ? m_CurrentElementIndex + 1 : 0;
        m_LoopCounter = 1;
        RQLog::Log(c_Tag, "Switching music");
      }
      PlayMusicWithDelay(m_ElementsToPlay[static_cast<std::size_t>(m_CurrentElementIndex)], m_MusicPauseDelay);
    }
    if (m_CurrentElement && !m_CurrentElement->IsPlaying()) Stop(c_FadeDuration, false);
  } else if (m_CurrentElement && !m_CurrentElement->IsPlaying()) {
    Stop(c_FadeDuration, false);
  }
  // Comes after the playlist step, so a switch with no pause can start its music in the same
  // Update.
  if (!m_NextElementRef.IsNull() && Platform::Time::GameTime() >= m_TimeToStartPlaying) {
    const Value next = std::move(m_NextElementRef);
    // Emptied before PlayMusic, so the music is not started again on the next Update and a
    // reference scheduled by a callback is not overwritten.
    m_NextElementRef = Value();
    PlayMusic(next);
  }
}

void MusicManager::ChangeVolume(float newVolume, float duration) {
  if (m_SoundManager && IsPlaying()) m_SoundManager->ChangeVolume(m_CurrentElement, newVolume, duration);
}

void MusicManager::SetLowVolume(float volume, float fade) {
  // A second call while lowered must not replace the saved volume with the lowered one.
  if (m_InLevelPreview) return;
  m_OldVolume = m_CurrentElement ? m_CurrentElement->Volume() : 0.0f;
  ChangeVolume(volume, fade);
  m_InLevelPreview = true;
}

void MusicManager::SetLowVolume() {
  // The target is 0.4 * 0.6 = 0.24, reached over 2 seconds.
  SetLowVolume(c_PreviewMusicVolume * c_MasterVolume, c_PreviewVolumeChangeDuration);
}

void MusicManager::ResetVolume() {
  if (!m_InLevelPreview) return;
  ChangeVolume(m_OldVolume, c_PreviewVolumeChangeDuration);
  m_InLevelPreview = false;
}

bool MusicManager::IsPlaying() const {
  return m_CurrentElement && m_CurrentElement->IsPlaying();
}

float MusicManager::Volume() const {
  return m_CurrentElement ? m_CurrentElement->Volume() : 0.0f;
}

void MusicManager::SetMuted(bool muted) {
  // Kept as state so that PlayMusic can also silence musics started while muted.
  m_Muted = muted;
  if (m_CurrentElement) m_CurrentElement->SetVolume(muted ? 0.0f : 1.0f);
}

void MusicManager::SetOnMusicStart(MusicEventDlg callback) {
  if (callback) m_OnMusicStart.push_back(std::move(callback));
}

void MusicManager::SetOnMusicEnd(MusicEventDlg callback) {
  if (callback) m_OnMusicEnd.push_back(std::move(callback));
}

}  // namespace RQTools
