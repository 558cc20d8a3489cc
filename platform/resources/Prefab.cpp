/*
 * Stores the build function and the root's active flag without running the build.
 */
#include "platform/resources/Prefab.h"

#include <utility>

namespace Platform {

Prefab::Prefab(std::string name, Build build, bool rootActive)
    : Resource(std::move(name)), m_Build(std::move(build)), m_RootActive(rootActive) {}

}  // namespace Platform
