// The context viewer: added by the manager inside the editor on macOS and Windows only, mirroring the
// manager each frame, its retention switch winning over the manager's, and never creating a manager.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/device/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/toolkit/context/ContextTestSupport.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/ContextViewer.h"
#include "toolkit/core/managers/SingletonConstructor.h"

namespace {

using Platform::ERuntimePlatform;
using RQTools::SingletonConstructor;
using RQTools::Type;
using RQTools::Context::ContextManager;
using RQTools::Context::ContextViewer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The viewer copies from the manager during a frame, so the tests change the manager, step once
// and only then compare. Editor flag and platform have to be chosen before the manager is first
// made.
class ContextViewerTest : public RQTest::Context::ContextTest {
 protected:
  // Both settings come before the first Manager() call, because they decide whether the viewer is
  // added as the manager comes up. The result is null where none was added.
  static Platform::Ref<ContextViewer> ManagerWithViewer() {
    Platform::Headless::SetEditor(true);
    Platform::Headless::SetPlatform(ERuntimePlatform::OSXEditor);
    return Manager()->SceneObject()->GetScript<ContextViewer>();
  }
};

TEST_F(ContextViewerTest, TheManagerAddsItInsideTheEditorOnMacOsAndWindowsOnly) {
  struct Case {
    bool editor;
    ERuntimePlatform platform;
    bool viewer;
  };
  for (const Case c : {Case{true, ERuntimePlatform::OSXEditor, true}, Case{true, ERuntimePlatform::WindowsEditor, true},
                       Case{true, ERuntimePlatform::LinuxEditor, false}, Case{false, ERuntimePlatform::Android, false}}) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    // Without the reset, Manager() would hand back the manager of the previous case, set up for
    // that case's platform. The managers are then registered anew before the next one is made.
    ResetEverything();
    RQTest::Context::RegisterManagers();
    Platform::Headless::SetEditor(c.editor);
    Platform::Headless::SetPlatform(c.platform);
    EXPECT_EQ(static_cast<bool>(Manager()->SceneObject()->GetScript<ContextViewer>()), c.viewer);
  }
}

TEST_F(ContextViewerTest, ItMirrorsTheManagerEachFrame) {
  const auto viewer = ManagerWithViewer();
  ASSERT_TRUE(viewer);
  const auto manager = Manager();
  // Two colours for one user: the user takes index 0 and index 1 stays free, hence the expected
  // {false, true}.
  manager->SetAvailableColors(std::make_shared<ContextManager::Palette>(2, Platform::Color{1, 1, 1, 1}));
  manager->AddDefaultUserContext();
  Platform::Headless::Step();
  EXPECT_EQ(viewer->Manager(), manager);
  EXPECT_EQ(viewer->UserContexts(), manager->Contextes());
  EXPECT_EQ(viewer->ContextFsm(), manager->ContextFsm());
  EXPECT_EQ(viewer->LocalHumanPlayerCount(), 1);
  EXPECT_TRUE(viewer->SingleDevice());
  EXPECT_TRUE(viewer->Server());
  EXPECT_TRUE(viewer->Solo());
  EXPECT_FALSE(viewer->WaitingForUsers());
  EXPECT_THAT(viewer->ColorsAvailability(), ElementsAre(false, true));
  // Taking the palette away must empty the mirrored list at the next frame, not leave the last
  // values standing.
  manager->SetAvailableColors(nullptr);
  Platform::Headless::Step();
  EXPECT_THAT(viewer->ColorsAvailability(), IsEmpty());
}

TEST_F(ContextViewerTest, ItsSwitchDecidesTheRetention) {
  const auto viewer = ManagerWithViewer();
  const auto manager = Manager();
  Platform::Headless::Step();
  EXPECT_TRUE(viewer->RetainMessagesSwitch());  // taken from the manager at the first frame
  // The viewer took true at its first frame, so a change made on the manager alone lasts only
  // until the next frame writes the switch back.
  manager->SetRetainMessages(false);
  Platform::Headless::Step();
  EXPECT_TRUE(manager->RetainMessages());  // undone
  // Changing the switch itself is what lasts; the second step below shows that the value is not
  // turned back later.
  viewer->SetRetainMessagesSwitch(false);
  Platform::Headless::Step();
  EXPECT_FALSE(manager->RetainMessages());
  Platform::Headless::Step();
  EXPECT_FALSE(manager->RetainMessages());
}

TEST_F(ContextViewerTest, ItNeverCreatesAManager) {
  // The viewer is put on a plain object here, so it runs its frames while no manager exists.
  const auto object = Platform::Scene::CreateObject("Viewer");
  const auto viewer = object->AddScript<ContextViewer>();
  Platform::Headless::Step(2);
  // ContainsInstance() is asked because Singleton::Instance() would itself create the manager
  // whose absence is being checked.
  EXPECT_FALSE(SingletonConstructor::ContainsInstance(Type::Of<ContextManager>()));
  EXPECT_FALSE(viewer->Manager());

  // A manager made later is picked up at the next frame, so the viewer must look for it again and
  // not settle for its first empty result.
  const auto manager = Manager();
  Platform::Headless::Step();
  EXPECT_EQ(viewer->Manager(), manager);
  // After the kill, the viewer has to drop its manager during the next frame without bringing a
  // new one to life.
  RQTools::Singleton<ContextManager>::KillInstance();
  Platform::Headless::Step();
  EXPECT_FALSE(viewer->Manager());
  EXPECT_FALSE(SingletonConstructor::ContainsInstance(Type::Of<ContextManager>()));
}

}  // namespace
