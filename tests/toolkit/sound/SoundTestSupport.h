#pragma once
// The sound layer's fixture: a fresh process with the asset, sound and music managers' creators, the
// "Sound" and "MusicManager" log categories on, clips registered in code, and a ticker script that
// ticks the managers each frame as the application root does (sound, then music).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Script.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/sound/audio/EAudioGroup.h"
#include "toolkit/sound/audio/SoundManager.h"
#include "toolkit/sound/music/MusicManager.h"

namespace SoundTests {

RQ_ENUM(SoundTests, ESound, int, Clic = 0, Boom = 1, Song = 2, Other = 3, Count = 4)

// Ticks the sound manager, then the music manager, in its OnFrame, when they exist.
class ManagerTicker : public Platform::Script {
 protected:
  void OnFrame() override {
    if (RQTools::SingletonConstructor::ContainsInstance(RQTools::Type::Of<RQTools::SoundManager>()))
      RQTools::SoundManager::Instance()->Update();
    if (RQTools::SingletonConstructor::ContainsInstance(RQTools::Type::Of<RQTools::MusicManager>()))
      RQTools::MusicManager::Instance()->Update();
  }
};

class SoundTest : public RQTest::FreshProcessTest {
 protected:
  using ClipPtr = std::shared_ptr<const Platform::AudioClip>;

  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::SingletonConstructor::SetBuiltInCreators(
        {{RQTools::Type::Of<RQTools::AssetManager>(), &RQTools::AssetManager::CreateInstance},
         {RQTools::Type::Of<RQTools::SoundManager>(), &RQTools::SoundManager::CreateInstance},
         {RQTools::Type::Of<RQTools::MusicManager>(), &RQTools::MusicManager::CreateInstance}});
    RQTools::RQLog::EnableLogType("Sound", true);
    RQTools::RQLog::EnableLogType("MusicManager", true);
    Platform::Scene::CreateObject("Ticker")->AddScript<ManagerTicker>();
  }

  // A clip of `length` seconds at `path`, named after its last part.
  static ClipPtr AddClip(const std::string& path, float length) {
    auto clip = std::make_shared<Platform::AudioClip>(length);
    Platform::Resources::Register(path, clip);
    return clip;
  }
  static RQTools::SoundManager& Sound() { return *RQTools::SoundManager::Instance(); }
  static RQTools::MusicManager& Music() { return *RQTools::MusicManager::Instance(); }
  // Frames of `seconds` each (scaled and unscaled alike).
  static void Frame(int frames = 1, float seconds = 0.25f) { Platform::Headless::Step(frames, seconds); }

  // Sound, with the groups Music and SFX and the sounds Clic ("Sound/Clic", 1 s) and Boom ("Sound/Boom",
  // 10 s).
  static RQTools::SoundManager& SoundWithGroups() {
    AddClip("Sound/Clic", 1.0f);
    AddClip("Sound/Boom", 10.0f);
    RQTools::SoundManager& sound = Sound();
    sound.AddGroup(RQTools::EAudioGroup::Music);
    sound.AddGroup(RQTools::EAudioGroup::SFX);
    sound.AddClipPath(ESound::Clic, "Sound/Clic");
    sound.AddClipPath(ESound::Boom, "Sound/Boom");
    return sound;
  }

  static std::string SavePath() { return Platform::Application::PersistentDataPath() + "/Saves/Sound.json"; }
  // The "Sound" file's bytes; empty when there is none.
  static std::string SaveText() {
    std::ifstream in(SavePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void PutSave(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(SavePath()).parent_path());
    std::ofstream(SavePath(), std::ios::binary) << text;
  }
};

}  // namespace SoundTests
