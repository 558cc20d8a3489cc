// UV remapping onto a sprite of an atlas: the over-scale and mirroring, switching sprites without
// stacking rectangles, the same rectangle ignored, disabling and enabling, the name cleanings, sheet
// names resolved once, one mesh under two components, the failure lines, authoring mode on working
// copies, and the corner colours.

#include "toolkit/graphics/mesh/ModifyUV.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Primitives.h"
#include "tests/toolkit/graphics/GraphicsTest.h"

namespace {

using Platform::Color;
using Platform::Mesh;
using Platform::MeshFilter;
using Platform::MeshRenderer;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::Vector2;
using RQTest::Messages;
using RQTest::Near2;
using RQTools::AtlasDescriptor;
using RQTools::SpriteData;
using RQTools::Graphics::ModifyUV;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float c_Tolerance = 1e-5f;

// A record that is not a SpriteData.
class OtherRecord : public RQTools::RQObject {};

// The sheet "Sheet": sprite S at (0.5, 0.25) of size (0.25, 0.25), A and B elsewhere, Coin, coin, and
// Empty holding no SpriteData.
std::shared_ptr<AtlasDescriptor> Sheet() {
  // The descriptor is found by the last part of its full name, which is why a texture called
  // "Sheet" leads to it.
  auto sheet = std::make_shared<AtlasDescriptor>("RQTest.Sheets.Sheet");
  sheet->Add<SpriteData>("S", 0.5f, 0.25f, 0.25f, 0.25f);
  sheet->Add<SpriteData>("A", 0.0f, 0.0f, 0.5f, 0.5f);
  sheet->Add<SpriteData>("B", 0.5f, 0.5f, 0.25f, 0.5f);
  sheet->Add<SpriteData>("Coin", 0.0f, 0.5f, 0.125f, 0.125f);
  // The trailing blank is deliberate: "Coin (Clone)" has 12 characters and loses the 7 of
  // "(Clone)", which leaves "Coin " with its blank. Without this record that name case could not
  // initialise.
  sheet->Add<SpriteData>("Coin ", 0.25f, 0.5f, 0.125f, 0.125f);
  // Differs from "Coin" by case alone and has another rectangle, so record names are told apart by
  // case.
  sheet->Add<SpriteData>("coin", 0.75f, 0.75f, 0.25f, 0.25f);
  // The name exists but its record has the wrong type, which leads to a different error line than
  // a name that is not there at all.
  sheet->Add<OtherRecord>("Empty");
  return sheet;
}

std::vector<Vector2> FullUVs() { return {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}; }

// UVs of the unit quad mapped into a rectangle, optionally mirrored.
std::vector<Vector2> Mapped(Vector2 pos, Vector2 size, bool reverseX = false, bool reverseY = false) {
  // Mirroring happens inside the unit square, before the scaling and the shift, so a mirrored
  // sprite stays within its rectangle. With position 0.5 and size 0.25, a mirrored u of 1 becomes
  // 0 and lands on 0.5, not 0.75.
  std::vector<Vector2> uvs = FullUVs();
  for (Vector2& uv : uvs) {
    const float u = reverseX ? 1.0f - uv.x : uv.x;
    const float v = reverseY ? 1.0f - uv.y : uv.y;
    uv = Vector2{pos.x + u * size.x, pos.y + v * size.y};
  }
  return uvs;
}

void ExpectUVs(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
  // A failed size check leaves this helper before the loop can index past the end of the shorter
  // list. It does not end the calling test, which goes on with its next line.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_THAT(actual[i], Near2(expected[i], c_Tolerance)) << "UV " << i;
}

class ModifyUVTest : public RQTest::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The base set-up runs first, then the sheet is registered, so every test here can resolve the
    // texture name "Sheet". The second argument asks for an error line if the registration is
    // refused.
    ModifyUV::PushClassToAtlasTable(Sheet(), true);
  }

  // A quad whose material shows the texture `texture` (the sheet name).
  static ObjectRef Quad(const std::string& name, const std::string& texture = "Sheet") {
    ObjectRef quad = Platform::UI::Primitives::CreateQuad(name);
    auto material = std::make_shared<Platform::Material>("Mat");
    // The component derives the sheet name from the name of this texture, and by default the
    // sprite name from the name of the object. The two arguments of this helper therefore choose
    // the atlas and the sprite.
    material->SetMainTexture(std::make_shared<Platform::Texture2D>(1, 1, texture));
    quad->GetScript<MeshRenderer>()->SetSharedMaterial(material);
    return quad;
  }

  // Adds the component with its fields set before it wakes, and lets it begin.
  template <class Prepare>
  static Ref<ModifyUV> Add(const ObjectRef& object, Prepare prepare) {
    Ref<ModifyUV> component = object->AddScriptPrepared<ModifyUV>(prepare);
    // The component starts during this frame, so the sprite has been looked up and the UVs written
    // by the time the caller gets it. Tests that need the state before the first frame call
    // AddScriptPrepared themselves.
    Platform::Headless::Step();
    return component;
  }
  static Ref<ModifyUV> Add(const ObjectRef& object) {
    return Add(object, [](ModifyUV&) {});
  }

  static std::vector<Vector2> UVsOf(const ObjectRef& object, int set = 0) {
    // Reads the mesh the filter holds at this moment. That can be an instance or working copy made
    // by the component, so the UVs must be fetched again after a change instead of being kept.
    return object->GetScript<MeshFilter>()->SharedMesh()->GetUVs(set);
  }
};

