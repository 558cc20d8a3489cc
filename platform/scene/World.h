#pragma once
// World: the engine core behind GameObject, Script, Scene and Engine; internal to the platform layer.
//
// Invariants: script callbacks may create, destroy, reparent, (de)activate and enable anything, even
// themselves. Three rules keep that safe: 1. loops over objects or scripts run over ids (a snapshot, or
// an index into a list that only grows while the world is busy) and resolve each id again after every
// callback; 2. destroyed objects and scripts leave the tables once their removal callbacks have run, but
// their memory is freed only when the outermost engine call returns (BusyScope), so a script that
// destroys itself ends its callback on live memory; 3. an object or script whose destruction has begun
// gets no wake or activation callback, and an object being destroyed accepts no new parent.
// Ownership: the world owns every object, script and asset through its id tables; graph links are plain
// pointers into them, outsiders hold Ref handles. Never destroyed, so no script destructor runs at exit.
// Failures: a refused request writes an error line and changes nothing. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Asset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Script.h"

namespace Platform {

class World {
 public:
  enum class EPass { PhysicsStep, Frame, LateFrame, GUI, DrawGizmos };
  enum class EAppEvent { Pause, Focus, Quit };

  static World& Get();

  // --- Busy depth -------------------------------------------------------------------------------------
  // Held by every engine operation that may run callbacks or free memory; see rule 2.
  class BusyScope {
   public:
    BusyScope() { World::Get().Enter(); }
    ~BusyScope() { World::Get().Leave(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
  };
  bool IsBusy() const noexcept { return m_Busy > 0; }

  // --- Tables -----------------------------------------------------------------------------------------
  std::uint64_t NextId() noexcept { return ++s_LastId; }
  GameObject* FindObject(std::uint64_t id) const noexcept;
  Script* FindScript(std::uint64_t id) const noexcept;
  // True for a live object, script or asset.
  bool IsLive(std::uint64_t id) const noexcept;

  // --- Assets (Asset.h) -------------------------------------------------------------------------------
  void AddAsset(std::unique_ptr<Asset> asset);
  // Out of the table at once; freed when the outermost engine call returns (at once when none runs).
  void DestroyAsset(std::uint64_t id);
  std::size_t AssetCount() const noexcept { return m_Assets.size(); }

  // --- Objects and scripts ----------------------------------------------------------------------------
  ObjectRef CreateObject(std::string name, ObjectRef parent);
  void AttachScript(GameObject& object, std::unique_ptr<Script> script);
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Script& script, bool enabled);
  void SetParent(GameObject& object, ObjectRef parent, bool worldPositionStays);
  void KeepAcrossLoads(GameObject& object);
  GameObject& RootOf(const GameObject& object) const noexcept;
  // The object's place among its siblings (its parent's children, or its scene's roots).
  std::size_t SiblingIndexOf(const GameObject& object) const noexcept;
  // Moves it to `index` among them (clamped to the last place).
  void MoveAmongSiblings(GameObject& object, std::size_t index);
  std::string SceneNameOf(const GameObject& object) const;

  void DestroyLater(std::uint64_t id);
  void DestroyObjectNow(std::uint64_t id);
  void DestroyScriptNow(std::uint64_t id);

  // --- Scenes -----------------------------------------------------------------------------------------
  void RequestLoad(std::string name);
  bool IsLoadPending() const noexcept { return m_PendingLoad.has_value(); }
  const std::string& LoadedSceneName() const noexcept { return m_Loaded.Name; }
  std::vector<ObjectRef> RootsOf(bool kept) const;
  ObjectRef Find(std::string_view name) const;
  std::vector<ObjectRef> FindAll(std::string_view name) const;

  void Register(std::string name, std::function<void()> build);
  // The build is made by `make` at the first load (or Prepare) of the name; see SceneRegistry.
  void RegisterOnLoad(std::string name, std::function<std::optional<std::function<void()>>()> make);
  // Runs the maker of a scene registered so, once; true when the name is registered afterwards.
  bool Prepare(std::string_view name);
  void Unregister(std::string_view name);
  bool IsRegistered(std::string_view name) const;
  std::vector<std::string> RegisteredNames() const;
  void ClearRegistry() { m_Registry.clear(); }

