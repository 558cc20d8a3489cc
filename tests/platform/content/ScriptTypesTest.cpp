// The registry of script types: look-ups by name and by type, building by name with fields set before
// the script wakes, the failures it logs, how field values convert, replacement (also by another type),
// and the reset back to the platform's own types.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/Camera.h"
#include "tests/platform/Gadget.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::FieldValue;
using Platform::ObjectRef;
using Platform::Scene;
using Platform::ScriptRef;
using Platform::ScriptTypes;

// The registered names but the interface service's ("Platform.UI..."), whose own tests list them.
std::vector<std::string> NamesBesideTheInterface() {
  std::vector<std::string> names;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The registry's order is kept, which the ElementsAre checks below rely on.
  for (const std::string& name : ScriptTypes::Names())
    if (name.rfind("Platform.UI.", 0) != 0) names.push_back(name);
  return names;
}

// Derived from a registered type but not registered itself.
class SpecialGadget : public Gadget {};

// A script whose setter throws.
class Touchy : public Platform::Script {};

// Registers Gadget for every test, since a reset drops the types that tests add. Gadget::Wakes()
// is one list shared by all Gadgets, so it is emptied before and after each test to keep notes
// from leaking into the next.
class ScriptTypesTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Gadget::Register();
    Gadget::Wakes().clear();
  }
  void TearDown() override {
    Gadget::Wakes().clear();
    PlatformTest::TearDown();
  }
};

TEST_F(ScriptTypesTest, TypesAreFoundByNameAndByExactType) {
  const auto type = ScriptTypes::Find("Tests.Gadget");
  ASSERT_TRUE(type);
  EXPECT_EQ(type->Name(), "Tests.Gadget");
  EXPECT_TRUE(type->CanClone());
  // The enabled flag is listed first, ahead of the type's own fields; ElementsAre makes the order
  // part of the check.
  EXPECT_THAT(type->FieldNames(),
              ::testing::ElementsAre("m_Enabled", "m_Open", "m_Code", "m_Label", "m_Offset"));
  EXPECT_EQ(ScriptTypes::Of<Gadget>(), type);
  // The same object takes a Gadget and a SpecialGadget, so the two look-ups differ only in the
  // exact type of the script.
  ObjectRef object = Scene::CreateObject("Object");
  EXPECT_EQ(ScriptTypes::FindFor(*object->AddScript<Gadget>()), type);
  // Exact types only: a derived type is not its base's entry.
  EXPECT_FALSE(ScriptTypes::FindFor(*object->AddScript<SpecialGadget>()));
  // Names are whole and case-sensitive; nothing outside the registry is ever found.
  for (const char* name : {"Gadget", "tests.gadget", "Tests.Gadget ", "PlatformTests::Gadget", ""})
    EXPECT_FALSE(ScriptTypes::Find(name)) << name;
  // The complete list in alphabetical order: a new platform type outside the interface service
  // must be added here and in the reset test below.
  EXPECT_THAT(NamesBesideTheInterface(),
              ::testing::ElementsAre("Platform.BoxCollider", "Platform.Camera", "Platform.CapsuleCollider",
                                     "Platform.ParticleSystem", "Platform.Renderer", "Platform.Rigidbody",
                                     "Platform.SphereCollider", "Platform.SpriteRenderer", "Tests.Gadget"));
}

