#pragma once
// GameplayBars: the scene script (once per map and map-menu scene) that owns the Landscape and the
// Portrait GameplayBar, shows the one that fits the screen and fills it from templates: in a map, its
// characters in group order with brackets around groups of more than one, then its gesture types in
// the EcoGesture sheet's order; in the map menu, its icons in level-design order, whose entries follow
// the selection ("Play" mark), tap their icon and name their map in the loaded language. It ticks every
// hit, saves every new find, reveals a finished group once, opens clues from taps and, in the tutorial,
// at random. Invariants: after OnBegin exactly one bar is shown and its entries exist; the entries and
// every lookup describe the shown bar and go together. PlayButtonSound is ButtonSoundHook's click hook.
// Enable(false) stops the frame work; events still reach the component; answers after removal do
// nothing. Ownership: the engine owns the script and the entries; the bars are its components; lookups
// hold handles. Main thread only. Failures: missing elements are validity lines; only they are skipped.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "game/data/EMap.h"
#include "game/data/ObjectiveEnums.h"
#include "game/play/GameplayBar.h"
#include "game/sound/ButtonSoundHook.h"
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class InteractiveBaseObjective;
class InteractiveMapSelector;
class InteractiveObjective;

class GameplayBars : public RQTools::RQBehaviour {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GameplayBars)
  RQ_NESTED_ENUM(DEZuri.GameplayBars, EBar, int, Landscape = 0, Portrait = 1, Count = 2)

  using ButtonSound = ButtonSoundHook::Callback;
  using ObjectRef = Platform::ObjectRef;
  using ButtonRef = Platform::Ref<Platform::UI::Button>;
  static constexpr std::size_t c_GestureCount = static_cast<std::size_t>(EEcoCitizenGesture::Count);

  GameplayBars() = default;

  // Switches the frame work of the current scene's bars on or off when they exist.
  static void Enable(bool b);
  // The click hook, settable in place.
  static ButtonSound& PlayButtonSound();
  // s_Instance: the component of the current scene (empty once removed).
  static Platform::Ref<GameplayBars> Instance();
  static void RegisterScriptType();
  static void ResetState();

  // The click of every entry button.
  void OnUIButton(const ButtonRef& button);
  bool SelectBar(EBar bar, bool force);
  void OnScreenResolutionChanged();
  void OnUpdatedTBL();
  void ForceContentSizeRefresh();
  bool IsGroupFound(int groupIdx, bool restore = false) const;

  // --- State, for tests --------------------------------------------------------------------------
  EBar CurrentBarKind() const noexcept { return m_CurrentBar; }
  GameplayBar* CurrentBar() const;
  GameplayBar* GetBar(EBar bar) const;
  const std::vector<ObjectRef>& Instances() const noexcept { return m_Instances; }
  ObjectRef EntryOf(const InteractiveObjective& objective) const;
  ObjectRef EntryOf(EEcoCitizenGesture gesture) const;
  ObjectRef GroupKey(int groupIdx) const;
  // A map entry (named after its map) by its selector.
  ObjectRef EntryOf(const InteractiveMapSelector& selector) const;
  const ObjectRef& ActiveUnderline() const noexcept { return m_ActiveUnderline; }
  float GestureCounterTime(EEcoCitizenGesture gesture) const;
  const std::set<int>& FoundGroups() const noexcept { return m_FoundGroups; }
  int ForceRefreshFrames() const noexcept { return m_ForceRefresh; }

 protected:
  void OnWake() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnRemoved() override;

 private:
  using Key = std::uint64_t;  // a script's id
  void FindBars();
  void FindTemplates();
  void DestroyInstances();
  void CreateInstances();
  bool IsMapMenuMode() const;
  ObjectRef CreateInstance(const ObjectRef& original, const ObjectRef& parent);
  void CreateInteractiveObjectiveInstances(const ObjectRef& parent);
  void InstantiateGroupTemplate(bool startEnd, int groupIdx, const ObjectRef& parent);
  void CreateInteractiveObjectiveInstance(const ObjectRef& original, const ObjectRef& parent,
                                          const Platform::Ref<InteractiveObjective>& objective);
  void CreateEcoCitizenGestureInstance(const ObjectRef& original, const ObjectRef& parent, EEcoCitizenGesture gesture);
  void CreateInteractiveMapInstances(const ObjectRef& parent);
  void CreateMapInstance(const ObjectRef& original, const ObjectRef& parent,
                         const Platform::Ref<InteractiveMapSelector>& selector, EMap map);
  void ActivateMapSelectorFiller(const InteractiveMapSelector& selector, bool b);
  ButtonRef WireButton(const ObjectRef& sprite, std::string_view name);
  ObjectRef FindUnderline(const ObjectRef& entry, const ButtonRef& button);
  static void AdjustSpriteAnchorsSize(const ObjectRef& parent, float coef);
  static void AdjustSpriteSizeDelta(const ObjectRef& parent, float coef, std::string_view spriteName);

  void OnBaseObjectiveHit(InteractiveBaseObjective& io, bool justFound, bool restore);
  void OnEndGroup(int groupIdx, bool restore);
  void AnimateObject(const ObjectRef& entry, bool justFound);
  void ActivateCheckMark(EEcoCitizenGesture gesture, bool animate, bool justFound);
  void SetGestureCounter(EEcoCitizenGesture gesture, bool canActivate, bool justFound);
  void UpdateCounterTime();
  void ShowUnderline(const ObjectRef& underline);
  void ActivateUnderline(const ButtonRef& button);
  void OnCloseClue();
  void OnUnlockAirportVoucher();
  void OnMoveToMapSelector(InteractiveMapSelector* former, InteractiveMapSelector* selector);
  void OnLoadLanguage();
  void UpdateRandomClue();
  void ShowRandomClue();
  void Subscribe();
  void Unsubscribe();

  std::array<std::shared_ptr<GameplayBar>, 2> m_Bars;
  EBar m_CurrentBar = EBar::Count;
  int m_ForceRefresh = 0;
  ObjectRef m_Templates;
  ObjectRef m_ObjectiveTemplate;
  ObjectRef m_EcoCitizenGestureTemplate;
  ObjectRef m_MapSelectorTemplatePortrait;
  ObjectRef m_MapSelectorTemplateLandcape;
  ObjectRef m_GroupStartLandscapeTemplate;
  ObjectRef m_GroupEndLandscapeTemplate;
  ObjectRef m_GroupStartPortraitTemplate;
  ObjectRef m_GroupEndPortraitTemplate;
  ObjectRef m_ActiveUnderline;
  std::vector<ObjectRef> m_Instances;
  std::map<Key, Platform::Ref<InteractiveObjective>> m_ButtonToObjective;
  std::map<Key, EEcoCitizenGesture> m_ButtonToGesture;
  std::map<Key, Platform::Ref<InteractiveMapSelector>> m_ButtonToMapSelector;
  std::map<Key, ButtonRef> m_MapSelectorToButton;
  std::map<Key, ObjectRef> m_MapSelectorToPlay;
  std::map<Key, Platform::Ref<Platform::UI::Image>> m_MapSelectorToFiller;
  std::map<Key, ObjectRef> m_ButtonToUnderline;
  std::map<Key, ObjectRef> m_ObjectiveToUnderline;
  std::map<EEcoCitizenGesture, ObjectRef> m_GestureToUnderline;
  std::map<Key, ObjectRef> m_ObjectiveToCheckMarks;
  std::map<EEcoCitizenGesture, ObjectRef> m_GestureToCheckMarks;
  std::map<Key, ObjectRef> m_ObjectiveToInstance;
  std::map<EEcoCitizenGesture, ObjectRef> m_GestureToInstance;
  std::map<int, ObjectRef> m_GroupIdxToKey;
  std::map<EEcoCitizenGesture, ObjectRef> m_GestureToCounter;
  std::map<EEcoCitizenGesture, Platform::Ref<Platform::UI::RichText>> m_GestureToCounterText;
  std::map<EMap, Platform::Ref<Platform::UI::RichText>> m_MapToText;
  std::array<float, c_GestureCount> m_GestureCounterTime{};
  std::set<int> m_FoundGroups;
  float m_TutorialRandomClueTime = 0.0f;
  bool m_Subscribed = false;
  // Lives while the component does; glide ends hold it weakly.
  std::shared_ptr<GameplayBars*> m_Alive;
};

}  // namespace DEZuri
