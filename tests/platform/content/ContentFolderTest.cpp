// A folder of content files mounted as resources: templates built into instances whose references
// point into each instance, scenes loaded by name, data assets and text assets at their paths,
// refused files with one error line each while the rest load (at the mount when the index shows it, at
// the first load when the file does not read), paths that leave the store, links out of the folder, the
// bound on nested folders, files read at their first load and never again, and a whole folder read at
// once; PNG pictures as textures read at their first load, damaged ones refused with a line naming them.

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/content/DataAssetReaders.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Bounds.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/resources/Texture2D.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ContentFolder;
using Platform::FieldValue;
using Platform::ObjectRef;
using Platform::Prefab;
using Platform::Resources;
using Platform::Scene;
using Platform::TextAsset;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A script that keeps every field it is given, in order, and notes at its wake what it then sees.
class Sampler : public Platform::Script {
 public:
  // Names a template or scene may set on a Sampler; Register makes one setter for each.
  // c_BlackFader sets all fourteen on its root, which is where the 14u in the wake check comes
  // from, so a name added there must be added here as well.
  static constexpr const char* c_Fields[] = {
      "m_Null",    "m_Bool",       "m_Int",   "m_Double",  "m_String", "m_Vector2", "m_Vector3",
      "m_Vector4", "m_Quaternion", "m_Color", "m_Color32", "m_Rect",   "m_Bounds",  "m_Target"};

  // A copy of plain values taken at the moment of waking, so a test can still check it after the
  // object has changed or been destroyed.
  struct Wake {
    std::string Object;
    std::size_t Children = 0;  // what the script's object held when it woke
    std::size_t Fields = 0;
  };
  // One list shared by every Sampler in the process. It outlives a single test, so the fixture
  // clears it before and after each one; otherwise the size checks would count wakes left by an
  // earlier test.
  static std::vector<Wake>& Wakes() {
    static std::vector<Wake> s_Wakes;
    return s_Wakes;
  }

  // Each setter captures its name as a pointer, which stays valid because the names are string
  // literals. It returns true whatever kind of value arrives and stores the variant unconverted,
  // so a test sees exactly which alternative the file's tag produced.
  static void Register() {
    Platform::ScriptTypeOptions<Sampler> options;
    for (const char* name : c_Fields) {
      options.Fields.emplace_back(name, [name](Sampler& script, const FieldValue& value) {
        // emplace keeps the first value if the same field were given twice; it does not overwrite.
        script.m_Fields.emplace(name, value);
        return true;
      });
    }
    Platform::ScriptTypes::Register<Sampler>("Tests.Sampler", std::move(options));
  }

  // Throws std::out_of_range for a field that was never given, so a field lost on the way ends the
  // test instead of reading as a default value. Target in turn throws std::bad_variant_access if
  // m_Target arrived as anything but an object reference.
  const FieldValue& Field(const std::string& name) const { return m_Fields.at(name); }
  ObjectRef Target() const { return std::get<ObjectRef>(Field("m_Target")); }

  std::map<std::string, FieldValue> m_Fields;

 protected:
  // The braces fill Wake in its declared order: Object, Children, Fields. Keep the two in step,
  // since both counts are std::size_t and swapping them would still compile.
  void OnWake() override { Wakes().push_back({Name(), GameObject()->ChildCount(), m_Fields.size()}); }
};

// Gives each test a content folder to fill with Write or WritePicture before calling Mount. The
// usual order is write, mount, load, then compare the reports and the error lines, because the
// mount only indexes and the contents are read by the loads.
class ContentFolderTest : public PlatformTest {
 protected:
  // The base is set up first and torn down last, so this fixture's own steps run inside the
  // platform's. The folder is created here, so it exists even before a test writes its first file.
  void SetUp() override {
    PlatformTest::SetUp();
    Sampler::Register();
    Sampler::Wakes().clear();
    m_Folder = Platform::Application::TemporaryCachePath() + "/content";
    Platform::Files::CreateDirectories(m_Folder);
  }
  void TearDown() override {
    Sampler::Wakes().clear();
    PlatformTest::TearDown();
  }

  // The tests pass nested paths such as "UI/Common/BlackFader.template.json" without creating the
  // folders first, so this relies on WriteAllText to create them. Writing to a path again replaces
  // the text, which the tests of late reading use.
  void Write(const std::string& relativePath, const std::string& text) const {
    Platform::Files::WriteAllText(m_Folder + "/" + relativePath, text);
  }
  ContentFolder::MountReport Mount() const { return ContentFolder::Mount(m_Folder); }
  // A PNG of a w x h picture in one colour.
  void WritePicture(const std::string& relativePath, int w, int h, Platform::Color32 colour) const {
    // The picture is made with the platform's own encoder, so the tests carry no binary files, and
    // reading it back checks encoder and decoder together.
    Platform::Texture2D texture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) texture.SetPixel(x, y, colour);
    Platform::Files::WriteAllBytes(m_Folder + "/" + relativePath, texture.EncodeToPNG());
  }

  // Builds a new list on each call, holding the error texts logged so far in log order. A list
  // kept in a variable does not grow with later errors; the tests that check for a later line, or
  // for none, call this again.
  static std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    for (const auto& entry : EntriesAt(Platform::ELogLevel::Error))
      texts.push_back(entry.Text);
    return texts;
  }

  // The error lines are expected to quote this string exactly as it was given to Mount, while the
  // link targets in them are canonical paths.
  std::string m_Folder;
};

