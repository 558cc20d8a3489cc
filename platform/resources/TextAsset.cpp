#include "platform/resources/TextAsset.h"

#include <utility>

namespace Platform {

TextAsset::TextAsset(std::string text, std::string name)
    : Resource(std::move(name)), m_Text(std::move(text)) {}

TextAsset TextAsset::FromBytes(std::span<const std::uint8_t> bytes, std::string name) {
  return TextAsset(std::string(bytes.begin(), bytes.end()), std::move(name));
}

std::span<const std::uint8_t> TextAsset::Bytes() const noexcept {
  // Reading a string's chars as unsigned bytes is allowed aliasing (unsigned char).
  return {reinterpret_cast<const std::uint8_t*>(m_Text.data()), m_Text.size()};
}

}  // namespace Platform
