/*
 * Drives one looping or sequenced ambient sound from the late frame. OnWake adds the audio source
 * and fills the random bag with clip indexes; OnLateFrame then sets the volume from DistanceFactor
 * and, while the source is audible but silent, counts up to the pause before PlayClip picks the
 * next clip. The camera readers are shared by the whole class, while clips, bag and timer belong
 * to each controller.
 */
#include "game/sound/SoundController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri::Sound {

namespace {

// Below this extra distance the fade is taken as none (full volume).
constexpr float c_MinExtraDistance = 1e-8f;
// The source's share of the peak volume.
constexpr float c_VolumeScale = 0.5f;

}  // namespace

SoundController::CameraReader& SoundController::MapCamera() {
  return RQTools::ClassState<CameraReader, &SoundController::ResetState>();
}

void SoundController::ResetState() {
  MapCamera() = CameraReader{};
}

// With radius 5 and an extra distance of 10, a camera 12 away gives 1 - (12 - 5) / 10 = 0.3; from
// 15 on the result is 0.
float SoundController::DistanceFactor() const {
  if (m_ExtraActivationDistance < 0.0f) return 1.0f;
  const CameraReader& camera = MapCamera();
  const Platform::Vector2 cameraPosition = camera.CurrentPosition ? camera.CurrentPosition() : Platform::Vector2{};
  const float radius = camera.Radius ? camera.Radius() : 0.0f;
  const Platform::Vector3 position = GameObject()->WorldPosition();
  const float dx = position.x - cameraPosition.x;
  const float dy = position.y - cameraPosition.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // The second test also keeps the division below away from zero.
  if (distance < radius || m_ExtraActivationDistance <= c_MinExtraDistance) return 1.0f;
  return std::clamp(1.0f - (distance - radius) / m_ExtraActivationDistance, 0.0f, 1.0f);
}

void SoundController::PlayClip() {
  const int count = static_cast<int>(m_Clips.size());
  if (count == 0) return;
  int index = 0;
  if (m_Randomize && m_Random && !m_Random->IsEmpty()) {
    index = m_Random->DrawValue();
  } else {
    // Advances before playing: three clips from index 0 play as 1, 2, 0.
    m_CurrentClipIdx = (m_CurrentClipIdx + 1) % count;
    index = m_CurrentClipIdx;
  }
  // The bag is filled once in OnWake while m_Clips stays public, so a drawn index may no longer
  // fit.
  if (index >= 0 && index < count) PlayClip(m_Clips[static_cast<std::size_t>(index)]);
}

void SoundController::PlayClip(const ClipPtr& clip) {
  // A gap leaves m_LastPlayTime as it is, so the next late frame tries again without a new pause.
  if (!clip || !m_AudioPlayer) return;
  m_LastPlayTime = 0.0f;
  m_AudioPlayer->SetClip(clip);
  m_AudioPlayer->Play();
}

void SoundController::OnWake() {
  RQBehaviour::OnWake();
  m_AudioPlayer = GameObject()->AddScript<Platform::AudioSource>();
  if (m_Clips.empty()) {
    SetEnabled(false);
    return;
  }
  m_Random = ComponentContainer().AddRQComponent<RQTools::IntBufferedRandom>(true);
  m_Random->AddValueRange(0, static_cast<int>(m_Clips.size()), 1);
  if (m_AudioPlayer) {
    // A looping source never stops by itself, so with several clips the loop switch is ignored;
    // otherwise the later ones would not get their turn.
    m_AudioPlayer->SetLoop(m_Clips.size() == 1 && m_Loop);
    m_AudioPlayer->SetPlayOnAwake(false);
  }
  // Starts with the pause already served, so the first clip plays as soon as the camera is in
  // range.
  m_LastPlayTime = m_TimeToWaitBetweenStopAndPlay;
}

void SoundController::OnLateFrame() {
  RQBehaviour::OnLateFrame();
  if (!m_AudioPlayer) return;
  const float factor = DistanceFactor();
  m_AudioPlayer->SetVolume(factor * c_VolumeScale * m_VolumeMax);
  // Out of range the pause stops counting, and a clip already playing runs on at volume 0.
  if (factor <= 0.0f || m_AudioPlayer->IsPlaying()) return;
  m_LastPlayTime += Platform::Time::DeltaTime();
  if (m_LastPlayTime > m_TimeToWaitBetweenStopAndPlay) PlayClip();
}

void SoundController::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<SoundController> options;
  options.Fields = {
      {"m_Clips",
       [](SoundController& controller, const Platform::FieldValue& value) {
         const auto* paths = std::get_if<std::vector<std::string>>(&value);
         // A value of another type is refused before the present clips are cleared.
         if (paths == nullptr) return false;
         controller.m_Clips.clear();
         for (const std::string& path : *paths) controller.m_Clips.push_back(Platform::Resources::Load<Platform::AudioClip>(path));
         return true;
       }},
      {"m_VolumeMax", ScriptTypes::Member(&SoundController::m_VolumeMax)},
      {"m_ExtraActivationDistance", ScriptTypes::Member(&SoundController::m_ExtraActivationDistance)},
      {"m_Randomize", ScriptTypes::Member(&SoundController::m_Randomize)},
      {"m_Loop", ScriptTypes::Member(&SoundController::m_Loop)},
      {"m_TimeToWaitBetweenStopAndPlay", ScriptTypes::Member(&SoundController::m_TimeToWaitBetweenStopAndPlay)},
  };
  // Copies the settings only; source, bag and timer are made or set by the copy's own OnWake.
  options.Clone = [](const SoundController& from, SoundController& to) {
    to.m_Clips = from.m_Clips;
    to.m_VolumeMax = from.m_VolumeMax;
    to.m_ExtraActivationDistance = from.m_ExtraActivationDistance;
    to.m_Randomize = from.m_Randomize;
    to.m_Loop = from.m_Loop;
    to.m_TimeToWaitBetweenStopAndPlay = from.m_TimeToWaitBetweenStopAndPlay;
  };
  ScriptTypes::Register<SoundController>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri::Sound
