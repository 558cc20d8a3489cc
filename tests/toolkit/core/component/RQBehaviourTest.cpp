/*
 * Checks how a scene script forwards frame calls and its own removal to the tree of RQObjects it
 * holds. Recorder children write the calls they receive into the vector behind g_Calls, which the
 * fixture sets in SetUp and clears in TearDown, so a test can step frames or destroy the script
 * and then compare the order. Further tests cover the counting of scripts and the trimming of
 * object names.
 */
#include "toolkit/core/component/RQBehaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string>* g_Calls = nullptr;

class Recorder : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(Tests, Recorder)
 public:
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void Shutdown() override {
    Note("Shutdown");
    RQObject::Shutdown();
  }

 private:
  static void Note(const char* what) {
    // The pointer is null outside a test, so a call that arrives during the base teardown is
    // dropped.
    if (g_Calls) g_Calls->push_back(what);
  }
};

// The using declaration makes CleanSceneObjectName callable from the tests.
class Host : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(Tests, Host)
 public:
  using RQBehaviour::CleanSceneObjectName;
};

class RQBehaviourTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    g_Calls = &calls;
  }
  void TearDown() override {
    g_Calls = nullptr;
    FreshProcessTest::TearDown();
  }
  std::vector<std::string> calls;
};

TEST_F(RQBehaviourTest, ContainerIsCreatedOnFirstReadAndDrivenEveryFrame) {
  auto object = Platform::Scene::CreateObject("Host");
  auto host = object->AddScript<Host>();
  EXPECT_FALSE(host->HasRQComponents());

  // HasRQComponents was false just before, so asking it does not create the container, whereas
  // this read does.
  host->ComponentContainer().AddRQComponent<Recorder>();
  EXPECT_TRUE(host->HasRQComponents());
  // The container's own flag is not consulted by the forwarding.
  host->ComponentContainer().SetRQActive(false);

  // One physics step a frame; the first frame's step comes before the script has begun.
  Platform::Headless::Step(2, 0.02f);
  // The first frame gives two entries and the second gives three, because its physics step finds
  // the script already begun.
  EXPECT_THAT(calls, ElementsAre("Update", "LateUpdate", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(RQBehaviourTest, RemovalShutsTheTreeDownAndDropsTheContainer) {
  auto object = Platform::Scene::CreateObject("Host");
  auto host = object->AddScript<Host>();
  host->ComponentContainer().AddRQComponent<Recorder>();
  Platform::Scene::DestroyImmediate(Platform::ScriptRef(host));
  EXPECT_THAT(calls, ElementsAre("Shutdown"));
  // The local reference still exists, but it tests false once its script has been destroyed.
  EXPECT_FALSE(host);
}

TEST_F(RQBehaviourTest, ScriptsAreCountedWhileThePlayIsRunningOnly) {
  RQTools::ObjectCounter::SetActive(true);
  auto object = Platform::Scene::CreateObject("Host");
  object->AddScript<Host>();
  EXPECT_EQ(RQTools::ObjectCounter::GetObjectCount(), 1);
  Platform::Scene::DestroyImmediate(object);
  EXPECT_EQ(RQTools::ObjectCounter::GetObjectCount(), 0);

  // Counting is still switched on here, so the zero below comes from the play state alone.
  Platform::Headless::SetPlaying(false);
  auto editorObject = Platform::Scene::CreateObject("Editor");
  editorObject->AddScript<Host>();
  EXPECT_EQ(RQTools::ObjectCounter::GetObjectCount(), 0);
}

TEST_F(RQBehaviourTest, CleanObjectNameCutsSuffixesByLength) {
  struct Case {
    const char* name;
    const char* cleaned;
  };
  // A marker found anywhere cuts its own length off the end: "A(Clone)B" has 9 characters, loses 7
  // and leaves "A(". Two markers cut twice, as in "Sign_iDevice(Clone)".
  const Case cases[] = {
      {"Door(Clone)", "Door"},
      {"Glass (Instance)", "Glass"},
      {"Sign_iDevice(Clone)", "Sign"},
      {"A(Clone)B", "A("},
      {"Plain", "Plain"},
      {"(Clone)", ""},
      {"x_iDevice", "x"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RQTools::RQBehaviour::CleanObjectName(c.name), c.cleaned) << c.name;
}

TEST_F(RQBehaviourTest, CleanSceneObjectNameRenamesTheObject) {
  auto object = Platform::Scene::CreateObject("Lamp(Clone)");
  auto host = object->AddScript<Host>();
  EXPECT_EQ(host->CleanedName(), "Lamp");
  host->CleanSceneObjectName();
  // The shortened name is written back to the scene object that carries the script.
  EXPECT_EQ(object->Name(), "Lamp");
}

}  // namespace
