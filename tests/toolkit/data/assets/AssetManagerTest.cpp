// The resource manager: the folder table, typed loads and their log lines, every template form with the
// names its clones get, batches with missing copies and callbacks, placement in the world and relative
// to a parent, clones without their root, and its creation through the singleton registry.

#include "toolkit/data/assets/AssetManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/QuaternionMath.h"
#include "platform/resources/TextAsset.h"
#include "platform/resources/Texture2D.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"

namespace AssetTests {
// EOther repeats the member name UI in a second enumeration, so a test can show that the folder
// table tells ids apart by their type too. Sound is never given a folder in these tests, which
// makes it the unknown id.
RQ_ENUM(AssetTests, EFolder, int, UI, Piece, Sound)
RQ_ENUM(AssetTests, EOther, int, UI)
}  // namespace AssetTests

namespace {

using AssetTests::EFolder;
using Platform::GameObject;
using Platform::ObjectRef;
using Platform::Prefab;
using Platform::Resources;
using Platform::Scene;
using Platform::TextAsset;
using Platform::Vector3;
using RQTest::Messages;
using RQTools::AssetManager;
using RQTools::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ESpace = AssetManager::ESpace;

// Typed loads and template loads log under different prefixes, with the full path after them.
// InstantiateResource uses the typed one even for a GameObject, so the line tells which family of
// calls missed.
constexpr const char* c_Missing = "Tools.Asset:: Unable to load ";
constexpr const char* c_MissingTemplate = "Tools.Scene.LoadResource:: Unable to load ";

// Starts each test with a manager made through the singleton registry, one folder "UI" and an
// empty console.
class AssetManagerTest : public RQTest::FreshProcessTest {
 protected:
  // The order matters: the creator has to be in place before Instance() first asks for the
  // manager, and the console is cleared last so that nothing logged during setup shows up in the
  // exact message lists of the tests. A failed ASSERT_TRUE here keeps the test body from running
  // with a null manager.
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::SingletonConstructor::SetBuiltInCreators(
        {{RQTools::Type::Of<AssetManager>(), &AssetManager::CreateInstance}});
    m_Assets = RQTools::Singleton<AssetManager>::Instance();
    ASSERT_TRUE(m_Assets);
    // Maps the id to "UI/", so the folder form (EFolder::UI, "Music") and the plain path
    // "UI/Music" reach the same resource.
    m_Assets->AddFolder(EFolder::UI, "UI");
    Platform::Headless::ClearConsole();
  }

  // A template whose root holds `children` children named "Child0", "Child1", ...
  static void RegisterTemplate(const std::string& path, const std::string& name, int children) {
    // The count is captured by value, so the callback stays valid after this function returns.
    // With 0 children the template is a bare root.
    Resources::Register(path, std::make_shared<Prefab>(name, [children](ObjectRef root) {
                          for (int i = 0; i < children; ++i)
                            Scene::CreateObject("Child" + std::to_string(i), root);
                        }));
  }

  // The same instance the registry hands out, so tests can compare pointers with it.
  std::shared_ptr<AssetManager> m_Assets;
};

// --- Folders --------------------------------------------------------------------------------------------

TEST_F(AssetManagerTest, FolderPathsGetOneTrailingSlashAndNoLeadingOne) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/UI", "UI/"}, {"UI", "UI/"}, {"UI/", "UI/"}, {"Game/Piece", "Game/Piece/"}, {"", ""}, {"/", ""}};
  // Every pass registers the same id again, so a result left over from the pass before would fail.
  // Both "" and "/" end as an empty prefix, not as "/".
  for (const auto& [path, expected] : cases) {
    m_Assets->AddFolder(EFolder::Piece, path);
    EXPECT_EQ(m_Assets->GetPathFromFolder(EFolder::Piece), expected) << path;
  }
  // The second registration of an id wins; ids are values: a string, a number and another
  // enumeration's member of the same name are other ids.
  m_Assets->AddFolder(EFolder::UI, "Interface");
  m_Assets->AddFolder(Value("UI"), "Text");
  m_Assets->AddFolder(Value(0), "Zero");
  EXPECT_EQ(m_Assets->GetPathFromFolder(EFolder::UI), "Interface/");
  EXPECT_EQ(m_Assets->GetPathFromFolder(Value("UI")), "Text/");
  EXPECT_EQ(m_Assets->GetPathFromFolder(Value(0)), "Zero/");
  EXPECT_EQ(m_Assets->GetPathFromFolder(AssetTests::EOther::UI), "");
  // The single line comes from the EOther lookup, the one id without an entry. It shows the member
  // name alone, and its being alone proves that the lookups before it logged no error.
  EXPECT_THAT(Messages("Error"), ElementsAre("Tools.Asset:: Unable to find folder for UI"));
}

