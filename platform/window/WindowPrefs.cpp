/*
 * Keeps preferences in a map and mirrors it to one JSON file. Load sets the path, without which
 * nothing is stored; Read answers from memory, while Write changes memory and then saves the whole
 * map through Encode. Decode accepts a text whole or not at all, and Load answers a refusal with
 * an empty map.
 */
#include "platform/window/WindowPrefs.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/Console.h"
#include "platform/files/Files.h"

namespace Platform::Window {

namespace {

using Json = nlohmann::json;

// Decode refuses every other number, so raising this makes files already stored count as damaged.
constexpr int c_Version = 1;

}  // namespace

std::string WindowPrefs::Encode(const Values& values) {
  Json prefs = Json::object();
  for (const auto& [key, value] : values) {
    if (std::holds_alternative<int>(value))
      prefs[key] = std::get<int>(value);
    else
      prefs[key] = std::get<std::string>(value);
  }
  // Bytes that are not UTF-8 are written as U+FFFD rather than refusing the whole file.
  return Json{{"version", c_Version}, {"prefs", std::move(prefs)}}.dump(1, ' ', false,
                                                                       Json::error_handler_t::replace) +
         "\n";
}

std::optional<WindowPrefs::Values> WindowPrefs::Decode(std::string_view text) {
  // With exceptions off, a syntax error gives a discarded value, which is no object and fails the
  // next test.
  const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
  // Exactly the two known members are accepted; an additional one refuses the text.
  if (!document.is_object() || document.size() != 2) return std::nullopt;
  const auto version = document.find("version");
  const auto prefs = document.find("prefs");
  if (version == document.end() || !version->is_number_integer() || *version != c_Version ||
      prefs == document.end() || !prefs->is_object())
    return std::nullopt;
  Values values;
  for (const auto& [key, value] : prefs->items()) {
    if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      // Tested as unsigned first, because a number above the signed 64-bit range would wrap:
      // 18446744073709551615 would read as -1 and pass the range test below.
      if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{INT32_MAX}) return std::nullopt;
      if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
      values.emplace(key, static_cast<int>(number));
    } else {
      // One value of another kind, such as true or 1.5, refuses the whole text rather than
      // dropping that key.
      return std::nullopt;
    }
  }
  return values;
}

void WindowPrefs::Load(std::string path) {
  m_Path = std::move(path);
  // Cleared before the early returns, so each of them leaves no preferences from an earlier path.
  m_Values.clear();
  if (m_Path.empty()) return;
  // Comes before the existence test, so leftovers are dealt with even when the file itself is
  // absent.
  Files::RemoveStaleTemporaries(m_Path);
  if (!Files::Exists(m_Path)) return;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Files::ReadAllBytes(m_Path);
  } catch (const std::exception& error) {
    Console::Write(ELogLevel::Error, "The preferences file '" + m_Path + "' cannot be read (" + error.what() +
                                         "); starting without preferences");
    return;
  }
  std::optional<Values> values = Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (values) {
    m_Values = std::move(*values);
    return;
  }
  // Kept beside itself before the next write replaces it, so nothing stored is destroyed.
  std::string kept = " (kept as '" + m_Path + ".bak')";
  try {
    Files::CopyFile(m_Path, m_Path + ".bak");
  } catch (const std::exception& error) {
    kept = std::string(" (and cannot be kept: ") + error.what() + ")";
  }
  Console::Write(ELogLevel::Error,
                 "The preferences file '" + m_Path + "' is damaged" + kept + "; starting without preferences");
}

std::optional<PrefValue> WindowPrefs::Read(std::string_view key) const {
  const auto it = m_Values.find(key);
  if (it == m_Values.end()) return std::nullopt;
  return it->second;
}

void WindowPrefs::Write(std::string_view key, PrefValue value) {
  const auto it = m_Values.find(key);
  if (it != m_Values.end()) {
    // The kind counts as well as the content: replacing the number 1 with the string "1" is a
    // change and is saved.
    if (it->second == value) return;  // nothing to write
    it->second = std::move(value);
  } else {
    m_Values.emplace(std::string(key), std::move(value));
  }
  Save();
}

void WindowPrefs::Save() const {
  if (m_Path.empty()) return;
  try {
    // Memory has already changed here, so after a failed write the next changed value stores this
    // one too.
    Files::WriteAllText(m_Path, Encode(m_Values));
  } catch (const std::exception& error) {
    Console::Write(ELogLevel::Error, "The preferences cannot be written to '" + m_Path + "': " + error.what());
  }
}

}  // namespace Platform::Window
