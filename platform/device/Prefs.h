#pragma once
// Prefs: the device's stored preferences, small values kept by key across runs (the screenshot counter,
// editor tools' settings).
//
// Invariants: a key holds one integer or one string; any text is a key, the empty one included, compared
// exactly. Setting a key replaces what it held, of either kind. Every operation goes to the installed
// backend (Backend.h) on each call, so nothing is cached here: the headless backend keeps the values in
// memory, where tests read and set them (a value set before the program's objects boot stands for one
// stored by an earlier run), and Headless::Reset empties them. The null backend keeps nothing.
// Ownership: values are copies. Main thread only.
// Failures: none are reported. A key that is missing, or that holds the other kind of value, reads as the
// caller's default; HasKey tells them apart.

#include <string>
#include <string_view>
#include <variant>

namespace Platform {

// What a preference key holds.
using PrefValue = std::variant<int, std::string>;

class Prefs {
 public:
  Prefs() = delete;

  // The integer under `key`, or `defaultValue` when the key is missing or holds a string.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);

  // The string under `key`, or `defaultValue` when the key is missing or holds an integer.
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);

  // The key holds a value of either kind.
  static bool HasKey(std::string_view key);
};

}  // namespace Platform
