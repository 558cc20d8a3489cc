#pragma once
// GameplayBar: one gameplay bar (a scrolling strip of entries along an edge, its header buttons, its
// end piece) with its clue panel, which lists a target's clue texts one at a time; also the snaps of
// the strip onto an entry, the scroll hint, the sound toggle and the buttons' class-wide notices.
//
// Invariants: at most one target is open (a character or a gesture type); the clue is open exactly
// when one is. While shown, 0 <= ClueIdx < Clues().size(). A clue's progress is the progression save's
// "MaxClueIdx" of (map name, interaction name). Constraints() is the part of the screen the shown bar
// leaves free, in viewport units; (0, 0, 1, 1) at start-up. A snap of lower priority never cuts one of
// higher priority. Pop-up and advertisement answers that come after Shutdown do nothing.
// Ownership: GameplayBars owns the bars as components; every scene element is a handle; the events,
// the rectangle and the scroll-hint flags are class-wide (ClassResets). Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/EMap.h"
#include "game/data/ObjectiveEnums.h"
#include "game/services/RQAds_Base.h"
#include "platform/base/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {
class RQTimer;
}

namespace DEZuri {

class InteractiveBaseObjective;
class InteractiveEcoCitizenGesture;
class InteractiveObjective;
class TextSizer;

class GameplayBar : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GameplayBar)

  // The next-clue buttons, also their object names in the clue panel; Count: none.
  RQ_NESTED_ENUM(DEZuri.GameplayBar, ENextButton, int, Next = 0, UnlockClue = 1, UnlockSolution = 2,
                 UnlockClue_WatchAd = 3, UnlockSolution_WatchAd = 4, MagnifyingGlass = 5, Count = 6)

  using ButtonEvent = RQTools::Event<>;
  using Callback = std::function<void()>;
  using ObjectRef = Platform::ObjectRef;
  template <class T>
  using Ref = Platform::Ref<T>;

  static constexpr std::string_view c_GestureCounterFormat = "{0} / {1}";
  static constexpr std::string_view c_ObjectiveClueFormat = "{0}_{1}";
  static constexpr std::string_view c_GestureClueFormat = "Gesture_{0}_{1}";
  // The snap's length in seconds; the priorities of a snap to an entry and to the voucher button.
  static constexpr float c_AutoScrollTime = 0.17f;
  static constexpr int c_EntryPriority = 0;
  static constexpr int c_VoucherPriority = 3;

  GameplayBar() = default;
  ~GameplayBar() override;

  // --- Class-wide ----------------------------------------------------------------------------------
  static ButtonEvent& OnHomeButton();
  static ButtonEvent& OnSettingsButton();
  static ButtonEvent& OnCloseClue();
  static ButtonEvent& OnInfoButton();
  static ButtonEvent& OnAirportVoucherButton();
  // s_Constraints: the part of the screen the shown bar leaves free.
  static Platform::Rect& Constraints();
  // s_StartAutoScrollAnim, s_StartedAutoScrollAnim.
  static bool& StartAutoScrollAnimFlag();
  static std::set<EMap>& StartedAutoScrollAnim();
  static void ResetState();
  // A leading "Objective_" cut, then only the part before the first "__".
  static std::string ComputeHeaderName(std::string_view objectiveName);

  // --- Life cycle ----------------------------------------------------------------------------------
  void Initialize() override;
  void Shutdown() override;
  void Update() override;

  // --- Set-up and layout (GameplayBars) ------------------------------------------------------------
  void SetupRootBar(const ObjectRef& bar, const ObjectRef& clue, const std::string& barName);
  void ActivateBar(bool b);
  void PrepareForMenuOrGame(bool menuOrGame);
  void SetSizeRatio(float r);
  void ComputeSafeZone();
  void SetScrollPosition(float value);
  void SnapScrollerTo(const ObjectRef& target, int priority);
  void ActivateAirportVoucher(const Callback& refreshCanvasContent);

  // --- Clues ---------------------------------------------------------------------------------------
  void SetClue(const Ref<InteractiveObjective>& obj, bool forceRefresh);
  void SetClue(EEcoCitizenGesture gesture, bool forceRefresh);
  bool IsClueActive() const;
  void OnBaseObjectiveHit(InteractiveBaseObjective& io, bool justFound, bool restore);
  void SetClueIdx(int clueIdx);
  void CloseClue();
  bool CanDisplayMagnifyingGlass() const;
  Ref<InteractiveEcoCitizenGesture> GetNextGesture() const;
  std::vector<Ref<InteractiveEcoCitizenGesture>> GetActiveGestures(bool activesOnly) const;

  // --- Buttons -------------------------------------------------------------------------------------
  void OnPrevUIButton();
  void OnNextUIButton(ENextButton btn);
  void OnNextUIButton();
  void MoveToNextClue();
  void CheatingIsNotPlaying();
  void OnMagnifyingGlassUIButton();
  void OnWatchAdUIButton();
  void OnSoundUIButton();
  void SetupSoundButtons(bool canActivate);

  // --- State, for the bars and for tests -----------------------------------------------------------
  const Ref<Platform::UI::RectTransform>& Bar() const noexcept { return m_BarRect; }
  const ObjectRef& Root() const noexcept { return m_Root; }
  const ObjectRef& Clue() const noexcept { return m_Clue; }
  const Ref<Platform::UI::ScrollRect>& ScrollRect() const noexcept { return m_ScrollRect; }
  const Ref<Platform::UI::Button>& NextButton(ENextButton btn) const;
  const Ref<Platform::UI::Button>& AirportVoucher() const noexcept { return m_AirportVoucher; }
  const std::vector<std::string>& Clues() const noexcept { return m_Clues; }
  int ClueIdx() const noexcept { return m_ClueIdx; }
  EEcoCitizenGesture Gesture() const noexcept { return m_Gesture; }
  const Ref<InteractiveObjective>& Objective() const noexcept { return m_InteractiveObjective; }
  const std::string& InteractionName() const noexcept { return m_InteractionName; }
  const std::string& LevelNameForClueIdx() const noexcept { return m_LevelNameForClueIdx; }
  bool NextClueUnlocksMagnifyingGlass() const noexcept { return m_NextClueUnlocksMagnifyingGlass; }
  bool IsSnapping() const;
  bool IsScrollHintRunning() const;
  int AutoScrollPriority() const noexcept { return m_AutoScrollPriority; }
  Platform::Vector2 WantedScroll() const noexcept { return m_WantedScroll; }

 private:
  Ref<Platform::UI::Button> FindButton(const ObjectRef& parent, std::string_view name, Callback listener,
                                       bool setActive);
  void FindClueElements(const ObjectRef& clue, const std::string& barName);
  void ActivateClue(bool b);
  void SetHeaderText(std::string header, bool doubleCrossLocalization);
  void BuildCluesList(const std::string& format);
  void ActivateNavigationButtons();
  void SaveClueIdx();
  bool ShouldWatchAd() const;
  bool CanWatchAd() const;
  void OnAdEnd(EAdResult result);
  std::string AnalyticsName() const;
  void OnHomeUIButton();
  void OnSettingsUIButton();
  void OnInfoUIButton();
  void OnAirportVoucherUIButton();
  void StopScrolls();
  void SetAutoScrollValue(float t);
  void SetAutoScrollAnimValue(float t);
  void UpdateAutoScroller();
  void StartAutoScrollAnim();
  void OnScrollValueChanged(Platform::Vector2 value);
  Platform::Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Platform::Vector2 position);
  // Wraps a callback so that it does nothing once this bar has shut down.
  Callback Guarded(void (GameplayBar::*method)());
  Callback Guarded(std::function<void(GameplayBar&)> action);

  ObjectRef m_Root;
  Ref<Platform::UI::RectTransform> m_BarRect;
  Platform::Vector2 m_BarSizeDelta{1.0f, 1.0f};
  Ref<Platform::UI::Button> m_Home;
  ObjectRef m_Title;
  Ref<Platform::UI::ScrollRect> m_ScrollRect;
  std::shared_ptr<RQTools::RQTimer> m_AutoScroll;
  int m_AutoScrollPriority = 0;
  Platform::Vector2 m_StartScroll;
  Platform::Vector2 m_WantedScroll;
  std::shared_ptr<RQTools::RQTimer> m_AutoScrollAnim;
  ObjectRef m_Clue;
  Ref<Platform::UI::RichText> m_ClueText;
  Ref<TextSizer> m_TextSizer;
  ObjectRef m_Header;
  Ref<Platform::UI::RichText> m_HeaderText;
  Ref<TextSizer> m_HeaderTextSizer;
  Ref<Platform::UI::Button> m_Prev;
  std::array<Ref<Platform::UI::Button>, 6> m_NextButtons;
  Ref<Platform::UI::Button> m_CheatMagnifyingGlass;
  Ref<Platform::UI::Button> m_Settings;
  ObjectRef m_Sound;
  Ref<Platform::UI::Button> m_SoundOn;
  Ref<Platform::UI::Button> m_SoundOff;
  Ref<Platform::UI::Button> m_Info;
  Ref<Platform::UI::Button> m_AirportVoucher;
  EEcoCitizenGesture m_Gesture = EEcoCitizenGesture::Count;
  Ref<InteractiveObjective> m_InteractiveObjective;
  std::string m_InteractionName;
  std::string m_LevelNameForClueIdx;
  std::vector<std::string> m_Clues;
  int m_ClueIdx = 0;
  int m_FoundGestures = 0;
  int m_GesturesCount = 0;
  bool m_NextClueUnlocksMagnifyingGlass = false;
  bool m_Tutorial = false;
  bool m_EnderWired = false;
  // Lives from Initialize to Shutdown; the answers of pop-ups and advertisements hold it weakly.
  std::shared_ptr<GameplayBar*> m_Alive;
};

}  // namespace DEZuri