// --- Over-scale and mirroring ------------------------------------------------------------------------

struct OverScaleCase {
  std::string Name;
  float OverScale;
  bool ReverseX;
  // The value the component reports after clamping: 0.8 is stored as 0.5.
  float StoredOverScale;
  Vector2 Pos;
  Vector2 Size;
  Vector2 TopRight;  // where the UV (1, 1) lands
};

class ModifyUVOverScaleTest : public ModifyUVTest, public ::testing::WithParamInterface<OverScaleCase> {};

// The over-scale cuts that share of the sprite's size from every side. For 0.1 the position moves
// to 0.5 + 0.1 * 0.25 = 0.525 and the size shrinks to 0.25 * (1 - 0.2) = 0.2. Past a half the
// sides would cross, hence the limit.
TEST_P(ModifyUVOverScaleTest, AppliesTheShrunkRectangle) {
  const OverScaleCase& c = GetParam();
  ObjectRef quad = Quad("S");
  auto component = Add(quad, [&](ModifyUV& m) {
    m.SetOverScale(c.OverScale);
    m.SetReverseX(c.ReverseX);
  });
  ASSERT_TRUE(component->IsInitialized());
  EXPECT_FLOAT_EQ(component->OverScale(), c.StoredOverScale);
  EXPECT_THAT(component->UVPos(), Near2(c.Pos, c_Tolerance));
  EXPECT_THAT(component->UVSize(), Near2(c.Size, c_Tolerance));
  // The corner is written out by hand in the cases, so this check does not depend on the Mapped
  // helper that the next one uses.
  EXPECT_THAT(UVsOf(quad)[3], Near2(c.TopRight, c_Tolerance));
  ExpectUVs(UVsOf(quad), Mapped(c.Pos, c.Size, c.ReverseX));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyUVOverScaleTest,
    ::testing::Values(
        OverScaleCase{"None", 0.0f, false, 0.0f, {0.5f, 0.25f}, {0.25f, 0.25f}, {0.75f, 0.5f}},
        OverScaleCase{"Tenth", 0.1f, false, 0.1f, {0.525f, 0.275f}, {0.2f, 0.2f}, {0.725f, 0.475f}},
        OverScaleCase{"TenthMirrored", 0.1f, true, 0.1f, {0.525f, 0.275f}, {0.2f, 0.2f}, {0.525f, 0.475f}},
        // Clamped to a half: an empty rectangle at the sprite's centre.
        OverScaleCase{"AboveHalf", 0.8f, false, 0.5f, {0.625f, 0.375f}, {0.0f, 0.0f}, {0.625f, 0.375f}}),
    RQTest::CaseName{});

// --- Switching ---------------------------------------------------------------------------------------------

