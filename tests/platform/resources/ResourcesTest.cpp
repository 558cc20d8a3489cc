// Resources by path and type: found, missing (silently), of another type, several types at one path,
// replacement, names from paths, clearing; resources made at the first load of their path, placed as if
// registered at once; text assets; and prefabs built into the scene on demand.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/resources/Texture2D.h"
#include "tests/platform/Gadget.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Prefab;
using Platform::Resource;
using Platform::Resources;
using Platform::Scene;
using Platform::TextAsset;
using Platform::Texture2D;

class ResourcesTest : public PlatformTest {};

TEST_F(ResourcesTest, ALoadGivesTheRegisteredObjectSharedAndConst) {
  auto levels = std::make_shared<TextAsset>("1,2,3");
  Resources::Register("Data/Levels", levels);
  const std::shared_ptr<const TextAsset> first = Resources::Load<TextAsset>("Data/Levels");
  const std::shared_ptr<const TextAsset> second = Resources::Load<TextAsset>("Data/Levels");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), levels.get());
  EXPECT_EQ(second.get(), levels.get());
  EXPECT_EQ(first->Text(), "1,2,3");
}

TEST_F(ResourcesTest, AMissOrAnotherTypeGivesNoneAndWritesNothing) {
  Resources::Register("Data/Levels", std::make_shared<TextAsset>("x"));
  // Paths are compared exactly: no extension, no leading slash, case counts.
  for (const char* path : {"Data/Missing", "data/levels", "Data/Levels.txt", "/Data/Levels", "Data", ""}) {
    EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
    EXPECT_FALSE(Resources::Load(path)) << path;
  }
  EXPECT_FALSE(Resources::Load<Texture2D>("Data/Levels"));
  EXPECT_FALSE(Resources::Load<Prefab>("Data/Levels"));
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(ResourcesTest, TypesShareAPathAndTheSameTypeReplacesInPlace) {
  auto icon = std::make_shared<Texture2D>(2, 2);
  auto oldText = std::make_shared<TextAsset>("old");
  auto newText = std::make_shared<TextAsset>("new");
  Resources::Register("Icons/Star", icon);
  Resources::Register("Icons/Star", oldText);
  EXPECT_EQ(Resources::Load<Texture2D>("Icons/Star").get(), icon.get());
  EXPECT_EQ(Resources::Load<TextAsset>("Icons/Star").get(), oldText.get());
  Resources::Register("Icons/Star", newText);
  EXPECT_EQ(Resources::Load<TextAsset>("Icons/Star")->Text(), "new");
  // Registration order is kept: the texture is still first, for untyped loads and for the base type.
  EXPECT_EQ(Resources::Load("Icons/Star").get(), icon.get());
  EXPECT_EQ(Resources::Load<Resource>("Icons/Star").get(), icon.get());
  const auto all = Resources::LoadAll("Icons/Star");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].get(), newText.get());
}

TEST_F(ResourcesTest, ANamelessResourceIsNamedAfterTheLastPartOfItsPath) {
  auto nameless = std::make_shared<TextAsset>("a");
  auto named = std::make_shared<TextAsset>("b", "Kept");
  Resources::Register("UI/Menu/Main", nameless);
  Resources::Register("UI/Other", named);
  Resources::Register("Top", std::make_shared<Texture2D>(1, 1));
  EXPECT_EQ(Resources::Load<TextAsset>("UI/Menu/Main")->Name(), "Main");
  EXPECT_EQ(Resources::Load<TextAsset>("UI/Other")->Name(), "Kept");
  EXPECT_EQ(Resources::Load("Top")->Name(), "Top");
  EXPECT_THAT(Resources::Paths(), ::testing::ElementsAre("Top", "UI/Menu/Main", "UI/Other"));
}

TEST_F(ResourcesTest, UnregisterAndResetEmptyTheStoreButNotWhatLoadersHold) {
  Resources::Register("A", std::make_shared<TextAsset>("a"));
  Resources::Register("B", std::make_shared<TextAsset>("b"));
  const std::shared_ptr<const TextAsset> held = Resources::Load<TextAsset>("A");
  Resources::Unregister("A");
  EXPECT_FALSE(Resources::Load("A"));
  EXPECT_EQ(held->Text(), "a");
  Platform::Headless::Reset();
  EXPECT_FALSE(Resources::Load("B"));
  EXPECT_TRUE(Resources::Paths().empty());
}