// A fader: the root holds a Sampler with a field of every kind, whose m_Target is the grandchild
// "Fader/Image"; the child "Fader" is on layer 5, turned and scaled; "Hidden" is inactive.
constexpr const char* c_BlackFader = R"({
  "name": "BlackFader",
  "position": [0, 0, 10],
  "scripts": [{"type": "Tests.Sampler", "fields": {
    "m_Null": {"null": null}, "m_Bool": {"bool": true}, "m_Int": {"int": 42}, "m_Double": {"double": 0.5},
    "m_String": {"string": "fade"}, "m_Vector2": {"vector2": [1, 2]}, "m_Vector3": {"vector3": [1, 2, 3]},
    "m_Vector4": {"vector4": [1, 2, 3, 4]}, "m_Quaternion": {"quaternion": [0, 0, 0, 1]},
    "m_Color": {"color": [0, 0, 0, 1]}, "m_Color32": {"color32": [0, 0, 0, 255]},
    "m_Rect": {"rect": [0, 0, 1080, 1920]}, "m_Bounds": {"bounds": [0, 0, 0, 1, 1, 1]},
    "m_Target": {"object": "BlackFader/Fader/Image"}}}],
  "children": [
    {"name": "Fader", "layer": 5, "position": [1, 2, 3], "rotation": [0, 0.7071068, 0, 0.7071068],
     "scale": [2, 2, 2],
     "children": [{"name": "Image", "scripts": [{"type": "Tests.Sampler", "fields": {
       "m_Target": {"object": "BlackFader"}}}]}]},
    {"name": "Hidden", "active": false, "scripts": [{"type": "Tests.Sampler"}]}
  ]})";

