// Reading one content file: kinds and resource paths from file names, the tagged form of every field
// kind, object references resolved inside the file, data assets through their readers, and the first
// fault of a bad file with its place.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/ContentFile.h"
#include "platform/content/DataAssetReaders.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Bounds.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/Scene.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ContentField;
using Platform::ContentFile;
using Platform::ContentObject;
using Platform::ContentTree;
using Platform::DataAssetReaders;
using Platform::FieldValue;
using Platform::FieldValues;
using ::testing::HasSubstr;

// Resets the engine before and after each test, which matters to those here that register types
// and readers, instantiate objects or look at the console.
class ContentFileTest : public PlatformTest {};

// Path keeps the folders and drops everything from the first dot of the file name, while BaseName
// is the last part of Path alone: "Maps/Basilique.scene.json" gives "Maps/Basilique" and
// "Basilique".
struct NameCase {
  std::string Name;
  std::string File;
  ContentFile::EKind Kind;
  std::string Path;
  std::string BaseName;
};

class ContentFileNameTest : public ::testing::TestWithParam<NameCase> {};

// The kind is read from the end of the name and the path from its front, so the middle belongs to
// neither: "UI/Menu.v2.template.json" is a Template although its path stops at "UI/Menu". Two
// files in one folder whose names differ only after the first dot therefore share one resource
// path.
TEST_P(ContentFileNameTest, TheEndingGivesTheKindAndTheFirstDotEndsThePath) {
  const NameCase& c = GetParam();
  EXPECT_EQ(ContentFile::KindOf(c.File), c.Kind);
  EXPECT_EQ(ContentFile::ResourcePathOf(c.File), c.Path);
  EXPECT_EQ(ContentFile::BaseNameOf(c.File), c.BaseName);
}

using EKind = ContentFile::EKind;
// The plain ".json" row is Text: in these rows only the double endings ".template.json",
// ".scene.json" and ".asset.json" pick another kind. "v1.0/Notes" shows that a dot in a folder
// does not end the path, so the first dot has to be sought after the last slash.
INSTANTIATE_TEST_SUITE_P(
    Names, ContentFileNameTest,
    ::testing::Values(
        NameCase{"Template", "UI/Common/BlackFader.template.json", EKind::Template, "UI/Common/BlackFader",
                 "BlackFader"},
        NameCase{"Scene", "Maps/Basilique.scene.json", EKind::Scene, "Maps/Basilique", "Basilique"},
        NameCase{"Asset", "Tablino/TBL.asset.json", EKind::Asset, "Tablino/TBL", "TBL"},
        NameCase{"PlainJson", "Data/levels.json", EKind::Text, "Data/levels", "levels"},
        NameCase{"TwoDots", "Notes/read.me.txt", EKind::Text, "Notes/read", "read"},
        NameCase{"VersionedTemplate", "UI/Menu.v2.template.json", EKind::Template, "UI/Menu", "Menu"},
        NameCase{"DotInFolder", "v1.0/Notes", EKind::Text, "v1.0/Notes", "Notes"},
        NameCase{"TopLevel", "README.md", EKind::Text, "README", "README"}),
    CaseName());

// --- Field values ---------------------------------------------------------------------------------------

