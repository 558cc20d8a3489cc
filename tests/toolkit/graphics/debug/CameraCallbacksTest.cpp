// The camera callbacks: the three rendering notices of the camera on the script's object reach the set
// callbacks in order, around the render itself, both in the frame's render pass (after the late frame,
// before OnGUI) and through Camera::Render; unset ones are skipped, and a callback may replace or clear
// itself while it runs.

#include <gmock/gmock.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Script.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/graphics/debug/CameraCallbacks.h"

namespace {

using ::testing::ElementsAre;
using RQTools::CameraCallbacks;
namespace Headless = Platform::Headless;

std::vector<std::string> s_Log;
std::size_t s_RendersBefore = 0;

// Notes the frame passes around the render pass.
class PassRecorder : public Platform::Script {
 protected:
  void OnLateFrame() override { s_Log.push_back("LateFrame"); }
  void OnGUI() override { s_Log.push_back("GUI"); }
};

class CameraCallbacksTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    s_Log.clear();
    m_Object = Platform::Scene::CreateObject("MainCamera");
    m_Camera = m_Object->AddScript<Platform::Camera>();
    m_Callbacks = m_Object->AddScript<CameraCallbacks>();
    Headless::Step();  // the scripts begin: camera notices reach begun scripts only
    s_RendersBefore = Headless::Renders().size();
  }
  void TearDown() override {
    s_Log.clear();
    FreshProcessTest::TearDown();
  }

  // Each callback notes its name and how many renders the backend has seen since the set-up when it runs.
  void SetAll() {
    m_Callbacks->SetOnPreCullCB([] { Note("PreCull"); });
    m_Callbacks->SetOnPreRenderCB([] { Note("PreRender"); });
    m_Callbacks->SetOnPostRenderCB([] { Note("PostRender"); });
  }
  static void Note(const std::string& name) {
    s_Log.push_back(name + " " + std::to_string(Headless::Renders().size() - s_RendersBefore));
  }

  Platform::ObjectRef m_Object;
  Platform::Ref<Platform::Camera> m_Camera;
  Platform::Ref<CameraCallbacks> m_Callbacks;
};

TEST_F(CameraCallbacksTest, TheRenderPassCallsThemInOrderAroundTheRender) {
  m_Object->AddScript<PassRecorder>();
  SetAll();
  Headless::Step();
  EXPECT_THAT(s_Log, ElementsAre("LateFrame", "PreCull 0", "PreRender 0", "PostRender 1", "GUI"));
  s_Log.clear();
  Headless::Step();
  EXPECT_THAT(s_Log, ElementsAre("LateFrame", "PreCull 1", "PreRender 1", "PostRender 2", "GUI"));
}

TEST_F(CameraCallbacksTest, RenderCallsThemInOrderOutsideTheFrame) {
  SetAll();
  m_Camera->Render();
  m_Camera->Render();
  EXPECT_THAT(s_Log, ElementsAre("PreCull 0", "PreRender 0", "PostRender 1", "PreCull 1", "PreRender 1",
                                 "PostRender 2"));
}

TEST_F(CameraCallbacksTest, UnsetCallbacksAreSkipped) {
  EXPECT_FALSE(m_Callbacks->OnPreCullCB());
  m_Camera->Render();  // none set
  m_Callbacks->SetOnPreRenderCB([] { Note("PreRender"); });
  m_Camera->Render();
  EXPECT_THAT(s_Log, ElementsAre("PreRender 1"));
  EXPECT_TRUE(m_Callbacks->OnPreRenderCB());
  EXPECT_FALSE(m_Callbacks->OnPostRenderCB());
}

TEST_F(CameraCallbacksTest, ACallbackMayReplaceOrClearItselfWhileItRuns) {
  CameraCallbacks& callbacks = *m_Callbacks;
  const std::string captured(64, 'x');  // a capture too large to sit inside the function object
  callbacks.SetOnPreCullCB([&callbacks, captured] {
    s_Log.push_back("first " + std::to_string(captured.size()));
    callbacks.SetOnPreCullCB([] { s_Log.push_back("second"); });
    s_Log.push_back("first again " + std::to_string(captured.size()));
  });
  callbacks.SetOnPostRenderCB([&callbacks, captured] {
    callbacks.SetOnPostRenderCB({});
    s_Log.push_back("cleared " + std::to_string(captured.size()));
  });
  m_Camera->Render();
  m_Camera->Render();
  EXPECT_THAT(s_Log, ElementsAre("first 64", "first again 64", "cleared 64", "second"));
}

TEST_F(CameraCallbacksTest, ADisabledScriptPassesNothingOn) {
  SetAll();
  m_Callbacks->SetEnabled(false);
  Headless::Step();
  m_Camera->Render();
  EXPECT_TRUE(s_Log.empty());
}

}  // namespace