// Builds the same template twice, once under a parent and once as a root, to show that a reference
// written as a path in the file is resolved separately in each instance rather than once in the
// shared prefab.
TEST_F(ContentFolderTest, ATemplateBuildsItsTreeAndEachInstanceRefersIntoItself) {
  Write("UI/Common/BlackFader.template.json", c_BlackFader);
  const ContentFolder::MountReport report = Mount();
  EXPECT_EQ(report.Indexed, 1);
  EXPECT_EQ(report.Refused, 0);
  const std::shared_ptr<const Prefab> prefab = Resources::Load<Prefab>("UI/Common/BlackFader");
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab->Name(), "BlackFader");

  ObjectRef canvas = Scene::CreateObject("Canvas");
  ObjectRef first = Scene::Instantiate(*prefab, canvas);
  ObjectRef second = Scene::Instantiate(*prefab);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // Both instances go through the same checks. The references are compared with objects reached by
  // walking down from this very root, so a reference into the other instance would fail here.
  for (const ObjectRef& root : {first, second}) {
    EXPECT_EQ(root->Name(), "BlackFader(Clone)");
    EXPECT_EQ(root->LocalPosition(), (Platform::Vector3{0, 0, 10}));
    ASSERT_EQ(root->ChildCount(), 2u);
    // Children keep the order of the file: "Fader" is 0 and "Hidden" is 1, although "Hidden" is
    // inactive. Inactive children still count in ChildCount.
    const ObjectRef fader = root->Child(0);
    EXPECT_EQ(fader->Name(), "Fader");
    EXPECT_EQ(fader->Layer(), 5);
    EXPECT_EQ(fader->LocalPosition(), (Platform::Vector3{1, 2, 3}));
    EXPECT_EQ(fader->LocalRotation(), (Platform::Quaternion{0, 0.7071068f, 0, 0.7071068f}));
    EXPECT_EQ(fader->LocalScale(), (Platform::Vector3{2, 2, 2}));
    ASSERT_EQ(fader->ChildCount(), 1u);
    const ObjectRef image = fader->Child(0);
    const ObjectRef hidden = root->Child(1);
    EXPECT_FALSE(hidden->ActiveSelf());

    const auto sampler = root->GetScript<Sampler>();
    ASSERT_TRUE(sampler);
    // Each instance's reference is the object of its own tree.
    EXPECT_EQ(sampler->Target(), image);
    // The reference also works upwards: the file says "BlackFader", while the built root is called
    // "BlackFader(Clone)". Paths therefore follow the names in the template, not the names of the
    // instance.
    EXPECT_EQ(image->GetScript<Sampler>()->Target(), root);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(sampler->Field("m_Null")));
    EXPECT_EQ(std::get<bool>(sampler->Field("m_Bool")), true);
    EXPECT_EQ(std::get<std::int64_t>(sampler->Field("m_Int")), 42);
    EXPECT_EQ(std::get<double>(sampler->Field("m_Double")), 0.5);
    EXPECT_EQ(std::get<std::string>(sampler->Field("m_String")), "fade");
    EXPECT_EQ(std::get<Platform::Vector2>(sampler->Field("m_Vector2")), (Platform::Vector2{1, 2}));
    EXPECT_EQ(std::get<Platform::Vector3>(sampler->Field("m_Vector3")), (Platform::Vector3{1, 2, 3}));
    EXPECT_EQ(std::get<Platform::Vector4>(sampler->Field("m_Vector4")), (Platform::Vector4{1, 2, 3, 4}));
    EXPECT_EQ(std::get<Platform::Quaternion>(sampler->Field("m_Quaternion")), Platform::Quaternion::Identity);
    EXPECT_EQ(std::get<Platform::Color>(sampler->Field("m_Color")), (Platform::Color{0, 0, 0, 1}));
    EXPECT_EQ(std::get<Platform::Color32>(sampler->Field("m_Color32")), (Platform::Color32{0, 0, 0, 255}));
    EXPECT_EQ(std::get<Platform::Rect>(sampler->Field("m_Rect")), (Platform::Rect{0, 0, 1080, 1920}));
    // The six numbers of a bounds value are the centre and then the extents, so [0, 0, 0, 1, 1, 1]
    // has extents of one in each direction. Only the extents are compared here.
    EXPECT_EQ(std::get<Platform::Bounds>(sampler->Field("m_Bounds")).extents, Platform::Vector3::One);
  }
  EXPECT_EQ(first->Parent(), canvas);
  EXPECT_NE(first->GetScript<Sampler>()->Target(), second->GetScript<Sampler>()->Target());
  // Scripts woke once the whole tree and every field were there, parents first; the inactive one sleeps.
  ASSERT_EQ(Sampler::Wakes().size(), 4u);
  // Four wakes are two instances with two active Samplers each, on the root and on "Image";
  // "Hidden" adds none. The first instance is complete before the second starts, so entries 0 and
  // 1 both belong to it.
  EXPECT_EQ(Sampler::Wakes()[0].Object, "BlackFader(Clone)");
  // Two children already at the root's wake show that the tree was built before any script ran.
  // The 14 fields below show the same for the values.
  EXPECT_EQ(Sampler::Wakes()[0].Children, 2u);
  EXPECT_EQ(Sampler::Wakes()[0].Fields, 14u);
  EXPECT_EQ(Sampler::Wakes()[1].Object, "Image");
  EXPECT_EQ(Sampler::Wakes()[1].Fields, 1u);
  EXPECT_TRUE(Errors().empty());
}

// The active flag of the root is carried over to the instance, so its script must not wake on
// being built. It wakes once, when SetActive(true) is called.
TEST_F(ContentFolderTest, AnInactiveTemplateRootGivesSleepingInstances) {
  Write("Popups/Rating.template.json",
        R"({"name": "Rating", "active": false, "scripts": [{"type": "Tests.Sampler"}]})");
  Mount();
  const auto prefab = Resources::Load<Prefab>("Popups/Rating");
  ASSERT_TRUE(prefab);
  ObjectRef instance = Scene::Instantiate(*prefab);
  EXPECT_FALSE(instance->ActiveSelf());
  EXPECT_TRUE(Sampler::Wakes().empty());
  instance->SetActive(true);
  EXPECT_EQ(Sampler::Wakes().size(), 1u);
}

// The scene's name is "Basilique", without its folder "Maps". The reference in "Map" points to
// another root of the same scene, so paths in a scene start at a root's name and may cross from
// one root to another.
TEST_F(ContentFolderTest, ASceneIsLoadedByTheNameOfItsFile) {
  Write("Maps/Basilique.scene.json", R"({"roots": [
      {"name": "MainCamera", "position": [0, 0, -10]},
      {"name": "Map", "scripts": [{"type": "Tests.Sampler", "fields": {"m_Target": {"object": "MainCamera"}}}],
       "children": [{"name": "Objective"}]},
      {"name": "Off", "active": false}]})");
  Mount();
  EXPECT_TRUE(Platform::SceneRegistry::IsRegistered("Basilique"));
  // A scene is not a resource.
  EXPECT_FALSE(Resources::Load("Maps/Basilique"));
  Scene::Load("Basilique");
  // The new scene's objects are looked at only after a step has run; the tests that inspect a
  // loaded scene all step once after Scene::Load.
  Platform::Headless::Step(1);
  EXPECT_EQ(Scene::ActiveSceneName(), "Basilique");
  const auto roots = Scene::RootObjects();
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->Name(), "MainCamera");
  EXPECT_EQ(roots[0]->LocalPosition(), (Platform::Vector3{0, 0, -10}));
  EXPECT_EQ(roots[1]->Child(0)->Name(), "Objective");
  EXPECT_FALSE(roots[2]->ActiveSelf());
  EXPECT_EQ(roots[1]->GetScript<Sampler>()->Target(), roots[0]);
  // Loaded again, the scene is built afresh and the reference follows the new camera.
  Scene::Load("Basilique");
  Platform::Headless::Step(1);
  const auto again = Scene::RootObjects();
  ASSERT_EQ(again.size(), 3u);
  // The vector still holds its entry, but the object behind it was destroyed with the old scene,
  // and a reference to a destroyed object tests false.
  EXPECT_FALSE(roots[0]);
  EXPECT_EQ(again[1]->GetScript<Sampler>()->Target(), again[0]);
}

