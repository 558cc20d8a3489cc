#include "game/sound/SoundPlayer.h"

#include <utility>

#include "game/sound/ButtonSoundHook.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace DEZuri {

namespace {

struct SoundPlayerState {
  std::shared_ptr<RQTools::SoundManager> soundManager;
  std::vector<std::string> playedButtonSounds;
  std::vector<SoundPlayer::PlayedSound> playedSounds;
};

SoundPlayerState& State() {
  return RQTools::ClassState<SoundPlayerState, &SoundPlayer::ResetState>();
}

bool s_Recording = false;

void StopRecording() {
  s_Recording = false;
}

}  // namespace

void SoundPlayer::InitSoundManager(std::shared_ptr<RQTools::SoundManager> soundManager) {
  ButtonSoundHook::PlayButtonSound() = &SoundPlayer::PlayButtonSound;
  ButtonSoundHook::PlayBarsButtonSound() = &SoundPlayer::PlayButtonSound;
  State().soundManager = std::move(soundManager);
}

void SoundPlayer::PlayButtonSound(const std::string& buttonName) {
  if (!s_Recording || buttonName.ends_with(c_MuteSuffix)) return;
  State().playedButtonSounds.push_back(buttonName);
}

void SoundPlayer::PlaySound(const RQTools::Value& clipReference, float volume, const RQTools::RQBehaviour* delayer,
                            float delay, float secondsBeforePlay, const Platform::ObjectRef& transform) {
  if (!s_Recording) return;
  State().playedSounds.push_back(PlayedSound{clipReference, volume, delayer, delay, secondsBeforePlay, transform});
}

const std::vector<SoundPlayer::PlayedSound>& SoundPlayer::PlayedSounds() {
  return State().playedSounds;
}

const std::shared_ptr<RQTools::SoundManager>& SoundPlayer::SoundManager() {
  return State().soundManager;
}

const std::vector<std::string>& SoundPlayer::PlayedButtonSounds() {
  return State().playedButtonSounds;
}

void SoundPlayer::ResetState() {
  State() = SoundPlayerState{};
}

bool SoundPlayer::Recording() noexcept {
  return s_Recording;
}

void SoundPlayer::SetRecording(bool on) {
  RQTools::ClassResets::RegisterOnce<&StopRecording>();
  s_Recording = on;
}

}  // namespace DEZuri
