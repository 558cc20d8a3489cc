#pragma once
// The program's start-up registrations of the toolkit's types that the lower layers cannot name
// themselves: the singleton registry's built-in managers and the toolkit's scene script types.

namespace DEZuri {

// Hands the built-in managers' creators to the singleton registry, in the registry's order
// (AssetManager, ControllerManager, Durazad, SoundManager, MusicManager, ContextManager), those that
// exist. Call before the first manager look-up.
void SetBuiltInCreators();

// Registers the toolkit's scene script types (the platform's reset keeps only its own).
void RegisterScriptTypes();

}  // namespace DEZuri