TEST_F(ContentFileTest, EveryFieldKindHasOneTaggedForm) {
  std::string fault;
  // The type Tests.Sampler is not registered by this test, and the read still succeeds: a tree
  // holds type and field names as text, and they are not looked up while the file is read. Each
  // field value is an object with a single tag, and the tag decides which kind the variant holds.
  const auto tree = ContentFile::ReadTemplate(R"({
    "scripts": [{"type": "Tests.Sampler", "fields": {
      "m_Null": {"null": null}, "m_Bool": {"bool": true}, "m_Int": {"int": -9007199254740993},
      "m_Double": {"double": 2.5}, "m_WholeDouble": {"double": 3}, "m_String": {"string": "h\u00e9"},
      "m_Vector2": {"vector2": [1, 2]}, "m_Vector3": {"vector3": [1, 2, 3]},
      "m_Vector4": {"vector4": [1, 2, 3, 4]}, "m_Quaternion": {"quaternion": [0, 0, 0, 1]},
      "m_Color": {"color": [0.5, 0.25, 1, 1]}, "m_Color32": {"color32": [255, 0, 128, 7]},
      "m_Rect": {"rect": [1, 2, 30, 40]}, "m_Bounds": {"bounds": [1, 2, 3, 0.5, 0.5, 0.5]},
      "m_Self": {"object": "Panel"}}}]})",
                                              "Panel", fault);
  ASSERT_TRUE(tree) << fault;
  ASSERT_EQ(tree->Objects().size(), 1u);
  const ContentObject& root = tree->Objects()[0];
  EXPECT_EQ(root.Name, "Panel");  // a template root without a name takes the file's
  ASSERT_EQ(root.Scripts.size(), 1u);
  const std::vector<ContentField>& fields = root.Scripts[0].Fields;
  ASSERT_EQ(fields.size(), 15u);
  // The file's order is kept: fields are set in the order they are written.
  EXPECT_EQ(fields[0].Name, "m_Null");
  EXPECT_EQ(fields[14].Name, "m_Self");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(fields[0].Value));
  EXPECT_EQ(std::get<bool>(fields[1].Value), true);
  EXPECT_EQ(std::get<std::int64_t>(fields[2].Value), -9007199254740993);  // not rounded through a double
  EXPECT_EQ(std::get<double>(fields[3].Value), 2.5);
  EXPECT_EQ(std::get<double>(fields[4].Value), 3.0);
  // The raw string passes the escape on untouched, and the JSON reader turns U+00E9 into its two
  // UTF-8 bytes C3 A9.
  EXPECT_EQ(std::get<std::string>(fields[5].Value), "h\xC3\xA9");
  EXPECT_EQ(std::get<Platform::Vector2>(fields[6].Value), (Platform::Vector2{1, 2}));
  EXPECT_EQ(std::get<Platform::Vector3>(fields[7].Value), (Platform::Vector3{1, 2, 3}));
  EXPECT_EQ(std::get<Platform::Vector4>(fields[8].Value), (Platform::Vector4{1, 2, 3, 4}));
  EXPECT_EQ(std::get<Platform::Quaternion>(fields[9].Value), Platform::Quaternion::Identity);
  EXPECT_EQ(std::get<Platform::Color>(fields[10].Value), (Platform::Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(std::get<Platform::Color32>(fields[11].Value), (Platform::Color32{255, 0, 128, 7}));
  EXPECT_EQ(std::get<Platform::Rect>(fields[12].Value), (Platform::Rect{1, 2, 30, 40}));
  // The first three numbers are the centre and the last three the extents, which are half sizes:
  // 0.5 means a box one unit wide.
  const auto& bounds = std::get<Platform::Bounds>(fields[13].Value);
  EXPECT_EQ(bounds.center, (Platform::Vector3{1, 2, 3}));
  EXPECT_EQ(bounds.extents, (Platform::Vector3{0.5f, 0.5f, 0.5f}));
  // Reading a file makes no scene objects, so an "object" field carries the index of its target in
  // Objects(), here 0 for the root. The other fields keep c_NoReference; 0 could not serve as that
  // mark, since it is a valid target.
  EXPECT_EQ(fields[14].Reference, 0u);
  for (std::size_t i = 0; i < 14; ++i)
    EXPECT_EQ(fields[i].Reference, ContentField::c_NoReference) << fields[i].Name;
}

TEST_F(ContentFileTest, CurvesListsOfObjectsAndListsOfTextsHaveTheirTags) {
  std::string fault;
  const auto tree = ContentFile::ReadTemplate(R"({"name": "Panel", "children": [{"name": "Child"}],
    "scripts": [{"type": "Tests.Lists", "fields": {
      "m_Curve": {"curve": {"keys": [
        {"time": 1, "value": 2, "inTangent": -1, "outTangent": 3, "inWeight": 0.5, "outWeight": 0,
         "weightedMode": "Both"},
        {"time": 0, "value": 1}]}},
      "m_Empty": {"curve": {"keys": []}}, "m_NoKeys": {"curve": {}},
      "m_Targets": {"objects": ["Panel/Child", "Panel", "Panel/Child"]}, "m_None": {"objects": []},
      "m_Lines": {"strings": ["a", "", "\u00e9"]}}}]})",
                                              "File", fault);
  ASSERT_TRUE(tree) << fault;
  const std::vector<ContentField>& fields = tree->Objects()[0].Scripts.at(0).Fields;
  ASSERT_EQ(fields.size(), 6u);
  // The keys are kept in time order; left-out members take the key's defaults.
  const Platform::AnimationCurve expected{
      Platform::Keyframe{0, 1},
      Platform::Keyframe{1, 2, -1, 3, 0.5f, 0, Platform::EWeightedMode::Both},
  };
  EXPECT_EQ(std::get<Platform::AnimationCurve>(fields[0].Value), expected);
  EXPECT_TRUE(std::get<Platform::AnimationCurve>(fields[1].Value).IsEmpty());
  EXPECT_TRUE(std::get<Platform::AnimationCurve>(fields[2].Value).IsEmpty());
  // The value holds one handle for each path, repeats included, and the indices that say which
  // objects are meant lie in References. Panel is 0 and its child 1, so Child, Panel, Child gives
  // 1, 0, 1. The single Reference stays unset for a list.
  EXPECT_EQ(std::get<std::vector<Platform::ObjectRef>>(fields[3].Value).size(), 3u);
  EXPECT_THAT(fields[3].References, ::testing::ElementsAre(1u, 0u, 1u));  // in the list's order
  EXPECT_EQ(fields[3].Reference, ContentField::c_NoReference);
  EXPECT_TRUE(std::get<std::vector<Platform::ObjectRef>>(fields[4].Value).empty());
  EXPECT_TRUE(fields[4].References.empty());
  EXPECT_THAT(std::get<std::vector<std::string>>(fields[5].Value), ::testing::ElementsAre("a", "", "\xC3\xA9"));
}

