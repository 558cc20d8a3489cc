#pragma once
// The game tests' shared fixture: a fresh process with the game's script types registered, the
// launch settings on a scene object, readers of the save files in the temporary data folder, and the
// game's sheets served from a baked text and pulled through the recording HTTP fake.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/app/GameScriptTypes.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/data/sheet/TBLAsset.h"

namespace RQTest {

class GameTest : public FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    DEZuri::GameScriptTypes::Register();
  }

  // A scene object "Settings" with the launch settings built as content builds them, kept across
  // scene loads as the application object keeps its own.
  static Platform::ObjectRef AddLauncher(bool airport = false) {
    Platform::ObjectRef settings = Platform::Scene::CreateObject("Settings");
    Platform::Scene::KeepAcrossLoads(settings);
    Platform::ScriptTypes::AddByName(settings, "DEZuri.DC_Launcher", {{"m_Airport", airport}});
    return settings;
  }

  static std::string SaveFolder() { return Platform::Application::PersistentDataPath() + "/Saves"; }
  static std::string SavePath(const std::string& name) { return SaveFolder() + "/" + name + ".json"; }
  static bool SaveExists(const std::string& name) { return std::filesystem::exists(SavePath(name)); }
  // The save's JSON; null when there is no file.
  static nlohmann::ordered_json ReadSave(const std::string& name) {
    std::ifstream in(SavePath(name));
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str());
  }
  static void PutSave(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(SaveFolder());
    std::ofstream(SavePath(name)) << text;
  }

  // The sheet data's asset with the game's four sheets (five with the camera's), `baked` as its baked text (a JSON object of
  // sheets, each an array of rows), pulled from `serverUrl`.
  static void RegisterSheets(const std::string& baked, const std::string& serverUrl = "http://sheets.test/api",
                             bool withCamera = false) {
    RQTools::TBLAssetFields fields;
    fields.ServerURL = serverUrl;
    fields.SpreadsheetId = "game";
    fields.Sheets = {RQTools::TBLSheetDesc("LevelDesign", "DEZuri.LevelDesignTBL"),
                     RQTools::TBLSheetDesc("Settings", "DEZuri.SettingsTBL"),
                     RQTools::TBLSheetDesc("Monetization", "DEZuri.MonetizationTBL"),
                     RQTools::TBLSheetDesc("SoundVolume", "DEZuri.SoundVolumeTBL")};
    if (withCamera) fields.Sheets.push_back(RQTools::TBLSheetDesc("Camera", "DEZuri.CameraTBL"));
    fields.VersionId = "1";
    fields.CachedJsonData = baked;
    Platform::Resources::Register(std::string(RQTools::TBLAsset::c_ResourcePath),
                                  std::make_shared<RQTools::TBLAsset>(std::move(fields)));
  }
  // A successful pull answering `answer`, in which a sheet left out is empty; the listeners run.
  static void Pull(const std::string& answer) {
    nlohmann::ordered_json sheets = nlohmann::ordered_json::parse(answer);
    for (const char* sheet : {"LevelDesign", "Settings", "Monetization", "SoundVolume", "Camera"})
      if (!sheets.contains(sheet)) sheets[sheet] = nlohmann::ordered_json::array();
    Platform::Headless::Web()->QueueBody(sheets.dump());
    RQTools::TBL::PullData();
  }
};

}  // namespace RQTest
