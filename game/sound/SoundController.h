#pragma once
// Sound::SoundController: a map's ambient emitter. It plays its clips one after another on its own
// audio source, a pause between two, in shuffle-bag or cyclic order, at a volume that falls off with
// the x-y distance to the map camera: full within the camera radius, to nothing over the extra
// activation distance beyond it (a negative one: always full).
//
// Invariants: the source is added at creation; without clips the controller disables itself. Cyclic
// order starts at the second clip. The source plays outside the sound manager's groups, so only the
// master volume reaches it. The camera is read through MapCamera, which the application fills.
// Ownership: the source and the script belong to the scene. Main thread only.
// Failures: a clip path that names no clip leaves a gap that is skipped silently.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/random/BufferedRandom.h"

namespace DEZuri::Sound {

class SoundController : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri.Sound, SoundController)

 public:
  using ClipPtr = std::shared_ptr<const Platform::AudioClip>;

  // The map camera as the controllers read it; empty readers give the origin and radius 0.
  struct CameraReader {
    std::function<Platform::Vector2()> CurrentPosition;
    std::function<float()> Radius;
  };
  static CameraReader& MapCamera();
  static void ResetState();

  Platform::Ref<Platform::AudioSource> m_AudioPlayer;
  std::vector<ClipPtr> m_Clips;
  float m_VolumeMax = 1.0f;
  float m_ExtraActivationDistance = 10.0f;
  bool m_Randomize = true;
  bool m_Loop = false;
  float m_TimeToWaitBetweenStopAndPlay = 1.0f;
  std::shared_ptr<RQTools::IntBufferedRandom> m_Random;
  int m_CurrentClipIdx = 0;
  float m_LastPlayTime = 0.0f;

  // The distance factor v in [0, 1] of the current camera.
  float DistanceFactor() const;
  // The next clip in the controller's order.
  void PlayClip();
  // Plays `clip` from its start (nothing for none).
  void PlayClip(const ClipPtr& clip);

  // Fields: m_Clips (clip paths), the numbers and switches by their names.
  static void RegisterScriptType();

 protected:
  void OnWake() override;
  void OnLateFrame() override;
};

}  // namespace DEZuri::Sound
