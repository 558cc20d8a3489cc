// Handles: liveness, identity, conversions between script types, and scripts finding themselves.

#include <gmock/gmock.h>

#include <unordered_set>

#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Ref;
using Platform::RefCast;
using Platform::Scene;
using Platform::ScriptRef;
using ::testing::ElementsAre;
namespace Headless = Platform::Headless;

// The tests below give handles to live, destroyed and never assigned objects and check what they
// compare equal to, convert to and throw. Base, Derived and Unrelated supply the type relations: a
// Derived can be found and held as a Base, an Unrelated cannot. The value passed to Base tells
// instances apart, so a converted handle can be checked by what it reads and not just by its
// identity.
class Base : public Platform::Script {
 public:
  explicit Base(int value = 0) : m_Value(value) {}
  int Value() const noexcept { return m_Value; }

 private:
  int m_Value;
};

class Derived : public Base {
 public:
  Derived() : Base(7) {}
};

class Unrelated : public Platform::Script {};

// Records what its object and handle look like from inside its own constructor.
class SelfAware : public Platform::Script {
 public:
  // Both initialisers use the Script base, which must therefore know its object and id before the
  // derived constructor runs.
  SelfAware() : m_ObjectName(GameObject()->Name()), m_OwnId(Id()) {}
  std::string m_ObjectName;
  std::uint64_t m_OwnId;
};

class HandleTest : public PlatformTest {};

// A handle never set and one whose object has died behave alike when dereferenced: both throw
// instead of giving a null reference.
TEST_F(HandleTest, AnEmptyHandleIsFalseAndDereferencingItThrows) {
  ObjectRef empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.Get(), nullptr);
  EXPECT_EQ(empty.Id(), 0u);
  EXPECT_THROW((void)empty->Name(), Platform::MissingObjectError);
  ObjectRef dead = Scene::CreateObject("Dead");
  Scene::DestroyImmediate(dead);
  EXPECT_THROW((void)dead->Name(), Platform::MissingObjectError);
}

TEST_F(HandleTest, HandlesToTheSameObjectAreEqualAndHashAlike) {
  ObjectRef object = Scene::CreateObject("Object");
  ObjectRef again = Scene::RootObjects().front();
  ObjectRef other = Scene::CreateObject("Other");
  EXPECT_EQ(object, again);
  EXPECT_NE(object, other);
  // Three handles to two objects: object and again must hash and compare alike for the set to end
  // up with 2 entries.
  std::unordered_set<ObjectRef> set{object, again, other};
  EXPECT_EQ(set.size(), 2u);
  Scene::DestroyImmediate(object);
  EXPECT_EQ(object, again);  // identity outlives the object
}

// insert reports false for an id seen before. Three rounds of one object and one script give six
// ids, and an id counter restarted by Reset would repeat itself in round two.
TEST_F(HandleTest, IdsAreNeverReusedNotEvenAcrossAReset) {
  std::unordered_set<std::uint64_t> seen;
  for (int round = 0; round < 3; ++round) {
    ObjectRef object = Scene::CreateObject("Object");
    auto script = object->AddScript<Base>();
    EXPECT_TRUE(seen.insert(object.Id()).second);
    EXPECT_TRUE(seen.insert(script.Id()).second);
    Scene::DestroyImmediate(object);
    Headless::Reset();
  }
}

// The old handle must neither test true nor equal the new one, even though both objects were the
// first made in their world.
TEST_F(HandleTest, AHandleFromBeforeAResetDoesNotReachAnObjectMadeAfterIt) {
  ObjectRef before = Scene::CreateObject("Before");
  Headless::Reset();
  ObjectRef after = Scene::CreateObject("After");
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  EXPECT_NE(before, after);
}

// Going to a base is implicit; coming back needs RefCast, which gives an empty handle on a
// mismatch.
TEST_F(HandleTest, ScriptHandlesConvertToBasesAndCastBackChecked) {
  ObjectRef object = Scene::CreateObject("Object");
  Ref<Derived> derived = object->AddScript<Derived>();
  Ref<Base> base = derived;
  ScriptRef script = derived;
  EXPECT_EQ(base, derived);
  EXPECT_EQ(base->Value(), 7);

  EXPECT_EQ(RefCast<Derived>(script), derived);
  EXPECT_EQ(RefCast<Derived>(script)->Value(), 7);
  EXPECT_FALSE(RefCast<Unrelated>(script));
  Ref<Base> plain = object->AddScript<Base>(3);
  // The cast looks at the real type of the script: plain holds a true Base, so there is no Derived
  // to be had from it.
  EXPECT_FALSE(RefCast<Derived>(plain));

  Scene::DestroyImmediate(script);
  EXPECT_FALSE(base);
  // Casting a handle to a destroyed script is allowed and gives an empty handle.
  EXPECT_FALSE(RefCast<Derived>(base));
}

TEST_F(HandleTest, ScriptsAreFoundByTheirTypeOrABaseInAddOrder) {
  ObjectRef object = Scene::CreateObject("Object");
  auto plain = object->AddScript<Base>(1);
  auto derived = object->AddScript<Derived>();
  object->AddScript<Unrelated>();

  EXPECT_EQ(object->GetScript<Base>(), plain);
  EXPECT_EQ(object->GetScript<Derived>(), derived);
  // A search by base type also returns derived scripts, so Base finds two of the three and Script
  // finds them all.
  EXPECT_THAT(object->GetScripts<Base>(), ElementsAre(plain, derived));
  EXPECT_EQ(object->GetScripts<Platform::Script>().size(), 3u);
  EXPECT_EQ(object->ScriptCount(), 3u);
  EXPECT_FALSE(Scene::CreateObject("Empty")->GetScript<Base>());
}

TEST_F(HandleTest, AScriptReachesItsOwnHandleAndItsObject) {
  ObjectRef object = Scene::CreateObject("Holder");
  auto derived = object->AddScript<Derived>();
  Derived& script = *derived;
  EXPECT_EQ(script.SelfRef<Derived>(), derived);
  EXPECT_EQ(script.SelfRef<Base>(), derived);
  // SelfRef is checked like RefCast: asking for a type the script does not have gives an empty
  // handle.
  EXPECT_FALSE(script.SelfRef<Unrelated>());
  EXPECT_EQ(Ref<Derived>::From(script), derived);
  EXPECT_EQ(script.GameObject(), object);
  EXPECT_EQ(script.Name(), "Holder");
  EXPECT_EQ(ObjectRef::From(*object), object);
}

TEST_F(HandleTest, AScriptKnowsItsObjectAndIdInItsConstructor) {
  ObjectRef object = Scene::CreateObject("Holder");
  auto script = object->AddScript<SelfAware>();
  EXPECT_EQ(script->m_ObjectName, "Holder");
  EXPECT_EQ(script->m_OwnId, script.Id());
}

// The exception thrown by the dead handle stops at the callback. The frame goes on, the same
// script still gets LateFrame, and the one error entry names the probe's object as its context.
TEST_F(HandleTest, AMissingObjectInsideACallbackIsCaughtAndLogged) {
  auto probe = AddProbe("A");
  ObjectRef gone = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(gone);
  probe->On(ECall::Frame, [gone](Probe&) { gone->SetName("never"); });
  Headless::Step(1);
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().Context, probe->GameObject());
  EXPECT_THAT(Only({ECall::LateFrame}), ElementsAre("A:LateFrame"));
}

}  // namespace
}  // namespace PlatformTests
