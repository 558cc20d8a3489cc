// Fuzz target of the content file reader (templates, scenes, data assets: JSON from outside the
// program; pictures: PNG). The first byte picks the kind, the rest is the file. Any input either reads
// or gives a fault, never both; what reads is a well-formed tree (parents before children, references
// and layers in range, a template's one root first), and its instance builds exactly that many
// objects; a picture that decodes has a size within the texture bounds and a pixel for each place.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/ContentFile.h"
#include "platform/content/ContentTree.h"
#include "platform/content/DataAssetReaders.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/TextAsset.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Scene.h"

namespace {

using Platform::ContentField;
using Platform::ContentFile;
using Platform::ContentObject;
using Platform::ContentTree;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckTree(const ContentTree& tree, bool oneRoot) {
  const auto& objects = tree.Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const ContentObject& object = objects[i];
    Check(object.Parent == ContentObject::c_NoParent || object.Parent < i);
    Check(object.Layer >= 0 && object.Layer <= 31);
    if (oneRoot) Check((object.Parent == ContentObject::c_NoParent) == (i == 0));
    for (const auto& script : object.Scripts) {
      Check(!script.Type.empty());
      for (const ContentField& field : script.Fields) {
        Check(field.Reference == ContentField::c_NoReference || field.Reference < objects.size());
        for (const std::size_t reference : field.References) Check(reference < objects.size());
      }
    }
  }
}

std::size_t CountTree(const Platform::ObjectRef& object) {
  std::size_t count = 1;
  for (const Platform::ObjectRef& child : object->Children())
    count += CountTree(child);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Ready = [] {
    Platform::Headless::Reset();
    Platform::DataAssetReaders::Register("Fuzz.Asset", [](const Platform::FieldValues& fields) {
      return std::make_shared<Platform::TextAsset>(std::to_string(fields.size()));
    });
    return true;
  }();
  (void)s_Ready;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string fault;
  switch (data[0] % 4) {
    case 0: {
      const std::shared_ptr<const ContentTree> tree = ContentFile::ReadTemplate(text, "Fuzz", fault);
      Check((tree != nullptr) == fault.empty());
      if (tree == nullptr) break;
      Check(!tree->Objects().empty());
      CheckTree(*tree, true);
      const std::shared_ptr<Platform::Prefab> prefab = ContentTree::MakePrefab(tree);
      Check(prefab != nullptr);
      const Platform::ObjectRef instance = Platform::Scene::Instantiate(*prefab);
      Check(static_cast<bool>(instance));
      Check(CountTree(instance) == tree->Objects().size());
      Platform::Scene::DestroyImmediate(instance);
      break;
    }
    case 1: {
      const std::shared_ptr<const ContentTree> tree = ContentFile::ReadScene(text, fault);
      Check((tree != nullptr) == fault.empty());
      if (tree == nullptr) break;
      CheckTree(*tree, false);
      std::size_t built = 0;
      for (const Platform::ObjectRef& root : tree->BuildRoots()) {
        built += CountTree(root);
        Platform::Scene::DestroyImmediate(root);
      }
      Check(built == tree->Objects().size());
      break;
    }
    case 2: {
      const std::shared_ptr<Platform::Resource> asset = ContentFile::ReadAsset(text, fault);
      Check((asset != nullptr) == fault.empty());
      break;
    }
    default: {
      const std::shared_ptr<Platform::Texture2D> picture =
          Platform::Texture2D::DecodePNG({data + 1, size - 1}, "Fuzz", fault);
      Check((picture != nullptr) == fault.empty());
      if (picture == nullptr) break;
      Check(picture->Width() >= 1 && picture->Width() <= Platform::Texture::c_MaxSize);
      Check(picture->Height() >= 1 && picture->Height() <= Platform::Texture::c_MaxSize);
      Check(picture->GetPixels32().size() ==
            static_cast<std::size_t>(picture->Width()) * static_cast<std::size_t>(picture->Height()));
      break;
    }
  }
  Platform::Headless::ClearConsole();
  return 0;
}
