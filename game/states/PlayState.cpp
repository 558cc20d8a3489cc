/*
 * Runs one visit to a map, from the fade-in to the request for the next scene. Enter subscribes to
 * the game's events and starts the fade; its end starts a camera tour of objects still to be
 * found. Events and buttons then open other states, feed the end and unlock screens, or leave the
 * map by queuing Unloading and Loading. A token, m_Visit, lives from Enter to Exit, and delayed
 * callbacks that use the state test it first. Two counters shared by the update and the hit event
 * pace the interstitials.
 */
#include "game/states/PlayState.h"

#include <limits>
#include <optional>
#include <utility>

#include "game/camera/AdaptativePerfComp.h"
#include "game/camera/CameraController.h"
#include "game/data/CameraTBL.h"
#include "game/data/DC_Launcher.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MainServices.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/SettingsTBL.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveGroupObjective.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/play/GameManager.h"
#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "game/play/TutorialInfoScript.h"
#include "game/services/RQAds.h"
#include "game/services/RQAnalytics.h"
#include "game/ui/BlackFader.h"
#include "game/ui/LinkOpener.h"
#include "game/ui/PopUpRenderer.h"
#include "platform/device/Input.h"
#include "platform/device/Time.h"
#include "platform/math/Random.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

using RQTools::FSM;
using RQTools::FSMState;
using RQTools::Value;

namespace {

// The interstitial pacing of the Monetization row.
struct Pacing {
  int foundInterval = 0;
  float timeIntervalMin = 0.0f;
  float timeIntervalMax = 0.0f;
};

Pacing CurrentPacing() {
  const auto row = MonetizationTBL::Instance();
  return {row->InterstitialFoundInterval, row->InterstitialTimeIntervalMin, row->InterstitialTimeIntervalMax};
}

bool ActiveAndEnabled(const Platform::Script& script) {
  // A script without a game object counts as inactive, so callers may use the object of a script
  // that passed.
  const Platform::ObjectRef object = script.GameObject();
  return script.Enabled() && object && object->ActiveInHierarchy();
}

// The text with every "{0}" replaced by the argument (texts come from content: no other format is read).
std::string FormatFirstArgument(std::string text, const std::string& argument) {
  static constexpr std::string_view c_Placeholder = "{0}";
  // The search resumes behind the inserted argument, so an argument that itself holds "{0}" cannot
  // loop forever. For "{0} of {0}" and "12", the first replacement is at 0, the search goes on
  // from 2, and the result is "12 of 12".
  for (std::size_t at = text.find(c_Placeholder); at != std::string::npos;
       at = text.find(c_Placeholder, at + argument.size()))
    text.replace(at, c_Placeholder.size(), argument);
  return text;
}

}  // namespace

PlayState::PlayState(Value reference) : GameState(std::move(reference)) {}

// --- Life cycle --------------------------------------------------------------------------------------------

void PlayState::Enter() {
  GameState::Enter();
  SkipLockedStateDetection();
  LoadGui();
  // Must exist before the fade below is started: WhileVisiting takes a weak link to the current
  // token, and a link to an empty one would count as expired and drop the callback.
  m_Visit = std::make_shared<int>(0);
  // Stays down until the fade has ended, so no tour step can start behind the black screen.
  m_CanMoveCam = false;
  m_Objectives.clear();
  ResetInterstitial();
  Subscribe();
  BlackFader::FadeOut(WhileVisiting([this] { OnEndFadeOut(); }), c_FadeTime);
}

void PlayState::Exit() {
  DeactivateTouch();
  GameState::Exit();
  UnloadGui();
  Unsubscribe();
  // From here on, fade, camera and pop-up callbacks guarded by this visit do nothing, even if the
  // same object is entered again, because Enter makes a new token.
  m_Visit.reset();
  m_Objectives.clear();
  ProgressionSave::StopPlaying();
}

bool PlayState::CanMoveTo(FSMState* nextState) {
  // The state ends itself but still refuses the move in this call, so Unloading has to wait until
  // the machine finds play over. Other targets are judged by the base.
  if (nextState != nullptr && nextState->Reference() == Value(EGameState::Unloading)) {
    EndState();
    return false;
  }
  return GameState::CanMoveTo(nextState);
}

void PlayState::FrontUpdate() {
  GameState::FrontUpdate();
  // Play time and the interstitial timer are advanced here and not in BackgroundUpdate, so they do
  // not move on through this state while it is covered.
  ProgressionSave::UpdateTime();
  UpdateInterstitialAds();
  UpdateDebugKeys();
}

