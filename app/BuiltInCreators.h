#pragma once
// The program's start-up registrations of the toolkit's types that the lower layers cannot name
// themselves: the singleton registry's built-in managers and the toolkit's scene script types. The
// program calls both once at start-up, before the first manager is looked up or content is built.

namespace DEZuri {

// SingletonConstructor::SetBuiltInCreators with the built-in managers that exist, in the registry's
// order: AssetManager, ControllerManager, Durazad, SoundManager, MusicManager, ContextManager.
void InstallBuiltInCreators();

// Registers the toolkit's scene script types (the platform's reset keeps only its own).
void RegisterScriptTypes();

// Registers the toolkit's readers of ".asset.json" files (the sheet data's TBLAsset), before the
// content folder is mounted.
void RegisterDataAssetReaders();

}  // namespace DEZuri