// A root marked "keep" moves out of the scene's own roots into the kept ones, so RootObjects shows
// only "Loose" after the first load. The second load then destroys "Loose" and leaves "Canvas"
// with its child intact.
TEST_F(ContentFolderTest, AKeptSceneRootOutlivesTheNextLoad) {
  Write("Boot.scene.json", R"({"roots": [
      {"name": "Canvas", "keep": true, "children": [{"name": "Panel"}]},
      {"name": "Loose", "keep": false}]})");
  Write("MapMenu.scene.json", R"({"roots": [{"name": "Menu"}]})");
  Mount();
  Scene::Load("Boot");
  Platform::Headless::Step(1);
  ASSERT_EQ(Scene::KeptRootObjects().size(), 1u);
  const ObjectRef canvas = Scene::KeptRootObjects()[0];
  EXPECT_EQ(canvas->Name(), "Canvas");
  EXPECT_THAT(Scene::RootObjects(), ElementsAre(Scene::Find("Loose")));
  Scene::Load("MapMenu");
  Platform::Headless::Step(1);
  EXPECT_TRUE(canvas);
  EXPECT_EQ(canvas->Child(0)->Name(), "Panel");
  EXPECT_FALSE(Scene::Find("Loose"));
  ASSERT_EQ(Scene::RootObjects().size(), 1u);
  EXPECT_EQ(Scene::RootObjects()[0]->Name(), "Menu");
}

