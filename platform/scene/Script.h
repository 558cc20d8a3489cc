#pragma once
// Script: the base of every script attached to a scene object; the engine drives it through protected
// callbacks (the life cycle is described above them, the frame order at Engine::RunFrame).
//
// Invariants: a script that never woke gets no callback at all; only the engine calls the callbacks.
// Ownership: GameObject::AddScript<T>(args...) builds a script in place and hands back a Ref<T>; the
// world owns it from then on and destroys it with its object or through Scene::Destroy. Inside the
// constructor the script already knows its object and its id. A script built directly, outside
// AddScript, has no object and id 0, and the engine never calls it. Main thread only.
// Failures: an exception escaping a callback is caught by the engine and written to the console at
// error level, with the call stack and the script's object as context; the engine carries on.

#include <concepts>
#include <cstdint>
#include <string>

#include "platform/base/Ref.h"

namespace Platform {

class World;
class Collider;
class Script;

namespace Detail {
class ScriptPasses;
}  // namespace Detail

class Script {
 public:
  virtual ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // --- Identity ---------------------------------------------------------------------------------------
  // The object the script is attached to (empty for a script made outside AddScript).
  ObjectRef GameObject() const noexcept;
  // The object's name.
  std::string Name() const;
  // The script's id (0 for a script made outside AddScript).
  std::uint64_t Id() const noexcept { return m_Id; }

  // The handle of this script as a T; empty when the script is not a T.
  template <class T>
  Ref<T> SelfRef() noexcept {
    T* self = dynamic_cast<T*>(this);
    return self != nullptr ? Detail::RefAccess::Make<T>(m_Id, self) : Ref<T>{};
  }

  // --- State ------------------------------------------------------------------------------------------
  bool Enabled() const noexcept { return m_Enabled; }
  // Changing the flag of a woken script on an active object sends OnActivated or OnDeactivated.
  void SetEnabled(bool enabled);
  bool IsAwake() const noexcept { return m_Awake; }
  bool HasBegun() const noexcept { return m_Begun; }

 protected:
  Script() noexcept;

  // The life cycle, as the engine drives it:
  // - OnWake: once, when the script's object is active in the hierarchy: during AddScript on an active
  //   object, otherwise when the object first becomes active in the hierarchy. Enabled or not.
  // - OnActivated / OnDeactivated: whenever "enabled and object active in the hierarchy" changes for a
  //   woken script (OnActivated follows OnWake at once when that holds); never twice in a row.
  // - OnBegin: once, at step 3 of the first frame in which the woken script is enabled and active.
  // - OnPhysicsStep, OnFrame, OnLateFrame, OnGUI, OnDrawGizmos (editor only): every frame, after OnBegin,
  //   while enabled and active, in wake order.
  // - OnAppPause, OnAppFocus, OnAppQuit: to woken scripts of objects active in the hierarchy, enabled or
  //   not, in wake order.
  // - OnRemoved: once, when a woken script or its object is destroyed (after OnDeactivated when it was
  //   active), and at quit.
  // An object or script whose destruction has begun gets no wake or activation callback.
  virtual void OnWake() {}
  virtual void OnBegin() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateFrame() {}
  virtual void OnGUI() {}
  virtual void OnDrawGizmos() {}
  // - OnPreCull, OnPreRender, OnPostRender: to the scripts of a camera's object, enabled and active,
  //   around each render of that camera (the render pass, Camera::Render).
  virtual void OnPreCull() {}
  virtual void OnPreRender() {}
  virtual void OnPostRender() {}
  // - OnCollisionEnter / OnCollisionExit (both colliders solid), OnTriggerEnter / OnTriggerExit (a trigger
  //   among them): at step 2, after a physics step's body motion, when a contact of a collider of this
  //   object with `other` starts or ends (platform/physics/Contacts.h); to the scripts that take frame
  //   calls. By an exit `other` may be gone (an empty handle then).
  virtual void OnCollisionEnter(const Ref<Collider>& other) { (void)other; }
  virtual void OnCollisionExit(const Ref<Collider>& other) { (void)other; }
  virtual void OnTriggerEnter(const Ref<Collider>& other) { (void)other; }
  virtual void OnTriggerExit(const Ref<Collider>& other) { (void)other; }
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnRemoved() {}
  virtual void OnAppPause(bool paused) { (void)paused; }
  virtual void OnAppFocus(bool focused) { (void)focused; }
  virtual void OnAppQuit() {}

 private:
  friend class World;
  friend class ::Platform::GameObject;
  friend class Detail::ScriptPasses;

  ::Platform::GameObject* m_Object = nullptr;  // owner; outlives the script's memory
  std::uint64_t m_Id = 0;
  std::uint8_t m_Passes = 0x1F;   // the frame passes the type overrides (ScriptPasses); all until known
  bool m_Enabled = true;
  bool m_Awake = false;
  bool m_Begun = false;
  bool m_ActiveNotified = false;  // the last notice sent was OnActivated
  bool m_Removing = false;        // destruction has begun: no more callbacks but the removal ones
};

namespace Detail {

// The frame callbacks (OnPhysicsStep, OnFrame, OnLateFrame, OnGUI, OnDrawGizmos: bits 0 to 4, in the
// order of World::EPass) that a script type overrides, known when it is compiled: the name looked up
// in T is Script's own empty callback, reachable from here as a friend of Script, only when no class
// from Script down to T declares it. A pass skips the scripts whose type does not override its
// callback, which would do nothing.
class ScriptPasses {
 public:
  template <class T>
  static constexpr std::uint8_t Of() noexcept {
    std::uint8_t passes = 0;
    if constexpr (!requires { { &T::OnPhysicsStep } -> std::same_as<void (Script::*)()>; }) passes |= 1u << 0;
    if constexpr (!requires { { &T::OnFrame } -> std::same_as<void (Script::*)()>; }) passes |= 1u << 1;
    if constexpr (!requires { { &T::OnLateFrame } -> std::same_as<void (Script::*)()>; }) passes |= 1u << 2;
    if constexpr (!requires { { &T::OnGUI } -> std::same_as<void (Script::*)()>; }) passes |= 1u << 3;
    if constexpr (!requires { { &T::OnDrawGizmos } -> std::same_as<void (Script::*)()>; }) passes |= 1u << 4;
    return passes;
  }
  static void Set(Script& script, std::uint8_t passes) noexcept { script.m_Passes = passes; }
};

// Held by AddScript while the script is built: names the target object and reserves the id that the
// Script constructor picks up, and keeps the world from freeing anything meanwhile.
class AttachScope {
 public:
  explicit AttachScope(::Platform::GameObject& target);
  ~AttachScope();
  AttachScope(const AttachScope&) = delete;
  AttachScope& operator=(const AttachScope&) = delete;

 private:
  ::Platform::GameObject* m_PreviousObject;
  std::uint64_t m_PreviousId;
};

}  // namespace Detail

}  // namespace Platform
