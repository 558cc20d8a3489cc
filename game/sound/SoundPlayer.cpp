/*
 * Connects the game's sound keys to the toolkit's sound manager. InitSoundManager stores the
 * manager, creates the audio groups, and registers each enum's clips, noting in a class-wide table
 * which group a key belongs to. PlaySound later looks the key up in that table to get an element
 * from the manager, scales its volume and starts it. Volume events take a separate path, from the
 * manager's events to the groups. Until a manager is set, playing and registering do nothing.
 */
#include "game/sound/SoundPlayer.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/data/ObjectiveEnums.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/sound/ButtonSoundHook.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/GameSoundEnums.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace DEZuri {

using RQTools::EAudioGroup;
using RQTools::Value;

namespace {

struct SoundPlayerState {
  // Null before InitSoundManager and after ResetState, so users of it test it first.
  std::shared_ptr<RQTools::SoundManager> soundManager;
  // Filled as clips are registered; a key without an entry here cannot be played.
  std::unordered_map<Value, EAudioGroup> audioGroups;
};

SoundPlayerState& State() {
  return RQTools::ClassState<SoundPlayerState, &SoundPlayer::ResetState>();
}

// The owner under which the player's volume handlers are subscribed.
const int c_VolumeHandlerOwner = 0;

// Removes the handlers by owner address, so it can run whether or not they are subscribed.
void UnsubscribeVolumeHandlers() {
  RQTools::SoundManager::OnMusicVolumeChanged().UnsubscribeOwner(&c_VolumeHandlerOwner);
  RQTools::SoundManager::OnFxVolumeChanged().UnsubscribeOwner(&c_VolumeHandlerOwner);
}

// Does nothing when the manager or the group is not there, so groups have to be added before their
// volumes are set.
void SetGroupVolume(EAudioGroup group, float volume) {
  const std::shared_ptr<RQTools::SoundManager>& manager = State().soundManager;
  if (!manager) return;
  if (const auto audioGroup = manager->GetAudioGroup(Value(group))) audioGroup->SetVolume(volume);
}

// The name of a key as the logs and the sound-volume sheet know it.
std::string KeyName(const Value& key) {
  if (key.Kind() == RQTools::EValueKind::Enum) return std::string(key.EnumMemberName());
  return key.ToString();
}

}  // namespace

// The order matters: the manager is stored first because the Init and Adjust methods reach it
// through State, and the groups are added before volumes are applied to them. A null manager still
// installs the button hooks and handlers, but registers no sounds.
void SoundPlayer::InitSoundManager(std::shared_ptr<RQTools::SoundManager> soundManager) {
  ButtonSoundHook::PlayButtonSound() = &SoundPlayer::PlayButtonSound;
  ButtonSoundHook::PlayBarsButtonSound() = &SoundPlayer::PlayButtonSound;
  State().soundManager = std::move(soundManager);
  // Without this, a second initialisation would subscribe the handlers twice.
  UnsubscribeVolumeHandlers();
  RQTools::SoundManager::OnMusicVolumeChanged().Subscribe(&c_VolumeHandlerOwner, &SoundPlayer::OnMusicVolumeChanged);
  RQTools::SoundManager::OnFxVolumeChanged().Subscribe(&c_VolumeHandlerOwner, &SoundPlayer::OnFxVolumeChanged);
  // Read back from the state, since the parameter has been moved from; the copy also keeps the
  // manager alive to the end of the method.
  const std::shared_ptr<RQTools::SoundManager> manager = State().soundManager;
  if (!manager) return;
  manager->Set3DSoundsMaxDistance(c_3DSoundsMaxDistance);
  for (const EAudioGroup group :
       {EAudioGroup::Music, EAudioGroup::Ambient, EAudioGroup::AmbientFX, EAudioGroup::SFX, EAudioGroup::MenuFX})
    manager->AddGroup(Value(group));
  InitGameSounds();
  InitMenuSounds();
  InitMusicSounds();
  // Gives the new groups the manager's present volumes without waiting for a volume event.
  AdjustMusicVolume(manager->MusicVolume());
  AdjustFXVolume(manager->FxVolume());
}

