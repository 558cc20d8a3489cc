#pragma once
// The creators of the toolkit's built-in managers, which live in layers that the singleton registry
// (toolkit/core) cannot include. The program hands them over once at start-up, before the first
// manager is looked up; the registry registers them in the order given.

namespace DEZuri {

// SingletonConstructor::SetBuiltInCreators with the built-in managers that exist, in this order:
// AssetManager, ControllerManager, Durazad, SoundManager, MusicManager, ContextManager.
void InstallBuiltInCreators();

}  // namespace DEZuri
