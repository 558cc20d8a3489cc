/*
 * Hands the toolkit's and the game's own classes to the registries that later look them up:
 * manager creators, script types, hooks and data asset readers. RegisterAll() runs the four steps
 * in order, and each can also be called alone. No state is kept here.
 */
#include "game/app/BuiltInCreators.h"

#include "game/app/GameScriptTypes.h"
#include "game/services/ServiceIds.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/data/sheet/TBLAsset.h"
#include "toolkit/frame/input/ControllerManager.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/ui/UIScriptTypes.h"
#include "toolkit/graphics/mesh/ObjExporter.h"
#include "toolkit/sound/audio/SoundManager.h"
#include "toolkit/sound/music/MusicManager.h"

namespace DEZuri {

// Passes only the addresses of the CreateInstance functions, so building the list constructs no
// manager. Both halves of a pair must name the same class.
void InstallBuiltInCreators() {
  using RQTools::Type;
  // One line per manager, in the registry's order.
  RQTools::SingletonConstructor::SetBuiltInCreators({
      {Type::Of<RQTools::AssetManager>(), &RQTools::AssetManager::CreateInstance},
      {Type::Of<RQTools::ControllerManager>(), &RQTools::ControllerManager::CreateInstance},
      {Type::Of<RQTools::Durazad>(), &RQTools::Durazad::CreateInstance},
      {Type::Of<RQTools::SoundManager>(), &RQTools::SoundManager::CreateInstance},
      {Type::Of<RQTools::MusicManager>(), &RQTools::MusicManager::CreateInstance},
      {Type::Of<RQTools::Context::ContextManager>(), &RQTools::Context::ContextManager::CreateInstance},
  });
}

void RegisterScriptTypes() {
  RQTools::UIScriptTypes::Register();
  GameScriptTypes::Register();
}

void RegisterToolkitHooks() {
  RQTools::Graphics::ObjExporter::Register();
}

void RegisterDataAssetReaders() {
  RQTools::TBLAsset::RegisterReader();
  ServiceIds::RegisterReader();
}

// Nothing is rolled back: if one step throws, the steps after it do not run.
void RegisterAll() {
  InstallBuiltInCreators();
  RegisterScriptTypes();
  RegisterToolkitHooks();
  RegisterDataAssetReaders();
}

}  // namespace DEZuri
