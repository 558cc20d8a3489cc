/*
 * Plays sounds by key: the key finds an AudioReference, which gives a clip, and the clip gives an
 * AudioElement, reused from a per-clip free list or newly created. The Play forms apply their
 * settings and meet in the one taking continueAfterDestruction, which checks group, delayer and
 * source before starting. Stop returns the element to the free list or lets it go. Update advances
 * ramps, fades, ended sounds, delayed starts and the listener. Initialize empties the tables, so
 * groups and sounds are registered after it. Volumes are read from a save file and written back on
 * change.
 */
#include "toolkit/sound/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/device/Time.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/data/save/SaveFile.h"
#include "toolkit/sound/audio/AudioInfoScripts.h"
#include "toolkit/sound/audio/MultiAudioReference.h"

namespace RQTools {

namespace {

// These names are the entries of the save file. Renaming one makes its stored volume unreachable,
// and the default given in Initialize is used in its place.
constexpr std::string_view c_KeyMasterVolume = "MasterVolume";
constexpr std::string_view c_KeyDefaultMusicVolume = "DefaultMusicVolume";
constexpr std::string_view c_KeyDefaultFxVolume = "DefaultFxVolume";
constexpr std::string_view c_KeyFxVolume = "FxVolume";
constexpr std::string_view c_KeyMusicVolume = "MusicVolume";

// Class-wide rather than per manager: a new Initialize leaves the subscribers in place, and
// ResetState drops them.
struct SoundManagerStatics {
  SoundManager::VolumeEvent onMasterVolumeChanged;
  SoundManager::VolumeEvent onMusicVolumeChanged;
  SoundManager::VolumeEvent onFxVolumeChanged;
};

SoundManagerStatics& Statics() {
  return ClassState<SoundManagerStatics, &SoundManager::ResetState>();
}

// One shared empty list, so that FreeAudioElements can return a reference even for a clip that has
// no entry.
const SoundManager::ElementList& NoElements() {
  static const SoundManager::ElementList s_None;
  return s_None;
}

// Elements are compared by address. A null entry, which UpdateRamps can leave in its list, matches
// no real element.
bool Contains(const SoundManager::ElementList& list, const AudioElement* element) {
  return std::any_of(list.begin(), list.end(), [element](const auto& e) { return e.get() == element; });
}

// Keeps an element at most once per list; a second entry would have it updated twice in a frame or
// handed out twice.
void AddOnce(SoundManager::ElementList& list, const SoundManager::ElementPtr& element) {
  if (!Contains(list, element.get())) list.push_back(element);
}

// The result tells whether the element was listed, which ChangeVolume uses to learn that a fade
// was under way.
bool Erase(SoundManager::ElementList& list, const AudioElement* element) {
  const auto it = std::find_if(list.begin(), list.end(), [element](const auto& e) { return e.get() == element; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// "{0}", "{1}", ... replaced by the arguments; anything else is kept.
std::string Format(std::string_view msg, std::span<const std::string> args) {
  // Without arguments the message is returned as it is, braces included.
  if (args.empty()) return std::string(msg);
  std::string text;
  for (std::size_t i = 0; i < msg.size(); ++i) {
    if (msg[i] == '{') {
      const std::size_t close = msg.find('}', i);
      // Leaves "{}" as text, since there must be at least one character between the braces.
      if (close != std::string_view::npos && close > i + 1) {
        const std::string_view digits = msg.substr(i + 1, close - i - 1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            digits.size() < 6) {
          const std::size_t index = static_cast<std::size_t>(std::stoul(std::string(digits)));
          if (index < args.size()) {
            text += args[index];
            // Jumps to the closing brace, and the loop's increment then passes it. Inserted text
            // is not scanned again, so an argument that itself contains "{1}" stays literal. With
            // the arguments 0.5 and 2, "'{0}' in '{1}'s" becomes "'0.5' in '2's".
            i = close;
            continue;
          }
        }
      }
    }
    text += msg[i];
  }
  return text;
}

// A coordinate truncated toward zero, kept within range (not a number: 0).
long long WholeCoordinate(float value) noexcept {
  if (!std::isfinite(value)) return 0;
  // A long long reaches about 9.2e18, and casting a double beyond its range is undefined. Clamping
  // at 4e18 keeps the cast defined for huge coordinates.
  constexpr double c_Limit = 4.0e18;
  return static_cast<long long>(std::clamp(std::trunc(static_cast<double>(value)), -c_Limit, c_Limit));
}

}  // namespace

// --- PlayData ---------------------------------------------------------------------------------------

SoundManager::PlayData::PlayData(float delay) : m_StartTime(Platform::Time::GameTime()), m_PlayingDelay(delay) {}

// With a start at 10 s and a delay of 2 s, a test at 11 s gives 2 <= 1 and fails, and one at 12 s
// gives 2 <= 2 and passes. A delay of 0 is playable at once.
bool SoundManager::PlayData::IsPlayable() const {
  return m_PlayingDelay <= Platform::Time::GameTime() - m_StartTime;
}

// Starts a new waiting period from the current game time; what was left of the old one is dropped.
void SoundManager::PlayData::Replay(float newDelay) {
  m_StartTime = Platform::Time::GameTime();
  m_PlayingDelay = newDelay;
}

// --- Life cycle -------------------------------------------------------------------------------------

void SoundManager::Initialize() {
  ManagerBase<SoundManager>::Initialize();
  m_AssetManager = Singleton<AssetManager>::Instance();
  // The lists, groups, sound keys and clip cache start empty on each Initialize, so anything
  // registered earlier has to be registered again.
  m_AudioElements.clear();
  m_MustFadeIn.clear();
  m_MustFadeOut.clear();
  m_MustChangeVolume.clear();
  m_FreeAudioElements.clear();
  m_AllowedAudioGroups.clear();
  m_AudioReferences.clear();
  m_AudioClips.clear();
  m_AudioGroups.clear();
  m_DelayedPlayingElements.clear();
  m_WaitForPlayElements.clear();
  m_SoundPlayingCount.clear();
  // A repeated Initialize would otherwise leave the earlier listener object in the scene beside
  // the new one.
  if (m_ListenerObject) Platform::Scene::Destroy(m_ListenerObject);
  m_ListenerObject = {};
  m_Listener = {};

  m_SaveFile = std::make_shared<SaveFile>(std::string(c_SaveName), SaveFile::EOutputMode::Json, 0);
  // The pattern entries supply the defaults and have to be added before the save file's
  // Initialize; the volumes are read after it.
  m_SaveFile->AddPatternEntry(std::string(c_KeyMasterVolume), Value(1.0f), 0);
  m_SaveFile->AddPatternEntry(std::string(c_KeyDefaultMusicVolume), Value(0.5f), 0);
  m_SaveFile->AddPatternEntry(std::string(c_KeyDefaultFxVolume), Value(0.5f), 0);
  m_SaveFile->AddPatternEntry(std::string(c_KeyFxVolume), Value(1.0f), 0);
  m_SaveFile->AddPatternEntry(std::string(c_KeyMusicVolume), Value(0.5f), 0);
  m_SaveFile->Initialize();
  m_MasterVolume = m_SaveFile->GetValue<float>(std::string(c_KeyMasterVolume));
  m_MusicVolume = m_SaveFile->GetValue<float>(std::string(c_KeyMusicVolume));
  m_FxVolume = m_SaveFile->GetValue<float>(std::string(c_KeyFxVolume));
  m_DefaultMusicVolume = m_SaveFile->GetValue<float>(std::string(c_KeyDefaultMusicVolume));
  m_DefaultFxVolume = m_SaveFile->GetValue<float>(std::string(c_KeyDefaultFxVolume));
  // The master volume acts through the platform listener. The music and effects volumes are just
  // kept here for others to read.
  Platform::AudioListener::SetVolume(m_MasterVolume);

  // AddGroup hands this object to each group it makes, which is one more reason to register groups
  // after Initialize.
  m_ListenerObject = Platform::Scene::CreateObject("AudioListener", SceneObject());
  m_ListenerObject->SetLocalPosition({});
  m_Listener = m_ListenerObject->AddScript<Platform::AudioListener>();
  m_ListenerObject->AddScript<AudioListenerInfoScript>();
  m_Sounds3D = Platform::Scene::CreateObject("Sound3D", SceneObject());
  m_Sounds3D->SetLocalPosition({});
  // The loader is a replaceable function called by LoadClip; by default it goes through the asset
  // manager. It captures this, so it must not be called after the manager is gone.
  m_LoadClip = [this](const std::string& path) { return GetClipFromPath(path); };
}

void SoundManager::Shutdown() {
  ManagerBase<SoundManager>::Shutdown();
  // From here on GetClipFromPath returns null, so clips outside the cache no longer load. The
  // tables themselves stay as they are.
  m_AssetManager.reset();
}

// Ramps and fades run before the live elements, so a fade-out that ends now has already been
// stopped when the live pass runs. Delayed starts come after that pass, so a sound started here is
// first tested for its end in the next frame.
void SoundManager::Update() {
  ManagerBase<SoundManager>::Update();
  UpdateRamps();
  UpdateFadeIns();
  UpdateFadeOuts();
  UpdateLiveElements();
  UpdateDelayedStarts();
  UpdateListener();
}

void SoundManager::UpdateRamps() {
  for (std::size_t i = m_MustChangeVolume.size(); i-- > 0;) {
    // The loops of Update run backwards so that erasing an entry does not shift those still to
    // come. The index is tested again because a call made in the loop may have shortened the list
    // by more than one.
    if (i >= m_MustChangeVolume.size()) continue;
    // A copy of the pointer, not a reference, keeps the element alive after its entry is erased
    // below.
    const ElementPtr element = m_MustChangeVolume[i];
    if (!element) {
      m_MustChangeVolume.erase(m_MustChangeVolume.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (element->ChangingVolume()) {
      element->UpdateChangeVolume();
      // A ramp of duration 0 meets this on its first update, so it ends in the frame after the
      // request instead of running on.
      if (element->ChangeVolumeDuration() <= element->ChangeVolumeTimer()) {
        m_MustChangeVolume.erase(m_MustChangeVolume.begin() + static_cast<std::ptrdiff_t>(i));
        element->StopChangeVolume();
      }
    } else {
      // The ramp was ended from elsewhere. The entry is emptied now and erased by the null branch
      // on the next frame's pass.
      m_MustChangeVolume[i] = nullptr;
      element->SetChangeVolumeTimer(0.0f);
    }
  }
}

void SoundManager::UpdateFadeIns() {
  for (std::size_t i = m_MustFadeIn.size(); i-- > 0;) {
    if (i >= m_MustFadeIn.size()) continue;
    const ElementPtr element = m_MustFadeIn[i];
    if (!element) {
      m_MustFadeIn.erase(m_MustFadeIn.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    element->UpdateFadeInOnce();
    // The element leaves the list before its fade is closed. A duration of 0 ends on the first
    // update, as with ramps.
    if (element->FadeOnceDuration() <= element->FadeTimer()) {
      m_MustFadeIn.erase(m_MustFadeIn.begin() + static_cast<std::ptrdiff_t>(i));
      element->StopFadeInOnce();
    }
  }
}

void SoundManager::UpdateFadeOuts() {
  for (std::size_t i = m_MustFadeOut.size(); i-- > 0;) {
    if (i >= m_MustFadeOut.size()) continue;
    const ElementPtr element = m_MustFadeOut[i];
    if (!element) {
      m_MustFadeOut.erase(m_MustFadeOut.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    element->UpdateFadeOutOnce();
    if (element->FadeOnceDuration() <= element->FadeTimer()) {
      m_MustFadeOut.erase(m_MustFadeOut.begin() + static_cast<std::ptrdiff_t>(i));
      // Through the manager's stop, so that the element goes back to its free list like any other.
      element->FinishFadeOutOnce();
      Stop(element, false);
    }
  }
}

bool SoundManager::IsSourceGone(const AudioElement& element) const {
  // An element whose source no longer exists cannot play again as it is, so the live pass drops it
  // without a Stop and it does not enter a free list.
  return !element.Source();
}

void SoundManager::UpdateLiveElements() {
  for (std::size_t i = m_AudioElements.size(); i-- > 0;) {
    if (i >= m_AudioElements.size()) continue;
    const ElementPtr element = m_AudioElements[i];
    if (!element || IsSourceGone(*element)) {
      m_AudioElements.erase(m_AudioElements.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    element->FollowTransform();
    // One-shot fades write the volume themselves. While the fading flag is set the usual volume
    // step is left out, as the two would overwrite each other.
    if (!element->Fading() && element->Clip()) element->UpdateUsualFadeAndVolume();
    // A pause also makes IsPlaying false, so it is excluded explicitly, and the time must be back
    // at 0. A source halted in the middle of its clip therefore does not count as ended.
    const bool ended =
        element->WasPlaying() && !element->IsPlaying() && !element->IsPaused() && element->Time() == 0.0f;
    const bool keep = element->ContinueAfterObjectFollowedDestruction();
    const Platform::ObjectRef& target = element->TransformToFollow();
    // A 3D sound stops when the object it follows is destroyed, unless it was started with
    // continueAfterDestruction. A 2D sound has no target to lose, hence the Is3D test.
    const bool targetGone = element->Is3D() && !target && !keep;
    // A target that still exists but is inactive stops the sound too, again unless it was told to
    // continue.
    const bool targetInactive = target && !target->ActiveInHierarchy() && !keep;
    if (ended || targetGone || targetInactive) Stop(element, true);
  }
}

// Counts down by the frame's delta time. A wait of 0.5 s with frames of 0.2 s goes to 0.3, 0.1 and
// -0.1, so the sound starts on the third update; starts are thus rounded up to whole frames.
void SoundManager::UpdateDelayedStarts() {
  if (m_WaitForPlayElements.empty()) return;
  const float delta = Platform::Time::DeltaTime();
  for (std::size_t i = m_WaitForPlayElements.size(); i-- > 0;) {
    if (i >= m_WaitForPlayElements.size()) continue;
    const ElementPtr element = m_WaitForPlayElements[i];
    if (!element) {
      m_WaitForPlayElements.erase(m_WaitForPlayElements.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    element->SetWaitingTime(element->WaitingTime() - delta);
    if (element->WaitingTime() <= 0.0f) {
      // Taken off the list before Play, so the element is not started again next frame even if
      // Play refuses it. The null delayer means that no delay key can hold it back.
      m_WaitForPlayElements.erase(m_WaitForPlayElements.begin() + static_cast<std::ptrdiff_t>(i));
      Play(element, Value(), 0.0f, {}, false);
    }
  }
}

void SoundManager::UpdateListener() {
  if (!m_TransformToFollow || !m_ListenerObject) return;
  // The offset is added in world space and does not turn with the followed object, while the
  // rotation is copied unchanged.
  m_ListenerObject->SetWorldPosition(m_TransformToFollow->WorldPosition() + m_ListenerOffset);
  m_ListenerObject->SetWorldRotation(m_TransformToFollow->WorldRotation());
}

// --- Groups -----------------------------------------------------------------------------------------

void SoundManager::AddGroup(const Value& reference) {
  // The first registration wins; a second one is logged and changes nothing, so elements already
  // in the group keep it.
  if (m_AudioGroups.contains(reference)) {
    RQLog::Log(LogCategory::c_Error,
               "SoundManager.AddGroup() failed - group already registered: " + reference.ToString());
    return;
  }
  m_AudioGroups.emplace(reference, std::make_shared<AudioGroup>(reference, m_ListenerObject));
  // A new group is allowed from the start, and DontAllowGroup has to be called to silence it.
  m_AllowedAudioGroups.insert(reference);
}

SoundManager::GroupPtr SoundManager::GetAudioGroup(const Value& reference) const {
  // A null reference is passed to the check as a null pointer, together with the name of the
  // argument concerned. A key that is valid but unknown gives null without a log here.
  if (!EngineExtensions::IsValid(reference.IsNull() ? nullptr : &reference, "SoundManager.GetAudioGroup.reference"))
    return nullptr;
  const auto it = m_AudioGroups.find(reference);
  return it != m_AudioGroups.end() ? it->second : nullptr;
}

void SoundManager::AllowGroup(const Value& reference) {
  // The reference need not belong to a registered group. A null one changes nothing but is still
  // logged, with an empty name.
  if (!reference.IsNull()) m_AllowedAudioGroups.insert(reference);
  RQLog::Log(c_Tag, "AllowGroup: '" + (reference.IsNull() ? std::string() : reference.ToString()) + "'");
}

void SoundManager::AllowGroup(const GroupPtr& group) {
  AllowGroup(group ? group->GroupReference() : Value());
}

// Bars new elements and new plays of the group. Sounds already running are not stopped here;
// StopAllSoundsFromGroup does that.
void SoundManager::DontAllowGroup(const Value& reference) {
  if (!reference.IsNull()) m_AllowedAudioGroups.erase(reference);
  RQLog::Log(c_Tag, "DontAllowGroup: '" + (reference.IsNull() ? std::string() : reference.ToString()) + "'");
}

void SoundManager::DontAllowGroup(const GroupPtr& group) {
  DontAllowGroup(group ? group->GroupReference() : Value());
}

bool SoundManager::IsGroupAllowed(const Value& reference) const {
  // Null means no group, and ungrouped sounds cannot be barred.
  return reference.IsNull() || m_AllowedAudioGroups.contains(reference);
}

bool SoundManager::IsGroupAllowed(const GroupPtr& group) const {
  return !group || IsGroupAllowed(group->GroupReference());
}

// --- Sounds -----------------------------------------------------------------------------------------

void SoundManager::RegisterReference(const Value& key, std::shared_ptr<AudioReference> reference) {
  if (m_AudioReferences.contains(key)) {
    RQLog::Log(LogCategory::c_Error,
               "SoundManager.AddClipPath() failed - reference already registered: " + key.ToString());
    return;
  }
  // For a new key the reference must not be null, because GetClip, SetClipVolume and
  // GetNewAudioElement use the stored pointer without testing it.
  m_AudioReferences.emplace(key, std::move(reference));
}

void SoundManager::AddPaths(const Value& key, const std::vector<std::string>& clipPaths, bool random, float volume,
                            bool recorded) {
  if (m_AudioReferences.contains(key)) {
    // The key is taken, so this call just logs the error and the null is not stored. Leaving here
    // avoids building a reference that would be thrown away.
    RegisterReference(key, nullptr);
    return;
  }
  if (random)
    RegisterReference(key, std::make_shared<RandomizedAudioReference>(clipPaths, volume, recorded));
  else
    RegisterReference(key, std::make_shared<MultiAudioReference>(clipPaths, volume, recorded));
}

void SoundManager::AddClipPath(const Value& key, const std::string& path) {
  AddClipPath(key, path, 1.0f);
}

void SoundManager::AddClipPath(const Value& key, const std::string& path, float volume) {
  if (m_AudioReferences.contains(key)) {
    RegisterReference(key, nullptr);
    return;
  }
  RegisterReference(key, std::make_shared<AudioReference>(path, volume));
}

void SoundManager::AddClipPath(const Value& key, const std::vector<std::string>& clipPaths, bool random) {
  AddPaths(key, clipPaths, random, 1.0f, false);
}

void SoundManager::AddClipPath(const Value& key, const std::string& basePath, EnumType enumType, bool containsCount,
                               bool random) {
  // A type that is not an enum gives no paths. The key is then registered with an empty reference,
  // which logs its own error and later yields no clip.
  AddPaths(key, ComputeClipPaths(basePath, enumType, containsCount).value_or(std::vector<std::string>()), random,
           1.0f, false);
}

void SoundManager::AddClipPathReplay(const Value& key, const std::string& path) {
  if (m_AudioReferences.contains(key)) {
    RegisterReference(key, nullptr);
    return;
  }
  RegisterReference(key, std::make_shared<AudioReference>(path, 1.0f, true));
}

void SoundManager::AddClipPathReplay(const Value& key, const std::string& path, float /*volume*/) {
  // The volume is not used: the reference is stored with 1, as in the form without a volume.
  AddClipPathReplay(key, path);
}

void SoundManager::AddClipPathReplay(const Value& key, const std::vector<std::string>& clipPaths, bool random) {
  AddPaths(key, clipPaths, random, 1.0f, true);
}

void SoundManager::AddClipPathReplay(const Value& key, const std::string& basePath, EnumType enumType,
                                     bool containsCount, bool random) {
  AddPaths(key, ComputeClipPaths(basePath, enumType, containsCount).value_or(std::vector<std::string>()), random,
           1.0f, true);
}

// Builds one path per enum member by plain joining, so basePath must bring its own separator. For
// EAudioGroup with "Audio/" and containsCount set, the six names give five paths, "Audio/Music" to
// "Audio/MenuFX".
std::optional<std::vector<std::string>> SoundManager::ComputeClipPaths(const std::string& basePath, EnumType enumType,
                                                                       bool containsCount) {
  if (!enumType) {
    RQLog::Log(LogCategory::c_Error, "enumType argument is not enum");
    return std::nullopt;
  }
  std::vector<std::string> paths;
  const auto names = enumType.MemberNames();
  // containsCount drops the last member whatever it is called. The empty test keeps names.size() -
  // 1 from wrapping around to a huge unsigned value.
  const std::size_t count = containsCount && !names.empty() ? names.size() - 1 : names.size();
  for (std::size_t i = 0; i < count; ++i)
    paths.push_back(basePath + std::string(names[i]));
  return paths;
}

void SoundManager::SetClipVolume(const Value& reference, float volume) {
  const auto it = m_AudioReferences.find(reference);
  if (it == m_AudioReferences.end()) {
    RQLog::Log(LogCategory::c_Error, "reference not found " + reference.ToString());
    return;
  }
  // For a reference with several paths this changes the currently drawn one, and before the first
  // draw it logs an error instead.
  it->second->SetVolume(volume);
}

std::shared_ptr<AudioReference> SoundManager::GetAudioReference(const Value& reference) const {
  const auto it = m_AudioReferences.find(reference);
  if (it == m_AudioReferences.end()) {
    RQLog::Log(LogCategory::c_Error, "reference not found " + reference.ToString());
    return nullptr;
  }
  return it->second;
}

// --- Clips ------------------------------------------------------------------------------------------

SoundManager::ClipPtr SoundManager::GetClip(const Value& clipReference) {
  if (clipReference.IsNull()) {
    RQLog::Log(LogCategory::c_Error, "Clip reference null.");
    return nullptr;
  }
  const auto it = m_AudioReferences.find(clipReference);
  if (it == m_AudioReferences.end()) {
    RQLog::Log(LogCategory::c_Error, clipReference.ToString() + " not found");
    return nullptr;
  }
  // Does not draw: for a reference with several paths this is the variant chosen last, or the
  // first one before any draw.
  ClipPtr clip = it->second->Clip();
  if (!clip) RQLog::Log(LogCategory::c_Error, "This audio clip does not exist for " + clipReference.ToString());
  return clip;
}

// A null or unknown key and a missing clip are not logged here. The load underneath can still log,
// for example for an empty path.
SoundManager::ClipPtr SoundManager::GetClipNoLog(const Value& clipReference) {
  if (clipReference.IsNull()) return nullptr;
  const auto it = m_AudioReferences.find(clipReference);
  return it != m_AudioReferences.end() ? it->second->Clip() : nullptr;
}

SoundManager::ClipPtr SoundManager::LoadClip(const std::string& path) {
  if (path.empty()) {
    RQLog::Log(LogCategory::c_Error, "path is null or empty");
    return nullptr;
  }
  const auto it = m_AudioClips.find(path);
  // A cached null does not count as a hit, so a clip that failed to load is tried again on the
  // next request.
  if (it != m_AudioClips.end() && it->second) return it->second;
  ClipPtr clip = m_LoadClip ? m_LoadClip(path) : nullptr;
  // Reached on a cache miss, also when the load gave nothing. It helps to find sounds that were
  // not preloaded and load in the middle of play.
  if (m_AllowLoadingLog)
    RQLog::LogYellow(LogCategory::c_Errors,
                     "Loaded clip " + path + " from memory. It should have been done at level initialization.");
  m_AudioClips[path] = clip;
  return clip;
}

SoundManager::ClipPtr SoundManager::GetClipFromPath(const std::string& path) const {
  return m_AssetManager ? m_AssetManager->LoadResource<Platform::AudioClip>(path) : nullptr;
}

// --- Elements ---------------------------------------------------------------------------------------

SoundManager::ElementPtr SoundManager::GetNewAudioElement(const Value& clipReference, const Value& groupReference) {
  if (!EngineExtensions::IsValid(clipReference.IsNull() ? nullptr : &clipReference,
                                 "SoundManager.GetNewAudioElement.clipReference"))
    return nullptr;
  const auto it = m_AudioReferences.find(clipReference);
  if (it == m_AudioReferences.end()) {
    RQLog::Log(LogCategory::c_Error, clipReference.ToString() + " not found");
    return nullptr;
  }
  const std::shared_ptr<AudioReference> reference = it->second;
  // The draw must come before GetClip, which returns the clip of the current variant. The draw is
  // used up even if no element can be made afterwards.
  reference->OnNewAudioElement();
  const ClipPtr clip = GetClip(clipReference);
  if (!clip) return nullptr;
  GroupPtr group;
  if (!groupReference.IsNull()) {
    const auto found = m_AudioGroups.find(groupReference);
    // An unregistered group leaves this empty; the element is then made without a group and the
    // allowed test does not apply to it.
    if (found != m_AudioGroups.end()) group = found->second;
  }
  ElementPtr element = GetNewAudioElement(reference, clip, group);
  if (!element) return nullptr;
  // Runs for reused elements as well as new ones, and before the caller's settings. A Play form
  // that sets the stop flags therefore overrides what the reference chose.
  reference->InitializeAudioElement(*element);
  return element;
}

SoundManager::ElementPtr SoundManager::GetNewAudioElement(const std::shared_ptr<AudioReference>& reference,
                                                          const ClipPtr& clip, const GroupPtr& group) {
  if (!clip || (group && !IsGroupAllowed(group))) return nullptr;
  ElementPtr element;
  // Free elements are found by clip pointer, so an element is reused just for the clip it last
  // stopped with. The one that has waited longest is taken first.
  const auto freeList = m_FreeAudioElements.find(clip);
  if (freeList != m_FreeAudioElements.end() && !freeList->second.empty()) {
    element = freeList->second.front();
    // Off the free list before it is handed out, so the next request for the same clip cannot
    // receive this element too.
    freeList->second.erase(freeList->second.begin());
    // A fade or ramp of its earlier play must not reach the new one (a stale fade-out would stop it).
    RemoveFromFadeIn(element);
    RemoveFromFadeOut(element);
    RemoveFromChangeVolume(element);
    if (group)
      element->Initialize(reference, group, clip, 0.0f, 0.0f, m_RolloffMode);
    else
      element->Initialize(reference, clip, 0.0f, 0.0f, m_RolloffMode);
  } else {
    element = group ? AudioElement::Create(reference, group, clip, 0.0f, 0.0f, m_RolloffMode)
                    : AudioElement::Create(reference, clip, 0.0f, 0.0f, m_RolloffMode);
  }
  // A reused element may still be in the live list, since Stop takes it out just when its source
  // is to be destroyed; hence the test for a duplicate.
  AddOnce(m_AudioElements, element);
  return element;
}

// A linear search through the live elements. One that was stopped with destroy-on-stop is no
// longer listed and is not found.
SoundManager::ElementPtr SoundManager::GetExistingAudioElement(
    const Platform::Ref<Platform::AudioSource>& source) const {
  for (const ElementPtr& element : m_AudioElements) {
    if (element && element->Source() == source) return element;
  }
  return nullptr;
}

// --- Play -------------------------------------------------------------------------------------------

void SoundManager::SetElementSettings(AudioElement& element, float fadeIn, float fadeOut, float pitch, int priority,
                                      bool loop, bool unloadClipOnStop, bool destroySourceOnStop) {
  element.SetFadeInDuration(fadeIn);
  element.SetFadeOutDuration(fadeOut);
  element.SetPitch(pitch);
  element.SetPriority(priority);
  element.SetLoop(loop);
  element.SetDestroySourceOnStop(destroySourceOnStop);
  element.SetUnloadClipOnStop(unloadClipOnStop);
}

SoundManager::ElementPtr SoundManager::Play(const Value& clipReference, const Value& groupReference,
                                            const Value& delayer, float delay, float fadeIn, float fadeOut,
                                            float pitch, int priority, bool loop, bool unloadClipOnStop,
                                            bool destroySourceOnStop) {
  ElementPtr element = GetNewAudioElement(clipReference, groupReference);
  if (!element) {
    RQLog::Log(LogCategory::c_Error, "Can't play this element: " + clipReference.ToString());
    return nullptr;
  }
  SetElementSettings(*element, fadeIn, fadeOut, pitch, priority, loop, unloadClipOnStop, destroySourceOnStop);
  // The result is not passed on: the element is returned even when the delayer or an inactive
  // source kept it silent. Callers who need to know ask the element whether it is playing.
  Play(element, delayer, delay, {}, false);
  return element;
}

SoundManager::ElementPtr SoundManager::Play(const Value& clipReference, const Value& groupReference, float fadeIn,
                                            float fadeOut, float pitch, int priority, bool loop,
                                            bool unloadClipOnStop, bool destroySourceOnStop) {
  return Play(clipReference, groupReference, Value(), 0.0f, fadeIn, fadeOut, pitch, priority, loop, unloadClipOnStop,
              destroySourceOnStop);
}

SoundManager::ElementPtr SoundManager::Play(const Value& clipReference, const Value& groupReference, float fadeIn,
                                            float fadeOut, bool loop, bool unloadClipOnStop,
                                            bool destroySourceOnStop) {
  // The short forms fix pitch at 1 and priority at 128, here and in the element form further down,
  // which overwrites earlier values of a reused element.
  return Play(clipReference, groupReference, Value(), 0.0f, fadeIn, fadeOut, 1.0f, 128, loop, unloadClipOnStop,
              destroySourceOnStop);
}

bool SoundManager::Play(const ElementPtr& element, const Value& delayer, float delay, float fadeIn, float fadeOut,
                        float pitch, int priority, bool loop, bool unloadClipOnStop, bool destroySourceOnStop) {
  if (!element) return false;
  SetElementSettings(*element, fadeIn, fadeOut, pitch, priority, loop, unloadClipOnStop, destroySourceOnStop);
  return Play(element, delayer, delay, {}, false);
}

bool SoundManager::Play(const ElementPtr& element, float fadeIn, float fadeOut, float pitch, int priority, bool loop,
                        bool unloadClipOnStop, bool destroySourceOnStop) {
  return Play(element, Value(), 0.0f, fadeIn, fadeOut, pitch, priority, loop, unloadClipOnStop, destroySourceOnStop);
}

bool SoundManager::Play(const ElementPtr& element, float fadeIn, float fadeOut, bool loop, bool unloadClipOnStop,
                        bool destroySourceOnStop) {
  if (!element) return false;
  SetElementSettings(*element, fadeIn, fadeOut, 1.0f, 128, loop, unloadClipOnStop, destroySourceOnStop);
  return Play(element, Value(), 0.0f, {}, false);
}

// Pitch and priority are left as they were. The other settings are reset before the playing test,
// so they change even when the call returns false; a looping sound left running then ends after
// its current pass.
bool SoundManager::Play(const ElementPtr& element, bool restartSoundIfPlayingAlready) {
  if (!element) return false;
  element->SetFadeInDuration(0.0f);
  element->SetFadeOutDuration(0.0f);
  element->SetLoop(false);
  element->SetDestroySourceOnStop(false);
  element->SetUnloadClipOnStop(false);
  if (element->IsPlaying() && !restartSoundIfPlayingAlready) return false;
  return Play(element, Value(), 0.0f, {}, false);
}

bool SoundManager::Play(const ElementPtr& element) {
  return Play(element, Value(), 0.0f, {}, false);
}

bool SoundManager::Play(const ElementPtr& element, const Value& delayer, float delay,
                        const Platform::ObjectRef& transform) {
  return Play(element, delayer, delay, transform, false);
}

// The other Play forms end here. The checks run from cheap refusals to changes of state, and the
// delay is registered last, so a refused play does not lengthen the wait of its delayer.
bool SoundManager::Play(const ElementPtr& element, const Value& delayer, float delay,
                        const Platform::ObjectRef& transform, bool continueAfterDestruction) {
  if (!element || !element->SceneObject()) return false;
  if (const GroupPtr group = element->Group(); group && !IsGroupAllowed(group)) return false;
  if (!CanPlayElement(delayer)) {
    // A sound refused by its delayer is stopped, which puts a freshly fetched element back on the
    // free list or releases it as its flags say. Without this, each refusal would leave one more
    // element that cannot be reused.
    Stop(element, false);
    return false;
  }
  if (transform) element->Setup3dSound(continueAfterDestruction, transform, m_Sounds3D);
  if (const auto& source = element->Source();
      source && (!source->Enabled() || !source->GameObject() || !source->GameObject()->ActiveInHierarchy())) {
    Log(element.get(), "Play - Error: inactive source");
    return false;
  }
  // A caller may replay an element it kept after it stopped, and it is then still listed as free.
  // Left there, it could be given to another sound while playing.
  TakeFromFreeList(element);
  element->Play();
  // A delayer already spaces its plays out, so the spam check is for plays without one. It also
  // needs a transform and does nothing for sounds without a position.
  if (delayer.IsNull() && m_CheckSpam) CheckSoundSpam(element, transform);
  RegisterPlay(delayer, delay);
  Log(element.get(), "Play");
  return true;
}

// Searches by element and not by its clip, because Stop may have cleared the clip after listing
// the element under it. An element without an entry is ignored.
void SoundManager::TakeFromFreeList(const ElementPtr& element) {
  for (auto& [clip, list] : m_FreeAudioElements) {
    if (Erase(list, element.get())) return;
  }
}

// Calling this again for a waiting element restarts its countdown and does not add a second start.
bool SoundManager::PlayWithDelay(const ElementPtr& element, float time) {
  if (!element) return false;
  element->SetWaitingTime(time);
  AddOnce(m_WaitForPlayElements, element);
  return true;
}

void SoundManager::ResetDelayer(const Value& reference) {
  if (!EngineExtensions::IsValid(reference.IsNull() ? nullptr : &reference, "SoundManager.ResetDelayer.reference"))
    return;
  const auto it = m_DelayedPlayingElements.find(reference);
  if (it != m_DelayedPlayingElements.end()) it->second.ResetDelay();
}

// A delayer not used so far is playable. The delay passed to Play thus does not postpone that
// play; it sets how long the next ones with the same key are refused.
bool SoundManager::CanPlayElement(const Value& reference) const {
  if (reference.IsNull()) return true;
  const auto it = m_DelayedPlayingElements.find(reference);
  return it == m_DelayedPlayingElements.end() || it->second.IsPlayable();
}

// With a key played at 10 s and a delay of 2 s, a play at 11 s is refused and leaves this entry
// untouched. The one at 12 s goes through and starts the next period with its own delay.
void SoundManager::RegisterPlay(const Value& delayer, float delay) {
  if (delayer.IsNull()) return;
  const auto it = m_DelayedPlayingElements.find(delayer);
  if (it == m_DelayedPlayingElements.end())
    m_DelayedPlayingElements.emplace(delayer, PlayData(delay));
  else
    it->second.Replay(delay);
}

// The pointer leads into the manager's own table. Do not keep it across Initialize, which clears
// that table.
const SoundManager::PlayData* SoundManager::Delayer(const Value& key) const {
  const auto it = m_DelayedPlayingElements.find(key);
  return it != m_DelayedPlayingElements.end() ? &it->second : nullptr;
}

// --- Stop -------------------------------------------------------------------------------------------

void SoundManager::Stop(const ElementPtr& element, bool log) {
  if (!element) return;
  // Clip and flags are read before anything changes, because the clip is cleared further down
  // while the bookkeeping still needs it.
  const ClipPtr clip = element->Clip();
  const bool destroy = element->DestroySourceOnStop();
  const bool unload = element->UnloadClipOnStop();
  // Only a destroyed source takes the element out of the live list; otherwise it stays there and
  // is found again when it is reused.
  if (destroy) Erase(m_AudioElements, element.get());
  if (clip) {
    ElementList& freeList = m_FreeAudioElements[clip];
    // The element stays reusable unless both its source and its clip are given up. Stopping twice
    // does not list it twice.
    if (!(destroy && unload))
      AddOnce(freeList, element);
    else
      Erase(freeList, element.get());
  }
  element->Stop();
  // Logged before the clip is cleared below, so that the line still names it.
  if (log) Log(element.get(), "Stop");
  if (unload && clip) {
    Platform::Resources::UnloadAsset(clip);
    for (auto it = m_AudioClips.begin(); it != m_AudioClips.end(); ++it) {
      // Forgets the cached path of the unloaded clip, so the next LoadClip fetches it afresh
      // instead of returning the unloaded one.
      if (it->second == clip) {
        m_AudioClips.erase(it);
        break;
      }
    }
    element->SetClip(nullptr);
    const GroupPtr group = element->Group();
    if (group && element->SceneObject() && group->EmptyRoot())
      element->SceneObject()->SetParent(group->EmptyRoot(), true);
  }
}

void SoundManager::StopLoop(const ElementPtr& element) {
  // The pass now playing runs to its end, and the live pass then stops the element like any
  // finished sound.
  if (element) element->SetLoop(false);
}

void SoundManager::StopAllSounds(bool destroy, bool unload) {
  StopAllSounds(m_AudioElements, destroy, unload);
}

void SoundManager::StopAllSounds(const ElementList& list, bool destroy, bool unload) {
  // The list may be m_AudioElements itself, from which Stop erases. Going backwards with a fresh
  // bounds test keeps the indices valid while it shrinks.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) continue;
    const ElementPtr element = list[i];
    if (!element) continue;
    // The flags are only switched on: passing false keeps what the element already had and does
    // not cancel an earlier request.
    if (unload) element->SetUnloadClipOnStop(true);
    if (destroy) element->SetDestroySourceOnStop(true);
    Stop(element, true);
  }
}

void SoundManager::StopAllSoundsFromGroup(const GroupPtr& group, bool destroy, bool unload) {
  if (group) StopAllSounds(group->GetElements(), destroy, unload);
}

void SoundManager::StopAllSoundsFromGroup(const Value& groupReference, bool destroy, bool unload) {
  const auto it = m_AudioGroups.find(groupReference);
  // An unknown group is ignored without a log.
  if (it != m_AudioGroups.end()) StopAllSoundsFromGroup(it->second, destroy, unload);
}

// --- Fades and ramps --------------------------------------------------------------------------------

void SoundManager::FadeIn(const ElementPtr& element, float fadeInDuration) {
  if (!element) return;
  // An element follows one volume effect at a time, so the new one takes it off the other two
  // lists; otherwise both would write its volume each frame.
  Erase(m_MustFadeOut, element.get());
  Erase(m_MustChangeVolume, element.get());
  AddOnce(m_MustFadeIn, element);
  element->SetFadeOnceDuration(fadeInDuration);
  // The timer restarts at 0, so a second FadeIn during a fade begins again with the new duration.
  // This sets up the fade and does not start the sound.
  element->SetFadeTimer(0.0f);
  element->SetFading(true);
  Log(element.get(), "FadeIn");
}

void SoundManager::FadeOut(const ElementPtr& element, float fadeOutDuration) {
  if (!element) return;
  Erase(m_MustFadeIn, element.get());
  Erase(m_MustChangeVolume, element.get());
  // Once its duration is reached, UpdateFadeOuts also stops the element, so a fade-out ends the
  // play and does not merely silence it.
  AddOnce(m_MustFadeOut, element);
  element->SetFadeOnceDuration(fadeOutDuration);
  element->SetFadeTimer(0.0f);
  element->SetFading(true);
  Log(element.get(), "FadeOut");
}

void SoundManager::ChangeVolume(const ElementPtr& element, float newVolume, float changeDuration) {
  if (!element) return;
  // Taken off a one-shot fade, the element no longer counts as fading, so the frame loop applies its
  // volume again once the ramp is over.
  const bool wasFading = Erase(m_MustFadeIn, element.get());
  // The Erase stands before wasFading so that it runs in either case; the other way round, ||
  // would skip it after a fade-in was removed.
  if (Erase(m_MustFadeOut, element.get()) || wasFading) element->SetFading(false);
  element->SettingForVolumeChanged(newVolume, changeDuration);
  AddOnce(m_MustChangeVolume, element);
  const std::string args[] = {FloatToText(newVolume), FloatToText(changeDuration)};
  Log(element.get(), "ChangeVolume - New volume: '{0}' in '{1}'s", args);
}

void SoundManager::RemoveFromFadeIn(const ElementPtr& element) {
  if (element && Contains(m_MustFadeIn, element.get())) {
    // Cleared just when the element was on this list. An element that is fading out instead keeps
    // its flag, which still holds back the usual volume step.
    element->SetFading(false);
    Erase(m_MustFadeIn, element.get());
  }
}

void SoundManager::RemoveFromFadeOut(const ElementPtr& element) {
  if (element && Contains(m_MustFadeOut, element.get())) {
    element->SetFading(false);
    Erase(m_MustFadeOut, element.get());
  }
}

void SoundManager::RemoveFromChangeVolume(const ElementPtr& element) {
  if (element && Contains(m_MustChangeVolume, element.get())) {
    // Ends the ramp where it stands: the target volume is not applied here.
    element->SetChangingVolume(false);
    Erase(m_MustChangeVolume, element.get());
  }
}

// --- Volumes ----------------------------------------------------------------------------------------

void SoundManager::StoreVolume(std::string_view key, float value) {
  // Before the first Initialize there is no save file, and the change then lives in memory alone.
  if (!m_SaveFile) return;
  m_SaveFile->SetValue(std::string(key), Value(value));
  // Written on each change, so a slider dragged across many values causes one write per step.
  m_SaveFile->WriteSave();
}

void SoundManager::SetMasterVolume(float volume) {
  // NaN is unequal to itself, so without its own test it would pass the comparison on each call,
  // be stored and be sent to the listeners. The range is not limited here.
  if (std::isnan(volume) || volume == m_MasterVolume) return;
  m_MasterVolume = volume;
  Platform::AudioListener::SetVolume(volume);
  StoreVolume(c_KeyMasterVolume, volume);
  // Raised last, so a handler that reads the manager finds the new value already in place and
  // stored.
  OnMasterVolumeChanged().Raise(volume);
}

void SoundManager::SetMusicVolume(float volume) {
  if (std::isnan(volume) || volume == m_MusicVolume) return;
  m_MusicVolume = volume;
  StoreVolume(c_KeyMusicVolume, volume);
  OnMusicVolumeChanged().Raise(volume);
}

void SoundManager::SetFxVolume(float volume) {
  if (std::isnan(volume) || volume == m_FxVolume) return;
  m_FxVolume = volume;
  StoreVolume(c_KeyFxVolume, volume);
  OnFxVolumeChanged().Raise(volume);
}

// Unmuting goes to the default and not to the volume before the mute: with 0.8 set and a default
// of 0.5, muting gives 0 and unmuting 0.5. No event is raised.
void SoundManager::MuteMusic(bool state) {
  m_MusicVolume = state ? 0.0f : m_DefaultMusicVolume;
  StoreVolume(c_KeyMusicVolume, m_MusicVolume);
}

void SoundManager::MuteFX(bool state) {
  m_FxVolume = state ? 0.0f : m_DefaultFxVolume;
  StoreVolume(c_KeyFxVolume, m_FxVolume);
}

SoundManager::VolumeEvent& SoundManager::OnMasterVolumeChanged() {
  return Statics().onMasterVolumeChanged;
}

SoundManager::VolumeEvent& SoundManager::OnMusicVolumeChanged() {
  return Statics().onMusicVolumeChanged;
}

SoundManager::VolumeEvent& SoundManager::OnFxVolumeChanged() {
  return Statics().onFxVolumeChanged;
}

// Replaces the three events with empty ones, so earlier subscribers are dropped. The volumes of a
// living manager are not touched.
void SoundManager::ResetState() {
  Statics() = SoundManagerStatics{};
}

// --- Spam and log -----------------------------------------------------------------------------------

void SoundManager::CheckSoundSpam(const ElementPtr& element, const Platform::ObjectRef& transform) {
  if (!element || !transform) return;
  const Platform::Vector3 position = transform->WorldPosition();
  const AudioReference* reference = element->Reference().get();
  // Plays are compared per reference and whole-unit cell. Truncation goes toward zero, so -0.9 and
  // 0.9 share cell 0, while 0.9 and 1.1 lie in different cells and are not compared with each
  // other.
  const SpamKey key{reference, WholeCoordinate(position.x), WholeCoordinate(position.y), WholeCoordinate(position.z)};
  const std::int64_t frame = Platform::Time::FrameCount();
  const auto it = m_SoundPlayingCount.find(key);
  if (it == m_SoundPlayingCount.end()) {
    m_SoundPlayingCount.emplace(key, SpamEntry{frame, position});
    return;
  }
  const std::int64_t frames = frame - it->second.frame;
  // Both conditions must hold. With a frame limit of 3, a repeat two frames later at nearly the
  // same spot warns, and one five frames later does not. It is a warning only: the sound has
  // already started.
  if (frames <= m_FrameBetweenSound &&
      Platform::Distance(position, it->second.position) < static_cast<float>(m_DistanceMinBetweenSound)) {
    RQLog::LogYellow(LogCategory::c_Warning, "The sound referenced by: " +
                                                 (reference != nullptr ? reference->ClipPath() : std::string()) +
                                                 " is played two time for a very short period of time - frameCount: " +
                                                 std::to_string(frames));
  }
  // Updated with or without a warning, so the next play is measured against the latest one and not
  // the first.
  it->second = SpamEntry{frame, position};
}

void SoundManager::Log(const AudioElement* element, std::string_view msg, std::span<const std::string> args) {
  std::string text = Format(msg, args);
  if (element != nullptr) {
    // Clip and group are added when present, so the same call serves elements that have neither.
    if (const ClipPtr clip = element->Clip()) text += " - Clip: '" + clip->Name() + "'";
    if (const GroupPtr group = element->Group(); group && !group->GroupReference().IsNull())
      text += " - Group: '" + group->GroupReference().ToString() + "'";
  }
  RQLog::Log(c_Tag, text);
}

const SoundManager::ElementList& SoundManager::FreeAudioElements(const ClipPtr& clip) const {
  // Looks up with find, so asking about an unknown clip does not add an empty list to the table.
  const auto it = m_FreeAudioElements.find(clip);
  return it != m_FreeAudioElements.end() ? it->second : NoElements();
}

}  // namespace RQTools
