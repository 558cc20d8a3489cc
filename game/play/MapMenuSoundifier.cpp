/*
 * Plays a playlist of sounds one by one, driven by a single timer: each end of the timer plays the
 * sound at m_SoundIdx and starts the next wait. BuildSoundsList fills the list and sets the index
 * back to 0.
 */
#include "game/play/MapMenuSoundifier.h"

#include "game/play/GameManager.h"
#include "game/play/MapMenuSoundifierTBL.h"
#include "game/sound/SoundPlayer.h"
#include "toolkit/data/system/SystemExtensions.h"

namespace DEZuri {

void MapMenuSoundifier::Initialize() {
  RQObject::Initialize();
  m_Timer = AddRQComponent<RQTools::RQTimer>(true);
  m_Timer->SetCallOnEndAtReset(false);
  m_Timer->SetCallOnEndAtShutdown(false);
  m_Timer->SetOnEnd([this] { OnTimerEnd(); });
  StartTimer(MapMenuSoundifierTBL::Instance().StartTime);
  BuildSoundsList();
}

void MapMenuSoundifier::StartTimer(float time) {
  if (time > 0.0f) m_Timer->StartTimer(time, RQTools::ETimerStyle::Linear, true, RQTools::EDeltaTime::Scaled);
}

void MapMenuSoundifier::BuildSoundsList() {
  const MapMenuSoundifierTBL& row = MapMenuSoundifierTBL::Instance();
  m_Sounds.clear();
  m_SoundIdx = 0;
  for (const ECharacterSound sound : row.Characters) m_Sounds.emplace_back(sound);
  for (const EEcoCitizenGesture gesture : row.EcoGestures) m_Sounds.emplace_back(gesture);
  RQTools::SystemExtensions::Randomize(m_Sounds);
  std::size_t at = 0;
  // Inserted after the shuffle so that these keep their order in front; the advancing position
  // puts A, B before a shuffled x, y as A, B, x, y, where inserting at the start each time would
  // reverse them.
  for (const ECharacterSound sound : row.FirstCharacterSounds)
    m_Sounds.insert(m_Sounds.begin() + static_cast<std::ptrdiff_t>(at++), RQTools::Value(sound));
}

void MapMenuSoundifier::OnTimerEnd() {
  // Rebuilding comes before the empty check, so the index used below is valid.
  if (m_SoundIdx >= static_cast<int>(m_Sounds.size())) BuildSoundsList();
  if (m_Sounds.empty()) return;
  const MapMenuSoundifierTBL& row = MapMenuSoundifierTBL::Instance();
  SoundPlayer::PlaySound(m_Sounds[static_cast<std::size_t>(m_SoundIdx)], row.Volume, nullptr, -1.0f, -1.0f, {});
  StartTimer(GameManager::Range(&row.TimeRange, -1.0f));
  ++m_SoundIdx;
}

}  // namespace DEZuri
