#pragma once
// InteractiveMapSelector: a map's selector in the map-menu world. An icon (with a KeepInScreen) shows
// the map's progression panel at a first tap, the camera gliding to it, and chooses the map at the
// second; a zone (without) chooses its map at once. Each keeps the same size on screen at any zoom.
//
// Invariants: MapSelectors lists every initialised selector in registration order, GetSortedMaps the
// same by level-design index (a cache emptied at each join or leave); SelectedMap is the icon whose
// panel shows, or none. OnMapSelected(map) is raised with the chosen map, OnMoveToMapSelector(former,
// new) when an icon tap moves or confirms the selection (former may be null or the icon itself).
// The tutorial map's icon pulses (UI_HeartBeat) until its first tap. A tap plays its own sound.
// Ownership: class-wide lists and events (reset through ClassResets); handles to its parts. Main thread.
// Failures: each missing child of an icon is the validity check's red "Error" line, the selector as
// context; that part is skipped. An exception from a handler ends the raise (Event.h).

#include <memory>
#include <vector>

#include "game/data/EMap.h"
#include "game/map/InteractiveObject.h"
#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/RichText.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class Filler;
class KeepInScreen;
class UI_HeartBeat;

class InteractiveMapSelector : public InteractiveSprite {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveMapSelector)

 public:
  using MapSelectedEvent = RQTools::Event<EMap>;
  using MoveToMapSelectorEvent = RQTools::Event<InteractiveMapSelector*, InteractiveMapSelector*>;
  using SelectorList = std::vector<Platform::Ref<InteractiveMapSelector>>;

  InteractiveMapSelector() = default;

  EMap Map() const noexcept { return m_Map; }
  bool PlaysOwnSound() const noexcept override { return true; }
  // A selector with a KeepInScreen on its object.
  bool IsIcon() const noexcept { return static_cast<bool>(m_KeepInScreen); }
  // The map's overall completion, 0..1, as the panel last showed it.
  float FillAmount() const noexcept { return m_FillAmount; }
  const Platform::Ref<KeepInScreen>& GetKeepInScreen() const noexcept { return m_KeepInScreen; }
  const Platform::Ref<UI_HeartBeat>& HeartBeat() const noexcept { return m_HeartBeat; }
  const Platform::Ref<Filler>& GetFiller() const noexcept { return m_Filler; }
  const Platform::ObjectRef& Progression() const noexcept { return m_Progression; }
  const Platform::Vector3& StartScale() const noexcept { return m_StartScale; }
  float HeartBeatScaleFactor() const noexcept { return m_HeartBeatScaleFactor; }

  // The tap: a zone chooses its map; an icon selects (first tap) or chooses (second tap).
  void OnHit(bool restore) override;

  static const SelectorList& MapSelectors();
  // The selectors by LevelDesignTBL::GetLevelIndex of their maps, ascending.
  static const SelectorList& GetSortedMaps();
  static Platform::Ref<InteractiveMapSelector> SelectedMap();
  static MapSelectedEvent& OnMapSelected();
  static MoveToMapSelectorEvent& OnMoveToMapSelector();
  static void ResetState();
  static void RegisterScriptType();

  EMap m_Map = EMap::Count;

 protected:
  void OnFrame() override;
  void OnInitialize() override;
  void OnDelete() override;

 private:
  void FindProgression();
  void SetupProgression();
  void SetFiller(float fillAmount);
  void UpdateScaleToZoom();
  Platform::ObjectRef FindChild(const Platform::ObjectRef& root, const char* child, const char* reportedAs) const;
  Platform::Ref<Platform::UI::RichText> FindLabel(const Platform::ObjectRef& root, const char* reportedAs) const;
  void ShowProgression(bool shown);
  bool ProgressionShown() const;

  Platform::Vector3 m_StartScale{1.0f, 1.0f, 1.0f};
  float m_HeartBeatScaleFactor = 1.0f;
  Platform::Ref<KeepInScreen> m_KeepInScreen;
  Platform::Ref<UI_HeartBeat> m_HeartBeat;
  Platform::Ref<Filler> m_Filler;
  Platform::ObjectRef m_Progression;
  Platform::Ref<Platform::UI::RichText> m_CharactersObjectivesText;
  Platform::Ref<Platform::UI::RichText> m_EcoCitizenObjectivesText;
  Platform::Ref<Platform::UI::RichText> m_TimeText;
  float m_FillAmount = 0.0f;
};

}  // namespace DEZuri
