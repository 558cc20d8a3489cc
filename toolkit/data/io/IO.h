#pragma once
// IO: the toolkit's thin layer over the platform's files and folders, with the platform guard.
// Invariants: the guarded platforms are the web player (WebPlayer) and the consoles PS4, XboxOne and
// Switch; there an operation does nothing or gives its fixed answer, as each says below. Every
// write, copies included, is a whole-file write through Platform::Files: a temporary file in the
// same folder, flushed and renamed over the target, so no reader ever sees a torn file. Text is
// ASCII (a character outside ASCII is written as '?', a byte above 127 reads as '?'), except SaveFile
// with a seek origin, which writes UTF-8. Paths are joined with '/'; listings are sorted by name.
// Ownership: stateless; results are the caller's own (each out-parameter is replaced), and every
// operation blocks until its file work is done.
// Failures: nothing logs. Platform errors (Platform::Files::IOError and its FileNotFoundError and
// DirectoryNotFoundError) reach the caller; a failed write leaves the old file as it was.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/Files.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools {

// Where a write starts. The file is always replaced whole, so every origin gives the same file.
RQ_ENUM(RQTools, ESeekOrigin, int, Begin, Current, End)

class IO {
  RQ_TYPE_NAME(RQTools, IO)

 public:
  using Bytes = std::vector<std::uint8_t>;

  // The message of DisplayWarning's error.
  static constexpr std::string_view c_WebWarning = "System.IO is forbidden in webplayer application";

  // The platform's persistent data folder.
  static std::string DataPath();

  // --- Tests and folders --------------------------------------------------------------------------

  // False on the web; else whether a regular file is there.
  static bool FileExists(const std::string& path);
  // Creates the folder that holds `path` (the folder part of its full path: "a/b/c.txt" makes
  // a/b, "a/b" makes a) when it is missing; nothing on the guarded platforms.
  static void CreateDirectory(const std::string& path);

  // --- Reading ------------------------------------------------------------------------------------

  // The whole file; nullopt on the guarded platforms. A missing file raises FileNotFoundError.
  static void LoadFile(const std::string& path, std::optional<Bytes>& content);
  // The same bytes as ASCII text; the empty text when there are none (guarded platforms).
  static void LoadFile(const std::string& path, std::string& content);

  // Patterns are file-name wildcards with "*" and "?". The folder's files matching `searchPattern`
  // and their ASCII texts, in the same order; `content` is nullopt when no file matches. A missing
  // folder is created and both are nullopt. Guarded nowhere, not even on the web.
  static void LoadAllFiles(const std::string& path, const std::string& searchPattern,
                           std::optional<std::vector<std::string>>& content,
                           std::optional<std::vector<std::string>>& filespaths);
  static void LoadAllFiles(const std::string& path, const std::string& searchPattern,
                           std::optional<std::vector<std::string>>& content);
  // The bytes of every matching file in listing order; nullopt on the guarded platforms or when no
  // file matches. A missing folder raises DirectoryNotFoundError.
  static void LoadAllFiles(const std::string& path, const std::string& searchPattern,
                           std::optional<std::vector<Bytes>>& contents);
  // The matching files' paths ("<path>/<name>"); nullopt on the web, and nullopt with the folder
  // created when it is missing.
  static void GetFilePathes(const std::string& path, const std::string& searchPattern,
                            std::optional<std::vector<std::string>>& filespaths);

  // --- Writing ------------------------------------------------------------------------------------

  // The bytes as the whole file <path>/<fileName>; nothing on the guarded platforms.
  static void SaveFile(const std::string& path, const std::string& fileName,
                       std::span<const std::uint8_t> content);
  // The text's ASCII bytes through the base write; nothing on the web (or, through the base write,
  // on the consoles).
  static void SaveFile(const std::string& path, const std::string& fileName, std::string_view content);
  // The text's UTF-8 bytes through the base write (which raises on the web).
  static void SaveFile(const std::string& path, const std::string& fileName, std::string_view content,
                       ESeekOrigin seek);
  // The base write: nothing on PS4, XboxOne and Switch; DisplayWarning on the web; else creates the
  // folder `path` when missing and replaces <path>/<fileName> with exactly `content`.
  static void SaveFile(const std::string& path, const std::string& fileName,
                       std::span<const std::uint8_t> content, ESeekOrigin seek);

  // --- Changing files and folders -----------------------------------------------------------------

  // Removes the file when it exists; nothing on the guarded platforms.
  static void DeleteFile(const std::string& path);
  // Removes the temporary files that killed writes of `path` left beside it
  // (Platform::Files::RemoveStaleTemporaries); nothing on the guarded platforms. Never raises.
  static void RemoveStaleTemporaries(const std::string& path) noexcept;
  // False on the guarded platforms or when the source is missing; else copies the source onto the
  // destination (replacing it) and removes the source; true.
  static bool RenameFile(const std::string& sourceFileName, const std::string& destFileName);
  // Nothing on the web. A missing source raises DirectoryNotFoundError, naming it. Else creates the
  // destination when missing and copies every file into it under its own name, replacing; with
  // copySubDirs the same for every sub-folder into the destination's sub-folder of the same name. A
  // destination inside the source is not copied into itself.
  static void CopyDirectory(const std::string& sourceDirName, const std::string& destDirName,
                            bool copySubDirs);
  // Nothing on the web. When the source file exists, copies it into `destDirName` (created when
  // missing) under its own name, replacing; else raises DirectoryNotFoundError, naming it.
  static void CopyFile(const std::string& sourceFileName, const std::string& destDirName);

  // Raises Platform::Files::IOError with c_WebWarning.
  [[noreturn]] static void DisplayWarning();

 private:
  static std::string Join(const std::string& path, const std::string& name);
  // The paths of the files of `path` matching `searchPattern`; a missing folder is created and
  // gives no list at all.
  static std::optional<std::vector<std::string>> PathsCreatingFolder(const std::string& path,
                                                                     const std::string& searchPattern);
  static void CopyTree(const std::string& source, const std::string& dest, bool copySubDirs,
                       const std::string& destRoot);
};

}  // namespace RQTools
