#include "player/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "game/camera/CameraController.h"
#include "game/data/ERoot.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MainServices.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveActivator.h"
#include "game/map/InteractiveBaseObjective.h"
#include "game/map/InteractiveGroupObjective.h"
#include "game/map/InteractiveObject.h"
#include "game/menus/GameAppState.h"
#include "game/menus/MainMenuState.h"
#include "game/menus/MapEndPopUp.h"
#include "game/menus/PopUp.h"
#include "game/play/GameManager.h"
#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/states/LoadingState.h"
#include "game/states/PlayState.h"
#include "game/states/StripState.h"
#include "game/ui/BlackFader.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventDispatcher.h"
#include "player/HeadlessDriver.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/frame/fsm/FSM.h"
#include "platform/physics/Physics.h"

namespace DEZuri {

namespace {

using Platform::ObjectRef;
using Platform::Vector2;
using Platform::Vector3;

// Frames a tap waits for its hit, the bump and what the hit starts (a sound, a glide, a pop-up).
constexpr int c_FramesAfterTap = 12;
// A drag moves at most this share of the screen's smaller side per step.
constexpr float c_DragShare = 0.3f;
// Taps given to one revealing object before the player stops trying it (a tap may land while
// something else takes it, such as the end of a glide).
constexpr int c_RevealTaps = 3;
// A target counts as shown when it is this share of the free part away from its edges.
constexpr float c_ShownMargin = 0.1f;

std::shared_ptr<RQTools::FSMState> GameTop() {
  GameAppState* game = GameAppState::ActiveInstance();
  RQTools::FSM* fsm = game ? game->GetGameFsm(0) : nullptr;
  return fsm ? fsm->TopState() : nullptr;
}

template <class T>
bool GameTopIs() {
  return static_cast<bool>(std::dynamic_pointer_cast<T>(GameTop()));
}

bool AtMapMenu() {
  return Platform::Scene::ActiveSceneName() == RQTools::EnumName(EMap::MapMenu) && !Platform::Scene::IsLoadPending() &&
         GameTopIs<MainMenuState>() && !BlackFader::IsFading();
}

// The free part of the screen in pixels: what the bar leaves, inside the safe area.
Platform::Rect FreePart() {
  const Platform::Rect constraints = GameplayBar::Constraints();
  const float width = static_cast<float>(Platform::Screen::Width());
  const float height = static_cast<float>(Platform::Screen::Height());
  return {constraints.x * width, constraints.y * height, constraints.width * width, constraints.height * height};
}

// Whether the interface would take a touch at the point (a control, a panel, the fader).
bool OverInterface(Vector2 screen) {
  const Platform::Ref<Platform::UI::EventDispatcher> dispatcher = Platform::UI::EventDispatcher::Current();
  return dispatcher && dispatcher->HitObject(screen);
}

bool Shown(const Vector3& screen, const Platform::Rect& free) {
  const float mx = free.width * c_ShownMargin;
  const float my = free.height * c_ShownMargin;
  return screen.z >= 0.0f && screen.x >= free.x + mx && screen.x <= free.XMax() - mx && screen.y >= free.y + my &&
         screen.y <= free.YMax() - my;
}

// The world point a tap on the hitable object aims at: the middle of its collider, else the first
// point of a grid over it whose ray from the map camera reaches that object first (another collider
// may cover its middle). None when no point of it can be tapped.
std::optional<Vector3> AimOf(const HitableObject& hitable) {
  const Platform::Ref<Platform::Collider>& collider = hitable.GetCollider();
  if (!collider || !collider->Enabled()) return std::nullopt;
  const ObjectRef object = collider->GameObject();
  if (!object || !object->ActiveInHierarchy()) return std::nullopt;
  const Platform::Ref<Platform::Camera> camera = CameraController::Camera();
  const Platform::Bounds bounds = collider->WorldBounds();
  if (!camera) return bounds.center;
  constexpr int c_Grid = 5;
  for (int i = 0; i <= c_Grid * c_Grid; ++i) {
    Vector3 point = bounds.center;
    if (i > 0) {
      const int column = (i - 1) % c_Grid, row = (i - 1) / c_Grid;
      point.x += bounds.extents.x * (2.0f * (static_cast<float>(column) + 0.5f) / c_Grid - 1.0f);
      point.y += bounds.extents.y * (2.0f * (static_cast<float>(row) + 0.5f) / c_Grid - 1.0f);
    }
    const Vector3 screen = camera->WorldToScreenPoint(point);
    const Platform::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0.0f});
    const std::optional<Platform::RaycastHit> hit = Platform::Physics::Raycast(
        ray.origin, ray.direction, std::numeric_limits<float>::max(), 1 << static_cast<int>(ELayer::Interactive));
    if (hit && hit->collider && hit->collider.Get() == collider.Get()) return point;
  }
  return std::nullopt;
}

