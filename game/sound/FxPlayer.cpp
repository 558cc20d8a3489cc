/*
 * Turns an EFx value into a particle effect in the scene: the member's name gives a resource path,
 * the prefab found there is cloned, and the clone's FxPlayer starts its systems. Create depends on
 * the clone waking once it leaves an inactive holder, since OnWake fills the list that Play and
 * OnFrame walk. From then on OnFrame watches that list and removes the object if it was asked to.
 */
#include "game/sound/FxPlayer.h"

#include <memory>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

namespace {

std::string PathOf(EFx fx) {
  return std::string(FxPlayer::c_FxPath) + RQTools::EnumName(fx);
}

std::shared_ptr<const Platform::Prefab> Template(EFx fx) {
  return Platform::Resources::Load<Platform::Prefab>(PathOf(fx));
}

void ReportInvalid(EFx fx) {
  RQTools::RQLog::LogRed(RQTools::LogCategory::c_Error, PathOf(fx) + " is invalid");
}

}  // namespace

// Checks only that a prefab loads, not that its root carries an FxPlayer, so Create can still fail
// after a true result.
bool FxPlayer::LoadFx(EFx fx) {
  if (Template(fx)) return true;
  ReportInvalid(fx);
  return false;
}

void FxPlayer::PreloadFx(EFx fx) {
  LoadFx(fx);
}

Platform::Ref<FxPlayer> FxPlayer::Create(EFx fx, const Platform::Vector3& position, const Platform::ObjectRef& parent,
                                         bool destroyAfterPlay, float scaleCoef) {
  const std::shared_ptr<const Platform::Prefab> prefab = Template(fx);
  if (!prefab) {
    ReportInvalid(fx);
    return {};
  }
  // Built under an inactive holder, so that nothing of a template without a player wakes.
  const Platform::ObjectRef holder = Platform::Scene::CreateObject("FxHolder");
  holder->SetActive(false);
  const Platform::ObjectRef clone = Platform::Scene::Instantiate(*prefab, holder);
  const Platform::Ref<FxPlayer> player = clone ? clone->GetScript<FxPlayer>() : Platform::Ref<FxPlayer>{};
  if (!player) {
    // The clone, if there is one, hangs under the holder and goes with it.
    Platform::Scene::DestroyImmediate(holder);
    ReportInvalid(fx);
    return {};
  }
  clone->SetName(RQTools::EnumName(fx));
  clone->SetParent(parent, true);
  clone->SetWorldPosition(position);
  // Read after SetParent, because keeping the world placement under a new parent can rewrite the
  // local scale. If it is 2 here, a scaleCoef of 0.5 leaves 1.
  const Platform::Vector3 scale = clone->LocalScale();
  clone->SetLocalScale({scale.x * scaleCoef, scale.y * scaleCoef, scale.z * scaleCoef});
  // Only once the clone has left the holder, or it would be destroyed too.
  Platform::Scene::DestroyImmediate(holder);
  if (!player) return {};  // its own wake took it away
  player->m_DestroyAfterPlay = destroyAfterPlay;
  player->Play();
  return player;
}

Platform::Ref<FxPlayer> FxPlayer::CreateAndPlay(EFx fx, const Platform::Vector3& position,
                                                const Platform::ObjectRef& parent, bool destroyAfterPlay) {
  Platform::Ref<FxPlayer> player = Create(fx, position, parent, destroyAfterPlay, 1.0f);
  if (player) player->Play();
  return player;
}

void FxPlayer::Play() {
  for (const auto& system : m_ParticleSystems)
    if (system) system->Play();
}

void FxPlayer::OnWake() {
  RQBehaviour::OnWake();
  m_ParticleSystems = GameObject()->GetScriptsInChildren<Platform::ParticleSystem>(true);
}

void FxPlayer::OnFrame() {
  RQBehaviour::OnFrame();
  if (!m_DestroyAfterPlay) return;
  for (const auto& system : m_ParticleSystems)
    if (system && system->IsPlaying()) return;
  Platform::Scene::Destroy(GameObject());
}

void FxPlayer::RegisterScriptType() {
  Platform::ScriptTypeOptions<FxPlayer> options;
  options.Fields = {{"m_DestroyAfterPlay", Platform::ScriptTypes::Member(&FxPlayer::m_DestroyAfterPlay)}};
  // The system list is not copied, because a copy collects its own in OnWake.
  options.Clone = [](const FxPlayer& from, FxPlayer& to) { to.m_DestroyAfterPlay = from.m_DestroyAfterPlay; };
  Platform::ScriptTypes::Register<FxPlayer>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
