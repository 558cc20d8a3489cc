/*
 * Plays sound without output: Mix moves the sources on, and Note logs what happens to them when
 * events are kept. Sources is separate from that log: it copies the state of the live sources on
 * request, whether or not events are kept.
 */
#include "platform/headless/HeadlessAudio.h"

#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"

namespace Platform::Headless {

namespace {

// Walks from the object up to its root, putting each parent's name in front: Music under Audio
// under Root gives "Root/Audio/Music". A null object gives an empty path.
std::string PathOf(const ObjectRef& object) {
  if (!object) return {};
  std::string path = object->Name();
  for (ObjectRef parent = object->Parent(); parent; parent = parent->Parent())
    path = parent->Name() + "/" + path;
  return path;
}

}  // namespace

void HeadlessAudio::Mix(float unscaledDelta) {
  AudioDevice::AdvanceSources(unscaledDelta);
}

std::vector<AudioSourceRecord> HeadlessAudio::Sources() {
  std::vector<AudioSourceRecord> records;
  for (const Ref<AudioSource>& source : AudioSource::All()) {
    AudioSourceRecord record;
    record.Path = PathOf(source->GameObject());
    // A source without a clip is still listed, with an empty clip name.
    record.Clip = source->Clip() ? source->Clip()->Name() : std::string();
    record.Volume = source->Volume();
    record.Pitch = source->Pitch();
    record.Priority = source->Priority();
    record.Loop = source->Loop();
    record.Mute = source->Mute();
    record.PlayOnAwake = source->PlayOnAwake();
    record.IgnoreListenerVolume = source->IgnoreListenerVolume();
    record.RolloffMode = source->RolloffMode();
    record.DopplerLevel = source->DopplerLevel();
    record.MinDistance = source->MinDistance();
    record.MaxDistance = source->MaxDistance();
    record.SpatialBlend = source->SpatialBlend();
    record.Time = source->Time();
    record.Playing = source->IsPlaying();
    record.Paused = source->IsPaused();
    record.Level = source->Level();
    records.push_back(std::move(record));
  }
  return records;
}

void HeadlessAudio::Note(EAudioEventKind kind, const AudioSource& source) {
  // The switch starts off, so nothing is logged until SetKeepEvents(true). Events skipped
  // meanwhile are not added later.
  if (!m_KeepEvents) return;
  // Names are copied as text, so the event stays readable after its source or clip is gone.
  m_Events.push_back({kind, Time::FrameCount(), source.Clip() ? source.Clip()->Name() : std::string(),
                      PathOf(source.GameObject())});
}

}  // namespace Platform::Headless