TEST_F(ScriptTypesTest, AddByNameSetsTheFieldsBeforeTheScriptWakes) {
  ObjectRef object = Scene::CreateObject("Lamp");
  // The values are spelled with their exact types because the kind of a FieldValue decides whether
  // a field accepts it.
  const ScriptRef added = ScriptTypes::AddByName(object, "Tests.Gadget",
                                                 {{"m_Code", std::int64_t{12}},
                                                  {"m_Label", std::string("hall")},
                                                  {"m_Open", true},
                                                  {"m_Offset", Platform::Vector3{1.0f, 2.0f, 3.0f}}});
  const auto gadget = Platform::RefCast<Gadget>(added);
  ASSERT_TRUE(gadget);
  EXPECT_EQ(gadget->GameObject(), object);
  // The note is taken while the script wakes and already holds 12 and "hall", which proves the
  // fields were set earlier. Reading the gadget afterwards could not show that order.
  EXPECT_THAT(Gadget::Wakes(), ::testing::ElementsAre(WakeNote{"Lamp", 0, 12, "hall", true}));
  EXPECT_TRUE(gadget->m_Open);
  EXPECT_EQ(gadget->m_Offset, (Platform::Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(ScriptTypesTest, TheEnabledFlagIsAFieldOfEveryType) {
  ObjectRef object = Scene::CreateObject("Lamp");
  // Gadget's own code is not what matters here: the flag goes through the same field list as the
  // rest. A script added disabled still wakes, but a stepped frame does not begin it.
  const ScriptRef added = ScriptTypes::AddByName(object, "Tests.Gadget", {{"m_Enabled", false}});
  ASSERT_TRUE(added);
  EXPECT_FALSE(added->Enabled());
  EXPECT_TRUE(added->IsAwake());
  EXPECT_THAT(Gadget::Wakes(), ::testing::ElementsAre(WakeNote{"Lamp", 0, 0, "", false}));
  Platform::Headless::Step();
  EXPECT_FALSE(added->HasBegun());
}

TEST_F(ScriptTypesTest, AFieldThatCannotBeSetIsLoggedAndTheOthersAreStillSet) {
  ObjectRef object = Scene::CreateObject("Lamp");
  // An unknown field, a text for a number, and a good value, in that order. The good one stands
  // last, so it is set only if the earlier failures do not end the loop.
  const auto gadget = Platform::RefCast<Gadget>(ScriptTypes::AddByName(
      object, "Tests.Gadget",
      {{"m_Colour", std::string("red")}, {"m_Code", std::string("12")}, {"m_Label", std::string("kept")}}));
  ASSERT_TRUE(gadget);
  // The text "12" is not parsed into a number; the refused field keeps its default.
  EXPECT_EQ(gadget->m_Code, 0);
  EXPECT_EQ(gadget->m_Label, "kept");
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // One error for each refused field, in the order the fields were given.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0].Text, ::testing::HasSubstr("no field 'm_Colour'"));
  EXPECT_THAT(errors[1].Text, ::testing::HasSubstr("'m_Code'"));
  EXPECT_EQ(errors[1].Context, object);
}

TEST_F(ScriptTypesTest, AnUnknownNameOrAMissingObjectAddsNothing) {
  ObjectRef object = Scene::CreateObject("Lamp");
  EXPECT_FALSE(ScriptTypes::AddByName(object, "Tests.Missing"));
  EXPECT_EQ(object->ScriptCount(), 0u);
  // The reference outlives its object, so this call names a known type but has nothing to add it
  // to.
  ObjectRef gone = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(gone);
  EXPECT_FALSE(ScriptTypes::AddByName(gone, "Tests.Gadget"));
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // One error for each of the two failed calls, with the unknown name reported first.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0].Text, ::testing::HasSubstr("'Tests.Missing'"));
  EXPECT_TRUE(Gadget::Wakes().empty());
}

TEST_F(ScriptTypesTest, AThrowingSetterLeavesTheObjectWithoutTheScript) {
  Platform::ScriptTypeOptions<Touchy> options;
  // The return type is written out because a lambda that only throws would otherwise be deduced to
  // return void, not the bool a setter reports.
  options.Fields = {
      {"m_Value", [](Touchy&, const FieldValue&) -> bool { throw std::runtime_error("bad value"); }}};
  ScriptTypes::Register<Touchy>("Tests.Touchy", std::move(options));
  ObjectRef object = Scene::CreateObject("Lamp");
  // The exception does not reach the caller: it becomes an empty result and one logged error, and
  // the script already being built is taken off the object again.
  EXPECT_FALSE(ScriptTypes::AddByName(object, "Tests.Touchy", {{"m_Value", std::int64_t{1}}}));
  EXPECT_EQ(object->ScriptCount(), 0u);
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text, ::testing::HasSubstr("bad value"));
  // The object takes scripts as before.
  EXPECT_TRUE(ScriptTypes::AddByName(object, "Tests.Gadget"));
}

TEST_F(ScriptTypesTest, SetFieldRefusesAScriptOfAnotherType) {
  ObjectRef object = Scene::CreateObject("Lamp");
  const auto type = ScriptTypes::Find("Tests.Gadget");
  // SpecialGadget inherits m_Code, so the field exists on it. It is refused only because the entry
  // checks for the exact type, and the value stays 0. The same call on a plain Gadget then
  // succeeds.
  auto special = object->AddScript<SpecialGadget>();
  EXPECT_FALSE(type->SetField(*special, "m_Code", std::int64_t{3}));
  EXPECT_EQ(special->m_Code, 0);
  auto plain = object->AddScript<Gadget>();
  EXPECT_TRUE(type->SetField(*plain, "m_Code", std::int64_t{3}));
  EXPECT_EQ(plain->m_Code, 3);
}

TEST_F(ScriptTypesTest, RegisteringANameAgainReplacesItsEntry) {
  const auto old = ScriptTypes::Find("Tests.Gadget");
  // Registers the same name and type again, this time without the ability to clone, so the two
  // entries can be told apart by CanClone().
  Gadget::Register(false);
  const auto replaced = ScriptTypes::Find("Tests.Gadget");
  EXPECT_NE(replaced, old);
  EXPECT_FALSE(replaced->CanClone());
  EXPECT_EQ(ScriptTypes::Of<Gadget>(), replaced);
  // An entry held from before stays usable.
  ObjectRef object = Scene::CreateObject("Lamp");
  // The held entry is no longer in the registry, yet it still builds a script and sets its fields.
  EXPECT_TRUE(old->AddTo(*object, {{"m_Code", std::int64_t{4}}}));
  EXPECT_EQ(object->GetScript<Gadget>()->m_Code, 4);
}

// One type may stand under several names, and Of() answers with the one registered last. Removing
// that name falls back to the earlier one; only when the last name goes is the type unregistered.
TEST_F(ScriptTypesTest, AnAliasKeepsTheTypeFindableWhenANameGoes) {
  Platform::ScriptTypeOptions<Gadget> alias;
  ScriptTypes::Register<Gadget>("Tests.OldGadget", alias);
  EXPECT_EQ(ScriptTypes::Of<Gadget>()->Name(), "Tests.OldGadget");
  ScriptTypes::Unregister("Tests.OldGadget");
  EXPECT_FALSE(ScriptTypes::Find("Tests.OldGadget"));
  ASSERT_TRUE(ScriptTypes::Of<Gadget>());
  EXPECT_EQ(ScriptTypes::Of<Gadget>()->Name(), "Tests.Gadget");
  ScriptTypes::Unregister("Tests.Gadget");
  EXPECT_FALSE(ScriptTypes::Of<Gadget>());
}

// Touchy registered under `name` with a clone function.
void RegisterClonableTouchy(const std::string& name) {
  Platform::ScriptTypeOptions<Touchy> options;
  // The empty body is enough, as Touchy has no fields of its own to copy.
  options.Clone = [](const Touchy&, Touchy&) {};
  ScriptTypes::Register<Touchy>(name, std::move(options));
}

TEST_F(ScriptTypesTest, ANameRegisteredAgainWithAnotherTypeLeavesTheOldTypeUnregistered) {
  // Touchy is registered as clonable first, so the failed clone further down can come only from
  // its lost entry and not from a missing clone function.
  RegisterClonableTouchy("Tests.Swap");
  ScriptTypes::Register<SpecialGadget>("Tests.Swap");
  // Taking over the name must clear the look-up by type as well; otherwise Of<Touchy>() would
  // still answer with an entry that no name leads to.
  EXPECT_FALSE(ScriptTypes::Of<Touchy>());
  ASSERT_TRUE(ScriptTypes::Of<SpecialGadget>());
  EXPECT_EQ(ScriptTypes::Of<SpecialGadget>()->Name(), "Tests.Swap");
  // A Touchy is then of no registered type: a clone leaves it out, with the usual line.
  ObjectRef holder = Scene::CreateObject("Holder");
  // Adding a script by its C++ type needs no registry entry; cloning does.
  holder->AddScript<Touchy>();
  // Emptied here so that the single error counted below is the one from the clone.
  Platform::Headless::ClearConsole();
  const ObjectRef copy = Scene::Instantiate(holder);
  // The clone goes ahead without the script it cannot copy, instead of failing as a whole.
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->GetScript<Touchy>());
  ASSERT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
  EXPECT_THAT(EntriesAt(Platform::ELogLevel::Error)[0].Text, ::testing::HasSubstr("that is not registered"));
  // The name now belongs to SpecialGadget, so removing it clears that type and must not bring
  // Touchy back.
  ScriptTypes::Unregister("Tests.Swap");
  EXPECT_FALSE(ScriptTypes::Of<Touchy>());
  EXPECT_FALSE(ScriptTypes::Of<SpecialGadget>());
}

TEST_F(ScriptTypesTest, ATypeWhoseNameIsTakenByAnotherStaysUnderItsOtherName) {
  RegisterClonableTouchy("Tests.A");
  RegisterClonableTouchy("Tests.B");
  // Both names lead to the same type, and the later one wins.
  EXPECT_EQ(ScriptTypes::Of<Touchy>()->Name(), "Tests.B");
  ScriptTypes::Register<SpecialGadget>("Tests.B");
  ASSERT_TRUE(ScriptTypes::Of<Touchy>());
  // Losing "Tests.B" to another type works like unregistering it: Touchy falls back to "Tests.A",
  // which was never taken.
  EXPECT_EQ(ScriptTypes::Of<Touchy>()->Name(), "Tests.A");
  EXPECT_EQ(ScriptTypes::Of<SpecialGadget>()->Name(), "Tests.B");
}

// The refusal is logged once, and the type gets no entry at all, not even one reachable through
// Of().
TEST_F(ScriptTypesTest, AnEmptyNameIsRefused) {
  ScriptTypes::Register<Touchy>("");
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
  EXPECT_FALSE(ScriptTypes::Of<Touchy>());
}

TEST_F(ScriptTypesTest, AResetLeavesOnlyThePlatformsOwnTypes) {
  // Drops the Gadget registered in SetUp; the list below is the earlier one without
  // "Tests.Gadget".
  Platform::Headless::Reset();
  EXPECT_FALSE(ScriptTypes::Find("Tests.Gadget"));
  EXPECT_THAT(NamesBesideTheInterface(),
              ::testing::ElementsAre("Platform.BoxCollider", "Platform.Camera", "Platform.CapsuleCollider",
                                     "Platform.ParticleSystem", "Platform.Renderer", "Platform.Rigidbody",
                                     "Platform.SphereCollider", "Platform.SpriteRenderer"));
  ObjectRef object = Scene::CreateObject("MainCamera");
  // The platform's own types can be built by name straight after a reset. Their float fields take
  // either kind of number: the double 2.5 reads as 2.5f and the integer 80 as 80.0f.
  const auto camera = Platform::RefCast<Platform::Camera>(ScriptTypes::AddByName(
      object, "Platform.Camera",
      {{"m_Orthographic", true}, {"m_OrthographicSize", 2.5}, {"m_FarClipPlane", std::int64_t{80}}}));
  ASSERT_TRUE(camera);
  EXPECT_TRUE(camera->Orthographic());
  EXPECT_EQ(camera->OrthographicSize(), 2.5f);
  EXPECT_EQ(camera->FarClipPlane(), 80.0f);
  // The camera built by name is also the one the engine reports as the main camera, so it is fully
  // set up and not merely attached.
  EXPECT_EQ(Platform::Camera::Main(), camera);
}

// --- Reading field values -------------------------------------------------------------------------------

struct IntegerCase {
  std::string Name;
  FieldValue Value;
  std::optional<std::int8_t> Expected;  // none: refused

  // Lets GoogleTest print a failing case by its name.
  friend void PrintTo(const IntegerCase& c, std::ostream* out) { *out << c.Name; }
};

class ReadIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, TakesWholeNumbersInRange) {
  const IntegerCase& c = GetParam();
  // A marker that no case expects. When a value is refused, the output must still be 99, so a read
  // that writes before it checks would fail.
  std::int8_t out = 99;
  EXPECT_EQ(ScriptTypes::Read(c.Value, out), c.Expected.has_value());
  EXPECT_EQ(out, c.Expected.value_or(99));
}

