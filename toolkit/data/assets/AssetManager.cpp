/*
 * Builds resource paths from folder ids, loads what lies there and puts clones of templates into
 * the scene. The overloads form chains: a folder form joins its path and calls the form without a
 * folder, a form without a resource slot supplies a local one, and the work is done in a few final
 * forms. One clone runs from LoadTemplate through a type check to CloneTemplate; batches and
 * placed clones build on that. The folder table is the state they share, so AddFolder has to run
 * before an id is used, or the path is tried without its folder.
 */
#include "toolkit/data/assets/AssetManager.h"

#include <cstddef>
#include <utility>

#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

namespace {

std::string MissingTemplateText(std::string_view resPath) {
  return "Tools.Scene.LoadResource:: Unable to load " + std::string(resPath);
}

// The validity check on a folder id: a null Value counts as missing.
bool IsValidId(const Value& id, std::string_view name) {
  // IsValid takes a pointer, so a null Value is passed as nullptr to fail the check under the
  // caller's name.
  return EngineExtensions::IsValid(id.IsNull() ? nullptr : &id, name);
}

}  // namespace

// --- Folders -------------------------------------------------------------------------------------------

void AssetManager::AddFolder(const Value& id, std::string_view path) {
  if (!IsValidId(id, "AssetManager.AddFolder.id")) return;
  std::string text(path);
  // Only one slash goes: "//UI" ends as "/UI/". A lone "/" becomes empty and, by the test below,
  // stays so.
  if (!text.empty() && text.front() == '/') text.erase(0, 1);
  // An empty path stays empty, so that the folder's paths stay relative ("" + "Menu" is "Menu").
  if (!text.empty() && text.back() != '/') text += '/';
  m_Folders.Set(id, Value(std::move(text)));
}

std::string AssetManager::GetPathFromFolder(const Value& id) const {
  if (!IsValidId(id, "AssetMAnager.GetPathFromFolder.id")) return {};
  // An id registered with an empty path also gives "", but without a log line; only an unknown id
  // gets to the error below.
  if (const Value* text = m_Folders.Find(id)) return text->AsString();
  RQLog::Log(LogCategory::c_Error, "Tools.Asset:: Unable to find folder for " + id.ToString());
  // FolderPath still joins the empty result, so after an unknown folder the load is tried at
  // resPath alone and may log a second miss.
  return {};
}

// --- Typed resources -----------------------------------------------------------------------------------

std::string AssetManager::MissingResourceText(std::string_view resPath) {
  return "Tools.Asset:: Unable to load " + std::string(resPath);
}

void AssetManager::ReportMissingResource(std::string_view resPath) {
  RQLog::Log(LogCategory::c_Error, MissingResourceText(resPath));
}

// The one place where a template enters the scene; typed and untyped instantiation both end here,
// which keeps the naming rule the same for them.
AssetManager::ObjectRef AssetManager::CloneTemplate(const Platform::Prefab& prefab) {
  ObjectRef clone = Platform::Scene::Instantiate(prefab);
  // The engine names an instance "<name>(Clone)"; the manager's clones keep the template's name.
  if (Platform::GameObject* object = clone.Get()) object->SetName(prefab.Name());
  return clone;
}

// --- Templates -----------------------------------------------------------------------------------------

AssetManager::ResourcePtr AssetManager::LoadTemplate(std::string_view resPath) const {
  ResourcePtr resource = Platform::Resources::Load(resPath);
  if (resource == nullptr) RQLog::Log(LogCategory::c_Error, MissingTemplateText(resPath));
  return resource;
}

AssetManager::ResourcePtr AssetManager::LoadTemplate(const Value& folder, std::string_view resPath) const {
  // The joined path is a temporary that lives until the call returns, long enough for the
  // string_view it is passed as. The other folder forms rely on the same.
  return LoadTemplate(FolderPath(folder, resPath));
}

bool AssetManager::TemplateExist(std::string_view resPath) const {
  // Goes to the store directly instead of through LoadTemplate, which would log a miss. Any type
  // of resource counts, so true does not promise that the path can be instantiated.
  return Platform::Resources::Load(resPath) != nullptr;
}

bool AssetManager::TemplateExist(const Value& folder, std::string_view resPath) const {
  return TemplateExist(FolderPath(folder, resPath));
}

AssetManager::ResourcePtr AssetManager::LoadTemplateEx(std::string_view resPath) const {
  ResourcePtr resource = LoadTemplate(resPath);
  // LoadTemplate has logged the miss by the time this throws, so a caller that catches need not
  // log it again.
  if (resource == nullptr) throw ResourceLoadError(MissingTemplateText(resPath));
  return resource;
}

AssetManager::ResourcePtr AssetManager::LoadTemplateEx(const Value& folder, std::string_view resPath) const {
  return LoadTemplateEx(FolderPath(folder, resPath));
}

// --- One clone -----------------------------------------------------------------------------------------

