// Fuzz target of the windowed backend's preferences file. The bytes are a stored "Preferences.json";
// Decode must never crash or read out of bounds, and what it accepts must encode to a text that
// decodes to the same values.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/WindowPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<Platform::Window::WindowPrefs::Values> values = Platform::Window::WindowPrefs::Decode(text);
  if (values && Platform::Window::WindowPrefs::Decode(Platform::Window::WindowPrefs::Encode(*values)) != values)
    __builtin_trap();
  return 0;
}
