/*
 * Puts a platform check in front of the file calls of Platform::Files and builds the paths they
 * take. Most methods test IsWeb or IsGuarded first and return early with an empty result. The
 * SaveFile overloads turn their content into bytes and meet in the one that takes bytes and a seek
 * origin, which does the writing; the text loads likewise read bytes and decode them afterwards.
 * No state is kept between calls, so they need no set order.
 */
#include "toolkit/data/io/IO.h"

#include <filesystem>

#include "platform/device/Application.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {
namespace {

namespace fs = std::filesystem;
using Platform::ERuntimePlatform;

ERuntimePlatform CurrentPlatform() {
  return Platform::Application::Platform();
}

bool IsWeb() {
  return CurrentPlatform() == ERuntimePlatform::WebPlayer;
}

// The wider of the two tests: methods that ask only IsWeb still reach Platform::Files on the
// consoles.
bool IsGuarded() {
  switch (CurrentPlatform()) {
    case ERuntimePlatform::WebPlayer:
    case ERuntimePlatform::PS4:
    case ERuntimePlatform::XboxOne:
    case ERuntimePlatform::Switch:
      return true;
    default:
      return false;
  }
}

// A view over the text's own memory, not a copy, so the text must outlive the span.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

std::string IO::Join(const std::string& path, const std::string& name) {
  // A name that starts with "/" is already a full path and replaces `path`. Otherwise exactly one
  // slash is added when needed: "a" and "a/" joined with "b" both give "a/b".
  if (path.empty() || (!name.empty() && name.front() == '/')) return name;
  if (path.back() == '/') return path + name;
  return path + '/' + name;
}

std::optional<std::vector<std::string>> IO::PathsCreatingFolder(const std::string& path,
                                                                const std::string& searchPattern) {
  if (!Platform::Files::DirectoryExists(path)) {
    Platform::Files::CreateDirectories(path);
    // No list means the folder was missing; an existing folder without a match gives an empty list
    // instead.
    return std::nullopt;
  }
  std::vector<std::string> paths;
  for (const std::string& name : Platform::Files::ListFiles(path, searchPattern))
    paths.push_back(Join(path, name));
  return paths;
}

std::string IO::DataPath() {
  return Platform::Application::PersistentDataPath();
}

bool IO::FileExists(const std::string& path) {
  if (IsWeb()) return false;
  return Platform::Files::FileExists(path);
}

void IO::CreateDirectory(const std::string& path) {
  if (IsGuarded()) return;
  std::error_code ec;
  // A relative path is made absolute first, so that even a bare "c.txt" has a parent folder, the
  // current one. The error code form keeps filesystem exceptions out, and a failure is raised as
  // the IOError that callers already handle.
  const fs::path full = fs::absolute(path, ec);
  if (ec) throw Platform::Files::IOError("cannot resolve '" + path + "': " + ec.message());
  const std::string folder = full.parent_path().string();
  if (!Platform::Files::DirectoryExists(folder)) Platform::Files::CreateDirectories(folder);
}

void IO::LoadFile(const std::string& path, std::optional<Bytes>& content) {
  // Cleared before anything can return or raise, so a caller never finds the bytes of an earlier
  // load here.
  content.reset();
  if (IsGuarded()) return;
  content = Platform::Files::ReadAllBytes(path);
}

void IO::LoadFile(const std::string& path, std::string& content) {
  std::optional<Bytes> bytes;
  // When the read raises, `content` still holds its old text, since it is assigned only
  // afterwards.
  LoadFile(path, bytes);
  content = bytes ? FromAsciiBytes(*bytes) : std::string();
}

void IO::LoadAllFiles(const std::string& path, const std::string& searchPattern,
                      std::optional<std::vector<std::string>>& content,
                      std::optional<std::vector<std::string>>& filespaths) {
  content.reset();
  filespaths = PathsCreatingFolder(path, searchPattern);
  // With no match, `filespaths` is an empty list while `content` stays nullopt; only a missing
  // folder leaves both nullopt.
  if (!filespaths || filespaths->empty()) return;
  std::vector<std::string> texts;
  texts.reserve(filespaths->size());
  for (const std::string& file : *filespaths)
    texts.push_back(FromAsciiBytes(Platform::Files::ReadAllBytes(file)));
  // Handed over only once every file has been read. If one read raises, `content` is nullopt
  // although `filespaths` is already filled.
  content = std::move(texts);
}

void IO::LoadAllFiles(const std::string& path, const std::string& searchPattern,
                      std::optional<std::vector<std::string>>& content) {
  std::optional<std::vector<std::string>> filespaths;
  LoadAllFiles(path, searchPattern, content, filespaths);
}

void IO::LoadAllFiles(const std::string& path, const std::string& searchPattern,
                      std::optional<std::vector<Bytes>>& contents) {
  contents.reset();
  if (IsGuarded()) return;
  // Lists directly instead of through PathsCreatingFolder, so this overload does not create a
  // missing folder.
  const std::vector<std::string> names = Platform::Files::ListFiles(path, searchPattern);
  if (names.empty()) return;
  std::vector<Bytes> all;
  all.reserve(names.size());
  for (const std::string& name : names)
    all.push_back(Platform::Files::ReadAllBytes(Join(path, name)));
  contents = std::move(all);
}

void IO::GetFilePathes(const std::string& path, const std::string& searchPattern,
                       std::optional<std::vector<std::string>>& filespaths) {
  filespaths.reset();
  if (IsWeb()) return;
  filespaths = PathsCreatingFolder(path, searchPattern);
}

void IO::SaveFile(const std::string& path, const std::string& fileName,
                  std::span<const std::uint8_t> content) {
  // Returning here keeps the web silent; the base write below would raise there.
  if (IsGuarded()) return;
  SaveFile(path, fileName, content, ESeekOrigin::Begin);
}

void IO::SaveFile(const std::string& path, const std::string& fileName, std::string_view content) {
  if (IsWeb()) return;
  // The temporary byte vector lives until the call ends, which is long enough for the span over
  // it. The web has returned above, and the consoles are left to the base write.
  SaveFile(path, fileName, std::span<const std::uint8_t>(ToAsciiBytes(content)), ESeekOrigin::Begin);
}

void IO::SaveFile(const std::string& path, const std::string& fileName, std::string_view content,
                  ESeekOrigin seek) {
  // Text at this interface is UTF-8 already; it is written as it is.
  SaveFile(path, fileName, AsBytes(content), seek);
}

void IO::SaveFile(const std::string& path, const std::string& fileName, std::span<const std::uint8_t> content,
                  ESeekOrigin /*seek*/) {
  switch (CurrentPlatform()) {
    case ERuntimePlatform::WebPlayer:
      // DisplayWarning raises and never returns, so control does not run on into the console
      // cases.
      DisplayWarning();
    case ERuntimePlatform::PS4:
    case ERuntimePlatform::XboxOne:
    case ERuntimePlatform::Switch:
      return;
    default:
      break;
  }
  // Creates `path` alone. A caller whose `fileName` has folders in it makes them beforehand with
  // CreateDirectory, as ResourcesCopier::CopyFile does.
  Platform::Files::CreateDirectories(path);
  // The whole file is replaced, so the content starts at 0 whatever the origin.
  Platform::Files::WriteAllBytes(Join(path, fileName), content);
}

void IO::DeleteFile(const std::string& path) {
  if (IsGuarded()) return;
  Platform::Files::DeleteFile(path);
}

void IO::RemoveStaleTemporaries(const std::string& path) noexcept {
  if (IsGuarded()) return;
  Platform::Files::RemoveStaleTemporaries(path);
}

bool IO::RenameFile(const std::string& sourceFileName, const std::string& destFileName) {
  if (IsGuarded() || !Platform::Files::FileExists(sourceFileName)) return false;
  // A file renamed onto itself stays (copying then deleting would lose it).
  std::error_code ec;
  // Compares the files themselves, not their spelling, so "a.txt" and "./a.txt" count as one. When
  // the destination does not exist yet the answer is false, and the error code is ignored so that
  // the copy goes ahead.
  if (fs::equivalent(sourceFileName, destFileName, ec)) return true;
  // The source is removed only after the copy succeeded. If the copy raises, the source is still
  // in place; if the removal raises, both files exist.
  Platform::Files::CopyFile(sourceFileName, destFileName);
  Platform::Files::DeleteFile(sourceFileName);
  return true;
}

void IO::CopyDirectory(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs) {
  if (IsWeb()) return;
  // The destination is passed twice: `dest` moves down with each level, while `destRoot` stays
  // fixed for the test that ends the recursion.
  CopyTree(sourceDirName, destDirName, copySubDirs, destDirName);
}

void IO::CopyTree(const std::string& source, const std::string& dest, bool copySubDirs,
                  const std::string& destRoot) {
  if (!Platform::Files::DirectoryExists(source))
    throw Platform::Files::DirectoryNotFoundError("Source directory does not exist or could not be found: " +
                                                  source);
  // Listed before the destination is made, and the destination itself is never copied into
  // itself, so copying a folder into one of its own sub-folders ends.
  const std::vector<std::string> files = Platform::Files::ListFiles(source);
  const std::vector<std::string> folders =
      copySubDirs ? Platform::Files::ListDirectories(source) : std::vector<std::string>();
  Platform::Files::CreateDirectories(dest);
  for (const std::string& name : files)
    Platform::Files::CopyFile(Join(source, name), Join(dest, name));
  for (const std::string& name : folders) {
    const std::string folder = Join(source, name);
    std::error_code ec;
    // Copying "a" into "a/b/c" goes down into "a/b" with "a/b/c/b" as its `dest`, and there finds
    // "c". Only the comparison with `destRoot` recognises "c" as the destination and leaves it
    // out. The first call has created that folder by then, so there is something to compare with.
    if (fs::equivalent(folder, destRoot, ec)) continue;
    // The loop has entries only when sub-folders were asked for, hence the plain true.
    CopyTree(folder, Join(dest, name), true, destRoot);
  }
}

void IO::CopyFile(const std::string& sourceFileName, const std::string& destDirName) {
  if (IsWeb()) return;
  // Checked before the folder is created, so a missing source leaves no empty destination behind.
  if (!Platform::Files::FileExists(sourceFileName))
    throw Platform::Files::DirectoryNotFoundError("Source file does not exist or could not be found: " +
                                                  sourceFileName);
  Platform::Files::CreateDirectories(destDirName);
  // Only the last part of the source path is kept: "a/b.txt" copied into "out" becomes
  // "out/b.txt".
  Platform::Files::CopyFile(sourceFileName, Join(destDirName, fs::path(sourceFileName).filename().string()));
}

void IO::DisplayWarning() {
  throw Platform::Files::IOError(std::string(c_WebWarning));
}

}  // namespace RQTools
