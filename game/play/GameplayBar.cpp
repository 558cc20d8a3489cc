/*
 * Runs one gameplay bar: it finds the scene elements of the strip and the clue panel, wires their
 * buttons, scrolls the strip and steps through a target's clue texts. Initialize has to run before
 * SetupRootBar, since the button listeners hold m_Alive weakly and stay silent without it. Opening
 * a target leads from SetClue through BuildCluesList and SetClueIdx to ActivateNavigationButtons,
 * which saves the progress and picks the next button; its click comes back to SetClueIdx, at once
 * or after a pop-up or an ad. Two timers move the strip, one for snaps and one for the scroll
 * hint. Events, constraints and hint flags are shared by all bars.
 */
#include "game/play/GameplayBar.h"

#include <algorithm>
#include <utility>

#include "game/camera/AdaptativePerfComp.h"
#include "game/camera/CameraController.h"
#include "game/data/CameraTBL.h"
#include "game/data/DC_Launcher.h"
#include "game/data/MainServices.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/SettingsTBL.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveObjective.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/play/GameManager.h"
#include "game/play/TutorialInfoScript.h"
#include "game/services/RQAds.h"
#include "game/services/RQAnalytics.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/SoundPlayer.h"
#include "game/ui/BlackFader.h"
#include "game/ui/TextSizer.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/math/Matht.h"
#include "toolkit/core/timing/RQTimer.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace DEZuri {

