/*
 * Exercises the EngineExtensions helpers against a headless engine: null checks, conversions,
 * script lookup, number parsing, text trimming, hierarchy walks, layer changes and OBJ export. A
 * typical test builds scene objects or a table of cases, calls a helper, then checks both the
 * returned value and the console lines the call wrote. The console is shared state that keeps
 * growing within a test, so table loops clear it before a case and read it straight after. Three
 * fixtures build on one another: a base with a console helper, one that adds a small object tree,
 * and one that records export calls.
 */
#include "toolkit/core/engine/EngineExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Script.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using Platform::ObjectRef;
using Platform::Scene;
using RQTools::EngineExtensions;
using ::testing::ElementsAre;

// Runs a function inside OnFrame, where a destroyed object's memory is still held by the engine.
class FrameProbe : public Platform::Script {
 public:
  // May be left empty. The lambda assigned in the first test captures locals by reference, so
  // frames may run it only while those locals are in scope.
  std::function<void()> onFrame;

 protected:
  void OnFrame() override {
    // Calling an empty std::function throws std::bad_function_call, and
    // GetOrAddComponentAddsOnceThenFindsTheSameScript adds a probe without setting a function.
    if (onFrame) onFrame();
  }
};

// Has no behaviour and does not implement IShape, so it serves both as a script type to look up
// and as a script whose conversion to IShape must fail.
class Marker : public Platform::Script {};
// Exists so that a lookup of Marker can be answered by a derived type.
class SubMarker : public Marker {};

class EngineExtensionsTest : public RQTest::FreshProcessTest {
 protected:
  // The one console entry written so far.
  static Platform::ConsoleEntry OnlyEntry() {
    const auto entries = Platform::Headless::ConsoleEntries();
    EXPECT_EQ(entries.size(), 1u);
    // EXPECT_EQ records a failure but lets the function continue, so an empty list still reaches
    // this line. front() on an empty vector is undefined behaviour, hence the default entry.
    return entries.empty() ? Platform::ConsoleEntry{} : entries.front();
  }
};

// --- Validity ------------------------------------------------------------------------------------------

TEST_F(EngineExtensionsTest, DestroyedObjectIsInvalidAsHandleButPresentAsPlainPointer) {
  // The same dead object is checked twice, through its handle and through a raw pointer. The
  // handle knows about the destruction, while the pointer is merely non-null, so the two answers
  // differ.
  const ObjectRef context = Scene::CreateObject("Context");
  const ObjectRef lamp = Scene::CreateObject("Lamp");
  const ObjectRef host = Scene::CreateObject("Host");
  // Both flags start as the opposite of the expected result, so the test fails if the frame
  // function never runs.
  bool asHandle = true;
  bool asPointer = false;
  host->AddScript<FrameProbe>()->onFrame = [&] {
    // If another frame runs the function after the lamp is gone, it leaves here and keeps the
    // results of the first run.
    if (!lamp) return;
    // Taken while the lamp is still alive, so the pointer keeps a non-null address after the
    // destruction on the next line.
    const Platform::GameObject* plain = lamp.Get();
    Scene::DestroyImmediate(lamp);
    asHandle = EngineExtensions::IsValid(lamp, "lamp", false, context);
    asPointer = EngineExtensions::IsValid(plain, "lamp", false, context);
  };
  // Drops whatever was logged during the preparation, because OnlyEntry below accepts exactly one
  // line.
  Platform::Headless::ClearConsole();
  Platform::Headless::Step();

  EXPECT_FALSE(asHandle);
  EXPECT_TRUE(asPointer);
  // The single line comes from the handle check, since the pointer check succeeds and logs
  // nothing. Its time reads 0.02 because one step has run; the tests that do not step the engine
  // expect 0.00.
  const Platform::ConsoleEntry entry = OnlyEntry();
  EXPECT_EQ(entry.Level, Platform::ELogLevel::Error);
  EXPECT_EQ(entry.Text, "##### 0.02 - Error - lamp is invalid");
  EXPECT_EQ(entry.Context, context);
}

