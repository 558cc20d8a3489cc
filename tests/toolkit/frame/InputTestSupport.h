#pragma once
// The fixture shared by the input manager's tests: a fresh process on a chosen platform with the
// manager's creator registered, frames that step the engine and then update the manager once, the
// interface hooks bound to a test-controlled answer, and readers for the current records and lines.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace RQTools {

// Members print by name in failed expectations.
inline void PrintTo(Durazad::EPhase value, std::ostream* out) {
  *out << EnumName(value);
}
inline void PrintTo(Durazad::EFiringGesture value, std::ostream* out) {
  *out << EnumName(value);
}
inline void PrintTo(Durazad::EGestureInfos value, std::ostream* out) {
  *out << EnumName(value);
}

}  // namespace RQTools

namespace InputTests {

using RQTools::Durazad;
using EPhase = Durazad::EPhase;
using EFiringGesture = Durazad::EFiringGesture;
using EGestureInfos = Durazad::EGestureInfos;
using Platform::EKeyCode;
using Platform::ERuntimePlatform;
using Platform::Vector2;
namespace Headless = Platform::Headless;

// A frame time that adds up exactly in binary, so that delays land on known frames.
constexpr float c_Frame = 1.0f / 64;

class InputTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::SingletonConstructor::SetBuiltInCreators(
        {{RQTools::Type::Of<Durazad>(), &Durazad::CreateInstance}});
  }
  void TearDown() override {
    manager.reset();
    FreshProcessTest::TearDown();
  }

  // Sets the platform, then makes the manager (its start reads the platform and the screen).
  Durazad& Start(ERuntimePlatform platform, bool editor = false) {
    Headless::SetPlatform(platform);
    Headless::SetEditor(editor);
    manager = Durazad::Instance();
    return *manager;
  }
  Durazad& StartDesktop() { return Start(ERuntimePlatform::WindowsPlayer); }
  Durazad& StartPhone() { return Start(ERuntimePlatform::Android); }

  // One engine frame, then the manager's update of that frame.
  void Frame(float delta = c_Frame) {
    Headless::Step(1, delta);
    manager->Update();
  }
  void Frames(int count, float delta = c_Frame) {
    for (int i = 0; i < count; ++i)
      Frame(delta);
  }

  // Binds the three hooks of the interface filter: a dispatcher exists, and the pointer or a finger
  // is over a control when `overUI` (or the finger's id is in `fingersOverUI`).
  void BindInterfaceHooks() {
    RQTools::UIWrapper::CurrentEventSystemIsNull().Add([] { return false; });
    RQTools::UIWrapper::IsPointerOverUI().Add([this] {
      ++pointerAsks;
      return overUI;
    });
    RQTools::UIWrapper::IsPointerOverUIWithParam().Add([this](int fingerId) {
      askedFingers.push_back(fingerId);
      return fingersOverUI.contains(fingerId);
    });
  }

  // The records of this frame.
  static std::vector<Durazad::STouch> Current() {
    const Durazad::TouchArray& all = Durazad::Touches();
    return {all.begin(), all.begin() + Durazad::TouchCount()};
  }
  static std::vector<EPhase> Phases() {
    std::vector<EPhase> phases;
    for (const auto& touch : Current())
      phases.push_back(touch.Phase);
    return phases;
  }
  static std::vector<std::string> Errors() { return RQTest::Messages("Error"); }

  std::shared_ptr<Durazad> manager;
  bool overUI = false;
  std::set<int> fingersOverUI;
  int pointerAsks = 0;
  std::vector<int> askedFingers;
};

}  // namespace InputTests