TEST_F(ModifyUVTest, SwitchingSpritesMapsFromTheFullTextureEachTime) {
  ObjectRef quad = Quad("A");
  auto component = Add(quad);
  ExpectUVs(UVsOf(quad), Mapped({0.0f, 0.0f}, {0.5f, 0.5f}));
  // Several rounds make stacking visible. If B were mapped from the UVs of A, the corner (1, 1)
  // would go from (0.5, 0.5) to (0.625, 0.75) instead of (0.75, 1), and the rectangle would shrink
  // further in later rounds.
  for (int round = 0; round < 3; ++round) {
    component->SetName("B");
    ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.5f}, {0.25f, 0.5f}));
    component->SetName("A", true, false, true);
    ExpectUVs(UVsOf(quad), Mapped({0.0f, 0.0f}, {0.5f, 0.5f}, true));
    component->SetName("A", false, false, true);  // only the mirroring: the same rectangle, ignored
    ExpectUVs(UVsOf(quad), Mapped({0.0f, 0.0f}, {0.5f, 0.5f}, true));
  }
  // The rectangle of A is already on the mesh, so there is nothing to write and the call returns
  // false. False here means no change, not an error, as the empty error list at the end confirms.
  EXPECT_FALSE(component->ModifyUVs());
  // Mirroring is applied with the next change of rectangle.
  component->SetName("B");
  ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.5f}, {0.25f, 0.5f}));
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

TEST_F(ModifyUVTest, DisablingShowsTheWholeTextureAndEnablingTheSprite) {
  ObjectRef quad = Quad("S");
  auto component = Add(quad, [](ModifyUV& m) { m.SetReverseY(true); });
  ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}, false, true));
  component->SetEnabled(false);
  // The rectangle goes back to the whole texture but the mirroring stays, so this is not the same
  // as the mesh's original UVs.
  ExpectUVs(UVsOf(quad), Mapped({0.0f, 0.0f}, {1.0f, 1.0f}, false, true));
  component->SetEnabled(true);
  ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}, false, true));
  // Reverting by hand gives the same picture as disabling, yet the component remains enabled.
  EXPECT_TRUE(component->RevertUVs());
  ExpectUVs(UVsOf(quad), Mapped({0.0f, 0.0f}, {1.0f, 1.0f}, false, true));
}

TEST_F(ModifyUVTest, AnUninitialisedComponentIgnoresEnablingAndReverting) {
  ObjectRef quad = Quad("S");
  // Without the mapping at the start the component still finds its sprite and counts as
  // initialised, while the mesh keeps its full square.
  auto component = Add(quad, [](ModifyUV& m) { m.SetModifyUVAtStart(false); });
  EXPECT_TRUE(component->IsInitialized());
  ExpectUVs(UVsOf(quad), FullUVs());
  ObjectRef other = Quad("Nothing");
  auto failed = Add(other);
  EXPECT_FALSE(failed->IsInitialized());
  EXPECT_FALSE(failed->RevertUVs());
  // Switching a failed component off and on must not touch the mesh, since it has no rectangle to
  // apply or take back.
  failed->SetEnabled(false);
  failed->SetEnabled(true);
  ExpectUVs(UVsOf(other), FullUVs());
}

TEST_F(ModifyUVTest, TheSecondUVSetCanBeTheOneMapped) {
  ObjectRef quad = Quad("S");
  // The second set is filled before the component begins, so the mapping starts from a known full
  // square. Set 0 must then stay as it was, which shows that one set is mapped and not both.
  quad->GetScript<MeshFilter>()->Mesh()->SetUVs(1, FullUVs());
  Add(quad, [](ModifyUV& m) { m.SetSecondUVsChanel(true); });
  ExpectUVs(UVsOf(quad, 0), FullUVs());
  ExpectUVs(UVsOf(quad, 1), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}));
}

// --- Names ---------------------------------------------------------------------------------------------------

struct NameCase {
  std::string Name;
  std::string ObjectName;
  // When not empty, this replaces the object's name as the source of the sprite name. It is cut in
  // the same way: "coin_2" with the separator "_" becomes "coin".
  std::string Override;
  std::string CleanFrom;
  std::string Sprite;
};

class ModifyUVNameTest : public ModifyUVTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ModifyUVNameTest, CleansTheSpriteName) {
  const NameCase& c = GetParam();
  auto component = Add(Quad(c.ObjectName), [&](ModifyUV& m) {
    m.SetOverridenName(c.Override);
    m.SetCleanNameFrom(c.CleanFrom);
  });
  EXPECT_EQ(component->SpriteName(), c.Sprite);
  // Being initialised shows that the cleaned name also leads to a record of the sheet, not merely
  // that the text was cut as expected.
  EXPECT_TRUE(component->IsInitialized());
}

INSTANTIATE_TEST_SUITE_P(Cases, ModifyUVNameTest,
                         ::testing::Values(NameCase{"Clone", "Coin(Clone)", "", "", "Coin"},
                                           NameCase{"Separator", "coin_shadow", "", "_", "coin"},
                                           NameCase{"NoSeparatorInName", "coin", "", "_", "coin"},
                                           // The cut is by the marker's length: the blank stays.
                                           NameCase{"BlankBeforeClone", "Coin (Clone)", "", "", "Coin "},
                                           NameCase{"Override", "Other", "coin_2", "_", "coin"}),
                         RQTest::CaseName{});