// A script whose members take the list kinds and a curve through ScriptTypes::Member.
class Lists : public Platform::Script {
 public:
  // The strings are the names content files use, and Member reaches the field through its pointer,
  // so changing a string here breaks the files while renaming a member does not. No clone function
  // is set, and the prefab below is still instantiated twice without one.
  static void Register() {
    Platform::ScriptTypeOptions<Lists> options;
    options.Fields.emplace_back("m_Curve", Platform::ScriptTypes::Member(&Lists::m_Curve));
    options.Fields.emplace_back("m_Targets", Platform::ScriptTypes::Member(&Lists::m_Targets));
    options.Fields.emplace_back("m_Lines", Platform::ScriptTypes::Member(&Lists::m_Lines));
    Platform::ScriptTypes::Register<Lists>("Tests.Lists", std::move(options));
  }

  Platform::AnimationCurve m_Curve;
  std::vector<Platform::ObjectRef> m_Targets;
  std::vector<std::string> m_Lines;
};

TEST_F(ContentFileTest, EachInstanceGetsTheCurveTheTextsAndItsOwnObjects) {
  // Registered before the prefab is made and instantiated, because that is where the type's name
  // has to become a real script; the read alone does not need it.
  Lists::Register();
  std::string fault;
  const auto tree = ContentFile::ReadTemplate(R"({"name": "Bar", "children": [{"name": "A"}, {"name": "B"}],
    "scripts": [{"type": "Tests.Lists", "fields": {
      "m_Curve": {"curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}},
      "m_Targets": {"objects": ["Bar/B", "Bar/A"]}, "m_Lines": {"strings": ["one", "two"]}}}]})",
                                              "File", fault);
  ASSERT_TRUE(tree) << fault;
  const auto prefab = ContentTree::MakePrefab(tree);
  ASSERT_TRUE(prefab);
  const Platform::ObjectRef first = Platform::Scene::Instantiate(*prefab);
  const Platform::ObjectRef second = Platform::Scene::Instantiate(*prefab);
  ASSERT_TRUE(first && second);
  for (const Platform::ObjectRef& instance : {first, second}) {
    const auto lists = instance->GetScript<Lists>();
    ASSERT_TRUE(lists);
    // The list names B before A, and the children stand in file order, so the handles are child 1
    // and then child 0. Comparing with the children of this same instance shows that the indices
    // in the tree became handles to its own new objects, not handles shared between instances.
    EXPECT_THAT(lists->m_Targets, ::testing::ElementsAre(instance->Child(1), instance->Child(0)));
    EXPECT_THAT(lists->m_Lines, ::testing::ElementsAre("one", "two"));
    // Halfway between (0, 0) and (1, 1), with the same tangent at both keys, the tangents cancel
    // out and the curve gives 0.5.
    EXPECT_FLOAT_EQ(lists->m_Curve.Evaluate(0.5f), 0.5f);
  }
  EXPECT_NE(first->GetScript<Lists>()->m_Targets[0], second->GetScript<Lists>()->m_Targets[0]);
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(ContentFileTest, AnObjectIsPlacedAsWrittenAndDefaultsOtherwise) {
  std::string fault;
  const auto tree = ContentFile::ReadTemplate(R"({"name": "Door", "active": false, "layer": 31,
      "position": [1, 2, 3], "rotation": [0, 1, 0, 0], "scale": [2, 2, 2],
      "children": [{"name": "Frame"}]})",
                                              "File", fault);
  ASSERT_TRUE(tree) << fault;
  // Objects() is a flat list in file order with a parent ahead of its children, and Parent is an
  // index into it: Door is 0 and Frame 1.
  ASSERT_EQ(tree->Objects().size(), 2u);
  const ContentObject& door = tree->Objects()[0];
  EXPECT_EQ(door.Name, "Door");
  EXPECT_FALSE(door.Active);
  EXPECT_EQ(door.Layer, 31);
  EXPECT_EQ(door.Position, (Platform::Vector3{1, 2, 3}));
  EXPECT_EQ(door.Rotation, (Platform::Quaternion{0, 1, 0, 0}));
  EXPECT_EQ(door.Scale, (Platform::Vector3{2, 2, 2}));
  const ContentObject& frame = tree->Objects()[1];
  EXPECT_EQ(frame.Parent, 0u);
  // Active is the object's own flag as written, so the inactive parent does not show in the child.
  EXPECT_TRUE(frame.Active);
  EXPECT_EQ(frame.Layer, 0);
  EXPECT_EQ(frame.Position, (Platform::Vector3{}));
  EXPECT_EQ(frame.Rotation, Platform::Quaternion::Identity);
  EXPECT_EQ(frame.Scale, Platform::Vector3::One);
}

