#include "platform/content/ContentFolder.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/ContentFile.h"
#include "platform/content/ContentTree.h"
#include "platform/device/Console.h"
#include "platform/files/Files.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/Scene.h"

namespace Platform {

namespace {

using EKind = ContentFile::EKind;

std::string_view KindName(EKind kind) noexcept {
  switch (kind) {
    case EKind::Template:
      return "template";
    case EKind::Scene:
      return "scene";
    case EKind::Asset:
      return "data asset";
    case EKind::Text:
      break;
  }
  return "text asset";
}

// One file of the folder, its path under the folder with "/" between folders.
struct Entry {
  std::string FullPath;
  std::string RelativePath;
};

class Mounter {
 public:
  explicit Mounter(std::string folder) : m_Folder(std::move(folder)) {}

  ContentFolder::MountReport Run() {
    if (!Files::DirectoryExists(m_Folder)) {
      Console::Write(ELogLevel::Error, "Content folder '" + m_Folder + "' is missing; nothing is mounted");
      return m_Report;
    }
    std::error_code error;
    m_Root = std::filesystem::canonical(m_Folder, error);
    std::vector<Entry> entries;
    Collect(m_Folder, "", 1, entries);
    for (const Entry& entry : entries)
      Take(entry);
    return m_Report;
  }

 private:
  void Collect(const std::string& folder, const std::string& relative, int depth,
               std::vector<Entry>& entries) {
    try {
      for (const std::string& name : Files::ListFiles(folder)) {
        if (!name.empty() && name.front() != '.') entries.push_back({folder + "/" + name, relative + name});
      }
      for (const std::string& name : Files::ListDirectories(folder)) {
        if (name.empty() || name.front() == '.') continue;
        const std::string sub = folder + "/" + name;
        std::error_code error;
        if (std::filesystem::is_symlink(sub, error)) continue;
        if (depth >= ContentFolder::c_MaxFolderDepth) {
          Refuse(relative + name + "/", "folders nest deeper than " +
                                            std::to_string(ContentFolder::c_MaxFolderDepth) +
                                            " levels; its files are left out");
          continue;
        }
        Collect(sub, relative + name + "/", depth + 1, entries);
      }
    } catch (const Files::IOError& error) {
      Refuse(relative.empty() ? std::string(".") : relative,
             std::string("the folder cannot be listed: ") + error.what());
    }
  }

  // Why a file link cannot be taken: its target lies outside the mounted folder, or cannot be found.
  std::optional<std::string> LinkFault(const std::string& fullPath) const {
    std::error_code error;
    if (!std::filesystem::is_symlink(fullPath, error)) return std::nullopt;
    const std::filesystem::path target = std::filesystem::canonical(fullPath, error);
    if (error) return "its link cannot be followed: " + error.message();
    const std::filesystem::path inside = target.lexically_relative(m_Root);
    if (m_Root.empty() || inside.empty() || *inside.begin() == "..")
      return "it links to '" + target.string() + "', outside the content folder";
    return std::nullopt;
  }

  void Take(const Entry& entry) {
    if (const std::optional<std::string> fault = LinkFault(entry.FullPath)) {
      Refuse(entry.RelativePath, *fault);
      return;
    }
    const EKind kind = ContentFile::KindOf(entry.RelativePath);
    const std::string path = ContentFile::ResourcePathOf(entry.RelativePath);
    if (!Resources::IsValidPath(path)) {
      Refuse(entry.RelativePath, "its path '" + path + "' names no resource");
      return;
    }
    const std::string key = kind == EKind::Scene ? ContentFile::BaseNameOf(entry.RelativePath) : path;
    const auto given = m_Given.find({kind, key});
    if (given != m_Given.end()) {
      Refuse(entry.RelativePath,
             "'" + given->second + "' already gives the " + std::string(KindName(kind)) + " '" + key + "'");
      return;
    }
    std::vector<std::uint8_t> bytes;
    try {
      bytes = Files::ReadAllBytes(entry.FullPath);
    } catch (const Files::IOError& error) {
      Refuse(entry.RelativePath, std::string("it cannot be read: ") + error.what());
      return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string fault;
    switch (kind) {
      case EKind::Template: {
        std::shared_ptr<Prefab> prefab = ContentTree::MakePrefab(
            ContentFile::ReadTemplate(text, ContentFile::BaseNameOf(entry.RelativePath), fault));
        if (prefab == nullptr) return Refuse(entry.RelativePath, fault);
        Resources::Register(path, std::move(prefab));
        break;
      }
      case EKind::Scene: {
        std::shared_ptr<const ContentTree> tree = ContentFile::ReadScene(text, fault);
        if (tree == nullptr) return Refuse(entry.RelativePath, fault);
        SceneRegistry::Register(key, [tree = std::move(tree)] { tree->BuildRoots(); });
        break;
      }
      case EKind::Asset: {
        std::shared_ptr<Resource> asset = ContentFile::ReadAsset(text, fault);
        if (asset == nullptr) return Refuse(entry.RelativePath, fault);
        Resources::Register(path, std::move(asset));
        break;
      }
      case EKind::Text:
        Resources::Register(path, std::make_shared<TextAsset>(TextAsset::FromBytes(bytes)));
        break;
    }
    m_Given.emplace(std::make_pair(kind, key), entry.RelativePath);
    ++m_Report.Loaded;
  }

  void Refuse(const std::string& relativePath, const std::string& fault) {
    Console::Write(ELogLevel::Error,
                   "Content folder '" + m_Folder + "': '" + relativePath + "' is refused: " + fault);
    ++m_Report.Refused;
  }

  std::string m_Folder;
  std::filesystem::path m_Root;  // the folder with every link resolved: where a file link may lead
  ContentFolder::MountReport m_Report;
  // What the files taken so far give: (kind, path or scene name) to the file.
  std::map<std::pair<EKind, std::string>, std::string> m_Given;
};

}  // namespace

ContentFolder::MountReport ContentFolder::Mount(const std::string& folder) {
  return Mounter(folder).Run();
}

}  // namespace Platform
