/*
 * Makes the game's scene scripts known to the platform by calling each class's own static
 * registration from one explicit list. Two steps register no type: the camera's layer rules go to
 * the physics system, and the map camera's accessors go to the sound controller. Nothing is kept
 * here, since each call writes into tables owned by others. The whole list therefore has to run
 * before a scene or template that names these types is loaded, and again after a platform reset.
 */
#include "game/app/GameScriptTypes.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "game/app/Main.h"
#include "game/camera/CameraCollider.h"
#include "game/camera/CameraController.h"
#include "game/data/DC_Editor.h"
#include "game/data/DC_Launcher.h"
#include "game/data/DC_Log.h"
#include "game/data/DC_Modifier.h"
#include "game/data/MainSave.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveActivator.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveGroupObjective.h"
#include "game/map/InteractiveInitializer.h"
#include "game/map/InteractiveObjective.h"
#include "game/play/GameManager.h"
#include "game/play/GameplayBars.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/play/DestroyZone.h"
#include "game/play/Drift.h"
#include "game/play/Filler.h"
#include "game/play/GameAnimation.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/play/KeepInScreen.h"
#include "game/play/MapActivator.h"
#include "game/play/Spawned.h"
#include "game/play/Spawner.h"
#include "game/sound/FxPlayer.h"
#include "game/sound/SoundController.h"
#include "game/play/TutorialInfoScript.h"
#include "game/services/RQServices.h"
#include "game/ui/BlackFader.h"
#include "game/ui/ButtonActivator.h"
#include "game/ui/CreditsUI.h"
#include "game/ui/Fps.h"
#include "game/ui/RichTextLinkHandler.h"
#include "game/ui/RichTextLocalizer.h"
#include "game/ui/SpriteSelector.h"
#include "game/ui/TextSizer.h"
#include "game/ui/UIWrapperInitializer.h"
#include "game/ui/UI_AnimationTester.h"
#include "game/ui/UI_BaseAnimator.h"
#include "game/ui/UI_BumpAnim.h"
#include "game/ui/UI_HeartBeat.h"
#include "game/ui/ViewUI.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

// The list is written by hand and discovers nothing: a script class whose call is missing here is
// not registered by this function. Names, fields and clone rules stay with each class, so a new
// field is added there and needs no change here.
void GameScriptTypes::Register() {
  // Main consults DC_Editor, DC_Log, DC_Launcher and MainSave during its own start-up: for
  // clearing the console, the log switches, the start state and the language.
  DC_Editor::RegisterScriptType();
  DC_Launcher::RegisterScriptType();
  DC_Log::RegisterScriptType();
  DC_Modifier::RegisterScriptType();
  MainSave::RegisterScriptType();
  // The application object and the service starters.
  Main::RegisterScriptType();
  RQService_Facebook::RegisterScriptType();
  RQService_MoPub::RegisterScriptType();
  RQService_Ohayoo::RegisterScriptType();
  UI_BaseAnimator::RegisterScriptType();
  UI_BumpAnim::RegisterScriptType();
  UI_HeartBeat::RegisterScriptType();
  UI_AnimationTester::RegisterScriptType();
  GameManager::RegisterScriptType();
  GameplayBars::RegisterScriptType();
  ProgressionSave::RegisterScriptType();
  // The map camera, its markers and the camera's layers.
  CameraController::RegisterScriptType();
  // Sets layer pairs, not a type. The rules apply to whole layers, so one call covers every camera
  // body and spawned object created later.
  CameraCollider::SetLayerCollisions();
  // The map objects and the effect player.
  InteractiveObjective::RegisterScriptType();
  InteractiveEcoCitizenGesture::RegisterScriptType();
  InteractiveGroupObjective::RegisterScriptType();
  InteractiveActivator::RegisterScriptType();
  InteractiveInitializer::RegisterScriptType();
  InteractiveMapSelector::RegisterScriptType();
  KeepInScreen::RegisterScriptType();
  Filler::RegisterScriptType();
  // The maps' decorations.
  Spawner::RegisterScriptType();
  Spawned::RegisterScriptType();
  DestroyZone::RegisterScriptType();
  Drift::RegisterScriptType();
  GameAnimation::RegisterScriptType();
  HitableObject::RegisterScriptType();
  MapActivator::RegisterScriptType();
  FxPlayer::RegisterScriptType();
  // The assignment that follows hands over addresses, not values, so the emitters can read the
  // camera as it is at the time they ask.
  Sound::SoundController::RegisterScriptType();
  // The map emitters read the map camera, which sits above them.
  Sound::SoundController::MapCamera() = {&CameraController::CurrentPosition, &CameraController::Radius};
  // The screen fader and the interface's widgets.
  BlackFader::RegisterScriptType();
  TextSizer::RegisterScriptType();
  SpriteSelector::RegisterScriptType();
  ButtonActivator::RegisterScriptType();
  // GrayableUIController, like Gui::RevisionSetter below, has no header of its own name in the
  // include list; its declaration arrives through another of the included headers.
  GrayableUIController::RegisterScriptType();
  UIWrapperInitializer::RegisterScriptType();
  RichTextLinkHandler::RegisterScriptType();
  RichTextLocalizer::RegisterScriptType();
  Gui::Fps::RegisterScriptType();
  Gui::RevisionSetter::RegisterScriptType();
  TutorialInfoScript::RegisterScriptType();
  // The interface views that templates carry (the others are abstract).
  ViewUI::RegisterScriptType();
  CreditsUI::RegisterScriptType();
}

}  // namespace DEZuri
