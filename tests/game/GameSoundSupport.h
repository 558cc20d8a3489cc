#pragma once
// The game's sound in tests: the real catalogue over a sound manager made through the registry, the
// audio record kept, the "SoundPlayer" lines on; and readers of what was asked and heard: the keys of
// the "SoundPlayer" lines and the clips of the audio record's plays.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/app/BuiltInCreators.h"
#include "game/data/ObjectiveEnums.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/GameSoundEnums.h"
#include "game/sound/SoundPlayer.h"
#include "platform/headless/Headless.h"
#include "platform/audio/AudioClip.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/resources/Resources.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace RQTest {

// A clip of 2 s at every path of the catalogue, for fixtures without the content folder.
inline void RegisterGameClips() {
  const auto add = [](const std::string& path) { Platform::Resources::Register(path, std::make_shared<Platform::AudioClip>(2.0f)); };
  const auto addAll = [&add]<typename E>(const std::string& basePath, E) {
    for (const E member : RQTools::EnumMembers<E>())
      if (member != E::Count) add(basePath + RQTools::EnumName(member));
  };
  addAll(std::string(DEZuri::SoundPlayer::c_Objectives), DEZuri::EObjectiveSound::Count);
  addAll(std::string(DEZuri::SoundPlayer::c_Objectives), DEZuri::ECharacterSound::Count);
  addAll(std::string(DEZuri::SoundPlayer::c_Feedbacks), DEZuri::EFeedbackSound::Count);
  addAll(std::string(DEZuri::SoundPlayer::c_EcoCitizenGestures), DEZuri::EEcoCitizenGesture::Count);
  addAll(std::string(DEZuri::SoundPlayer::c_EcoCitizenGestures), DEZuri::EBinSound::Count);
  addAll(std::string(DEZuri::SoundPlayer::c_MenuPath), DEZuri::EMenuSound::Count);
  addAll(std::string(DEZuri::SoundPlayer::c_MusicPath), DEZuri::EMusic::Count);
  for (int i = 0; i < DEZuri::SoundPlayer::c_MapMoveToSoundCount; ++i)
    add(std::string(DEZuri::SoundPlayer::c_Feedbacks) + "MapMoveTo_" + std::to_string(i));
}

// Where the readers below start: the console entry and the audio event after the last ClearSounds.
struct SoundMarks {
  std::size_t console = 0;
  std::size_t events = 0;
};
inline SoundMarks& Marks() {
  static SoundMarks marks;
  return marks;
}

// Forgets what was asked and heard so far (the console and the audio record stay as they are).
inline void ClearSounds() {
  Marks().console = Platform::Headless::ConsoleEntries().size();
  Marks().events = Platform::Headless::Audio()->Events().size();
}

// The audio record's plays since the last ClearSounds.
inline std::vector<Platform::Headless::AudioEventRecord> PlayEvents() {
  std::vector<Platform::Headless::AudioEventRecord> plays;
  const auto& events = Platform::Headless::Audio()->Events();
  for (std::size_t i = Marks().events; i < events.size(); ++i)
    if (events[i].Kind == Platform::Headless::EAudioEventKind::Play) plays.push_back(events[i]);
  return plays;
}

// The keys PlaySound was asked for, in order, from its "SoundPlayer" lines.
inline std::vector<std::string> AskedSounds() {
  static const std::string marker = "SoundPlayer.PlaySound() | clipReference: ";
  std::vector<std::string> keys;
  const std::vector<Platform::ConsoleEntry> entries = Platform::Headless::ConsoleEntries();
  for (std::size_t i = Marks().console; i < entries.size(); ++i) {
    const Platform::ConsoleEntry& entry = entries[i];
    const std::size_t at = entry.Text.find(marker);
    if (at == std::string::npos) continue;
    const std::size_t start = at + marker.size();
    keys.push_back(entry.Text.substr(start, entry.Text.find(" | ", start) - start));
  }
  return keys;
}

// The level of the live source at `path` ("-" when it is gone), one decimal.
inline std::string SourceVolume(const std::string& path) {
  for (const Platform::Headless::AudioSourceRecord& source : Platform::Headless::HeadlessAudio::Sources()) {
    if (source.Path != path) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(source.Volume));
    return text;
  }
  return "-";
}

// The clips of the audio record's plays, in order, each with its source's volume ("Bin_0@1.0").
inline std::vector<std::string> HeardSounds(bool withVolume = true) {
  std::vector<std::string> heard;
  for (const Platform::Headless::AudioEventRecord& event : PlayEvents()) {
    heard.push_back(withVolume ? event.Clip + "@" + SourceVolume(event.Path) : event.Clip);
  }
  return heard;
}

// Each asked key with the volume of the play it gave ("Woman@0.5"); "@-" for a request that played
// nothing.
inline std::vector<std::string> PlayedSounds() {
  const std::vector<std::string> keys = AskedSounds();
  std::vector<std::string> volumes;
  for (const Platform::Headless::AudioEventRecord& event : PlayEvents()) volumes.push_back(SourceVolume(event.Path));
  std::vector<std::string> played;
  for (std::size_t i = 0; i < keys.size(); ++i) played.push_back(keys[i] + "@" + (i < volumes.size() ? volumes[i] : "-"));
  return played;
}

// The sound manager (the game's creators installed when the registry has none for it), given to the
// catalogue as the entry script gives it; with `fixtureClips`, the clips are registered in code.
inline std::shared_ptr<RQTools::SoundManager> StartGameSound(bool fixtureClips = true) {
  if (fixtureClips) RegisterGameClips();
  if (!RQTools::SingletonConstructor::ContainsConstructor(RQTools::Type::Of<RQTools::SoundManager>()))
    DEZuri::InstallBuiltInCreators();
  Platform::Headless::KeepFrameRecords(true);
  RQTools::RQLog::EnableLogType("SoundPlayer", true);
  std::shared_ptr<RQTools::SoundManager> manager = RQTools::Singleton<RQTools::SoundManager>::Instance();
  DEZuri::SoundPlayer::InitSoundManager(manager);
  ClearSounds();
  return manager;
}

}  // namespace RQTest