TEST_F(ModifyUVTest, TheSheetNameComesFromTheFirstTexturePropertyTheMaterialHas) {
  ObjectRef quad = Quad("S", "Sheet@2x(Clone)");
  auto material = quad->GetScript<MeshRenderer>()->SharedMaterial();
  // The material now has two textures under listed properties. The earlier property wins although
  // its texture has no descriptor and the later one would have led to "Sheet", so the search does
  // not go on after a name that cannot be resolved.
  material->SetTexture("_Albedo", std::make_shared<Platform::Texture2D>(1, 1, "Elsewhere"));
  auto component = Add(quad, [](ModifyUV& m) { m.SetCleanSheetNameFrom("@"); });
  EXPECT_EQ(component->ComputedSheetName(), "Elsewhere");  // "_Albedo" comes before "_MainTex"
  EXPECT_FALSE(component->IsInitialized());

  // With the main texture alone, the name is cut at the marker: "Sheet@2x" becomes "Sheet", which
  // is registered.
  ObjectRef second = Quad("S", "Sheet@2x");
  auto cut = Add(second, [](ModifyUV& m) { m.SetCleanSheetNameFrom("@"); });
  EXPECT_EQ(cut->ComputedSheetName(), "Sheet");
  EXPECT_TRUE(cut->IsInitialized());

  // A property listed later, added to the search list.
  ObjectRef third = Quad("S", "Unused");
  auto plain = std::make_shared<Platform::Material>("Plain");
  plain->SetTexture("_BaseMap", std::make_shared<Platform::Texture2D>(1, 1, "Sheet"));
  third->GetScript<MeshRenderer>()->SetSharedMaterial(plain);
  ModifyUV::AddTexturePropertyName("_BaseMap");
  ModifyUV::AddTexturePropertyName("_BaseMap");
  // The list starts with eight names, so nine after two calls means that the repeated name was not
  // added again.
  EXPECT_EQ(ModifyUV::TexturePropertyNames().size(), 9u);
  EXPECT_TRUE(Add(third)->IsInitialized());
}

TEST_F(ModifyUVTest, ADescriptorOfAGeneratedSourceIsFoundByItsClassName) {
  // The fixture does not register this descriptor, so the component has to find it through the
  // texture's name.
  ObjectRef quad = Quad("tree_01", "AtlasFixture");
  auto component = Add(quad);
  ASSERT_TRUE(component->IsInitialized());
  EXPECT_EQ(component->AtlasType()->ShortName(), "AtlasFixture");
  EXPECT_TRUE(component->ContainsTexture("A"));
  // The registered sheet has a "B", so a false here shows that the component asks the descriptor
  // it found and not the one from the set-up.
  EXPECT_FALSE(component->ContainsTexture("B"));
  ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.0f}, {0.5f, 0.25f}));
}

TEST_F(ModifyUVTest, AnUnknownSheetIsLookedUpOnce) {
  auto first = Add(Quad("S", "Nowhere"));
  auto second = Add(Quad("S", "Nowhere"));
  EXPECT_FALSE(first->IsInitialized());
  EXPECT_FALSE(second->IsInitialized());
  EXPECT_EQ(second->AtlasType(), nullptr);
  const std::vector<std::string> errors = Messages("Error");
  // The failed lookup is remembered: the first component causes the two lines about the type, and
  // the second takes the stored result without asking again.
  EXPECT_EQ(std::count(errors.begin(), errors.end(),
                       "CollectionSerializer::Unserialized type: Nowhere - Maybe you should consider using the "
                       "Misc.TypeGetter delegate"),
            1);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "Unable to transform 'Nowhere' to a type"), 1);
  // This line is about the component and not about the lookup, so both objects write it.
  EXPECT_EQ(std::count(errors.begin(), errors.end(),
                       "Missing script type ('Nowhere'), please add it using the PushClassToAtlasTable function - S"),
            2);
}

