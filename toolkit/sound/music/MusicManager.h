#pragma once
// MusicManager: the toolkit's music sequencer, a manager singleton ticked right after the sound manager.
// It plays one music at a time through the sound manager in the group EAudioGroup::Music, with 1-second
// edge fades, delayed starts, playlists with a play count per entry and a pause between musics, a
// lowered preview level and a mute.
//
// Invariants: at most one current music and one waiting music; an entry with play count L plays L times
// before the playlist moves on; while LoopMusic is on the music loops in its source and the playlist
// does not advance. Keys are Values, as the sound manager's.
// Ownership: the registry holds the manager; it holds the current element and the sound manager. Main
// thread only.
// Failures: logged (see each); a key without element stalls the playlist until a new request.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/ManagerBase.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/sound/audio/AudioElement.h"

namespace RQTools {

class SoundManager;

class MusicManager : public ManagerBase<MusicManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, MusicManager)

 public:
  static constexpr std::string_view c_Tag = "MusicManager";
  static constexpr float c_FadeDuration = 1.0f;
  static constexpr float c_MasterVolume = 0.6f;
  static constexpr float c_PreviewMusicVolume = 0.4f;
  static constexpr float c_PreviewVolumeChangeDuration = 2.0f;

  using MusicEventDlg = std::function<void(const std::shared_ptr<AudioElement>& element)>;

  MusicManager() = default;

  // The scene object, then the sound manager singleton.
  void Initialize() override;
  // The scene object goes; the playlist, the play counts and the sound manager are dropped.
  void Shutdown() override;
  // The children, then the playlist's advance and the waiting music's start.
  void Update() override;

  void PlayMusic(const Value& reference);
  // Stops the current music and schedules `reference` `delay` seconds of game time from now.
  void PlayMusicWithDelay(const Value& reference, float delay);
  void PlayLoopMusic(const Value& reference, float startDelay = 0.0f, float switchDelay = 0.0f);
  void SwitchMusics(const std::vector<Value>& references, float startDelay, float switchDelay);
  void SwitchMusics(const std::vector<Value>& references, const std::vector<int>& loopsCount, float startDelay,
                    float switchDelay);
  void ResetSwitchOptions();
  void Stop(bool eraseElementsToPlay);
  void Stop(float fadeOutDuration, bool eraseElementsToPlay);
  void ChangeVolume(float newVolume, float duration);
  void SetLowVolume(float volume, float fade);
  void SetLowVolume();
  void ResetVolume();

  bool IsPlaying() const;
  float Volume() const;
  static float MasterVolume() noexcept { return c_MasterVolume; }
  bool Muted() const noexcept { return m_Muted; }
  void SetMuted(bool muted);
  bool LoopMusic() const noexcept { return m_LoopMusic; }
  void SetLoopMusic(bool loop) noexcept { m_LoopMusic = loop; }
  // Each adds the callback to those already set.
  void SetOnMusicStart(MusicEventDlg callback);
  void SetOnMusicEnd(MusicEventDlg callback);

  // --- Inspection -----------------------------------------------------------------------------------
  const std::shared_ptr<AudioElement>& CurrentElement() const noexcept { return m_CurrentElement; }
  const Value& NextElementRef() const noexcept { return m_NextElementRef; }
  float TimeToStartPlaying() const noexcept { return m_TimeToStartPlaying; }
  int CurrentElementIndex() const noexcept { return m_CurrentElementIndex; }
  int LoopCounter() const noexcept { return m_LoopCounter; }
  bool InLevelPreview() const noexcept { return m_InLevelPreview; }

 private:
  std::shared_ptr<SoundManager> m_SoundManager;
  std::shared_ptr<AudioElement> m_CurrentElement;
  Value m_NextElementRef;
  float m_TimeToStartPlaying = 0.0f;
  std::vector<Value> m_ElementsToPlay;
  std::vector<int> m_ElementsLoopCount;
  bool m_HasPlaylist = false;
  float m_MusicPauseDelay = 0.0f;
  int m_CurrentElementIndex = 0;
  int m_LoopCounter = 0;
  float m_OldVolume = 0.0f;
  bool m_InLevelPreview = false;
  bool m_Muted = false;
  bool m_LoopMusic = true;
  std::vector<MusicEventDlg> m_OnMusicStart;
  std::vector<MusicEventDlg> m_OnMusicEnd;
};

}  // namespace RQTools
