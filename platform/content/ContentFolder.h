#pragma once
// ContentFolder: mounts a folder of content files as resources and scenes, each file read when it is used.
//
// Mount indexes the folder's files without reading one and registers each to be made at its first load
// (Resources::RegisterOnLoad, SceneRegistry::RegisterOnLoad): a template as a Prefab at its resource path
// (ContentFile::ResourcePathOf), a data asset as its type's reader makes it, a PNG as a Texture2D, any
// other file as a TextAsset of its bytes, a scene under its base name, built from memory at each load.
// Invariants: files are indexed in a fixed order, whatever the file system keeps: a folder's files sorted
// by name, then its sub-folders, each alike. Hidden entries (names starting with "."), links to folders
// and folders deeper than c_MaxFolderDepth are skipped. A later mount, or a registration in code, at the
// same path and type replaces what is there. No file is read twice. Main thread only.
// Failures: a refused file gives one error line naming it and its first fault, and the rest stay: at the
// mount what the index shows, at the first load a file that does not read. A missing folder: one line.

#include <string>

namespace Platform {

class ContentFolder {
 public:
  // The folders a file may lie in, the mounted folder the first: a file 32 folders deep is mounted, the
  // files of a folder below that are refused with one line for the folder.
  static constexpr int c_MaxFolderDepth = 32;

  struct MountReport {
    int Indexed = 0;  // files registered, each to be read at its first load
    int Refused = 0;  // files (or folders) refused at the mount with an error line
  };

  // Refused at the mount are: a file whose path names no resource (a backslash in a name:
  // Resources::IsValidPath), a link to a file outside the mounted folder (a link is followed only while
  // its target, every link resolved, lies inside), a second file for a path and kind, or for a scene
  // name, that an earlier file of the same mount gives, and the folders too deep. At its first load, a
  // file that does not read as its kind, or cannot be read, or has become a link out of the folder.
  static MountReport Mount(const std::string& folder);

  struct ReadReport {
    int Read = 0;     // files read by the call and registered
    int Refused = 0;  // files read by the call and refused with an error line
  };

  // Reads now, as their first loads would, every file of the mounts since the store was last emptied
  // that no load has read yet, in index order (a tool or a test that checks a whole folder). A file
  // whose place was unregistered or replaced before it was read is not read.
  static ReadReport ReadAll();
};

}  // namespace Platform
