// Cloning object trees: the "(Clone)" name on the root only, a deep and independent copy of flags,
// layers, placement and children, script fields through clone functions (and what happens without
// one), when the clone's scripts wake, and the refusals.

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/QuaternionMath.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/render/Renderer.h"
#include "tests/platform/Gadget.h"
#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::ScriptTypes;
using Platform::Vector3;

// Registered without a clone function.
class Fixed : public Platform::Script {};
// Never registered.
class Stranger : public Platform::Script {};
// Registered with a clone function that throws.
class Fragile : public Platform::Script {};

// A door: "Door" (layer 3, at (1, 2, 3), turned, scaled) holding a Gadget, with the children "Frame"
// (inactive, layer 5) and "Handle"; "Frame" has the child "Hinge" with a Gadget.
class InstantiateTest : public PlatformTest {
 protected:
  // Builds the whole door tree on live objects, in an order the wake tests depend on. The children
  // are created as Frame, then Handle, which is why the tests reach them as Child(0) and Child(1).
  void SetUp() override {
    PlatformTest::SetUp();
    Gadget::Register();
    ScriptTypes::Register<Fixed>("Tests.Fixed");
    Platform::ScriptTypeOptions<Fragile> fragile;
    // Throwing from the clone function covers the case where a type is properly registered but
    // copying one instance fails, unlike Fixed, which has no function to call at all.
    fragile.Clone = [](const Fragile&, Fragile&) { throw std::runtime_error("cannot copy"); };
    ScriptTypes::Register<Fragile>("Tests.Fragile", std::move(fragile));
    Gadget::Wakes().clear();

    m_Door = Scene::CreateObject("Door");
    m_Door->SetLayer(3);
    m_Door->SetLocalPosition({1.0f, 2.0f, 3.0f});
    m_Door->SetLocalRotation(Platform::Euler(0.0f, 30.0f, 0.0f));
    m_Door->SetLocalScale({2.0f, 1.0f, 1.0f});
    // Every Gadget field gets a distinctive value here, so a clone whose script was merely
    // constructed and not copied would fail the field checks.
    Ref<Gadget> gadget = m_Door->AddScript<Gadget>();
    gadget->m_Open = true;
    gadget->m_Code = 42;
    gadget->m_Label = "front";
    gadget->m_Offset = {0.5f, 0.0f, -1.0f};
    m_Frame = Scene::CreateObject("Frame", m_Door);
    m_Frame->SetLayer(5);
    m_Frame->SetLocalPosition({0.0f, 1.0f, 0.0f});
    m_Hinge = Scene::CreateObject("Hinge", m_Frame);
    m_Hinge->AddScript<Gadget>()->m_Code = 7;
    // Frame is switched off only after Hinge has its Gadget, so the original Gadget has already
    // woken. If Frame were inactive earlier, that first wake would happen when a test activates
    // Frame, and would add an extra entry to the wake list next to those of the clones.
    m_Frame->SetActive(false);
    m_Handle = Scene::CreateObject("Handle", m_Door);
    m_Handle->SetLocalRotation(Platform::Euler(0.0f, 0.0f, 90.0f));
    // Drops the wakes recorded while the originals were built, so the tests can compare the list
    // with the clones' wakes alone.
    Gadget::Wakes().clear();
    // Tests count error lines, and one expects an entirely empty console, so each starts without
    // output from the setup.
    Platform::Headless::ClearConsole();
  }
  void TearDown() override {
    // The wake list is reached through the class, not the fixture, so its entries would outlive
    // this test if they were not cleared.
    Gadget::Wakes().clear();
    PlatformTest::TearDown();
  }

  ObjectRef m_Door;
  ObjectRef m_Frame;
  ObjectRef m_Hinge;
  ObjectRef m_Handle;
};

TEST_F(InstantiateTest, OnlyTheRootsNameGainsTheCloneSuffix) {
  ObjectRef clone = Scene::Instantiate(m_Door);
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->Name(), "Door(Clone)");
  // Stops the test here if children are missing, because the next lines dereference them by index.
  ASSERT_EQ(clone->ChildCount(), 2u);
  EXPECT_EQ(clone->Child(0)->Name(), "Frame");
  EXPECT_EQ(clone->Child(0)->Child(0)->Name(), "Hinge");
  EXPECT_EQ(clone->Child(1)->Name(), "Handle");
  // The suffix is appended to whatever name the original has at that moment, so cloning a clone
  // stacks it.
  EXPECT_EQ(Scene::Instantiate(clone)->Name(), "Door(Clone)(Clone)");
  // The root is the object passed to the call: Hinge sits two levels down in the door, yet gains
  // the suffix when it is cloned itself.
  EXPECT_EQ(Scene::Instantiate(m_Hinge)->Name(), "Hinge(Clone)");
}