TEST_F(ResourcesTest, AnEmptyPathOrObjectIsRefused) {
  Resources::Register("", std::make_shared<TextAsset>("a"));
  Resources::Register("Nothing", nullptr);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);
  EXPECT_TRUE(Resources::Paths().empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheStoreAreRefusedAndNameNothing) {
  using namespace std::string_literals;
  for (const std::string& path : {"/A"s, "A\\B"s, "\\A"s, ".."s, "../A"s, "A/.."s, "A/../B"s, "A/../../B"s,
                                  "A\0B"s, "\0"s, "A/\0/B"s, "A\0"s}) {
    EXPECT_FALSE(Resources::IsValidPath(path)) << path;
    Platform::Headless::ClearConsole();
    Resources::Register(path, std::make_shared<TextAsset>("x"));
    EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u) << path;
    EXPECT_FALSE(Resources::Load(path)) << path;
  }
  EXPECT_TRUE(Resources::Paths().empty());
  // Dots are only refused as a whole ".." segment.
  for (const char* path : {"A", "A/B", "A..B", "..A", "A/..B", "A/.../B", "A/./B"}) {
    EXPECT_TRUE(Resources::IsValidPath(path)) << path;
    Resources::Register(path, std::make_shared<TextAsset>(path));
    EXPECT_EQ(Resources::Load<TextAsset>(path)->Text(), path);
  }
}

// --- Made at the first load -----------------------------------------------------------------------------

TEST_F(ResourcesTest, AResourceRegisteredOnLoadIsMadeOnceAtTheFirstLoadOfItsPath) {
  int made = 0;
  Resources::RegisterOnLoad("Data/Levels", [&made] {
    ++made;
    return std::make_shared<TextAsset>("1,2,3");
  });
  EXPECT_THAT(Resources::Paths(), ::testing::ElementsAre("Data/Levels"));
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(Resources::Load<Texture2D>("Data/Levels"));  // any load of the path makes it
  EXPECT_EQ(made, 1);
  const auto first = Resources::Load<TextAsset>("Data/Levels");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Text(), "1,2,3");
  EXPECT_EQ(first->Name(), "Levels");
  EXPECT_EQ(Resources::Load<TextAsset>("Data/Levels").get(), first.get());
  EXPECT_EQ(made, 1);
}

TEST_F(ResourcesTest, AResourceMadeLaterStandsWhereRegisteringItAtOnceWouldHavePutIt) {
  auto icon = std::make_shared<Texture2D>(2, 2);
  auto newText = std::make_shared<TextAsset>("new");
  // A text asset, a texture made on load, a text asset made on load: the second text replaces the first
  // in its place, the texture stands after it.
  Resources::Register("Icons/Star", std::make_shared<TextAsset>("old"));
  Resources::RegisterOnLoad("Icons/Star", [icon] { return icon; });
  Resources::RegisterOnLoad("Icons/Star", [newText] { return newText; });
  const auto all = Resources::LoadAll("Icons/Star");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].get(), newText.get());
  EXPECT_EQ(all[1].get(), icon.get());

  // Registering at a path makes what waits there first, so the registration replaces it.
  auto later = std::make_shared<TextAsset>("later");
  Resources::RegisterOnLoad("Notes/A", [] { return std::make_shared<TextAsset>("from the maker"); });
  Resources::Register("Notes/A", later);
  EXPECT_EQ(Resources::Load<TextAsset>("Notes/A").get(), later.get());
  EXPECT_EQ(Resources::LoadAll("Notes/A").size(), 1u);
}

TEST_F(ResourcesTest, AMakerThatMakesNothingLeavesNothingAndOneUnregisteredNeverRuns) {
  Resources::RegisterOnLoad("Broken", [] { return std::shared_ptr<Resource>(); });
  bool ran = false;
  Resources::RegisterOnLoad("Gone", [&ran] {
    ran = true;
    return std::make_shared<TextAsset>("x");
  });
  EXPECT_THAT(Resources::Paths(), ::testing::ElementsAre("Broken", "Gone"));
  EXPECT_FALSE(Resources::Load("Broken"));
  EXPECT_THAT(Resources::Paths(), ::testing::ElementsAre("Gone"));
  Resources::Unregister("Gone");
  EXPECT_FALSE(Resources::Load("Gone"));
  Resources::RegisterOnLoad("Cleared", [&ran] {
    ran = true;
    return std::make_shared<TextAsset>("x");
  });
  Resources::Clear();
  EXPECT_FALSE(Resources::Load("Cleared"));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(ResourcesTest, AMakerMayLoadItsOwnPathAndOthers) {
  Resources::Register("Base", std::make_shared<TextAsset>("base"));
  std::vector<std::string> seen;
  Resources::RegisterOnLoad("Derived", [&seen] {
    // Its own resource is not there yet; others are, made first when they wait too.
    seen.push_back(Resources::Load("Derived") ? "self" : "no self");
    seen.push_back(Resources::Load<TextAsset>("Base")->Text());
    seen.push_back(Resources::Load<TextAsset>("Other")->Text());
    return std::make_shared<TextAsset>("derived");
  });
  Resources::RegisterOnLoad("Other", [] { return std::make_shared<TextAsset>("other"); });
  EXPECT_EQ(Resources::Load<TextAsset>("Derived")->Text(), "derived");
  EXPECT_THAT(seen, ::testing::ElementsAre("no self", "base", "other"));
}

TEST_F(ResourcesTest, AMakerUnregisteringItsPathLeavesNothingThere) {
  Resources::RegisterOnLoad("Self", [] {
    Resources::Unregister("Self");
    return std::make_shared<TextAsset>("x");
  });
  EXPECT_FALSE(Resources::Load("Self"));
  EXPECT_TRUE(Resources::Paths().empty());
}

TEST_F(ResourcesTest, AnEmptyMakerOrABadPathIsRefused) {
  Resources::RegisterOnLoad("Nothing", nullptr);
  Resources::RegisterOnLoad("../Up", [] { return std::make_shared<TextAsset>("x"); });
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);
  EXPECT_TRUE(Resources::Paths().empty());
}

