#pragma once
// The map-menu world's tests: a portrait screen, the sheets (MapMenu with its zoom range, Basilique the
// tutorial, VieuxPort locked behind 2 characters and 1 gesture), the progression, and a map-menu scene
// built in code: the map camera at (0, 0) with a zoom of 10 and its markers, and icons made as content
// makes them (children, then the selector and its KeepInScreen; every script in place before any wakes).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/camera/CameraBound.h"
#include "game/camera/CameraController.h"
#include "game/map/HitableObject.h"
#include "game/play/Filler.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/play/KeepInScreen.h"
#include "game/play/MapActivator.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/render/Material.h"
#include "platform/ui/RichText.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/game/map/MapTestSupport.h"
#include "toolkit/core/managers/Finder.h"

namespace RQTest {

class MapMenuTest : public MapTest {
 protected:
  static constexpr const char* c_MenuLevelDesign =
      R"({"Map":"MapMenu","OrthoSizeBounds":"5,25","StartCamPosition":"0,0,-10","StartCamMove":"0.25"},)"
      R"({"Map":"Basilique","Tutorial":"TRUE"},{"Map":"Calanques"},)"
      R"({"Map":"VieuxPort","UnlockCharacterCount":"2","UnlockGestureCount":"1"},{"Map":"Airport"})";
  static constexpr const char* c_MenuSettings =
      R"({"MapSelectorSpriteSizeCoefOnMapMenu":"1","FillerColorFirstPlay":"255,0,0,255",)"
      R"("FillerColorReplay":"0,255,0,255"})";

  void SetUp() override {
    MapTest::SetUp();
    Platform::Headless::SetScreen(1000, 2000);
    Sheets(c_MenuSettings, c_MenuLevelDesign);
    StartProgression();
  }

  // Loads the map menu: the camera (zoom 10 at (0, 0), markers at (-15, -25) and (15, 25)) and what
  // `build` makes under "Map"; two frames later everything has begun.
  static void LoadMenu(const std::function<void(const Platform::ObjectRef&)>& build) {
    LoadMapWith(DEZuri::EMap::MapMenu, [build](const Platform::ObjectRef& root) {
      for (const Platform::Vector3 corner : {Platform::Vector3{-15, -25, 0}, Platform::Vector3{15, 25, 0}}) {
        const Platform::ObjectRef marker = Platform::Scene::CreateObject("Bound");
        marker->SetWorldPosition(corner);
        marker->AddScript<DEZuri::CameraBound>();
      }
      const Platform::ObjectRef camera = Platform::Scene::CreateObject("MainCamera");
      camera->SetWorldPosition({0, 0, -10});
      camera->AddScript<Platform::Camera>()->SetOrthographic(true);
      camera->AddScript<DEZuri::CameraController>();
      build(root);
    });
  }

  // An icon of `map` at `at` below `parent`; without `panel` it has no "Progression".
  static Platform::Ref<DEZuri::InteractiveMapSelector> AddIcon(const Platform::ObjectRef& parent, DEZuri::EMap map,
                                                             Platform::Vector3 at, bool panel = true,
                                                             bool activator = false) {
    const Platform::ObjectRef icon =
        Platform::Scene::CreateObject("MapIcon_" + std::string(RQTools::EnumName(map)), parent);
    icon->SetLocalPosition(at);
    if (activator) icon->AddScript<DEZuri::MapActivator>();
    icon->AddScript<DEZuri::HitableObject>();
    icon->AddScript<Platform::BoxCollider>();
    Platform::Scene::CreateObject("Locked", icon);
    if (panel) {
      const Platform::ObjectRef progression = Platform::Scene::CreateObject("Progression", icon);
      for (const char* kind : {"CharactersObjectives", "EcoCitizenObjectives"})
        Platform::Scene::CreateObject("Text", Platform::Scene::CreateObject(kind, progression))
            ->AddScript<Platform::UI::RichText>();
      Platform::Scene::CreateObject("Time", progression)->AddScript<Platform::UI::RichText>();
    }
    const Platform::ObjectRef filler = Platform::Scene::CreateObject("Filler", icon);
    filler->AddScript<Platform::SpriteRenderer>()->SetSharedMaterial(std::make_shared<Platform::Material>(
        "Filler", "DEZuri/Filler", std::map<std::string, float, std::less<>>{{"_AlphaTest", 0.0f}}));
    filler->AddScript<DEZuri::Filler>();
    Platform::Scene::CreateObject("Play", icon);
    const auto selector =
        icon->AddScriptPrepared<DEZuri::InteractiveMapSelector>([map](DEZuri::InteractiveMapSelector& s) { s.m_Map = map; });
    icon->AddScript<DEZuri::KeepInScreen>();
    return selector;
  }
  // A zone of `map`: a tappable object with a selector and no KeepInScreen.
  static Platform::Ref<DEZuri::InteractiveMapSelector> AddZone(const Platform::ObjectRef& parent, DEZuri::EMap map,
                                                             Platform::Vector3 at) {
    const Platform::ObjectRef zone = Platform::Scene::CreateObject("MapZone", parent);
    zone->SetLocalPosition(at);
    zone->AddScript<DEZuri::HitableObject>();
    zone->AddScript<Platform::BoxCollider>();
    return zone->AddScriptPrepared<DEZuri::InteractiveMapSelector>(
        [map](DEZuri::InteractiveMapSelector& s) { s.m_Map = map; });
  }

  static Platform::ObjectRef Child(const Platform::Ref<DEZuri::InteractiveMapSelector>& selector, const char* name) {
    return RQTools::Finder::FindSceneObject(selector->GameObject(), name);
  }
  static std::string Label(const Platform::Ref<DEZuri::InteractiveMapSelector>& selector, const char* path) {
    Platform::ObjectRef at = selector->GameObject();
    std::string rest = path;
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1))
      at = RQTools::Finder::FindSceneObject(at, rest.substr(0, slash));
    at = RQTools::Finder::FindSceneObject(at, rest);
    return at ? at->GetScript<Platform::UI::RichText>()->GetText() : std::string("<none>");
  }
  static Platform::Vector3 CameraPosition() { return DEZuri::CameraController::Camera()->GameObject()->WorldPosition(); }
  static Platform::Vector3 Viewport(const Platform::ObjectRef& object) {
    return DEZuri::CameraController::Camera()->WorldToViewportPoint(object->WorldPosition());
  }
  // A tap on the selector's object (its hit comes after the 0.2 s bump), then any glide waited out.
  static void TapIcon(const Platform::ObjectRef& object) {
    Tap(object);
    Platform::Headless::Step(90, 1.0f / 60);
  }
  // A glide to `at` at the closest zoom, waited out.
  static void GlideTo(Platform::Vector3 at) {
    ASSERT_TRUE(DEZuri::CameraController::MoveTo(at, 0.0f, {}, 0.5f, false, {}));
    Platform::Headless::Step(40, 1.0f / 60);
  }
};

}  // namespace RQTest
