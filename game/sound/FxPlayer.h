#pragma once
// FxPlayer: a particle effect placed in the scene from its template "Game/FX/" + the EFx member's name
// (a template whose root carries an FxPlayer), which plays its particle systems and, when asked, takes
// itself away once none plays.
//
// Invariants: Create clones the template (named after the effect), places it at the position under the
// parent keeping its world placement (or as a root), multiplies its local scale by the factor and starts
// every particle system of its tree; a player that destroys after playing destroys its object in the
// first frame in which none of its systems plays (at once with none).
// Ownership: the clone belongs to the scene. Main thread only.
// Failures: a missing template, or one whose root carries no FxPlayer, is the red "Error" line
// "Game/FX/" + name + " is invalid" and gives no effect (null).

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/ParticleSystem.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

RQ_ENUM(DEZuri, EFx, int, ObjectiveFound = 0, ObjectiveAlreadyFound = 1, GestureFound = 2, InteractiveFinder = 3,
        Count = 4)

class FxPlayer : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, FxPlayer)

 public:
  static constexpr std::string_view c_FxPath = "Game/FX/";

  FxPlayer() = default;

  static Platform::Ref<FxPlayer> Create(EFx fx, const Platform::Vector3& position, const Platform::ObjectRef& parent,
                                        bool destroyAfterPlay, float scaleCoef);
  // Create with the scale factor 1, then Play again.
  static Platform::Ref<FxPlayer> CreateAndPlay(EFx fx, const Platform::Vector3& position,
                                               const Platform::ObjectRef& parent, bool destroyAfterPlay);
  // Whether the template of the effect is there (nothing is made).
  static void PreloadFx(EFx fx);
  static bool LoadFx(EFx fx);

  // Starts every particle system of the array.
  void Play();
  bool DestroyAfterPlay() const noexcept { return m_DestroyAfterPlay; }
  void SetDestroyAfterPlay(bool destroy) noexcept { m_DestroyAfterPlay = destroy; }
  const std::vector<Platform::Ref<Platform::ParticleSystem>>& ParticleSystems() const noexcept {
    return m_ParticleSystems;
  }

  static void RegisterScriptType();

 protected:
  // Collects the particle systems of its object and children (inactive ones too).
  void OnWake() override;
  void OnFrame() override;

 private:
  std::vector<Platform::Ref<Platform::ParticleSystem>> m_ParticleSystems;
  bool m_DestroyAfterPlay = false;
};

}  // namespace DEZuri
