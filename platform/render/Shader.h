#pragma once
// Shader: a named shading program reduced to the properties it declares, and the registry Find reads.
//
// Invariants: "Unlit/Texture" (with "_MainTex") is always registered; Register adds or replaces one by
// name. Property names keep their leading underscore ("_Color").
// Ownership: shaders are shared and const; the registry is class-wide, put back to the built-in one by
// ResetRegistry (the engine's reset). Main thread only.
// Failures: Find of an unknown name answers nothing, without a line.

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Platform {

class Shader {
 public:
  static constexpr std::string_view c_UnlitTexture = "Unlit/Texture";

  Shader(std::string name, std::set<std::string, std::less<>> properties)
      : m_Name(std::move(name)), m_Properties(std::move(properties)) {}

  const std::string& Name() const noexcept { return m_Name; }
  bool HasProperty(std::string_view property) const { return m_Properties.find(property) != m_Properties.end(); }
  const std::set<std::string, std::less<>>& Properties() const noexcept { return m_Properties; }

  static std::shared_ptr<const Shader> Find(std::string_view name);
  static std::shared_ptr<const Shader> Register(std::string name, std::set<std::string, std::less<>> properties);
  static void ResetRegistry();

 private:
  std::string m_Name;
  std::set<std::string, std::less<>> m_Properties;
};

}  // namespace Platform
