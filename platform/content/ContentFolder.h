#pragma once
// ContentFolder: mounts a folder of content files as resources and scenes.
//
// Mount reads every file under the folder once, at the call, and registers what each holds:
// - "<path>.template.json": a Prefab at <path> that builds the described tree (ContentTree.h);
// - "<name>.scene.json" (in any sub-folder): the scene <name> in SceneRegistry, built from memory at
//   each load;
// - "<path>.asset.json": the data asset that the reader of its type makes (DataAssetReaders.h);
// - any other file: a TextAsset at <path> holding its bytes.
// <path> is the file's path under the folder, "/" between folders, up to the first "." of the file
// name. Afterwards loads and scene builds never read a file.
//
// Invariants:
// - Files are taken in a fixed order, whatever the file system keeps: a folder's files sorted by
//   name, then its sub-folders sorted by name, each in the same way.
// - A file that cannot be taken is refused with one error line that names it and its first fault
//   ("Content folder '<folder>': '<file>' is refused: <fault>"); the other files load. Refused are:
//   files that do not read as their kind; a file whose path names no resource (a backslash in a
//   name, Resources::IsValidPath); a second file for a path and kind, or for a scene name, that an
//   earlier file of the same mount already gives.
// - Hidden entries (names starting with ".") are skipped, as are links to folders (no loops), and
//   folders deeper than c_MaxFolderDepth.
// - A later mount, or a registration in code, at the same path and type replaces what is there.
// - A missing folder gives one error line and registers nothing.
// Main thread only.

#include <string>

namespace Platform {

class ContentFolder {
 public:
  static constexpr int c_MaxFolderDepth = 32;

  struct MountReport {
    int Loaded = 0;   // files registered
    int Refused = 0;  // files refused with an error line
  };

  static MountReport Mount(const std::string& folder);
};

}  // namespace Platform