AssetManager::ObjectRef AssetManager::InstantiateTemplate(std::string_view resPath) const {
  ResourcePtr resource;
  return InstantiateTemplate(resPath, resource);
}

AssetManager::ObjectRef AssetManager::InstantiateTemplate(std::string_view resPath,
                                                          ResourcePtr& resource) const {
  // Set before the type check, so the caller receives the resource even when it is no template and
  // the returned clone is empty.
  resource = LoadTemplate(resPath);
  // A null pointer passes through dynamic_cast as null, so a missing resource and one of another
  // type both give an empty clone. Only the missing one has been logged, by LoadTemplate.
  const auto* prefab = dynamic_cast<const Platform::Prefab*>(resource.get());
  return prefab != nullptr ? CloneTemplate(*prefab) : ObjectRef();
}

AssetManager::ObjectRef AssetManager::InstantiateTemplate(const Value& folder,
                                                          std::string_view resPath) const {
  return InstantiateTemplate(FolderPath(folder, resPath));
}

AssetManager::ObjectRef AssetManager::InstantiateTemplate(const Value& folder, std::string_view resPath,
                                                          ResourcePtr& resource) const {
  return InstantiateTemplate(FolderPath(folder, resPath), resource);
}

AssetManager::ObjectRef AssetManager::InstantiateTemplate(std::string_view resPath,
                                                          const ObjectRef& parent) const {
  ResourcePtr resource;
  return InstantiateTemplate(resPath, parent, resource);
}

AssetManager::ObjectRef AssetManager::InstantiateTemplate(std::string_view resPath, const ObjectRef& parent,
                                                          ResourcePtr& resource) const {
  ObjectRef clone = InstantiateTemplate(resPath, resource);
  // The clone is made first and moved afterwards; an empty clone is skipped, so the parent then
  // has no effect.
  if (Platform::GameObject* object = clone.Get()) object->SetParent(parent, true);
  return clone;
}

AssetManager::ObjectRef AssetManager::InstantiateTemplate(const Value& folder, std::string_view resPath,
                                                          const ObjectRef& parent) const {
  return InstantiateTemplate(FolderPath(folder, resPath), parent);
}

AssetManager::ObjectRef AssetManager::InstantiateTemplate(const Value& folder, std::string_view resPath,
                                                          const ObjectRef& parent,
                                                          ResourcePtr& resource) const {
  return InstantiateTemplate(FolderPath(folder, resPath), parent, resource);
}

