#pragma once
// ResourcesCopier: writes text resources out to files (static): the files a descriptor resource lists,
// one per line, from the resource store to the same relative paths under an output folder.
// Invariants: a listed file "sub/a.txt" is the text resource ResourcesBaseDirectory + "sub/a" (its
// extension removed) and is written to OutputBaseDirectory + "sub/a.txt", its folder created when
// missing. Nothing is written outside the output folder: a line that is empty, absolute (a leading
// "/"), or holds a backslash, a NUL byte or a ".." segment names no resource (Resources::IsValidPath),
// so it is reported missing and skipped; the lines after it are copied. Writes are whole-file writes (IO, Platform::Files).
// Ownership: the two folders are class-wide state ("" at start-up, registered with ClassResets).
// Main thread only; the folders are not locked.
// Failures: a missing descriptor or resource fails the validity check (a red Error line named after
// the resource path) and is skipped. A failed write raises Platform::Files::IOError to the caller and
// leaves the old file as it was.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/base/TypeName.h"

namespace RQTools {

class ResourcesCopier {
  RQ_TYPE_NAME(RQTools, ResourcesCopier)

 public:
  ResourcesCopier() = delete;

  // --- Copying ------------------------------------------------------------------------------------
  // Every file the descriptor lists, in order, then the descriptor itself; false, with nothing
  // copied, when the descriptor is missing. An existing target is kept unless `overwrite` is set.
  static bool CopyFiles(std::string_view descPath, bool overwrite);
  static void CopyFiles(std::span<const std::string> sourceFiles, bool overwrite);
  static void CopyFile(std::string_view sourceFile, bool overwrite);
  // The descriptor's lines, split at every line feed and trimmed of surrounding white space (empty
  // lines stay); nullopt, after the validity check (named after the descriptor's path), when it is
  // missing.
  static std::optional<std::vector<std::string>> LoadDescriptor(std::string_view descPath);

  // --- Paths --------------------------------------------------------------------------------------
  // The text before its last "." when that "." comes after the last "/"; else the text unchanged.
  static std::string RemoveExtension(std::string_view str);
  // Every backslash made "/", and a "/" appended unless the text ends with one ("" becomes "/").
  static void EnsureBaseDirectory(std::string& str);

  // The setters store the value through EnsureBaseDirectory, so a set folder always ends with "/".
  static const std::string& ResourcesBaseDirectory();
  static void SetResourcesBaseDirectory(std::string value);
  static const std::string& OutputBaseDirectory();
  static void SetOutputBaseDirectory(std::string value);

  // Both folders back to "" (tests).
  static void ResetState();
};

}  // namespace RQTools