void SoundPlayer::PlayButtonSound(const std::string& buttonName) {
  // The name's ending lets a single button opt out of the click.
  if (buttonName.ends_with(c_MuteSuffix)) return;
  PlaySound(Value(EMenuSound::Clic), 1.0f, nullptr, -1.0f, -1.0f, {});
}

SoundPlayer::ElementPtr SoundPlayer::PlaySound(const Value& clipReference, float volume,
                                               const RQTools::RQBehaviour* delayer, float delay,
                                               float secondsBeforePlay, const Platform::ObjectRef& transform) {
  RQTools::RQLog::LB(c_Tag, {Value("SoundPlayer.PlaySound()"), Value("clipReference: "), clipReference,
                             Value("delay: "), Value(delay)});
  const std::shared_ptr<RQTools::SoundManager> manager = State().soundManager;
  if (!manager) return nullptr;
  const std::string name = KeyName(clipReference);
  ElementPtr element;
  const auto group = State().audioGroups.find(clipReference);
  if (group != State().audioGroups.end()) element = manager->GetNewAudioElement(clipReference, Value(group->second));
  if (!element) {
    // Reached both when the key has no group and when the manager returns no element for it.
    RQTools::RQLog::Log(RQTools::LogCategory::c_Error, "No AudioGroup's been defined for: " + name);
    return nullptr;
  }
  element->SetDestroySourceOnStop(true);
  element->SetVolume(volume * SoundVolumeTBL::GetVolumeCoef(name));
  // A delayer is known to the manager by its script's id, which is never reused.
  const Value delayerKey = delayer != nullptr ? Value(static_cast<std::uint64_t>(delayer->Id())) : Value();
  // Zero or a negative value, such as the -1 from PlayButtonSound, plays at once. Only this branch
  // passes on the delayer, the delay and the transform.
  if (secondsBeforePlay <= 0.0f)
    manager->Play(element, delayerKey, delay, transform);
  else
    manager->PlayWithDelay(element, secondsBeforePlay);
  // Comes after the play call and tolerates an element that has no source at this point.
  if (const auto& source = element->Source()) {
    source->SetMaxDistance(c_SourceMaxDistance);
    source->SetMinDistance(c_SourceMinDistance);
    source->SetSpatialBlend(1.0f);
  }
  return element;
}

// Together with AdjustFXVolume this covers the five groups made in InitSoundManager; a group added
// there follows neither volume until it is listed in one of the two.
void SoundPlayer::AdjustMusicVolume(float musicVolume) {
  SetGroupVolume(EAudioGroup::Music, musicVolume);
  SetGroupVolume(EAudioGroup::Ambient, musicVolume);
}

void SoundPlayer::AdjustFXVolume(float fxVolume) {
  SetGroupVolume(EAudioGroup::SFX, fxVolume);
  SetGroupVolume(EAudioGroup::AmbientFX, fxVolume);
  SetGroupVolume(EAudioGroup::MenuFX, fxVolume);
}

void SoundPlayer::OnMusicVolumeChanged(float musicVolume) {
  AdjustMusicVolume(musicVolume);
}

void SoundPlayer::OnFxVolumeChanged(float fxVolume) {
  AdjustFXVolume(fxVolume);
}

void SoundPlayer::InitGameSounds() {
  InitObjectiveSounds(EAudioGroup::SFX);
  InitFeedbackSounds(EAudioGroup::SFX);
  InitSounds<EEcoCitizenGesture>(std::string(c_EcoCitizenGestures), EAudioGroup::SFX);
  InitSounds<EBinSound>(std::string(c_EcoCitizenGestures), EAudioGroup::SFX);
  // These voices share the folder of the Man and Woman variants, so a clip can be reached by its
  // own key or through the random one.
  InitSounds<ECharacterSound>(std::string(c_Objectives), EAudioGroup::SFX);
}