TEST_F(InstantiateTest, TheCopyIsDeepAndIndependent) {
  ObjectRef clone = Scene::Instantiate(m_Door);
  ObjectRef frame = clone->Child(0);
  EXPECT_NE(clone, m_Door);
  EXPECT_NE(frame, m_Frame);
  EXPECT_EQ(clone->Layer(), 3);
  EXPECT_EQ(frame->Layer(), 5);
  EXPECT_FALSE(frame->ActiveSelf());
  EXPECT_TRUE(clone->Child(1)->ActiveSelf());
  EXPECT_EQ(frame->LocalPosition(), (Vector3{0.0f, 1.0f, 0.0f}));
  // Exact equality works because the local rotation is carried over as stored, not recomputed from
  // a world rotation.
  EXPECT_EQ(clone->Child(1)->LocalRotation(), m_Handle->LocalRotation());
  EXPECT_EQ(clone->LocalScale(), (Vector3{2.0f, 1.0f, 1.0f}));
  // Changing or destroying one side leaves the other as it was.
  frame->SetName("Changed");
  frame->SetLocalPosition({9.0f, 9.0f, 9.0f});
  clone->GetScript<Gadget>()->m_Code = -1;
  EXPECT_EQ(m_Frame->Name(), "Frame");
  EXPECT_EQ(m_Frame->LocalPosition(), (Vector3{0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(m_Door->GetScript<Gadget>()->m_Code, 42);
  // Destruction takes effect within the call, so the checks below run with the original tree
  // already gone, including the string its Gadget held.
  Scene::DestroyImmediate(m_Door);
  EXPECT_TRUE(clone);
  EXPECT_TRUE(frame);
  EXPECT_EQ(clone->GetScript<Gadget>()->m_Label, "front");
}

TEST_F(InstantiateTest, TheRootKeepsItsWorldPlaceAloneOrItsLocalPlaceUnderAParent) {
  // A parent that is both moved and turned makes the door's world place differ from its local one,
  // so the two placement rules cannot pass for each other.
  ObjectRef turntable = Scene::CreateObject("Turntable");
  turntable->SetLocalPosition({10.0f, 0.0f, 0.0f});
  turntable->SetLocalRotation(Platform::Euler(0.0f, 90.0f, 0.0f));
  // With false the door keeps its local numbers, (1, 2, 3), and its world place changes instead.
  m_Door->SetParent(turntable, false);
  ObjectRef alone = Scene::Instantiate(m_Door);
  EXPECT_FALSE(alone->Parent());
  // World values are composed through the turned parent and may pick up rounding, hence the
  // tolerant matchers here and exact comparison for local values.
  EXPECT_THAT(alone->WorldPosition(), IsNear(m_Door->WorldPosition()));
  EXPECT_THAT(alone->WorldRotation(), RotatesLike(m_Door->WorldRotation()));
  EXPECT_EQ(alone->LocalScale(), m_Door->LocalScale());
  ObjectRef shelf = Scene::CreateObject("Shelf");
  shelf->SetLocalPosition({0.0f, -5.0f, 0.0f});
  ObjectRef placed = Scene::Instantiate(m_Door, shelf);
  EXPECT_EQ(placed->Parent(), shelf);
  EXPECT_EQ(placed->LocalPosition(), m_Door->LocalPosition());
  EXPECT_EQ(placed->LocalRotation(), m_Door->LocalRotation());
  // Shelf at (0, -5, 0) plus the door's local (1, 2, 3) gives (1, -3, 3); the turntable has no
  // part in it.
  EXPECT_THAT(placed->WorldPosition(), IsNear(Vector3{1.0f, -3.0f, 3.0f}));
}

TEST_F(InstantiateTest, ScriptFieldsAndTheEnabledFlagAreCopied) {
  Ref<Gadget> original = m_Door->GetScript<Gadget>();
  original->SetEnabled(false);
  ObjectRef clone = Scene::Instantiate(m_Door);
  Ref<Gadget> copy = clone->GetScript<Gadget>();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, original);
  EXPECT_TRUE(copy->m_Open);
  EXPECT_EQ(copy->m_Code, 42);
  EXPECT_EQ(copy->m_Label, "front");
  EXPECT_EQ(copy->m_Offset, (Vector3{0.5f, 0.0f, -1.0f}));
  EXPECT_FALSE(copy->Enabled());
  // Checks a script two levels below the root, whose code of 7 differs from the root's 42, so a
  // mix-up between the two Gadgets would show.
  EXPECT_EQ(clone->Child(0)->Child(0)->GetScript<Gadget>()->m_Code, 7);
}

TEST_F(InstantiateTest, AScriptThatCannotBeClonedIsLeftOutWithAnErrorLine) {
  m_Handle->AddScript<Fixed>();
  m_Handle->AddScript<Stranger>();
  m_Handle->AddScript<Fragile>();
  // Added last on purpose: cloning has to carry on past three failures, one of them an exception,
  // to reach it.
  m_Handle->AddScript<Gadget>()->m_Code = 5;
  ObjectRef clone = Scene::Instantiate(m_Door);
  ObjectRef handle = clone->Child(1);
  // Only the Gadget made it, and it still comes after the ones left out.
  ASSERT_EQ(handle->ScriptCount(), 1u);
  EXPECT_EQ(handle->GetScript<Gadget>()->m_Code, 5);
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // The error lines follow the order in which the scripts were added, which the indexes below rely
  // on.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_THAT(errors[0].Text, ::testing::HasSubstr("Tests.Fixed"));
  EXPECT_THAT(errors[1].Text, ::testing::HasSubstr("not registered"));
  // The exception's own text ends up in the log, and Instantiate still returns the clone instead
  // of letting the exception through.
  EXPECT_THAT(errors[2].Text, ::testing::HasSubstr("cannot copy"));
  // The context is the original Handle, not its copy, so the log entry points at the object that
  // holds the script.
  for (const auto& error : {errors[0], errors[1]})
    EXPECT_EQ(error.Context, m_Handle);
}

TEST_F(InstantiateTest, ScriptsWakeDuringTheCallOnceTheWholeCloneIsThere) {
  m_Frame->SetActive(true);
  // No step runs between this call and the check of the list, so the wakes must have happened
  // inside Instantiate. A child count of 2 and a code of 42 in the root's note show that children
  // were attached and fields copied before waking.
  ObjectRef clone = Scene::Instantiate(m_Door);
  // The root's script sees both children and its own copied field; parents wake first.
  EXPECT_THAT(Gadget::Wakes(), ::testing::ElementsAre(WakeNote{"Door(Clone)", 2, 42, "front", true},
                                                      WakeNote{"Hinge", 0, 7, "", true}));
  Ref<Gadget> copy = clone->GetScript<Gadget>();
  EXPECT_TRUE(copy->IsAwake());
  // Waking and beginning are separate stages: the first is done when the call returns, the second
  // waits for the next step.
  EXPECT_FALSE(copy->HasBegun());
  Platform::Headless::Step();
  EXPECT_TRUE(copy->HasBegun());
}

TEST_F(InstantiateTest, InactivePartsOfTheCloneStayAsleep) {
  // "Frame" is inactive: its Hinge's Gadget does not wake until the clone's Frame is activated.
  ObjectRef clone = Scene::Instantiate(m_Door);
  EXPECT_THAT(Gadget::Wakes(), ::testing::ElementsAre(WakeNote{"Door(Clone)", 2, 42, "front", true}));
  // Activation wakes the sleeping script at once, without a step, so the second entry is there on
  // the next line.
  clone->Child(0)->SetActive(true);
  ASSERT_EQ(Gadget::Wakes().size(), 2u);
  EXPECT_EQ(Gadget::Wakes()[1].Object, "Hinge");
  // An inactive original gives an inactive clone in which nothing wakes.
  Gadget::Wakes().clear();
  m_Door->SetActive(false);
  ObjectRef asleep = Scene::Instantiate(m_Door);
  EXPECT_FALSE(asleep->ActiveSelf());
  EXPECT_TRUE(Gadget::Wakes().empty());
  // Under an inactive parent, likewise.
  m_Door->SetActive(true);
  ObjectRef hidden = Scene::CreateObject("Hidden");
  hidden->SetActive(false);
  ObjectRef below = Scene::Instantiate(m_Door, hidden);
  // ActiveSelf reports the object's own flag, copied from the door. It stays true even though the
  // inactive parent keeps the scripts asleep.
  EXPECT_TRUE(below->ActiveSelf());
  EXPECT_TRUE(Gadget::Wakes().empty());
}

TEST_F(InstantiateTest, CloningUnderItselfCopiesTheTreeOnce) {
  ObjectRef clone = Scene::Instantiate(m_Door, m_Door);
  // Frame, Handle and the new clone make three.
  ASSERT_EQ(m_Door->ChildCount(), 3u);
  EXPECT_EQ(m_Door->Child(2), clone);
  // Two children, not three: the clone being attached to the door is not itself picked up as one
  // of the children to copy.
  EXPECT_EQ(clone->ChildCount(), 2u);
  EXPECT_EQ(clone->Child(0)->ChildCount(), 1u);
}

TEST_F(InstantiateTest, TheCloneJoinsTheLoadedSceneEvenFromAKeptTree) {
  Scene::KeepAcrossLoads(m_Door);
  ObjectRef clone = Scene::Instantiate(m_Door);
  EXPECT_FALSE(clone->IsKeptAcrossLoads());
  // The kept door is not listed among the scene's roots, so the clone is the only one. Being kept
  // is therefore not copied along with the other flags.
  EXPECT_THAT(Scene::RootObjects(), ::testing::ElementsAre(clone));
}

TEST_F(InstantiateTest, AMissingOriginalOrParentClonesNothing) {
  ObjectRef gone = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(gone);
  // Counted after Gone is destroyed, so the later comparison measures only what the refused calls
  // leave behind.
  const auto rootsBefore = Scene::RootObjects().size();
  EXPECT_FALSE(Scene::Instantiate(gone));
  EXPECT_FALSE(Scene::Instantiate(ObjectRef{}));
  // A parent that no longer exists is refused, not treated as no parent; otherwise this call would
  // add a root object and wake the door's Gadget.
  EXPECT_FALSE(Scene::Instantiate(m_Door, gone));
  EXPECT_EQ(Scene::RootObjects().size(), rootsBefore);
  // One error line for each of the three refusals, an empty reference included.
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 3u);
  EXPECT_TRUE(Gadget::Wakes().empty());
}

TEST_F(InstantiateTest, ThePlatformsOwnScriptsAreCloned) {
  ObjectRef eye = Scene::CreateObject("MainCamera");
  Ref<Platform::Camera> camera = eye->AddScript<Platform::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(3.5f);
  camera->SetFieldOfView(40.0f);
  camera->SetNearClipPlane(0.01f);
  camera->SetFarClipPlane(50.0f);
  eye->AddScript<Platform::Renderer>()->SetLocalBounds({{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}});
  Ref<Platform::BoxCollider> box = eye->AddScript<Platform::BoxCollider>();
  box->SetCenter({0.0f, 1.0f, 0.0f});
  box->SetSize({2.0f, 3.0f, 4.0f});
  ObjectRef clone = Scene::Instantiate(eye);
  Ref<Platform::Camera> cameraCopy = clone->GetScript<Platform::Camera>();
  ASSERT_TRUE(cameraCopy);
  EXPECT_TRUE(cameraCopy->Orthographic());
  EXPECT_EQ(cameraCopy->OrthographicSize(), 3.5f);
  EXPECT_EQ(cameraCopy->FieldOfView(), 40.0f);
  EXPECT_EQ(cameraCopy->NearClipPlane(), 0.01f);
  EXPECT_EQ(cameraCopy->FarClipPlane(), 50.0f);
  EXPECT_EQ(clone->GetScript<Platform::Renderer>()->LocalBounds(),
            (Platform::Bounds{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}));
  EXPECT_EQ(clone->GetScript<Platform::BoxCollider>()->Size(), (Vector3{2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(clone->GetScript<Platform::BoxCollider>()->Center(), (Vector3{0.0f, 1.0f, 0.0f}));
  // A script that could not be cloned would have logged an error, so an empty console shows that
  // all three types were copied without complaint.
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

}  // namespace
}  // namespace PlatformTests