// Every overload, called on a missing object and on a present one: the default names, the context.
TEST_F(EngineExtensionsTest, EveryOverloadLogsItsNameAndContextOnlyWhenMissing) {
  const ObjectRef context = Scene::CreateObject("Context");
  const ObjectRef live = Scene::CreateObject("Live");
  ObjectRef destroyed = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(destroyed);
  // A handle that was never set is a second kind of missing object, beside the destroyed one
  // above. The last row of the table uses it.
  const Platform::ObjectRef none;

  struct Plain {
    int field = 0;
  } plainObject;
  const Plain* plainPresent = &plainObject;
  const Plain* plainMissing = nullptr;
  const auto sharedPresent = std::make_shared<int>(1);
  const std::shared_ptr<int> sharedMissing;
  const std::string name = "named";  // a std::string name must not turn into a flag

  struct Case {
    const char* label;
    // One function serves both runs of a row, so the present and the missing call go through the
    // same overload.
    std::function<bool(bool present)> call;
    const char* loggedName;
    bool withContext;
  };
  // These three helpers choose between the present and the missing value of one kind: engine
  // handle, raw pointer or shared pointer. A row's two runs therefore differ in that value alone.
  const auto ref = [&](bool present) { return present ? live : destroyed; };
  const auto ptr = [&](bool present) { return present ? plainPresent : plainMissing; };
  const auto shared = [&](bool present) { return present ? sharedPresent : sharedMissing; };
  // The default names are not uniform. Without a name, engine handles are logged as "Object" but
  // raw and shared pointers as "object"; when a context is given without a name, all three kinds
  // are logged as "Object". Rows that pass the break flag pass false.
  const Case cases[] = {
      {"engine", [&](bool p) { return EngineExtensions::IsValid(ref(p)); }, "Object", false},
      {"engine, name", [&](bool p) { return EngineExtensions::IsValid(ref(p), "n"); }, "n", false},
      {"engine, string name", [&](bool p) { return EngineExtensions::IsValid(ref(p), name); }, "named",
       false},
      {"engine, name, break", [&](bool p) { return EngineExtensions::IsValid(ref(p), "n", false); }, "n",
       false},
      {"engine, context", [&](bool p) { return EngineExtensions::IsValid(ref(p), context); }, "Object", true},
      {"engine, name, context", [&](bool p) { return EngineExtensions::IsValid(ref(p), "n", context); }, "n",
       true},
      {"engine, name, break, context",
       [&](bool p) { return EngineExtensions::IsValid(ref(p), "n", false, context); }, "n", true},
      {"plain", [&](bool p) { return EngineExtensions::IsValid(ptr(p)); }, "object", false},
      {"plain, name", [&](bool p) { return EngineExtensions::IsValid(ptr(p), "n"); }, "n", false},
      {"plain, string name", [&](bool p) { return EngineExtensions::IsValid(ptr(p), name); }, "named", false},
      {"plain, name, break", [&](bool p) { return EngineExtensions::IsValid(ptr(p), "n", false); }, "n",
       false},
      {"plain, context", [&](bool p) { return EngineExtensions::IsValid(ptr(p), context); }, "Object", true},
      {"plain, name, context", [&](bool p) { return EngineExtensions::IsValid(ptr(p), "n", context); }, "n",
       true},
      {"plain, name, break, context",
       [&](bool p) { return EngineExtensions::IsValid(ptr(p), "n", false, context); }, "n", true},
      {"shared", [&](bool p) { return EngineExtensions::IsValid(shared(p)); }, "object", false},
      {"shared, name", [&](bool p) { return EngineExtensions::IsValid(shared(p), "n"); }, "n", false},
      {"shared, name, break", [&](bool p) { return EngineExtensions::IsValid(shared(p), "n", false); }, "n",
       false},
      {"shared, context", [&](bool p) { return EngineExtensions::IsValid(shared(p), context); }, "Object",
       true},
      {"shared, name, context", [&](bool p) { return EngineExtensions::IsValid(shared(p), "n", context); },
       "n", true},
      {"shared, name, break, context",
       [&](bool p) { return EngineExtensions::IsValid(shared(p), "n", false, context); }, "n", true},
      {"empty handle", [&](bool p) { return EngineExtensions::IsValid(p ? live : none, "h", false); }, "h",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing here keeps the previous row's error out of the count. The present object is tried
    // first and must leave the console empty, so the one line found afterwards belongs to the
    // missing object.
    Platform::Headless::ClearConsole();
    EXPECT_TRUE(c.call(true));
    EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());

    EXPECT_FALSE(c.call(false));
    const Platform::ConsoleEntry entry = OnlyEntry();
    EXPECT_EQ(entry.Level, Platform::ELogLevel::Error);
    EXPECT_EQ(entry.Text, std::string("##### 0.00 - Error - ") + c.loggedName + " is invalid");
    // Overloads without a context must leave the entry's context as an empty handle instead of
    // pointing at some object.
    EXPECT_EQ(entry.Context, c.withContext ? context : ObjectRef());
  }
}