// --- References -----------------------------------------------------------------------------------------

// The index of the object the first field of the first script of the last object refers to.
std::size_t ReferenceOf(const ContentTree& tree) {
  // back() is the last object in file order, so a text used with this helper must put the
  // referring script on the object it writes last. at() throws when the script or the field is
  // missing, which fails the test.
  return tree.Objects().back().Scripts.at(0).Fields.at(0).Reference;
}

TEST_F(ContentFileTest, AReferenceIsAPathOfNamesFromTheTopOfTheFile) {
  // Objects in file order: 0 Root, 1 A, 2 B (first "B"), 3 B (second), 4 C below it, 5 Holder.
  const std::string tree = R"({"name": "Root", "children": [
      {"name": "A", "children": [{"name": "B"}, {"name": "B", "children": [{"name": "C"}]}]},
      {"name": "Holder", "scripts": [{"type": "T", "fields": {"m_Target": {"object": "%"}}}]}]})";
  // Two children of A are called B, and the path finds the first of them, index 2. Each path
  // starts with the root's own name.
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"Root", 0}, {"Root/A", 1}, {"Root/A/B", 2}, {"Root/Holder", 5}};
  for (const auto& [path, index] : cases) {
    std::string text = tree;
    text.replace(text.find('%'), 1, path);
    std::string fault;
    const auto read = ContentFile::ReadTemplate(text, "File", fault);
    ASSERT_TRUE(read) << path << ": " << fault;
    EXPECT_EQ(ReferenceOf(*read), index) << path;
  }
}

TEST_F(ContentFileTest, ASceneReferenceStartsAtOneOfItsRoots) {
  std::string fault;
  const auto tree = ContentFile::ReadScene(R"({"roots": [
      {"name": "Camera"}, {"name": "Canvas", "children": [{"name": "Panel"}]},
      {"name": "Main", "scripts": [{"type": "T", "fields": {"m_Panel": {"object": "Canvas/Panel"}}}]}]})",
                                           fault);
  ASSERT_TRUE(tree) << fault;
  // The roots are numbered in file order with their children in between: Camera 0, Canvas 1, Panel
  // 2, Main 3. With no single top object, the path begins with the name of the root it goes
  // through.
  EXPECT_EQ(ReferenceOf(*tree), 2u);
  std::string emptyFault;
  // "roots" may be left out. The read then gives a tree without objects, which is not the same as
  // the null tree of a failed read.
  const auto empty = ContentFile::ReadScene("{}", emptyFault);
  ASSERT_TRUE(empty) << emptyFault;
  EXPECT_TRUE(empty->Objects().empty());
}

// --- Data assets ----------------------------------------------------------------------------------------

// What a reader made of its fields.
class Sheet : public Platform::Resource {
 public:
  explicit Sheet(FieldValues fields) : m_Fields(std::move(fields)) {}
  FieldValues m_Fields;
};

TEST_F(ContentFileTest, ADataAssetIsMadeByTheReaderOfItsType) {
  DataAssetReaders::Register("Tests.Sheet",
                             [](const FieldValues& fields) { return std::make_shared<Sheet>(fields); });
  std::string fault;
  const auto asset = ContentFile::ReadAsset(
      R"({"type": "Tests.Sheet", "fields": {"m_Url": {"string": "http://x"}, "m_Rows": {"int": 4}}})", fault);
  ASSERT_TRUE(asset) << fault;
  // ReadAsset gives a pointer to the base class, so the cast shows that the registered reader made
  // the asset. The raw pointer is valid only while `asset` holds the sheet.
  const auto* sheet = dynamic_cast<const Sheet*>(asset.get());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->m_Fields.size(), 2u);
  EXPECT_EQ(sheet->m_Fields[0].first, "m_Url");
  EXPECT_EQ(std::get<std::string>(sheet->m_Fields[0].second), "http://x");
  EXPECT_EQ(sheet->m_Fields[1].first, "m_Rows");
  EXPECT_EQ(std::get<std::int64_t>(sheet->m_Fields[1].second), 4);
}

TEST_F(ContentFileTest, ADataAssetTakesAnyJsonAsItsCompactText) {
  // Structured fields (a list of records, a table of rows) reach the reader as compact JSON text, keys
  // in the file's order; templates and scenes have no such tag.
  DataAssetReaders::Register("Tests.Sheet",
                             [](const FieldValues& fields) { return std::make_shared<Sheet>(fields); });
  std::string fault;
  const auto asset = ContentFile::ReadAsset(
      R"({"type": "Tests.Sheet", "fields": {"m_Rows": {"json": {"z": [1, 2.5, "é"], "a": {"b": null}}}}})",
      fault);
  ASSERT_TRUE(asset) << fault;
  const auto* sheet = dynamic_cast<const Sheet*>(asset.get());
  ASSERT_EQ(sheet->m_Fields.size(), 1u);
  // The spaces between tokens are gone and "z" still comes before "a", so the text cannot come
  // from a container that sorts its keys. The é stays a character and does not turn into an
  // escape.
  EXPECT_EQ(std::get<std::string>(sheet->m_Fields[0].second), "{\"z\":[1,2.5,\"é\"],\"a\":{\"b\":null}}");
  // The same tag under a script is refused even for a plain number, so the rule hangs on the kind
  // of file and not on the value.
  EXPECT_FALSE(ContentFile::ReadTemplate(
      R"({"name": "A", "scripts": [{"type": "Platform.Camera", "fields": {"m_Size": {"json": 1}}}]})", "A",
      fault));
  EXPECT_THAT(fault, HasSubstr("/scripts/0/fields/m_Size/json: only data assets take JSON values"));
}

