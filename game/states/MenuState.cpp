/*
 * Gives menu screens an optional background, a guarded way into a map load and a text carousel.
 * FindSelector builds a carousel, binds it to the controls of the loaded screen and writes its
 * first text; after that the arrows change CurrentSelection, and both the display and Selection go
 * through SelectionIndex. Callbacks that may outlast the menu are wrapped by WhileAlive, which
 * tests a token owned by the object.
 */
#include "game/states/MenuState.h"

#include <utility>

#include "game/data/ERoot.h"
#include "game/data/GameFlowReferences.h"
#include "game/ui/ButtonActivator.h"
#include "game/ui/RichTextLocalizer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/frame/fsm/FSM.h"

namespace DEZuri {

namespace {

using RQTools::EngineExtensions;
using RQTools::Finder;
using RQTools::Value;

// The remainder of index by count, with the sign of the divisor (count > 0).
int Wrap(int index, int count) {
  // In C++ the remainder takes the sign of the dividend: with a count of 5, index -1 leaves -1 and
  // becomes 4, while index 7 gives 2.
  const int rest = index % count;
  return rest < 0 ? rest + count : rest;
}

}  // namespace

// --- CSelector ---------------------------------------------------------------------------------------

void MenuState::CSelector::FindComponents(bool hasLocalizer) {
  // Cleared first, so a repeated search that finds nothing leaves no handle to an earlier control.
  Text = {};
  Localizer = {};
  if (Platform::GameObject* root = Root.Get()) {
    for (const Platform::ObjectRef& child : root->Children()) {
      if (auto text = child->GetScript<Platform::UI::RichText>()) {
        Text = text;
        if (hasLocalizer) Localizer = child->GetScript<RichTextLocalizer>();
        // The search stops at the first child with a text, even if that child has no localiser;
        // the missing localiser is then reported below.
        break;
      }
    }
  }
  EngineExtensions::IsValid(Text, "MainMenuState.Text");
  if (hasLocalizer) EngineExtensions::IsValid(Localizer, "MainMenuState.Localizer");
  Prev = Finder::FindSceneObjectC(Root, "Prev", false);
  EngineExtensions::IsValid(Prev, "MainMenuState.Prev");
  Next = Finder::FindSceneObjectC(Root, "Next", false);
  EngineExtensions::IsValid(Next, "MainMenuState.Next");
}

int MenuState::CSelector::SelectionIndex() const {
  if (Texts.empty()) return -1;
  // CurrentSelection is not limited to the list: the caller chooses its first value, and the
  // arrows step freely when TextCount is not positive.
  return Wrap(CurrentSelection, static_cast<int>(Texts.size()));
}

void MenuState::CSelector::UpdateData() {
  if (!Text || Texts.empty()) return;
  Text->SetText(Texts[static_cast<std::size_t>(SelectionIndex())]);
  // Enabling the localiser makes it take the new text as its id and localise it.
  if (Localizer) {
    Localizer->SetEnabled(false);
    Localizer->SetEnabled(true);
  }
}

void MenuState::CSelector::GoToPrev() {
  // TextCount is added before stepping back: with 3 texts, index 0 gives 3 + 0 - 1 = 2, the last
  // one.
  if (TextCount > 0)
    CurrentSelection = Wrap(TextCount + CurrentSelection - 1, TextCount);
  else
    --CurrentSelection;
  UpdateData();
}

void MenuState::CSelector::GoToNext() {
  if (TextCount > 0)
    CurrentSelection = Wrap(CurrentSelection + 1, TextCount);
  else
    ++CurrentSelection;
  UpdateData();
}

std::string MenuState::CSelector::Selection() const {
  const int index = SelectionIndex();
  return index < 0 ? std::string() : Texts[static_cast<std::size_t>(index)];
}

void MenuState::CSelector::UnlockSelector(bool unlock) {
  Platform::GameObject* root = Root.Get();
  if (root == nullptr) return;
  for (const auto& activator : root->GetScriptsInChildren<ButtonActivator>(false))
    activator->ActivateButton(unlock);
  for (const auto& grayable : root->GetScriptsInChildren<GrayableUIController>(false))
    grayable->SetGrayLevel(unlock ? 0.0f : 1.0f);
}

// --- MenuState ---------------------------------------------------------------------------------------

MenuState::MenuState(Value reference) : ProjectAppState(std::move(reference)) {
  m_GuiPath = "Menu/";
}

void MenuState::Enter() {
  ProjectAppState::Enter();
  if (m_LoadBackground) LoadBackground();
}

void MenuState::Exit() {
  ProjectAppState::Exit();
  if (m_Background) Platform::Scene::Destroy(m_Background);
  m_Background = {};
}

void MenuState::AskForExit(RQTools::FSMState* nextState) {
  ProjectAppState::AskForExit(nextState);
  if (nextState != nullptr && nextState->Reference() == Value(EGameState::Unloading)) EndState();
}

void MenuState::LoadBackground() {
  // An earlier background is destroyed first, so calling this twice does not leave two in the
  // scene.
  if (m_Background) Platform::Scene::Destroy(m_Background);
  m_Background = {};
  if (m_AssetManager)
    m_Background = m_AssetManager->InstantiateResource<Platform::GameObject>(Value(EResourcePath::UI), c_BackgroundPath);
  EngineExtensions::IsValid(m_Background, "MainMenuState.MenuBackground");
}

void MenuState::OnPlayFadeEnded() {
  // A fade that ends after the state has ended or left must not queue another load.
  if (IsOver() || !Active()) return;
  if (RQTools::FSM* fsm = Fsm()) fsm->SetState(Value(EGameState::Loading));
  EndState();
}

std::function<void()> MenuState::WhileAlive(std::function<void()> action) const {
  // The token goes with the object and not with Exit, so an action can still run after the menu
  // was left; OnPlayFadeEnded therefore makes its own test of the state.
  return [alive = std::weak_ptr<int>(m_LifeToken), action = std::move(action)] {
    if (!alive.expired() && action) action();
  };
}

void MenuState::FindSelector(std::unique_ptr<CSelector>& selector, std::string_view name,
                             std::vector<std::string> texts, int currentSelection, int textCount) const {
  selector = std::make_unique<CSelector>();
  CSelector& s = *selector;
  // The size must be read before the next line moves the texts away.
  s.TextCount = textCount >= 0 ? textCount : static_cast<int>(texts.size());
  s.Texts = std::move(texts);
  // Only the screen's own objects: without a screen there is nothing to bind.
  if (m_Gui) s.Root = Finder::FindSceneObject(m_Gui, name);
  s.CurrentSelection = currentSelection;
  // Without a root the selector still exists and keeps its texts, so Selection works although
  // nothing is displayed.
  if (EngineExtensions::IsValid(s.Root, name)) {
    s.FindComponents(true);
    s.UpdateData();
  }
}

}  // namespace DEZuri