TEST_F(ContentFolderTest, DataAndTextAssetsLieAtTheirPaths) {
  struct Settings : Platform::Resource {
    std::int64_t Volume = 0;
  };
  // The reader gets the fields as a list of name and value pairs and takes the first without
  // looking at its name, which works because the file below gives exactly one. It sets no name on
  // the asset, so the "Settings" checked later comes from the file's path.
  Platform::DataAssetReaders::Register("Tests.Settings", [](const Platform::FieldValues& fields) {
    auto settings = std::make_shared<Settings>();
    Platform::ScriptTypes::Read(fields.at(0).second, settings->Volume);
    return settings;
  });
  Write("Sound/Settings.asset.json", R"({"type": "Tests.Settings", "fields": {"m_Volume": {"int": 7}}})");
  Write("Localization/English.txt", "Hello\nWorld");
  Write("Data/levels.json", "[1, 2]");
  Write("Data/.hidden", "skipped");
  Write(".git/config", "skipped");
  const ContentFolder::MountReport report = Mount();
  // Five files are written and three are indexed. The file ".hidden" and the folder ".git" start
  // with a dot and are passed over without a word: they count neither as indexed nor as refused.
  EXPECT_EQ(report.Indexed, 3);
  EXPECT_EQ(report.Refused, 0);
  const auto settings = Resources::Load<Settings>("Sound/Settings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->Volume, 7);
  EXPECT_EQ(settings->Name(), "Settings");
  const auto english = Resources::Load<TextAsset>("Localization/English");
  ASSERT_TRUE(english);
  EXPECT_EQ(english->Text(), "Hello\nWorld");
  EXPECT_EQ(Resources::Load<TextAsset>("Data/levels")->Text(), "[1, 2]");
  EXPECT_THAT(Resources::Paths(), ElementsAre("Data/levels", "Localization/English", "Sound/Settings"));
}

// One good template and one good text stand among three files that are each wrong in another way:
// a layer outside its range, a field value without a type tag, and a data asset whose type has no
// reader. The loads are made in a fixed order because the error lines are then checked by
// position.
TEST_F(ContentFolderTest, ABadFileIsRefusedAtItsFirstLoadWithOneLineNamingItAndTheRestLoad) {
  Write("UI/A_Good.template.json", R"({"name": "Good"})");
  Write("UI/B_Broken.template.json", R"({"name": "Broken", "layer": 99})");
  Write("UI/C_Bad.scene.json",
        R"({"roots": [{"name": "X", "scripts": [{"type": "T", "fields": {"m": 1}}]}]})");
  Write("UI/D_Asset.asset.json", R"({"type": "Nobody.Reads.This"})");
  Write("UI/E_Text.txt", "fine");
  const ContentFolder::MountReport report = Mount();
  // The index shows nothing wrong: each file is read at its first load.
  EXPECT_EQ(report.Indexed, 5);
  EXPECT_EQ(report.Refused, 0);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Platform::SceneRegistry::IsRegistered("C_Bad"));

  EXPECT_TRUE(Resources::Load<Prefab>("UI/A_Good"));
  EXPECT_FALSE(Resources::Load("UI/B_Broken"));
  // The scene file is read, and refused, within this call: no step runs in this test, yet both
  // lines about the scene stand before the one for "UI/D_Asset".
  Scene::Load("C_Bad");
  EXPECT_FALSE(Resources::Load("UI/D_Asset"));
  EXPECT_TRUE(Resources::Load<TextAsset>("UI/E_Text"));
  const std::vector<std::string> errors = Errors();
  // Three refused files give four lines, because the scene adds a second one: first its file is
  // refused, then the load reports that no such scene is registered.
  ASSERT_EQ(errors.size(), 4u);
  const std::string prefix = "Content folder '" + m_Folder + "': ";
  EXPECT_EQ(errors[0], prefix + "'UI/B_Broken.template.json' is refused: /layer: is not a layer in [0, 31]");
  EXPECT_THAT(errors[1], HasSubstr("'UI/C_Bad.scene.json' is refused: /roots/0/scripts/0/fields/m: "));
  // The scene refused, its load is that of a name not registered.
  EXPECT_EQ(errors[2], "Scene 'C_Bad' cannot be loaded: no scene of that name is registered");
  EXPECT_THAT(errors[3], HasSubstr("'UI/D_Asset.asset.json' is refused: "
                                   "no data-asset reader is registered for the type 'Nobody.Reads.This'"));
  // Refusing the scene also takes back the registration made at the mount, which was still true
  // above. In the same way the refused resources disappear from Paths.
  EXPECT_FALSE(Platform::SceneRegistry::IsRegistered("C_Bad"));
  EXPECT_THAT(Resources::Paths(), ElementsAre("UI/A_Good", "UI/E_Text"));
  // A refused file is not read again: a second load finds nothing and writes nothing.
  EXPECT_FALSE(Resources::Load("UI/B_Broken"));
  EXPECT_EQ(Errors().size(), 4u);
}

// Six files form three clashing pairs, so three are indexed and three refused. A resource's path
// ends at the first dot of the file name, which is why "Menu.v2.template.json" claims "UI/Menu"
// too. Scenes clash on the file name alone, so the folders A and B do not keep the two "Level"
// files apart.
TEST_F(ContentFolderTest, ASecondFileForOnePathAndKindIsRefused) {
  Write("UI/Menu.template.json", R"({"name": "Menu"})");
  Write("UI/Menu.v2.template.json", R"({"name": "MenuV2"})");
  Write("UI/Menu.md", "notes");
  Write("UI/Menu.txt", "more notes");
  Write("A/Level.scene.json", R"({"roots": [{"name": "FromA"}]})");
  Write("B/Level.scene.json", R"({"roots": [{"name": "FromB"}]})");
  const ContentFolder::MountReport report = Mount();
  EXPECT_EQ(report.Indexed, 3);
  EXPECT_EQ(report.Refused, 3);
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 3u);
  // Folders are taken in name order, each folder's files before its sub-folders.
  EXPECT_THAT(
      errors[0],
      HasSubstr("'B/Level.scene.json' is refused: 'A/Level.scene.json' already gives the scene 'Level'"));
  EXPECT_THAT(errors[1],
              HasSubstr("'UI/Menu.txt' is refused: 'UI/Menu.md' already gives the text asset 'UI/Menu'"));
  EXPECT_THAT(errors[2],
              HasSubstr("'UI/Menu.v2.template.json' is refused: 'UI/Menu.template.json' already gives "
                        "the template 'UI/Menu'"));
  // A template and a text asset may share a path: they are of different types.
  EXPECT_EQ(Resources::Load<Prefab>("UI/Menu")->Name(), "Menu");
  EXPECT_EQ(Resources::Load<TextAsset>("UI/Menu")->Text(), "notes");
  Scene::Load("Level");
  Platform::Headless::Step(1);
  EXPECT_EQ(Scene::RootObjects().at(0)->Name(), "FromA");
}

