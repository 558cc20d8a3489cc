#pragma once
// The start-up registrations of the types that the lower layers cannot name themselves: the singleton
// registry's built-in managers, the toolkit's and the game's scene script types, the toolkit's hooks and
// the data-asset readers. The program calls RegisterAll once at start-up, before the first manager is
// looked up or content is mounted; the boot tests call the same, after each fresh-process reset.

namespace DEZuri {

// SingletonConstructor::SetBuiltInCreators with the built-in managers that exist, in the registry's
// order: AssetManager, ControllerManager, Durazad, SoundManager, MusicManager, ContextManager.
void InstallBuiltInCreators();

// Registers the toolkit's scene script types, then the game's (the platform's reset keeps only its
// own).
void RegisterScriptTypes();

// Registers the hooks through which the toolkit's lower layers reach the higher ones: the graphics
// layer's OBJ exporter behind EngineExtensions::ToOBJ.
void RegisterToolkitHooks();

// Registers the readers of ".asset.json" files (the sheet data's TBLAsset, the game's ServiceIds),
// before the content folder is mounted.
void RegisterDataAssetReaders();

// The four above, in that order.
void RegisterAll();

}  // namespace DEZuri