TEST_F(ModifyUVTest, ChangingTheSheetFindsItsDescriptor) {
  ObjectRef quad = Quad("A");
  auto component = Add(quad);
  // Sheet and sprite change in one call. The old rectangle of A must be taken back before the one
  // from the other descriptor is applied, or the new one would end up inside it.
  component->SetName("AtlasFixture", "tree_01", false, false, true);
  EXPECT_EQ(component->AtlasType()->ShortName(), "AtlasFixture");
  ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.0f}, {0.5f, 0.25f}));
  // The two-step form changes the sheet first, so that "S" is then looked up in the right
  // descriptor. The UVs are checked after both steps.
  component->SetSheetName("Sheet");
  component->SetSpriteName("S", true);
  ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}));
}

// --- One mesh under two components ---------------------------------------------------------------------

TEST_F(ModifyUVTest, TwoComponentsOnOneMeshLeaveTheLastSprite) {
  // Both filters get this one mesh, so a write through either component shows on both objects.
  Ref<Mesh> shared = Mesh::Instantiate(Platform::UI::Primitives::UnitQuad(), "Shared");
  ObjectRef a = Quad("A");
  ObjectRef b = Quad("A");
  a->GetScript<MeshFilter>()->SetMesh(shared);
  b->GetScript<MeshFilter>()->SetMesh(shared);
  auto first = Add(a);
  ExpectUVs(shared->GetUVs(0), Mapped({0.0f, 0.0f}, {0.5f, 0.5f}));
  // The same rectangle: nothing written, and the second component is still initialised.
  auto second = Add(b);
  // Finding the rectangle already in place must count as success. Otherwise the second object
  // would be treated as failed and ignore later changes.
  EXPECT_TRUE(second->IsInitialized());
  ExpectUVs(shared->GetUVs(0), Mapped({0.0f, 0.0f}, {0.5f, 0.5f}));
  // Another rectangle: the mesh shows it, not a rectangle inside the first one.
  second->SetName("B");
  ExpectUVs(shared->GetUVs(0), Mapped({0.5f, 0.5f}, {0.25f, 0.5f}));
  // The first component last applied A, but the mesh now shows B. Taking back its own last
  // rectangle would give wrong UVs, so what is on the mesh has to be known per mesh and not per
  // component.
  first->SetName("S");
  ExpectUVs(shared->GetUVs(0), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}));
  // The record is kept under the mesh's id and holds the rectangle last applied, here the one of
  // S, whichever component wrote it.
  const ModifyUV::UVData* stored = ModifyUV::FindModifiedMesh(shared.Id());
  ASSERT_NE(stored, nullptr);
  EXPECT_THAT(stored->UVPos, Near2({0.5f, 0.25f}, c_Tolerance));
}

TEST_F(ModifyUVTest, ANewMeshIsNeverTakenForAFreedOne) {
  ObjectRef a = Quad("A");
  Ref<Mesh> first = Mesh::Instantiate(Platform::UI::Primitives::UnitQuad(), "First");
  a->GetScript<MeshFilter>()->SetMesh(first);
  Add(a);
  // The mesh is destroyed after a rectangle was recorded for it. If the second mesh were matched
  // to that record, the same sprite A would look already applied, nothing would be written and the
  // full square would remain.
  Mesh::Destroy(first);
  ObjectRef b = Quad("A");
  Ref<Mesh> second = Mesh::Instantiate(Platform::UI::Primitives::UnitQuad(), "Second");
  b->GetScript<MeshFilter>()->SetMesh(second);
  auto component = Add(b);
  EXPECT_TRUE(component->IsInitialized());
  ExpectUVs(second->GetUVs(0), Mapped({0.0f, 0.0f}, {0.5f, 0.5f}));
}

// --- Failures --------------------------------------------------------------------------------------------

struct FailureCase {
  std::string Name;
  // Builds the object the component is added to.
  ObjectRef (*Build)();
  std::string Sprite;  // the override name
  // The complete list in the order written; an extra line fails the case as well.
  std::vector<std::string> Errors;
  bool Initialised;
};