// Needs a file system that allows a backslash inside a file name, as on Linux: "back\\slash.txt"
// is one file in UI, with one backslash. The mount refuses it because the path it would get could
// never be asked for.
TEST_F(ContentFolderTest, PathsThatLeaveTheStoreNameNoResource) {
  Write("UI/Menu.txt", "menu");
  Write("UI/back\\slash.txt", "refused");
  const ContentFolder::MountReport report = Mount();
  EXPECT_EQ(report.Indexed, 1);
  EXPECT_EQ(report.Refused, 1);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], HasSubstr("its path 'UI/back\\slash' names no resource"));
  // Shows first that the resource is there, so the failures below come from the spelling of the
  // path alone. "UI/../UI/Menu" fails too, although it would lead back to the same file: paths are
  // not simplified before the lookup.
  ASSERT_TRUE(Resources::Load<TextAsset>("UI/Menu"));
  for (const char* path :
       {"../UI/Menu", "UI/../UI/Menu", "UI/..", "/UI/Menu", "UI\\Menu", "..", "./../UI/Menu"})
    EXPECT_FALSE(Resources::Load(path)) << path;
}

TEST_F(ContentFolderTest, AMissingFolderIsOneErrorLine) {
  const ContentFolder::MountReport report = ContentFolder::Mount(m_Folder + "/missing");
  EXPECT_EQ(report.Indexed, 0);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], HasSubstr("/missing' is missing; nothing is mounted"));
  EXPECT_TRUE(Resources::Paths().empty());
}

TEST_F(ContentFolderTest, LinkedFoldersAreNotFollowed) {
  Write("Real/A.txt", "a");
  // The link points to the content folder itself, so following it would find the same file again
  // as "Loop/Real/A" and so on without end.
  std::filesystem::create_directory_symlink(m_Folder, m_Folder + "/Loop");
  const ContentFolder::MountReport report = Mount();
  EXPECT_EQ(report.Indexed, 1);
  EXPECT_THAT(Resources::Paths(), ElementsAre("Real/A"));
}

TEST_F(ContentFolderTest, AFileLinkOutOfTheFolderIsRefusedAndOneInsideIsFollowed) {
  Write("Real/A.txt", "a");
  const std::string outside = m_Folder + "/../outside.txt";
  Platform::Files::WriteAllText(outside, "secret");
  // create_symlink does not make the folder the link goes in, so UI must exist first.
  Platform::Files::CreateDirectories(m_Folder + "/UI");
  // A relative link is resolved from the folder that holds it: from UI, "../Real/A.txt" is the
  // file inside the content folder, while "../../outside.txt" below climbs one level further and
  // ends beside it.
  std::filesystem::create_symlink("../Real/A.txt", m_Folder + "/UI/Alias.txt");
  std::filesystem::create_symlink("Secret.txt", m_Folder + "/UI/Chain.txt");  // inside, to the one out
  // canonical needs the file to exist, so the outside file is written before this. "Chain.txt"
  // could be made before its target, since creating a link does not look at what it points to.
  std::filesystem::create_symlink(std::filesystem::canonical(outside), m_Folder + "/UI/Secret.txt");
  std::filesystem::create_symlink("../../outside.txt", m_Folder + "/UI/Up.txt");
  std::filesystem::create_symlink("../../outside.txt", m_Folder + "/UI/Scene.scene.json");
  // Known from the index, links out are refused at the mount.
  const ContentFolder::MountReport report = Mount();
  // The two indexed files are "Real/A.txt" and the alias to it, each under its own path. The four
  // refused are the links that end outside, whether absolute, relative, through another link or
  // named as a scene.
  EXPECT_EQ(report.Indexed, 2);
  EXPECT_EQ(report.Refused, 4);
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 4u);
  const std::string prefix = "Content folder '" + m_Folder + "': ";
  // Every refusal names the final file, also for "Chain.txt", whose direct target is "Secret.txt"
  // inside the folder. The whole chain is resolved before the check.
  const std::string target = std::filesystem::canonical(outside).string();
  EXPECT_EQ(errors[0],
            prefix + "'UI/Chain.txt' is refused: it links to '" + target + "', outside the content folder");
  EXPECT_EQ(errors[1], prefix + "'UI/Scene.scene.json' is refused: it links to '" + target +
                           "', outside the content folder");
  EXPECT_THAT(errors[2], HasSubstr("'UI/Secret.txt' is refused: it links to '" + target + "'"));
  EXPECT_THAT(errors[3], HasSubstr("'UI/Up.txt' is refused: it links to '" + target + "'"));
  EXPECT_THAT(Resources::Paths(), ElementsAre("Real/A", "UI/Alias"));
  EXPECT_EQ(Resources::Load<TextAsset>("UI/Alias")->Text(), "a");
  EXPECT_FALSE(Platform::SceneRegistry::IsRegistered("Scene"));
}