TEST_F(ContentFileTest, ADataAssetTakesCurvesAndTextsButNoObjects) {
  DataAssetReaders::Register("Tests.Sheet",
                             [](const FieldValues& fields) { return std::make_shared<Sheet>(fields); });
  std::string fault;
  const auto asset = ContentFile::ReadAsset(R"({"type": "Tests.Sheet", "fields": {
      "m_Lines": {"strings": ["x"]}, "m_Curve": {"curve": {"keys": [{"time": 0, "value": 4}]}}}})",
                                            fault);
  ASSERT_TRUE(asset) << fault;
  const auto* sheet = dynamic_cast<const Sheet*>(asset.get());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->m_Fields.size(), 2u);
  EXPECT_THAT(std::get<std::vector<std::string>>(sheet->m_Fields[0].second), ::testing::ElementsAre("x"));
  // A curve of one key is constant, so time 9 gives the key's value 4.
  EXPECT_FLOAT_EQ(std::get<Platform::AnimationCurve>(sheet->m_Fields[1].second).Evaluate(9.0f), 4.0f);
  // An empty list holds no path that could fail to resolve; the tag alone is refused.
  EXPECT_FALSE(ContentFile::ReadAsset(R"({"type": "Tests.Sheet", "fields": {"m_A": {"objects": []}}})", fault));
  EXPECT_THAT(fault, HasSubstr("/fields/m_A/objects: a data asset has no objects to refer to"));
}

TEST_F(ContentFileTest, ADataAssetWithoutAWillingReaderIsRefused) {
  DataAssetReaders::Register("Tests.Strict",
                             [](const FieldValues& fields) -> std::shared_ptr<Platform::Resource> {
                               // One reader covers two of the cases. With no fields it throws, and
                               // the text of the exception becomes part of the fault; with a field
                               // it returns null, which is a failure with its own message and not
                               // an empty asset.
                               if (fields.empty()) throw std::invalid_argument("m_Url is missing");
                               return nullptr;
                             });
  // Leaving "fields" out is allowed and gives the reader an empty list, which is why the second
  // case gets as far as the exception. The last case has a field too, yet fails with the place of
  // its tag instead of "made nothing", so the fields are read before the reader is called.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"type": "Tests.Unknown"})", "no data-asset reader is registered for the type 'Tests.Unknown'"},
      {R"({"type": "Tests.Strict"})", "refused the fields: m_Url is missing"},
      {R"({"type": "Tests.Strict", "fields": {"m_X": {"int": 1}}})", "made nothing"},
      {R"({"fields": {}})", "needs a \"type\""},
      {R"({"type": "Tests.Strict", "fields": {"m_Owner": {"object": "Root"}}})",
       "/fields/m_Owner/object: a data asset has no objects to refer to"},
  };
  for (const auto& [text, expected] : cases) {
    std::string fault;
    EXPECT_FALSE(ContentFile::ReadAsset(text, fault)) << text;
    EXPECT_THAT(fault, HasSubstr(expected)) << text;
  }
}

// --- Faults ---------------------------------------------------------------------------------------------

struct FaultCase {
  std::string Name;
  std::string Text;
  // A part of the expected message. Where it gives a place, that is the path of keys and array
  // positions down to the bad value, followed by a colon and the reason:
  // "/scripts/0/fields/m_A/color32/2" is the third number of that colour.
  std::string Fault;
};

class ContentFileFaultTest : public ContentFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentFileFaultTest, ABadTemplateGivesItsFirstFaultAndItsPlace) {
  const FaultCase& c = GetParam();
  std::string fault;
  // "File" becomes the root's name when the text gives none, so many of the bad texts can leave it
  // out and still reach the fault they are about.
  EXPECT_FALSE(ContentFile::ReadTemplate(c.Text, "File", fault));
  EXPECT_THAT(fault, HasSubstr(c.Fault));
}

// A template nested `levels` objects deep.
std::string Nested(int levels) {
  std::string text;
  // Each turn opens an object and its "children" array and so adds two levels of JSON: Nested(60)
  // is 120 deep and Nested(70) 140, on either side of the bound of 128. The innermost array stays
  // empty.
  for (int i = 0; i < levels; ++i)
    text += R"({"name": "N", "children": [)";
  for (int i = 0; i < levels; ++i)
    text += "]}";
  return text;
}