ObjectRef WithoutRenderer() { return Scene::CreateObject("Bare"); }
ObjectRef WithPlainRenderer() {
  ObjectRef object = Scene::CreateObject("Plain");
  // A plain renderer is neither a mesh renderer nor a skinned one, so the component has no way to
  // get a mesh from it.
  object->AddScript<Platform::Renderer>();
  return object;
}
ObjectRef WithoutMesh() {
  ObjectRef object = Scene::CreateObject("NoMesh");
  // The renderer is of a known kind, but there is no filter to supply a mesh.
  object->AddScript<MeshRenderer>();
  return object;
}
ObjectRef WithoutTexture() {
  ObjectRef object = Platform::UI::Primitives::CreateQuad("NoTexture");
  object->GetScript<MeshRenderer>()->SetSharedMaterial(std::make_shared<Platform::Material>("Mat"));
  return object;
}
// The one builder with a usable mesh and texture. Its object is called "Q", which is no sprite of
// the sheet, so the override name of the case decides the outcome.
ObjectRef WithSheet() {
  ObjectRef object = Platform::UI::Primitives::CreateQuad("Q");
  auto material = std::make_shared<Platform::Material>("Mat");
  material->SetMainTexture(std::make_shared<Platform::Texture2D>(1, 1, "Sheet"));
  object->GetScript<MeshRenderer>()->SetSharedMaterial(material);
  return object;
}

// The names appear in the order in which they are searched, followed by the object's name. A
// change to the component's default list has to be repeated here.
const std::string c_Supported =
    "ModyfyUV.ComputeSheetName() supported TexturePropertyName: _ALBEDO - ALBEDO - _Albedo - Albedo - "
    "_MainTex - MainTex - _MSAE - MSAE - NoTexture";
const std::string c_UseAdd =
    "Use ModyfyUV.AddTexturePropertyName() to consider new properties (this is needed to find out which the "
    "name of the Atlas descriptor class) - NoTexture";

class ModifyUVFailureTest : public ModifyUVTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ModifyUVFailureTest, WritesItsLines) {
  const FailureCase& c = GetParam();
  ObjectRef object = c.Build();
  // Cleared after the object is built, so that the expected list holds just what the component
  // writes.
  Platform::Headless::ClearConsole();
  auto component = Add(object, [&](ModifyUV& m) { m.SetOverridenName(c.Sprite); });
  EXPECT_EQ(component->IsInitialized(), c.Initialised);
  EXPECT_EQ(Messages("Error"), c.Errors);
}

// An absent mesh ends the initialisation before the descriptor is checked, so those two cases have
// no line about the script type. Without a renderer or a texture that check is still reached, with
// an empty sheet name. The last case expects silence, which shows that the builder itself writes
// no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyUVFailureTest,
    ::testing::Values(
        FailureCase{"NoRenderer",
                    &WithoutRenderer,
                    "",
                    {"ModyfyUV.ComputeSheetName() failed - Renderer not found - Bare", "ModifyUV.renderer is invalid",
                     "Initialize: Bare - Renderer is null",
                     "Missing script type (''), please add it using the PushClassToAtlasTable function - Bare"},
                    false},
        FailureCase{"UnhandledRenderer",
                    &WithPlainRenderer,
                    "",
                    {"ModyfyUV.ComputeSheetName() failed - Material not found - Plain",
                     "ModyfyUV.ExtractMesh - Unhandled renderer type: Renderer", "ModifyUV.Mesh is invalid"},
                    false},
        FailureCase{"NoMesh",
                    &WithoutMesh,
                    "",
                    {"ModyfyUV.ComputeSheetName() failed - Material not found - NoMesh", "ModifyUV.Mesh is invalid"},
                    false},
        FailureCase{"NoTexture",
                    &WithoutTexture,
                    "",
                    {c_Supported, c_UseAdd,
                     "Missing script type (''), please add it using the PushClassToAtlasTable function - NoTexture"},
                    false},
        FailureCase{"NoRecord",
                    &WithSheet,
                    "Z",
                    {"ModifyUV.ModifyUVs() - FieldInfo is null on 'Q' - m_SpriteName: 'Z' - m_AtlasType: Sheet'"},
                    false},
        FailureCase{"NoSpriteData",
                    &WithSheet,
                    "Empty",
                    {"ModifyUV.ModifyUVs() - SpriteData is null on 'Q' - m_SpriteName: 'Empty' - m_AtlasType: Sheet'"},
                    false},
        FailureCase{"Found", &WithSheet, "S", {}, true}),
    RQTest::CaseName{});

