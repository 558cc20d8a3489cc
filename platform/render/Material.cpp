/*
 * Looks up named shading values, with a separate map for each kind, so one name can hold a float
 * and a colour at once. The getters share one lookup that never inserts.
 */
#include "platform/render/Material.h"

namespace Platform {

namespace {

template <class Map>
auto ValueOr(const Map& map, std::string_view key, typename Map::mapped_type fallback) {
  // The maps compare with std::less<>, so the key is searched for without building a std::string.
  const auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

}  // namespace

// Members are initialised in declaration order, so m_Shader reads the name before the pointer is
// moved into m_ShaderObject. With those two declarations swapped, the name would come out empty.
Material::Material(std::shared_ptr<const Platform::Shader> shader, std::string name)
    : Resource(std::move(name)), m_Shader(shader ? shader->Name() : std::string()), m_ShaderObject(std::move(shader)) {}

bool Material::HasProperty(std::string_view property) const {
  if (m_ShaderObject && m_ShaderObject->HasProperty(property)) return true;
  return HasFloat(property) || m_Colors.find(property) != m_Colors.end() || m_Ints.find(property) != m_Ints.end() ||
         m_Textures.find(property) != m_Textures.end();
}

float Material::GetFloat(std::string_view property) const { return ValueOr(m_Floats, property, 0.0f); }

bool Material::SetFloat(std::string_view property, float value) {
  const auto it = m_Floats.find(property);
  if (it == m_Floats.end()) return false;
  it->second = value;
  return true;
}

Color Material::GetColor(std::string_view property) const { return ValueOr(m_Colors, property, Color{}); }

int Material::GetInt(std::string_view property) const { return ValueOr(m_Ints, property, 0); }

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
  return ValueOr(m_Textures, property, nullptr);
}

Vector2 Material::GetTextureOffset(std::string_view property) const { return ValueOr(m_Offsets, property, Vector2{}); }

}  // namespace Platform
