#pragma once
// AssetManager: the toolkit's resource loader, a manager singleton (ManagerBase; not ticked). It maps
// folder ids to sub-paths of the engine's resource store (Platform::Resources), loads resources by
// path, typed or not, and clones templates (Prefabs, scene-object trees) into the scene: singly, in
// batches, under a parent, at a placement, or without their wrapping root.
// Invariants: each operation that takes a folder builds GetPathFromFolder(folder) + resPath and then
// behaves as its form without one. T = Platform::GameObject stands for templates (the Prefab, and the
// handle of a new instance); every other T is a resource type (the shared, immutable resource, and a
// private copy). Clones are named after their template or resource, with no "(Clone)", and join the
// loaded scene; the manager holds nothing of them. Main thread only; loads read no file.
// Failures: logged (on Error unless noted), giving "" or null; only the ...Ex loaders throw
// (ResourceLoadError, whose message is the logged text). A resource of another type than asked is
// missing; a resource that is no template instantiates as null.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/engine/Misc.h"
#include "toolkit/core/managers/ManagerBase.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

// A resource that an ...Ex loader did not find.
class ResourceLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a load of T keeps and what an instance of T is.
template <class T>
struct AssetTraits {
  using Stored = T;
  using Instance = std::shared_ptr<const T>;
};
template <>
struct AssetTraits<Platform::GameObject> {
  using Stored = Platform::Prefab;
  using Instance = Platform::ObjectRef;
};