// The content folder is the first of the 32 folders; its files are one folder deep.
std::string FoldersDeep(int folders) {
  // Counting starts at 2 because the content folder is level 1. FoldersDeep(1) is empty,
  // FoldersDeep(3) is "D2/D3/", and FoldersDeep(32) has 31 names, which makes 32 levels with the
  // content folder.
  std::string path;
  for (int level = 2; level <= folders; ++level)
    path += "D" + std::to_string(level) + "/";
  return path;
}

TEST_F(ContentFolderTest, AFileThirtyTwoFoldersDeepIsMountedAndOneDeeperIsRefused) {
  Write(FoldersDeep(32) + "Deep.txt", "deep");
  Write(FoldersDeep(33) + "Deeper.txt", "deeper");
  const ContentFolder::MountReport report = Mount();
  // The two files share the folders down to D32, and only D33 goes beyond the bound. The refusal
  // counts and names that folder, with its closing slash, and not the file in it.
  EXPECT_EQ(report.Indexed, 1);
  EXPECT_EQ(report.Refused, 1);
  EXPECT_THAT(Resources::Paths(), ElementsAre(FoldersDeep(32) + "Deep"));
  EXPECT_THAT(Errors(),
              ElementsAre("Content folder '" + m_Folder + "': '" + FoldersDeep(33) +
                          "' is refused: folders nest deeper than 32 levels; its files are left out"));
}

TEST_F(ContentFolderTest, AFileIsReadAtItsFirstLoadAndNeverAgain) {
  Write("UI/Fader.template.json", c_BlackFader);
  Write("Maps/Street.scene.json", R"({"roots": [{"name": "Street"}]})");
  Write("Texts/Hello.txt", "hello");
  Mount();
  // Changed after the mount, before any load: the loads read the files as they are then.
  Write("Texts/Hello.txt", "hello again");
  Write("Maps/Street.scene.json", R"({"roots": [{"name": "Avenue"}]})");
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Hello")->Text(), "hello again");
  // Each of the three files must be loaded once before the folder is removed below, as only what
  // has been read can survive that.
  EXPECT_TRUE(Scene::Instantiate(*Resources::Load<Prefab>("UI/Fader"))->GetScript<Sampler>());
  Scene::Load("Street");
  Platform::Headless::Step(1);
  EXPECT_EQ(Scene::RootObjects().at(0)->Name(), "Avenue");
  // Once read, loads and builds never touch the files again.
  std::filesystem::remove_all(m_Folder);
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Hello")->Text(), "hello again");
  EXPECT_TRUE(Scene::Instantiate(*Resources::Load<Prefab>("UI/Fader"))->GetScript<Sampler>());
  Scene::Load("Street");
  Platform::Headless::Step(1);
  EXPECT_EQ(Scene::RootObjects().at(0)->Name(), "Avenue");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ContentFolderTest, AFileNoLoadAsksForIsNeverRead) {
  Write("Texts/Used.txt", "used");
  Write("Texts/Unused.txt", "unused");
  Write("UI/Broken.template.json", R"({"name": "Broken", "layer": 99})");
  Write("Maps/Gone.scene.json", R"({"roots": []})");
  Mount();
  std::filesystem::remove(m_Folder + "/Texts/Unused.txt");
  std::filesystem::remove(m_Folder + "/Maps/Gone.scene.json");
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Used")->Text(), "used");
  // The broken and the vanished files were never read: no line for them.
  EXPECT_TRUE(Errors().empty());
  // Paths comes from the index, so it still lists the vanished text and the broken template until
  // a load tries them. The scene is not listed, since scenes are not resources.
  EXPECT_THAT(Resources::Paths(), ElementsAre("Texts/Unused", "Texts/Used", "UI/Broken"));
  // A file gone since the mount is refused at its first load.
  EXPECT_FALSE(Resources::Load("Texts/Unused"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], HasSubstr("'Texts/Unused.txt' is refused: it cannot be read"));
}

// The mount saw an ordinary file, so its check of links cannot catch this one. The test holds the
// load to checking again where the path leads at the moment of reading.
TEST_F(ContentFolderTest, AFileMadeALinkOutOfTheFolderAfterTheMountIsRefusedAtItsLoad) {
  Write("UI/Menu.txt", "menu");
  const std::string outside = m_Folder + "/../outside.txt";
  Platform::Files::WriteAllText(outside, "secret");
  Mount();
  std::filesystem::remove(m_Folder + "/UI/Menu.txt");
  std::filesystem::create_symlink("../../outside.txt", m_Folder + "/UI/Menu.txt");
  EXPECT_FALSE(Resources::Load("UI/Menu"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], HasSubstr("'UI/Menu.txt' is refused: it links to '" +
                                     std::filesystem::canonical(outside).string() + "', outside"));
}