const double c_NaN = std::numeric_limits<double>::quiet_NaN();
const double c_Infinity = std::numeric_limits<double>::infinity();

// An int8 holds -128 to 127, so -128 is the last value accepted at that end and 128 is one too
// many. A double passes only if it is whole: 3.0 gives 3, while 3.5 is refused and not rounded. A
// bool does not count as 1, and the text "3" is not parsed.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadIntegerTest,
    ::testing::Values(IntegerCase{"Integer", std::int64_t{-5}, -5},
                      IntegerCase{"Lowest", std::int64_t{-128}, -128},
                      IntegerCase{"TooLarge", std::int64_t{128}, std::nullopt},
                      IntegerCase{"FarTooSmall", std::numeric_limits<std::int64_t>::min(), std::nullopt},
                      IntegerCase{"WholeDouble", 3.0, 3}, IntegerCase{"Fraction", 3.5, std::nullopt},
                      IntegerCase{"DoubleTooLarge", 1e300, std::nullopt},
                      IntegerCase{"NaN", c_NaN, std::nullopt}, IntegerCase{"Bool", true, std::nullopt},
                      IntegerCase{"Text", std::string("3"), std::nullopt},
                      IntegerCase{"Nothing", std::monostate{}, std::nullopt}),
    CaseName{});

