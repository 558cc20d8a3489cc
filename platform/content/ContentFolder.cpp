#include "platform/content/ContentFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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
#include "platform/resources/Texture2D.h"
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
    case EKind::Picture:
      return "picture";
    case EKind::Text:
      break;
  }
  return "text asset";
}

// Why a file link cannot be taken: its target lies outside `root` (the mounted folder, every link
// resolved), or cannot be found.
std::optional<std::string> LinkFault(const std::filesystem::path& root, const std::string& fullPath) {
  std::error_code error;
  if (!std::filesystem::is_symlink(fullPath, error)) return std::nullopt;
  const std::filesystem::path target = std::filesystem::canonical(fullPath, error);
  if (error) return "its link cannot be followed: " + error.message();
  const std::filesystem::path inside = target.lexically_relative(root);
  if (root.empty() || inside.empty() || *inside.begin() == "..")
    return "it links to '" + target.string() + "', outside the content folder";
  return std::nullopt;
}

void WriteRefusal(const std::string& folder, const std::string& relativePath, const std::string& fault) {
  Console::Write(ELogLevel::Error,
                 "Content folder '" + folder + "': '" + relativePath + "' is refused: " + fault);
}

// One file of the index, its path under the folder with "/" between folders.
struct IndexedFile {
  enum class EState { Unread, Taken, Refused };

  std::string FullPath;
  std::string RelativePath;
  EKind Kind = EKind::Text;
  std::string Key;  // the resource path, or the scene name
  EState State = EState::Unread;
};

// One mount's files, shared by the makers registered for them: it lives while one of them may still run.
class MountIndex {
 public:
  MountIndex(std::string folder, std::filesystem::path root)
      : m_Folder(std::move(folder)), m_Root(std::move(root)) {}

  std::vector<IndexedFile>& Files() noexcept { return m_Files; }

  // The resource of the file `index` (not a scene), read now; empty when it is refused.
  std::shared_ptr<Resource> MakeResource(std::size_t index) {
    IndexedFile& file = m_Files[index];
    const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(file);
    if (!bytes.has_value()) return nullptr;
    std::string fault;
    std::shared_ptr<Resource> made;
    switch (file.Kind) {
      case EKind::Template: {
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        const std::string name = ContentFile::BaseNameOf(file.RelativePath);
        made = ContentTree::MakePrefab(ContentFile::ReadTemplate(text, name, fault));
        break;
      }
      case EKind::Asset: {
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        made = ContentFile::ReadAsset(text, fault);
        break;
      }
      case EKind::Picture:
        made = Texture2D::DecodePNG(*bytes, ContentFile::BaseNameOf(file.RelativePath), fault);
        break;
      case EKind::Text:
        made = std::make_shared<TextAsset>(TextAsset::FromBytes(*bytes));
        break;
      case EKind::Scene:  // in SceneRegistry, made by MakeScene
        return nullptr;
    }
    if (made == nullptr) {
      Refuse(file, fault);
      return nullptr;
    }
    file.State = IndexedFile::EState::Taken;
    return made;
  }

  // The build of the scene file `index`, read now; nothing when it is refused.
  std::optional<std::function<void()>> MakeScene(std::size_t index) {
    IndexedFile& file = m_Files[index];
    const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(file);
    if (!bytes.has_value()) return std::nullopt;
    std::string fault;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::shared_ptr<const ContentTree> tree = ContentFile::ReadScene(text, fault);
    if (tree == nullptr) {
      Refuse(file, fault);
      return std::nullopt;
    }
    file.State = IndexedFile::EState::Taken;
    return [tree = std::move(tree)] { tree->BuildRoots(); };
  }

 private:
  std::optional<std::vector<std::uint8_t>> ReadBytes(IndexedFile& file) {
    // The mount saw no link out; the file may have been swapped for one since.
    if (const std::optional<std::string> fault = LinkFault(m_Root, file.FullPath)) {
      Refuse(file, *fault);
      return std::nullopt;
    }
    try {
      return Files::ReadAllBytes(file.FullPath);
    } catch (const Files::IOError& error) {
      Refuse(file, std::string("it cannot be read: ") + error.what());
      return std::nullopt;
    }
  }

  void Refuse(IndexedFile& file, const std::string& fault) {
    WriteRefusal(m_Folder, file.RelativePath, fault);
    file.State = IndexedFile::EState::Refused;
  }

  std::string m_Folder;
  std::filesystem::path m_Root;
  std::vector<IndexedFile> m_Files;
};

