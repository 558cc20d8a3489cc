/*
 * The three maps are separate, so one name may hold a colour, a float and an integer at once, and
 * clearing has to empty all three.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
  // The transparent std::less<> comparator finds the string_view directly, without building a
  // std::string.
  const auto it = m_Colors.find(name);
  return it == m_Colors.end() ? Color{} : it->second;
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  const auto it = m_Floats.find(name);
  return it == m_Floats.end() ? 0.0f : it->second;
}

int MaterialPropertyBlock::GetInt(std::string_view name) const {
  const auto it = m_Ints.find(name);
  return it == m_Ints.end() ? 0 : it->second;
}

void MaterialPropertyBlock::Clear() noexcept {
  m_Colors.clear();
  m_Floats.clear();
  m_Ints.clear();
}

}  // namespace Platform