// Whether a tap on the hitable object finds something: an unfound objective on its chain.
bool FindsSomething(const HitableObject& hitable) {
  for (const Platform::Ref<InteractiveObject>& interactive : hitable.FindInteractiveObjects()) {
    const auto* objective = dynamic_cast<const InteractiveBaseObjective*>(interactive.Get());
    if (objective && !objective->Found()) return true;
  }
  return false;
}

// Whether a tap on the hitable object shows something hidden: an activator switching on an inactive
// object.
bool RevealsSomething(const HitableObject& hitable) {
  for (const Platform::Ref<InteractiveObject>& interactive : hitable.FindInteractiveObjects()) {
    const auto* activator = dynamic_cast<const InteractiveActivator*>(interactive.Get());
    if (!activator || !activator->OthersState()) continue;
    for (const ObjectRef& other : activator->Others())
      if (other && !other->ActiveInHierarchy()) return true;
  }
  return false;
}

// The names of the registered objectives not found yet, comma-separated; a group's reward is not
// tapped but found when its group is, so it is left out.
std::string UnfoundObjectives() {
  std::string names;
  for (const Platform::Ref<InteractiveBaseObjective>& objective : InteractiveBaseObjective::BaseObjectives()) {
    if (!objective || objective->Found() || dynamic_cast<const InteractiveGroupObjective*>(objective.Get())) continue;
    const ObjectRef object = objective->GameObject();
    names += (names.empty() ? "" : ", ") + (object ? object->Name() : std::string("?"));
  }
  return names;
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(BootWatch& watch) : ScriptedPlayer(watch, Options{}) {}

ScriptedPlayer::ScriptedPlayer(BootWatch& watch, Options options)
    : ScriptedPlayer(std::make_unique<HeadlessDriver>(), watch, options) {}

ScriptedPlayer::ScriptedPlayer(BootWatch& watch, PlayerDriver& driver, Options options)
    : m_Driver(driver), m_Watch(watch), m_Options(options) {
  Subscribe();
}

ScriptedPlayer::ScriptedPlayer(std::unique_ptr<PlayerDriver> own, BootWatch& watch, Options options)
    : m_OwnDriver(std::move(own)), m_Driver(*m_OwnDriver), m_Watch(watch), m_Options(options) {
  Subscribe();
}

void ScriptedPlayer::Subscribe() {
  m_HitToken = InteractiveBaseObjective::OnBaseObjectiveHit().Subscribe(
      [this](InteractiveBaseObjective& objective, bool justFound, bool restore) {
        if (!justFound || restore) return;
        const ObjectRef object = objective.GameObject();
        m_Finds.push_back({GameManager::MapName(), object ? object->Name() : std::string(), m_Frame});
      });
}

ScriptedPlayer::~ScriptedPlayer() { InteractiveBaseObjective::OnBaseObjectiveHit().Unsubscribe(m_HitToken); }

void ScriptedPlayer::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    m_Driver.Step(m_Options.FrameTime);
    m_Watch.Look();
    ++m_Frame;
  }
}

bool ScriptedPlayer::Fail(std::string reason) {
  m_Failure = std::move(reason);
  return false;
}

bool ScriptedPlayer::ReachMapMenu(int bound) {
  for (int i = 0; i < bound; ++i) {
    if (AtMapMenu()) {
      Step();
      return true;
    }
    Step();
  }
  return Fail("the map menu was not reached within " + std::to_string(bound) + " frames");
}

bool ScriptedPlayer::Busy() const {
  return BlackFader::IsFading() || CameraController::IsMoving() || Platform::Scene::IsLoadPending();
}