// Several limits are tried from just outside: layer 32, colour byte 256, and 9223372036854775808,
// which is 2^63, one past the largest std::int64_t. 1e39 fits a double but not a float, whose
// largest value is about 3.4e38, so it fails at its own place; 1e999 overflows even a double and
// gives a number overflow instead. In the UTF-8 row, C3 needs a following byte from 80 to BF and
// gets 28. A child's "keep" is refused even when it is false.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentFileFaultTest,
    ::testing::Values(
        FaultCase{"NotJson", R"({"name": )", "parse error"},
        FaultCase{"Trailing", R"({"name": "A"} x)", "parse error"},
        FaultCase{"NotAnObject", R"([1, 2])", "/: an object is a JSON object"},
        FaultCase{"UnknownKey", R"({"nmae": "A"})", "/: unknown key \"nmae\""},
        FaultCase{"RepeatedKey", R"({"name": "A", "layer": 1, "layer": 2})",
                  "the key \"layer\" appears twice"},
        FaultCase{"LayerOutOfRange", R"({"layer": 32})", "/layer: is not a layer in [0, 31]"},
        FaultCase{"NegativeLayer", R"({"layer": -1})", "/layer: is not a layer in [0, 31]"},
        FaultCase{"FractionalLayer", R"({"layer": 1.5})", "/layer: is a whole number"},
        FaultCase{"ActiveAsText", R"({"active": "yes"})", "/active: is true or false"},
        FaultCase{"ShortPosition", R"({"position": [1, 2]})", "/position: is an array of 3 numbers"},
        FaultCase{"FloatOverflow", R"({"scale": [1, 1e39, 1]})", "/scale/1: is beyond the range of a float"},
        FaultCase{"NumberOverflow", R"({"scale": [1, 1e999, 1]})", "number overflow"},
        FaultCase{"ChildWithoutName", R"({"children": [{"layer": 1}]})",
                  "/children/0: an object needs a \"name\""},
        FaultCase{"ChildrenNotArray", R"({"children": {}})", "/children: is an array of objects"},
        FaultCase{"ScriptWithoutType", R"({"scripts": [{"fields": {}}]})",
                  "/scripts/0: a script needs a \"type\""},
        FaultCase{"EmptyScriptType", R"({"scripts": [{"type": ""}]})", "/scripts/0/type"},
        FaultCase{"UntaggedField", R"({"scripts": [{"type": "T", "fields": {"m_A": 3}}]})",
                  "/scripts/0/fields/m_A: a field's value is an object with one tag"},
        FaultCase{"TwoTags", R"({"scripts": [{"type": "T", "fields": {"m_A": {"int": 1, "bool": true}}}]})",
                  "/scripts/0/fields/m_A: a field's value is an object with one tag"},
        FaultCase{"UnknownTag", R"({"scripts": [{"type": "T", "fields": {"m_A": {"float": 1}}}]})",
                  "/scripts/0/fields/m_A: unknown tag \"float\""},
        FaultCase{"IntBeyondRange",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"int": 9223372036854775808}}}]})",
                  "/scripts/0/fields/m_A/int: is beyond the range of a 64-bit integer"},
        FaultCase{"IntAsFraction", R"({"scripts": [{"type": "T", "fields": {"m_A": {"int": 0.5}}}]})",
                  "/scripts/0/fields/m_A/int: is a whole number"},
        FaultCase{"Color32OutOfRange",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"color32": [0, 0, 256, 0]}}}]})",
                  "/scripts/0/fields/m_A/color32/2: is not in [0, 255]"},
        FaultCase{"NullWithValue", R"({"scripts": [{"type": "T", "fields": {"m_A": {"null": 0}}}]})",
                  "/scripts/0/fields/m_A/null: is null"},
        FaultCase{
            "DanglingReference",
            R"({"name": "Root", "scripts": [{"type": "T", "fields": {"m_A": {"object": "Root/Missing"}}}]})",
            "/scripts/0/fields/m_A: \"Root/Missing\" names no object of this file"},
        FaultCase{"ReferenceWithEmptySegment",
                  R"({"name": "Root", "scripts": [{"type": "T", "fields": {"m_A": {"object": "Root/"}}}]})",
                  "names no object of this file"},
        FaultCase{"CurveNotAnObject", R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": []}}}]})",
                  "/scripts/0/fields/m_A/curve: a curve is a JSON object"},
        FaultCase{"CurveUnknownKey", R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"key": []}}}}]})",
                  "/scripts/0/fields/m_A/curve: unknown key \"key\""},
        FaultCase{"CurveKeysNotArray", R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": {}}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys: is an array of keys"},
        FaultCase{"KeyWithoutTime",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": [{"value": 1}]}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys/0: a key needs a \"time\""},
        FaultCase{"KeyWithoutValue",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": [{"time": 1}]}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys/0: a key needs a \"value\""},
        FaultCase{"KeyUnknownMember",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": [{"time": 0, "value": 1, "slope": 2}]}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys/0: unknown key \"slope\""},
        FaultCase{"KeySlopeAsText",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": [{"time": 0, "value": 1, "inTangent": "x"}]}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys/0/inTangent: is a number"},
        FaultCase{"KeyTimeBeyondFloat",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": [{"time": 0, "value": 1}, {"time": 1e40, "value": 1}]}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys/1/time: is beyond the range of a float"},
        FaultCase{"WeightAboveOne",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": [{"time": 0, "value": 1, "outWeight": 1.5}]}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys/0/outWeight: is not a weight in [0, 1]"},
        FaultCase{"NegativeWeight",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": [{"time": 0, "value": 1, "inWeight": -0.1}]}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys/0/inWeight: is not a weight in [0, 1]"},
        FaultCase{"UnknownWeightedMode",
                  R"({"scripts": [{"type": "T", "fields": {"m_A": {"curve": {"keys": [{"time": 0, "value": 1, "weightedMode": "both"}]}}}}]})",
                  "/scripts/0/fields/m_A/curve/keys/0/weightedMode: is \"None\", \"In\", \"Out\" or \"Both\""},
        FaultCase{"StringsNotArray", R"({"scripts": [{"type": "T", "fields": {"m_A": {"strings": "a"}}}]})",
                  "/scripts/0/fields/m_A/strings: is an array of texts"},
        FaultCase{"StringsHoldANumber", R"({"scripts": [{"type": "T", "fields": {"m_A": {"strings": ["a", 1]}}}]})",
                  "/scripts/0/fields/m_A/strings/1: is a text"},
        FaultCase{"ObjectsHoldANumber",
                  R"({"name": "Root", "scripts": [{"type": "T", "fields": {"m_A": {"objects": ["Root", 2]}}}]})",
                  "/scripts/0/fields/m_A/objects/1: is a text"},
        FaultCase{"ObjectsWithADanglingPath",
                  R"({"name": "Root", "scripts": [{"type": "T", "fields": {"m_A": {"objects": ["Root", "Root/Missing"]}}}]})",
                  "/scripts/0/fields/m_A/objects/1: \"Root/Missing\" names no object of this file"},
        FaultCase{"KeptTemplateRoot", R"({"name": "A", "keep": true})",
                  "/keep: only a scene's roots are kept across loads"},
        FaultCase{"KeptChild", R"({"name": "A", "children": [{"name": "B", "keep": false}]})",
                  "/children/0/keep: only a scene's roots are kept across loads"},
        FaultCase{"BadUtf8", "{\"name\": \"\xC3\x28\"}", "parse error"},
        FaultCase{"TooDeep", Nested(70), "nests deeper than 128 levels"}),
    CaseName());

