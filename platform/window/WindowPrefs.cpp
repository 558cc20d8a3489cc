#include "platform/window/WindowPrefs.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/device/Console.h"
#include "platform/files/Files.h"

namespace Platform::Window {

namespace {

constexpr std::string_view c_Header = "BrightQuarter preferences 1";

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::string WindowPrefs::Encode(const Values& values) {
  std::string text(c_Header);
  text += '\n';
  for (const auto& [key, value] : values) {
    const bool integer = std::holds_alternative<int>(value);
    text += integer ? "i\t" : "s\t";
    AppendEscaped(text, key);
    text += '\t';
    if (integer)
      text += std::to_string(std::get<int>(value));
    else
      AppendEscaped(text, std::get<std::string>(value));
    text += '\n';
  }
  return text;
}

std::optional<WindowPrefs::Values> WindowPrefs::Decode(std::string_view text) {
  const std::size_t headerEnd = text.find('\n');
  if (headerEnd == std::string_view::npos || text.substr(0, headerEnd) != c_Header) return std::nullopt;
  Values values;
  std::size_t start = headerEnd + 1;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;  // a last line without its end: torn
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos) return std::nullopt;
    const std::string_view kind = line.substr(0, first);
    std::optional<std::string> key = Unescape(line.substr(first + 1, second - first - 1));
    const std::string_view rest = line.substr(second + 1);
    if (!key || values.count(*key) != 0) return std::nullopt;
    if (kind == "i") {
      int number = 0;
      const auto [end_, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
      if (error != std::errc() || end_ != rest.data() + rest.size() || rest.empty()) return std::nullopt;
      values.emplace(std::move(*key), number);
    } else if (kind == "s") {
      std::optional<std::string> value = Unescape(rest);
      if (!value) return std::nullopt;
      values.emplace(std::move(*key), std::move(*value));
    } else {
      return std::nullopt;
    }
  }
  return values;
}

void WindowPrefs::Load(std::string path) {
  m_Path = std::move(path);
  m_Values.clear();
  if (m_Path.empty()) return;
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
    Files::WriteAllText(m_Path, Encode(m_Values));
  } catch (const std::exception& error) {
    Console::Write(ELogLevel::Error, "The preferences cannot be written to '" + m_Path + "': " + error.what());
  }
}

}  // namespace Platform::Window
