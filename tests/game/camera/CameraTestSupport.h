#pragma once
// The map camera tests' fixture: the input layer on a phone, a portrait screen, the Camera sheet's
// row, a level-design row for Calanques made the current map when a test asks for chosen values, and
// scenes built of a camera and its markers.

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "game/camera/CameraBound.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraPanComp.h"
#include "game/camera/CameraPinchComp.h"
#include "game/map/CurrentMap.h"
#include "platform/headless/Headless.h"
#include "platform/render/Camera.h"
#include "tests/game/StateTestSupport.h"
#include "toolkit/core/timing/RQTimer.h"

namespace CameraTests {

using DEZuri::CameraController;
using Platform::Vector2;
using Platform::Vector3;

constexpr float c_Frame = 0.0625f;  // exact in binary
constexpr const char* c_CameraRow =
    R"({"Camera":[{"OrthoSizeMinGap":"0.5","MoveToMinTime":"0.3","KeyboardPanSpeed":"1","KeyboardPinchSpeed":"0.1",)"
    R"("MouseRollPinchSpeed":"0.5","SmartphonePinchSpeed":"1","PinchDistanceStrength":"1",)"
    R"("PinchDistanceInfluence":"0"}]})";

class CameraTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    Platform::Headless::SetPlatform(Platform::ERuntimePlatform::Android);
    Platform::Headless::SetScreen(1000, 2000);
    AddLauncher();
    RegisterSheets(c_CameraRow, "http://sheets.test/api", true);
    Step();  // no current map: start at zero, zoom range (5, 25), fraction 0.5, no walls
  }

  // Pulls a level design of one row, Calanques's, with these values (the Camera row kept) and makes
  // Calanques the current map.
  static void SetLevelDesign(Vector3 start, Vector2 range, float mu, bool walls) {
    const std::string row = fmt::format(
        R"({{"Map":"Calanques","StartCamPosition":"{},{},{}","OrthoSizeBounds":"{},{}","StartCamMove":"{}",)"
        R"("ColliderConstrain":"{}"}})",
        start.x, start.y, start.z, range.x, range.y, mu, walls ? "TRUE" : "FALSE");
    Pull(R"({"LevelDesign":[)" + row + "]," + std::string(c_CameraRow).substr(1));
    DEZuri::CurrentMap::Set(DEZuri::EMap::Calanques, "Calanques");
  }

  // A camera at z -10 with its controller and markers at `corners`; begun after one frame.
  static Platform::Ref<CameraController> AddCamera(const std::vector<Vector3>& corners = {{-10, -20, 0}, {10, 20, 0}}) {
    for (const Vector3& corner : corners) {
      Platform::ObjectRef marker = Platform::Scene::CreateObject("Bound");
      marker->SetWorldPosition(corner);
      marker->AddScript<DEZuri::CameraBound>();
    }
    Platform::ObjectRef object = Platform::Scene::CreateObject("MainCamera");
    object->SetWorldPosition({0, 0, -10});
    object->AddScript<Platform::Camera>()->SetOrthographic(true);
    Platform::Ref<CameraController> controller = object->AddScript<CameraController>();
    Step();
    return controller;
  }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Platform::Headless::Step(1, c_Frame);
  }
  static float Size() { return CameraController::Camera()->OrthographicSize(); }
  static Vector3 Position() { return CameraController::Camera()->GameObject()->WorldPosition(); }
  static std::vector<std::string> Warnings() {
    std::vector<std::string> lines;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Warning) lines.push_back(entry.Text);
    return lines;
  }
};

}  // namespace CameraTests
