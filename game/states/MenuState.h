#pragma once
// MenuState: the base of the menu-like screens of the game machine (main menu, settings, credits,
// information). Its screen is a template of the interface sub-folder "Menu/"; a screen may also place
// the menu background, and a small text carousel (CSelector) can be bound to a group of its controls.
//
// Invariants: a request for the unloading state makes the menu over at once (AskForExit), as it does
// any game state, so that leaving the map (or the map menu) is not held up by a menu on the stack.
// Ownership: that of GenericAppState; a selector belongs to the screen that keeps it and holds
// handles to the controls of the screen. Main thread only.
// Failures: a missing background or carousel part is reported through EngineExtensions::IsValid
// ("MainMenuState.MenuBackground", the carousel's name, "MainMenuState.Text", "MainMenuState.Prev",
// "MainMenuState.Next"); the menu carries on without it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/states/ProjectAppState.h"
#include "platform/base/Ref.h"
#include "platform/ui/RichText.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class RichTextLocalizer;

class MenuState : public ProjectAppState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MenuState)

 public:
  static constexpr std::string_view c_BackgroundPath = "Menu/MenuBackground";

  // A text carousel: the values are text ids, shown localised in the text child of Root; the
  // "Prev" and "Next" buttons below Root move through them. An empty value list counts as missing.
  class CSelector {
   public:
    Platform::ObjectRef Root;
    std::vector<std::string> Texts;
    int TextCount = 0;
    Platform::Ref<Platform::UI::RichText> Text;
    Platform::Ref<RichTextLocalizer> Localizer;
    Platform::ObjectRef Prev;
    Platform::ObjectRef Next;
    int CurrentSelection = 0;

    // Text: the rich text of Root's first child that carries one; with hasLocalizer, that child's
    // RichTextLocalizer; Prev and Next: the first objects below Root whose names hold "Prev", "Next".
    void FindComponents(bool hasLocalizer);
    // Writes the current value into Text and lets the localiser turn it into the localised text;
    // nothing without a text or values.
    void UpdateData();
    // The arrows; they wrap within TextCount when it is positive.
    void GoToPrev();
    void GoToNext();
    // The value at the current index; "" without values.
    std::string Selection() const;
    // The index into Texts that CurrentSelection stands for, its non-negative remainder of the list's
    // length, so no index leaves the list; -1 without values.
    int SelectionIndex() const;
    // Enables (or disables) every button activator in Root's active subtree and ungreys (or greys)
    // every greyable image there.
    void UnlockSelector(bool unlock);
  };

  explicit MenuState(RQTools::Value reference);

  // The base, then the background when m_LoadBackground is set.
  void Enter() override;
  // The base, then the background destroyed.
  void Exit() override;
  // The base; the menu is over when the next state is the unloading state.
  void AskForExit(RQTools::FSMState* nextState) override;
  // Instantiates "Menu/MenuBackground" of the interface folder as m_Background.
  void LoadBackground();
  // The end of the fade before a map load: Loading requested with the machine's defaults and the
  // state ended; nothing once the state is over or no longer entered.
  void OnPlayFadeEnded();
  // A callback for a fade or a pop-up that runs `action` only while this state object lives.
  std::function<void()> WhileAlive(std::function<void()> action) const;
  // Creates the selector and hands it over at once, bound to the object named exactly `name` below the
  // screen; TextCount is textCount when 0 or more, else the number of texts.
  void FindSelector(std::unique_ptr<CSelector>& selector, std::string_view name, std::vector<std::string> texts,
                    int currentSelection, int textCount) const;

  bool LoadsBackground() const noexcept { return m_LoadBackground; }
  void SetLoadBackground(bool load) noexcept { m_LoadBackground = load; }
  const Platform::ObjectRef& Background() const noexcept { return m_Background; }

 protected:
  // The button rules' name test: `name` holds `part`.
  static bool NameHolds(std::string_view name, std::string_view part) noexcept {
    return name.find(part) != std::string_view::npos;
  }

  bool m_LoadBackground = false;
  Platform::ObjectRef m_Background;

 private:
  // Expires with the state; the callbacks handed out hold a weak link to it.
  std::shared_ptr<int> m_LifeToken = std::make_shared<int>(0);
};

}  // namespace DEZuri