void ScriptedPlayer::Tap(Vector2 screen) {
  m_Driver.Press(screen);
  Step();
  m_Driver.Release();
  Step(1 + c_FramesAfterTap);
}

void ScriptedPlayer::Drag(Vector2 from, Vector2 to) {
  constexpr int c_Moves = 6;
  m_Driver.Press(from);
  Step();
  for (int i = 1; i <= c_Moves; ++i) {
    const float t = static_cast<float>(i) / c_Moves;
    m_Driver.Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    Step();
  }
  m_Driver.Release();
  Step(2);
}

// Taps the world point when it shows in the free part of the screen, away from the interface;
// otherwise drags the map one step to bring it towards the middle of the free part and returns false.
// A drag starts where the interface leaves the map free, or it would not move the map.
bool ScriptedPlayer::TapWorld(const Vector3& world) {
  const Platform::Ref<Platform::Camera> camera = CameraController::Camera();
  if (!camera) {
    Step();
    return false;
  }
  const Vector3 screen = camera->WorldToScreenPoint(world);
  const Platform::Rect free = FreePart();
  if (Shown(screen, free) && !OverInterface({screen.x, screen.y})) {
    Tap({screen.x, screen.y});
    return true;
  }
  const Vector2 centre = free.Center();
  const float step = c_DragShare * std::min(free.width, free.height);
  Vector2 towards{centre.x - screen.x, centre.y - screen.y};
  float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
  if (length < step * 0.25f) {
    // Under the interface near the middle: a sideways step, turning a quarter each time.
    const int turn = m_SideSteps++ % 4;
    towards = {turn == 0 ? step : turn == 2 ? -step : 0.0f, turn == 1 ? step : turn == 3 ? -step : 0.0f};
    length = step;
  }
  if (length > step) towards = {towards.x * step / length, towards.y * step / length};
  // The drag's middle: the free part's centre, else a point around it the interface leaves free.
  Vector2 middle = centre;
  for (int i = 0; i < 9 && (OverInterface({middle.x - towards.x * 0.5f, middle.y - towards.y * 0.5f}) ||
                            OverInterface({middle.x + towards.x * 0.5f, middle.y + towards.y * 0.5f}));
       ++i)
    middle = {free.x + free.width * (0.25f + 0.25f * static_cast<float>(i % 3)),
              free.y + free.height * (0.25f + 0.25f * static_cast<float>(i / 3))};
  Drag({middle.x - towards.x * 0.5f, middle.y - towards.y * 0.5f}, {middle.x + towards.x * 0.5f, middle.y + towards.y * 0.5f});
  return false;
}

ScriptedPlayer::EAct ScriptedPlayer::TapNextTarget() {
  // The nearest unfound objective first; when none can be tapped, what reveals hidden ones.
  const Platform::Ref<Platform::Camera> camera = CameraController::Camera();
  if (!camera) return EAct::Stuck;
  const Vector3 here = camera->GameObject() ? camera->GameObject()->WorldPosition() : Vector3{};
  Platform::Ref<HitableObject> best;
  Vector3 bestAim;
  float bestDistance = 0.0f;
  bool bestReveals = false;
  for (const Platform::Ref<HitableObject>& hitable : HitableObject::HitableObjects()) {
    if (!hitable || !hitable->HitableByUser()) continue;
    const std::optional<Vector3> aim = AimOf(*hitable);
    if (!aim) continue;
    const bool finds = FindsSomething(*hitable);
    const ObjectRef object = hitable->GameObject();
    const bool reveals = !finds && object && m_RevealTaps[object->Id()] < c_RevealTaps && RevealsSomething(*hitable);
    if (!finds && !reveals) continue;
    const float dx = aim->x - here.x, dy = aim->y - here.y;
    const float distance = dx * dx + dy * dy;
    // Objectives before revealers, then nearest.
    if (best && (reveals && !bestReveals)) continue;
    if (best && reveals == bestReveals && distance >= bestDistance) continue;
    best = hitable;
    bestAim = *aim;
    bestDistance = distance;
    bestReveals = reveals;
  }
  if (!best) return EAct::Stuck;
  // The tap may destroy the object, so its id is taken first.
  const std::uint64_t id = best->GameObject() ? best->GameObject()->Id() : 0;
  if (TapWorld(bestAim) && bestReveals && id != 0) ++m_RevealTaps[id];
  return EAct::Acted;
}

