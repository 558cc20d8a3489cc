/*
 * Sets a random playback speed on the object's animator when the script begins, then switches the
 * script off.
 */
#include "toolkit/graphics/scene/AnimatorDesynchronizer.h"

#include "platform/math/Random.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace RQTools {

void AnimatorDesynchronizer::OnBegin() {
  const Platform::Ref<Platform::Animator> animator = GameObject()->GetScript<Platform::Animator>();
  if (EngineExtensions::IsValid(animator, "AnimatorDesynchronizer.Animator"))
    animator->SetSpeed(Platform::Random::Range(m_MinSpeed, m_MaxSpeed));
  // Placed after the check, so a missing animator is reported once.
  SetEnabled(false);
}

}  // namespace RQTools
