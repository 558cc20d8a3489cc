#pragma once
// DataAssetReaders: the registry of data-asset readers, by type name.
//
// A content file ending in ".asset.json" names a type and gives fields (ContentFile.h); the reader
// registered under that type name turns the fields into the resource that the file's path then holds.
// A higher layer registers its readers at start-up, before the content folder is mounted (the sheet
// data registers one for its asset); a reader is looked up when its file is read, at the file's first
// load. The platform never includes their headers.
// Invariants: one reader per name; registering a name again replaces it. Engine::Reset (so
// Headless::Reset) empties the registry and puts back the platform's own readers ("Platform.UI.Sprite",
// "Platform.AudioClip", "Platform.Material"). Main thread only.
// Failures: an empty name or an empty reader is refused with an error line; Read logs nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/resources/Resources.h"

namespace Platform {

class DataAssetReaders {
 public:
  // Makes the asset from the file's fields, in the file's order; may throw to refuse them.
  using Reader = std::function<std::shared_ptr<Resource>(const FieldValues& fields)>;

  static void Register(std::string typeName, Reader reader);
  static void Unregister(std::string_view typeName);
  static bool IsRegistered(std::string_view typeName);
  static std::vector<std::string> Names();  // sorted
  static void Clear();

  // The reader's resource, or none with `fault` saying why: no reader under the name, the reader threw
  // (its message) or gave nothing. Nothing is logged here: the caller names the file.
  static std::shared_ptr<Resource> Read(std::string_view typeName, const FieldValues& fields,
                                        std::string& fault);
};

}  // namespace Platform
