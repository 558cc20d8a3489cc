/*
 * Owns the scene's objects, scripts and assets by id and drives the scripts' callbacks from wake
 * to removal. Changes of activity, enabling or parent set the flags first and then reach Sync,
 * which compares them with the last notice sent and calls the script. Destruction marks, notifies,
 * then moves things from the tables to graveyard lists; their memory goes when the outermost busy
 * scope ends in Leave. That is why the passes can walk lists of plain script addresses while
 * callbacks create and destroy. Queued destructions and a requested scene load wait for
 * RunEndOfFrame.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

#include "platform/base/Diagnostics.h"
#include "platform/device/Console.h"
#include "platform/scene/LayoutRevision.h"
#include "platform/scene/Scene.h"

namespace Platform {

std::uint64_t World::s_LastId = 0;

namespace Detail {

bool IsLive(std::uint64_t id) noexcept {
  return World::Get().IsLive(id);
}

}  // namespace Detail

namespace {

// Trees made by OnRemoved callbacks while everything is destroyed at quit are destroyed in further
// rounds, up to this many.
constexpr int c_MaxDestroyAllRounds = 8;

ObjectRef RefOf(GameObject& object) noexcept {
  return Detail::RefAccess::Make(object.Id(), &object);
}

void WriteError(std::string text) {
  Console::Write(ELogLevel::Error, text);
}

}  // namespace

World& World::Get() {
  // Never destroyed: no script destructor may run at process exit, after the services it uses are gone.
  static World* const s_World = new World();
  return *s_World;
}

World::World()
    : m_Loaded{std::string(Scene::c_BootSceneName), {}}, m_Kept{std::string(Scene::c_KeptSceneName), {}} {}

// --- Busy depth and the graveyard -----------------------------------------------------------------------

void World::Leave() {
  // A nested call only counts down. Callers further up the stack may still hold plain pointers to
  // something just destroyed, so nothing is freed until the depth is back at 1.
  if (m_Busy > 1) {
    --m_Busy;
    return;
  }
  // Outermost call: free what was destroyed. The world stays busy meanwhile, so a destructor that
  // calls back into the engine only adds to the graveyard, which this loop then empties too.
  while (!m_DeadScripts.empty() || !m_DeadObjects.empty() || !m_DeadAssets.empty()) {
    // The wake order drops the dead scripts before their memory goes (it holds their addresses).
    if (m_FreedSinceCompact > 0) Compact();
    // Swapped into locals before clearing: a destructor that destroys something else appends to
    // the member list, which must not be the vector being cleared at that moment.
    std::vector<std::unique_ptr<Script>> scripts;
    scripts.swap(m_DeadScripts);
    std::vector<std::unique_ptr<GameObject>> objects;
    objects.swap(m_DeadObjects);
    std::vector<std::unique_ptr<Asset>> assets;
    assets.swap(m_DeadAssets);
    scripts.clear();  // scripts first: a script may read its object until it is gone
    objects.clear();
    assets.clear();
  }
  if (m_FreedSinceCompact > 0) Compact();
  m_Busy = 0;
}

// Drops the order entries whose id has left m_Scripts. Leave calls it at the outermost level only,
// when no pass is walking these lists, so indexes held by a running pass stay good. Entries are
// judged by id and their addresses are not read.
void World::Compact() {
  const auto isGone = [this](std::uint64_t id) { return m_Scripts.find(id) == m_Scripts.end(); };
  std::erase_if(m_WakeOrder, [&isGone](const WakeEntry& entry) { return isGone(entry.Id); });
  for (std::vector<WakeEntry>& order : m_PassOrder)
    std::erase_if(order, [&isGone](const WakeEntry& entry) { return isGone(entry.Id); });
  std::erase_if(m_PendingBegin, [&isGone](const WakeEntry& entry) { return isGone(entry.Id); });
  m_FreedSinceCompact = 0;
}

// Every caller holds a BusyScope, and nothing escapes the call, so it needs none of its own.
template <class Call>
void World::Invoke(Script& script, Call&& call) {
  // Caught here for each call, so a callback that throws ends only itself: the pass goes on with
  // the next script, and the flags its caller set before the call stay set.
  try {
    call();
  } catch (const std::exception& error) {
    ReportException(script, error.what());
  } catch (...) {
    ReportException(script, "unknown exception");
  }
}

void World::ReportException(Script& script, std::string_view what) {
  // Runs inside a catch handler of Invoke. Building the text allocates and may throw again, and
  // that second exception would otherwise leave Invoke and cut the pass short.
  try {
    std::string text(what);
    text += "\n";
    text += Diagnostics::CallStack();
    const ObjectRef context = script.m_Object != nullptr ? RefOf(*script.m_Object) : ObjectRef{};
    Console::Write(ELogLevel::Error, text, context);
  } catch (...) {
    // Out of memory while reporting: nothing sensible is left to do, and the frame must go on.
  }
}

// --- Tables ---------------------------------------------------------------------------------------------

GameObject* World::FindObject(std::uint64_t id) const noexcept {
  const auto it = m_Objects.find(id);
  return it == m_Objects.end() ? nullptr : it->second.get();
}

Script* World::FindScript(std::uint64_t id) const noexcept {
  const auto it = m_Scripts.find(id);
  return it == m_Scripts.end() ? nullptr : it->second.get();
}

// An id stops being live when its entry leaves the tables, even though the memory may wait in the
// graveyard a while longer. Something whose removal has begun but which is not yet taken out still
// counts as live.
bool World::IsLive(std::uint64_t id) const noexcept {
  return m_Objects.find(id) != m_Objects.end() || m_Scripts.find(id) != m_Scripts.end() ||
         m_Assets.find(id) != m_Assets.end();
}

// --- Assets ---------------------------------------------------------------------------------------------

void World::AddAsset(std::unique_ptr<Asset> asset) {
  if (!asset) return;
  const std::uint64_t id = asset->Id();
  m_Assets[id] = std::move(asset);
}

void World::DestroyAsset(std::uint64_t id) {
  const auto it = m_Assets.find(id);
  if (it == m_Assets.end()) return;
  BusyScope busy;  // frees it on the way out unless an outer engine call still runs
  m_DeadAssets.push_back(std::move(it->second));
  m_Assets.erase(it);
}

// Ids instead of pointers, because callers run callbacks between the elements: a callback may
// change the object's script list, and looking each id up again shows whether that script is still
// there.
std::vector<std::uint64_t> World::ScriptIds(const GameObject& object) {
  std::vector<std::uint64_t> ids;
  ids.reserve(object.m_Scripts.size());
  for (const Script* script : object.m_Scripts)
    ids.push_back(script->m_Id);
  return ids;
}

// Parent before children, the order in which SyncSubtree wakes scripts. For a root A with children
// B and C, and D below B, this gives A, B, D, C; CollectPostOrder gives D, B, C, A.
void World::CollectPreOrder(GameObject& root, std::vector<std::uint64_t>& ids) {
  ids.push_back(root.m_Id);
  for (GameObject* child : root.m_Children)
    CollectPreOrder(*child, ids);
}

void World::CollectPostOrder(GameObject& root, std::vector<std::uint64_t>& ids) {
  for (GameObject* child : root.m_Children)
    CollectPostOrder(*child, ids);
  ids.push_back(root.m_Id);
}

// --- Objects and scripts --------------------------------------------------------------------------------

ObjectRef World::CreateObject(std::string name, ObjectRef parentRef) {
  GameObject* parent = nullptr;
  // Id 0 means that no parent was asked for, so the object becomes a root without a message. A
  // nonzero id that no longer resolves is a destroyed parent: an error is written, and the object
  // still comes out as a root.
  if (parentRef.Id() != 0) {
    parent = parentRef.Get();
    if (parent == nullptr)
      WriteError("CreateObject: the parent of '" + name + "' was destroyed; the object is made a root");
  }
  const std::uint64_t id = NextId();
  std::unique_ptr<GameObject> owned(new GameObject(id, std::move(name)));
  GameObject* object = owned.get();
  m_Objects.emplace(id, std::move(owned));
  if (parent != nullptr) {
    object->m_Parent = parent;
    object->m_ActiveInHierarchy = parent->m_ActiveInHierarchy;
    object->m_Removing = parent->m_Removing;  // made under a dying object: it goes with it, unwoken
    parent->m_Children.push_back(object);
  } else {
    m_Loaded.Roots.push_back(object);
  }
  LayoutRevision::MarkGraph();
  return RefOf(*object);
}

void World::AttachScript(GameObject& object, std::unique_ptr<Script> script) {
  BusyScope busy;
  Script* attached = script.get();
  // The id is still 0 when the script was built outside an AttachScope; otherwise it keeps the one
  // reserved there, which its constructor may already have handed out through SelfRef.
  if (attached->m_Id == 0) attached->m_Id = NextId();
  attached->m_Object = &object;
  if (!IsLive(object.m_Id)) {
    // The script's constructor destroyed its own object: the script goes with it, unwoken.
    attached->m_Removing = true;
    m_DeadScripts.push_back(std::move(script));
    return;
  }
  // Entered in the table and in the object's list before Sync, as Sync may run OnWake at once, and
  // that callback may look the script up, disable it or destroy it.
  m_Scripts.emplace(attached->m_Id, std::move(script));
  object.m_Scripts.push_back(attached);
  LayoutRevision::MarkGraph();
  Sync(*attached);
}

// Brings one script's wake and activation state in line with its object, sending the callbacks that
// the change calls for. Every change of an enabled flag, an active flag or a parent ends here.
void World::Sync(Script& script) {
  BusyScope busy;
  GameObject* object = script.m_Object;
  if (script.m_Removing || object == nullptr || object->m_Removing) return;
  if (!script.m_Awake) {
    if (!object->ActiveInHierarchy()) return;
    // Set before OnWake runs. If OnWake disables or enables its own script, the nested Sync then
    // goes straight to the activation part and does not wake it a second time.
    script.m_Awake = true;
    m_WakeOrder.push_back({script.m_Id, &script});
    // Appending at wake time keeps each pass list in wake order. A type that overrides just
    // OnFrame and OnGUI has bits 1 and 3 set, value 10, and so joins only m_PassOrder[1] and
    // m_PassOrder[3].
    for (std::size_t pass = 0; pass < c_PassCount; ++pass)
      if ((script.m_Passes & (1u << pass)) != 0) m_PassOrder[pass].push_back({script.m_Id, &script});
    m_PendingBegin.push_back({script.m_Id, &script});
    Invoke(script, [&script] { script.OnWake(); });
    // OnWake may have destroyed the script or its object; no activation notice may follow then.
    // Both can still be read here because the busy scope holds back their memory.
    if (script.m_Removing || object->m_Removing) return;
  }
  const bool active = script.m_Enabled && object->ActiveInHierarchy();
  if (active == script.m_ActiveNotified) return;
  // Recorded before the callback, so that OnActivated may call SetEnabled(false): the nested Sync
  // sees true against false and sends OnDeactivated. Recording it afterwards would overwrite the
  // nested result and break the alternation of the two notices.
  script.m_ActiveNotified = active;
  if (active)
    Invoke(script, [&script] { script.OnActivated(); });
  else
    Invoke(script, [&script] { script.OnDeactivated(); });
}

void World::SyncSubtree(GameObject& root) {
  BusyScope busy;
  std::vector<std::uint64_t> objects;
  // The ids are collected before the first callback, since callbacks may add, move or destroy
  // objects in this subtree. Whatever is gone by its turn is skipped, and a script added meanwhile
  // is synced by its own AttachScript.
  CollectPreOrder(root, objects);
  for (const std::uint64_t objectId : objects) {
    GameObject* object = FindObject(objectId);
    if (object == nullptr) continue;
    for (const std::uint64_t scriptId : ScriptIds(*object)) {
      if (Script* script = FindScript(scriptId)) Sync(*script);
    }
  }
}

void World::SetActive(GameObject& object, bool active) {
  if (object.m_ActiveSelf == active) return;
  object.m_ActiveSelf = active;
  // The whole subtree gets its new activity before any script is told, so callbacks see the final
  // state. Under an inactive parent, SetActive(true) changes only the object's own flag: true and
  // false gives false, and Sync finds nothing to send.
  RefreshActivity(object);
  LayoutRevision::MarkGraph();
  SyncSubtree(object);
}

void World::SetEnabled(Script& script, bool enabled) {
  if (script.m_Enabled == enabled) return;
  script.m_Enabled = enabled;
  LayoutRevision::MarkGraph();
  // A script still in its constructor is not attached yet: its flag is read when it is.
  if (FindScript(script.m_Id) != &script) return;
  Sync(script);
}

GameObject& World::RootOf(const GameObject& object) const noexcept {
  const GameObject* root = &object;
  while (root->m_Parent != nullptr)
    root = root->m_Parent;
  return const_cast<GameObject&>(*root);
}

const std::vector<GameObject*>& World::SiblingsOf(const GameObject& object) const noexcept {
  if (object.m_Parent != nullptr) return object.m_Parent->m_Children;
  // The kept flag has meaning on a root only. SetParent clears it on an object that gets a parent,
  // so the scene of a child is found through RootOf and not through its own flag.
  return object.m_KeptScene ? m_Kept.Roots : m_Loaded.Roots;
}

std::size_t World::SiblingIndexOf(const GameObject& object) const noexcept {
  const std::vector<GameObject*>& siblings = SiblingsOf(object);
  const auto it = std::find(siblings.begin(), siblings.end(), &object);
  // An object found in no list gives 0 as well, the same answer as for a first sibling.
  return it == siblings.end() ? 0 : static_cast<std::size_t>(it - siblings.begin());
}

void World::MoveAmongSiblings(GameObject& object, std::size_t index) {
  auto& siblings = const_cast<std::vector<GameObject*>&>(SiblingsOf(object));
  const auto it = std::find(siblings.begin(), siblings.end(), &object);
  if (it == siblings.end()) return;  // a tree being freed is in no list
  // Taken out before the index is applied, so the index is the object's final place. In A, B, C,
  // D, moving A to 2 leaves B, C, D and gives B, C, A, D; an index of 9 is cut to 3 and puts A
  // last.
  siblings.erase(it);
  const std::size_t place = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(place), &object);
  LayoutRevision::MarkGraph();
}

std::string World::SceneNameOf(const GameObject& object) const {
  return RootOf(object).m_KeptScene ? m_Kept.Name : m_Loaded.Name;
}

// Leaves the object in no list, with its parent cleared and its kept flag untouched. The caller
// must place it again, as SetParent does, or free it, as FreeSubtree does.
void World::Unlink(GameObject& object) {
  if (object.m_Parent != nullptr) {
    std::erase(object.m_Parent->m_Children, &object);
    object.m_Parent = nullptr;
  } else {
    std::erase(ScenesOf(object).Roots, &object);
  }
  LayoutRevision::MarkGraph();
}

void World::MoveToKept(GameObject& root) {
  // The list and the flag have to change together, because SiblingsOf picks the list of a root by
  // its flag.
  std::erase(m_Loaded.Roots, &root);
  root.m_KeptScene = true;
  m_Kept.Roots.push_back(&root);
  LayoutRevision::MarkGraph();
}

void World::SetParent(GameObject& object, ObjectRef parentRef, bool worldPositionStays) {
  GameObject* parent = nullptr;
  if (parentRef.Id() != 0) {
    parent = parentRef.Get();
    if (parent == nullptr) {
      WriteError("SetParent: the new parent of '" + object.m_Name + "' was destroyed");
      return;
    }
  }
  // A dying tree must not gain or lose members by a move: an object moved out would stay marked as
  // removing, and one moved in would be freed with the tree without its removal callbacks being
  // assured.
  if (object.m_Removing || (parent != nullptr && parent->m_Removing)) {
    WriteError("SetParent: '" + object.m_Name + "' or its new parent is being destroyed");
    return;
  }
  if (parent == object.m_Parent) return;
  // Refused because it would close a loop of parents: RootOf would never reach an object without a
  // parent, and the recursive walks over children would not end.
  if (parent != nullptr && (parent == &object || parent->IsDescendantOf(object))) {
    WriteError("SetParent: '" + parent->m_Name + "' is '" + object.m_Name + "' or lies below it");
    return;
  }
  BusyScope busy;
  // The pose and the kept flag are both read while the old parent is still linked. After Unlink
  // the object is its own root, and the flag and the placement inherited from above could no
  // longer be found.
  const GameObject::WorldPose pose = worldPositionStays ? object.CaptureWorldPose() : GameObject::WorldPose{};
  const bool kept = RootOf(object).m_KeptScene;
  Unlink(object);
  if (parent != nullptr) {
    object.m_KeptScene = false;
    object.m_Parent = parent;
    parent->m_Children.push_back(&object);
    GameObject& root = RootOf(*parent);
    // A kept object takes its new tree along: moved below a root of the loaded scene, it turns
    // that whole tree into a kept one. Under a root already kept nothing more is needed.
    if (kept && !root.m_KeptScene) MoveToKept(root);
  } else {
    // A child that becomes a root stays in the scene of its former tree, so one detached from a
    // kept tree joins m_Kept.Roots and still survives the next load.
    object.m_KeptScene = kept;
    ScenesOf(object).Roots.push_back(&object);
  }
  RefreshActivity(object);
  // Placed before the scripts hear of the move, so that a script woken by it sees where it is.
  if (worldPositionStays) object.RestoreWorldPose(pose);
  LayoutRevision::MarkGraph();
  SyncSubtree(object);
}

void World::KeepAcrossLoads(GameObject& object) {
  // Scenes are kept by whole trees: asking for a child keeps its root and everything below that
  // root. CarryOutLoad destroys only the roots listed in m_Loaded.
  GameObject& root = RootOf(object);
  if (!root.m_KeptScene) MoveToKept(root);
}

// --- Destruction ----------------------------------------------------------------------------------------

void World::DestroyLater(std::uint64_t id) {
  // The same id may be queued twice; by the second turn in RunEndOfFrame it is in no table and is
  // passed over.
  if (IsLive(id)) m_PendingDestroy.push_back(id);
}

void World::NotifyRemoval(Script& script) {
  if (script.m_Removing) return;
  // Set before the callbacks, which makes this a one-time notice: a callback that destroys the
  // same script again returns at the check above, and Sync sends no activation to it any more. A
  // script that never woke is only marked.
  script.m_Removing = true;
  LayoutRevision::MarkGraph();
  if (!script.m_Awake) return;
  if (script.m_ActiveNotified) {
    script.m_ActiveNotified = false;
    Invoke(script, [&script] { script.OnDeactivated(); });
  }
  Invoke(script, [&script] { script.OnRemoved(); });
}

void World::DestroyObjectNow(std::uint64_t id) {
  GameObject* target = FindObject(id);
  if (target == nullptr || target->m_Removing) return;
  BusyScope busy;
  // Children before parents. Objects below that are already being destroyed (an outer destruction of
  // a subtree is under way) are included: their scripts not yet notified are notified here.
  std::vector<std::uint64_t> doomed;
  CollectPostOrder(*target, doomed);
  // The entire subtree is marked before the first callback. From then on Sync wakes nothing in it,
  // SetParent refuses to move its members, and objects created below it inherit the mark. No
  // callback has run since the ids were collected, so each look-up succeeds.
  for (const std::uint64_t objectId : doomed)
    FindObject(objectId)->m_Removing = true;
  LayoutRevision::MarkGraph();
  for (const std::uint64_t objectId : doomed) {
    GameObject* object = FindObject(objectId);
    if (object == nullptr) continue;
    for (const std::uint64_t scriptId : ScriptIds(*object)) {
      if (Script* script = FindScript(scriptId)) NotifyRemoval(*script);
    }
  }
  // Looked up again: a callback may have destroyed an ancestor of this object, and that nested
  // call has then freed this subtree along with its own.
  if (GameObject* root = FindObject(id)) FreeSubtree(*root);
}

void World::DestroyScriptNow(std::uint64_t id) {
  Script* script = FindScript(id);
  if (script == nullptr || script->m_Removing) return;
  BusyScope busy;
  NotifyRemoval(*script);
  // Goes by id because OnRemoved may have destroyed the script's object, which already took the
  // script out of the table; FreeScript then finds nothing and returns.
  FreeScript(id);
}

void World::FreeScript(std::uint64_t id) {
  const auto it = m_Scripts.find(id);
  if (it == m_Scripts.end()) return;
  Script* script = it->second.get();
  script->m_Removing = true;
  LayoutRevision::MarkGraph();
  if (script->m_Object != nullptr) std::erase(script->m_Object->m_Scripts, script);
  // Only ownership moves; the address stays good until Leave frees it. The wake and pass lists
  // still hold that address, and a pass that reaches it reads m_Removing and skips the script. The
  // counter tells Leave that those lists need a Compact.
  m_DeadScripts.push_back(std::move(it->second));
  m_Scripts.erase(it);
  ++m_FreedSinceCompact;
}

// Takes a whole subtree out of the tables, including objects and scripts that callbacks added to it
// while it was being destroyed (those never woke).
void World::FreeSubtree(GameObject& root) {
  Unlink(root);
  std::vector<std::uint64_t> ids;
  // Walked afresh instead of reusing the list made before the callbacks, as they may have added
  // children since then. Children come before their parent, so clearing m_Children below does not
  // cut off anything still to be visited.
  CollectPostOrder(root, ids);
  for (const std::uint64_t objectId : ids) {
    const auto it = m_Objects.find(objectId);
    if (it == m_Objects.end()) continue;
    GameObject& object = *it->second;
    object.m_Removing = true;
    for (Script* script : object.m_Scripts) {
      script->m_Removing = true;
      const auto found = m_Scripts.find(script->m_Id);
      if (found == m_Scripts.end()) continue;
      m_DeadScripts.push_back(std::move(found->second));
      m_Scripts.erase(found);
      ++m_FreedSinceCompact;
    }
    object.m_Scripts.clear();
    object.m_Children.clear();
    object.m_Parent = nullptr;
    // With its parent link gone the object follows the rule for a root in RefreshActivity: active
    // in the hierarchy means its own flag. It can still be read until the graveyard is emptied.
    object.m_ActiveInHierarchy = object.m_ActiveSelf;
    m_DeadObjects.push_back(std::move(it->second));
    m_Objects.erase(it);
  }
  LayoutRevision::MarkGraph();
}

// --- Scenes ---------------------------------------------------------------------------------------------

void World::RequestLoad(std::string name) {
  if (!Prepare(name)) {
    WriteError("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
    return;
  }
  // Only noted here and carried out by RunEndOfFrame. A later request in the same frame replaces
  // this one, while a request for an unknown name returns above and leaves an earlier one
  // standing.
  m_PendingLoad = std::move(name);
}

void World::CarryOutLoad(const std::string& name) {
  // Registered again with a maker since the request: made now.
  const auto it = Prepare(name) ? m_Registry.find(name) : m_Registry.end();
  if (it == m_Registry.end()) {
    WriteError("Scene '" + name + "' was unregistered before it could be loaded; the load is dropped");
    return;
  }
  const std::function<void()> build = it->second.Build;  // a copy: the build may change the registry
  // Ids are copied first, since each DestroyObjectNow takes its root out of m_Loaded.Roots and its
  // callbacks may change that list further.
  std::vector<std::uint64_t> roots;
  for (const GameObject* root : m_Loaded.Roots)
    roots.push_back(root->m_Id);
  for (const std::uint64_t id : roots)
    DestroyObjectNow(id);
  // Named before the build runs, so objects asked for their scene during the build report the new
  // name. A scene registered with an empty function ends here as an empty scene.
  m_Loaded.Name = name;
  if (!build) return;
  // A failed build is reported but not rolled back: the objects it made before the exception
  // remain in the scene.
  try {
    build();
  } catch (const std::exception& error) {
    WriteError("Building scene '" + name + "' failed: " + error.what() + "\n" + Diagnostics::CallStack());
  } catch (...) {
    WriteError("Building scene '" + name + "' failed: unknown exception\n" + Diagnostics::CallStack());
  }
}

std::vector<ObjectRef> World::RootsOf(bool kept) const {
  const SceneRoots& scene = kept ? m_Kept : m_Loaded;
  std::vector<ObjectRef> roots;
  roots.reserve(scene.Roots.size());
  for (GameObject* root : scene.Roots)
    roots.push_back(RefOf(*root));
  return roots;
}

namespace {

void CollectActiveBelow(GameObject& object, std::string_view name, std::vector<ObjectRef>& found) {
  // An inactive object hides everything below it, so starting from a root this finds only objects
  // active in the hierarchy. A match does not stop the descent: its children are searched too,
  // after it.
  if (!object.ActiveSelf()) return;
  if (object.Name() == name) found.push_back(RefOf(object));
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (GameObject* child = object.Child(i).Get()) CollectActiveBelow(*child, name, found);
  }
}

// Depth first, and the first match wins: with A and B as roots, a match deep below A is returned
// before B itself is looked at.
GameObject* FindActiveBelow(GameObject& object, std::string_view name) {
  if (!object.ActiveSelf()) return nullptr;
  if (object.Name() == name) return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (GameObject* child = object.Child(i).Get()) {
      if (GameObject* found = FindActiveBelow(*child, name)) return found;
    }
  }
  return nullptr;
}

}  // namespace

ObjectRef World::Find(std::string_view name) const {
  // The loaded scene is searched before the kept one, so a name present in both gives the object
  // of the loaded scene. Roots whose destruction has begun are passed over.
  for (const SceneRoots* scene : {&m_Loaded, &m_Kept}) {
    for (GameObject* root : scene->Roots) {
      if (root->m_Removing) continue;
      if (GameObject* found = FindActiveBelow(*root, name)) return RefOf(*found);
    }
  }
  return {};
}

std::vector<ObjectRef> World::FindAll(std::string_view name) const {
  std::vector<ObjectRef> found;
  for (const SceneRoots* scene : {&m_Loaded, &m_Kept}) {
    for (GameObject* root : scene->Roots) {
      if (!root->m_Removing) CollectActiveBelow(*root, name, found);
    }
  }
  return found;
}

void World::Register(std::string name, std::function<void()> build) {
  m_Registry.insert_or_assign(std::move(name), SceneEntry{std::move(build), nullptr, 0});
}

void World::RegisterOnLoad(std::string name, std::function<std::optional<std::function<void()>>()> make) {
  // Each registration with a maker gets a new number, by which Prepare can tell whether the entry
  // was replaced while its maker ran. Entries without a maker carry 0.
  m_Registry.insert_or_assign(std::move(name), SceneEntry{nullptr, std::move(make), ++m_LastSceneEntryId});
}

bool World::Prepare(std::string_view name) {
  auto it = m_Registry.find(name);
  if (it == m_Registry.end()) return false;
  if (it->second.Make == nullptr) return true;
  const std::uint64_t id = it->second.Id;
  // Moved out and cleared before the call, so the maker runs once per registration; if it asks for
  // its own scene, the nested Prepare finds no maker and returns true without running it again.
  // The local copy also stays valid should the maker remove the entry.
  const auto make = std::move(it->second.Make);
  it->second.Make = nullptr;
  const std::string key = it->first;  // the maker may change the registry
  std::optional<std::function<void()>> build = make();
  // The old iterator may be stale after the maker has run. If the entry was number 3 and the maker
  // registered the name again as number 4, the result in hand is dropped and Prepare starts over
  // with the new entry.
  it = m_Registry.find(key);
  if (it == m_Registry.end()) return false;
  // Registered again while the maker ran: that registration stands.
  if (it->second.Id != id) return Prepare(key);
  // No value means that there is no such scene after all, and the name is dropped. A value holding
  // an empty function is different: the scene exists and has nothing to build.
  if (!build.has_value()) {
    m_Registry.erase(it);
    return false;
  }
  it->second.Build = std::move(*build);
  it->second.Id = 0;
  return true;
}

void World::Unregister(std::string_view name) {
  const auto it = m_Registry.find(name);
  if (it != m_Registry.end()) m_Registry.erase(it);
}

bool World::IsRegistered(std::string_view name) const {
  // Does not run a maker, so a name whose maker will turn out to give nothing counts as registered
  // until Prepare has tried it.
  return m_Registry.find(name) != m_Registry.end();
}

std::vector<std::string> World::RegisteredNames() const {
  std::vector<std::string> names;
  names.reserve(m_Registry.size());
  for (const auto& entry : m_Registry)
    names.push_back(entry.first);
  return names;
}

// --- Frame steps ----------------------------------------------------------------------------------------

bool World::TakesFrameCalls(const Script& script) noexcept {
  const GameObject* object = script.m_Object;
  // Shared by the frame passes, the camera events and the contact events. The begun flag is what
  // keeps these callbacks from reaching a script before its OnBegin.
  return !script.m_Removing && script.m_Begun && script.m_Enabled && object != nullptr &&
         !object->m_Removing && object->ActiveInHierarchy();
}

void World::RefreshActivity(GameObject& root) noexcept {
  // Reads the parent's stored flag, so the parent must be up to date first; the recursion goes
  // downwards for that reason. Turning off a parent of an already inactive child stops at that
  // child.
  const bool active = root.m_ActiveSelf && (root.m_Parent == nullptr || root.m_Parent->m_ActiveInHierarchy);
  // Unchanged: the subtree below already agrees with it.
  if (active == root.m_ActiveInHierarchy) return;
  root.m_ActiveInHierarchy = active;
  for (GameObject* child : root.m_Children)
    RefreshActivity(*child);
}

void World::RunBeginPass() {
  BusyScope busy;
  // The list may grow during the pass: scripts woken by an OnBegin begin in this same pass.
  for (std::size_t i = 0; i < m_PendingBegin.size(); ++i) {
    // A script out of the table has m_Removing set, so the entry's address needs no look-up.
    Script* script = m_PendingBegin[i].Target;
    // A disabled script, or one on an inactive object, is only passed over: it stays in the list
    // after the clean-up below and begins in a later frame, once it is enabled and active.
    if (script->m_Removing || script->m_Begun || !script->m_Enabled) continue;
    const GameObject* object = script->m_Object;
    if (object == nullptr || object->m_Removing || !object->ActiveInHierarchy()) continue;
    // Set before the call, so an OnBegin that throws still counts as done and is not tried again
    // in the next frame.
    script->m_Begun = true;
    Invoke(*script, [script] { script->OnBegin(); });
  }
  std::erase_if(m_PendingBegin,
                [](const WakeEntry& entry) { return entry.Target->m_Removing || entry.Target->m_Begun; });
}

void World::RunPass(EPass pass) {
  BusyScope busy;
  // The scripts whose type overrides this pass's callback (the others' would do nothing), as the
  // list stood when the pass began; it does not shrink while the world is busy.
  const std::vector<WakeEntry>& order = m_PassOrder[static_cast<std::size_t>(pass)];
  // Walked by index, because a script woken by a callback is appended to this list and may move
  // its storage. The count leaves such a script out, and it has not begun yet anyway.
  const std::size_t count = order.size();
  for (std::size_t i = 0; i < count && i < order.size(); ++i) {
    // A script out of the table has m_Removing set, so the entry's address needs no look-up.
    Script* script = order[i].Target;
    // Checked just before each call and not once for the list, so a script disabled, deactivated
    // or destroyed by an earlier callback of this pass is already skipped in it.
    if (!TakesFrameCalls(*script)) continue;
    Invoke(*script, [script, pass] {
      switch (pass) {
        case EPass::PhysicsStep:
          script->OnPhysicsStep();
          break;
        case EPass::Frame:
          script->OnFrame();
          break;
        case EPass::LateFrame:
          script->OnLateFrame();
          break;
        case EPass::GUI:
          script->OnGUI();
          break;
        case EPass::DrawGizmos:
          script->OnDrawGizmos();
          break;
      }
    });
  }
}

void World::SendCameraEvent(const GameObject& object, ECameraEvent event) {
  BusyScope busy;
  for (const ScriptRef& ref : object.Scripts()) {
    // Each handle is resolved only at its turn: a script destroyed by an earlier callback gives
    // null, and one still being removed fails TakesFrameCalls.
    Script* script = ref.Get();
    if (script == nullptr || !TakesFrameCalls(*script)) continue;
    Invoke(*script, [script, event] {
      switch (event) {
        case ECameraEvent::PreCull:
          script->OnPreCull();
          break;
        case ECameraEvent::PreRender:
          script->OnPreRender();
          break;
        case ECameraEvent::PostRender:
          script->OnPostRender();
          break;
      }
    });
  }
}

void World::SendContactEvent(const GameObject& object, EContactEvent event, const Ref<Collider>& other) {
  BusyScope busy;
  for (const ScriptRef& ref : object.Scripts()) {
    Script* script = ref.Get();
    if (script == nullptr || !TakesFrameCalls(*script)) continue;
    Invoke(*script, [script, event, &other] {
      switch (event) {
        case EContactEvent::CollisionEnter:
          script->OnCollisionEnter(other);
          break;
        case EContactEvent::CollisionExit:
          script->OnCollisionExit(other);
          break;
        case EContactEvent::TriggerEnter:
          script->OnTriggerEnter(other);
          break;
        case EContactEvent::TriggerExit:
          script->OnTriggerExit(other);
          break;
      }
    });
  }
}

// Walks the wake order and not a pass list, since m_Passes has no bits for these callbacks.
// Neither m_Enabled nor m_Begun is asked for, so a disabled script and one that has not begun are
// told too. The value is passed on for Pause and Focus only.
void World::SendAppEvent(EAppEvent event, bool value) {
  BusyScope busy;
  const std::size_t count = m_WakeOrder.size();
  for (std::size_t i = 0; i < count && i < m_WakeOrder.size(); ++i) {
    Script* script = m_WakeOrder[i].Target;
    if (script->m_Removing || !script->m_Awake) continue;
    const GameObject* object = script->m_Object;
    if (object == nullptr || object->m_Removing || !object->ActiveInHierarchy()) continue;
    Invoke(*script, [script, event, value] {
      switch (event) {
        case EAppEvent::Pause:
          script->OnAppPause(value);
          break;
        case EAppEvent::Focus:
          script->OnAppFocus(value);
          break;
        case EAppEvent::Quit:
          script->OnAppQuit();
          break;
      }
    });
  }
}

void World::RunEndOfFrame() {
  BusyScope busy;
  // Destructions asked for by OnRemoved callbacks of this loop are carried out in the same loop.
  for (std::size_t i = 0; i < m_PendingDestroy.size(); ++i) {
    // Copied out, as a callback may queue more ids and move the storage of the list.
    const std::uint64_t id = m_PendingDestroy[i];
    if (FindObject(id) != nullptr)
      DestroyObjectNow(id);
    else if (FindScript(id) != nullptr)
      DestroyScriptNow(id);
  }
  m_PendingDestroy.clear();
  if (m_PendingLoad.has_value()) {
    // Taken out and reset before the load, so that a load requested by the scene being built is
    // kept for the next end of frame instead of being erased. Destructions have been carried out
    // by now, so the new scene is not built among objects due to go.
    const std::string name = std::move(*m_PendingLoad);
    m_PendingLoad.reset();
    CarryOutLoad(name);
  }
}

void World::DestroyAll() {
  BusyScope busy;
  // The limit ends the loop even if an OnRemoved makes a new root each time: after the eighth
  // round the remaining trees are left standing.
  for (int round = 0; round < c_MaxDestroyAllRounds && !(m_Loaded.Roots.empty() && m_Kept.Roots.empty());
       ++round) {
    for (const bool kept : {false, true}) {
      // RootsOf returns a list of its own, which stays valid while DestroyObjectNow shortens the
      // real one. Roots added meanwhile wait for the next round.
      for (const ObjectRef& root : RootsOf(kept))
        DestroyObjectNow(root.Id());
    }
  }
}

void World::DropPendingWork() {
  m_PendingDestroy.clear();
  m_PendingLoad.reset();
}

void World::Reset() {
  // Take everything out first, so that destructors which call back in find a fresh, empty world.
  std::unordered_map<std::uint64_t, std::unique_ptr<Script>> scripts;
  scripts.swap(m_Scripts);
  std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects;
  objects.swap(m_Objects);
  std::vector<std::unique_ptr<Script>> deadScripts;
  deadScripts.swap(m_DeadScripts);
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  deadObjects.swap(m_DeadObjects);
  std::unordered_map<std::uint64_t, std::unique_ptr<Asset>> assets;
  assets.swap(m_Assets);
  std::vector<std::unique_ptr<Asset>> deadAssets;
  deadAssets.swap(m_DeadAssets);

  // These lists hold plain addresses of scripts, so they are emptied before the scripts are freed
  // below. No OnDeactivated or OnRemoved is sent by a reset.
  m_WakeOrder.clear();
  for (std::vector<WakeEntry>& order : m_PassOrder)
    order.clear();
  m_PendingBegin.clear();
  m_PendingDestroy.clear();
  m_PendingLoad.reset();
  m_Registry.clear();
  m_Loaded = SceneRoots{std::string(Scene::c_BootSceneName), {}};
  m_Kept = SceneRoots{std::string(Scene::c_KeptSceneName), {}};
  m_FreedSinceCompact = 0;
  LayoutRevision::MarkGraph();

  // Held while the destructors run: whatever they destroy in the fresh world goes to its graveyard
  // and is freed when this scope ends. Scripts are cleared before objects, as in Leave, because a
  // script may read its object until it is gone.
  BusyScope busy;
  scripts.clear();
  deadScripts.clear();
  objects.clear();
  deadObjects.clear();
  assets.clear();
  deadAssets.clear();
}

}  // namespace Platform
