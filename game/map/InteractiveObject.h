#pragma once
// InteractiveObject: the base of the scene scripts that react when their object, or an object below
// it, is tapped (HitableObject calls OnHit). InteractiveSprite: one that has a picture for the bars.
//
// Invariants: Initialize runs OnInitialize once and Delete OnDelete once; waking measures m_Size (the
// length of the size of the world bounds of the first collider on the object or below it, inactive
// ones included; 1 without one) and initializes, removal deletes. Effects play at the object named
// "FXAnchor" below it (looked up once), else at its own position, scaled m_Size x 0.25 x the factor.
// Ownership: scripts of the scene; the sprite is shared. Main thread only.
// Failures: a missing sprite is the red "Error" line "InteractiveSprite.Sprite - " + name +
// " is invalid"; the sprite stays empty.

#include <memory>
#include <string>

#include "game/sound/FxPlayer.h"
#include "platform/base/Ref.h"
#include "platform/ui/Sprite.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class InteractiveObject : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveObject)

 public:
  void Initialize();
  void Delete();
  // The hit of a tap (or a replay with restore true) on this object or one below it.
  virtual void OnHit(bool restore);
  // Records the object as found in the progression save, under the current map's name.
  void SaveObjectFound();
  Platform::ObjectRef FindFXAnchor();
  void PlayFX(EFx fx, float sizeCoef);
  // Whether a tap on it plays a sound of its own (objectives and map selectors do), so that the tap
  // gives no action-in-progress feedback.
  virtual bool PlaysOwnSound() const noexcept { return false; }

  float Size() const noexcept { return m_Size; }
  bool Initialized() const noexcept { return m_Initialized; }
  bool Deleted() const noexcept { return m_Deleted; }
  bool ApplyPostAnimation() const noexcept { return m_ApplyPostAnimation; }
  bool ApplyOnRestore() const noexcept { return m_ApplyOnRestore; }

  // Content fields (every interactive type takes them).
  bool m_ApplyPostAnimation = true;
  bool m_ApplyOnRestore = true;

 protected:
  InteractiveObject() = default;
  virtual void OnInitialize() {}
  virtual void OnDelete() {}
  void OnWake() override;
  void OnRemoved() override;

 private:
  float m_Size = 1.0f;
  bool m_Initialized = false;
  bool m_Deleted = false;
  bool m_FXAnchorFound = false;
  Platform::ObjectRef m_FXAnchor;
};

class InteractiveSprite : public InteractiveObject {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveSprite)

 public:
  // The picture: the one set, else (looked up once) the sprite of the object's sprite renderer.
  const std::shared_ptr<const Platform::UI::Sprite>& Sprite();
  void SetSprite(std::shared_ptr<const Platform::UI::Sprite> sprite) { m_Sprite = std::move(sprite); }

  std::shared_ptr<const Platform::UI::Sprite> m_Sprite;

 protected:
  InteractiveSprite() = default;

 private:
  bool m_SpriteInitialized = false;
};

}  // namespace DEZuri
