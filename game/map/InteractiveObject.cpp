/*
 * Scene scripts get a one-time setup and a one-time teardown, reached either through their own
 * wake and removal or through an earlier outside call. The flags in Initialize and Delete make
 * both routes compatible, and subclasses do their work in OnInitialize and OnDelete.
 */
#include "game/map/InteractiveObject.h"

#include "game/map/CurrentMap.h"
#include "game/map/ProgressionSave.h"
#include "platform/render/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/SpriteRenderer.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"

namespace DEZuri {

void InteractiveObject::Initialize() {
  if (m_Initialized) return;
  m_Initialized = true;
  OnInitialize();
}

void InteractiveObject::Delete() {
  if (m_Deleted) return;
  m_Deleted = true;
  OnDelete();
}

void InteractiveObject::OnHit(bool restore) {
  (void)restore;
}

void InteractiveObject::OnWake() {
  RQBehaviour::OnWake();
  // The size is measured only here, so an object initialized while still hidden keeps size 1 until
  // it wakes.
  if (const auto collider = GameObject()->GetScriptInChildren<Platform::Collider>(true))
    m_Size = Platform::Magnitude(collider->WorldBounds().Size());
  Initialize();
}

void InteractiveObject::OnRemoved() {
  RQBehaviour::OnRemoved();
  Delete();
}

void InteractiveObject::SaveObjectFound() {
  ProgressionSave::SetObjectiveFound(CurrentMap::MapName(), Name());
}

Platform::ObjectRef InteractiveObject::FindFXAnchor() {
  // The flag records the search, not its success, so a missing anchor is not searched for again.
  if (!m_FXAnchorFound) {
    m_FXAnchorFound = true;
    m_FXAnchor = RQTools::Finder::FindTransform(GameObject(), "FXAnchor");
  }
  return m_FXAnchor ? m_FXAnchor : GameObject();
}

void InteractiveObject::PlayFX(EFx fx, float sizeCoef) {
  const Platform::ObjectRef anchor = FindFXAnchor();
  // Bounds of 3 x 4 x 0 give a size of 5, so a factor of 1 plays the effect at scale 1.25.
  FxPlayer::Create(fx, anchor->WorldPosition(), {}, true, m_Size * 0.25f * sizeCoef);
}

const std::shared_ptr<const Platform::UI::Sprite>& InteractiveSprite::Sprite() {
  // The flag limits both the renderer lookup and the validity check to the first call; a sprite
  // set afterwards is still returned.
  if (!m_SpriteInitialized) {
    m_SpriteInitialized = true;
    if (!m_Sprite)
      if (const auto renderer = GameObject()->GetScript<Platform::SpriteRenderer>()) m_Sprite = renderer->GetSprite();
    RQTools::EngineExtensions::IsValid(m_Sprite, "InteractiveSprite.Sprite - " + Name(), false, GameObject());
  }
  return m_Sprite;
}

}  // namespace DEZuri