TEST_F(EngineExtensionsTest, NullTestsSeeDestroyedHandlesAsNull) {
  const ObjectRef live = Scene::CreateObject("Live");
  ObjectRef destroyed = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(destroyed);
  // The value is zero on purpose: a pointer to it must still count as non-null, which shows that
  // the test looks at the pointer and not at what it points to.
  int value = 0;

  EXPECT_FALSE(EngineExtensions::IsNull(live));
  EXPECT_TRUE(EngineExtensions::IsNull(destroyed));
  EXPECT_TRUE(EngineExtensions::IsNull(ObjectRef()));
  EXPECT_TRUE(EngineExtensions::IsNull(static_cast<const int*>(nullptr)));
  EXPECT_FALSE(EngineExtensions::IsNull(&value));
  EXPECT_TRUE(EngineExtensions::IsNull(std::shared_ptr<int>()));
  EXPECT_TRUE(EngineExtensions::IsNonNull(live));
  EXPECT_FALSE(EngineExtensions::IsNonNull(destroyed));
  EXPECT_TRUE(EngineExtensions::IsNonNull(std::make_shared<int>(0)));
  // Called for its lack of effect; the next line confirms that it, like the null tests above,
  // writes nothing to the console.
  EngineExtensions::CancelUnunsedWarning(value);
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

// --- Checked conversion --------------------------------------------------------------------------------

class IShape {
 public:
  virtual ~IShape() = default;
  virtual int Sides() const = 0;
};

class Body {
 public:
  // The virtual destructor makes Body polymorphic, which dynamic_cast requires of its source type.
  // Body and IShape are unrelated, so whether a Body converts to IShape depends on the object's
  // runtime type.
  virtual ~Body() = default;
};

class Square : public Body, public IShape {
  // The warning about concrete targets prints this registered name as "Tests.Square", so changing
  // the macro's arguments changes the text expected below.
  RQ_TYPE_NAME(Tests, Square)
 public:
  int Sides() const override { return 4; }
};

// The failing counterpart of Square: it is a Body without IShape, so converting it must give null.
class Blob : public Body {};

// Plays the part of Square for engine scripts, with three sides instead of four so that the two
// cannot be confused.
class ShapeScript : public Platform::Script, public IShape {
 public:
  int Sides() const override { return 3; }
};

TEST_F(EngineExtensionsTest, SafeConvertReturnsInterfacesAndWarnsAboutConcreteTargets) {
  const std::shared_ptr<Body> square = std::make_shared<Square>();
  const std::shared_ptr<Body> blob = std::make_shared<Blob>();

  const std::shared_ptr<IShape> shape = EngineExtensions::SafeConvert<IShape>(square);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Sides(), 4);
  EXPECT_EQ(EngineExtensions::SafeConvert<IShape>(blob), nullptr);
  EXPECT_EQ(EngineExtensions::SafeConvert<IShape>(std::shared_ptr<Body>()), nullptr);
  // The raw pointer form follows the same rule as the shared pointer form: an object that lacks
  // the interface gives null and no console line.
  EXPECT_EQ(EngineExtensions::SafeConvert<IShape>(blob.get()), nullptr);
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty()) << "no line for a missing or foreign object";

  // A concrete target still converts, with a warning.
  EXPECT_EQ(EngineExtensions::SafeConvert<Square>(square).get(), square.get());
  const Platform::ConsoleEntry entry = OnlyEntry();
  // The word "Warning" appears in the text alone; the entry itself is written at the Plain level.
  EXPECT_EQ(entry.Level, Platform::ELogLevel::Plain);
  EXPECT_EQ(entry.Text,
            "##### 0.00 - Warning - SafeConvert is uselesswith non-interface type - used here: Tests.Square");
}

// Separates two failures that both return null. A live script without the interface is silent,
// whereas a destroyed script also writes one line.
TEST_F(EngineExtensionsTest, SafeConvertOfDestroyedScriptReportsItEmpty) {
  const ObjectRef holder = Scene::CreateObject("Holder");
  Platform::ScriptRef script = holder->AddScript<ShapeScript>();
  IShape* shape = EngineExtensions::SafeConvert<IShape>(script);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Sides(), 3);
  EXPECT_EQ(EngineExtensions::SafeConvert<IShape>(holder->AddScript<Marker>()), nullptr);
  // Must be checked before the script is destroyed, so that the line found at the end can come
  // from nothing but the last conversion.
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());

  Scene::DestroyImmediate(script);
  EXPECT_EQ(EngineExtensions::SafeConvert<IShape>(script), nullptr);
  EXPECT_EQ(OnlyEntry().Text, "##### 0.00 - Warning - The interface object null was \"empty\"");
}