void PlayState::BackgroundUpdate() {
  GameState::BackgroundUpdate();
  AdaptativePerfComp::DontNeedPerfs();
}

void PlayState::FrontToBack() {
  GameState::FrontToBack();
  // Whatever is switched off here must be switched back on in BackToFront, or play returns with a
  // still camera or without its bars.
  CameraController::Pause(true);
  GameplayBars::Enable(false);
}

void PlayState::BackToFront() {
  GameState::BackToFront();
  CameraController::Pause(false);
  GameplayBars::Enable(true);
}

void PlayState::DeactivateTouch() {
  for (int i = 0; i < RQTools::Durazad::TouchCount(); ++i)
    RQTools::Durazad::InvalidateTouch(i);
}

void PlayState::Subscribe() {
  // The state is the owner key of each subscription. An event added here needs its line in
  // Unsubscribe too; otherwise its handler would go on calling this object after Exit, and a
  // second Enter would subscribe it twice.
  GameManager::OnGameEnded().Subscribe(this, [this] { OnGameEnded(); });
  GameManager::OnUnlockMaps().Subscribe(this, [this](const std::vector<EMap>& maps) { OnUnlockMaps(maps); });
  GameManager::OnGestureComplete().Subscribe(this, [this](EEcoCitizenGesture gesture) { OnGestureComplete(gesture); });
  GameManager::OnUnlockAirportVoucher().Subscribe(this, [this] { OnUnlockAirportVoucher(); });
  GameplayBar::OnHomeButton().Subscribe(this, [this] { OnHomeButton(); });
  GameplayBar::OnSettingsButton().Subscribe(this, [this] { OnSettingsButton(); });
  GameplayBar::OnInfoButton().Subscribe(this, [this] { OnInfoButton(); });
  GameplayBar::OnAirportVoucherButton().Subscribe(this, [this] { OnAirportVoucherButton(); });
  TutorialInfoScript::OnTutorialInfoButton().Subscribe(this, [this] { OnTutorialInfoButton(); });
  InteractiveBaseObjective::OnBaseObjectiveHit().Subscribe(
      this, [this](InteractiveBaseObjective& objective, bool justFound, bool restore) {
        OnBaseObjectiveHit(objective, justFound, restore);
      });
  // The pacing counters return to zero when an ad was watched and on entry, not when one is merely
  // asked for.
  RQAds::OnWatchedAd().Subscribe(this, [this] { ResetInterstitial(); });
}

void PlayState::Unsubscribe() {
  GameManager::OnGameEnded().UnsubscribeOwner(this);
  GameManager::OnUnlockMaps().UnsubscribeOwner(this);
  GameManager::OnGestureComplete().UnsubscribeOwner(this);
  GameManager::OnUnlockAirportVoucher().UnsubscribeOwner(this);
  GameplayBar::OnHomeButton().UnsubscribeOwner(this);
  GameplayBar::OnSettingsButton().UnsubscribeOwner(this);
  GameplayBar::OnInfoButton().UnsubscribeOwner(this);
  GameplayBar::OnAirportVoucherButton().UnsubscribeOwner(this);
  TutorialInfoScript::OnTutorialInfoButton().UnsubscribeOwner(this);
  InteractiveBaseObjective::OnBaseObjectiveHit().UnsubscribeOwner(this);
  RQAds::OnWatchedAd().UnsubscribeOwner(this);
}

PlayState::Action PlayState::WhileVisiting(Action call) const {
  // The token is held weakly, so a pending callback does not prolong the visit, and an empty call
  // is accepted and ignored.
  return [visit = std::weak_ptr<int>(m_Visit), call = std::move(call)] {
    if (!visit.expired() && call) call();
  };
}

// --- The visit ---------------------------------------------------------------------------------------------

void PlayState::OnEndFadeOut() {
  // The state may have been ended while the fade was still running; no tour or play time should
  // start then.
  if (FSMState::IsOver()) return;
  // Requesting the tutorial does not cut the method short: the targets, the camera flag and the
  // play time are still set up for the play state.
  if (LevelDesignTBL::IsTutorial(EMap::Count) && Fsm() != nullptr) Fsm()->SetState(Value(EGameState::Tutorial));
  // The targets are gathered and the flag raised before the tour starts, because
  // StartSnifferCamMoves returns on a lowered flag and takes an empty list for a finished tour.
  RefreshFindables();
  m_CanMoveCam = true;
  StartSnifferCamMoves();
  ProgressionSave::StartPlaying();
}