// A null id is refused on both sides: adding stores nothing, and looking up returns an empty path.
// Each call writes its own line, and the texts are matched exactly, capitals included.
TEST_F(AssetManagerTest, ANullIdIsReportedAndRegistersNothing) {
  m_Assets->AddFolder(Value(), "Null");
  EXPECT_EQ(m_Assets->GetPathFromFolder(Value()), "");
  EXPECT_THAT(Messages("Error"), ElementsAre("AssetManager.AddFolder.id is invalid",
                                             "AssetMAnager.GetPathFromFolder.id is invalid"));
  // Messages("Error") sees one level only, so this loop makes sure that no warning or plain line
  // was written beside the errors.
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    EXPECT_EQ(entry.Level, Platform::ELogLevel::Error) << entry.Text;
}

TEST_F(AssetManagerTest, AnUnknownFolderLogsThenTriesTheBarePath) {
  // The missing folder gives an empty prefix, so the name is tried as a whole path. Nothing is
  // registered there yet, hence two lines: the folder first, then the load.
  EXPECT_FALSE(m_Assets->InstantiateResource<GameObject>(EFolder::Sound, "Menu/MenuBackground"));
  EXPECT_THAT(Messages("Error"), ElementsAre("Tools.Asset:: Unable to find folder for Sound",
                                             std::string(c_Missing) + "Menu/MenuBackground"));
  // Messages pile up until cleared. Without this the first two lines would still be in the list
  // checked below.
  Platform::Headless::ClearConsole();
  RegisterTemplate("Menu/MenuBackground", "MenuBackground", 0);
  // Now the bare path exists and the call succeeds, yet the unknown folder is still reported.
  EXPECT_TRUE(m_Assets->InstantiateResource<GameObject>(EFolder::Sound, "Menu/MenuBackground"));
  EXPECT_THAT(Messages("Error"), ElementsAre("Tools.Asset:: Unable to find folder for Sound"));
}

// --- Typed resources ------------------------------------------------------------------------------------