// Strips are paged with Next and closed with Ok; pop-ups are validated when they end the map, else
// closed.
ScriptedPlayer::EAct ScriptedPlayer::ActOnScreens() {
  if (GameTopIs<StripState>()) {
    if (m_Driver.Click("Next") || m_Driver.Click("Ok")) {
      Step(2);
      return EAct::Acted;
    }
    Step();
    return EAct::Waited;
  }
  if (GameTopIs<MapEndPopUp>()) {
    if (m_Driver.Click("ValidateButton")) {
      Step(2);
      return EAct::Acted;
    }
    Step();
    return EAct::Waited;
  }
  // A pop-up of the game machine, or one of the application's over the game.
  if (GameTopIs<BasePopUpState>() || dynamic_cast<BasePopUpState*>(MainServices::TopState())) {
    for (const char* button : {"CloseButton", "ValidateButton", "CancelButton"}) {
      if (m_Driver.Click(button)) {
        Step(2);
        return EAct::Acted;
      }
    }
    Step();
    return EAct::Waited;
  }
  // An open clue (the tutorial opens one while the player stays idle) is closed with its button.
  const Platform::Ref<GameplayBars> bars = GameplayBars::Instance();
  const GameplayBar* bar = bars ? bars->CurrentBar() : nullptr;
  if (bar && bar->IsClueActive() && m_Driver.Click("Close")) {
    Step(2);
    return EAct::Acted;
  }
  return EAct::Stuck;
}

ScriptedPlayer::EAct ScriptedPlayer::ActInMap() {
  const EAct screens = ActOnScreens();
  if (screens != EAct::Stuck) return screens;
  if (Busy() || !GameTopIs<PlayState>()) {
    Step();
    return EAct::Waited;
  }
  return TapNextTarget();
}

bool ScriptedPlayer::FindEverything(int bound) {
  m_RevealTaps.clear();
  const int end = m_Frame + bound;
  while (m_Frame < end) {
    const int before = m_Frame;
    if (ActOnScreens() != EAct::Stuck) continue;
    if (Busy()) {
      Step();
      continue;
    }
    if (TapNextTarget() == EAct::Stuck) {
      const std::string unfound = UnfoundObjectives();
      return unfound.empty() ? true : Fail("nothing left to tap, but not found: " + unfound);
    }
    // Every turn takes at least a frame, so the budget always runs out.
    if (m_Frame == before) Step();
  }
  return Fail("the objectives were not all found within " + std::to_string(bound) + " frames");
}

bool ScriptedPlayer::Play(EMap map) {
  m_RevealTaps.clear();
  const int end = m_Frame + m_Options.MapFrameBudget;
  const std::string mapName(RQTools::EnumName(map));
  // The icon: tapped until the map starts loading (a first tap selects it and glides, a second chooses).
  while (Platform::Scene::ActiveSceneName() == RQTools::EnumName(EMap::MapMenu)) {
    if (m_Frame >= end) return Fail(mapName + " was not opened within the frame budget");
    const EAct screens = ActOnScreens();
    if (screens == EAct::Acted) continue;
    if (Busy() || !GameTopIs<MainMenuState>()) {
      Step();
      continue;
    }
    // The map's icon, else its zone.
    Platform::Ref<InteractiveMapSelector> icon;
    for (const Platform::Ref<InteractiveMapSelector>& selector : InteractiveMapSelector::MapSelectors())
      if (selector && selector->Map() == map && (!icon || (selector->IsIcon() && !icon->IsIcon()))) icon = selector;
    if (!icon) return Fail("the map menu shows no icon of " + mapName);
    const Platform::Ref<HitableObject> hitable = icon->GameObject()->GetScriptInParent<HitableObject>();
    const std::optional<Vector3> aim = hitable ? AimOf(*hitable) : std::nullopt;
    TapWorld(aim ? *aim : icon->GameObject()->WorldPosition());
  }
  // The map, to its end pop-up and back to the map menu.
  while (!AtMapMenu()) {
    if (m_Frame >= end) return Fail(mapName + " did not end within " + std::to_string(m_Options.MapFrameBudget) + " frames");
    if (ActInMap() == EAct::Stuck) Step();
  }
  Step();
  return true;
}

}  // namespace DEZuri