// Passing the variable's address selects the in-place form. It returns whether the object has the
// interface, and on failure empties the caller's variable, which keeps its declared type either
// way.
TEST_F(EngineExtensionsTest, SafeConvertInPlaceKeepsOrClearsTheVariable) {
  std::shared_ptr<Body> kept = std::make_shared<Square>();
  std::shared_ptr<Body> cleared = std::make_shared<Blob>();
  EXPECT_TRUE(EngineExtensions::SafeConvert<IShape>(&kept));
  EXPECT_NE(kept, nullptr);
  EXPECT_FALSE(EngineExtensions::SafeConvert<IShape>(&cleared));
  EXPECT_EQ(cleared, nullptr);

  const ObjectRef holder = Scene::CreateObject("Holder");
  Platform::ScriptRef shapeScript = holder->AddScript<ShapeScript>();
  Platform::ScriptRef marker = holder->AddScript<Marker>();
  EXPECT_TRUE(EngineExtensions::SafeConvert<IShape>(&shapeScript));
  EXPECT_TRUE(shapeScript);
  EXPECT_FALSE(EngineExtensions::SafeConvert<IShape>(&marker));
  // Id 0 marks an empty handle, so the variable itself was reset and does not merely refer to a
  // script that failed the conversion.
  EXPECT_EQ(marker.Id(), 0u);
}

// --- Scripts -------------------------------------------------------------------------------------------

TEST_F(EngineExtensionsTest, GetOrAddComponentAddsOnceThenFindsTheSameScript) {
  const ObjectRef object = Scene::CreateObject("Holder");
  // An unrelated script is present from the start. The lookup must pass over it and add a Marker,
  // which is why the count below is 2 and not 1.
  object->AddScript<FrameProbe>();

  const Platform::Ref<Marker> added = EngineExtensions::GetOrAddComponent<Marker>(object);
  ASSERT_TRUE(added);
  // The new script is already awake when the call returns, so a caller may use it at once.
  EXPECT_TRUE(added->IsAwake());
  EXPECT_EQ(object->ScriptCount(), 2u);

  const Platform::Ref<Marker> found = EngineExtensions::GetOrAddComponent<Marker>(object);
  EXPECT_EQ(found, added);
  EXPECT_EQ(object->ScriptCount(), 2u);

  // A derived script counts as one of its base type.
  const ObjectRef other = Scene::CreateObject("Other");
  const Platform::Ref<SubMarker> sub = other->AddScript<SubMarker>();
  EXPECT_EQ(EngineExtensions::GetOrAddComponent<Marker>(other), sub);
  // The count stays at 1: the SubMarker satisfied the request for a Marker, so no second script
  // was added.
  EXPECT_EQ(other->ScriptCount(), 1u);
}

// Unlike the validity checks, which log and return false, this helper throws when it has no object
// to add to. A destroyed handle and an empty one are treated alike.
TEST_F(EngineExtensionsTest, GetOrAddComponentOnMissingObjectThrows) {
  ObjectRef object = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(object);
  EXPECT_THROW(EngineExtensions::GetOrAddComponent<Marker>(object), Platform::MissingObjectError);
  EXPECT_THROW(EngineExtensions::GetOrAddComponent<Marker>(ObjectRef()), Platform::MissingObjectError);
}

// --- Number parsing ------------------------------------------------------------------------------------

TEST_F(EngineExtensionsTest, ParseIntTable) {
  struct Case {
    // Some literals below are split in two because a hex escape takes in all hex digits that
    // follow it. Written as one literal, the digits 12 would become part of the escape.
    const char* text;
    bool parses;
    int value;
  };
  // One sign is allowed, before or after the digits, and brackets also mean negative; combining
  // them fails. Exponents are applied before the whole-number test, so "1500E-2" gives 15 while
  // "15e-1" is 1.5 and is refused, not rounded. The sign counts before the range check:
  // "(2147483648)" is INT_MIN, but the same digits without brackets are one above INT_MAX and
  // fail. A zero stays zero under a huge exponent. The two bytes C2 A4 are accepted once, on
  // either side of the digits.
  const Case cases[] = {
      {"12", true, 12},
      {" \t12\n ", true, 12},
      {"+12", true, 12},
      {"-12", true, -12},
      {"12-", true, -12},
      {"12+", true, 12},
      {" (12) ", true, -12},
      {"3.0", true, 3},
      {"3.", true, 3},
      {"3,00", true, 3},
      {"1,000", true, 1},  // the comma is a decimal point, never a thousands separator
      {".0", true, 0},
      {"00012", true, 12},
      {"1e3", true, 1000},
      {"1.5e1", true, 15},
      {"1500E-2", true, 15},
      {"0e999999999999", true, 0},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"(2147483648)", true, INT_MIN},
      {"2147483648", false, 0},
      {"1e10", false, 0},
      {"1e999999999999", false, 0},
      {"\xC2\xA4"
       "12",
       true, 12},
      {"12\xC2\xA4", true, 12},
      {"-\xC2\xA4"
       "12",
       true, -12},
      {"(\xC2\xA4"
       "12)",
       true, -12},
      {"$12", false, 0},
      {"\xC2\xA4\xC2\xA4"
       "12",
       false, 0},
      {"3.5", false, 0},
      {"15e-1", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"abc", false, 0},
      {"12abc", false, 0},
      {"1 2", false, 0},
      {"12-3", false, 0},
      {"-12-", false, 0},
      {"--12", false, 0},
      {"(-12)", false, 0},
      {"(12", false, 0},
      {"12)", false, 0},
      {"- 12", false, 0},
      {"1.2.3", false, 0},
      {".", false, 0},
      {"1e", false, 0},
      {"NaN", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    Platform::Headless::ClearConsole();
    // No row has -77 as its value, so getting it back proves that the fallback was used and not a
    // parsed number.
    const int parsed = EngineExtensions::ParseInt(c.text, -77);
    if (c.parses) {
      EXPECT_EQ(parsed, c.value);
      EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
    } else {
      EXPECT_EQ(parsed, -77);
      const Platform::ConsoleEntry entry = OnlyEntry();
      // Parse failures are logged at the Plain level although the text says "Error", unlike the
      // validity checks, which use the Error level.
      EXPECT_EQ(entry.Level, Platform::ELogLevel::Plain);
      // The text is repeated as it was given, so the row of three blanks expects three blanks at
      // the end of the line.
      EXPECT_EQ(entry.Text, std::string("##### 0.00 - Error - Unable to Parse int from string: ") + c.text);
    }
  }
}

