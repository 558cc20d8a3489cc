#pragma once
// RQBehaviour: the base of every scene script of the toolkit and the game. A script hosts a tree of
// plain components without being a component itself: it owns one lazily created root RQObject, its
// component container, and forwards the engine's per-frame, physics-step and late-frame calls to it
// (whatever the container's own active flag; the container then reaches its active children).
// Overrides of the callbacks call the base.
// Invariants: the container exists from its first read until the script is removed; then the tree
// is shut down and dropped.
// Ownership: the script alone holds the container; the reference ComponentContainer gives stays valid
// until the script's removal. A callback holds the container while it runs, so removing the script
// from inside the tree's update does not free the tree under it. Main thread only.
// Failures: none of its own; what the tree and its components log is theirs.

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Script.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class RQBehaviour : public Platform::Script {
 public:
  static constexpr std::string_view c_TypeName = "RQBehaviour";
  static constexpr std::string_view c_FullTypeName = "RQTools.RQBehaviour";
  virtual std::string_view DynamicTypeName() const noexcept { return c_TypeName; }
  virtual std::string_view DynamicFullTypeName() const noexcept { return c_FullTypeName; }

  RQBehaviour() = default;
  ~RQBehaviour() override = default;

  // The root of the script's component tree, created (a plain active RQObject) on first read.
  RQObject& ComponentContainer();
  // True once the container has been created (and until the script is removed).
  bool HasRQComponents() const noexcept { return m_ComponentContainer != nullptr; }
  // The scene object's name without the engine's suffixes.
  std::string CleanedName() const;

  std::string_view GetTypeName() const noexcept { return DynamicTypeName(); }
  std::string_view GetFullTypeName() const noexcept { return DynamicFullTypeName(); }

  // Cuts, in this order and each on the previous result: the last 11 characters when the text
  // contains " (Instance)", the last 7 when it contains "(Clone)", the last 8 when it contains
  // "_iDevice". The cut is by length, wherever the suffix stands.
  static std::string CleanObjectName(std::string_view str);

 protected:
  // Renames the scene object to CleanedName.
  void CleanSceneObjectName();

  // While playing, a woken script is counted by ObjectCounter under its concrete type (the names
  // of RQ_DYNAMIC_TYPE_NAME) until it is removed.
  void OnWake() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;
  void OnRemoved() override;

 private:
  std::shared_ptr<RQObject> m_ComponentContainer;
  Type m_CountedType;
};

}  // namespace RQTools
