// The context manager at start-up: made through the registry as the sixth built-in manager, its scene
// object under "CoreSystems", the controller manager (and so its save "Controllers") obtained at its
// initialisation, idle afterwards (no users, no machine, nothing queued), the creator's warning when
// it is not registered, and its shutdown.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/Application.h"
#include "platform/scene/GameObject.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/frame/input/ControllerManager.h"

namespace {

using RQTools::ControllerManager;
using RQTools::Singleton;
using RQTools::SingletonConstructor;
using RQTools::Type;
using RQTools::Context::ContextManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Three of the tests name their creators before the first Singleton call, since which managers the
// registry can make is what they vary; the last one leaves ContextManager unregistered. The path
// helper lets a test see from the disk alone whether a controller manager was initialised, without
// asking the registry, which could create one.
class ContextManagerTest : public RQTest::FreshProcessTest {
 protected:
  static std::string ControllersSave() {
    return Platform::Application::PersistentDataPath() + "/Saves/Controllers.json";
  }
};

TEST_F(ContextManagerTest, ItsInitialisationObtainsTheControllerManagerWhichWritesItsSave) {
  SingletonConstructor::SetBuiltInCreators({
      {Type::Of<ControllerManager>(), &ControllerManager::CreateInstance},
      {Type::Of<ContextManager>(), &ContextManager::CreateInstance},
  });
  // The save must be absent before the first Instance() call, otherwise finding it afterwards
  // would prove nothing about this initialisation.
  ASSERT_FALSE(std::filesystem::exists(ControllersSave()));

  const auto manager = Singleton<ContextManager>::Instance();
  ASSERT_TRUE(manager);
  // Comparing with the registry's own instance shows that the context manager holds the shared
  // controller manager and not a second one of its own.
  EXPECT_EQ(manager->GetControllerManager(), Singleton<ControllerManager>::Instance());
  EXPECT_TRUE(std::filesystem::exists(ControllersSave()));
  EXPECT_EQ(Singleton<ContextManager>::Instance(), manager);  // made once

  const Platform::ObjectRef object = RQTools::Finder::FindRoot("ContextManager");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->Name(), "ContextManager");
  EXPECT_EQ(object->Parent()->Name(), "CoreSystems");
  EXPECT_EQ(ContextManager::c_FullTypeName, "RQTools.Context.ContextManager");
  EXPECT_THAT(RQTest::Messages("Warning"), IsEmpty());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());

  // Idle: frames pass without the manager being ticked, and it holds nothing.
  Platform::Headless::Step(3);
  // No user has been added at this point, so there is no machine either: it comes with the users,
  // not with the manager.
  EXPECT_TRUE(manager->Contextes().empty());
  EXPECT_FALSE(manager->ContextFsm());
  EXPECT_TRUE(manager->RetainMessages());
  EXPECT_TRUE(manager->ReliableMessagesToSendToAll().empty());
}

TEST_F(ContextManagerTest, WithoutTheControllerManagerSettingNoneIsObtainedAndControllersAreKeyboards) {
  SingletonConstructor::SetBuiltInCreators({{Type::Of<ContextManager>(), &ContextManager::CreateInstance}});
  // The setting is static and must be given before Instance(), because the controller manager is
  // obtained during the initialisation.
  ContextManager::SetUseControllerManager(false);
  const auto manager = Singleton<ContextManager>::Instance();
  EXPECT_FALSE(manager->GetControllerManager());
  EXPECT_FALSE(std::filesystem::exists(ControllersSave()));
  // A user must still get a controller kind when there is no controller manager to ask.
  manager->AddDefaultUserContext();
  EXPECT_EQ(manager->LocalUser()->Controller(), RQTools::EController::Keyboard);
}

TEST_F(ContextManagerTest, ItsShutdownRemovesItsObjectAndShutsTheMachineDown) {
  SingletonConstructor::SetBuiltInCreators({
      {Type::Of<ControllerManager>(), &ControllerManager::CreateInstance},
      {Type::Of<ContextManager>(), &ContextManager::CreateInstance},
  });
  const auto manager = Singleton<ContextManager>::Instance();
  manager->AddDefaultUserContext();
  // The machine and the object are taken before the shutdown, because the manager gives up both.
  const auto fsm = manager->ContextFsm();
  const Platform::ObjectRef object = manager->SceneObject();
  ASSERT_TRUE(object);
  manager->Shutdown();
  // The object is only checked after a frame, so the test does not claim that it is gone the
  // moment Shutdown() returns.
  Platform::Headless::Step();
  // The test still holds this reference, yet it reads as false: an ObjectRef observes the object
  // and does not keep it alive.
  EXPECT_FALSE(object);
  EXPECT_FALSE(manager->SceneObject());
  EXPECT_FALSE(manager->ContextFsm());
  // The test's own pointer keeps the machine alive, so the empty state list shows that it was shut
  // down and not merely released.
  EXPECT_TRUE(fsm->States().Items().empty());
}

TEST_F(ContextManagerTest, ItsCreatorUsedWithoutRegistrationWarnsAndRegistersItself) {
  const auto made = ContextManager::CreateInstance();
  ASSERT_TRUE(made);
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre(StartsWith("ContextManager.CreateInstance() was called without being defined")));
  // The direct call registers the creator but not the result: the made manager belongs to the
  // caller, and the registry still counts no instance.
  EXPECT_TRUE(SingletonConstructor::ContainsConstructor(Type::Of<ContextManager>()));
  EXPECT_FALSE(SingletonConstructor::ContainsInstance(Type::Of<ContextManager>()));
}

}  // namespace
