#pragma once
// Files: whole-file reads and crash-safe whole-file writes.
//
// A write goes to a temporary file in the target's folder, is flushed to disk and renamed over the
// target, so a reader never sees a torn file and a failed write leaves the old file as it was.
// Failures raise std::runtime_error with the path and the reason.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform::Files {

// Writes `bytes` as the whole content of `path`, creating missing parent folders.
void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteAllText(const std::string& path, const std::string& text);

// Reads the whole file; raises when it is missing or unreadable.
std::vector<std::uint8_t> ReadAllBytes(const std::string& path);

bool Exists(const std::string& path);

}  // namespace Platform::Files