TEST_F(ContentFileTest, NestingUpToTheBoundIsRead) {
  std::string fault;
  const auto tree = ContentFile::ReadTemplate(Nested(60), "File", fault);
  ASSERT_TRUE(tree) << fault;
  EXPECT_EQ(tree->Objects().size(), 60u);
  // The objects form a single chain, each the parent of the next, so the last one, index 59, has
  // parent 58.
  EXPECT_EQ(tree->Objects().back().Parent, 58u);
}

TEST_F(ContentFileTest, ASceneIsAnObjectWithRootsAndNothingElse) {
  // In turn: an array instead of an object, roots that are no array, an object written as in a
  // template, a root without a name, a "keep" that is no boolean, a "keep" on the scene itself and
  // one on a child. Unlike a template's root, a scene's root has no file name to fall back on, as
  // ReadScene is given none.
  for (const std::string text :
       {R"([])", R"({"roots": {}})", R"({"name": "A"})", R"({"roots": [{"layer": 1}]})",
        R"({"roots": [{"name": "A", "keep": 1}]})", R"({"keep": true, "roots": []})",
        R"({"roots": [{"name": "A", "children": [{"name": "B", "keep": true}]}]})"}) {
    std::string fault;
    EXPECT_FALSE(ContentFile::ReadScene(text, fault)) << text;
    EXPECT_FALSE(fault.empty()) << text;
  }
}

// --- Length ---------------------------------------------------------------------------------------------

// A file with one long array of `n` elements, and the number of elements it holds once read; it is read
// with `Length` and with ten times as many.
struct LengthCase {
  std::string Name;
  std::string (*Text)(int n);
  // Reads such a file and returns the number of elements found, or 0 when it is refused, with the
  // reason in `fault`.
  std::size_t (*Read)(const std::string& text, std::string& fault);
  int Length = 1'000;
};

// Joins n elements with commas, each made of `open`, its index and `close`: with {"id": and } as
// the two ends, n = 2 gives {"id": 0}, {"id": 1}. The index keeps the names or times made from it
// different from one another.
std::string Elements(int n, const char* open, const char* close) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ", ";
    text += open + std::to_string(i) + close;
  }
  return text;
}

