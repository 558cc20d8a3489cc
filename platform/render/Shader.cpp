/*
 * Keeps a map from name to shader, filled with the built-in entry on first use, which the static
 * methods search, extend or refill.
 */
#include "platform/render/Shader.h"

#include <map>
#include <utility>

namespace Platform {

namespace {

using Registry = std::map<std::string, std::shared_ptr<const Shader>, std::less<>>;

Registry BuiltIn() {
  Registry registry;
  registry.emplace(std::string(Shader::c_UnlitTexture),
                   std::make_shared<const Shader>(std::string(Shader::c_UnlitTexture), std::set<std::string, std::less<>>{"_MainTex"}));
  return registry;
}

Registry& Shaders() {
  static Registry registry = BuiltIn();
  return registry;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  const auto found = Shaders().find(name);
  return found == Shaders().end() ? nullptr : found->second;
}

std::shared_ptr<const Shader> Shader::Register(std::string name, std::set<std::string, std::less<>> properties) {
  // The name is copied here because the next line still needs it as the map key.
  auto shader = std::make_shared<const Shader>(name, std::move(properties));
  Shaders()[std::move(name)] = shader;
  return shader;
}

// Shaders already handed out live on through their holders' pointers; only the map's entries are
// replaced.
void Shader::ResetRegistry() { Shaders() = BuiltIn(); }

}  // namespace Platform
