#pragma once
// ContentFolder: mounts a folder of content files as resources and scenes.
//
// Mount reads every file under the folder once, at the call, and registers what each holds: a template
// as a Prefab at its resource path (ContentFile::ResourcePathOf) building the tree it describes, a scene
// in SceneRegistry under its base name (built from memory at each load), a data asset as its type's
// reader makes it, any other file as a TextAsset of its bytes. Later loads and builds never read a file.
// Invariants: files are taken in a fixed order, whatever the file system keeps: a folder's files sorted
// by name, then its sub-folders sorted by name, each in the same way. Hidden entries (names starting with
// "."), links to folders and folders deeper than c_MaxFolderDepth are skipped. A later mount, or a
// registration in code, at the same path and type replaces what is there. Main thread only.
// Failures: a file that cannot be taken is refused with one error line naming it and its first fault,
// and the other files load; a missing folder gives one error line and registers nothing.

#include <string>

namespace Platform {

class ContentFolder {
 public:
  // The folders a file may lie in, the mounted folder the first: a file 32 folders deep is mounted, the
  // files of a folder below that are refused with one line for the folder.
  static constexpr int c_MaxFolderDepth = 32;

  struct MountReport {
    int Loaded = 0;   // files registered
    int Refused = 0;  // files refused with an error line
  };

  // Refused are: a file that does not read as its kind, one whose path names no resource (a backslash in
  // a name: Resources::IsValidPath), a link to a file outside the mounted folder (a link is followed
  // only while its target, every link resolved, lies inside), and a second file for a path and kind, or
  // for a scene name, that an earlier file of the same mount already gives.
  static MountReport Mount(const std::string& folder);
};

}  // namespace Platform
