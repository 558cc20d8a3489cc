/*
 * Keeps the on-screen bar of level objectives, eco gestures or map icons in step with the game,
 * using one bar per screen orientation and showing one at a time. On start it finds the bars and
 * templates, picks a bar from the screen size and fills it with template copies; a change of
 * orientation or a data sheet pull destroys those copies and builds them again. While building, it
 * records lookup tables from buttons, objectives, gestures and map selectors to the parts of their
 * entries, and the later handlers for hits, taps and selection find what to change through these
 * tables. Handlers run from event subscriptions, button listeners and the frame update, so the
 * tables must be cleared together with the copies they point to.
 */
#include "game/play/GameplayBars.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/camera/CameraController.h"
#include "game/data/CameraTBL.h"
#include "game/data/EcoGestureTBL.h"
#include "game/data/MainServices.h"
#include "game/data/SettingsTBL.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveObjective.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/play/GameManager.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/SoundPlayer.h"
#include "game/ui/SpriteSelector.h"
#include "game/ui/UI_BaseAnimator.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Screen.h"
#include "platform/device/Time.h"
#include "platform/math/Random.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

namespace {

using RQTools::EngineExtensions;

// Class-wide state held outside any object, so that static calls can reach the current bars.
struct BarsState {
  Platform::Ref<GameplayBars> instance;
};

// Tied to ResetState, which puts a default BarsState back and so drops the registered instance.
BarsState& State() {
  return RQTools::ClassState<BarsState, &GameplayBars::ResetState>();
}

Platform::ObjectRef FindBelow(const Platform::ObjectRef& parent, std::string_view name) {
  // Finder falls back to the whole scene without a root: a missing parent finds nothing here.
  if (!parent) return {};
  return RQTools::Finder::FindTransform(parent, name);
}

// Accepts a null object, so the result of a failed Lookup can be passed straight in.
void SetActive(const Platform::ObjectRef& object, bool active) {
  if (object) object->SetActive(active);
}

// Returns a default value on a miss, which for the object tables is a null reference, and unlike
// operator[] adds no entry. It returns by value, so the result stays usable after the tables are
// cleared.
template <class Map, class K>
typename Map::mapped_type Lookup(const Map& map, const K& key) {
  const auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Does no range check: the caller must have passed the value through IsGesture, or must know it is
// in range, before indexing an array with it.
std::size_t GestureIndex(EEcoCitizenGesture gesture) {
  return static_cast<std::size_t>(gesture);
}

// Rejects negative values and Count itself, which marks the end of the enum and is no gesture.
bool IsGesture(EEcoCitizenGesture gesture) {
  const int value = static_cast<int>(gesture);
  return value >= 0 && value < static_cast<int>(EEcoCitizenGesture::Count);
}

}  // namespace

// --- Class-wide ----------------------------------------------------------------------------------------

void GameplayBars::Enable(bool b) {
  // Does nothing when no instance is registered.
  if (const Platform::Ref<GameplayBars> bars = Instance()) bars->SetEnabled(b);
}

// Returns the hook by reference, so a caller can replace the function as well as call it.
// OnUIButton tests it first because it may be empty.
GameplayBars::ButtonSound& GameplayBars::PlayButtonSound() {
  return ButtonSoundHook::PlayBarsButtonSound();
}

Platform::Ref<GameplayBars> GameplayBars::Instance() {
  return State().instance;
}

void GameplayBars::ResetState() {
  State() = BarsState{};
}

void GameplayBars::RegisterScriptType() {
  Platform::ScriptTypes::Register<GameplayBars>(std::string(c_FullTypeName), Platform::ScriptTypeOptions<GameplayBars>{});
}

// --- Life cycle ----------------------------------------------------------------------------------------

void GameplayBars::OnWake() {
  RQBehaviour::OnWake();
  // Callbacks that can outlive this object hold a weak pointer to this token instead of a bare
  // this. Once OnRemoved resets the token, their lock fails and they do nothing.
  m_Alive = std::make_shared<GameplayBars*>(this);
  State().instance = GameObject()->GetScript<GameplayBars>();
}

// The order matters: selecting a bar builds entries at once, so the bars and templates must be
// found first. Events are subscribed last, so that no handler runs before the first bar is built.
void GameplayBars::OnBegin() {
  RQBehaviour::OnBegin();
  // A time of zero or less means that no countdown is running, so no counter is waiting to be
  // hidden.
  m_GestureCounterTime.fill(-1.0f);
  FindBars();
  FindTemplates();
  OnScreenResolutionChanged();
  Subscribe();
}

void GameplayBars::OnFrame() {
  RQBehaviour::OnFrame();
  UpdateCounterTime();
  // Counts frames down to one late layout pass. OnUpdatedTBL sets 1, so the refresh comes in the
  // next OnFrame, after the rebuild itself has finished.
  if (m_ForceRefresh > 0) {
    --m_ForceRefresh;
    if (m_ForceRefresh == 0) ForceContentSizeRefresh();
  }
  // Outside the tutorial the clue clock is not advanced, and it keeps the value it had.
  if (LevelDesignTBL::IsTutorial(EMap::Count)) UpdateRandomClue();
}

// Both steps are needed: Unsubscribe drops the event handlers, which capture a bare this, and
// resetting the token disarms button listeners and camera callbacks, which cannot be unsubscribed
// here.
void GameplayBars::OnRemoved() {
  RQBehaviour::OnRemoved();
  Unsubscribe();
  m_Alive.reset();
}

// The flag makes a second call harmless; without it each event would reach its handler twice. This
// object is passed as the owner, the key by which Unsubscribe later removes the handlers, so an
// event added here needs its counterpart there.
void GameplayBars::Subscribe() {
  if (m_Subscribed) return;
  m_Subscribed = true;
  GameManager::OnUnlockAirportVoucher().Subscribe(this, [this] { OnUnlockAirportVoucher(); });
  GameplayBar::OnCloseClue().Subscribe(this, [this] { OnCloseClue(); });
  RQTools::Durazad::OnScreenResolutionChanged().Subscribe(this, [this] { OnScreenResolutionChanged(); });
  InteractiveBaseObjective::OnBaseObjectiveHit().Subscribe(
      this, [this](InteractiveBaseObjective& io, bool justFound, bool restore) { OnBaseObjectiveHit(io, justFound, restore); });
  InteractiveMapSelector::OnMoveToMapSelector().Subscribe(
      this, [this](InteractiveMapSelector* former, InteractiveMapSelector* selector) { OnMoveToMapSelector(former, selector); });
  RQTools::Localization::OnLoadLanguage().Subscribe(this, [this] { OnLoadLanguage(); });
  RQTools::TBL::RegisterOnPullSuccess(this, [this] { OnUpdatedTBL(); }, false);
}

// Must run before the object goes away, since the handlers use this directly. A call without an
// earlier Subscribe returns at once.
void GameplayBars::Unsubscribe() {
  if (!m_Subscribed) return;
  m_Subscribed = false;
  GameManager::OnUnlockAirportVoucher().UnsubscribeOwner(this);
  GameplayBar::OnCloseClue().UnsubscribeOwner(this);
  RQTools::Durazad::OnScreenResolutionChanged().UnsubscribeOwner(this);
  InteractiveBaseObjective::OnBaseObjectiveHit().UnsubscribeOwner(this);
  InteractiveMapSelector::OnMoveToMapSelector().UnsubscribeOwner(this);
  RQTools::Localization::OnLoadLanguage().UnsubscribeOwner(this);
  RQTools::TBL::UnregisterOnPullSuccess(this);
}

// --- Bars ----------------------------------------------------------------------------------------------

void GameplayBars::FindBars() {
  const ObjectRef self = GameObject();
  for (int i = 0; i < static_cast<int>(EBar::Count); ++i) {
    const std::string name = RQTools::EnumName(static_cast<EBar>(i));
    const ObjectRef root = FindBelow(self, name);
    const ObjectRef clue = FindBelow(self, "Clue" + name);
    std::shared_ptr<GameplayBar> bar = ComponentContainer().AddRQComponent<GameplayBar>();
    // A root or clue that was not found is passed on as null. Code that builds or scrolls
    // therefore tests Bar() or Root() as well as the bar pointer.
    bar->SetupRootBar(root, clue, name);
    m_Bars[static_cast<std::size_t>(i)] = std::move(bar);
  }
}

// A template that is not found leaves its field null, and the creation methods return early on a
// null original, so one missing template costs its own kind of entry and leaves the rest working.
void GameplayBars::FindTemplates() {
  m_Templates = FindBelow(GameObject(), "Templates");
  if (!EngineExtensions::IsValid(m_Templates, "Templates")) return;
  const auto find = [this](ObjectRef& field, std::string_view name) {
    field = FindBelow(m_Templates, name);
    EngineExtensions::IsValid(field, name);
  };
  find(m_ObjectiveTemplate, "ObjectiveTemplate");
  find(m_EcoCitizenGestureTemplate, "EcoCitizenGestureTemplate");
  find(m_MapSelectorTemplateLandcape, "MapSelectorTemplateLandscape");
  find(m_MapSelectorTemplatePortrait, "MapSelectorTemplatePortrait");
  find(m_GroupStartLandscapeTemplate, "GroupStartLandscapeTemplate");
  find(m_GroupEndLandscapeTemplate, "GroupEndLandscapeTemplate");
  find(m_GroupStartPortraitTemplate, "GroupStartPortraitTemplate");
  find(m_GroupEndPortraitTemplate, "GroupEndPortraitTemplate");
  // Hides the originals through their parent once the lookups are done. Copies are placed under a
  // bar, outside this hidden parent.
  m_Templates->SetActive(false);
}

// Returns null for a value outside the enum's range, including Count, so m_CurrentBar may hold
// such a value while no bar is selected. The pointer is borrowed; m_Bars keeps ownership.
GameplayBar* GameplayBars::GetBar(EBar bar) const {
  const int i = static_cast<int>(bar);
  if (i < 0 || i >= static_cast<int>(EBar::Count)) return nullptr;
  return m_Bars[static_cast<std::size_t>(i)].get();
}

GameplayBar* GameplayBars::CurrentBar() const {
  return GetBar(m_CurrentBar);
}

// Width must be strictly greater for landscape: 1920 by 1080 selects Landscape, while 1080 by 1920
// and a square 1000 by 1000 select Portrait.
void GameplayBars::OnScreenResolutionChanged() {
  EBar bar = EBar::Portrait;
  if (Platform::Screen::Width() > Platform::Screen::Height()) {
    GameplayBar* landscape = GetBar(EBar::Landscape);
    // Set before SelectBar, so that entries created there are laid out at the new ratio.
    if (landscape && landscape->Bar()) landscape->SetSizeRatio(MainServices::ScreenSizeRatio());
    bar = EBar::Landscape;
  }
  SelectBar(bar, false);
  // Runs even when SelectBar changed nothing, because a new resolution in the same orientation can
  // still move the safe zone. In that case the entries are kept as they are.
  if (GameplayBar* shown = CurrentBar(); shown && shown->Bar()) shown->ComputeSafeZone();
}

// Switches bars and rebuilds the entries, returning false when nothing was done. With force, the
// same bar is torn down and built again, which is how new sheet values reach existing entries.
bool GameplayBars::SelectBar(EBar bar, bool force) {
  if (bar == m_CurrentBar && !force) return false;
  if (GameplayBar* shown = CurrentBar()) {
    // The old entries go while the old bar is still current, since the two bars share a single set
    // of lookup tables.
    DestroyInstances();
    shown->ActivateBar(false);
  }
  // Must change before CreateInstances, which reads it to choose the target bar and the templates
  // for the orientation.
  m_CurrentBar = bar;
  if (GameplayBar* next = CurrentBar()) {
    next->ActivateBar(true);
    CreateInstances();
    // Comes after the entries exist, so a rebuild also sends the player back to the start of the
    // list.
    next->SetScrollPosition(0.0f);
  }
  return true;
}

// Empties all tables filled during creation; a table added there must be cleared here too, or it
// would keep pointing at destroyed objects. m_FoundGroups and m_GestureCounterTime are left alone
// on purpose of content: they describe progress and running time rather than entries, so they
// carry over to the next build.
void GameplayBars::DestroyInstances() {
  for (const ObjectRef& instance : m_Instances) {
    if (!instance) continue;
    // Hidden at once, so that the layout made right after no longer counts it.
    instance->SetActive(false);
    Platform::Scene::Destroy(instance);
  }
  m_Instances.clear();
  m_ButtonToObjective.clear();
  m_ButtonToGesture.clear();
  m_ButtonToMapSelector.clear();
  m_MapSelectorToButton.clear();
  m_MapSelectorToPlay.clear();
  m_MapSelectorToFiller.clear();
  m_ButtonToUnderline.clear();
  m_ObjectiveToUnderline.clear();
  m_GestureToUnderline.clear();
  m_ObjectiveToCheckMarks.clear();
  m_GestureToCheckMarks.clear();
  m_ObjectiveToInstance.clear();
  m_GestureToInstance.clear();
  m_GroupIdxToKey.clear();
  m_GestureToCounter.clear();
  m_GestureToCounterText.clear();
  m_MapToText.clear();
  m_ActiveUnderline = {};
}

// The mode is read from what is registered in the scene. A single objective or gesture is enough
// for game mode, and with all three registries empty the answer is also false, so the game branch
// runs and creates no entries.
bool GameplayBars::IsMapMenuMode() const {
  return InteractiveObjective::Objectives().empty() && InteractiveEcoCitizenGesture::EcoCitizenGestures().empty() &&
         !InteractiveMapSelector::MapSelectors().empty();
}

// Fills the current bar from the registries. It does not remove earlier entries, so
// DestroyInstances must have run before, as SelectBar makes sure.
void GameplayBars::CreateInstances() {
  GameplayBar* bar = CurrentBar();
  if (!bar || !bar->Bar()) return;
  const ObjectRef root = bar->Root();
  if (IsMapMenuMode()) {
    const ObjectRef maps = FindBelow(root, "Maps");
    if (EngineExtensions::IsValid(maps, "GameplayBars.Maps")) CreateInteractiveMapInstances(maps);
    // Called once the entries are in place and before the layout refresh, so the refresh measures
    // the bar in its final mode.
    bar->PrepareForMenuOrGame(true);
    ForceContentSizeRefresh();
    return;
  }
  const ObjectRef basic = FindBelow(root, "Basic");
  if (EngineExtensions::IsValid(basic, "GameplayBars.Basic")) CreateInteractiveObjectiveInstances(basic);
  const ObjectRef eco = FindBelow(root, "EcoCitizen");
  if (EngineExtensions::IsValid(eco, "GameplayBars.EcoCitizen")) {
    const auto& registry = InteractiveEcoCitizenGesture::EnumToGestures();
    // Walks the sheet by index, so the sheet decides the order of the entries, and Count marks its
    // end. Gestures listed in the sheet but absent from this scene are skipped.
    for (int idx = 0;; ++idx) {
      const EEcoCitizenGesture gesture = EcoGestureTBL::GetGesture(idx);
      if (gesture == EEcoCitizenGesture::Count) break;
      if (registry.contains(gesture)) CreateEcoCitizenGestureInstance(m_EcoCitizenGestureTemplate, eco, gesture);
    }
  }
  bar->PrepareForMenuOrGame(false);
  ForceContentSizeRefresh();
}

// Copies meant for the bar must be made here: being listed in m_Instances is what gets them
// destroyed at the next rebuild.
GameplayBars::ObjectRef GameplayBars::CreateInstance(const ObjectRef& original, const ObjectRef& parent) {
  ObjectRef copy = Platform::Scene::Instantiate(original, parent);
  if (copy) m_Instances.push_back(copy);
  return copy;
}

void GameplayBars::CreateInteractiveObjectiveInstances(const ObjectRef& parent) {
  for (const InteractiveObjective::List& group : InteractiveObjective::GetSortedObjectives()) {
    if (group.empty() || !group.front()) continue;
    const int g = group.front()->m_Group;
    // Brackets need a non-zero group with at least two members. Group 4 with three members gives
    // five copies: start, three entries, end. Group 4 with one member, or group 0 of any size,
    // gives plain entries.
    const bool brackets = g != 0 && group.size() > 1;
    if (brackets) InstantiateGroupTemplate(true, g, parent);
    for (const Platform::Ref<InteractiveObjective>& member : group)
      CreateInteractiveObjectiveInstance(m_ObjectiveTemplate, parent, member);
    if (brackets) InstantiateGroupTemplate(false, g, parent);
  }
}

// startEnd is true for the opening bracket and false for the closing one.
void GameplayBars::InstantiateGroupTemplate(bool startEnd, int groupIdx, const ObjectRef& parent) {
  // The brackets cross orientations: the Portrait bar takes the Landscape pair and the other way round.
  const bool portrait = m_CurrentBar == EBar::Portrait;
  const ObjectRef& original = portrait ? (startEnd ? m_GroupStartLandscapeTemplate : m_GroupEndLandscapeTemplate)
                                       : (startEnd ? m_GroupStartPortraitTemplate : m_GroupEndPortraitTemplate);
  if (!original) return;
  const ObjectRef copy = CreateInstance(original, parent);
  if (!copy) return;
  const std::shared_ptr<const SettingsTBL> settings = SettingsTBL::Instance();
  AdjustSpriteAnchorsSize(copy, settings->GroupSpritesSizeCoef);
  // A bracket need not have a Key; without one the work ends here. The table holds one key per
  // group, so if both brackets had a Key, the closing one, made second, would be the one recorded.
  const ObjectRef key = FindBelow(copy, "Key");
  if (!key) return;
  m_GroupIdxToKey[groupIdx] = key;
  // The key stands for a group not yet complete, so after a rebuild it stays hidden for groups
  // already found.
  key->SetActive(!IsGroupFound(groupIdx));
  AdjustSpriteSizeDelta(copy, settings->GroupKeySpriteSizeCoef, "Key");
}

// Returns a null button when the sprite or its Button script is missing, so callers test the
// result before using its id as a table key.
GameplayBars::ButtonRef GameplayBars::WireButton(const ObjectRef& sprite, std::string_view name) {
  ButtonRef button = sprite ? sprite->GetScript<Platform::UI::Button>() : ButtonRef{};
  if (!EngineExtensions::IsValid(button, name)) return button;
  std::weak_ptr<GameplayBars*> alive = m_Alive;
  button->OnClick().AddListener([alive, button] {
    if (const std::shared_ptr<GameplayBars*> bars = alive.lock()) (*bars)->OnUIButton(button);
  });
  return button;
}

// Starts the underline hidden and files it under the button, for taps. It is also returned so that
// the caller can file it under its objective or gesture, which lets the random clue light it
// without a tap.
GameplayBars::ObjectRef GameplayBars::FindUnderline(const ObjectRef& entry, const ButtonRef& button) {
  const ObjectRef underline = FindBelow(entry, "Underline");
  if (!underline) return {};
  underline->SetActive(false);
  if (button) m_ButtonToUnderline[button->Id()] = underline;
  return underline;
}

void GameplayBars::CreateInteractiveObjectiveInstance(const ObjectRef& original, const ObjectRef& parent,
                                                      const Platform::Ref<InteractiveObjective>& objective) {
  if (!original || !objective) return;
  const ObjectRef copy = CreateInstance(original, parent);
  if (!copy) return;
  const ObjectRef sprite = FindBelow(copy, "Sprite");
  const Platform::Ref<Platform::UI::Image> image =
      sprite ? sprite->GetScript<Platform::UI::Image>() : Platform::Ref<Platform::UI::Image>{};
  if (EngineExtensions::IsValid(image, "Template.Sprite.Image")) image->SetSprite(objective->Sprite());
  const ButtonRef button = WireButton(sprite, "Template.Image");
  if (button) m_ButtonToObjective[button->Id()] = objective;
  // Needs the button from WireButton first, but still records the underline for the objective when
  // there is no button.
  if (const ObjectRef underline = FindUnderline(copy, button)) m_ObjectiveToUnderline[objective->Id()] = underline;

  m_ObjectiveToInstance[objective->Id()] = copy;
  AdjustSpriteAnchorsSize(copy, SettingsTBL::Instance()->ObjectiveSpriteSizeCoef);
  const ObjectRef checkMark = FindBelow(copy, "CheckMark");
  if (EngineExtensions::IsValid(checkMark, "Template.CheckMark")) {
    // Read from the objective itself, so progress made before a rebuild shows again on the new
    // entry.
    checkMark->SetActive(objective->Found());
    m_ObjectiveToCheckMarks[objective->Id()] = checkMark;
  }
}

void GameplayBars::CreateEcoCitizenGestureInstance(const ObjectRef& original, const ObjectRef& parent,
                                                   EEcoCitizenGesture gesture) {
  if (!original || !IsGesture(gesture)) return;
  const ObjectRef copy = CreateInstance(original, parent);
  if (!copy) return;
  m_GestureToInstance[gesture] = copy;
  AdjustSpriteAnchorsSize(copy, SettingsTBL::Instance()->EcoCitizenGestureSpriteSizeCoef);

  const ObjectRef sprite = FindBelow(copy, "Sprite");
  const Platform::Ref<SpriteSelector> selector = sprite ? sprite->GetScript<SpriteSelector>() : Platform::Ref<SpriteSelector>{};
  // The gesture's enum value serves as the sprite index, so the selector's sprites must follow the
  // order of the enum.
  if (EngineExtensions::IsValid(selector, "Sprite.SpriteSelector")) selector->SetSprite(static_cast<int>(gesture));
  const ButtonRef button = WireButton(sprite, "Template.Sprite.Button");
  if (button) m_ButtonToGesture[button->Id()] = gesture;

  const ObjectRef counter = FindBelow(copy, "Counter");
  if (EngineExtensions::IsValid(counter, "Template.Counter")) {
    const ObjectRef textObject = FindBelow(counter, "CounterText");
    const Platform::Ref<Platform::UI::RichText> text =
        textObject ? textObject->GetScript<Platform::UI::RichText>() : Platform::Ref<Platform::UI::RichText>{};
    if (EngineExtensions::IsValid(text, "Template.Counter.CounterText." + std::string(Platform::UI::RichText::c_TypeName))) {
      // Both tables are filled before SetGestureCounter, which finds the counter and its text
      // through them. Here it just hides the counter.
      m_GestureToCounter[gesture] = counter;
      m_GestureToCounterText[gesture] = text;
      SetGestureCounter(gesture, false, false);
    }
  }
  if (const ObjectRef underline = FindUnderline(copy, button)) m_GestureToUnderline[gesture] = underline;

  const ObjectRef checkMark = FindBelow(copy, "CheckMark");
  if (EngineExtensions::IsValid(checkMark, "Template.CheckMark")) {
    // Cleared first because ActivateCheckMark leaves a mark that is already active untouched; a
    // template saved with its mark on would otherwise show an incomplete gesture as complete.
    checkMark->SetActive(false);
    m_GestureToCheckMarks[gesture] = checkMark;
    ActivateCheckMark(gesture, false, false);
  }
}

void GameplayBars::CreateInteractiveMapInstances(const ObjectRef& parent) {
  const ObjectRef& original = m_CurrentBar == EBar::Portrait ? m_MapSelectorTemplatePortrait : m_MapSelectorTemplateLandcape;
  if (!original) return;
  // A copy: the sorted list is a cache that a selector joining or leaving empties.
  const InteractiveMapSelector::SelectorList selectors = InteractiveMapSelector::GetSortedMaps();
  // Skips selectors that are not icons or are inactive in the scene, so the bar lists just the
  // maps shown as icons.
  for (const Platform::Ref<InteractiveMapSelector>& selector : selectors)
    if (selector && selector->IsIcon() && selector->GameObject()->ActiveInHierarchy())
      CreateMapInstance(original, parent, selector, selector->Map());
  // Entries made again (a rotation, a sheet pull) keep the mark of the icon still selected.
  if (const Platform::Ref<InteractiveMapSelector> selected = InteractiveMapSelector::SelectedMap())
    SetActive(Lookup(m_MapSelectorToPlay, selected->Id()), !LevelDesignTBL::IsLeveLocked(selected->Map()));
}

void GameplayBars::CreateMapInstance(const ObjectRef& original, const ObjectRef& parent,
                                     const Platform::Ref<InteractiveMapSelector>& selector, EMap map) {
  if (!original || !selector) return;
  const ObjectRef copy = CreateInstance(original, parent);
  if (!copy) return;
  const ObjectRef sprite = FindBelow(copy, "Sprite");
  const Platform::Ref<Platform::UI::Image> image =
      sprite ? sprite->GetScript<Platform::UI::Image>() : Platform::Ref<Platform::UI::Image>{};
  if (EngineExtensions::IsValid(image, "Template.Sprite.Image")) image->SetSprite(selector->Sprite());
  const ButtonRef button = WireButton(sprite, "Template.Image");
  if (button) {
    m_ButtonToMapSelector[button->Id()] = selector;
    // The reverse table lets a selection made in the world find its entry on the bar.
    m_MapSelectorToButton[selector->Id()] = button;
  }
  FindUnderline(copy, button);

  const std::string mapName = RQTools::EnumName(map);
  // The enum name also forms the text key below, so a map called Foo would be labelled with the
  // text of Map_Foo.
  copy->SetName(mapName);
  const ObjectRef play = FindBelow(copy, "Play");
  if (EngineExtensions::IsValid(play, "Play")) {
    m_MapSelectorToPlay[selector->Id()] = play;
    play->SetActive(false);
  }
  const ObjectRef locked = FindBelow(copy, "Locked");
  if (EngineExtensions::IsValid(locked, "Locked")) locked->SetActive(LevelDesignTBL::IsLeveLocked(map));
  const ObjectRef fillerObject = FindBelow(copy, "Filler");
  const Platform::Ref<Platform::UI::Image> filler =
      fillerObject ? fillerObject->GetScript<Platform::UI::Image>() : Platform::Ref<Platform::UI::Image>{};
  if (EngineExtensions::IsValid(filler, "Filler")) {
    m_MapSelectorToFiller[selector->Id()] = filler;
    // The filler must be in its table first, since the method looks it up there.
    ActivateMapSelectorFiller(*selector, true);
  }
  AdjustSpriteSizeDelta(copy, SettingsTBL::Instance()->MapSelectorSpriteSizeCoefOnBars, "Sprite");
  const ObjectRef nameObject = FindBelow(copy, "MapName");
  const Platform::Ref<Platform::UI::RichText> label =
      nameObject ? nameObject->GetScript<Platform::UI::RichText>() : Platform::Ref<Platform::UI::RichText>{};
  if (EngineExtensions::IsValid(label, "Template.MapName." + std::string(Platform::UI::RichText::c_TypeName))) {
    label->SetText(RQTools::Localization::GetLocalizedText("Map_" + mapName));
    // Kept so that OnLoadLanguage can change the text without rebuilding the entry.
    m_MapToText[map] = label;
  }
}

// With b true the filler is also switched on; with b false its amount and colour are refreshed and
// its visibility stays as it was, so false does not hide it.
void GameplayBars::ActivateMapSelectorFiller(const InteractiveMapSelector& selector, bool b) {
  const Platform::Ref<Platform::UI::Image> filler = Lookup(m_MapSelectorToFiller, selector.Id());
  if (!filler) return;
  if (b) filler->GameObject()->SetActive(true);
  filler->SetFillAmount(selector.FillAmount());
  filler->SetColor(SettingsTBL::GetFillerColor(ProgressionSave::FirstPlay(selector.Map())));
}

// Centres the sprite in its parent and gives it the fraction coef of the parent's size on both
// axes. A coef of 0.8 gives anchors from 0.1 to 0.9, and 1 fills the parent. The result does not
// depend on the earlier anchors, so calling it again with the same coef changes nothing.
void GameplayBars::AdjustSpriteAnchorsSize(const ObjectRef& parent, float coef) {
  const ObjectRef sprite = FindBelow(parent, "Sprite");
  const Platform::Ref<Platform::UI::RectTransform> rect =
      sprite ? sprite->GetScript<Platform::UI::RectTransform>() : Platform::Ref<Platform::UI::RectTransform>{};
  if (!EngineExtensions::IsValid(rect, "Template.Sprite")) return;
  rect->SetAnchorMin({0.5f - coef / 2.0f, 0.5f - coef / 2.0f});
  rect->SetAnchorMax({0.5f + coef / 2.0f, 0.5f + coef / 2.0f});
}

// Scales the current size, so calls add up: 100 by 80 with a coef of 1.5 becomes 150 by 120, and a
// second call would give 225 by 180. Call it once on each fresh copy.
void GameplayBars::AdjustSpriteSizeDelta(const ObjectRef& parent, float coef, std::string_view spriteName) {
  const ObjectRef sprite = FindBelow(parent, spriteName);
  const Platform::Ref<Platform::UI::RectTransform> rect =
      sprite ? sprite->GetScript<Platform::UI::RectTransform>() : Platform::Ref<Platform::UI::RectTransform>{};
  if (!EngineExtensions::IsValid(rect, "Template." + std::string(spriteName))) return;
  const Platform::Vector2 delta = rect->SizeDelta();
  rect->SetSizeDelta({delta.x * coef, delta.y * coef});
}

// Forces the layout to be computed now by updating the canvases and switching the bar's root off
// and on. The second pass starts from the sizes settled by the first. The root ends up active
// whatever its state was before.
void GameplayBars::ForceContentSizeRefresh() {
  GameplayBar* bar = CurrentBar();
  for (int pass = 0; pass < 2; ++pass) {
    Platform::UI::Canvas::ForceUpdateCanvases();
    if (bar && bar->Root()) {
      bar->Root()->SetActive(false);
      bar->Root()->SetActive(true);
    }
  }
  const Platform::Ref<Platform::UI::Canvas> canvas = Platform::UI::Canvas::NearestCanvas(*GameObject());
  if (!EngineExtensions::IsValid(canvas, "Canvas")) return;
  // Switching the canvas off and on comes last, once the bar has its new sizes.
  canvas->SetEnabled(false);
  canvas->SetEnabled(true);
}

// --- Hits ----------------------------------------------------------------------------------------------

bool GameplayBars::IsGroupFound(int groupIdx, bool /*restore*/) const {
  if (m_FoundGroups.contains(groupIdx)) return true;
  const InteractiveObjective::List* group = InteractiveObjective::GetGroup(groupIdx);
  if (group == nullptr) return true;
  return std::all_of(group->begin(), group->end(),
                     [](const Platform::Ref<InteractiveObjective>& member) { return !member || member->Found(); });
}

// Brings the bar up to date after a hit, for a live one and for one replayed from saved progress
// (restore). The object must already report itself as found when this runs, because the group test
// and the gesture counts read that state and not the event.
void GameplayBars::OnBaseObjectiveHit(InteractiveBaseObjective& io, bool justFound, bool restore) {
  if (auto* objective = dynamic_cast<InteractiveObjective*>(&io)) {
    SetActive(Lookup(m_ObjectiveToCheckMarks, objective->Id()), true);
    // Restored hits set their check marks without scrolling or bumping the entry.
    if (!restore) AnimateObject(Lookup(m_ObjectiveToInstance, objective->Id()), justFound);
    const int g = objective->m_Group;
    // Null for group 0 and for groups without a bracket key on the bar, and then the whole group
    // step below is skipped.
    const ObjectRef key = Lookup(m_GroupIdxToKey, g);
    // A group is revealed once: a later hit of one of its members (during the glide or after) does
    // nothing more, and a restoring hit gets its reward at once, without a glide.
    if (key && !m_FoundGroups.contains(g) && IsGroupFound(g)) {
      // Recorded before the calls that follow, so a hit raised while they run finds the group
      // already handled.
      m_FoundGroups.insert(g);
      key->SetActive(false);
      if (restore) {
        OnEndGroup(g, true);
      } else {
        // Done before the camera starts, so it has taken place even if the glide never reaches its
        // end callback.
        HitableObject::PreSaveGroup(g);
        const Platform::Vector3 target = HitableObject::GetGroupObjectivesPosition(g);
        std::weak_ptr<GameplayBars*> alive = m_Alive;
        const bool moving = CameraController::MoveTo(
            target, CameraTBL::Instance()->MoveToObjectiveZoomMu,
            [alive, g] {
              if (const std::shared_ptr<GameplayBars*> bars = alive.lock()) (*bars)->OnEndGroup(g, false);
            },
            -1.0f, false, {});
        // When MoveTo reports that no move started, the group is ended here instead of in the
        // callback. Without this the group would be marked found but its objectives would not be
        // hit.
        if (!moving) OnEndGroup(g, false);
      }
    }
  } else if (auto* gesture = dynamic_cast<InteractiveEcoCitizenGesture*>(&io)) {
    ActivateCheckMark(gesture->Gesture(), true, justFound);
    SetGestureCounter(gesture->Gesture(), true, justFound);
  }
  // A repeated hit has nothing new to save.
  if (justFound) io.SaveObjectFound();
  if (GameplayBar* bar = CurrentBar()) bar->OnBaseObjectiveHit(io, justFound, restore);
}

void GameplayBars::OnEndGroup(int groupIdx, bool restore) {
  // Already recorded on the path from OnBaseObjectiveHit, where inserting again has no effect; it
  // keeps the rule true for a call from elsewhere.
  m_FoundGroups.insert(groupIdx);
  HitableObject::HitGroupObjectives(groupIdx, restore);
}

// Scrolls the entry into view and bumps it, with 1.0 for a first find and 0.25 for a repeated one.
// A null entry, as after a failed Lookup, is ignored.
void GameplayBars::AnimateObject(const ObjectRef& entry, bool justFound) {
  if (!entry) return;
  if (GameplayBar* bar = CurrentBar()) bar->SnapScrollerTo(entry, GameplayBar::c_EntryPriority);
  UI_BaseAnimator::BumpOnceAndDelete(entry, {}, {}, justFound ? 1.0f : 0.25f);
}

// Shows the mark once the gesture is complete. A mark already shown ends the call, so later hits
// on a completed gesture neither scroll nor bump its entry; hits before completion animate it
// without the mark.
void GameplayBars::ActivateCheckMark(EEcoCitizenGesture gesture, bool animate, bool justFound) {
  const bool complete = InteractiveEcoCitizenGesture::IsGestureComplete(gesture);
  const ObjectRef checkMark = Lookup(m_GestureToCheckMarks, gesture);
  if (!checkMark || checkMark->ActiveSelf()) return;
  checkMark->SetActive(complete);
  if (!animate) return;
  AnimateObject(Lookup(m_GestureToInstance, gesture), justFound);
  // No delayer is given, so the 0.7 s delay changes nothing: the sound starts in the hit's frame.
  if (justFound && complete) SoundPlayer::PlaySound(RQTools::Value(EFeedbackSound::EcoCitizenComplete), 1.0f, nullptr, 0.7f);
}

// Shows progress such as 2 / 5 for a limited time. At 5 / 5 the counter is hidden, since the check
// mark takes over. With canActivate false, as on creation, it hides the counter and leaves text
// and time untouched.
void GameplayBars::SetGestureCounter(EEcoCitizenGesture gesture, bool canActivate, bool justFound) {
  const Platform::Ref<Platform::UI::RichText> text = Lookup(m_GestureToCounterText, gesture);
  if (!text || !IsGesture(gesture)) return;
  int found = 0;
  const int total = InteractiveEcoCitizenGesture::CountFoundGestures(gesture, found);
  SetActive(Lookup(m_GestureToCounter, gesture), canActivate && found != total);
  if (!canActivate) return;
  text->SetText(std::to_string(found) + " / " + std::to_string(total));
  const std::shared_ptr<const SettingsTBL> settings = SettingsTBL::Instance();
  float& time = m_GestureCounterTime[GestureIndex(gesture)];
  // Takes the longer of the two times, so a repeated hit cannot cut short a longer display: with 3
  // s left and a new time of 1 s, the counter stays for 3 s.
  time = std::max(time, justFound ? settings->GestureFirstDisplayTime : settings->GestureSecondDisplayTime);
}

// Hides a counter in the one frame where its time crosses zero: 0.01 s left and a frame of 0.016 s
// gives -0.006, the counter goes off, and later frames skip it. The time belongs to the gesture
// and not to the entry, so it also runs on across a rebuild.
void GameplayBars::UpdateCounterTime() {
  const float dt = Platform::Time::DeltaTime();
  for (std::size_t i = 0; i < c_GestureCount; ++i) {
    float& time = m_GestureCounterTime[i];
    if (time <= 0.0f) continue;
    time -= dt;
    if (time <= 0.0f) SetActive(Lookup(m_GestureToCounter, static_cast<EEcoCitizenGesture>(i)), false);
  }
}

// An invalid gesture gives -1, the same value as one whose countdown has not started.
float GameplayBars::GestureCounterTime(EEcoCitizenGesture gesture) const {
  return IsGesture(gesture) ? m_GestureCounterTime[GestureIndex(gesture)] : -1.0f;
}

// --- Taps ----------------------------------------------------------------------------------------------

void GameplayBars::OnUIButton(const ButtonRef& button) {
  if (!button) return;
  if (const ButtonSound& sound = PlayButtonSound()) sound(button->GameObject()->Name());
  // Done for all kinds of button, and before the bar test, so tapping an entry without an
  // underline still removes the previous one.
  ActivateUnderline(button);
  GameplayBar* bar = CurrentBar();
  if (!bar) return;
  const Platform::Ref<InteractiveObjective> objective = Lookup(m_ButtonToObjective, button->Id());
  if (objective) {
    bar->SetClue(objective, false);
    bar->SnapScrollerTo(button->GameObject(), GameplayBar::c_EntryPriority);
    return;
  }
  // Uses find instead of Lookup because a default gesture would have the value 0, which passes for
  // a real gesture; a miss must be told apart from it.
  const auto gesture = m_ButtonToGesture.find(button->Id());
  if (gesture != m_ButtonToGesture.end()) {
    bar->SetClue(gesture->second, false);
    bar->SnapScrollerTo(button->GameObject(), GameplayBar::c_EntryPriority);
    return;
  }
  // A map entry taps its icon: the same first tap (selection) and second (choice) as in the world.
  if (const Platform::Ref<InteractiveMapSelector> selector = Lookup(m_ButtonToMapSelector, button->Id())) {
    // Taken before OnHit, and the bar is fetched again afterwards, so the scroll relies on the bar
    // current at that moment and not on the pointer read earlier.
    const ObjectRef target = button->GameObject();
    selector->OnHit(true);
    if (GameplayBar* shown = CurrentBar()) shown->SnapScrollerTo(target, GameplayBar::c_EntryPriority);
  }
}

// Keeps at most one underline lit. The old one goes off before the new one comes on, so showing
// the same underline again leaves it lit, and a null argument just clears it.
void GameplayBars::ShowUnderline(const ObjectRef& underline) {
  SetActive(m_ActiveUnderline, false);
  m_ActiveUnderline = underline;
  SetActive(m_ActiveUnderline, true);
}

// A null button or one without an underline clears the current mark.
void GameplayBars::ActivateUnderline(const ButtonRef& button) {
  ShowUnderline(button ? Lookup(m_ButtonToUnderline, button->Id()) : ObjectRef{});
}

void GameplayBars::OnCloseClue() {
  // The underline marks the entry whose clue is open, so it goes out with the clue.
  ActivateUnderline({});
}

void GameplayBars::OnUnlockAirportVoucher() {
  // The refresh is handed over as a callback, so the bar decides when its layout is ready to be
  // measured again.
  if (GameplayBar* bar = CurrentBar()) bar->ActivateAirportVoucher([this] { ForceContentSizeRefresh(); });
}

GameplayBars::ObjectRef GameplayBars::EntryOf(const InteractiveObjective& objective) const {
  return Lookup(m_ObjectiveToInstance, objective.Id());
}

GameplayBars::ObjectRef GameplayBars::EntryOf(EEcoCitizenGesture gesture) const {
  return Lookup(m_GestureToInstance, gesture);
}

GameplayBars::ObjectRef GameplayBars::GroupKey(int groupIdx) const {
  return Lookup(m_GroupIdxToKey, groupIdx);
}

// The table gives the button, which sits on the entry's Sprite child, so the entry itself is found
// by searching the copies for the one that is, or contains, the button's object. The cost grows
// with the number of copies. Null when the selector has no entry.
GameplayBars::ObjectRef GameplayBars::EntryOf(const InteractiveMapSelector& selector) const {
  const ButtonRef button = Lookup(m_MapSelectorToButton, selector.Id());
  if (!button) return {};
  for (const ObjectRef& instance : m_Instances)
    if (instance && (button->GameObject().Get() == instance.Get() || button->GameObject()->IsDescendantOf(*instance)))
      return instance;
  return {};
}

// --- The map menu's selection --------------------------------------------------------------------------

void GameplayBars::OnMoveToMapSelector(InteractiveMapSelector* former, InteractiveMapSelector* selector) {
  GameplayBar* bar = CurrentBar();
  if (selector != nullptr && bar && bar->Bar()) {
    if (const ButtonRef button = Lookup(m_MapSelectorToButton, selector->Id()))
      bar->SnapScrollerTo(button->GameObject(), GameplayBar::c_EntryPriority);
  }
  // The former mark is cleared before the new one is set, so if both are the same selector its
  // mark ends up shown. Selecting a locked map scrolls to it but shows no Play mark.
  if (former != nullptr) SetActive(Lookup(m_MapSelectorToPlay, former->Id()), false);
  if (selector != nullptr)
    SetActive(Lookup(m_MapSelectorToPlay, selector->Id()), !LevelDesignTBL::IsLeveLocked(selector->Map()));
}

// Rewrites the map names in place, so the scroll position and the selection are kept.
void GameplayBars::OnLoadLanguage() {
  for (const auto& [map, label] : m_MapToText)
    if (label) label->SetText(RQTools::Localization::GetLocalizedText("Map_" + std::string(RQTools::EnumName(map))));
}

// --- The tutorial's random clue ------------------------------------------------------------------------

void GameplayBars::UpdateRandomClue() {
  GameplayBar* bar = CurrentBar();
  if (bar && bar->IsClueActive()) {
    m_TutorialRandomClueTime = 0.0f;
    return;
  }
  m_TutorialRandomClueTime += Platform::Time::DeltaTime();
  if (m_TutorialRandomClueTime < SettingsTBL::Instance()->TutorialRandomClueTime) return;
  // Reset whether or not a clue is found, so with nothing left to hint at, the search runs once
  // per wait and not on each frame.
  m_TutorialRandomClueTime = 0.0f;
  ShowRandomClue();
}

// Hints at an unfound objective while one is active in the scene, and turns to gestures when none
// is left. It also scrolls to the entry and underlines it, as a tap would, but plays no button
// sound.
void GameplayBars::ShowRandomClue() {
  GameplayBar* bar = CurrentBar();
  if (!bar) return;
  std::vector<Platform::Ref<InteractiveObjective>> characters;
  for (const Platform::Ref<InteractiveObjective>& objective : InteractiveObjective::Objectives())
    if (objective && !objective->Found() && objective->GameObject()->ActiveInHierarchy()) characters.push_back(objective);
  if (!characters.empty()) {
    // The index depends on Range leaving out its upper bound: three candidates give 0, 1 or 2. The
    // empty list has been ruled out above.
    const auto& chosen = characters[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(characters.size())))];
    bar->SetClue(chosen, false);
    if (const ObjectRef entry = Lookup(m_ObjectiveToInstance, chosen->Id())) {
      bar->SnapScrollerTo(entry, GameplayBar::c_EntryPriority);
      ShowUnderline(Lookup(m_ObjectiveToUnderline, chosen->Id()));
    }
    return;
  }
  std::vector<Platform::Ref<InteractiveEcoCitizenGesture>> gestures;
  for (const Platform::Ref<InteractiveEcoCitizenGesture>& gesture : InteractiveEcoCitizenGesture::EcoCitizenGestures())
    if (gesture && !gesture->Found() && gesture->GameObject()->ActiveInHierarchy()) gestures.push_back(gesture);
  if (gestures.empty()) return;
  // Picks among single objects and then takes their type, so a gesture with more unfound objects
  // has more chances: three of one type and one of another give three in four for the first.
  const EEcoCitizenGesture type =
      gestures[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(gestures.size())))]->Gesture();
  bar->SetClue(type, false);
  if (const ObjectRef entry = Lookup(m_GestureToInstance, type)) {
    bar->SnapScrollerTo(entry, GameplayBar::c_EntryPriority);
    ShowUnderline(Lookup(m_GestureToUnderline, type));
  }
}

// --- Refreshes -----------------------------------------------------------------------------------------

void GameplayBars::OnUpdatedTBL() {
  // Forced because the bar stays the same; the entries are built again so that they take up the
  // new sizes, order and texts.
  SelectBar(m_CurrentBar, true);
  // SelectBar has already refreshed the layout once; this asks for another pass in the next
  // OnFrame.
  m_ForceRefresh = 1;
}

}  // namespace DEZuri
