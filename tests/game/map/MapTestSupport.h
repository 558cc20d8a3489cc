#pragma once
// The map objects' tests: a map scene built in code with a game manager, the effect templates, the
// sheets (Basilique the tutorial), the progression, and objects made as content makes them (every
// script in place before any wakes, the HitableObject first).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/map/HitableObject.h"
#include "game/map/InteractiveActivator.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveGroupObjective.h"
#include "game/map/InteractiveInitializer.h"
#include "game/map/InteractiveObjective.h"
#include "game/services/RQAnalytics.h"
#include "game/sound/FxPlayer.h"
#include "game/sound/SoundPlayer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/game/PlayTestSupport.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTest {

class MapTest : public PlayTest {
 protected:
  static constexpr const char* c_LevelDesign =
      R"({"Map":"MapMenu"},{"Map":"Basilique","Tutorial":"TRUE"},{"Map":"Calanques"},)"
      R"({"Map":"VieuxPort","UnlockCharacterCount":"2","UnlockGestureCount":"1"},{"Map":"Airport"})";

  void SetUp() override {
    PlayTest::SetUp();
    Sheets(R"({"BinSoundMaxTime":"3","AirportVoucherUnlockCount":"1"})");
    RegisterEffects();
    RQTest::StartGameSound();
    analytics = RQTools::MakeRQ<RQTools::RQObject>();
    analytics->AddRQComponent<DEZuri::RQAnalytics>();
  }
  void TearDown() override {
    analytics.reset();
    PlayTest::TearDown();
  }

  // The sheets with the level design above and `settings` as the settings row; before any read.
  static void Sheets(const std::string& settings, const std::string& levelDesign = c_LevelDesign) {
    RegisterSheets(R"({"LevelDesign":[)" + levelDesign + R"(],"Settings":[)" + settings + "]}");
  }

  // Each effect's template: an FxPlayer with one particle system of 1 s that does not loop.
  static void RegisterEffects() {
    for (const DEZuri::EFx fx : RQTools::EnumMembers<DEZuri::EFx>()) {
      if (fx == DEZuri::EFx::Count) continue;
      const std::string name = RQTools::EnumName(fx);
      Platform::Resources::Register("Game/FX/" + name,
                                    std::make_shared<Platform::Prefab>(name, [](Platform::ObjectRef root) {
                                      root->AddScript<DEZuri::FxPlayer>();
                                      Platform::Scene::CreateObject("Particles", root)
                                          ->AddScriptPrepared<Platform::ParticleSystem>(
                                              [](Platform::ParticleSystem& s) { s.SetLoop(false); });
                                    }));
    }
  }

  // Loads the map's scene: a game manager and what `build` makes under the root "Map" (built inactive,
  // then shown, as a scene load does); the manager begins in the next frame.
  static void LoadMapWith(DEZuri::EMap map, std::function<void(const Platform::ObjectRef&)> build) {
    Platform::SceneRegistry::Register(RQTools::EnumName(map), [build] {
      Platform::Scene::CreateObject("GameManager")->AddScript<DEZuri::GameManager>();
      const Platform::ObjectRef root = Platform::Scene::CreateObject("Map");
      root->SetActive(false);
      build(root);
      root->SetActive(true);
    });
    Platform::Scene::Load(RQTools::EnumName(map));
    Platform::Headless::Step(2);
  }

  // An object below `parent` carrying a HitableObject (prepared by `hit`), a box collider and then T
  // (prepared by `prepare`).
  template <class T>
  static Platform::Ref<T> AddObject(const Platform::ObjectRef& parent, const std::string& name,
                                    std::function<void(T&)> prepare = {},
                                    std::function<void(DEZuri::HitableObject&)> hit = {}) {
    const Platform::ObjectRef object = Platform::Scene::CreateObject(name, parent);
    object->AddScriptPrepared<DEZuri::HitableObject>([&hit](DEZuri::HitableObject& h) {
      if (hit) hit(h);
    });
    object->AddScript<Platform::BoxCollider>();
    return object->AddScriptPrepared<T>([&prepare](T& t) {
      if (prepare) prepare(t);
    });
  }
  static Platform::Ref<DEZuri::InteractiveObjective> AddCharacter(
      const Platform::ObjectRef& parent, const std::string& name, int group = 0, int priority = 0,
      DEZuri::EObjectiveSound sound = DEZuri::EObjectiveSound::Man) {
    return AddObject<DEZuri::InteractiveObjective>(parent, name, [=](DEZuri::InteractiveObjective& o) {
      o.m_Group = group;
      o.m_Priority = priority;
      o.m_SoundToPlay = sound;
    });
  }
  static Platform::Ref<DEZuri::InteractiveEcoCitizenGesture> AddGesture(const Platform::ObjectRef& parent,
                                                                       const std::string& name,
                                                                       DEZuri::EEcoCitizenGesture gesture) {
    return AddObject<DEZuri::InteractiveEcoCitizenGesture>(
        parent, name, [=](DEZuri::InteractiveEcoCitizenGesture& g) { g.m_Gesture = gesture; });
  }

  // A tap's hit on the object, then the bump's 0.2 s of unscaled time.
  static void Tap(const Platform::ObjectRef& object, bool restore = false) {
    object->GetScript<DEZuri::HitableObject>()->OnHit(object, restore);
    Platform::Headless::Step(13, 1.0f / 60);
  }
  // The sounds asked for and played since the last ClearSounds, each as its key and its volume.
  static std::vector<std::string> Sounds() { return RQTest::PlayedSounds(); }
  // The effects in the scene, by name.
  static std::vector<std::string> Effects() {
    std::vector<std::string> names;
    for (const Platform::ObjectRef& root : Platform::Scene::RootObjects())
      if (root->GetScript<DEZuri::FxPlayer>()) names.push_back(root->Name());
    return names;
  }
  static std::vector<std::string> EngineErrors() {
    std::vector<std::string> texts;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) texts.push_back(entry.Text);
    return texts;
  }

  std::shared_ptr<RQTools::RQObject> analytics;
};

}  // namespace RQTest