// --- Batches -------------------------------------------------------------------------------------------

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(std::string_view resPath,
                                                                       int count) const {
  std::vector<ResourcePtr> resources;
  // An empty callback stands for none, which lets the batch forms share one loop.
  return InstantiateTemplate(resPath, count, InstanciateTemplateDlg(), resources);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(
    std::string_view resPath, int count, std::vector<ResourcePtr>& resources) const {
  return InstantiateTemplate(resPath, count, InstanciateTemplateDlg(), resources);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(const Value& folder,
                                                                       std::string_view resPath,
                                                                       int count) const {
  // The folder is looked up once for the whole batch, while the template is loaded per clone:
  // three copies of a missing template under an unknown folder log one folder error and three load
  // errors.
  return InstantiateTemplate(FolderPath(folder, resPath), count);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(
    const Value& folder, std::string_view resPath, int count, std::vector<ResourcePtr>& resources) const {
  return InstantiateTemplate(FolderPath(folder, resPath), count, resources);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(std::string_view resPath, int count,
                                                                       const ObjectRef& parent) const {
  std::vector<ResourcePtr> resources;
  return InstantiateTemplate(resPath, count, parent, resources);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(
    std::string_view resPath, int count, const ObjectRef& parent, std::vector<ResourcePtr>& resources) const {
  // Parenting is a second pass: with count 3 all three clones are made before the first is moved.
  // Work that needs each clone right after its creation belongs in the callback form.
  std::vector<ObjectRef> clones = InstantiateTemplate(resPath, count, InstanciateTemplateDlg(), resources);
  for (const ObjectRef& clone : clones) {
    if (Platform::GameObject* object = clone.Get()) object->SetParent(parent, true);
  }
  return clones;
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(const Value& folder,
                                                                       std::string_view resPath, int count,
                                                                       const ObjectRef& parent) const {
  return InstantiateTemplate(FolderPath(folder, resPath), count, parent);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(
    const Value& folder, std::string_view resPath, int count, const ObjectRef& parent,
    std::vector<ResourcePtr>& resources) const {
  return InstantiateTemplate(FolderPath(folder, resPath), count, parent, resources);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(
    std::string_view resPath, int count, const InstanciateTemplateDlg& callback) const {
  std::vector<ResourcePtr> resources;
  return InstantiateTemplate(resPath, count, callback, resources);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(
    std::string_view resPath, int count, const InstanciateTemplateDlg& callback,
    std::vector<ResourcePtr>& resources) const {
  // Zero and negative counts give empty results; a cast of -1 without the test would ask for a
  // huge size.
  const std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
  std::vector<ObjectRef> clones(size);
  // Earlier contents are discarded and both vectors are sized up front, so index i means the same
  // copy in each, whichever copies fail.
  resources.assign(size, nullptr);
  for (std::size_t i = 0; i < size; ++i) {
    clones[i] = InstantiateTemplate(resPath, resources[i]);
    // Runs before the next clone is made and also for an empty clone, so a callback has to test
    // what it gets.
    if (callback) callback(clones[i], static_cast<int>(i));
  }
  return clones;
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(
    const Value& folder, std::string_view resPath, int count, const InstanciateTemplateDlg& callback) const {
  return InstantiateTemplate(FolderPath(folder, resPath), count, callback);
}

std::vector<AssetManager::ObjectRef> AssetManager::InstantiateTemplate(
    const Value& folder, std::string_view resPath, int count, const InstanciateTemplateDlg& callback,
    std::vector<ResourcePtr>& resources) const {
  return InstantiateTemplate(FolderPath(folder, resPath), count, callback, resources);
}

// --- Placed clones -------------------------------------------------------------------------------------

AssetManager::ObjectRef AssetManager::InstantiateTemplate(std::string_view resPath,
                                                          const Platform::Vector3& position,
                                                          const Platform::Quaternion& rotation,
                                                          const Platform::Vector3& scale,
                                                          const ObjectRef& parent, ESpace space) const {
  ResourcePtr resource;
  return InstantiateTemplate(resPath, position, rotation, scale, parent, space, resource);
}

AssetManager::ObjectRef AssetManager::InstantiateTemplate(
    std::string_view resPath, const Platform::Vector3& position, const Platform::Quaternion& rotation,
    const Platform::Vector3& scale, const ObjectRef& parent, ESpace space, ResourcePtr& resource) const {
  ObjectRef clone = InstantiateTemplate(resPath, resource);
  if (!clone) return clone;
  // Each object is looked up again after a move: scripts woken or deactivated by it may destroy it.
  if (space == ESpace::Self) {
    // The parent comes first because a move that keeps the world placement rewrites the local
    // values. With an unrotated, unscaled parent at x = 10, a position of x = 1 ends at 1 locally
    // and 11 in the world.
    clone->SetParent(parent, true);
    if (Platform::GameObject* object = clone.Get()) {
      object->SetLocalPosition(position);
      object->SetLocalRotation(rotation);
      object->SetLocalScale(scale);
    }
  } else {
    // Here the placement is set before the move, which comes last and preserves it. With the same
    // parent at x = 10, a position of x = 1 stays 1 in the world and becomes -9 locally.
    clone->SetLocalScale(scale);
    clone->SetWorldPosition(position);
    clone->SetWorldRotation(rotation);
    clone->SetParent(parent, true);
  }
  return clone;
}

AssetManager::ObjectRef AssetManager::Instantiate(const Value& folder, std::string_view resPath,
                                                  const Platform::Vector3& position,
                                                  const Platform::Quaternion& rotation,
                                                  const Platform::Vector3& scale, const ObjectRef& parent,
                                                  ESpace space) const {
  return InstantiateTemplate(FolderPath(folder, resPath), position, rotation, scale, parent, space);
}

AssetManager::ObjectRef AssetManager::Instantiate(const Value& folder, std::string_view resPath,
                                                  const Platform::Vector3& position,
                                                  const Platform::Quaternion& rotation,
                                                  const Platform::Vector3& scale, const ObjectRef& parent,
                                                  ESpace space, ResourcePtr& resource) const {
  return InstantiateTemplate(FolderPath(folder, resPath), position, rotation, scale, parent, space, resource);
}

// --- Without the root ----------------------------------------------------------------------------------

AssetManager::ObjectRef AssetManager::InstantiateTemplateNoRoot(std::string_view resPath) const {
  ObjectRef clone = InstantiateTemplate(resPath);
  if (const Platform::GameObject* root = clone.Get(); root != nullptr && root->ChildCount() == 1) {
    // Holds the child by its own handle, because the root's pointer must not be used once the root
    // is destroyed.
    ObjectRef child = root->Child(0);
    // The child leaves before the root is destroyed; otherwise it would still belong to the tree
    // that goes away.
    child->SetParent({}, true);
    Platform::Scene::DestroyImmediate(clone);
    return child;
  }
  // Reached with no child, with two or more, and with an empty clone. A missing template thus logs
  // its load error first and this warning after it.
  RQLog::Log(LogCategory::c_Warning,
             "Attempt to destroy the root of an instanciated resources which does have one child: " +
                 std::string(resPath));
  return clone;
}

AssetManager::ObjectRef AssetManager::InstantiateTemplateNoRoot(const Value& folder,
                                                                std::string_view resPath) const {
  return InstantiateTemplateNoRoot(FolderPath(folder, resPath));
}

}  // namespace RQTools
