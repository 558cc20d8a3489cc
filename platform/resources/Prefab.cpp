#include "platform/resources/Prefab.h"

#include <utility>

namespace Platform {

Prefab::Prefab(std::string name, Build build) : Resource(std::move(name)), m_Build(std::move(build)) {}

}  // namespace Platform
