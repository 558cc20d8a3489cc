#pragma once
// ScratchFolder: a fresh folder of the backend's own under the system's temporary folder, holding the
// sub-folders a backend gives when the program names none (the persistent and cache folders), and the
// folder of the running executable (the default data folder).
//
// Invariants: the root is made at the first Sub call, with a unique name ("BrightQuarter-" and six
// random characters), and removed whole by Remove or the destructor; a later Sub makes a new one.
// Ownership: owns the root it made; not copyable. Main thread only.
// Failures: none raised; a folder that cannot be made gives an empty path, as the backends report it.

#include <string>
#include <string_view>

namespace Platform {

class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder() { Remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The sub-folder `name` of the root, made when missing; empty when it cannot be made.
  std::string Sub(std::string_view name);
  // Removes the root with everything in it; nothing when none was made.
  void Remove() noexcept;

  // The folder of the running executable; empty when it cannot be read.
  static std::string ExecutableFolder();

 private:
  std::string m_Root;  // made by us, so ours to remove
};

}  // namespace Platform