void SoundPlayer::InitMenuSounds() {
  InitSounds<EMenuSound>(std::string(c_MenuPath), EAudioGroup::MenuFX);
}

void SoundPlayer::InitMusicSounds() {
  InitSounds<EMusic>(std::string(c_MusicPath), EAudioGroup::Music);
  SetClipVolume(Value(EMusic::Automation), 1.0f);
}

// Man and Woman stand for a set of numbered clips under one key; the other members have one clip
// named after them.
void SoundPlayer::InitObjectiveSounds(EAudioGroup group) {
  const std::string basePath(c_Objectives);
  for (const EObjectiveSound member : RQTools::EnumMembers<EObjectiveSound>()) {
    if (member == EObjectiveSound::Count) continue;
    if (member == EObjectiveSound::Man)
      InitRandomSounds(Value(member), basePath, c_ManSoundCount, group);
    else if (member == EObjectiveSound::Woman)
      InitRandomSounds(Value(member), basePath, c_WomanSoundCount, group);
    else
      InitSound(member, basePath + RQTools::EnumName(member), group);
  }
}

void SoundPlayer::InitFeedbackSounds(EAudioGroup group) {
  const std::string basePath(c_Feedbacks);
  for (const EFeedbackSound member : RQTools::EnumMembers<EFeedbackSound>()) {
    if (member == EFeedbackSound::Count) continue;
    if (member == EFeedbackSound::MapMoveTo)
      InitRandomSounds(Value(member), basePath, c_MapMoveToSoundCount, group);
    else
      InitSound(member, basePath + RQTools::EnumName(member), group);
  }
}

// Registers several clips under one key, numbered from 0: MapMoveTo with a count of 5 gives
// "Sound/Feedbacks/MapMoveTo_0" to "Sound/Feedbacks/MapMoveTo_4".
void SoundPlayer::InitRandomSounds(const Value& reference, const std::string& basePath, int soundCount,
                                   EAudioGroup group) {
  const std::shared_ptr<RQTools::SoundManager>& manager = State().soundManager;
  if (!manager) return;
  std::vector<std::string> paths;
  const std::string stem = basePath + KeyName(reference) + "_";
  for (int i = 0; i < soundCount; ++i) paths.push_back(stem + std::to_string(i));
  manager->AddClipPath(reference, paths, true);
  // emplace keeps an existing entry, so registering a key again does not move it to another group.
  State().audioGroups.emplace(reference, group);
}

// Clip and group are registered together or, without a manager, not at all, so the table names no
// key the manager was not given.
void SoundPlayer::InitSoundValue(const Value& reference, const std::string& path, EAudioGroup group) {
  const std::shared_ptr<RQTools::SoundManager>& manager = State().soundManager;
  if (!manager) return;
  manager->AddClipPath(reference, path);
  State().audioGroups.emplace(reference, group);
}

void SoundPlayer::SetClipVolume(const Value& reference, float volume) {
  if (const std::shared_ptr<RQTools::SoundManager>& manager = State().soundManager)
    manager->SetClipVolume(reference, volume);
}

// The reference is to the shared state and changes with the next initialisation or reset; copy the
// pointer to keep the manager alive.
const std::shared_ptr<RQTools::SoundManager>& SoundPlayer::SoundManager() {
  return State().soundManager;
}

// An unregistered key gives an empty Value.
Value SoundPlayer::AudioGroupOf(const Value& reference) {
  const auto it = State().audioGroups.find(reference);
  return it != State().audioGroups.end() ? Value(it->second) : Value();
}

// The handlers are subscribed outside this state, so clearing it alone would leave them in place.
// The button hooks stay installed; a click then finds no manager and plays nothing.
void SoundPlayer::ResetState() {
  UnsubscribeVolumeHandlers();
  State() = SoundPlayerState{};
}

}  // namespace DEZuri