struct FloatCase {
  std::string Name;
  FieldValue Value;
  // Empty when the read must be refused.
  std::optional<float> Expected;

  friend void PrintTo(const FloatCase& c, std::ostream* out) { *out << c.Name; }
};

class ReadFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ReadFloatTest, TakesEitherKindOfNumberWithinRange) {
  const FloatCase& c = GetParam();
  // Serves as the marker here, as no case expects -1; a refused read has to leave it in place.
  float out = -1.0f;
  EXPECT_EQ(ScriptTypes::Read(c.Value, out), c.Expected.has_value());
  EXPECT_EQ(out, c.Expected.value_or(-1.0f));
}

// Infinity is accepted and stays infinity, but the finite 1e300 is too large for a float and is
// refused instead of turning into infinity. The finite values accepted, 0.25 and 7, are exact in a
// float, so they can be compared without a tolerance.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadFloatTest,
    ::testing::Values(FloatCase{"Double", 0.25, 0.25f}, FloatCase{"Integer", std::int64_t{7}, 7.0f},
                      FloatCase{"Infinity", c_Infinity, std::numeric_limits<float>::infinity()},
                      FloatCase{"BeyondTheRange", 1e300, std::nullopt},
                      FloatCase{"Bool", false, std::nullopt},
                      FloatCase{"Vector", Platform::Vector2{1.0f, 2.0f}, std::nullopt}),
    CaseName{});

