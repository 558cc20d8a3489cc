/*
 * Turns a tree's flat list of descriptions into live objects in two passes: first the objects,
 * then their scripts, so that a field may refer to an object listed after its own. The handles
 * made stand at the same indices as the descriptions, which lets parent and reference indices
 * serve both lists. Prefabs and scenes share these passes and differ in their roots: a prefab
 * passes in the root it already has, while a scene has its roots made here and wakes them last.
 */
#include "platform/content/ContentTree.h"

#include <utility>
#include <variant>

#include "platform/resources/Prefab.h"
#include "platform/scene/Scene.h"

namespace Platform {

// The result has one entry for each description, left empty where no object was made.
std::vector<ObjectRef> ContentTree::Build(const ObjectRef& givenRoot) const {
  std::vector<ObjectRef> made(m_Objects.size());
  for (std::size_t i = 0; i < m_Objects.size(); ++i) {
    const ContentObject& description = m_Objects[i];
    const bool isRoot = description.Parent == ContentObject::c_NoParent;
    if (isRoot && i == 0 && givenRoot.Id() != 0) {
      made[i] = givenRoot;
    } else if (isRoot) {
      made[i] = Scene::CreateObject(description.Name);
      made[i]->SetActive(false);  // until the whole scene is there
    } else if (description.Parent < i && made[description.Parent]) {
      // The parent's handle must already be filled: object 3 under parent 1 finds it, whereas a
      // parent index of 5 would leave object 3 empty, along with whatever hangs below it.
      made[i] = Scene::CreateObject(description.Name, made[description.Parent]);
      made[i]->SetActive(description.Active);
    }
    GameObject* object = made[i].Get();
    if (object == nullptr) continue;
    object->SetLayer(description.Layer);
    object->SetLocalPosition(description.Position);
    object->SetLocalRotation(description.Rotation);
    object->SetLocalScale(description.Scale);
  }
  // Every object exists now, so each reference can be given its object of this instance.
  for (std::size_t i = 0; i < m_Objects.size(); ++i) {
    if (!made[i]) continue;
    for (const ContentScript& script : m_Objects[i].Scripts) {
      FieldValues fields;
      fields.reserve(script.Fields.size());
      for (const ContentField& field : script.Fields) {
        // The type held by the value decides, not the number of references, so an empty list still
        // sets the field to an empty list. References {2, 0} give the handles of objects 2 and 0,
        // in that order.
        if (std::holds_alternative<std::vector<ObjectRef>>(field.Value)) {
          std::vector<ObjectRef> objects;
          objects.reserve(field.References.size());
          for (const std::size_t reference : field.References)
            objects.push_back(reference < made.size() ? made[reference] : ObjectRef());
          fields.emplace_back(field.Name, std::move(objects));
        } else if (field.Reference == ContentField::c_NoReference) {
          fields.emplace_back(field.Name, field.Value);
        } else {
          fields.emplace_back(field.Name,
                              field.Reference < made.size() ? made[field.Reference] : ObjectRef());
        }
      }
      ScriptTypes::AddByName(made[i], script.Type, fields);
    }
  }
  return made;
}

void ContentTree::BuildInto(const ObjectRef& root) const {
  // An empty handle must stop here, because Build takes one to mean that it should create object 0
  // itself.
  if (!root || m_Objects.empty()) return;
  Build(root);
}

std::vector<ObjectRef> ContentTree::BuildRoots() const {
  const std::vector<ObjectRef> made = Build({});
  // Filled before the roots wake, so a handle returned may name a root that a script has since
  // destroyed.
  std::vector<ObjectRef> roots;
  for (std::size_t i = 0; i < m_Objects.size(); ++i) {
    if (m_Objects[i].Parent == ContentObject::c_NoParent && made[i]) roots.push_back(made[i]);
  }
  // Kept before any root wakes, so a script that loads another scene at once cannot lose them.
  for (std::size_t i = 0; i < m_Objects.size(); ++i) {
    if (m_Objects[i].Parent == ContentObject::c_NoParent && m_Objects[i].Keep && made[i])
      Scene::KeepAcrossLoads(made[i]);
  }
  // Roots wake in order; a root's scripts may destroy a later root, so each is looked up again.
  for (std::size_t i = 0; i < m_Objects.size(); ++i) {
    if (m_Objects[i].Parent != ContentObject::c_NoParent) continue;
    if (GameObject* root = made[i].Get()) root->SetActive(m_Objects[i].Active);
  }
  return roots;
}

std::shared_ptr<Prefab> ContentTree::MakePrefab(std::shared_ptr<const ContentTree> tree) {
  // A failed read arrives as null and passes through as null, so the caller can test the prefab
  // alone.
  if (tree == nullptr || tree->m_Objects.empty()) return nullptr;
  const ContentObject& root = tree->m_Objects.front();
  std::string name = root.Name;
  const bool active = root.Active;
  // The builder shares ownership of the tree, which keeps it alive for later instances.
  return std::make_shared<Prefab>(
      std::move(name), [tree = std::move(tree)](ObjectRef instance) { tree->BuildInto(instance); }, active);
}

}  // namespace Platform
