/*
 * Gathers the registration of the game's scene scripts in one call, so that start-up and tests
 * need a single entry point. Each class registers itself through its own static
 * RegisterScriptType, and this code keeps no state. A new script type needs both its include and
 * its line in Register.
 */
#include "game/shell/GameScriptTypes.h"

#include <cstddef>
#include <vector>

#include "game/play/GameManager.h"
#include "game/play/ProgressionSave.h"
#include "game/shell/BlackFader.h"
#include "game/shell/ButtonActivator.h"
#include "game/shell/CreditsUI.h"
#include "game/shell/DC_Editor.h"
#include "game/shell/DC_Launcher.h"
#include "game/shell/DC_Log.h"
#include "game/shell/DC_Modifier.h"
#include "game/shell/Fps.h"
#include "game/shell/Main.h"
#include "game/shell/MainSave.h"
#include "game/shell/RichTextLinkHandler.h"
#include "game/shell/RichTextLocalizer.h"
#include "game/shell/SpriteSelector.h"
#include "game/shell/TextSizer.h"
#include "game/shell/TutorialInfoScript.h"
#include "game/shell/UIWrapperInitializer.h"
#include "game/shell/UI_AnimationTester.h"
#include "game/shell/UI_BaseAnimator.h"
#include "game/shell/UI_BumpAnim.h"
#include "game/shell/UI_HeartBeat.h"
#include "game/shell/ViewUI.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

// The calls are static and need no script instance, so this can run before a scene exists. It has
// to come before content that names these types is read.
void GameScriptTypes::Register() {
  DC_Editor::RegisterScriptType();
  DC_Launcher::RegisterScriptType();
  DC_Log::RegisterScriptType();
  DC_Modifier::RegisterScriptType();
  MainSave::RegisterScriptType();
  // The application object.
  Main::RegisterScriptType();
  UI_BaseAnimator::RegisterScriptType();
  UI_BumpAnim::RegisterScriptType();
  UI_HeartBeat::RegisterScriptType();
  UI_AnimationTester::RegisterScriptType();
  GameManager::RegisterScriptType();
  ProgressionSave::RegisterScriptType();
  // The screen fader and the interface's widgets.
  BlackFader::RegisterScriptType();
  TextSizer::RegisterScriptType();
  SpriteSelector::RegisterScriptType();
  ButtonActivator::RegisterScriptType();
  // This type and Gui::RevisionSetter have no include of their own above; their declarations
  // arrive through another header of the list, so removing an include that looks unused can break
  // the build.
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