TEST_F(EngineExtensionsTest, ParseFloatTableRoundsStraightToFloat) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* text;
    bool parses;
    float value;
  };
  // Overflow and infinity are kept apart: "1e39" is beyond the float range and fails, while the
  // word "Infinity" parses, in any letter case shown here. At the small end "1e-40" survives as a
  // subnormal, but "1e-50" would vanish to zero and is refused. "NaN" parses and "-NaN" does not.
  const Case cases[] = {
      {"1,5", true, 1.5f},
      {"1.5", true, 1.5f},
      {" (1.5) ", true, -1.5f},
      {"1.5-", true, -1.5f},
      {"-0.25e1", true, -2.5f},
      {"\xC2\xA4"
       "2.5",
       true, 2.5f},
      {"0.1", true, 0.1f},
      {"3.4028235e38", true, std::numeric_limits<float>::max()},
      {"1e-40", true, 1e-40f},  // subnormal, still in range
      // Just below the midpoint between 1 + 2^-23 and 1 + 2^-22: a detour through double would land
      // on the midpoint and round up to the even neighbour.
      {"1.000000178813934326171874", true, std::nextafter(1.0f, 2.0f)},
      {"Infinity", true, inf},
      {"-Infinity", true, -inf},
      {" infinity ", true, inf},
      {"1e39", false, 0},
      {"-1e39", false, 0},
      {"1e-50", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"1,5,5", false, 0},  // logged as given, with its commas
      {"12-3", false, 0},
      {"$1.5", false, 0},
      {"-NaN", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    Platform::Headless::ClearConsole();
    const float parsed = EngineExtensions::ParseFloat(c.text, 7.0f);
    if (c.parses) {
      // The comparison is exact on purpose. In the midpoint row the wrong answer is just one
      // representable float away, and a tolerant comparison would accept it.
      EXPECT_EQ(parsed, c.value);
      EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
    } else {
      EXPECT_EQ(parsed, 7.0f);
      EXPECT_EQ(OnlyEntry().Text,
                std::string("##### 0.00 - Error - Unable to Parse float from string: ") + c.text);
    }
  }
  // NaN compares unequal to everything, itself included, so these inputs cannot be rows of the
  // table and need isnan.
  EXPECT_TRUE(std::isnan(EngineExtensions::ParseFloat("NaN", 7.0f)));
  EXPECT_TRUE(std::isnan(EngineExtensions::ParseFloat(" nan", 7.0f)));
}

TEST_F(EngineExtensionsTest, ParseDoubleTable) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    bool parses;
    double value;
  };
  // The limits are those of double: "1e39", refused as a float, parses here, while "1e309" exceeds
  // the maximum of about 1.8e308. "1e-400" lies below the smallest subnormal and is refused
  // instead of becoming zero.
  const Case cases[] = {
      {"1,5", true, 1.5},      {"0.1", true, 0.1},        {"1e39", true, 1e39}, {"(2.5E-3)", true, -2.5e-3},
      {"Infinity", true, inf}, {"-Infinity", true, -inf}, {"1e309", false, 0},  {"-1e309", false, 0},
      {"1e-400", false, 0},    {"abc", false, 0},         {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    Platform::Headless::ClearConsole();
    const double parsed = EngineExtensions::ParseDouble(c.text, 7.0);
    if (c.parses) {
      EXPECT_EQ(parsed, c.value);
      EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
    } else {
      EXPECT_EQ(parsed, 7.0);
      EXPECT_EQ(OnlyEntry().Text,
                std::string("##### 0.00 - Error - Unable to Parse double from string: ") + c.text);
    }
  }
  EXPECT_TRUE(std::isnan(EngineExtensions::ParseDouble("NaN", 7.0)));
}

