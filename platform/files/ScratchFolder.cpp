/*
 * Makes a uniquely named root folder on first use, hands out sub-folders of it, and removes the
 * whole tree again; the root's path is the only state, and empty means none exists.
 */
#include "platform/files/ScratchFolder.h"

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <system_error>

namespace Platform {

namespace {

constexpr std::string_view c_Pattern = "BrightQuarter-XXXXXX";

}  // namespace

std::string ScratchFolder::Sub(std::string_view name) {
  std::error_code error;
  if (m_Root.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path(error) / c_Pattern).string();
    if (error) pattern = "/tmp/" + std::string(c_Pattern);
    // mkdtemp fills in the six X in place. The root is stored only after success, so a failed
    // attempt is repeated by the next call.
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    m_Root = pattern;
  }
  const std::filesystem::path folder = std::filesystem::path(m_Root) / name;
  std::filesystem::create_directories(folder, error);
  return error ? std::string() : folder.string();
}

void ScratchFolder::Remove() noexcept {
  if (m_Root.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(m_Root, error);
  // Forgotten even when the removal failed, so the next Sub starts a new root.
  m_Root.clear();
}

std::string ScratchFolder::ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : executable.parent_path().string();
}

}  // namespace Platform