class AssetManager : public ManagerBase<AssetManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, AssetManager)

 public:
  // Where a placed clone's position and rotation are taken: in the world, or relative to the parent.
  RQ_NESTED_ENUM(RQTools.AssetManager, ESpace, int, World = 0, Self = 1)

  // Called after each clone of a batch with the clone (empty when it failed) and its index.
  using InstanciateTemplateDlg = std::function<void(Platform::ObjectRef clone, int index)>;
  using ObjectRef = Platform::ObjectRef;
  using ResourcePtr = std::shared_ptr<const Platform::Resource>;
  template <class T>
  using Loaded = std::shared_ptr<const typename AssetTraits<T>::Stored>;
  template <class T>
  using Instance = typename AssetTraits<T>::Instance;

  AssetManager() = default;

  // --- Folders ------------------------------------------------------------------------------------
  // A folder id is any Value with equality (the game uses enumeration members). Pass a string id as
  // Value("UI"), never as a bare literal, so that it is not taken for a path (the literal forms that
  // would be ambiguous are deleted).
  // Registers or replaces the folder of `id`: one leading "/" removed, a "/" appended unless the text
  // is empty or ends with one ("/UI", "UI" and "UI/" all give "UI/"). A null id fails the validity
  // check (red line) and nothing is registered.
  void AddFolder(const Value& id, std::string_view path);
  // The folder's text. "" for a null id (validity check) and for an unknown one (logged).
  std::string GetPathFromFolder(const Value& id) const;

  // --- Typed resources ----------------------------------------------------------------------------
  // The resource of type T at the path, or null; a miss is logged with the path when `log` is set.
  template <class T>
  Loaded<T> LoadResource(std::string_view resPath, bool log = true) const;
  template <class T>
  Loaded<T> LoadResource(const Value& folder, std::string_view resPath, bool log = true) const;
  template <class T>
  Loaded<T> LoadResource(std::string_view, const char*) const = delete;
  // The same, always logging a miss, then throwing ResourceLoadError with the logged text.
  template <class T>
  Loaded<T> LoadResourceEx(std::string_view resPath) const;
  template <class T>
  Loaded<T> LoadResourceEx(const Value& folder, std::string_view resPath) const;

  // InstantiateInternal of LoadResource<T>(path, log); null when that is null. `resource` receives
  // the loaded resource.
  template <class T>
  Instance<T> InstantiateResource(std::string_view resPath, bool log = true) const;
  template <class T>
  Instance<T> InstantiateResource(std::string_view resPath, Loaded<T>& resource, bool log = true) const;
  template <class T>
  Instance<T> InstantiateResource(const Value& folder, std::string_view resPath, bool log = true) const;
  template <class T>
  Instance<T> InstantiateResource(const Value& folder, std::string_view resPath, Loaded<T>& resource,
                                  bool log = true) const;
  template <class T>
  Instance<T> InstantiateResource(std::string_view, const char*) const = delete;
  // A clone of a loaded resource that keeps its name: for GameObject a new instance of the template,
  // otherwise a private copy (Misc::Instantiate). Null for null.
  template <class T>
  static Instance<T> InstantiateInternal(const Loaded<T>& resource);

  // --- Templates: whatever resource is at the path ------------------------------------------------
  // The resource, or null with the miss logged.
  ResourcePtr LoadTemplate(std::string_view resPath) const;
  ResourcePtr LoadTemplate(const Value& folder, std::string_view resPath) const;
  // Whether a resource is at the path; nothing is logged.
  bool TemplateExist(std::string_view resPath) const;
  bool TemplateExist(const Value& folder, std::string_view resPath) const;
  // LoadTemplate, then a ResourceLoadError with the logged text when it is missing.
  ResourcePtr LoadTemplateEx(std::string_view resPath) const;
  ResourcePtr LoadTemplateEx(const Value& folder, std::string_view resPath) const;

  // One clone named after the template; null when it is missing or no template. `resource` receives
  // what LoadTemplate found.
  ObjectRef InstantiateTemplate(std::string_view resPath) const;
  ObjectRef InstantiateTemplate(std::string_view resPath, ResourcePtr& resource) const;
  ObjectRef InstantiateTemplate(const Value& folder, std::string_view resPath) const;
  ObjectRef InstantiateTemplate(const Value& folder, std::string_view resPath, ResourcePtr& resource) const;
  // The same, then moved under `parent` keeping its world placement.
  ObjectRef InstantiateTemplate(std::string_view resPath, const ObjectRef& parent) const;
  ObjectRef InstantiateTemplate(std::string_view resPath, const ObjectRef& parent,
                                ResourcePtr& resource) const;
  ObjectRef InstantiateTemplate(const Value& folder, std::string_view resPath, const ObjectRef& parent) const;
  ObjectRef InstantiateTemplate(const Value& folder, std::string_view resPath, const ObjectRef& parent,
                                ResourcePtr& resource) const;

  // Batches: `count` clones (none for 0 or less), each loading the template again; a failed copy
  // leaves null at its index in the result and in `resources`, and logs its own line.
  std::vector<ObjectRef> InstantiateTemplate(std::string_view resPath, int count) const;
  std::vector<ObjectRef> InstantiateTemplate(std::string_view resPath, int count,
                                             std::vector<ResourcePtr>& resources) const;
  std::vector<ObjectRef> InstantiateTemplate(const Value& folder, std::string_view resPath, int count) const;
  std::vector<ObjectRef> InstantiateTemplate(const Value& folder, std::string_view resPath, int count,
                                             std::vector<ResourcePtr>& resources) const;
  // ... each moved under `parent`, keeping its world placement.
  std::vector<ObjectRef> InstantiateTemplate(std::string_view resPath, int count,
                                             const ObjectRef& parent) const;
  std::vector<ObjectRef> InstantiateTemplate(std::string_view resPath, int count, const ObjectRef& parent,
                                             std::vector<ResourcePtr>& resources) const;
  std::vector<ObjectRef> InstantiateTemplate(const Value& folder, std::string_view resPath, int count,
                                             const ObjectRef& parent) const;
  std::vector<ObjectRef> InstantiateTemplate(const Value& folder, std::string_view resPath, int count,
                                             const ObjectRef& parent,
                                             std::vector<ResourcePtr>& resources) const;
  // ... with `callback` (when set) right after each clone.
  std::vector<ObjectRef> InstantiateTemplate(std::string_view resPath, int count,
                                             const InstanciateTemplateDlg& callback) const;
  std::vector<ObjectRef> InstantiateTemplate(std::string_view resPath, int count,
                                             const InstanciateTemplateDlg& callback,
                                             std::vector<ResourcePtr>& resources) const;
  std::vector<ObjectRef> InstantiateTemplate(const Value& folder, std::string_view resPath, int count,
                                             const InstanciateTemplateDlg& callback) const;
  std::vector<ObjectRef> InstantiateTemplate(const Value& folder, std::string_view resPath, int count,
                                             const InstanciateTemplateDlg& callback,
                                             std::vector<ResourcePtr>& resources) const;

  // One clone placed. Self: moved under `parent` first, then given the local position, rotation and
  // scale. World: given the local scale, then the world position and rotation, then moved under
  // `parent` keeping that world placement. Null, and nothing placed, when the template is missing.
  ObjectRef InstantiateTemplate(std::string_view resPath, const Platform::Vector3& position,
                                const Platform::Quaternion& rotation, const Platform::Vector3& scale,
                                const ObjectRef& parent, ESpace space) const;
  ObjectRef InstantiateTemplate(std::string_view resPath, const Platform::Vector3& position,
                                const Platform::Quaternion& rotation, const Platform::Vector3& scale,
                                const ObjectRef& parent, ESpace space, ResourcePtr& resource) const;
  ObjectRef Instantiate(const Value& folder, std::string_view resPath, const Platform::Vector3& position,
                        const Platform::Quaternion& rotation, const Platform::Vector3& scale,
                        const ObjectRef& parent, ESpace space) const;
  ObjectRef Instantiate(const Value& folder, std::string_view resPath, const Platform::Vector3& position,
                        const Platform::Quaternion& rotation, const Platform::Vector3& scale,
                        const ObjectRef& parent, ESpace space, ResourcePtr& resource) const;

  // A clone whose root holds exactly one child: that child, made a root (keeping its world placement),
  // and the clone's root destroyed at once. Any other case (logged on Warning with the path): the
  // clone itself, or null.
  ObjectRef InstantiateTemplateNoRoot(std::string_view resPath) const;
  ObjectRef InstantiateTemplateNoRoot(const Value& folder, std::string_view resPath) const;

 private:
  std::string FolderPath(const Value& folder, std::string_view resPath) const {
    return GetPathFromFolder(folder) + std::string(resPath);
  }
  static std::string MissingResourceText(std::string_view resPath);
  static void ReportMissingResource(std::string_view resPath);
  static ObjectRef CloneTemplate(const Platform::Prefab& prefab);

  ValueTable m_Folders;
};

