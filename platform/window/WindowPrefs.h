#pragma once
// WindowPrefs: the windowed backend's stored preferences, a file of the persistent folder read at start
// and written whole, crash-safe (Files::WriteAllBytes), at every change.
//
// Invariants: the file is a JSON object: "version" 1 and "prefs", an object of each key's integer or
// string (docs/formats/window-prefs.md). What is held in memory is what was last written, whether or
// not the file could be.
// Ownership: values are copies. Main thread only.
// Failures: a missing file is no preferences; a damaged or unreadable one is an error line and no
// preferences, a damaged one first copied beside itself with the suffix ".bak" (the next write replaces
// the file); a failed write is an error line.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/Prefs.h"

namespace Platform::Window {

class WindowPrefs {
 public:
  using Values = std::map<std::string, PrefValue, std::less<>>;
  static constexpr std::string_view c_FileName = "Preferences.json";

  // Reads the file at `path`, replacing what is held; an empty path holds preferences in memory only.
  void Load(std::string path);
  const std::string& Path() const noexcept { return m_Path; }

  std::optional<PrefValue> Read(std::string_view key) const;
  void Write(std::string_view key, PrefValue value);
  const Values& All() const noexcept { return m_Values; }

  // The stored form of `values`, and back; nullopt when the text is not one.
  static std::string Encode(const Values& values);
  static std::optional<Values> Decode(std::string_view text);

 private:
  void Save() const;

  std::string m_Path;
  Values m_Values;
};

}  // namespace Platform::Window