// --- Text assets ----------------------------------------------------------------------------------------

TEST(TextAssetTest, TextAndBytesAreTheSameData) {
  const TextAsset text("h\xC3\xA9llo");
  EXPECT_THAT(std::vector<std::uint8_t>(text.Bytes().begin(), text.Bytes().end()),
              ::testing::ElementsAre(0x68, 0xC3, 0xA9, 0x6C, 0x6C, 0x6F));
  const std::vector<std::uint8_t> raw{0x00, 0xFF, 0x41, 0x00};
  const TextAsset bytes = TextAsset::FromBytes(raw, "Blob");
  EXPECT_EQ(bytes.Text().size(), 4u);
  EXPECT_EQ(bytes.Text()[2], 'A');
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.Bytes().begin(), bytes.Bytes().end()), raw);
  EXPECT_EQ(bytes.Name(), "Blob");
}

// --- Prefabs --------------------------------------------------------------------------------------------

class PrefabTest : public PlatformTest {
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

  // A pop-up: a Gadget on the root, then two children, one holding a Gadget of its own.
  static std::shared_ptr<Prefab> PopUp() {
    return std::make_shared<Prefab>("PopUp", [](ObjectRef root) {
      root->AddScript<Gadget>()->m_Code = 1;
      ObjectRef panel = Scene::CreateObject("Panel", root);
      panel->AddScript<Gadget>()->m_Code = 2;
      Scene::CreateObject("Title", panel);
      Scene::CreateObject("Close", root);
    });
  }
};

TEST_F(PrefabTest, AnInstanceIsBuiltUnderTheParentAndNamedAsAClone) {
  Resources::Register("UI/Common/PopUp", PopUp());
  ObjectRef canvas = Scene::CreateObject("Canvas");
  const std::shared_ptr<const Prefab> prefab = Resources::Load<Prefab>("UI/Common/PopUp");
  ASSERT_TRUE(prefab);
  ObjectRef first = Scene::Instantiate(*prefab, canvas);
  ObjectRef second = Scene::Instantiate(*prefab);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->Name(), "PopUp(Clone)");
  EXPECT_EQ(first->Parent(), canvas);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->Child(0)->Name(), "Panel");
  EXPECT_EQ(first->Child(0)->Child(0)->Name(), "Title");
  EXPECT_EQ(first->Child(1)->Name(), "Close");
  EXPECT_FALSE(second->Parent());
  EXPECT_NE(second->Child(0), first->Child(0));
}

TEST_F(PrefabTest, ScriptsWakeOnceTheWholeTreeIsBuilt) {
  ObjectRef root = Scene::Instantiate(*PopUp());
  // The root's Gadget was added before any child, yet wakes seeing both; parents wake first.
  EXPECT_THAT(Gadget::Wakes(), ::testing::ElementsAre(WakeNote{"PopUp(Clone)", 2, 1, "", true},
                                                      WakeNote{"Panel", 1, 2, "", true}));
  EXPECT_TRUE(root->GetScript<Gadget>()->IsAwake());
}

TEST_F(PrefabTest, AFailingBuildIsLoggedAndLeavesNothingBehind) {
  const Prefab broken("Broken", [](ObjectRef root) {
    root->AddScript<Gadget>();
    Scene::CreateObject("Half", root);
    throw std::runtime_error("missing sprite");
  });
  const auto rootsBefore = Scene::RootObjects().size();
  EXPECT_FALSE(Scene::Instantiate(broken));
  EXPECT_EQ(Scene::RootObjects().size(), rootsBefore);
  EXPECT_TRUE(Gadget::Wakes().empty());
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text, ::testing::HasSubstr("missing sprite"));
}

TEST_F(PrefabTest, ADestroyedParentBuildsNothing) {
  ObjectRef parent = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(parent);
  EXPECT_FALSE(Scene::Instantiate(*PopUp(), parent));
  EXPECT_TRUE(Scene::RootObjects().empty());
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace PlatformTests