TEST_F(EngineExtensionsTest, OneArgumentParsersDefaultToZeroAndIntGivesAFloat) {
  // Fixes the return type at compile time. The one-argument ParseInt yields a float, so callers
  // that deduce the type with auto get a float too.
  static_assert(std::is_same_v<decltype(EngineExtensions::ParseInt("1")), float>);
  EXPECT_EQ(EngineExtensions::ParseInt("12"), 12.0f);
  EXPECT_EQ(EngineExtensions::ParseInt("x"), 0.0f);
  EXPECT_EQ(EngineExtensions::ParseFloat("x"), 0.0f);
  EXPECT_EQ(EngineExtensions::ParseDouble("x"), 0.0);
  // ElementsAre needs exactly these lines in this order, so it also shows that the successful "12"
  // logged nothing.
  EXPECT_THAT(ConsoleTexts(), ElementsAre("##### 0.00 - Error - Unable to Parse int from string: x",
                                          "##### 0.00 - Error - Unable to Parse float from string: x",
                                          "##### 0.00 - Error - Unable to Parse double from string: x"));
}

// --- Text ----------------------------------------------------------------------------------------------

TEST_F(EngineExtensionsTest, LimitDecimalPrecisionTable) {
  struct Case {
    const char* text;
    char decimalChar;
    int precision;
    const char* expected;
  };
  // The text is cut after the first decimal character, without rounding: "1,25" with one digit
  // gives "1,2". If no digits would remain, a single 0 is put there, so "12." and a precision of 0
  // both end in ".0". A negative precision, or a text without the decimal character, changes
  // nothing. INT_MAX must not overflow when combined with a position. The input is handled as
  // text, so "-0.5e-07" loses its exponent along with the extra digits.
  const Case cases[] = {
      {"12.345", '.', 1, "12.3"},   {"12.345", '.', 0, "12.0"},    {"12.345", '.', 5, "12.345"},
      {"12.345", '.', 3, "12.345"}, {"12.345", '.', -1, "12.345"}, {"12.345", '.', INT_MAX, "12.345"},
      {"12.", '.', 2, "12.0"},      {"12", '.', 1, "12"},          {"1,25", ',', 1, "1,2"},
      {"1.2.3", '.', 0, "1.0"},     {"-0.5e-07", '.', 1, "-0.5"},  {"", '.', 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.precision));
    EXPECT_EQ(EngineExtensions::LimitDecimalPrecision(c.text, c.decimalChar, c.precision), c.expected);
  }
}

TEST_F(EngineExtensionsTest, IndentLineAndClassNameClean) {
  // Two levels become two leading tabs plus a closing line break, whichever flag is passed. A
  // negative level behaves like zero.
  EXPECT_EQ(EngineExtensions::IndentLine("x", 2, false), "\t\tx\n");
  EXPECT_EQ(EngineExtensions::IndentLine("x", 2, true), "\t\tx\n");
  EXPECT_EQ(EngineExtensions::IndentLine("x", 0, true), "x\n");
  EXPECT_EQ(EngineExtensions::IndentLine("x", -3, true), "x\n");

  // The result is what follows the last dot: the whole text if there is no dot, and nothing if the
  // text ends with one.
  EXPECT_EQ(EngineExtensions::ClassNameClean("A.B.C"), "C");
  EXPECT_EQ(EngineExtensions::ClassNameClean("C"), "C");
  EXPECT_EQ(EngineExtensions::ClassNameClean("A.B."), "");
  EXPECT_EQ(EngineExtensions::ClassNameClean(""), "");
}

// --- Hierarchy and layers ------------------------------------------------------------------------------

class EngineExtensionsHierarchyTest : public EngineExtensionsTest {
 protected:
  void SetUp() override {
    EngineExtensionsTest::SetUp();
    root = Scene::CreateObject("Root");
    child = Scene::CreateObject("Child", root);
    leaf = Scene::CreateObject("Leaf", child);
    other = Scene::CreateObject("Other");
  }
  // Root, Child and Leaf form a single chain, each the parent of the next. Other stands at the top
  // level by itself, as an object that is an ancestor of none of them.
  ObjectRef root, child, leaf, other;
};

