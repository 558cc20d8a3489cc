/*
 * Keeps the shared registry, selection and events of the map selectors, and runs the panel, scale
 * and tap logic of each one. OnInitialize registers the selector and, for an icon, finds its panel
 * parts and then fills them from the saved progression; OnFrame rescales it to the camera zoom;
 * OnHit moves the selection or announces the chosen map. Panel texts are written during
 * initialisation only, so later progress does not reach a live selector. OnDelete takes the
 * selector out of the shared state again.
 */
#include "game/play/InteractiveMapSelector.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "game/camera/CameraController.h"
#include "game/data/EnumField.h"
#include "game/data/MainServices.h"
#include "game/data/SettingsTBL.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/MapObjectFields.h"
#include "game/map/ProgressionSave.h"
#include "game/play/Filler.h"
#include "game/play/KeepInScreen.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/SoundPlayer.h"
#include "game/ui/UI_HeartBeat.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/data/text/Str.h"

namespace DEZuri {

namespace {

// One state serves all selectors. sortedMapSelectors is derived from mapSelectors, and empty means
// "rebuild on the next request", so code that changes mapSelectors must also clear it.
struct SelectorState {
  InteractiveMapSelector::SelectorList mapSelectors;
  InteractiveMapSelector::SelectorList sortedMapSelectors;
  Platform::Ref<InteractiveMapSelector> selectedMap;
  InteractiveMapSelector::MapSelectedEvent mapSelected;
  InteractiveMapSelector::MoveToMapSelectorEvent moveToMapSelector;
};

SelectorState& State() {
  return RQTools::ClassState<SelectorState, &InteractiveMapSelector::ResetState>();
}

// The unlock progress of a locked map: red below the threshold, green from it on.
std::string UnlockText(int count, int threshold) {
  // For example, 3 of 5 gives "<color=red>3 / 5</color>", while 5 of 5 is already green.
  return fmt::format("<color={0}>{1} / {2}</color>", count < threshold ? "red" : "green", count, threshold);
}

// A fraction as a whole percentage, truncated.
std::string PercentText(float fraction) {
  // 0.999 gives "99 %", so a nearly finished map does not read as complete.
  return std::to_string(static_cast<int>(fraction * 100.0f)) + " %";
}

void SetLabel(const Platform::Ref<Platform::UI::RichText>& label, std::string text) {
  // An empty label is skipped, so callers can write to parts that FindProgression did not find.
  if (Platform::UI::RichText* target = label.Get()) target->SetText(std::move(text));
}

}  // namespace

// --- Statics -----------------------------------------------------------------------------------------------

const InteractiveMapSelector::SelectorList& InteractiveMapSelector::MapSelectors() {
  return State().mapSelectors;
}

const InteractiveMapSelector::SelectorList& InteractiveMapSelector::GetSortedMaps() {
  SelectorState& state = State();
  if (state.sortedMapSelectors.empty()) {
    // Sorts a copy, because MapSelectors has to stay in registration order.
    state.sortedMapSelectors = state.mapSelectors;
    // The stable sort leaves selectors with equal level indices in registration order. An empty
    // handle counts as index 0, which keeps the comparison consistent.
    std::stable_sort(state.sortedMapSelectors.begin(), state.sortedMapSelectors.end(),
                     [](const Platform::Ref<InteractiveMapSelector>& a, const Platform::Ref<InteractiveMapSelector>& b) {
                       const int left = a ? LevelDesignTBL::GetLevelIndex(a->Map()) : 0;
                       const int right = b ? LevelDesignTBL::GetLevelIndex(b->Map()) : 0;
                       return left < right;
                     });
  }
  return state.sortedMapSelectors;
}

Platform::Ref<InteractiveMapSelector> InteractiveMapSelector::SelectedMap() {
  return State().selectedMap;
}

InteractiveMapSelector::MapSelectedEvent& InteractiveMapSelector::OnMapSelected() {
  return State().mapSelected;
}

InteractiveMapSelector::MoveToMapSelectorEvent& InteractiveMapSelector::OnMoveToMapSelector() {
  return State().moveToMapSelector;
}

void InteractiveMapSelector::ResetState() {
  SelectorState& state = State();
  state.mapSelectors.clear();
  state.sortedMapSelectors.clear();
  state.selectedMap = {};
  state.mapSelected.Clear();
  state.moveToMapSelector.Clear();
}

// --- Life cycle --------------------------------------------------------------------------------------------

void InteractiveMapSelector::OnInitialize() {
  InteractiveSprite::OnInitialize();
  // Must come before the IsIcon calls below, which only test this handle.
  m_KeepInScreen = GameObject()->GetScript<KeepInScreen>();
  State().mapSelectors.push_back(SelfRef<InteractiveMapSelector>());
  State().sortedMapSelectors.clear();
  // FindProgression must run first: it stores the label and filler handles that SetupProgression
  // writes through, and it blanks the texts.
  if (IsIcon()) {
    FindProgression();
    SetupProgression();
  }
  // The authored scale is taken once, before OnFrame starts to overwrite LocalScale; taken later,
  // it would already contain a zoom factor.
  m_StartScale = GameObject()->LocalScale();
  if (IsIcon() && LevelDesignTBL::IsTutorial(m_Map)) {
    // The pulse goes into m_HeartBeatScaleFactor instead of the transform, because
    // UpdateScaleToZoom sets LocalScale anew in each frame and would overwrite it.
    m_HeartBeat = GameObject()->AddScriptPrepared<UI_HeartBeat>(
        [](UI_HeartBeat& heartBeat) { heartBeat.SetApplyScaleOnTransform(false); });
    if (UI_HeartBeat* heartBeat = m_HeartBeat.Get())
      heartBeat->SetOnUpdateLocalScale([this](float factor) { m_HeartBeatScaleFactor = factor; });
  }
}

void InteractiveMapSelector::OnDelete() {
  InteractiveSprite::OnDelete();
  SelectorState& state = State();
  const InteractiveMapSelector* self = this;
  std::erase_if(state.mapSelectors, [self](const Platform::Ref<InteractiveMapSelector>& s) { return s.Get() == self; });
  state.sortedMapSelectors.clear();
  // Drops the selection with its icon, so that the next tap finds no former selector.
  if (state.selectedMap.Get() == self) state.selectedMap = {};
}

void InteractiveMapSelector::OnFrame() {
  InteractiveSprite::OnFrame();
  UpdateScaleToZoom();
  // Once OnHit has disabled the pulse, each frame closes 97 % of the gap to 1, whatever the frame
  // time: 1.2 becomes 1.006, then 1.00018. This runs after the rescale, so the new factor shows
  // one frame later.
  if (const UI_HeartBeat* heartBeat = m_HeartBeat.Get(); heartBeat != nullptr && !heartBeat->Enabled())
    m_HeartBeatScaleFactor += (1.0f - m_HeartBeatScaleFactor) * 0.97f;
}

void InteractiveMapSelector::UpdateScaleToZoom() {
  const Platform::Ref<Platform::Camera> cameraRef = CameraController::Camera();
  const Platform::Camera* camera = cameraRef.Get();
  if (camera == nullptr) return;
  // An orthographic size of 20 doubles the factor compared with 10. The camera then shows twice
  // the world height, so the size on screen stays the same.
  const float factor = MainServices::ScreenSizeRatio() * (camera->OrthographicSize() / 10.0f) *
                       SettingsTBL::Instance()->MapSelectorSpriteSizeCoefOnMapMenu * m_HeartBeatScaleFactor;
  // Multiplies the stored start scale, not the current one; otherwise the factor would compound
  // from frame to frame.
  GameObject()->SetLocalScale(m_StartScale * factor);
}

// --- The progression panel ---------------------------------------------------------------------------------

Platform::ObjectRef InteractiveMapSelector::FindChild(const Platform::ObjectRef& root, const char* child,
                                                      const char* reportedAs) const {
  // An empty root gives an empty result that is reported like a missing child, so callers need to
  // test only the returned handle.
  Platform::ObjectRef found = root ? RQTools::Finder::FindSceneObject(root, child) : Platform::ObjectRef{};
  RQTools::EngineExtensions::IsValid(found, reportedAs, GameObject());
  return found;
}

Platform::Ref<Platform::UI::RichText> InteractiveMapSelector::FindLabel(const Platform::ObjectRef& root,
                                                                       const char* reportedAs) const {
  Platform::Ref<Platform::UI::RichText> label;
  if (root) label = root->GetScript<Platform::UI::RichText>();
  RQTools::EngineExtensions::IsValid(label, reportedAs, GameObject());
  return label;
}

void InteractiveMapSelector::FindProgression() {
  const bool locked = LevelDesignTBL::IsLeveLocked(m_Map);
  if (const Platform::ObjectRef lockedMark = FindChild(GameObject(), "Locked", "InteractiveMapSelector.Locked"))
    lockedMark->SetActive(locked);
  m_Progression = FindChild(GameObject(), "Progression", "InteractiveMapSelector.Progression");
  // Without a panel the filler and labels stay empty. SetupProgression then writes no text, and
  // OnHit treats the first tap as the confirming one.
  if (!m_Progression) return;
  if (const Platform::ObjectRef filler = FindChild(GameObject(), "Filler", "InteractiveMapSelector.Filler"))
    m_Filler = filler->GetScript<Filler>();
  if (const Platform::ObjectRef play = FindChild(GameObject(), "Play", "InteractiveMapSelector.Play"))
    play->SetActive(!locked);

  const Platform::ObjectRef characters =
      FindChild(m_Progression, "CharactersObjectives", "InteractiveMapSelector.CharactersObjectives");
  m_CharactersObjectivesText = FindLabel(
      characters ? RQTools::Finder::FindSceneObject(characters, "Text") : Platform::ObjectRef{},
      "InteractiveMapSelector.CharactersObjectives.Text");
  const Platform::ObjectRef gestures =
      FindChild(m_Progression, "EcoCitizenObjectives", "InteractiveMapSelector.EcoCitizenObjectives");
  m_EcoCitizenObjectivesText = FindLabel(
      gestures ? RQTools::Finder::FindSceneObject(gestures, "Text") : Platform::ObjectRef{},
      "InteractiveMapSelector.EcoCitizenObjectives.Text");
  // Unlike the two objectives, whose label sits on a "Text" child, the time label is a script of
  // the "Time" object itself.
  m_TimeText = FindLabel(RQTools::Finder::FindSceneObject(m_Progression, "Time"), "InteractiveMapSelector.Time.Text");

  SetLabel(m_CharactersObjectivesText, {});
  SetLabel(m_EcoCitizenObjectivesText, {});
  const float bestTime = ProgressionSave::GetBestTime(m_Map);
  // A best time of 0 or less leaves the label blank; others lose their fraction, so 75.9 is shown
  // as 75 seconds.
  SetLabel(m_TimeText, bestTime > 0.0f ? RQTools::Str::ToStringTimerHMS(static_cast<int>(bestTime), false) : std::string());
  m_Progression->SetActive(false);
}

void InteractiveMapSelector::SetupProgression() {
  // x is the share for characters, y the share for gestures and z the overall value for the
  // filler.
  const Platform::Vector3 completion = ProgressionSave::GetMapCompletion(m_Map);
  if (LevelDesignTBL::IsLeveLocked(m_Map)) {
    // A locked map shows unlock counts against its thresholds instead of percentages. If it has no
    // level row, both labels keep the blank text from FindProgression.
    if (const auto row = LevelDesignTBL::GetLevel(m_Map)) {
      SetLabel(m_CharactersObjectivesText, UnlockText(ProgressionSave::UnlockedObjectiveCount(), row->UnlockCharacterCount));
      SetLabel(m_EcoCitizenObjectivesText, UnlockText(ProgressionSave::UnlockedEcoCount(), row->UnlockGestureCount));
    }
  } else {
    SetLabel(m_CharactersObjectivesText, PercentText(completion.x));
    SetLabel(m_EcoCitizenObjectivesText, PercentText(completion.y));
  }
  SetFiller(completion.z);
}

void InteractiveMapSelector::SetFiller(float fillAmount) {
  // Stored even when there is no filler, so FillAmount still answers.
  m_FillAmount = fillAmount;
  if (Filler* filler = m_Filler.Get()) {
    filler->SetAlphaTest(fillAmount);
    filler->SetColor(SettingsTBL::GetFillerColor(ProgressionSave::FirstPlay(m_Map)));
  }
}

void InteractiveMapSelector::ShowProgression(bool shown) {
  if (Platform::GameObject* panel = m_Progression.Get()) panel->SetActive(shown);
}

bool InteractiveMapSelector::ProgressionShown() const {
  const Platform::GameObject* panel = m_Progression.Get();
  // A missing panel counts as not shown, which is why OnHit tests m_Progression separately.
  return panel != nullptr && panel->ActiveSelf();
}

// --- The tap -----------------------------------------------------------------------------------------------

void InteractiveMapSelector::OnHit(bool restore) {
  InteractiveSprite::OnHit(restore);
  if (!IsIcon()) {
    OnMapSelected().Raise(m_Map);
    return;
  }
  SelectorState& state = State();
  // A copy of the handle, since selectedMap may change below while the event at the end still
  // needs the former icon.
  const Platform::Ref<InteractiveMapSelector> former = state.selectedMap;
  // The icon itself is left out: its panel must stay open, because an open panel is what marks the
  // second tap.
  if (InteractiveMapSelector* previous = former.Get(); previous != nullptr && previous != this) {
    previous->ShowProgression(false);
    state.selectedMap = {};
  }
  if (UI_HeartBeat* heartBeat = m_HeartBeat.Get()) heartBeat->SetEnabled(false);

  KeepInScreen* keepInScreen = m_KeepInScreen.Get();
  // Second tap, or no panel to open. If the confirming camera move does not start, the map is
  // chosen at once, without the sound or the move event; if it starts, both follow and the map is
  // not announced here.
  if (!m_Progression || ProgressionShown()) {
    if (keepInScreen == nullptr || !keepInScreen->StartCameraMove(true)) {
      OnMapSelected().Raise(m_Map);
      return;
    }
  } else {
    ShowProgression(true);
    // Set before the camera move and the event, so a handler that reads SelectedMap already gets
    // this icon.
    state.selectedMap = SelfRef<InteractiveMapSelector>();
    if (keepInScreen != nullptr) keepInScreen->StartCameraMove(false);
  }
  SoundPlayer::PlaySound(RQTools::Value(EFeedbackSound::MapMoveTo));
  OnMoveToMapSelector().Raise(former.Get(), this);
}

// --- Content -----------------------------------------------------------------------------------------------

void InteractiveMapSelector::RegisterScriptType() {
  Platform::ScriptTypeOptions<InteractiveMapSelector> options;
  MapObjectFields::Sprite(options);
  options.Fields.push_back({"m_Map", EnumField(&InteractiveMapSelector::m_Map)});
  // Copies only the authored data, the sprite fields and the map. Handles to the panel, labels and
  // filler belong to the source object, and the copy finds its own in OnInitialize. A new authored
  // field needs an entry both in Fields and here.
  options.Clone = [](const InteractiveMapSelector& from, InteractiveMapSelector& to) {
    MapObjectFields::CopySprite(from, to);
    to.m_Map = from.m_Map;
  };
  Platform::ScriptTypes::Register<InteractiveMapSelector>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