// ---------------------------------------------------------------------------------------------

template <class T>
AssetManager::Loaded<T> AssetManager::LoadResource(std::string_view resPath, bool log) const {
  Loaded<T> resource = Platform::Resources::Load<typename AssetTraits<T>::Stored>(resPath);
  if (resource == nullptr && log) ReportMissingResource(resPath);
  return resource;
}

template <class T>
AssetManager::Loaded<T> AssetManager::LoadResource(const Value& folder, std::string_view resPath,
                                                   bool log) const {
  return LoadResource<T>(FolderPath(folder, resPath), log);
}

template <class T>
AssetManager::Loaded<T> AssetManager::LoadResourceEx(std::string_view resPath) const {
  Loaded<T> resource = LoadResource<T>(resPath, true);
  if (resource == nullptr) throw ResourceLoadError(MissingResourceText(resPath));
  return resource;
}

template <class T>
AssetManager::Loaded<T> AssetManager::LoadResourceEx(const Value& folder, std::string_view resPath) const {
  return LoadResourceEx<T>(FolderPath(folder, resPath));
}

template <class T>
AssetManager::Instance<T> AssetManager::InstantiateResource(std::string_view resPath, bool log) const {
  Loaded<T> resource;
  return InstantiateResource<T>(resPath, resource, log);
}

template <class T>
AssetManager::Instance<T> AssetManager::InstantiateResource(std::string_view resPath, Loaded<T>& resource,
                                                            bool log) const {
  resource = LoadResource<T>(resPath, log);
  if (resource == nullptr) return {};
  return InstantiateInternal<T>(resource);
}

template <class T>
AssetManager::Instance<T> AssetManager::InstantiateResource(const Value& folder, std::string_view resPath,
                                                            bool log) const {
  return InstantiateResource<T>(FolderPath(folder, resPath), log);
}

template <class T>
AssetManager::Instance<T> AssetManager::InstantiateResource(const Value& folder, std::string_view resPath,
                                                            Loaded<T>& resource, bool log) const {
  return InstantiateResource<T>(FolderPath(folder, resPath), resource, log);
}

template <class T>
AssetManager::Instance<T> AssetManager::InstantiateInternal(const Loaded<T>& resource) {
  if (resource == nullptr) return {};
  if constexpr (std::is_same_v<T, Platform::GameObject>) {
    return CloneTemplate(*resource);
  } else {
    Loaded<T> copy = resource;
    Misc::Instantiate(copy);  // a private copy keeps the resource's name
    return copy;
  }
}

}  // namespace RQTools
