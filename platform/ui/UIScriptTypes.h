#pragma once
// UIScriptTypes: the registration of the interface's scripts with the registry of script types
// (ScriptTypes.h), so that content templates and scenes can carry them and clones copy them.
//
// Every type is registered under its full type name ("Platform.UI.Button"), with its fields named
// after its members (docs/content.md lists them). Enumerations are given as whole numbers of their
// members, sprites and materials as resource paths (a path without a resource of that type is
// refused), object references as objects of the same file. Clones copy every field; an object
// reference into the cloned tree is taken to the clone's object in the same place; listeners added in
// code are not copied.
// Invariants: Engine::Reset registers them again after the registry's reset, so they belong to the
// platform's own types. Main thread only. Failures: those of the registry (error lines).

namespace Platform::UI {

void RegisterScriptTypes();

}  // namespace Platform::UI