TEST_F(EngineExtensionsHierarchyTest, HierarchyTextsFromTheTopOrBelowARoot) {
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(leaf), "Root/Child/Leaf");
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(root), "Root");
  // The given root is left out of the text, so Leaf below Root reads "Child/Leaf", and an object
  // below itself gives an empty text. A root that is not an ancestor, such as Other or the
  // object's own child, has no effect and the full chain is returned.
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(leaf, root), "Child/Leaf");
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(leaf, child), "Leaf");
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(leaf, other), "Root/Child/Leaf");
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(child, leaf), "Root/Child");
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(leaf, leaf), "");
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());

  // The two path functions must agree. They start from the top and put a slash in front, which
  // GetHierarchyAsFormatedString does not.
  EXPECT_EQ(EngineExtensions::GetPath(leaf), "/Root/Child/Leaf");
  EXPECT_EQ(EngineExtensions::GetPathBuilder(leaf), "/Root/Child/Leaf");
  EXPECT_EQ(EngineExtensions::GetPath(root), "/Root");
  EXPECT_EQ(EngineExtensions::GetPathBuilder(root), "/Root");
}

TEST_F(EngineExtensionsHierarchyTest, MissingNodesGiveEmptyTexts) {
  ObjectRef gone = Scene::CreateObject("Gone", root);
  Scene::DestroyImmediate(gone);

  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(gone), "");
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(gone, root), "");
  // A destroyed root is an error with an empty result, unlike a live root from another tree, which
  // falls back to the full chain.
  EXPECT_EQ(EngineExtensions::GetHierarchyAsFormatedString(leaf, gone), "");
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre("##### 0.00 - Error - GetHierarchyAsFormatedString.trans is invalid",
                          "##### 0.00 - Error - GetHierarchyAsFormatedString.trans is invalid",
                          "##### 0.00 - Error - GetHierarchyAsFormatedString.root is invalid"));

  // The path functions report nothing for missing objects, so the three lines above have to go
  // before the console can be checked for silence.
  Platform::Headless::ClearConsole();
  EXPECT_EQ(EngineExtensions::GetPath(gone), "");
  EXPECT_EQ(EngineExtensions::GetPathBuilder(ObjectRef()), "");
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(EngineExtensionsHierarchyTest, BrothersAreTheOtherChildrenInChildOrder) {
  const ObjectRef first = Scene::CreateObject("First", root);  // after Child
  const ObjectRef second = Scene::CreateObject("Second", root);
  // Child was created during the set-up and so comes before both new objects. The result keeps
  // that order and leaves out the object asked about.
  EXPECT_THAT(EngineExtensions::GetBrothers(first), ElementsAre(child, second));
  EXPECT_THAT(EngineExtensions::GetBrothers(child), ElementsAre(first, second));

  EXPECT_TRUE(EngineExtensions::GetBrothers(leaf).empty()) << "only child";
  EXPECT_TRUE(EngineExtensions::GetBrothers(root).empty()) << "no parent";
  EXPECT_TRUE(EngineExtensions::GetBrothers(ObjectRef()).empty()) << "missing";
}

TEST_F(EngineExtensionsHierarchyTest, SetLayerChangesTheWholeSubtreeDepthFirst) {
  // Sits beside Child under Root, so it must keep layer 0 when the subtree of Child changes.
  const ObjectRef sibling = Scene::CreateObject("Sibling", root);
  const ObjectRef leaf2 = Scene::CreateObject("Leaf2", child);
  // Lies two levels below Child and under an inactive parent, so a change limited to direct
  // children or to active objects would miss it.
  const ObjectRef deep = Scene::CreateObject("Deep", leaf);
  leaf->SetActive(false);  // inactive objects change too

  EngineExtensions::SetLayer(child, 5, true);
  for (const ObjectRef& changed : {child, leaf, leaf2, deep})
    EXPECT_EQ(changed->Layer(), 5) << changed->Name();
  EXPECT_EQ(root->Layer(), 0);
  EXPECT_EQ(sibling->Layer(), 0);

  // Without the recursive flag the object alone changes: Child goes to 7 while Leaf keeps the 5
  // from the earlier call.
  EngineExtensions::SetLayer(child, 7, false);
  EXPECT_EQ(child->Layer(), 7);
  EXPECT_EQ(leaf->Layer(), 5);

  EngineExtensions::SetLayer(ObjectRef(), 3, true);  // does nothing
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());

  // Layer 32 is refused for the whole subtree of four objects with one console line. The earlier
  // layers, 7 on Child and 5 on Deep, stay in place.
  EngineExtensions::SetLayer(child, 32, true);
  EXPECT_EQ(Platform::Headless::ConsoleEntries().size(), 1u) << "refused once, not per object";
  EXPECT_EQ(child->Layer(), 7);
  EXPECT_EQ(deep->Layer(), 5);
}

}  // namespace

// --- OBJ export ---------------------------------------------------------------------------------------

