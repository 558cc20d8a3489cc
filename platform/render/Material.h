#pragma once
// Material: how something is shaded: a shader, and named properties (floats such as "_GrayLevel",
// colours, integers, textures with their offsets) and a render queue. The one material of the engine:
// renderers (Renderer.h) draw with it, the interface's graphics (Graphic.h) too, and the mesh
// exporters write its name.
//
// Invariants: a resource (Resources.h), so content names it by path; loaded ones are shared and const,
// one made in code lives while anyone holds its std::shared_ptr. A material to change is copied first,
// as the resource store asks: a graphic holds a shared const material, its owner may hold the mutable
// copy it gave it. The float properties are those it was made with; the other kinds are set freely.
// Ownership: plain values with shared textures and shader. Main thread only.
// Failures: a getter of a missing property gives the type's zero (nothing for a texture); SetFloat of
// one changes nothing and answers false. Nothing logs.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Shader.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Texture.h"

namespace Platform {

class Material : public Resource {
 public:
  static constexpr std::string_view c_MainTexture = "_MainTex";
  static constexpr int c_DefaultRenderQueue = 2000;

  explicit Material(std::string name = {}, std::string shader = {},
                    std::map<std::string, float, std::less<>> floats = {})
      : Resource(std::move(name)), m_Shader(std::move(shader)), m_Floats(std::move(floats)) {}
  // A material of the shader (its name as the shader text).
  explicit Material(std::shared_ptr<const Platform::Shader> shader, std::string name = {});
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  const std::string& Shader() const noexcept { return m_Shader; }
  const std::shared_ptr<const Platform::Shader>& ShaderObject() const noexcept { return m_ShaderObject; }
  // The shader declares the property, or the material holds a value of that name.
  bool HasProperty(std::string_view property) const;

  bool HasFloat(std::string_view property) const { return m_Floats.find(property) != m_Floats.end(); }
  float GetFloat(std::string_view property) const;
  // False, with nothing changed, when the material has no such property: SetFloat never adds one (the
  // interface's materials are fixed that way).
  bool SetFloat(std::string_view property, float value);

  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, const Color& color) { m_Colors.insert_or_assign(std::string(property), color); }
  int GetInt(std::string_view property) const;
  void SetInt(std::string_view property, int value) { m_Ints.insert_or_assign(std::string(property), value); }
  std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
    m_Textures.insert_or_assign(std::string(property), std::move(texture));
  }
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset) { m_Offsets.insert_or_assign(std::string(property), offset); }

  std::shared_ptr<const Texture> MainTexture() const { return GetTexture(c_MainTexture); }
  void SetMainTexture(std::shared_ptr<const Texture> texture) { SetTexture(c_MainTexture, std::move(texture)); }

  // The shader's default, c_DefaultRenderQueue, until set.
  int RenderQueue() const noexcept { return m_RenderQueue; }
  void SetRenderQueue(int queue) noexcept { m_RenderQueue = queue; }

 private:
  std::string m_Shader;
  std::shared_ptr<const Platform::Shader> m_ShaderObject;
  std::map<std::string, float, std::less<>> m_Floats;
  std::map<std::string, Color, std::less<>> m_Colors;
  std::map<std::string, int, std::less<>> m_Ints;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> m_Textures;
  std::map<std::string, Vector2, std::less<>> m_Offsets;
  int m_RenderQueue = c_DefaultRenderQueue;
};

}  // namespace Platform