TEST_F(ModifyUVTest, RegisteringADescriptorTwiceKeepsTheFirst) {
  // The prefix differs from the registered descriptor's, but the last part is the same, and the
  // table is keyed by that part.
  auto other = std::make_shared<AtlasDescriptor>("Elsewhere.Sheet");
  other->Add<SpriteData>("S", 0.0f, 0.0f, 1.0f, 1.0f);
  Platform::Headless::ClearConsole();
  // The flag changes the reporting and not the result: a duplicate is refused either way, silently
  // with false and with a line with true.
  EXPECT_FALSE(ModifyUV::PushClassToAtlasTable(other, false));
  EXPECT_THAT(Messages("Error"), IsEmpty());
  EXPECT_FALSE(ModifyUV::PushClassToAtlasTable(other, true));
  EXPECT_FALSE(ModifyUV::PushClassToAtlasTable(nullptr, true));
  EXPECT_THAT(Messages("Error"), ElementsAre("ModifyUV.PushClassToAtlasTable() failed - AtlasTable already contains 'Sheet'",
                                             "ModifyUV.PushClassToAtlasTable() failed - Undefined type t"));
  ObjectRef quad = Quad("S");
  Add(quad);
  // The rejected descriptor gives S the whole texture, so these UVs would be the full square if it
  // had replaced the first one.
  ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}));
}

TEST_F(ModifyUVTest, EnsureUVsDisablesAComponentThatCannotInitialise) {
  ObjectRef quad = Quad("Z");
  auto component = quad->AddScriptPrepared<ModifyUV>([](ModifyUV&) {});
  // No frame has run, so the component has to initialise inside this call. "Z" has no record, the
  // attempt fails and the component is switched off.
  component->EnsureUVs();  // before the first frame
  EXPECT_FALSE(component->Enabled());
  ObjectRef good = Quad("S");
  auto working = good->AddScriptPrepared<ModifyUV>([](ModifyUV&) {});
  working->EnsureUVs();
  EXPECT_TRUE(working->Enabled());
  EXPECT_TRUE(working->IsInitialized());
}

TEST_F(ModifyUVTest, ForceInitializeWorksOnAnInactiveObjectAndRestoresIt) {
  ObjectRef quad = Quad("S");
  // Made inactive before the component is added, so the component cannot start in the ordinary way
  // and depends on the forced call.
  quad->SetActive(false);
  auto component = quad->AddScriptPrepared<ModifyUV>([](ModifyUV&) {});
  component->ForceInitialize();
  EXPECT_TRUE(component->IsInitialized());
  // The object must be left as it was found. The component nevertheless stays initialised, which
  // lets it map the sprite as soon as the object is activated below.
  EXPECT_FALSE(quad->ActiveSelf());
  // Going inactive again shows the whole texture; the sprite comes back with the object.
  ExpectUVs(UVsOf(quad), FullUVs());
  quad->SetActive(true);
  ExpectUVs(UVsOf(quad), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}));
}

// --- Authoring mode ---------------------------------------------------------------------------------------

TEST_F(ModifyUVTest, AuthoringModeWorksOnCopiesAndNeverWritesTheKeptMesh) {
  Platform::Headless::SetPlaying(false);
  ObjectRef quad = Quad("A");
  auto filter = quad->GetScript<MeshFilter>();
  // Fetched before the component exists, since the filter is switched to a working copy when the
  // UVs are first written.
  const Ref<Mesh> kept = filter->SharedMesh();
  auto component = Add(quad);
  ASSERT_TRUE(component->IsInitialized());
  const Ref<Mesh> copy = filter->SharedMesh();
  EXPECT_NE(copy, kept);
  EXPECT_EQ(copy->Name(), "Quad Instance");
  // The component remembers the mesh it replaced, because that is the one it has to hand back when
  // the UVs are reverted.
  EXPECT_EQ(component->OriginalMesh(), kept);
  ExpectUVs(copy->GetUVs(0), Mapped({0.0f, 0.0f}, {0.5f, 0.5f}));
  ExpectUVs(kept->GetUVs(0), FullUVs());

  EXPECT_TRUE(component->RevertUVs());
  // Outside play, reverting swaps the meshes back instead of rewriting UVs: the filter gets the
  // kept mesh, the reference to it is cleared and the copy is destroyed. The test's own reference
  // to the copy then reads as empty, so a reference does not keep a mesh alive.
  EXPECT_EQ(filter->SharedMesh(), kept);
  EXPECT_FALSE(component->OriginalMesh());
  EXPECT_FALSE(copy);  // the working copy is freed

  // The next write, a name change that reverts first, goes to a fresh copy.
  component->SetName("B");
  const Ref<Mesh> fresh = filter->SharedMesh();
  EXPECT_NE(fresh, kept);
  ExpectUVs(fresh->GetUVs(0), Mapped({0.5f, 0.5f}, {0.25f, 0.5f}));
  ExpectUVs(kept->GetUVs(0), FullUVs());
  component->SetName("S");
  ExpectUVs(filter->SharedMesh()->GetUVs(0), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}));
  ExpectUVs(kept->GetUVs(0), FullUVs());
  // Disabling takes the sprite off and enabling puts it back, so the pair must end where it began,
  // without having written to the kept mesh on the way.
  component->SetEnabled(false);
  component->SetEnabled(true);
  ExpectUVs(filter->SharedMesh()->GetUVs(0), Mapped({0.5f, 0.25f}, {0.25f, 0.25f}));
  ExpectUVs(kept->GetUVs(0), FullUVs());

  // Removing the component frees its copy; the kept mesh stays.
  const Ref<Mesh> last = filter->SharedMesh();
  // The immediate form is used so that the clean-up has finished by the next line, without
  // stepping a frame.
  Scene::DestroyImmediate(Platform::ScriptRef(component));
  EXPECT_FALSE(last);
  EXPECT_TRUE(kept);
}