void PlayState::RefreshFindables() {
  std::vector<Platform::Ref<InteractiveBaseObjective>> candidates;
  for (const Platform::Ref<InteractiveBaseObjective>& objective : InteractiveBaseObjective::BaseObjectives()) {
    // The registry may hold handles whose object is gone; Get gives null for those and they are
    // passed over.
    const InteractiveBaseObjective* live = objective.Get();
    if (live != nullptr && !live->Found() && ActiveAndEnabled(*live)) candidates.push_back(objective);
  }
  m_Objectives.clear();
  const std::shared_ptr<LevelDesignTBL> level = LevelDesignTBL::GetLevel(GameManager::Map());
  // The sign is tested before the cast, since a negative count would turn into a huge unsigned
  // one. A missing level or a count of 0 leaves the list empty, and the tour goes straight to its
  // closing move.
  const std::size_t count = level && level->SnifferMoveCount > 0 ? static_cast<std::size_t>(level->SnifferMoveCount) : 0;
  // Candidates are taken in registry order: with a count of 3 and five candidates the first three
  // are kept, with two candidates both are.
  for (std::size_t i = 0; i < candidates.size() && m_Objectives.size() < count; ++i)
    m_Objectives.push_back(candidates[i]);
}

void PlayState::StartSnifferCamMoves() {
  // Each move hands this method to the camera as a callback, so the tour advances one target per
  // call until the list is empty and StartCamMove closes it. The other callback lowers the flag,
  // after which a further call does nothing and the closing move is left out as well.
  if (!m_CanMoveCam) return;
  // Targets gone since the tour began (a scene object destroyed) are skipped.
  std::erase_if(m_Objectives, [](const Platform::Ref<InteractiveBaseObjective>& objective) { return !objective; });
  if (m_Objectives.empty()) {
    StartCamMove();
    return;
  }
  const Platform::Ref<InteractiveBaseObjective> target = SelectSnifferTarget();
  const std::shared_ptr<const CameraTBL> camera = CameraTBL::Instance();
  const Platform::Vector3 position =
      target->GameObject()->WorldPosition() + Platform::Random::InsideUnitSphere() * camera->SnifferRandomOffset;
  // SelectSnifferTarget has already removed the target, so the size is the number still to come: a
  // tour of three passes 2, then 1, then 0, if no target vanishes on the way.
  const float mu = CameraTBL::GetSnifferMu(static_cast<int>(m_Objectives.size()));
  CameraController::MoveTo(position, mu, WhileVisiting([this] { StartSnifferCamMoves(); }), camera->SnifferMoveTime,
                           true, WhileVisiting([this] { m_CanMoveCam = false; }));
}

Platform::Ref<InteractiveBaseObjective> PlayState::SelectSnifferTarget() {
  const Platform::Vector2 camera = CameraController::CurrentPosition();
  // The list must not be empty, which the caller has checked; index 0 is used even if no distance
  // beats infinity.
  std::size_t best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < m_Objectives.size(); ++i) {
    const Platform::Vector3 at = m_Objectives[i]->GameObject()->WorldPosition();
    // Depth is left out, so only the distance in the camera's plane counts. With the camera at x =
    // 0 and targets on its line at 5, 2 and 9, the one at 2 is chosen; on a tie the earlier entry
    // stays, because the comparison is strict.
    const float distance = Platform::Magnitude(Platform::Vector3{at.x - camera.x, at.y - camera.y, 0.0f});
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  // A copy and not a reference, as the erase below shifts later entries into this slot.
  Platform::Ref<InteractiveBaseObjective> target = m_Objectives[best];
  m_Objectives.erase(m_Objectives.begin() + static_cast<std::ptrdiff_t>(best));
  return target;
}

void PlayState::StartCamMove() {
  float mu = -1.0f;
  // The start value of mu is used for no move: without a true result the camera stays where the
  // tour left it.
  if (!LevelDesignTBL::GetStartMoveToMu(mu)) return;
  CameraController::MoveTo(LevelDesignTBL::GetStartPosition(), mu, {}, LevelDesignTBL::GetStartMoveTime(), true, {});
}

// --- Ways out ----------------------------------------------------------------------------------------------