// The indexes of the mounts whose files may still be read, for ReadAll; each is owned by its makers, so
// emptying the store (Engine::Reset) ends them and no reset is needed here.
std::vector<std::weak_ptr<MountIndex>>& LiveIndexes() {
  static std::vector<std::weak_ptr<MountIndex>> s_Indexes;
  std::erase_if(s_Indexes, [](const std::weak_ptr<MountIndex>& index) { return index.expired(); });
  return s_Indexes;
}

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
    m_Index = std::make_shared<MountIndex>(m_Folder, m_Root);
    Collect(m_Folder, "", 1);
    Register();
    return m_Report;
  }

 private:
  // One pass of each folder: the types come with the listing, so only links cost a look-up.
  void Collect(const std::string& folder, const std::string& relative, int depth) {
    using EType = Files::FolderEntry::EType;
    std::vector<Files::FolderEntry> entries;
    try {
      entries = Files::ListEntries(folder);
    } catch (const Files::IOError& error) {
      Refuse(relative.empty() ? std::string(".") : relative,
             std::string("the folder cannot be listed: ") + error.what());
      return;
    }
    std::vector<const std::string*> folders;
    for (const Files::FolderEntry& entry : entries) {
      if (entry.Name.empty() || entry.Name.front() == '.') continue;
      if (entry.Type == EType::Folder) {
        folders.push_back(&entry.Name);
      } else if (entry.Type == EType::File) {
        Index(folder + "/" + entry.Name, relative + entry.Name, false);
      } else if (entry.Type == EType::Link) {
        // A link to a file is a file (inside the folder or refused); links to folders, and links that
        // lead nowhere, are left out.
        const std::string fullPath = folder + "/" + entry.Name;
        std::error_code error;
        if (std::filesystem::is_regular_file(fullPath, error)) Index(fullPath, relative + entry.Name, true);
      }
    }
    for (const std::string* name : folders) {
      if (depth >= ContentFolder::c_MaxFolderDepth) {
        Refuse(relative + *name + "/", "folders nest deeper than " +
                                           std::to_string(ContentFolder::c_MaxFolderDepth) +
                                           " levels; its files are left out");
        continue;
      }
      Collect(folder + "/" + *name, relative + *name + "/", depth + 1);
    }
  }

  // Puts the file in the index, or refuses it when what the index shows already rules it out.
  void Index(const std::string& fullPath, const std::string& relativePath, bool link) {
    if (link) {
      if (const std::optional<std::string> fault = LinkFault(m_Root, fullPath)) {
        Refuse(relativePath, *fault);
        return;
      }
    }
    const EKind kind = ContentFile::KindOf(relativePath);
    const std::string path = ContentFile::ResourcePathOf(relativePath);
    if (!Resources::IsValidPath(path)) {
      Refuse(relativePath, "its path '" + path + "' names no resource");
      return;
    }
    std::string key = kind == EKind::Scene ? ContentFile::BaseNameOf(relativePath) : path;
    const auto given = m_Given.find({kind, key});
    if (given != m_Given.end()) {
      Refuse(relativePath,
             "'" + given->second + "' already gives the " + std::string(KindName(kind)) + " '" + key + "'");
      return;
    }
    m_Given.emplace(std::make_pair(kind, key), relativePath);
    m_Index->Files().push_back({fullPath, relativePath, kind, std::move(key)});
    ++m_Report.Indexed;
  }

  // Registers a maker for each indexed file, in index order; none of them reads a file now.
  void Register() {
    const std::shared_ptr<MountIndex>& index = m_Index;
    std::vector<IndexedFile>& files = index->Files();
    if (files.empty()) return;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (files[i].Kind == EKind::Scene)
        SceneRegistry::RegisterOnLoad(files[i].Key, [index, i] { return index->MakeScene(i); });
      else
        Resources::RegisterOnLoad(files[i].Key, [index, i] { return index->MakeResource(i); });
    }
    LiveIndexes().push_back(index);
  }

  void Refuse(const std::string& relativePath, const std::string& fault) {
    WriteRefusal(m_Folder, relativePath, fault);
    ++m_Report.Refused;
  }

  std::string m_Folder;
  std::filesystem::path m_Root;  // the folder with every link resolved: where a file link may lead
  std::shared_ptr<MountIndex> m_Index;
  ContentFolder::MountReport m_Report;
  // What the files indexed so far give: (kind, path or scene name) to the file.
  std::map<std::pair<EKind, std::string>, std::string> m_Given;
};

}  // namespace

ContentFolder::MountReport ContentFolder::Mount(const std::string& folder) {
  return Mounter(folder).Run();
}

ContentFolder::ReadReport ContentFolder::ReadAll() {
  using EState = IndexedFile::EState;
  // Held for the call, so that the files read stay countable once their makers are done.
  std::vector<std::shared_ptr<MountIndex>> indexes;
  for (const std::weak_ptr<MountIndex>& live : LiveIndexes())
    if (std::shared_ptr<MountIndex> index = live.lock()) indexes.push_back(std::move(index));
  std::vector<std::pair<MountIndex*, std::size_t>> unread;
  for (const std::shared_ptr<MountIndex>& index : indexes)
    for (std::size_t i = 0; i < index->Files().size(); ++i)
      if (index->Files()[i].State == EState::Unread) unread.emplace_back(index.get(), i);
  // Each file through its own first load, so it is registered as that load would register it.
  for (const auto& [index, i] : unread) {
    const IndexedFile& file = index->Files()[i];
    if (file.State != EState::Unread) continue;  // read with another file of its path
    if (file.Kind == EKind::Scene)
      SceneRegistry::Prepare(file.Key);
    else
      Resources::LoadAll(file.Key);
  }
  ReadReport report;
  for (const auto& [index, i] : unread) {
    const EState state = index->Files()[i].State;
    if (state == EState::Taken) ++report.Read;
    if (state == EState::Refused) ++report.Refused;
  }
  return report;
}

}  // namespace Platform
