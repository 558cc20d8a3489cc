#pragma once
// SoundManager: the toolkit's sound service, a manager singleton ticked first by the application root.
// It owns the listener ("AudioListener", under which each group hangs its root) and the 3D root
// ("Sound3D"), the groups and the clip references registered under keys (any Value, compared by value),
// a clip cache by path, a pool of stopped elements per clip, delayers, delayed starts, one-shot fades and
// ramps, the spam check, and the master, music and effects volumes kept in the save "Sound".
// Invariants: every list is walked from the last entry to the first, so the current one may leave. A free
// list holds stopped elements, each once; a play of a listed element takes it off, and one handed out
// again leaves the fade and ramp lists. A key registered twice keeps the first. Registrations follow
// Initialize, which starts every table anew.
// Ownership: the registry holds the manager; the manager holds its elements, groups and references; the
// three volume events are class-wide (reset with ClassResets). Main thread only.
// Failures: logged, never thrown; a volume that is not a number is refused and changes nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/ManagerBase.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/sound/audio/AudioElement.h"
#include "toolkit/sound/audio/AudioGroup.h"
#include "toolkit/sound/audio/AudioReference.h"

namespace RQTools {

class AssetManager;
class SaveFile;

class SoundManager : public ManagerBase<SoundManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, SoundManager)

 public:
  static constexpr std::string_view c_Tag = "Sound";
  static constexpr std::string_view c_SaveName = "Sound";

  using ClipPtr = std::shared_ptr<const Platform::AudioClip>;
  using ElementPtr = std::shared_ptr<AudioElement>;
  using ElementList = std::vector<ElementPtr>;
  using GroupPtr = std::shared_ptr<AudioGroup>;
  using LoadClipDlg = std::function<ClipPtr(const std::string& path)>;
  using VolumeEvent = Event<float>;
  using MasterVolumeEvent = VolumeEvent;

  // One delayer: plays that share it are refused until PlayingDelay seconds of game time have passed
  // since the last accepted one.
  class PlayData {
   public:
    explicit PlayData(float delay);
    bool IsPlayable() const;
    void Replay(float newDelay);
    void ResetDelay() noexcept { m_PlayingDelay = 0.0f; }
    float StartTime() const noexcept { return m_StartTime; }
    float PlayingDelay() const noexcept { return m_PlayingDelay; }

   private:
    float m_StartTime = 0.0f;
    float m_PlayingDelay = 0.0f;
  };

  SoundManager() = default;

  // --- Life cycle -----------------------------------------------------------------------------------
  // The scene object, the asset manager, empty tables, the save read (volumes, listener volume), then
  // "AudioListener" (listener and mirror) and "Sound3D"; the loader back to GetClipFromPath.
  void Initialize() override;
  // The scene object goes (with the listener, the groups and the 3D root); the asset manager is dropped.
  void Shutdown() override;
  // The children, ramps, fade-ins, fade-outs, live elements, delayed starts and the listener's follow.
  void Update() override;

  // --- Groups ---------------------------------------------------------------------------------------
  void AddGroup(const Value& reference);
  GroupPtr GetAudioGroup(const Value& reference) const;
  void AllowGroup(const Value& reference);
  void AllowGroup(const GroupPtr& group);
  void DontAllowGroup(const Value& reference);
  void DontAllowGroup(const GroupPtr& group);
  bool IsGroupAllowed(const Value& reference) const;
  bool IsGroupAllowed(const GroupPtr& group) const;

  // --- Sounds ---------------------------------------------------------------------------------------
  void AddClipPath(const Value& key, const std::string& path);
  void AddClipPath(const Value& key, const std::string& path, float volume);
  void AddClipPath(const Value& key, const std::vector<std::string>& clipPaths, bool random = true);
  void AddClipPath(const Value& key, const std::string& basePath, EnumType enumType, bool containsCount,
                   bool random = true);
  void AddClipPathReplay(const Value& key, const std::string& path);
  void AddClipPathReplay(const Value& key, const std::string& path, float volume);
  void AddClipPathReplay(const Value& key, const std::vector<std::string>& clipPaths, bool random = true);
  void AddClipPathReplay(const Value& key, const std::string& basePath, EnumType enumType, bool containsCount,
                         bool random = true);
  // basePath + member name for each member in order (the last left out with containsCount); null (and a
  // line) for a type that is no enumeration (the null identity, as EnumTypeOf gives for one).
  static std::optional<std::vector<std::string>> ComputeClipPaths(const std::string& basePath, EnumType enumType,
                                                                  bool containsCount);
  // The run-time identity of T that the path forms take: its enumeration's, or null for any other type.
  template <class T>
  static EnumType EnumTypeOf() noexcept {
    if constexpr (IsRQEnum<T>)
      return EnumType::Of<T>();
    else
      return EnumType();
  }
  void SetClipVolume(const Value& reference, float volume);
  std::shared_ptr<AudioReference> GetAudioReference(const Value& reference) const;

  // --- Clips ----------------------------------------------------------------------------------------
  ClipPtr GetClip(const Value& clipReference);
  void LoadClip(const Value& clipReference) { GetClip(clipReference); }
  ClipPtr GetClipNoLog(const Value& clipReference);
  // The clip cache.
  ClipPtr LoadClip(const std::string& path);
  ClipPtr LoadClip(const char* path) { return LoadClip(std::string(path != nullptr ? path : "")); }
  // The default loader: the asset manager's typed load.
  ClipPtr GetClipFromPath(const std::string& path) const;

  // --- Elements -------------------------------------------------------------------------------------
  ElementPtr GetNewAudioElement(const Value& clipReference, const Value& groupReference = Value());
  ElementPtr GetNewAudioElement(const std::shared_ptr<AudioReference>& reference, const ClipPtr& clip,
                                const GroupPtr& group);
  ElementPtr GetExistingAudioElement(const Platform::Ref<Platform::AudioSource>& source) const;

  // --- Play: the key forms give the element (whatever the play answered), the element forms whether it
  // started ---------------------------------------------------------------------------------------------
  ElementPtr Play(const Value& clipReference, const Value& groupReference, const Value& delayer, float delay,
                  float fadeIn, float fadeOut, float pitch, int priority, bool loop, bool unloadClipOnStop,
                  bool destroySourceOnStop);
  ElementPtr Play(const Value& clipReference, const Value& groupReference, float fadeIn, float fadeOut, float pitch,
                  int priority, bool loop, bool unloadClipOnStop, bool destroySourceOnStop);
  ElementPtr Play(const Value& clipReference, const Value& groupReference, float fadeIn, float fadeOut, bool loop,
                  bool unloadClipOnStop, bool destroySourceOnStop);
  bool Play(const ElementPtr& element, const Value& delayer, float delay, float fadeIn, float fadeOut, float pitch,
            int priority, bool loop, bool unloadClipOnStop, bool destroySourceOnStop);
  bool Play(const ElementPtr& element, float fadeIn, float fadeOut, float pitch, int priority, bool loop,
            bool unloadClipOnStop, bool destroySourceOnStop);
  bool Play(const ElementPtr& element, float fadeIn, float fadeOut, bool loop, bool unloadClipOnStop,
            bool destroySourceOnStop);
  bool Play(const ElementPtr& element, bool restartSoundIfPlayingAlready);
  bool Play(const ElementPtr& element);
  bool Play(const ElementPtr& element, const Value& delayer, float delay, const Platform::ObjectRef& transform);
  // The core form.
  bool Play(const ElementPtr& element, const Value& delayer, float delay, const Platform::ObjectRef& transform,
            bool continueAfterDestruction);
  // Queues the element to play `time` seconds of game time from now (once).
  bool PlayWithDelay(const ElementPtr& element, float time);
  void ResetDelayer(const Value& reference);
  bool CanPlayElement(const Value& reference) const;
  void RegisterPlay(const Value& delayer, float delay);

  // --- Stop -----------------------------------------------------------------------------------------
  void Stop(const ElementPtr& element, bool log = true);
  void StopLoop(const ElementPtr& element);
  void StopAllSounds(bool destroy, bool unload = false);
  void StopAllSounds(const ElementList& list, bool destroy, bool unload);
  void StopAllSoundsFromGroup(const GroupPtr& group, bool destroy, bool unload = false);
  void StopAllSoundsFromGroup(const Value& groupReference, bool destroy, bool unload = false);

  // --- Fades and ramps ------------------------------------------------------------------------------
  void FadeIn(const ElementPtr& element, float fadeInDuration);
  void FadeOut(const ElementPtr& element, float fadeOutDuration);
  void ChangeVolume(const ElementPtr& element, float newVolume, float changeDuration);
  void RemoveFromFadeIn(const ElementPtr& element);
  void RemoveFromFadeOut(const ElementPtr& element);
  void RemoveFromChangeVolume(const ElementPtr& element);

  // --- Volumes: each setter keeps a changed value, writes it into "Sound" at once, then raises its event
  float MasterVolume() const noexcept { return m_MasterVolume; }
  // Also the engine's listener volume.
  void SetMasterVolume(float volume);
  float MusicVolume() const noexcept { return m_MusicVolume; }
  void SetMusicVolume(float volume);
  float FxVolume() const noexcept { return m_FxVolume; }
  void SetFxVolume(float volume);
  // 0, or the default volume; saved at once, no event.
  void MuteMusic(bool state);
  void MuteFX(bool state);
  static VolumeEvent& OnMasterVolumeChanged();
  static VolumeEvent& OnMusicVolumeChanged();
  static VolumeEvent& OnFxVolumeChanged();

  // --- Listener, settings, spam ---------------------------------------------------------------------
  const Platform::Ref<Platform::AudioListener>& AudioListener() const noexcept { return m_Listener; }
  const Platform::ObjectRef& TransformToFollow() const noexcept { return m_TransformToFollow; }
  void SetTransformToFollow(const Platform::ObjectRef& target) noexcept { m_TransformToFollow = target; }
  const Platform::Vector3& ListenerOffSet() const noexcept { return m_ListenerOffset; }
  void SetListenerOffSet(const Platform::Vector3& offset) noexcept { m_ListenerOffset = offset; }
  Platform::EAudioRolloffMode RolloffMode() const noexcept { return m_RolloffMode; }
  void SetRolloffMode(Platform::EAudioRolloffMode mode) noexcept { m_RolloffMode = mode; }
  const LoadClipDlg& LoadClipMethod() const noexcept { return m_LoadClip; }
  void SetLoadClipMethod(LoadClipDlg loader) { m_LoadClip = std::move(loader); }
  bool AllowLoadingLog() const noexcept { return m_AllowLoadingLog; }
  void SetAllowLoadingLog(bool allow) noexcept { m_AllowLoadingLog = allow; }
  // Stored only: no play applies them.
  float Get3DSoundsMaxDistance() const noexcept { return m_3DSoundsMaxDistance; }
  void Set3DSoundsMaxDistance(float distance) noexcept { m_3DSoundsMaxDistance = distance; }
  float GetDSoundsMinDistance() const noexcept { return m_3DSoundsMinDistance; }
  void Set3DSoundsMinDistance(float distance) noexcept { m_3DSoundsMinDistance = distance; }
  // Plays without delayer warn when the same reference plays again within a few frames at the same
  // place (the application root copies its editor option here, in the editor only); off at start.
  bool CheckSpam() const noexcept { return m_CheckSpam; }
  void SetCheckSpam(bool check) noexcept { m_CheckSpam = check; }
  void CheckSoundSpam(const ElementPtr& element, const Platform::ObjectRef& transform);
  // The element's line on "Sound": the message (formatted with args), its clip and its group.
  static void Log(const AudioElement* element, std::string_view msg, std::span<const std::string> args = {});

  // --- Inspection -----------------------------------------------------------------------------------
  const ElementList& AudioElements() const noexcept { return m_AudioElements; }
  const ElementList& FadeInElements() const noexcept { return m_MustFadeIn; }
  const ElementList& FadeOutElements() const noexcept { return m_MustFadeOut; }
  const ElementList& ChangeVolumeElements() const noexcept { return m_MustChangeVolume; }
  const ElementList& WaitingElements() const noexcept { return m_WaitForPlayElements; }
  // The free list of a clip (empty when there is none).
  const ElementList& FreeAudioElements(const ClipPtr& clip) const;
  const Platform::ObjectRef& Sounds3D() const noexcept { return m_Sounds3D; }
  const std::shared_ptr<SaveFile>& Save() const noexcept { return m_SaveFile; }
  const PlayData* Delayer(const Value& key) const;
  float DefaultMusicVolume() const noexcept { return m_DefaultMusicVolume; }
  float DefaultFxVolume() const noexcept { return m_DefaultFxVolume; }

  // The three volume events without handlers (tests).
  static void ResetState();

 private:
  using SpamKey = std::tuple<const AudioReference*, long long, long long, long long>;
  struct SpamEntry {
    std::int64_t frame = 0;
    Platform::Vector3 position;
  };

  void RegisterReference(const Value& key, std::shared_ptr<AudioReference> reference);
  void AddPaths(const Value& key, const std::vector<std::string>& clipPaths, bool random, float volume, bool recorded);
  void TakeFromFreeList(const ElementPtr& element);
  void StoreVolume(std::string_view key, float value);
  bool IsSourceGone(const AudioElement& element) const;
  void UpdateRamps();
  void UpdateFadeIns();
  void UpdateFadeOuts();
  void UpdateLiveElements();
  void UpdateDelayedStarts();
  void UpdateListener();
  void SetElementSettings(AudioElement& element, float fadeIn, float fadeOut, float pitch, int priority, bool loop,
                          bool unloadClipOnStop, bool destroySourceOnStop);

  std::shared_ptr<AssetManager> m_AssetManager;
  Platform::Ref<Platform::AudioListener> m_Listener;
  Platform::ObjectRef m_ListenerObject;
  Platform::ObjectRef m_TransformToFollow;
  Platform::Vector3 m_ListenerOffset;
  LoadClipDlg m_LoadClip;
  Platform::EAudioRolloffMode m_RolloffMode = Platform::EAudioRolloffMode::Logarithmic;
  ElementList m_AudioElements;
  ElementList m_MustFadeIn;
  ElementList m_MustFadeOut;
  ElementList m_MustChangeVolume;
  std::unordered_map<ClipPtr, ElementList> m_FreeAudioElements;
  std::unordered_set<Value> m_AllowedAudioGroups;
  std::unordered_map<Value, std::shared_ptr<AudioReference>> m_AudioReferences;
  std::unordered_map<std::string, ClipPtr> m_AudioClips;
  std::unordered_map<Value, GroupPtr> m_AudioGroups;
  std::unordered_map<Value, PlayData> m_DelayedPlayingElements;
  ElementList m_WaitForPlayElements;
  float m_MasterVolume = 1.0f;
  float m_MusicVolume = 0.5f;
  float m_FxVolume = 0.5f;
  float m_DefaultMusicVolume = 0.5f;
  float m_DefaultFxVolume = 0.5f;
  float m_3DSoundsMaxDistance = 500.0f;
  float m_3DSoundsMinDistance = 0.0f;
  bool m_AllowLoadingLog = false;
  Platform::ObjectRef m_Sounds3D;
  std::map<SpamKey, SpamEntry> m_SoundPlayingCount;
  int m_DistanceMinBetweenSound = 1;
  int m_FrameBetweenSound = 5;
  bool m_CheckSpam = false;
  std::shared_ptr<SaveFile> m_SaveFile;
};

}  // namespace RQTools
