/*
 * Checks the Misc helpers against the headless platform: loading and cloning, type lookup, enum
 * parsing, frame waiting and small text functions. Tests prepare global platform state such as
 * registered resources, scene objects and hooks, make the call, then check the result and often
 * the console, because some failures must be logged and others must stay silent. Derived fixtures
 * run the base SetUp before adding their own data. Table-driven suites feed a case struct to one
 * test body and take the test names from it. The waiting tests replace the whole backend with a
 * clock that advances when it is read.
 */
#include "toolkit/core/engine/Misc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Application.h"
#include "platform/device/Backend.h"
#include "platform/device/Time.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"

namespace MiscTestTypes {
// A failed parse is expected to log the full name Tests.EDoor. Open has the value 1, which the
// Number case uses to show that digits are not accepted.
RQ_ENUM(Tests, EDoor, int, Closed = 0, Open = 1, Locked = 2)
}  // namespace MiscTestTypes

namespace {

using MiscTestTypes::EDoor;
using Platform::ObjectRef;
using Platform::Scene;
using RQTools::Misc;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

class Probe : public Platform::Script {};

// Names a parameterised case after its `name` field.
struct CaseName {
  // Works for a case struct whose name field converts to std::string. GoogleTest wants these names
  // unique within a suite and free of spaces and punctuation, so new cases must follow that.
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

class MiscTest : public RQTest::FreshProcessTest {};

// --- Platform ------------------------------------------------------------------------------------------

TEST_F(MiscTest, OnlyTheThreeConsolesAreConsoles) {
  using Platform::ERuntimePlatform;
  const std::vector<ERuntimePlatform> all{ERuntimePlatform::WindowsEditor,
                                          ERuntimePlatform::WindowsPlayer,
                                          ERuntimePlatform::OSXEditor,
                                          ERuntimePlatform::OSXPlayer,
                                          ERuntimePlatform::LinuxEditor,
                                          ERuntimePlatform::LinuxPlayer,
                                          ERuntimePlatform::Android,
                                          ERuntimePlatform::IPhone,
                                          ERuntimePlatform::WebPlayer,
                                          ERuntimePlatform::WebGL,
                                          ERuntimePlatform::Switch,
                                          ERuntimePlatform::XboxOne,
                                          ERuntimePlatform::PS4};
  std::vector<std::string> consoles;
  for (const ERuntimePlatform platform : all) {
    Platform::Headless::SetPlatform(platform);
    // Names are collected in the order of the list above, and a failure then shows the full set of
    // platforms taken for consoles.
    if (Misc::IsConsole()) consoles.emplace_back(Platform::Application::PlatformName(platform));
  }
  EXPECT_THAT(consoles, ElementsAre("Switch", "XboxOne", "PS4"));
}

// --- Resources and clones ------------------------------------------------------------------------------

class MiscAssetTest : public MiscTest {
 protected:
  void SetUp() override {
    MiscTest::SetUp();
    // Registered without a name of its own; the copy is later expected to be called French, the
    // last part of the path.
    Platform::Resources::Register("Texts/French", std::make_shared<Platform::TextAsset>("Bonjour"));
    Platform::Resources::Register("Art/Logo", std::make_shared<Platform::Texture2D>(2, 2));
  }
};

TEST_F(MiscAssetTest, LoadsTheSharedResourceOrAPrivateCopy) {
  const auto shared = Misc::LoadAsset<Platform::TextAsset>("Texts/French", false);
  ASSERT_NE(shared, nullptr);
  // Comparing shared pointers compares addresses, so this must be the very object the engine hands
  // out, not an equal one.
  EXPECT_EQ(shared, Platform::Resources::Load<Platform::TextAsset>("Texts/French"));

  const auto copy = Misc::LoadAsset<Platform::TextAsset>("Texts/French", true);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, shared);
  EXPECT_EQ(copy->Text(), "Bonjour");
  EXPECT_EQ(copy->Name(), "French");
}

TEST_F(MiscAssetTest, MissingOrOtherTypeGivesNoneSilently) {
  EXPECT_EQ(Misc::LoadAsset<Platform::TextAsset>("Texts/German", false), nullptr);
  EXPECT_EQ(Misc::LoadAsset<Platform::TextAsset>("Texts/German", true), nullptr);
  // This path exists but holds a texture, so the load fails on the type and not on the lookup.
  EXPECT_EQ(Misc::LoadAsset<Platform::TextAsset>("Art/Logo", true), nullptr);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// The loader answers alone: even a none from it is the answer, and the engine's resources are never
// read; an answer of another type gives none.
TEST_F(MiscAssetTest, LoaderReplacesTheEngineResourcesEntirely) {
  std::vector<std::pair<std::string, bool>> calls;
  // Captured by reference: assigning it later changes what the installed loader returns, with no
  // need to install it again.
  std::shared_ptr<const Platform::Resource> answer;
  Misc::SetAssetLoader([&](std::string_view name, bool instantiate) {
    calls.emplace_back(std::string(name), instantiate);
    return answer;
  });

  // The answer is still null while Texts/French is registered, so a fallback to the engine's
  // resources would show up as a non-null result.
  EXPECT_EQ(Misc::LoadAsset<Platform::TextAsset>("Texts/French", false), nullptr);
  answer = std::make_shared<Platform::TextAsset>("Hallo", "German");
  EXPECT_EQ(Misc::LoadAsset<Platform::TextAsset>("Texts/French", true), answer);  // no copy made here
  // The loader still answers with the text asset. Asked for as a texture it becomes none, even
  // though Art/Logo is registered with that type.
  EXPECT_EQ(Misc::LoadAsset<Platform::Texture2D>("Art/Logo", false), nullptr);
  // One call for each load, with the path and the copy flag passed through unchanged.
  EXPECT_THAT(calls, ElementsAre(std::pair<std::string, bool>{"Texts/French", false},
                                 std::pair<std::string, bool>{"Texts/French", true},
                                 std::pair<std::string, bool>{"Art/Logo", false}));

  Misc::SetAssetLoader(nullptr);
  EXPECT_NE(Misc::LoadAsset<Platform::TextAsset>("Texts/French", false), nullptr);
}

TEST_F(MiscTest, InstantiateReplacesALiveObjectByANamedClone) {
  ObjectRef door = Scene::CreateObject("Door");
  Scene::CreateObject("Handle", door);
  // Misc::Instantiate rebinds the reference it is given, so a second one is needed to reach the
  // first object afterwards.
  const ObjectRef original = door;
  Misc::Instantiate(door);
  ASSERT_TRUE(door);
  EXPECT_NE(door, original);
  EXPECT_TRUE(original);
  EXPECT_EQ(door->Name(), "Door");
  ASSERT_EQ(door->ChildCount(), 1u);
  EXPECT_EQ(door->Child(0)->Name(), "Handle");

  ObjectRef gone = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(gone);
  // The reference now names an object that is no longer alive. Instantiate must leave it as it
  // was, neither replaced nor cleared.
  const ObjectRef before = gone;
  Misc::Instantiate(gone);
  EXPECT_EQ(gone, before);
  ObjectRef empty;
  Misc::Instantiate(empty);
  EXPECT_EQ(empty.Id(), 0u);
  EXPECT_EQ(Scene::RootObjects().size(), 2u);  // the door and its clone
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// --- Types ---------------------------------------------------------------------------------------------

class MiscTypeTest : public MiscTest {
 protected:
  void SetUp() override {
    MiscTest::SetUp();
    Platform::ScriptTypes::Register<Probe>("Tests.Probe");
    context = Scene::CreateObject("Reader");
  }

  // Passed to GetType so that the console entry of a failed lookup can point at it.
  ObjectRef context;
};

TEST_F(MiscTypeTest, RegisteredTypesAreFoundWithoutAskingTheHook) {
  int hookCalls = 0;
  Misc::SetTypeGetter([&](std::string_view) {
    ++hookCalls;
    // Returning none makes the lookup order visible: if the hook were asked first, the registered
    // type would not be found.
    return Misc::TypeHandle{};
  });
  const Misc::TypeHandle type = Misc::GetType("Tests.Probe", context);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->Name(), "Tests.Probe");
  EXPECT_EQ(Misc::GetType("Platform.Camera"), Platform::ScriptTypes::Find("Platform.Camera"));
  EXPECT_EQ(hookCalls, 0);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(MiscTypeTest, UnknownNameWithoutHookLogsARedLineWithTheContext) {
  EXPECT_EQ(Misc::GetType("Tests.Missing", context), nullptr);
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
  // EndsWith leaves the start of the line open and pins the part from the word Error onwards.
  EXPECT_THAT(entries[0].Text, EndsWith(" - Error - CollectionSerializer::Unserialized type: Tests.Missing - "
                                        "Maybe you should consider using the Misc.TypeGetter delegate"));
  EXPECT_EQ(entries[0].Context, context);
}

// The hook answers for names the registry lacks (here an alias of a renamed type), and its answer is
// final: a none from it writes nothing either.
TEST_F(MiscTypeTest, HookAnswersUnknownNames) {
  std::vector<std::string> asked;
  Misc::SetTypeGetter([&](std::string_view name) {
    asked.emplace_back(name);
    // Old.Probe leads to the registered Tests.Probe; other names get none, which the lookup must
    // accept without logging.
    return name == "Old.Probe" ? Platform::ScriptTypes::Find("Tests.Probe") : Misc::TypeHandle{};
  });
  EXPECT_EQ(Misc::GetType("Old.Probe", context), Platform::ScriptTypes::Find("Tests.Probe"));
  EXPECT_EQ(Misc::GetType("Tests.Missing", context), nullptr);
  EXPECT_THAT(asked, ElementsAre("Old.Probe", "Tests.Missing"));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(MiscTypeTest, HooksAreGoneAfterAClassReset) {
  // Both hooks are set first, so the empty getters below show the effect of ResetAll and not a
  // state that was empty from the start.
  Misc::SetTypeGetter([](std::string_view) { return Misc::TypeHandle{}; });
  Misc::SetAssetLoader([](std::string_view, bool) { return std::shared_ptr<const Platform::Resource>{}; });
  RQTools::ClassResets::ResetAll();
  EXPECT_FALSE(Misc::TypeGetter());
  EXPECT_FALSE(Misc::AssetLoader());
}

// --- Enumerations --------------------------------------------------------------------------------------

struct EnumCase {
  const char* name;
  const char* text;
  // For text that does not parse this is Locked, the fallback the test passes in. No case parses
  // to Locked, so a fallback cannot be mistaken for a success.
  EDoor expected;
  bool parses;
};

class ParseEnumTest : public MiscTest, public ::testing::WithParamInterface<EnumCase> {};

// The two quiet calls, with the flag left out and with false, come first, because the console must
// be seen empty before the third call may write to it.
TEST_P(ParseEnumTest, ParsesMemberNamesOnlyAndLogsOnlyWhenAsked) {
  const EnumCase& c = GetParam();
  EXPECT_EQ(Misc::ParseEnum(c.text, EDoor::Locked), c.expected);
  EXPECT_EQ(Misc::ParseEnum(c.text, EDoor::Locked, false), c.expected);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());

  EXPECT_EQ(Misc::ParseEnum(c.text, EDoor::Locked, true), c.expected);
  const auto entries = Platform::Headless::ConsoleEntries();
  if (c.parses) {
    EXPECT_THAT(entries, IsEmpty());
  } else {
    ASSERT_EQ(entries.size(), 1u);
    // The entry has the plain level even though its text contains the word Error.
    EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Plain);
    EXPECT_THAT(entries[0].Text,
                EndsWith(std::string(" - Error - ") + c.text + " is not found in Tests.EDoor"));
  }
}

// The text 1 is the value of Open and still gives the fallback; a leading space or another letter
// case is not forgiven either.
INSTANTIATE_TEST_SUITE_P(Cases, ParseEnumTest,
                         ::testing::Values(EnumCase{"Member", "Open", EDoor::Open, true},
                                           EnumCase{"FirstMember", "Closed", EDoor::Closed, true},
                                           EnumCase{"OtherCase", "open", EDoor::Locked, false},
                                           EnumCase{"Number", "1", EDoor::Locked, false},
                                           EnumCase{"Padded", " Open", EDoor::Locked, false},
                                           EnumCase{"Empty", "", EDoor::Locked, false}),
                         CaseName{});

// --- Frame time ----------------------------------------------------------------------------------------

// A clock that moves one tick (2^-14 s, exact in binary) at every read, with every other service taken
// from the headless device. Installed for its lifetime.
class TickingBackend final : public Platform::Backend {
 public:
  // About 0.000061 s. Adding a power of two stays exact at these sizes, so each reading is a whole
  // multiple of the tick.
  static constexpr double c_Tick = 1.0 / 16384.0;

  TickingBackend() { Install(this); }
  // Puts the headless device back, not whatever was installed before, so the lifetimes of two such
  // clocks must not overlap.
  ~TickingBackend() override { Install(&Platform::Headless::Device()); }

  void ConsoleWrite(const Platform::ConsoleEntry& entry) override { Device().ConsoleWrite(entry); }
  // Hands out the time before advancing it: the first read gives 0, the second 1/16384. A caller
  // polling in a loop sees time pass without any real waiting.
  double RealtimeSinceStartup() const override {
    m_Last = m_Next;
    m_Next += c_Tick;
    ++m_Reads;
    return m_Last;
  }
  // This and the queries below are forwarded, so setters such as Headless::SetEditor still take
  // effect while the clock is installed.
  Platform::ERuntimePlatform RuntimePlatform() const override { return Device().RuntimePlatform(); }
  bool IsEditor() const override { return Device().IsEditor(); }
  bool IsPlaying() const override { return Device().IsPlaying(); }
  std::string ProductName() const override { return Device().ProductName(); }
  std::string Version() const override { return Device().Version(); }
  Platform::ESystemLanguage SystemLanguage() const override { return Device().SystemLanguage(); }
  std::string PersistentDataPath() override { return Device().PersistentDataPath(); }
  std::string DataPath() override { return Device().DataPath(); }
  std::string TemporaryCachePath() override { return Device().TemporaryCachePath(); }
  Platform::ScreenFacts CurrentScreen() const override { return Device().CurrentScreen(); }

  int Reads() const noexcept { return m_Reads; }
  double LastRead() const noexcept { return m_Last; }

 private:
  static Platform::Headless::HeadlessBackend& Device() { return Platform::Headless::Device(); }

  // Mutable, since reading the time is const in the interface but advances the clock here.
  mutable double m_Next = 0.0;
  mutable double m_Last = 0.0;
  mutable int m_Reads = 0;
};

struct WaitCase {
  const char* name;
  int maxTargetFps;
  // In seconds: 1000 fps gives 1 / 1000 = 0.001, while 1, 0 and -30 are raised to 5 and give 0.2.
  double expectedWait;
};

class ConsumeTimeTest : public MiscTest, public ::testing::WithParamInterface<WaitCase> {};

// The call ends at the first reading of the clock at or past the deadline, 1 / max(fps, 5) s after the
// first reading (which reads 0).
TEST_P(ConsumeTimeTest, SpinsUntilTheWaitHasPassedOnTheRealTimeClock) {
  TickingBackend clock;
  Misc::ConsumeTime(GetParam().maxTargetFps, false);
  EXPECT_GE(clock.LastRead(), GetParam().expectedWait);
  // Together with the check above this leaves room for a single tick. At 1000 fps the deadline of
  // 0.001 s lies at 16.384 ticks, so the last reading must be 17 ticks, about 0.001038 s.
  EXPECT_LT(clock.LastRead(), GetParam().expectedWait + TickingBackend::c_Tick);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsumeTimeTest,
                         ::testing::Values(WaitCase{"Fps1000WaitsOneMillisecond", 1000, 0.001},
                                           WaitCase{"Fps60", 60, 1.0 / 60.0}, WaitCase{"Fps5", 5, 0.2},
                                           WaitCase{"Fps1IsHeldAtFive", 1, 0.2},
                                           WaitCase{"Fps0IsHeldAtFive", 0, 0.2},
                                           WaitCase{"NegativeIsHeldAtFive", -30, 0.2}),
                         CaseName{});

TEST_F(MiscTest, ConsumeTimeForTheEditorOnlyDoesNothingInAPlayer) {
  TickingBackend clock;
  Platform::Headless::SetEditor(false);
  Misc::ConsumeTime(1000, true);
  // No reads at all: the editor check has to come before the first look at the clock.
  EXPECT_EQ(clock.Reads(), 0);

  Platform::Headless::SetEditor(true);
  Misc::ConsumeTime(1000, true);
  EXPECT_GE(clock.LastRead(), 0.001);
}

// The headless clock only moves with stepped frames, so it can never reach the deadline from inside a
// call: the call ends anyway and leaves the clock where it was.
TEST_F(MiscTest, ConsumeTimeEndsOnAClockThatDoesNotMove) {
  Platform::Headless::Step(3, 0.25f);
  const double before = Platform::Time::RealtimeSinceStartup();
  Misc::ConsumeTime(1000, false);
  // Getting here is half of the test, as a loop that waited for the deadline alone would not
  // return.
  EXPECT_EQ(Platform::Time::RealtimeSinceStartup(), before);
}

// --- Text ----------------------------------------------------------------------------------------------

struct TextCase {
  const char* name;
  const char* input;
  const char* expected;
};

class AssetsRelativeTest : public MiscTest, public ::testing::WithParamInterface<TextCase> {};

// The results fit cutting the text at each /Assets/ and putting Assets/ before the second piece:
// x/Assets/y/Assets/z falls into x, y and z and gives Assets/y. Without a match, as when the path
// starts with Assets or spells it assets, the input comes back unchanged.
TEST_P(AssetsRelativeTest, KeepsThePieceAfterTheFirstAssetsFolder) {
  EXPECT_EQ(Misc::AbsoluteToAssetsRelative(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetsRelativeTest,
    ::testing::Values(TextCase{"Absolute", "/home/me/Game/Assets/Art/Logo.png", "Assets/Art/Logo.png"},
                      TextCase{"UpToASecondAssets", "x/Assets/y/Assets/z", "Assets/y"},
                      TextCase{"NoAssets", "/home/me/Game/Art/Logo.png", "/home/me/Game/Art/Logo.png"},
                      TextCase{"AssetsWithoutLeadingSlash", "Assets/Art/Logo.png", "Assets/Art/Logo.png"},
                      TextCase{"AssetsAtTheEnd", "/Game/Assets/", "Assets/"},
                      TextCase{"CaseMatters", "/Game/assets/Logo", "/Game/assets/Logo"}),
    CaseName{});

class RemoveEndingNumCharsTest : public MiscTest, public ::testing::WithParamInterface<TextCase> {};

// Digits go from the end up to the first other character: Door2Left07 loses 07 and stops at t, so
// the 2 stays. Text made of digits alone becomes empty.
TEST_P(RemoveEndingNumCharsTest, DropsTheTrailingDigitsOnly) {
  EXPECT_EQ(Misc::RemoveEndingNumChars(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveEndingNumCharsTest,
                         ::testing::Values(TextCase{"Suffix", "Door12", "Door"},
                                           TextCase{"DigitsOnly", "12", ""},
                                           TextCase{"NoDigits", "Door", "Door"},
                                           TextCase{"InnerDigitsStay", "Door2Left07", "Door2Left"},
                                           TextCase{"OtherCharactersStop", "Door_1-2", "Door_1-"},
                                           TextCase{"Empty", "", ""}),
                         CaseName{});

struct DifferenceCase {
  const char* name;
  std::optional<std::string_view> a;
  std::optional<std::string_view> b;
  int expected;
};

class ComputeDifferenceTest : public MiscTest, public ::testing::WithParamInterface<DifferenceCase> {};

// The result is the length gap plus the differing positions in the shared part: abc against xbcde
// gives 2 + 1 = 3.
TEST_P(ComputeDifferenceTest, CountsLengthGapAndDifferingPositions) {
  const DifferenceCase& c = GetParam();
  EXPECT_EQ(Misc::ComputeDifference(c.a, c.b), c.expected);
  EXPECT_EQ(Misc::ComputeDifference(c.b, c.a), c.expected);  // symmetric
}

// Two missing texts count as equal, but a missing one against an empty one gives 2147483646 and
// not 0, so callers must keep the two apart.
INSTANTIATE_TEST_SUITE_P(Cases, ComputeDifferenceTest,
                         ::testing::Values(DifferenceCase{"OneLetter", "abc", "abd", 1},
                                           DifferenceCase{"LongerByTwo", "abc", "abcde", 2},
                                           DifferenceCase{"GapAndDifferences", "abc", "xbcde", 3},
                                           DifferenceCase{"Equal", "same", "same", 0},
                                           DifferenceCase{"BothEmpty", "", "", 0},
                                           DifferenceCase{"EmptyAndText", "", "four", 4},
                                           DifferenceCase{"BothMissing", std::nullopt, std::nullopt, 0},
                                           DifferenceCase{"OneMissing", std::nullopt, "", 2147483646}),
                         CaseName{});

TEST_F(MiscTest, SwapExchangesTheValues) {
  std::string a = "left";
  std::string b = "right";
  Misc::Swap(a, b);
  EXPECT_EQ(a, "right");
  EXPECT_EQ(b, "left");
}

}  // namespace