// Only numbers convert between kinds. An integer 1 is not true, a Vector2 is not widened to a
// Vector3, and a Color32 does not become a Color.
TEST(ReadFieldTest, OtherKindsMustMatchExactly) {
  bool flag = false;
  EXPECT_TRUE(ScriptTypes::Read(FieldValue{true}, flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{std::int64_t{1}}, flag));
  std::string text;
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{std::int64_t{1}}, text));
  EXPECT_TRUE(ScriptTypes::Read(FieldValue{std::string("abc")}, text));
  EXPECT_EQ(text, "abc");
  // The same target is used for both reads: the refused Vector2 comes first, then a Vector3 that
  // has to set all three parts.
  Platform::Vector3 vector;
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{Platform::Vector2{1.0f, 2.0f}}, vector));
  EXPECT_TRUE(ScriptTypes::Read(FieldValue{Platform::Vector3{1.0f, 2.0f, 3.0f}}, vector));
  EXPECT_EQ(vector, (Platform::Vector3{1.0f, 2.0f, 3.0f}));
  Platform::Color colour;
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{Platform::Color32{1, 2, 3, 4}}, colour));
}

TEST(ReadFieldTest, CurvesAndListsAreReadFromTheirOwnKindOnly) {
  const Platform::AnimationCurve curve{Platform::Keyframe{0, 1}, Platform::Keyframe{1, 3}};
  Platform::AnimationCurve readCurve;
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{std::string("curve")}, readCurve));
  // The refused read has put no keys into the curve.
  EXPECT_TRUE(readCurve.IsEmpty());
  EXPECT_TRUE(ScriptTypes::Read(FieldValue{curve}, readCurve));
  EXPECT_EQ(readCurve, curve);

  // Starts with an entry so that a refused read which clears the list would be noticed.
  std::vector<std::string> texts{"kept"};
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{std::string("one")}, texts));  // a text is not a list of one
  // This is a list too, but of object references; the kind of its elements has to match as well.
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{std::vector<Platform::ObjectRef>(2)}, texts));
  EXPECT_EQ(texts, std::vector<std::string>{"kept"});
  EXPECT_TRUE(ScriptTypes::Read(FieldValue{std::vector<std::string>{"a", "b"}}, texts));
  // An accepted read replaces the contents and does not append: "kept" is gone.
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));

  std::vector<Platform::ObjectRef> objects;
  // As with texts, a single reference does not count as a list of one.
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{Platform::ObjectRef()}, objects));
  EXPECT_FALSE(ScriptTypes::Read(FieldValue{std::vector<std::string>{"a"}}, objects));
  EXPECT_TRUE(ScriptTypes::Read(FieldValue{std::vector<Platform::ObjectRef>(3)}, objects));
  // Empty references count as elements, so three of them give a list of three.
  EXPECT_EQ(objects.size(), 3u);
}

}  // namespace
}  // namespace PlatformTests