namespace ObjExport {

using Platform::MeshFilter;
using Platform::Ref;
using Platform::SkinnedMeshRenderer;

class EngineExtensionsObjTest : public EngineExtensionsTest {
 protected:
  struct Call {
    std::string Kind;
    // Stores the id of the component passed to the hook, which is enough to tell later which one
    // was exported.
    std::uint64_t Target;
    std::string Folder;
    // Holds the full path including the folder, not just the file name.
    std::string File;
  };

  void InstallRecordingHooks() {
    // The two hooks are told apart by position, mesh filter first and skinned renderer second.
    // Both capture this and append to m_Calls, so they must not be called once the fixture is
    // gone.
    EngineExtensions::SetObjExporter(
        {[this](const Ref<MeshFilter>& mf, const std::string& folder, const std::string& file) {
           m_Calls.push_back({"filter", mf.Id(), folder, file});
         },
         [this](const Ref<SkinnedMeshRenderer>& smr, const std::string& folder, const std::string& file) {
           m_Calls.push_back({"skinned", smr.Id(), folder, file});
         }});
  }

  std::vector<Call> m_Calls;
};

TEST_F(EngineExtensionsObjTest, WithoutAnExporterARedErrorLineAndNothingElse) {
  const auto filter = Scene::CreateObject("Crate")->AddScript<MeshFilter>();
  const auto skinned = Scene::CreateObject("Body")->AddScript<SkinnedMeshRenderer>();
  // States the precondition: with a hook registered, the calls below would export instead of
  // logging.
  EXPECT_FALSE(EngineExtensions::HasObjExporter());
  EngineExtensions::ToOBJ(filter, "Props");
  EngineExtensions::ToOBJ(filter, "Props", "Other");
  EngineExtensions::ToOBJ(skinned, "People");
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 3u);
  for (const auto& entry : entries) {
    EXPECT_EQ(entry.Level, Platform::ELogLevel::Error);
    // Matching a part of the text leaves the time at the front of the line open.
    EXPECT_THAT(entry.Text, ::testing::HasSubstr(" - Error - EngineExtensions.ToOBJ() failed - no OBJ exporter is registered"));
  }
}

// The folder is the data path followed by "/../../Exports/", the caller's folder and a slash. The
// ".." parts are passed on unresolved, so the hook must cope with them. Without a file name the
// object's name is used, which gives "Crate.obj"; a third argument replaces it, and ".obj" is
// added in both cases.
TEST_F(EngineExtensionsObjTest, TheHookGetsTheExportFolderAndTheFileName) {
  Platform::Headless::SetDataPath("/data/Game_Data");
  InstallRecordingHooks();
  ASSERT_TRUE(EngineExtensions::HasObjExporter());
  const auto filter = Scene::CreateObject("Crate")->AddScript<MeshFilter>();
  const auto skinned = Scene::CreateObject("Body")->AddScript<SkinnedMeshRenderer>();
  EngineExtensions::ToOBJ(filter, "Props");
  EngineExtensions::ToOBJ(filter, "Props", "Renamed");
  EngineExtensions::ToOBJ(skinned, "People");
  // ASSERT stops the test here on a wrong count, since the lines below index into the vector.
  ASSERT_EQ(m_Calls.size(), 3u);
  const std::string props = "/data/Game_Data/../../Exports/Props/";
  EXPECT_EQ(m_Calls[0].Kind, "filter");
  EXPECT_EQ(m_Calls[0].Target, filter.Id());
  EXPECT_EQ(m_Calls[0].Folder, props);
  EXPECT_EQ(m_Calls[0].File, props + "Crate.obj");
  EXPECT_EQ(m_Calls[1].File, props + "Renamed.obj");
  EXPECT_EQ(m_Calls[2].Kind, "skinned");
  EXPECT_EQ(m_Calls[2].File, "/data/Game_Data/../../Exports/People/Body.obj");
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(EngineExtensionsObjTest, AMissingFilterIsAnErrorForTheCallerAndAResetUnregisters) {
  // Hooks are registered first, so that the exceptions come from the missing component and not
  // from the absence of an exporter. The empty call list then shows that no hook was reached.
  InstallRecordingHooks();
  EXPECT_THROW(EngineExtensions::ToOBJ(Ref<MeshFilter>{}, "Props"), Platform::MissingObjectError);
  EXPECT_THROW(EngineExtensions::ToOBJ(Ref<MeshFilter>{}, "Props", "Name"), Platform::MissingObjectError);
  EXPECT_THROW(EngineExtensions::ToOBJ(Ref<SkinnedMeshRenderer>{}, "People"), Platform::MissingObjectError);
  EXPECT_TRUE(m_Calls.empty());
  // Registration lasts until a reset, and ResetAll must clear it; otherwise hooks that refer to a
  // finished owner could still be called.
  RQTools::ClassResets::ResetAll();
  EXPECT_FALSE(EngineExtensions::HasObjExporter());
}

}  // namespace ObjExport