  // --- Frame steps (driven by Engine) -----------------------------------------------------------------
  // Wake order. A script enters the wake-order list when it wakes and the begin list with it. The frame
  // passes walk the wake-order list as it stood when the pass began; a script takes part in them only
  // after its OnBegin, which the begin pass (frame step 3) gives to every enabled, active script of the
  // begin list, including scripts woken during that pass. So a script woken (or enabled) during the
  // physics steps begins at step 3 of the same frame; one woken during OnFrame, OnLateFrame, OnGUI, the
  // end of frame or between frames begins at step 3 of the next frame, and no pass reaches it before.
  void RunBeginPass();
  void RunPass(EPass pass);
  void RunEndOfFrame();
  void SendAppEvent(EAppEvent event, bool value);
  // A camera's render notices to the scripts of its object that take frame calls, in the object's
  // script order, each guarded as a frame call is.
  enum class ECameraEvent { PreCull, PreRender, PostRender };
  void SendCameraEvent(const GameObject& object, ECameraEvent event);
  // A contact notice to the scripts of `object` that take frame calls, in the object's script order,
  // each guarded as a frame call is.
  enum class EContactEvent { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  void SendContactEvent(const GameObject& object, EContactEvent event, const Ref<Collider>& other);
  // Destroys every remaining tree, loaded scene first, with the usual callbacks.
  void DestroyAll();
  void DropPendingWork();

  // Drops every object and script without callbacks and returns to the boot state. Ids keep counting.
  void Reset();

 private:
  friend class Detail::AttachScope;

  struct SceneRoots {
    std::string Name;
    std::vector<GameObject*> Roots;
  };

  World();

  void Enter() noexcept { ++m_Busy; }
  void Leave();

  template <class Call>
  void Invoke(Script& script, Call&& call);
  // An exception escaping a callback: one error entry with the call stack, the script's object as
  // context; the loop that called goes on.
  void ReportException(Script& script, std::string_view what);

  void Sync(Script& script);
  void SyncSubtree(GameObject& root);
  void NotifyRemoval(Script& script);
  void FreeScript(std::uint64_t id);
  void FreeSubtree(GameObject& root);
  void Unlink(GameObject& object);
  void MoveToKept(GameObject& root);
  void CarryOutLoad(const std::string& name);
  void Compact();

  SceneRoots& ScenesOf(const GameObject& root) noexcept { return root.m_KeptScene ? m_Kept : m_Loaded; }
  const std::vector<GameObject*>& SiblingsOf(const GameObject& object) const noexcept;
  static void CollectPreOrder(GameObject& root, std::vector<std::uint64_t>& ids);
  static void CollectPostOrder(GameObject& root, std::vector<std::uint64_t>& ids);
  static std::vector<std::uint64_t> ScriptIds(const GameObject& object);
  static bool TakesFrameCalls(const Script& script) noexcept;
  // Sets the kept activity in the hierarchy of `root`'s subtree from its parent's and the own flags.
  static void RefreshActivity(GameObject& root) noexcept;

  static std::uint64_t s_LastId;  // never rewound, so ids are never reused

  std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> m_Objects;
  std::unordered_map<std::uint64_t, std::unique_ptr<Script>> m_Scripts;
  std::vector<std::unique_ptr<Script>> m_DeadScripts;
  std::vector<std::unique_ptr<GameObject>> m_DeadObjects;
  std::unordered_map<std::uint64_t, std::unique_ptr<Asset>> m_Assets;
  std::vector<std::unique_ptr<Asset>> m_DeadAssets;
  std::size_t m_FreedSinceCompact = 0;
  int m_Busy = 0;

  // Woken scripts in wake order, each with its script, so that a pass reads no table: a script leaves
  // the table only with m_Removing set, and its entry here goes (Compact) before its memory does.
  struct WakeEntry {
    std::uint64_t Id = 0;
    Script* Target = nullptr;
  };
  static constexpr std::size_t c_PassCount = 5;  // EPass
  std::vector<WakeEntry> m_WakeOrder;
  // For each pass, the wake order of the scripts whose type takes it (Script::m_Passes), so that a
  // pass reads no other script.
  std::vector<WakeEntry> m_PassOrder[c_PassCount];
  std::vector<WakeEntry> m_PendingBegin;  // woken, not begun yet; kept as the wake order is
  std::vector<std::uint64_t> m_PendingDestroy;

  SceneRoots m_Loaded;
  SceneRoots m_Kept;
  std::optional<std::string> m_PendingLoad;
  // A registered scene: its build, or (until its first load) the maker of its build, moved out while it
  // runs; Id tells a maker's entry from one registered while it ran.
  struct SceneEntry {
    std::function<void()> Build;
    std::function<std::optional<std::function<void()>>()> Make;
    std::uint64_t Id = 0;
  };
  std::map<std::string, SceneEntry, std::less<>> m_Registry;
  std::uint64_t m_LastSceneEntryId = 0;
};

}  // namespace Platform