TEST_F(ContentFolderTest, ReadAllReadsEveryFileNoLoadHasReadYet) {
  Write("UI/Good.template.json", R"({"name": "Good"})");
  Write("UI/Broken.template.json", R"({"name": "Broken", "layer": 99})");
  Write("Maps/Street.scene.json", R"({"roots": [{"name": "Street"}]})");
  Write("Texts/Hello.txt", "hello");
  Write("Texts/Hello.template.json", R"({"name": "Hello"})");
  Write("Texts/Code.txt", "from the folder");
  const ContentFolder::MountReport report = Mount();
  EXPECT_EQ(report.Indexed, 6);
  EXPECT_TRUE(Resources::Load<Prefab>("UI/Good"));
  // Replaced in code before it is read: the file is not read.
  Resources::Unregister("Texts/Code");
  // Of the six indexed files, "Good" has been read by its load and "Code" now belongs to the code.
  // That leaves four for ReadAll: three that read and the broken template.
  Resources::Register("Texts/Code", std::make_shared<TextAsset>("from code"));

  const ContentFolder::ReadReport read = ContentFolder::ReadAll();
  // The scene and the two files of "Texts/Hello" taken, the broken template refused.
  EXPECT_EQ(read.Read, 3);
  EXPECT_EQ(read.Refused, 1);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], HasSubstr("'UI/Broken.template.json' is refused: /layer: "));
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Code")->Text(), "from code");
  // Everything read, the folder is no longer needed.
  std::filesystem::remove_all(m_Folder);
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Hello")->Text(), "hello");
  EXPECT_EQ(Resources::Load<Prefab>("Texts/Hello")->Name(), "Hello");
  Scene::Load("Street");
  Platform::Headless::Step(1);
  EXPECT_EQ(Scene::RootObjects().at(0)->Name(), "Street");
  // A second pass finds nothing left to do. The refused template is not tried again either, so the
  // number of error lines stays at one although the folder is gone.
  const ContentFolder::ReadReport again = ContentFolder::ReadAll();
  EXPECT_EQ(again.Read, 0);
  EXPECT_EQ(again.Refused, 0);
  EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace PlatformTests


namespace PlatformTests {
namespace {

using Platform::Color32;
using Platform::Texture2D;

TEST_F(ContentFolderTest, APictureIsATextureAtItsPathReadAtItsFirstLoad) {
  WritePicture("Pictures/UI/Star.png", 4, 2, Color32{200, 10, 10, 255});
  const ContentFolder::MountReport report = Mount();
  EXPECT_EQ(report.Indexed, 1);
  EXPECT_EQ(report.Refused, 0);
  // Redrawn after the mount: the first load reads it as it is then.
  WritePicture("Pictures/UI/Star.png", 3, 1, Color32{0, 0, 250, 128});
  const std::shared_ptr<const Texture2D> texture = Resources::Load<Texture2D>("Pictures/UI/Star");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 1);
  EXPECT_EQ(texture->Name(), "Star");
  EXPECT_EQ(texture->GetPixel(2, 0), (Color32{0, 0, 250, 128}));
  // Decoded once: the same texture from then on, the file no longer needed.
  std::filesystem::remove_all(m_Folder);
  // Compares the pointers, not the pixels: the second load must hand out the very same object.
  EXPECT_EQ(Resources::Load<Texture2D>("Pictures/UI/Star"), texture);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ContentFolderTest, ADamagedPictureIsRefusedAtItsFirstLoadWithALineNamingIt) {
  WritePicture("Pictures/Good.png", 2, 2, Color32{1, 2, 3, 255});
  const std::vector<std::uint8_t> good = Platform::Files::ReadAllBytes(m_Folder + "/Pictures/Good.png");
  // The first half of a good file still starts with the PNG signature, so this one fails further
  // in than "Fake.png", which is wrong from its first byte. The checks below accordingly fix more
  // of the message for "Fake.png" than for this file.
  Platform::Files::WriteAllBytes(m_Folder + "/Pictures/Cut.png",
                                 std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
  Write("Pictures/Fake.png", "GIF89a, not a PNG");
  const ContentFolder::MountReport report = Mount();
  // Damaged contents do not show in the index, so all three files are indexed. The errors appear
  // in the order of the loads below, "Fake" before "Cut".
  EXPECT_EQ(report.Indexed, 3);
  EXPECT_EQ(report.Refused, 0);
  EXPECT_FALSE(Resources::Load("Pictures/Fake"));
  EXPECT_FALSE(Resources::Load("Pictures/Cut"));
  const std::string prefix = "Content folder '" + m_Folder + "': ";
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_THAT(Errors()[0], HasSubstr(prefix + "'Pictures/Fake.png' is refused: it is not a PNG that reads: "));
  EXPECT_THAT(Errors()[1], HasSubstr(prefix + "'Pictures/Cut.png' is refused: "));
  // Not read again: a second load finds nothing and writes nothing.
  EXPECT_FALSE(Resources::Load("Pictures/Cut"));
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_TRUE(Resources::Load<Texture2D>("Pictures/Good"));
}

}  // namespace
}  // namespace PlatformTests