void PlayState::BackToMenu() {
  if (FSMState::IsOver()) return;
  EndState();
  // Written before the requests, because LoadingState reads this entry when it is entered to learn
  // which map to load.
  WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::MapMenu));
  FSM* fsm = Fsm();
  if (fsm == nullptr) return;
  fsm->SetState(Value(EGameState::Unloading));
  // Queued behind Unloading instead of replacing that request, and set to take its place on the
  // stack, so the scene changes when the screen is already black.
  fsm->SetState(Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
}

void PlayState::OnSelectMap(EMap map) {
  // The first choice wins: once it has ended the state, a second selection can no longer overwrite
  // the stored map.
  if (FSMState::IsOver()) return;
  WriteValue(Value(EStateExchange::LevelToLoad), Value(map));
  if (FSM* fsm = Fsm()) {
    fsm->SetState(Value(EGameState::Unloading));
    fsm->SetState(Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
  }
  EndState();
}

void PlayState::OnValidatePopup() {
  if (FSMState::IsOver()) return;
  OnSelectMap(DC_Launcher::Airport() ? EMap::Airport : EMap::MapMenu);
}

void PlayState::ReloadLevel() {
  if (FSMState::IsOver()) return;
  // LevelToLoad is not written here, so Loading reads the entry that is already stored.
  EndState();
  FSM* fsm = Fsm();
  if (fsm == nullptr) return;
  // Clearing belongs to this first request alone, where it drops waiting requests and stacked
  // states. On the second one it would also drop the Unloading just queued.
  fsm->SetState(Value(EGameState::Unloading), FSM::EQueue::Clear, FSM::EStack::Clear);
  fsm->SetState(Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
}

// --- Buttons -----------------------------------------------------------------------------------------------

bool PlayState::OnUIButton(const Platform::Ref<Button>& button) {
  if (GameState::OnUIButton(button)) return true;
  const std::string name = button->Name();
  // Names are tested by content and in this order, so a name holding both "Pause" and "Exit"
  // counts as a pause button.
  if (name.find("Pause") != std::string::npos) {
    if (Fsm() != nullptr) Fsm()->SetState(Value(ECommonState::Pause));
    return true;
  }
  if (name.find("Exit") != std::string::npos) {
    OnHomeButton();
    return true;
  }
  if (name.find("Reload") != std::string::npos) {
    // The reload runs when the screen is black, and not at all if the visit has ended by then.
    BlackFader::FadeIn(WhileVisiting([this] { ReloadLevel(); }), c_FadeTime);
    return true;
  }
  return false;
}

void PlayState::OnHomeButton() {
  if (FSMState::IsOver()) return;
  BlackFader::FadeIn(WhileVisiting([this] { BackToMenu(); }), c_FadeTime);
  // Reported from the button and not from BackToMenu or OnSelectMap, so leaving through the end or
  // unlock screen does not count as quitting the level.
  const EMap map = GameManager::Map();
  RQAnalytics::LevelQuit(RQTools::EnumName(map), RQTools::EnumName(ProgressionSave::GetMapState(map)));
}

void PlayState::OnSettingsButton() {
  if (FSMState::IsOver() || Fsm() == nullptr) return;
  // Pushed on top of play instead of replacing it: the state is covered, not exited, so its
  // subscriptions and visit token stay valid.
  Fsm()->SetState(DC_Launcher::Airport() ? Value(EAppState::AirportSettings) : Value(EAppState::Settings),
                  FSM::EQueue::Push, FSM::EStack::Push);
}

void PlayState::OnInfoButton() {
  if (FSMState::IsOver() || Fsm() == nullptr) return;
  Fsm()->SetState(Value(EGameState::Info));
}

void PlayState::OnTutorialInfoButton() {
  // Ignored while another state covers play, so a press cannot request the tutorial over an open
  // screen.
  if (FSMState::IsOver() || Fsm() == nullptr || !IsTopStateSelf()) return;
  Fsm()->SetState(Value(EGameState::Tutorial));
}

void PlayState::OnAirportVoucherButton() {
  if (FSMState::IsOver()) return;
  RQAnalytics::Custom("Partners", "PopUp", "AirportVoucher");
  const std::shared_ptr<const SettingsTBL> settings = SettingsTBL::Instance();
  const std::string text = FormatFirstArgument(RQTools::Localization::GetLocalizedText("AirportVoucher"),
                                               std::to_string(settings->AirportVoucherUnlockCount));
  // The link comes from sheet data: only the link opener's schemes open, and only an opened link is
  // reported as opened.
  const Action onValidate = [] {
    // The callback captures nothing and fetches the settings anew when it runs, so it needs no
    // visit guard.
    if (LinkOpener::Open(SettingsTBL::Instance()->AirportVoucherUrl))
      RQAnalytics::Custom("Partners", "OpenURL", "AirportVoucher");
  };
  MainServices::PopUp(text, onValidate, {}, {}, [] {}, {}, "AirportVoucherPopUp");
}

// --- The game manager's events -----------------------------------------------------------------------------

bool PlayState::SendToState(const Value& reference, const std::string& name,
                            const std::vector<std::pair<Value, Value>>& messages) {
  // The state is looked up and given its data, but no change to it is requested here. The messages
  // go out in list order with one argument each; a missing machine or state is reported under the
  // given name and gives false.
  const std::shared_ptr<FSMState> state = Fsm() != nullptr ? Fsm()->GetState(reference) : nullptr;
  if (!RQTools::EngineExtensions::IsValid(state.get(), name)) return false;
  for (const auto& [key, value] : messages) {
    const Value args[] = {value};
    state->ReceiveData(key, args);
  }
  return true;
}

void PlayState::OnGameEnded() {
  if (FSMState::IsOver()) return;
  // The text id is built from suffixes, and each reachable mix needs its own localised text. A
  // tutorial level that also completes the game outside the Airport setting gives
  // "YouFoundThemAll_Tutorial_Reset"; with that setting on, completion is not looked at.
  std::string id = "YouFoundThemAll";
  if (LevelDesignTBL::IsTutorial(EMap::Count)) id += "_Tutorial";
  std::vector<EMap> available;
  if (DC_Launcher::Airport()) {
    id += "_Airport";
  } else if (LevelDesignTBL::GameComplete(available)) {
    id += "_Reset";
  }
  const Value onValidate(Value::ActionFunction(WhileVisiting([this] { OnValidatePopup(); })));
  // WhileVisiting wraps calls without arguments only, so this callback, which receives the chosen
  // map, tests the token itself.
  const std::weak_ptr<int> visit = m_Visit;
  const Value onSelectMap(Value::ActionFunction1([this, visit](const Value& map) {
    if (visit.expired()) return;
    // A value that is not a map gives an empty result and leaves the state as it is.
    if (const std::optional<EMap> chosen = map.TryAs<EMap>()) OnSelectMap(*chosen);
  }));
  SendToState(Value(ECommonState::MapEnd), "ECommonState.MapEnd",
              {{Value(EPopUpButton::Validate), onValidate},
               {Value("OnSelectMap"), onSelectMap},
               {Value("Info"), Value(RQTools::Localization::GetLocalizedText(id))}});
  // Called here as well as in Exit, because the state remains entered until a choice is made on
  // the end screen.
  ProgressionSave::StopPlaying();
}

void PlayState::OnUnlockMaps(const std::vector<EMap>& maps) {
  if (maps.empty() || FSMState::IsOver()) return;
  RQTools::ValueList list;
  for (const EMap map : maps) list.Add(Value(map));
  const std::weak_ptr<int> visit = m_Visit;
  const Value onSelectMap(Value::ActionFunction1([this, visit](const Value& map) {
    if (visit.expired()) return;
    if (const std::optional<EMap> chosen = map.TryAs<EMap>()) OnSelectMap(*chosen);
  }));
  SendToState(Value(ECommonState::MapUnlock), "ECommonState.MapUnlock",
              {{Value(EPopUpButton::Close), Value(Value::ActionFunction([] {}))},
               {Value("OnSelectMap"), onSelectMap},
               {Value("UnlockedMaps"), Value::NewList(std::move(list))},
               {Value("Info"), Value(RQTools::Localization::GetLocalizedText("LevelUnlocked"))}});
  // Sent for each map even when the state could not be found and nothing was shown.
  for (const EMap map : maps) RQAnalytics::Custom("LevelUnlocked", "Level", RQTools::EnumName(map));
}

void PlayState::OnGestureComplete(EEcoCitizenGesture gesture) {
  if (FSMState::IsOver() || !LevelDesignTBL::CanDisplayGestureStrips(EMap::Count)) return;
  const std::string name = RQTools::EnumName(gesture);
  // The gesture's enumerator name doubles as the name of its strip state, so the two enums must
  // keep the same spelling. A gesture without a state of that name shows nothing, and PlayStrip is
  // not asked about it.
  const std::optional<EGameState> strip = RQTools::EnumParse<EGameState>(name);
  if (!strip || !ProgressionSave::PlayStrip(name) || Fsm() == nullptr) return;
  Fsm()->SetState(Value(*strip));
}

// --- Interstitial pacing -----------------------------------------------------------------------------------

void PlayState::ResetInterstitial() {
  m_InterstitialTimer = 0.0f;
  m_InterstitialFound = 0;
}

void PlayState::UpdateInterstitialAds() {
  m_InterstitialTimer += Platform::Time::DeltaTime();
  const Pacing pacing = CurrentPacing();
  // A maximum of 0.1 or less turns the time rule off. With a maximum of 180, say, the first
  // request comes on the update that takes the timer past 180.
  if (pacing.timeIntervalMax > 0.1f && m_InterstitialTimer > pacing.timeIntervalMax) AskDisplayAds("Time");
}

void PlayState::OnBaseObjectiveHit(InteractiveBaseObjective& objective, bool justFound, bool restore) {
  (void)objective;
  (void)restore;
  const Pacing pacing = CurrentPacing();
  // Hits that are not new finds do not count, and an interval of 0 or less turns the rule off.
  if (FSMState::IsOver() || !justFound || pacing.foundInterval <= 0) return;
  ++m_InterstitialFound;
  // Both conditions must hold. With an interval of 3 and a minimum of 60, a third find at 40
  // seconds asks for nothing but stays counted, and a fourth at 70 seconds does ask. A minimum
  // below 0.1 leaves the count alone to decide.
  if (m_InterstitialFound >= pacing.foundInterval &&
      (pacing.timeIntervalMin < 0.1f || m_InterstitialTimer >= pacing.timeIntervalMin))
    AskDisplayAds("Found");
}

void PlayState::AskDisplayAds(const std::string& context) {
  // Interstitials are optional advertisements, which the Monetization rules never allow.
  if (!MonetizationTBL::CanPlayAds(true) || LevelDesignTBL::IsTutorial(EMap::Count)) return;
  RQAds::ShowVideo({}, context, false);
}

// --- Debug keys --------------------------------------------------------------------------------------------

void PlayState::UpdateDebugKeys() {
  using Platform::EKeyCode;
  using Platform::Input;
  if (MainServices::CanCheatGame()) {
    if (Input::GetKeyDown(EKeyCode::N)) FindNext();
    if (Input::GetKeyDown(EKeyCode::H)) HitThemAll();
  }
  // The fixed list goes through the handler of the real event, so the analytics entries are sent
  // as well.
  if (MainServices::CanCheatUI() && Input::GetKeyDown(EKeyCode::K))
    OnUnlockMaps({EMap::Airport, EMap::Mucem, EMap::Studio, EMap::VallonDesAuffes, EMap::Submarine});
}

void PlayState::FindNext() {
  for (const Platform::Ref<InteractiveBaseObjective>& objective : InteractiveBaseObjective::BaseObjectives()) {
    const InteractiveBaseObjective* live = objective.Get();
    // The same conditions as in RefreshFindables, so the key leads to an object the tour could
    // also have chosen.
    if (live == nullptr || live->Found() || !ActiveAndEnabled(*live)) continue;
    CameraController::MoveTo(live->GameObject()->WorldPosition(), 0.0f, {}, 0.1f, false, {});
    return;
  }
}

void PlayState::HitThemAll() {
  // A copy of the list is walked, so a hit that adds or removes objects cannot disturb the loop;
  // the null test on each turn covers those destroyed by an earlier hit.
  const std::vector<Platform::Ref<HitableObject>> hitables = HitableObject::HitableObjects();
  for (const Platform::Ref<HitableObject>& hitable : hitables) {
    HitableObject* live = hitable.Get();
    if (live == nullptr || !ActiveAndEnabled(*live) || !live->HitableByUser()) continue;
    const Platform::ObjectRef object = live->GameObject();
    const Platform::Ref<InteractiveGroupObjective> group = object->GetScript<InteractiveGroupObjective>();
    // An object whose own group script is inactive is passed over, while one without such a script
    // is hit.
    if (group && !ActiveAndEnabled(*group)) continue;
    live->OnHit(object, false);
  }
}

}  // namespace DEZuri