// The tree counts its root as well, so one is taken off to leave the children. This cannot go
// below zero, as a template that was read has a root.
std::size_t ObjectsOfTemplate(const std::string& text, std::string& fault) {
  const auto tree = ContentFile::ReadTemplate(text, "Root", fault);
  return tree ? tree->Objects().size() - 1 : 0;
}

std::size_t KeysOfCurve(const std::string& text, std::string& fault) {
  const auto tree = ContentFile::ReadTemplate(text, "Root", fault);
  if (!tree) return 0;
  return static_cast<std::size_t>(
      std::get<Platform::AnimationCurve>(tree->Objects()[0].Scripts[0].Fields[0].Value).Length());
}

std::size_t RecordsOfAsset(const std::string& text, std::string& fault) {
  // The reader is registered anew at each call, under the same name and with the same effect. It
  // wraps the compact JSON text of the first field in a text asset.
  DataAssetReaders::Register("Tests.Records", [](const FieldValues& fields) {
    return std::make_shared<Platform::TextAsset>(std::get<std::string>(fields.at(0).second));
  });
  const auto asset = ContentFile::ReadAsset(text, fault);
  if (!asset) return 0;
  const std::string rows = static_cast<const Platform::TextAsset&>(*asset).Text();
  // Each record is a flat object and no text in it holds a brace, so counting '{' counts the
  // records.
  return static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '{'));
}

class ContentFileLengthTest : public ContentFileTest, public ::testing::WithParamInterface<LengthCase> {};

// The reader's work grows with the length of an array, not with its square: ten times the elements
// cost at most ten times the steps (a reader that looks through the elements read so far at each new
// one costs a hundred times). Steps are counted, not timed.
TEST_P(ContentFileLengthTest, TenTimesTheElementsCostTenTimesTheWork) {
  const LengthCase& c = GetParam();
  std::uint64_t steps[2] = {};
  const int lengths[2] = {c.Length, 10 * c.Length};
  for (int i = 0; i < 2; ++i) {
    const std::string text = c.Text(lengths[i]);
    std::string fault;
    // ReadSteps is a running total, so only the difference taken around one read belongs to that
    // read.
    const std::uint64_t before = ContentFile::ReadSteps();
    // A read that gave up early would take few steps and could still pass the comparison below, so
    // the number of elements is checked as well.
    EXPECT_EQ(c.Read(text, fault), static_cast<std::size_t>(lengths[i])) << fault;
    steps[i] = ContentFile::ReadSteps() - before;
  }
  // More than one step for each element must have been counted; a counter that stood still would
  // otherwise meet the next bound, as 0 <= 10 * 0.
  EXPECT_GT(steps[0], static_cast<std::uint64_t>(c.Length));
  // A cost of a + b * n passes, since a + 10 * b * n is at most 10 * a + 10 * b * n; the fixed
  // part a is the only slack the bound leaves.
  EXPECT_LE(steps[1], 10 * steps[0]) << steps[0] << " steps for " << c.Length << " elements";
}

INSTANTIATE_TEST_SUITE_P(
    Arrays, ContentFileLengthTest,
    ::testing::Values(
        LengthCase{"TemplateChildren",
                   [](int n) {
                     return R"({"name": "Root", "children": [)" + Elements(n, R"({"name": "C)", R"("})") +
                            "]}";
                   },
                   ObjectsOfTemplate, 10'000},  // up to a template of 100,000 children
        // Each child refers to itself, by a path from the root.
        LengthCase{"ChildrenWithReferences",
                   [](int n) {
                     std::string children;
                     for (int i = 0; i < n; ++i) {
                       // The names differ, so each reference has to find its own child among all
                       // n. Looking through the children one by one for each would take about n *
                       // n / 2 steps: 500,000 for 1,000 children and 50,000,000 for 10,000.
                       const std::string name = "C" + std::to_string(i);
                       children += (i > 0 ? ", " : "") + std::string(R"({"name": ")") + name +
                                   R"(", "scripts": [{"type": "T", "fields": {"m_Self": {"object": "Root/)" +
                                   name + R"("}}}]})";
                     }
                     return R"({"name": "Root", "children": [)" + children + "]}";
                   },
                   ObjectsOfTemplate},
        LengthCase{"CurveKeys",
                   [](int n) {
                     return R"({"scripts": [{"type": "T", "fields": {"m_Curve": {"curve": {"keys": [)" +
                            Elements(n, R"({"time": )", R"(, "value": 1})") + "]}}}}]}";
                   },
                   KeysOfCurve},
        LengthCase{"DataAssetRecords",
                   [](int n) {
                     return R"({"type": "Tests.Records", "fields": {"m_Rows": {"json": [)" +
                            Elements(n, R"({"id": )", R"(, "text": "row"})") + "]}}}";
                   },
                   RecordsOfAsset}),
    CaseName());

}  // namespace
}  // namespace PlatformTests
