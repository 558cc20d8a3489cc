/*
 * Stores and reads typed preferences through the installed backend, falling back to the caller's
 * default when a key has no value of the wanted kind.
 */
#include "platform/device/Prefs.h"

#include "platform/device/Backend.h"

namespace Platform {

int Prefs::GetInt(std::string_view key, int defaultValue) {
  const std::optional<PrefValue> stored = Backend::Current().ReadPref(key);
  if (!stored.has_value()) return defaultValue;
  // get_if gives null for a stored string, where std::get would throw.
  const int* value = std::get_if<int>(&*stored);
  return value != nullptr ? *value : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
  Backend::Current().WritePref(key, PrefValue(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<PrefValue> stored = Backend::Current().ReadPref(key);
  if (!stored.has_value()) return std::string(defaultValue);
  std::string* value = std::get_if<std::string>(&*stored);
  // `stored` is left non-const so that its text can be moved out instead of copied.
  return value != nullptr ? std::move(*value) : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Backend::Current().WritePref(key, PrefValue(std::string(value)));
}

bool Prefs::HasKey(std::string_view key) {
  return Backend::Current().ReadPref(key).has_value();
}

}  // namespace Platform
