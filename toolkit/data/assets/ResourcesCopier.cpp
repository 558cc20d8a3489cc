/*
 * Turns a list of file names held in a text resource into files on disk. CopyFiles gets the lines
 * from LoadDescriptor and passes them one by one to CopyFile, which drops the extension to find
 * the resource, keeps it to name the target, and writes through IO. The two base folders sit in
 * one shared CopierState that is read again for each file, so both setters belong before the first
 * copy.
 */
#include "toolkit/data/assets/ResourcesCopier.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/value/StrExtensions.h"
#include "toolkit/data/io/IO.h"

namespace RQTools {

namespace {

struct CopierState {
  std::string resourcesBaseDirectory;
  std::string outputBaseDirectory;
};

CopierState& State() {
  return ClassState<CopierState, &ResourcesCopier::ResetState>();
}

// The text resource of a listed file, or null. A file name that would leave the output folder names
// no resource, so it is never loaded, let alone written.
std::shared_ptr<const Platform::TextAsset> LoadListed(std::string_view file, const std::string& resPath) {
  if (!Platform::Resources::IsValidPath(file)) return nullptr;
  return Platform::Resources::Load<Platform::TextAsset>(resPath);
}

}  // namespace

bool ResourcesCopier::CopyFiles(std::string_view descPath, bool overwrite) {
  const std::optional<std::vector<std::string>> lines = LoadDescriptor(descPath);
  if (!lines) return false;
  // The descriptor is written last, so when a listed file's write raises, the descriptor has not
  // been copied either.
  CopyFiles(*lines, overwrite);
  CopyFile(descPath, overwrite);
  return true;
}

void ResourcesCopier::CopyFiles(std::span<const std::string> sourceFiles, bool overwrite) {
  for (const std::string& file : sourceFiles)
    CopyFile(file, overwrite);
}

// With the folders "res/" and "out/", "sub/a.txt" loads "res/sub/a" and is written to
// "out/sub/a.txt".
void ResourcesCopier::CopyFile(std::string_view sourceFile, bool overwrite) {
  const std::string resPath = ResourcesBaseDirectory() + RemoveExtension(sourceFile);
  const std::shared_ptr<const Platform::TextAsset> resource = LoadListed(sourceFile, resPath);
  if (!EngineExtensions::IsValid(resource, resPath)) return;
  const std::string file(sourceFile);
  const std::string target = OutputBaseDirectory() + file;
  // Tested after the resource, so a missing resource is reported even when its target already
  // exists.
  if (!overwrite && IO::FileExists(target)) return;
  // SaveFile is given only the base folder to create, so the "sub" of "sub/a.txt" has to be made
  // here first.
  IO::CreateDirectory(target);
  IO::SaveFile(OutputBaseDirectory(), file, resource->Bytes());
}

std::optional<std::vector<std::string>> ResourcesCopier::LoadDescriptor(std::string_view descPath) {
  const std::string resPath = ResourcesBaseDirectory() + RemoveExtension(descPath);
  const auto descriptor = Platform::Resources::Load<Platform::TextAsset>(resPath);
  if (!EngineExtensions::IsValid(descriptor, "ResourcesCopier.LoadDescriptor() - " +
                                                 ResourcesBaseDirectory() + std::string(descPath)))
    return std::nullopt;
  std::vector<std::string> lines;
  const std::string_view text = descriptor->Text();
  std::size_t start = 0;
  while (true) {
    // "a\nb\n" gives "a", "b" and a last empty line, and an empty text gives one empty line.
    // CopyFile then reports such an empty line and moves on.
    const std::size_t feed = text.find('\n', start);
    lines.emplace_back(StrExtensions::TrimWhiteSpace(
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start)));
    if (feed == std::string_view::npos) return lines;
    start = feed + 1;
  }
}

std::string ResourcesCopier::RemoveExtension(std::string_view str) {
  const std::size_t dot = str.rfind('.');
  if (dot == std::string_view::npos) return std::string(str);
  // The dot must belong to the file name: "v1.2/a" has its last dot at 2 and its last slash at 4,
  // so it stays whole, while "sub/a.b.txt" becomes "sub/a.b".
  const std::size_t slash = str.rfind('/');
  if (slash != std::string_view::npos && dot < slash) return std::string(str);
  return std::string(str.substr(0, dot));
}

void ResourcesCopier::EnsureBaseDirectory(std::string& str) {
  std::replace(str.begin(), str.end(), '\\', '/');
  // The callers append file names directly to the folder, so the closing slash is what separates
  // the two: "out\data" becomes "out/data/".
  if (str.empty() || str.back() != '/') str += '/';
}

const std::string& ResourcesCopier::ResourcesBaseDirectory() {
  return State().resourcesBaseDirectory;
}

void ResourcesCopier::SetResourcesBaseDirectory(std::string value) {
  EnsureBaseDirectory(value);
  State().resourcesBaseDirectory = std::move(value);
}

const std::string& ResourcesCopier::OutputBaseDirectory() {
  return State().outputBaseDirectory;
}

void ResourcesCopier::SetOutputBaseDirectory(std::string value) {
  EnsureBaseDirectory(value);
  State().outputBaseDirectory = std::move(value);
}

void ResourcesCopier::ResetState() {
  State() = CopierState{};
}

}  // namespace RQTools