TEST_F(AssetManagerTest, TypedLoadsGiveTheResourceOrNullWithALine) {
  auto music = std::make_shared<TextAsset>("la la");
  Resources::Register("UI/Music", music);
  // Comparing addresses shows that a load hands out the registered object itself and not a copy.
  EXPECT_EQ(m_Assets->LoadResource<TextAsset>("UI/Music").get(), music.get());
  EXPECT_EQ(m_Assets->LoadResource<TextAsset>(EFolder::UI, "Music").get(), music.get());
  EXPECT_THAT(Messages("Error"), IsEmpty());
  // Another type at the path is a miss.
  EXPECT_FALSE(m_Assets->LoadResource<Platform::Texture2D>("UI/Music"));
  EXPECT_FALSE(m_Assets->LoadResource<Prefab>(EFolder::UI, "Music"));
  EXPECT_FALSE(m_Assets->LoadResource<GameObject>("UI/Music"));
  // One line per miss, and the folder form logs the joined path, so all three read the same.
  EXPECT_THAT(Messages("Error"),
              ElementsAre(std::string(c_Missing) + "UI/Music", std::string(c_Missing) + "UI/Music",
                          std::string(c_Missing) + "UI/Music"));
  // Without the log flag a miss writes nothing.
  Platform::Headless::ClearConsole();
  EXPECT_FALSE(m_Assets->LoadResource<TextAsset>("UI/Nothing", false));
  EXPECT_FALSE(m_Assets->LoadResource<TextAsset>(EFolder::UI, "Nothing", false));
  // The flag also silences the instantiating form, which returns null when there is nothing to
  // copy.
  EXPECT_FALSE(m_Assets->InstantiateResource<TextAsset>("UI/Nothing", false));
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

// The Ex forms log and throw the same text. FAIL() sits after each call so that a load which
// returns normally ends the test instead of passing unnoticed.
TEST_F(AssetManagerTest, ExLoadersThrowTheLoggedText) {
  try {
    m_Assets->LoadResourceEx<TextAsset>(EFolder::UI, "Missing");
    FAIL() << "nothing thrown";
  } catch (const RQTools::ResourceLoadError& error) {
    EXPECT_STREQ(error.what(), "Tools.Asset:: Unable to load UI/Missing");
  }
  try {
    // Template loads keep their own prefix in the exception as well.
    m_Assets->LoadTemplateEx(EFolder::UI, "Missing");
    FAIL() << "nothing thrown";
  } catch (const RQTools::ResourceLoadError& error) {
    EXPECT_STREQ(error.what(), "Tools.Scene.LoadResource:: Unable to load UI/Missing");
  }
  // Exactly one line per failed call: throwing neither replaces the log line nor doubles it.
  EXPECT_THAT(Messages("Error"), ElementsAre("Tools.Asset:: Unable to load UI/Missing",
                                             "Tools.Scene.LoadResource:: Unable to load UI/Missing"));
  Resources::Register("UI/Here", std::make_shared<TextAsset>("x"));
  EXPECT_TRUE(m_Assets->LoadResourceEx<TextAsset>("UI/Here"));
  // Succeeds although the resource is a TextAsset, since a template load does not ask for a
  // Prefab.
  EXPECT_TRUE(m_Assets->LoadTemplateEx("UI/Here"));
}

TEST_F(AssetManagerTest, AnInstantiatedResourceIsAPrivateCopyWithTheSameName) {
  auto credits = std::make_shared<TextAsset>("Thanks", "Credits");
  Resources::Register("UI/Localization/Credits", credits);
  AssetManager::Loaded<TextAsset> loaded;
  // The last argument receives the shared original while the return value is a new object, so the
  // two pointers must differ. The copy keeps the name "Credits" with nothing added.
  const auto copy = m_Assets->InstantiateResource<TextAsset>(EFolder::UI, "Localization/Credits", loaded);
  ASSERT_TRUE(copy);
  EXPECT_EQ(loaded.get(), credits.get());
  EXPECT_NE(copy.get(), credits.get());
  EXPECT_EQ(copy->Name(), "Credits");
  EXPECT_EQ(copy->Text(), "Thanks");
  // Copying a null resource gives null instead of failing.
  EXPECT_FALSE(AssetManager::InstantiateInternal<TextAsset>(nullptr));
}

// --- Templates ------------------------------------------------------------------------------------------

TEST_F(AssetManagerTest, EveryTemplateFormNamesItsCloneAfterTheTemplate) {
  RegisterTemplate("UI/Common/BlackFader", "BlackFader", 1);
  ObjectRef canvas = Scene::CreateObject("Canvas");
  // Moves the parent off the origin so that world and local positions differ. A clone that stays
  // at world x = 0 must then have local x = 0 - 5 = -5.
  canvas->SetLocalPosition({5, 0, 0});

  AssetManager::Loaded<GameObject> prefab;
  const ObjectRef resource =
      m_Assets->InstantiateResource<GameObject>(EFolder::UI, "Common/BlackFader", prefab);
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab->Name(), "BlackFader");
  AssetManager::ResourcePtr found;
  // The order counts for the checks below: index 4 is the clone under the canvas, and the last
  // entry is the one without its root.
  const std::vector<ObjectRef> clones = {
      resource,
      m_Assets->InstantiateResource<GameObject>("UI/Common/BlackFader"),
      m_Assets->InstantiateTemplate("UI/Common/BlackFader"),
      m_Assets->InstantiateTemplate(EFolder::UI, "Common/BlackFader", found),
      m_Assets->InstantiateTemplate(EFolder::UI, "Common/BlackFader", canvas),
      m_Assets->InstantiateTemplateNoRoot(EFolder::UI, "Common/BlackFader"),
  };
  // Both output arguments, filled by different calls, refer to one loaded template.
  EXPECT_EQ(found.get(), prefab.get());
  // Stops before the last entry, whose root was removed and which therefore bears the child's
  // name.
  for (std::size_t i = 0; i + 1 < clones.size(); ++i) {
    ASSERT_TRUE(clones[i]) << i;
    EXPECT_EQ(clones[i]->Name(), "BlackFader") << i;
    EXPECT_EQ(clones[i]->Child(0)->Name(), "Child0") << i;
  }
  EXPECT_EQ(clones.back()->Name(), "Child0");
  // Under a parent the world placement is kept: the clone stays at the origin.
  EXPECT_EQ(clones[4]->Parent(), canvas);
  EXPECT_EQ(clones[4]->WorldPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(clones[4]->LocalPosition(), (Vector3{-5, 0, 0}));
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

// Loading and existence checks accept any type at the path, while instantiating needs a Prefab.
// The two failures look different: a wrong type returns null without an error line and still fills
// the output argument, whereas a missing path logs and clears it.
TEST_F(AssetManagerTest, TemplateLoadsTakeAnyResourceButOnlyPrefabsInstantiate) {
  Resources::Register("UI/Readme", std::make_shared<TextAsset>("text"));
  EXPECT_TRUE(m_Assets->TemplateExist(EFolder::UI, "Readme"));
  EXPECT_FALSE(m_Assets->TemplateExist("UI/Nothing"));
  EXPECT_TRUE(m_Assets->LoadTemplate("UI/Readme"));
  // Also shows that TemplateExist stays silent on a path with nothing behind it.
  EXPECT_THAT(Messages("Error"), IsEmpty());
  AssetManager::ResourcePtr resource;
  EXPECT_FALSE(m_Assets->InstantiateTemplate("UI/Readme", resource));
  EXPECT_TRUE(resource);
  EXPECT_FALSE(m_Assets->LoadTemplate(EFolder::UI, "Nothing"));
  // Passes the pointer still set by the Readme call, so the null check after it proves that a miss
  // resets the argument.
  EXPECT_FALSE(m_Assets->InstantiateTemplate("UI/Nothing", resource));
  EXPECT_FALSE(resource);
  // Two lines for the two missing paths; the Readme attempt adds none.
  EXPECT_THAT(Messages("Error"), ElementsAre(std::string(c_MissingTemplate) + "UI/Nothing",
                                             std::string(c_MissingTemplate) + "UI/Nothing"));
  EXPECT_TRUE(Scene::RootObjects().size() <= 1u);  // only the managers' root
}

TEST_F(AssetManagerTest, ABatchOfMissingCopiesGivesNullsAndOneLineEach) {
  // Starts with one unrelated entry to show that the batch replaces the vector's contents instead
  // of appending to them: the size afterwards is 3, not 4.
  std::vector<AssetManager::ResourcePtr> resources{std::make_shared<TextAsset>("stale")};
  // The result keeps the requested length even when nothing loads, so indices stay matched between
  // clones and resources. The load is reported once per copy, not once per batch.
  const std::vector<ObjectRef> clones = m_Assets->InstantiateTemplate(EFolder::UI, "Missing", 3, resources);
  ASSERT_EQ(clones.size(), 3u);
  ASSERT_EQ(resources.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(clones[i]);
    EXPECT_FALSE(resources[i]);
  }
  const std::string line = std::string(c_MissingTemplate) + "UI/Missing";
  EXPECT_THAT(Messages("Error"), ElementsAre(line, line, line));
  // Zero and negative counts both give an empty batch. On the first pass the vector still holds
  // three entries, so its being empty afterwards shows that it is cleared.
  for (const int count : {0, -2}) {
    EXPECT_TRUE(m_Assets->InstantiateTemplate("UI/Missing", count, resources).empty());
    EXPECT_TRUE(resources.empty());
  }
}

TEST_F(AssetManagerTest, BatchesCallBackAfterEachCloneAndPlaceUnderTheParent) {
  RegisterTemplate("UI/Star", "Star", 0);
  std::vector<std::pair<std::string, int>> calls;
  const std::vector<ObjectRef> stars =
      m_Assets->InstantiateTemplate(EFolder::UI, "Star", 3, [&calls](ObjectRef clone, int index) {
        // The clone is there, named, when its callback runs.
        calls.emplace_back(clone ? clone->Name() : "null", index);
      });
  // Callbacks run in index order, counting from 0.
  EXPECT_THAT(calls,
              ElementsAre(std::pair<std::string, int>{"Star", 0}, std::pair<std::string, int>{"Star", 1},
                          std::pair<std::string, int>{"Star", 2}));
  ASSERT_EQ(stars.size(), 3u);
  EXPECT_NE(stars[0], stars[1]);

  // The lambdas hold this vector by reference, so the earlier calls have to be dropped before the
  // next batch.
  calls.clear();
  // The callback also runs for copies that failed, with a null clone, so any callback has to check
  // the object before using it.
  m_Assets->InstantiateTemplate("UI/Missing", 2, [&calls](ObjectRef clone, int index) {
    calls.emplace_back(clone ? clone->Name() : "null", index);
  });
  EXPECT_THAT(calls,
              ElementsAre(std::pair<std::string, int>{"null", 0}, std::pair<std::string, int>{"null", 1}));

  ObjectRef board = Scene::CreateObject("Board");
  std::vector<AssetManager::ResourcePtr> resources;
  const std::vector<ObjectRef> placed =
      m_Assets->InstantiateTemplate(EFolder::UI, "Star", 2, board, resources);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(board->ChildCount(), 2u);
  EXPECT_EQ(placed[1]->Parent(), board);
  EXPECT_TRUE(resources[0]);
  // The output vector has one entry per clone, but all of them refer to the same loaded template.
  EXPECT_EQ(resources[0], resources[1]);
}

// Compares each component within 1e-4, because positions and scales that pass through a parent's
// transform pick up rounding errors.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Uses the same position, rotation and scale in both spaces. The parent is moved, turned and
// scaled, so mixing up the two spaces gives visibly wrong numbers. Its scale is the same on all
// axes, which keeps the world scale of a turned child well defined.
TEST_F(AssetManagerTest, PlacedClonesTakeTheirValuesInTheirSpace) {
  RegisterTemplate("UI/Marker", "Marker", 0);
  ObjectRef parent = Scene::CreateObject("Parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Platform::Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  const Vector3 position{1, 2, 3};
  const Platform::Quaternion rotation = Platform::Euler(0, 0, 45);
  const Vector3 scale{4, 4, 4};

  // Self: under the parent first, then the values as local ones.
  AssetManager::ResourcePtr resource;
  const ObjectRef self =
      m_Assets->InstantiateTemplate("UI/Marker", position, rotation, scale, parent, ESpace::Self, resource);
  ASSERT_TRUE(self);
  EXPECT_TRUE(resource);
  EXPECT_EQ(self->Name(), "Marker");
  EXPECT_EQ(self->Parent(), parent);
  // Values set directly as local ones come back unchanged and are compared exactly. The world
  // position is computed through the parent, so it gets the tolerance.
  EXPECT_EQ(self->LocalPosition(), position);
  EXPECT_EQ(self->LocalRotation(), rotation);
  EXPECT_EQ(self->LocalScale(), scale);
  ExpectNear(self->WorldPosition(), parent->TransformPoint(position));

  // World: the values in the world, then under the parent keeping them.
  const ObjectRef world =
      m_Assets->Instantiate(EFolder::UI, "Marker", position, rotation, scale, parent, ESpace::World);
  ASSERT_TRUE(world);
  EXPECT_EQ(world->Parent(), parent);
  ExpectNear(world->WorldPosition(), position);
  // Measures the angle between the rotations, since a quaternion and its negative describe the
  // same rotation but differ in every component.
  EXPECT_NEAR(Platform::Angle(world->WorldRotation(), rotation), 0.0f, 1e-2f);
  ExpectNear(world->LossyScale(), scale);
  // The parent scales by 2, so a world scale of 4 needs a local scale of 4 / 2 = 2.
  ExpectNear(world->LocalScale(), {2, 2, 2});

  // A missing template places nothing.
  const std::size_t children = parent->ChildCount();
  // Both entry points return null here, and the unchanged child count shows that no stray object
  // was attached to the parent.
  EXPECT_FALSE(m_Assets->InstantiateTemplate("UI/Missing", position, rotation, scale, parent, ESpace::World));
  EXPECT_FALSE(
      m_Assets->Instantiate(EFolder::UI, "Missing", position, rotation, scale, parent, ESpace::Self));
  EXPECT_EQ(parent->ChildCount(), children);
}

// Covers one, two and no children plus a missing template. A lone child is freed from its root and
// returned. With any other count the whole clone is returned, root included, and a warning is
// written.
TEST_F(AssetManagerTest, WithoutTheRootOnlyASingleChildIsKept) {
  RegisterTemplate("UI/One", "One", 1);
  RegisterTemplate("UI/Two", "Two", 2);
  RegisterTemplate("UI/None", "None", 0);
  // Counted beforehand because the managers' own root is already in the scene; the check below
  // looks at the difference.
  const std::size_t roots = Scene::RootObjects().size();

  const ObjectRef child = m_Assets->InstantiateTemplateNoRoot("UI/One");
  ASSERT_TRUE(child);
  EXPECT_EQ(child->Name(), "Child0");
  EXPECT_FALSE(child->Parent());
  // The wrapping root is gone at once; the child is a root of its own.
  EXPECT_EQ(Scene::RootObjects().size(), roots + 1);
  EXPECT_FALSE(Scene::Find("One"));

  const ObjectRef two = m_Assets->InstantiateTemplateNoRoot(EFolder::UI, "Two");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->Name(), "Two");
  EXPECT_EQ(two->ChildCount(), 2u);
  const ObjectRef none = m_Assets->InstantiateTemplateNoRoot("UI/None");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Name(), "None");
  // A missing template gives null and writes both an error for the load and the warning about the
  // root.
  EXPECT_FALSE(m_Assets->InstantiateTemplateNoRoot("UI/Missing"));
  const std::string warning =
      "Attempt to destroy the root of an instanciated resources which does have one child: ";
  // UI/One is absent from the list, so removing the root of a single child is silent. The text is
  // matched word for word, followed by the path.
  EXPECT_THAT(Messages("Warning"),
              ElementsAre(warning + "UI/Two", warning + "UI/None", warning + "UI/Missing"));
  EXPECT_THAT(Messages("Error"), ElementsAre(std::string(c_MissingTemplate) + "UI/Missing"));
}

// --- Creation -------------------------------------------------------------------------------------------

TEST_F(AssetManagerTest, TheRegistryMakesOneManagerWithItsSceneObject) {
  EXPECT_EQ(RQTools::Singleton<AssetManager>::Instance(), m_Assets);
  ASSERT_TRUE(m_Assets->SceneObject());
  EXPECT_EQ(m_Assets->SceneObject()->Name(), "AssetManager");
  EXPECT_EQ(RQTools::Finder::FindRoot("AssetManager"), m_Assets->SceneObject());
  EXPECT_EQ(m_Assets->SceneObject()->Parent(), RQTools::Finder::FindRoot("CoreSystems"));
  // CreateInstance on a registered manager gives the instance itself.
  EXPECT_EQ(AssetManager::CreateInstance(), m_Assets);
  // Creation through the registry counts as proper use, so the warning tested further down must
  // not appear.
  EXPECT_THAT(Messages("Warning"), IsEmpty());
}

// Leaves out the setup of the other fixture, so no creator is registered and no manager exists
// when the test starts.
class AssetManagerCreationTest : public RQTest::FreshProcessTest {};

TEST_F(AssetManagerCreationTest, CreatingItOutsideTheRegistryWarnsAndRegistersItself) {
  // Precondition for the whole test: with a creator already registered, the call below would not
  // be the unregistered case.
  ASSERT_FALSE(RQTools::SingletonConstructor::ContainsConstructor(RQTools::Type::Of<AssetManager>()));
  // CreateInstance returns a more general pointer, so the cast also checks that the object really
  // is an AssetManager.
  const auto created = std::dynamic_pointer_cast<AssetManager>(AssetManager::CreateInstance());
  ASSERT_TRUE(created);
  EXPECT_THAT(
      Messages("Warning"),
      ElementsAre("AssetManager.CreateInstance() was called without being defined in SingletonCreator "
                  "tables. This function is not meant to be used directly!"));
  // The direct call adds a creator for the type but does not make its own object the singleton, as
  // the comparison of instances below shows.
  EXPECT_TRUE(RQTools::SingletonConstructor::ContainsConstructor(RQTools::Type::Of<AssetManager>()));
  // A new manager: no folders, not initialised.
  EXPECT_FALSE(created->SceneObject());
  // An empty path here shows that this manager starts without the "UI" entry the other fixture
  // adds.
  EXPECT_EQ(created->GetPathFromFolder(EFolder::UI), "");
  // The registry now builds its own instance through the creator, without another warning.
  EXPECT_TRUE(RQTools::Singleton<AssetManager>::Instance());
  EXPECT_NE(RQTools::Singleton<AssetManager>::Instance(), created);
  // The console was not cleared in between, so a count of 1 means the warning from the direct call
  // is still the sole one.
  EXPECT_EQ(Messages("Warning").size(), 1u);
}

}  // namespace