namespace {

// A master volume above this counts as on, the value itself as off. The toggle and the choice of
// its icon both compare with it, so they agree.
constexpr float c_SoundThreshold = 0.1f;
// No clue list is longer than this; a language with endless ids stops here.
constexpr int c_MaxClues = 1000;

// ResetState assigns a fresh BarState, so these initialisers are also the reset values; a new
// field needs the right default here.
struct BarState {
  GameplayBar::ButtonEvent home;
  GameplayBar::ButtonEvent settings;
  GameplayBar::ButtonEvent closeClue;
  GameplayBar::ButtonEvent info;
  GameplayBar::ButtonEvent airportVoucher;
  Platform::Rect constraints{0.0f, 0.0f, 1.0f, 1.0f};
  // A pending request for the scroll hint: Initialize sets it and UpdateAutoScroller consumes it.
  bool startAutoScrollAnim = true;
  // Maps whose hint has been started after the tutorial ended; they get no further one.
  std::set<EMap> startedAutoScrollAnim;
};

BarState& State() {
  return RQTools::ClassState<BarState, &GameplayBar::ResetState>();
}

using RQTools::EngineExtensions;
using RQTools::Finder;

// "{0}" and "{1}" of `format` replaced by the two arguments (scene and object names are taken as they
// are, braces included).
std::string FormatTwo(std::string_view format, std::string_view first, std::string_view second) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Only the format is scanned, never the inserted text, so braces in a name stay as they are.
    // Near the end compare sees fewer than three characters, so a cut-off "{0" matches nothing and
    // is copied literally.
    if (format.compare(i, 3, "{0}") == 0) {
      out += first;
      // Two here and one from the loop skip the three characters of the placeholder.
      i += 2;
    } else if (format.compare(i, 3, "{1}") == 0) {
      out += second;
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Starts and ends with zero slope: 0.25 gives 0.15625 and 0.5 gives 0.5. Input outside 0 to 1 is
// held at the nearer end.
float SmoothStep01(float t) {
  t = Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

Platform::ObjectRef FindBelow(const Platform::ObjectRef& parent, std::string_view name) {
  // Finder falls back to the whole scene without a root: a missing parent finds nothing here.
  if (!parent) return {};
  return Finder::FindTransform(parent, name);
}

void SetActive(const Platform::ObjectRef& object, bool active) {
  if (object) object->SetActive(active);
}

// Switches the whole object that carries the script. An empty reference is ignored, so callers
// need no check for elements the scene lacks.
template <class T>
void SetActive(const Platform::Ref<T>& script, bool active) {
  if (script) script->GameObject()->SetActive(active);
}

// The pointer does not own the manager: use it at once and do not store it. Callers have to cope
// with null.
RQTools::SoundManager* Sound() {
  std::shared_ptr<RQTools::SoundManager> sound = RQTools::Singleton<RQTools::SoundManager>::Instance();
  return sound.get();
}

}  // namespace

GameplayBar::~GameplayBar() = default;

// --- Class-wide ----------------------------------------------------------------------------------------

GameplayBar::ButtonEvent& GameplayBar::OnHomeButton() { return State().home; }
GameplayBar::ButtonEvent& GameplayBar::OnSettingsButton() { return State().settings; }
GameplayBar::ButtonEvent& GameplayBar::OnCloseClue() { return State().closeClue; }
GameplayBar::ButtonEvent& GameplayBar::OnInfoButton() { return State().info; }
GameplayBar::ButtonEvent& GameplayBar::OnAirportVoucherButton() { return State().airportVoucher; }
Platform::Rect& GameplayBar::Constraints() { return State().constraints; }
bool& GameplayBar::StartAutoScrollAnimFlag() { return State().startAutoScrollAnim; }
std::set<EMap>& GameplayBar::StartedAutoScrollAnim() { return State().startedAutoScrollAnim; }

void GameplayBar::ResetState() {
  State() = BarState{};
}

// "Objective_Baker__2" gives "Baker". A name with neither the prefix nor a double underscore comes
// back unchanged.
std::string GameplayBar::ComputeHeaderName(std::string_view objectiveName) {
  constexpr std::string_view prefix = "Objective_";
  if (objectiveName.substr(0, prefix.size()) == prefix) objectiveName.remove_prefix(prefix.size());
  const std::size_t cut = objectiveName.find("__");
  if (cut != std::string_view::npos) objectiveName = objectiveName.substr(0, cut);
  return std::string(objectiveName);
}

// --- Life cycle ----------------------------------------------------------------------------------------

void GameplayBar::Initialize() {
  RQObject::Initialize();
  // Has to exist before any listener is made, because Guarded copies it at that moment; a callback
  // made from an empty m_Alive would never act.
  m_Alive = std::make_shared<GameplayBar*>(this);
  State().startAutoScrollAnim = true;
  m_AutoScroll = AddRQComponent<RQTools::RQTimer>();
  if (m_AutoScroll) m_AutoScroll->SetSetValue([this](float t) { SetAutoScrollValue(t); });
  m_AutoScrollAnim = AddRQComponent<RQTools::RQTimer>();
  if (m_AutoScrollAnim) m_AutoScrollAnim->SetSetValue([this](float t) { SetAutoScrollAnimValue(t); });
  m_Tutorial = LevelDesignTBL::IsTutorial(EMap::Count);
  TutorialInfoScript::OnTutorialInfoButton().Subscribe(this, [this] { CloseClue(); });
}

void GameplayBar::Shutdown() {
  RQObject::Shutdown();
  m_Alive.reset();
  // This subscription captures the bar directly, without the m_Alive guard, so it has to be
  // removed here or the event would still call a bar that is gone.
  TutorialInfoScript::OnTutorialInfoButton().UnsubscribeOwner(this);
}

void GameplayBar::Update() {
  RQObject::Update();
  // The request for the hint is consumed only inside this call, so a fade delays the hint and does
  // not lose it.
  if (!BlackFader::IsFading()) UpdateAutoScroller();
}

// The shared pointer holds only a pointer to the bar and so does not keep the bar alive; it is a
// token that expires at Shutdown. The callback captures the token and not the bar itself.
GameplayBar::Callback GameplayBar::Guarded(void (GameplayBar::*method)()) {
  std::weak_ptr<GameplayBar*> alive = m_Alive;
  return [alive, method] {
    if (const std::shared_ptr<GameplayBar*> bar = alive.lock()) ((*bar)->*method)();
  };
}

// For callbacks that carry a value of their own, such as the next buttons, each of which passes on
// its ENextButton.
GameplayBar::Callback GameplayBar::Guarded(std::function<void(GameplayBar&)> action) {
  std::weak_ptr<GameplayBar*> alive = m_Alive;
  return [alive, action = std::move(action)] {
    if (const std::shared_ptr<GameplayBar*> bar = alive.lock()) action(**bar);
  };
}

// --- Set-up --------------------------------------------------------------------------------------------

Platform::Ref<Platform::UI::Button> GameplayBar::FindButton(const ObjectRef& parent, std::string_view name,
                                                            Callback listener, bool setActive) {
  const ObjectRef object = FindBelow(parent, name);
  Ref<Platform::UI::Button> button = object ? object->GetScript<Platform::UI::Button>() : Ref<Platform::UI::Button>{};
  if (!button) return button;
  // Each call adds one more listener, so a button may be looked up only once; a second lookup
  // would make one click act twice.
  button->OnClick().AddListener(std::move(listener));
  object->SetActive(setActive);
  return button;
}

void GameplayBar::SetupRootBar(const ObjectRef& bar, const ObjectRef& clue, const std::string& barName) {
  if (!EngineExtensions::IsValid(bar, barName)) return;
  const Ref<Platform::UI::RectTransform> rect = bar->GetScript<Platform::UI::RectTransform>();
  if (!EngineExtensions::IsValid(rect, barName)) return;
  m_Root = bar;
  m_BarRect = rect;
  // The unscaled size. SetSizeRatio multiplies this value and not the current one, so repeated
  // calls do not add up: a width of 200 becomes 100 at ratio 0.5 and 200 again at 1.
  m_BarSizeDelta = rect->SizeDelta();

  m_ScrollRect = bar->GetScriptInChildren<Platform::UI::ScrollRect>(true);
  // Guarded makes callbacks without parameters; this listener has to pass the position on, so it
  // locks the token itself.
  if (EngineExtensions::IsValid(m_ScrollRect, "ScrollRect"))
    m_ScrollRect->OnValueChanged().AddListener([alive = std::weak_ptr<GameplayBar*>(m_Alive)](Platform::Vector2 value) {
      if (const std::shared_ptr<GameplayBar*> live = alive.lock()) (*live)->OnScrollValueChanged(value);
    });

  FindClueElements(clue, barName);

  m_Home = FindButton(bar, "Home", Guarded(&GameplayBar::OnHomeUIButton), true);
  EngineExtensions::IsValid(m_Home, "Home");
  m_Title = FindBelow(bar, "Title");
  EngineExtensions::IsValid(m_Title, "Title");
  m_Settings = FindButton(bar, "Settings", Guarded(&GameplayBar::OnSettingsUIButton), false);
  EngineExtensions::IsValid(m_Settings, "Settings");
  m_SoundOn = FindButton(bar, "SoundOn", Guarded(&GameplayBar::OnSoundUIButton), false);
  EngineExtensions::IsValid(m_SoundOn, "SoundOn");
  m_SoundOff = FindButton(bar, "SoundOff", Guarded(&GameplayBar::OnSoundUIButton), false);
  EngineExtensions::IsValid(m_SoundOff, "SoundOff");
  m_Sound = FindBelow(bar, "Sound");
  if (EngineExtensions::IsValid(m_Sound, "Sound")) m_Sound->SetActive(false);

  // Comes last because hiding the bar also hides the clue panel, which has to be found by then.
  ActivateBar(false);
}

void GameplayBar::FindClueElements(const ObjectRef& clue, const std::string& barName) {
  m_Clue = clue;
  // Without a panel all clue elements stay empty, and the methods that use them check for that.
  if (!EngineExtensions::IsValid(clue, barName + ".Clue")) return;

  const ObjectRef text = FindBelow(clue, "ClueText");
  m_ClueText = text ? text->GetScript<Platform::UI::RichText>() : Ref<Platform::UI::RichText>{};
  EngineExtensions::IsValid(m_ClueText, barName + ".ClueText." + std::string(Platform::UI::RichText::c_TypeName));
  const ObjectRef background = FindBelow(clue, "Background");
  m_TextSizer = background ? background->GetScript<TextSizer>() : Ref<TextSizer>{};
  EngineExtensions::IsValid(m_TextSizer, barName + ".Background.TextSizer");

  m_Prev = FindButton(clue, "Prev", Guarded(&GameplayBar::OnPrevUIButton), false);
  EngineExtensions::IsValid(m_Prev, "Prev");
  // m_NextButtons has room for six, the present value of ENextButton::Count. A new member needs a
  // larger array as well as an object of its name in the panel, or its button is never found.
  for (int i = 0; i < static_cast<int>(ENextButton::Count); ++i) {
    const auto member = static_cast<ENextButton>(i);
    const std::string name = RQTools::EnumName(member);
    m_NextButtons[static_cast<std::size_t>(i)] = FindButton(clue, name, Guarded([member](GameplayBar& bar) { bar.OnNextUIButton(member); }), false);
    EngineExtensions::IsValid(m_NextButtons[static_cast<std::size_t>(i)], name);
  }
  // Calls the same method as the regular magnifying glass, but its visibility is settled once here
  // and does not depend on the clue index or on CanDisplayMagnifyingGlass.
  m_CheatMagnifyingGlass = FindButton(clue, "CheatMagnifyingGlass", Guarded(&GameplayBar::OnMagnifyingGlassUIButton),
                                      Platform::Application::IsEditor() || DC_Launcher::CheatMagnifyingGlass());
  EngineExtensions::IsValid(m_CheatMagnifyingGlass, "CheatMagnifyingGlass");

  m_Header = FindBelow(clue, "Header");
  if (EngineExtensions::IsValid(m_Header, "Header")) {
    m_HeaderTextSizer = m_Header->GetScript<TextSizer>();
    EngineExtensions::IsValid(m_HeaderTextSizer, "HeaderTextSizer");
    const ObjectRef headerText = FindBelow(m_Header, "HeaderText");
    m_HeaderText = headerText ? headerText->GetScript<Platform::UI::RichText>() : Ref<Platform::UI::RichText>{};
    EngineExtensions::IsValid(m_HeaderText, "HeaderText");
    // Stays hidden until SetHeaderText has a text that is not empty.
    m_Header->SetActive(false);
  }
  EngineExtensions::IsValid(FindButton(clue, "Close", Guarded(&GameplayBar::CloseClue), true), "Close");
}

void GameplayBar::ActivateBar(bool b) {
  SetActive(m_Root, b);
  if (!b) ActivateClue(false);
  SetRQActive(b);
  // Showing and hiding both end a running snap or hint, so a bar that appears is not moved by a
  // scroll begun earlier.
  StopScrolls();
}

void GameplayBar::PrepareForMenuOrGame(bool menuOrGame) {
  // The plain layout has title and settings; the other one has the home button, the sound buttons
  // and, outside the tutorial, the end piece.
  const bool plain = menuOrGame || DC_Launcher::Airport();
  SetActive(m_Home, !plain);
  SetActive(m_Title, plain);
  SetActive(m_Settings, plain);
  SetupSoundButtons(!plain);

  const ObjectRef ender = FindBelow(m_Root, "Ender");
  if (!EngineExtensions::IsValid(ender, "Ender")) return;
  const bool shown = !plain && !LevelDesignTBL::IsTutorial(EMap::Count);
  ender->SetActive(shown);
  if (!shown) return;
  // This method can run again for the same bar, while FindButton adds a listener at each call. The
  // flag keeps a click on Info or the voucher from raising its event more than once.
  if (!m_EnderWired) {
    m_EnderWired = true;
    m_Info = FindButton(ender, "Info", Guarded(&GameplayBar::OnInfoUIButton), true);
    m_AirportVoucher = FindButton(ender, "AirportVoucher", Guarded(&GameplayBar::OnAirportVoucherUIButton), false);
  }
  if (EngineExtensions::IsValid(m_Info, "Info")) SetActive(m_Info, true);
  // Decided afresh at each call: the level design must allow the voucher, its address must be set
  // and the player must have unlocked it.
  if (EngineExtensions::IsValid(m_AirportVoucher, "AirportVoucher"))
    SetActive(m_AirportVoucher, LevelDesignTBL::CanDisplayAirportVoucher(EMap::Count) &&
                                    !SettingsTBL::Instance()->AirportVoucherUrl.empty() &&
                                    ProgressionSave::IsAirportVoucherUnlocked());
}

void GameplayBar::SetupSoundButtons(bool canActivate) {
  const RQTools::SoundManager* sound = Sound();
  // Without a sound manager the volume counts as full, so the "on" button is shown.
  const float master = sound ? sound->MasterVolume() : 1.0f;
  // The two conditions exclude each other, so at most one of the buttons is visible: a volume of
  // 0.5 shows SoundOn, 0.05 shows SoundOff, and canActivate false hides both.
  SetActive(m_SoundOn, master > c_SoundThreshold && canActivate);
  SetActive(m_SoundOff, master <= c_SoundThreshold && canActivate);
  SetActive(m_Sound, canActivate);
}

void GameplayBar::OnSoundUIButton() {
  if (RQTools::SoundManager* sound = Sound())
    sound->SetMasterVolume(sound->MasterVolume() > c_SoundThreshold ? 0.0f : 1.0f);
  SetupSoundButtons(true);
}

void GameplayBar::OnHomeUIButton() {
  OnHomeButton().Raise();
}

void GameplayBar::OnSettingsUIButton() {
  OnSettingsButton().Raise();
}

void GameplayBar::OnInfoUIButton() {
  // Listeners hear OnCloseClue before OnInfoButton, and they hear it even when no clue was open,
  // since CloseClue raises it each time.
  CloseClue();
  OnInfoButton().Raise();
}

void GameplayBar::OnAirportVoucherUIButton() {
  CloseClue();
  OnAirportVoucherButton().Raise();
}

// --- Layout --------------------------------------------------------------------------------------------

void GameplayBar::SetSizeRatio(float r) {
  // Only the width of the bar follows the ratio; the strip's content and the clue panel are scaled
  // on all axes.
  if (m_BarRect) m_BarRect->SetSizeDelta({m_BarSizeDelta.x * r, m_BarSizeDelta.y});
  if (m_ScrollRect && m_ScrollRect->Content()) m_ScrollRect->Content()->SetLocalScale({r, r, r});
  if (m_Clue) m_Clue->SetLocalScale({r, r, r});
}

void GameplayBar::ComputeSafeZone() {
  if (!m_BarRect) return;
  // Reads the size that SetSizeRatio has set, so a new ratio has to be applied first to count
  // here.
  const Platform::Vector2 delta = m_BarRect->SizeDelta();
  const float ratio = MainServices::ScreenSizeRatio();
  float yMin = 0.0f;
  float xMax = 1.0f;
  // The ratio divides the share along the longer screen side. With a size of (192, 96) and ratio
  // 0.5, landscape gives yMin 0.05 and xMax 1 - 0.1 / 0.5 = 0.8, while portrait gives yMin 0.05 /
  // 0.5 = 0.1 and xMax 0.9.
  if (Platform::Screen::Width() > Platform::Screen::Height()) {
    yMin = delta.y / 1920.0f;
    xMax = 1.0f - delta.x / 1920.0f / ratio;
  } else {
    yMin = delta.y / 1920.0f / ratio;
    xMax = 1.0f - delta.x / 1920.0f;
  }
  State().constraints = Platform::Rect{0.0f, yMin, xMax, 1.0f - yMin};
}

// --- Scrolling -----------------------------------------------------------------------------------------

Platform::Vector2 GameplayBar::NormalizedPosition() const {
  return m_ScrollRect ? m_ScrollRect->NormalizedPosition() : Platform::Vector2{};
}

void GameplayBar::SetNormalizedPosition(Platform::Vector2 position) {
  if (m_ScrollRect) m_ScrollRect->SetNormalizedPosition(position);
}

void GameplayBar::SetScrollPosition(float value) {
  if (!m_ScrollRect) return;
  // The vertical axis runs the other way: a value of 0.25 sets 0.75 vertically but 0.25
  // horizontally.
  if (m_ScrollRect->Vertical()) m_ScrollRect->SetVerticalNormalizedPosition(1.0f - value);
  if (m_ScrollRect->Horizontal()) m_ScrollRect->SetHorizontalNormalizedPosition(value);
}

bool GameplayBar::IsSnapping() const {
  return m_AutoScroll && m_AutoScroll->IsRunning();
}

bool GameplayBar::IsScrollHintRunning() const {
  return m_AutoScrollAnim && m_AutoScrollAnim->IsRunning();
}

void GameplayBar::StopScrolls() {
  if (IsScrollHintRunning()) m_AutoScrollAnim->StopTimer();
  if (IsSnapping()) m_AutoScroll->StopTimer();
}

void GameplayBar::SnapScrollerTo(const ObjectRef& target, int priority) {
  // Only a strictly lower priority is refused: while a snap to the voucher (3) runs, one to an
  // entry (0) is dropped, but a second one of 3 replaces it. Once the snap has ended its priority
  // no longer counts.
  if (IsSnapping() && m_AutoScrollPriority > priority) return;
  StopScrolls();
  m_AutoScrollPriority = priority;
  // Read after the old scrolls have stopped, so the new glide starts from where the strip stands
  // now.
  m_StartScroll = NormalizedPosition();
  if (!m_ScrollRect || !target || !m_AutoScroll) return;
  const ObjectRef& content = m_ScrollRect->Content();
  const Ref<Platform::UI::RectTransform> contentRect =
      content ? content->GetScript<Platform::UI::RectTransform>() : Ref<Platform::UI::RectTransform>{};
  if (!contentRect) return;
  // Moves the content so that the target stands at the scroll view's pivot, reads the positions that
  // gives, and puts the content back where it was; the snap then glides there.
  const Platform::ObjectRef view = m_ScrollRect->GameObject();
  const Platform::Vector3 pContent = view->InverseTransformPoint(content->WorldPosition());
  const Platform::Vector3 pTarget = view->InverseTransformPoint(target->WorldPosition());
  const Platform::Vector2 before = contentRect->AnchoredPosition();
  // Both points are in the view's local space, where the pivot is the origin. With the content at
  // y 0 and the target at y -300, the anchored y becomes 300, which makes up for the target's
  // offset.
  contentRect->SetAnchoredPosition({pContent.x - pTarget.x, pContent.y - pTarget.y});
  const Platform::Vector2 wanted = m_ScrollRect->NormalizedPosition();
  // A target close to an end would need a position beyond the strip, say 1.2; the clamp lets the
  // glide stop at the end, at 1.
  m_WantedScroll = {Clamp01(wanted.x), Clamp01(wanted.y)};
  contentRect->SetAnchoredPosition(before);
  m_AutoScroll->StartTimer(c_AutoScrollTime, RQTools::ETimerStyle::SmoothStep, true, RQTools::EDeltaTime::Scaled);
}

void GameplayBar::SetAutoScrollValue(float t) {
  const float k = Clamp01(t);
  // Plain interpolation is enough, as the snap timer is started with the SmoothStep style. From
  // 0.2 to 0.8, a t of 0.5 gives 0.5.
  SetNormalizedPosition({m_StartScroll.x + k * (m_WantedScroll.x - m_StartScroll.x),
                         m_StartScroll.y + k * (m_WantedScroll.y - m_StartScroll.y)});
  AdaptativePerfComp::NeedPerfs();
}

void GameplayBar::ActivateAirportVoucher(const Callback& refreshCanvasContent) {
  if (!m_AirportVoucher) return;
  SetActive(m_AirportVoucher, true);
  // Has to come between showing the button and the snap, because the snap measures the button's
  // position and needs a layout that already includes it.
  if (refreshCanvasContent) refreshCanvasContent();
  SnapScrollerTo(m_AirportVoucher->GameObject(), c_VoucherPriority);
}

void GameplayBar::UpdateAutoScroller() {
  BarState& state = State();
  // A running snap leaves the request pending, so the hint gets its turn in a later update.
  if (IsSnapping() || !state.startAutoScrollAnim) return;
  state.startAutoScrollAnim = false;
  const EMap map = GameManager::Map();
  if (state.startedAutoScrollAnim.contains(map)) return;
  // Until the tutorial has ended the map is not recorded, so a later request on the same map
  // starts the hint again.
  if (ProgressionSave::TutorialEnded()) state.startedAutoScrollAnim.insert(map);
  StartAutoScrollAnim();
}

void GameplayBar::StartAutoScrollAnim() {
  if (!m_AutoScrollAnim || !m_ScrollRect || !m_ScrollRect->Content()) return;
  const Ref<Platform::UI::RectTransform> contentRect =
      m_ScrollRect->Content()->GetScript<Platform::UI::RectTransform>();
  if (!contentRect) return;
  const Platform::Vector2 size = contentRect->Size();
  // The time grows with the longer side of the content, so long strips do not rush by: 2500 units
  // give 2500 * 0.0004 = 1 times the reference time, 5000 units twice that.
  const float time = std::max(size.x, size.y) * 0.0004f * SettingsTBL::Instance()->AutoScrollAnimReferenceTime;
  m_AutoScrollAnim->StartTimer(time, RQTools::ETimerStyle::Linear, true, RQTools::EDeltaTime::Scaled);
}

void GameplayBar::SetAutoScrollAnimValue(float t) {
  const float a = RQTools::Matht::ComputeSubT(t, 0.1f, 0.4f);
  const float b = RQTools::Matht::ComputeSubT(t, 0.7f, 0.3f);
  // Below 0.6 the position follows a, from there on 1 - b, which sends the strip out and back.
  // SmoothStep01 clamps, so the strip rests wherever a or b lies outside 0 to 1.
  const float c = t < 0.6f ? SmoothStep01(a) : SmoothStep01(1.0f - b);
  // The vertical part is reversed as in SetScrollPosition, so one value serves both kinds of
  // strip: c = 0 gives (0, 1) and c = 1 gives (1, 0).
  SetNormalizedPosition({c, 1.0f - c});
  AdaptativePerfComp::NeedPerfs();
}

void GameplayBar::OnScrollValueChanged(Platform::Vector2 /*value*/) {
  // The hint changes the position itself, so a change alone must not stop it; it takes exactly one
  // touch in one of the two phases below. A snap is not stopped here.
  if (IsScrollHintRunning() && RQTools::Durazad::TouchCount() == 1) {
    const auto phase = RQTools::Durazad::Touches()[0].Phase;
    if (phase == RQTools::Durazad::EPhase::Invalid || phase == RQTools::Durazad::EPhase::InvalidLeave)
      m_AutoScrollAnim->StopTimer();
  }
  AdaptativePerfComp::NeedPerfs();
}

// --- Clues ---------------------------------------------------------------------------------------------

bool GameplayBar::IsClueActive() const {
  return static_cast<bool>(m_InteractiveObjective) || m_Gesture != EEcoCitizenGesture::Count;
}

void GameplayBar::ActivateClue(bool b) {
  SetActive(m_Clue, b);
}

void GameplayBar::SetClue(const Ref<InteractiveObjective>& target, bool forceRefresh) {
  // A copy: the target may be the open one, which closing forgets.
  const Ref<InteractiveObjective> obj = target;
  // Choosing the open target again closes it, like a toggle. With forceRefresh it is closed and
  // then opened anew, so listeners of OnCloseClue are told in that case too.
  if (obj && m_InteractiveObjective.Get() == obj.Get()) {
    CloseClue();
    if (!forceRefresh) return;
  }
  if (!obj) {
    CloseClue();
    return;
  }
  // Cleared before the list is built, because BuildCluesList takes the gesture's name whenever one
  // is set.
  m_Gesture = EEcoCitizenGesture::Count;
  m_InteractiveObjective = obj;
  m_InteractionName = obj->GameObject()->Name();
  m_LevelNameForClueIdx = GameManager::MapName();
  SetHeaderText(ComputeHeaderName(m_InteractionName), true);
  // Clue ids use the full object name, unlike the header: on a map "Harbour", "Objective_Baker__2"
  // has its first clue under "Harbour_Objective_Baker__2_0".
  BuildCluesList(m_LevelNameForClueIdx + "_{0}_{1}");
  // CloseClue leaves m_ClueIdx alone, so a refresh returns to the same clue. If the new list is
  // too short for it, SetClueIdx closes the panel.
  SetClueIdx(forceRefresh ? m_ClueIdx : 0);
}

void GameplayBar::SetClue(EEcoCitizenGesture gesture, bool forceRefresh) {
  if (gesture == EEcoCitizenGesture::Count) {
    CloseClue();
    return;
  }
  if (m_Gesture == gesture) {
    CloseClue();
    if (!forceRefresh) return;
  }
  // Set before GetNextGesture is called below, which looks up the registry by this member.
  m_Gesture = gesture;
  m_InteractiveObjective = {};
  m_GesturesCount = InteractiveEcoCitizenGesture::CountFoundGestures(gesture, m_FoundGestures);
  m_InteractionName = RQTools::EnumName(gesture);
  if (const Ref<InteractiveEcoCitizenGesture> next = GetNextGesture())
    m_InteractionName += "_" + next->GameObject()->Name();
  m_LevelNameForClueIdx = GameManager::MapName();
  SetHeaderText(FormatTwo(c_GestureCounterFormat, std::to_string(m_FoundGestures), std::to_string(m_GesturesCount)),
                false);
  // The clue texts belong to the gesture type and are shared by its objects, while progress is
  // saved under m_InteractionName, which also names the next object to find.
  BuildCluesList(std::string(c_GestureClueFormat));
  // Starts at the first clue even on a refresh, since the next gesture to find may be another one
  // by now.
  SetClueIdx(0);
}

void GameplayBar::SetHeaderText(std::string header, bool doubleCrossLocalization) {
  if (!m_Header || !m_HeaderText || !m_HeaderTextSizer) return;
  if (doubleCrossLocalization) {
    const std::string id = "Character_" + header;
    // A character without a localized name gets an empty header, which hides the header object
    // below. The gesture counter skips this lookup and is shown as it is.
    header = RQTools::Localization::Contains(id, false) ? RQTools::Localization::GetLocalizedText(id) : std::string();
  }
  m_HeaderText->SetText(header);
  m_HeaderTextSizer->Refresh(true);
  m_Header->SetActive(!header.empty());
}

void GameplayBar::BuildCluesList(const std::string& format) {
  m_Clues.clear();
  // For gestures m_InteractionName may carry an object name at its end, which the clue ids do not
  // have, so the bare enum name is used.
  const std::string name =
      m_Gesture != EEcoCitizenGesture::Count ? std::string(RQTools::EnumName(m_Gesture)) : m_InteractionName;
  for (int n = 0; n < c_MaxClues; ++n) {
    const std::string id = FormatTwo(format, name, std::to_string(n));
    // Numbering has to start at 0 without gaps: with texts 0, 1 and 3, only the first two are
    // listed.
    if (!RQTools::Localization::Contains(id, false)) break;
    m_Clues.push_back(RQTools::Localization::GetLocalizedText(id));
  }
  // One more entry follows the numbered texts when the solution can be shown, so two texts make a
  // list of three.
  if (CanDisplayMagnifyingGlass()) m_Clues.push_back(RQTools::Localization::GetLocalizedText("LastClue"));
}

bool GameplayBar::CanDisplayMagnifyingGlass() const {
  if (!MonetizationTBL::CanShowSolution()) return false;
  // An objective that is inactive in the scene gives no solution; OnMagnifyingGlassUIButton makes
  // the same test before it moves the camera.
  if (m_InteractiveObjective) return m_InteractiveObjective->GameObject()->ActiveInHierarchy();
  if (m_Gesture != EEcoCitizenGesture::Count) {
    const Ref<InteractiveEcoCitizenGesture> next = GetNextGesture();
    return next && !next->Found();
  }
  return true;
}

std::vector<Platform::Ref<InteractiveEcoCitizenGesture>> GameplayBar::GetActiveGestures(bool activesOnly) const {
  std::vector<Ref<InteractiveEcoCitizenGesture>> found;
  const auto& registry = InteractiveEcoCitizenGesture::EnumToGestures();
  const auto it = registry.find(m_Gesture);
  if (it == registry.end()) return found;
  for (const Ref<InteractiveEcoCitizenGesture>& gesture : it->second) {
    if (!gesture || gesture->Found()) continue;
    if (activesOnly && !gesture->GameObject()->ActiveInHierarchy()) continue;
    found.push_back(gesture);
  }
  // When the gestures still to be found are all inactive, those are returned instead. The second
  // call passes false and so cannot recurse again; the result is empty only if nothing is left to
  // find or the type is not registered.
  if (activesOnly && found.empty()) return GetActiveGestures(false);
  return found;
}

Platform::Ref<InteractiveEcoCitizenGesture> GameplayBar::GetNextGesture() const {
  const std::vector<Ref<InteractiveEcoCitizenGesture>> gestures = GetActiveGestures(true);
  return gestures.empty() ? Ref<InteractiveEcoCitizenGesture>{} : gestures.front();
}

void GameplayBar::SetClueIdx(int clueIdx) {
  // Below the first entry closes the panel as past the last does.
  if (m_Clues.empty() || clueIdx < 0 || static_cast<std::size_t>(clueIdx) >= m_Clues.size()) {
    CloseClue();
    return;
  }
  // Set before the navigation buttons are updated, as they and the saved progress are worked out
  // from it.
  m_ClueIdx = clueIdx;
  if (m_ClueText) m_ClueText->SetText(m_Clues[static_cast<std::size_t>(clueIdx)]);
  if (m_TextSizer) m_TextSizer->Refresh(true);
  ActivateNavigationButtons();
  ActivateClue(true);
}

void GameplayBar::SaveClueIdx() {
  // Saves a count and not an index: showing the entry at index 2 passes 3.
  ProgressionSave::SetMaxClueIdx(m_LevelNameForClueIdx, m_InteractionName, m_ClueIdx + 1);
}

bool GameplayBar::ShouldWatchAd() const {
  if (m_InteractiveObjective && m_InteractiveObjective->Found()) return false;
  if (m_Gesture != EEcoCitizenGesture::Count) {
    const Ref<InteractiveEcoCitizenGesture> next = GetNextGesture();
    if (next && next->Found()) return false;
  }
  // Clues already reached are free to revisit. With a saved count of 4, index 1 gives 2 >= 4, so
  // plain Next is offered; index 3 gives 4 >= 4, so the next clue has to be unlocked.
  return m_ClueIdx + 1 >= ProgressionSave::GetMaxClueIdx(m_LevelNameForClueIdx, m_InteractionName);
}

bool GameplayBar::CanWatchAd() const {
  // In the tutorial the unlock buttons without an ad are chosen instead.
  if (m_Tutorial) return false;
  return MonetizationTBL::CanPlayAds(!m_NextClueUnlocksMagnifyingGlass);
}

void GameplayBar::ActivateNavigationButtons() {
  const int size = static_cast<int>(m_Clues.size());
  // True when the next entry is the last one: with four entries, at index 2.
  m_NextClueUnlocksMagnifyingGlass = size == m_ClueIdx + 2 && !DC_Launcher::Airport();
  // Saved before ShouldWatchAd is asked below, since that compares the current index with the
  // saved count.
  SaveClueIdx();
  ENextButton chosen = ENextButton::Count;
  // On the last entry there is nothing to move on to, so either the magnifying glass is shown or
  // no next button at all.
  if (m_ClueIdx >= size - 1) {
    if (CanDisplayMagnifyingGlass()) chosen = ENextButton::MagnifyingGlass;
  } else if (!ShouldWatchAd()) {
    chosen = ENextButton::Next;
  } else {
    const bool ad = CanWatchAd();
    if (m_NextClueUnlocksMagnifyingGlass)
      chosen = ad ? ENextButton::UnlockSolution_WatchAd : ENextButton::UnlockSolution;
    else
      chosen = ad ? ENextButton::UnlockClue_WatchAd : ENextButton::UnlockClue;
  }
  SetActive(m_Prev, m_ClueIdx > 0);
  // At most one next button ends up visible; a choice of Count matches none and hides them all.
  for (int i = 0; i < static_cast<int>(ENextButton::Count); ++i)
    SetActive(m_NextButtons[static_cast<std::size_t>(i)], static_cast<ENextButton>(i) == chosen);
}

const Platform::Ref<Platform::UI::Button>& GameplayBar::NextButton(ENextButton btn) const {
  // Gives the returned reference something to refer to when btn is Count or out of range.
  static const Ref<Platform::UI::Button> none;
  const int i = static_cast<int>(btn);
  if (i < 0 || i >= static_cast<int>(ENextButton::Count)) return none;
  return m_NextButtons[static_cast<std::size_t>(i)];
}

void GameplayBar::CloseClue() {
  ActivateClue(false);
  // The target is forgotten before the event is raised, so a listener that asks IsClueActive gets
  // false. Clue index and interaction name are kept: a refresh needs the index, and a late ad
  // answer still reports the name.
  m_Gesture = EEcoCitizenGesture::Count;
  m_InteractiveObjective = {};
  OnCloseClue().Raise();
}

void GameplayBar::OnBaseObjectiveHit(InteractiveBaseObjective& io, bool justFound, bool restore) {
  if (m_InteractiveObjective) {
    // Only a fresh find of the open target closes the panel. A restored find, or a hit on
    // something else, rebuilds the clue at its current index.
    if (static_cast<const InteractiveBaseObjective*>(m_InteractiveObjective.Get()) == &io && justFound && !restore)
      CloseClue();
    else
      SetClue(m_InteractiveObjective, true);
  } else if (m_Gesture != EEcoCitizenGesture::Count) {
    // Rebuilding updates the found counter in the header and moves on to the next gesture still to
    // be found.
    SetClue(m_Gesture, true);
  }
}

// --- Navigation ----------------------------------------------------------------------------------------

void GameplayBar::OnPrevUIButton() {
  SetClueIdx(m_ClueIdx - 1);
}

void GameplayBar::OnNextUIButton(ENextButton btn) {
  switch (btn) {
    case ENextButton::Next:
    // This button is shown when no ad can be played, so the clue is granted directly.
    case ENextButton::UnlockClue:
      MoveToNextClue();
      break;
    case ENextButton::UnlockSolution:
      CheatingIsNotPlaying();
      break;
    case ENextButton::UnlockClue_WatchAd:
    case ENextButton::UnlockSolution_WatchAd:
      OnWatchAdUIButton();
      break;
    case ENextButton::MagnifyingGlass:
      OnMagnifyingGlassUIButton();
      break;
    case ENextButton::Count:
      break;
  }
}

void GameplayBar::OnNextUIButton() {
  MoveToNextClue();
}

void GameplayBar::MoveToNextClue() {
  // From the last entry this steps past the list, and SetClueIdx then closes the panel.
  SetClueIdx(m_ClueIdx + 1);
  SoundPlayer::PlaySound(RQTools::Value(EFeedbackSound::ClueGranted));
}

void GameplayBar::CheatingIsNotPlaying() {
  // When no reminder is due the solution is unlocked at once; otherwise the step is handed to the
  // pop-up as a guarded callback.
  if (!ProgressionSave::PlayCheatingIsNotPlaying()) {
    MoveToNextClue();
    return;
  }
  MainServices::PopUp(RQTools::Localization::GetLocalizedText("CheatingIsNotPlaying"),
                      Guarded(&GameplayBar::MoveToNextClue), {}, {}, {}, {}, "CheatingIsNotPlayingPopUp");
}

void GameplayBar::OnMagnifyingGlassUIButton() {
  Platform::ObjectRef target;
  if (m_InteractiveObjective && m_InteractiveObjective->GameObject()->ActiveInHierarchy()) {
    target = m_InteractiveObjective->GameObject();
  } else if (m_Gesture != EEcoCitizenGesture::Count &&
             InteractiveEcoCitizenGesture::EnumToGestures().contains(m_Gesture)) {
    // This can be an inactive object, since GetActiveGestures falls back to those when no active
    // one is left.
    if (const Ref<InteractiveEcoCitizenGesture> next = GetNextGesture()) target = next->GameObject();
  }
  if (!target) return;
  CameraController::MoveTo(target->WorldPosition(), CameraTBL::Instance()->MoveToObjectiveZoomMu, {}, -1.0f, false, {});
}

// --- Advertisements ------------------------------------------------------------------------------------

std::string GameplayBar::AnalyticsName() const {
  return std::string(RQTools::EnumName(GameManager::Map())) + "_" + m_InteractionName;
}

void GameplayBar::OnWatchAdUIButton() {
  SoundPlayer::PlaySound(RQTools::Value(EFeedbackSound::ClueRequest));
  // Picks the wording of the pop-up now; the answer comes later and reads the bar's flag again at
  // that time.
  const bool solution = m_NextClueUnlocksMagnifyingGlass;
  std::weak_ptr<GameplayBar*> alive = m_Alive;
  const auto onValidate = [alive] {
    const std::shared_ptr<GameplayBar*> live = alive.lock();
    if (!live) return;
    GameplayBar& bar = **live;
    RQAnalytics::Custom("WatchAd", std::string(RQTools::EnumName(GameManager::Map())), bar.m_InteractionName);
    RQAnalytics::Custom("WatchAd", "Total", bar.AnalyticsName());
    // The video ends later still, and the bar may shut down while it plays, so its answer needs a
    // weak token of its own.
    std::weak_ptr<GameplayBar*> stillAlive = bar.m_Alive;
    RQAds::ShowVideo(
        [stillAlive](EAdResult result) {
          if (const std::shared_ptr<GameplayBar*> later = stillAlive.lock()) (*later)->OnAdEnd(result);
        },
        bar.m_NextClueUnlocksMagnifyingGlass ? "Solution" : "Clue", true);
  };
  const auto onCancel = [alive] {
    if (const std::shared_ptr<GameplayBar*> live = alive.lock())
      RQAnalytics::Custom("WatchAd", "Canceled", (*live)->AnalyticsName());
  };
  MainServices::PopUpWatchAd(
      RQTools::Localization::GetLocalizedText(solution ? "WatchAdToUnlockSolution" : "WatchAdToUnlockClue"), onValidate,
      onCancel, {}, {}, solution ? "WatchAdPopUpSolution" : "WatchAdPopUpClue");
}

void GameplayBar::OnAdEnd(EAdResult result) {
  // Only a video watched to its end grants the clue. Each other result leaves the index as it is,
  // shows a message, plays the failure sound and is reported under its enum name.
  if (result == EAdResult::Finished) {
    MoveToNextClue();
    return;
  }
  const char* text = "ClueAdFails_Other";
  if (result == EAdResult::Failed_NoInternet)
    text = "ClueAdFails_NoInternet";
  else if (result == EAdResult::Skipped)
    text = "CompleteTheAd";
  MainServices::PopUpInfo(RQTools::Localization::GetLocalizedText(text), {}, "HarlowInfoPopUp");
  SoundPlayer::PlaySound(RQTools::Value(EFeedbackSound::ClueFailed));
  RQAnalytics::Custom("WatchAd", std::string(RQTools::EnumName(result)), AnalyticsName());
}

}  // namespace DEZuri