TEST_F(ModifyUVTest, WhilePlayingTheRendererOwnInstanceIsWrittenAndFreedWithTheComponent) {
  ObjectRef quad = Quad("A");
  const Ref<Mesh> shared = Platform::UI::Primitives::UnitQuad();
  auto component = Add(quad);
  const Ref<Mesh> instance = quad->GetScript<MeshFilter>()->SharedMesh();
  EXPECT_EQ(instance->Name(), "Quad Instance");
  ExpectUVs(shared->GetUVs(0), FullUVs());
  Scene::DestroyImmediate(Platform::ScriptRef(component));
  // The component frees the instance it worked on, while the primitive's mesh, which other objects
  // may use, survives.
  EXPECT_FALSE(instance);
  EXPECT_TRUE(shared);
}

TEST_F(ModifyUVTest, ASkinnedRendererSharedMeshIsWritten) {
  ObjectRef object = Scene::CreateObject("A");
  auto skinned = object->AddScript<Platform::SkinnedMeshRenderer>();
  const Ref<Mesh> mesh = Mesh::Instantiate(Platform::UI::Primitives::UnitQuad(), "Body");
  skinned->SetSharedMesh(mesh);
  // This object has no material to take a sheet name from, so the name is given directly. The
  // sprite name still comes from the object, "A".
  Add(object, [](ModifyUV& m) { m.SetSheetName("Sheet", false); });
  ExpectUVs(mesh->GetUVs(0), Mapped({0.0f, 0.0f}, {0.5f, 0.5f}));
}

// --- Colours -------------------------------------------------------------------------------------------------

TEST_F(ModifyUVTest, CornerColoursLiveInABufferOfOneColourPerVertex) {
  ObjectRef quad = Quad("S");
  auto component = Add(quad);
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_EQ(component->TopRight(), white);  // no buffer yet
  // Without a buffer the setter has no effect and does not create one, and the getter answers
  // white. Colours set before CreateColorBuffer are therefore lost.
  component->SetTopRight(Color{1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_THAT(component->Colors(), IsEmpty());

  component->CreateColorBuffer();
  EXPECT_EQ(component->Colors(), std::vector<Color>(4, white));
  component->SetBottomLeft(Color{0.3f, 0.5f, 0.0f, 1.0f});
  // Colours pass through eight bits a channel, and 0.3 * 255 = 76.5 is no whole step. What is read
  // back differs slightly from what was set, so the expected value takes the same round trip.
  const Color quantised = Platform::ToColor(Platform::ToColor32(Color{0.3f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(component->BottomLeft(), quantised);
  // The corner's enumeration value is also its index in the buffer.
  EXPECT_EQ(component->Colors()[static_cast<int>(ModifyUV::ECorner::BottomLeft)], quantised);
  component->CreateColorBuffer();  // the right length: kept
  EXPECT_EQ(component->BottomLeft(), quantised);
  // Copies the buffer to the mesh, so the two must be equal afterwards.
  component->ApplyColors();
  EXPECT_EQ(component->CurrentMesh()->Colors(), component->Colors());

  // One colour does not fit four vertices. The new buffer starts from white throughout and does
  // not carry the black entry over.
  component->SetColors({Color{0.0f, 0.0f, 0.0f, 1.0f}});  // another length: rebuilt as white
  component->CreateColorBuffer();
  EXPECT_EQ(component->Colors(), std::vector<Color>(4, white));
}

}  // namespace
