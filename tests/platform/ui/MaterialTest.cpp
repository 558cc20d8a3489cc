// Materials' properties by name, renderers' shared and instanced materials with their property blocks,
// a sprite renderer's material named by path, and the quad primitive with its unit-quad mesh.

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/render/Shader.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Primitives.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Color;
using Platform::ObjectRef;
using Platform::Shader;
using Platform::Material;
using Platform::MaterialPropertyBlock;
using Platform::Renderer;

// The tests need nothing beyond the common set-up; they create their materials, quads and sprite
// renderers themselves.
class MaterialTest : public PlatformTest {};

TEST_F(MaterialTest, MaterialPropertiesByName) {
  Material material(Shader::Find("Unlit/Texture"), "M");
  EXPECT_EQ(material.Shader(), "Unlit/Texture");
  EXPECT_TRUE(material.HasProperty("_MainTex"));
  EXPECT_FALSE(material.HasProperty("_Tint"));
  // The colour was unknown a line earlier; setting it is what makes HasProperty find it.
  material.SetColor("_Tint", Color{0.5f, 0.5f, 0.5f, 1.0f});
  EXPECT_TRUE(material.HasProperty("_Tint"));
  EXPECT_EQ(material.GetColor("_Tint"), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  material.SetInt("_Mode", 3);
  EXPECT_EQ(material.GetInt("_Mode"), 3);
  // A property that was never set reads as 0 and is not an error.
  EXPECT_EQ(material.GetInt("_Other"), 0);
  auto texture = std::make_shared<Platform::Texture2D>(1, 1);
  material.SetMainTexture(texture);
  // The main texture is an ordinary property under the name "_MainTex", so both ways of access
  // reach the same value.
  EXPECT_EQ(material.GetTexture("_MainTex"), texture);
  material.SetTextureOffset("_MainTex", {0.25f, 0.5f});
  EXPECT_EQ(material.GetTextureOffset("_MainTex").y, 0.5f);
  EXPECT_EQ(material.RenderQueue(), Material::c_DefaultRenderQueue);
  // Floats stay those the material was made with.
  EXPECT_FALSE(material.SetFloat("_GrayLevel", 1.0f));
}

TEST_F(MaterialTest, RenderersShareMaterialsUntilTheirInstancesAreRead) {
  auto shared = std::make_shared<Material>(Shader::Find("Unlit/Texture"), "Shared");
  ObjectRef a = Platform::UI::Primitives::CreateQuad("QuadA");
  ObjectRef b = Platform::UI::Primitives::CreateQuad("QuadB");
  // Asking for the base type Renderer also finds a derived script; the quad carries a
  // MeshRenderer.
  auto ra = a->GetScript<Renderer>();
  auto rb = b->GetScript<Renderer>();
  ASSERT_TRUE(ra);
  EXPECT_EQ(ra->LocalBounds().extents.x, 0.5f);
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);
  // Both renderers hold the same material object, so a change made through the shared pointer
  // shows up in rb at once.
  shared->SetRenderQueue(3000);
  EXPECT_EQ(rb->SharedMaterial()->RenderQueue(), 3000);

  // The first read makes a copy and puts it in the place of ra's shared material. From then on
  // GetMaterial and SharedMaterial both return that copy, while rb keeps the original.
  auto instance = ra->GetMaterial();
  EXPECT_NE(instance, shared);
  EXPECT_EQ(instance->Name(), "Shared (Instance)");
  EXPECT_EQ(ra->GetMaterial(), instance);  // made once
  EXPECT_EQ(ra->SharedMaterial(), instance);
  // A change to the copy must not reach the original, whose queue stays at the 3000 set above.
  instance->SetRenderQueue(2500);
  EXPECT_EQ(shared->RenderQueue(), 3000);
  EXPECT_EQ(rb->SharedMaterial(), shared);

  MaterialPropertyBlock block;
  block.SetColor("_Color", Color{1, 0, 0, 1});
  block.SetFloat("_Level", 0.5f);
  block.SetInt("_Mode", 2);
  ra->SetPropertyBlock(block);
  // Reading fills a separate block, so the checks see what the renderer stored and not the block
  // that was passed in.
  MaterialPropertyBlock back;
  ra->GetPropertyBlock(back);
  EXPECT_EQ(back.GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(back.GetFloat("_Level"), 0.5f);
  EXPECT_EQ(back.GetInt("_Mode"), 2);
  // The kinds of value are kept apart: "_Color" was set as a colour and does not count as a float.
  EXPECT_FALSE(back.HasFloat("_Color"));
  // The block's red belongs to the renderer alone; the material still reads the default colour.
  EXPECT_EQ(shared->GetColor("_Color"), Color{});
}

TEST_F(MaterialTest, TheQuadPrimitiveCarriesTheUnitQuad) {
  ObjectRef a = Platform::UI::Primitives::CreateQuad("QuadA");
  ObjectRef b = Platform::UI::Primitives::CreateQuad("QuadB");
  auto filter = a->GetScript<Platform::MeshFilter>();
  auto renderer = a->GetScript<Platform::MeshRenderer>();
  ASSERT_TRUE(filter);
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->SharedMaterials().size(), 1u);
  const Platform::Ref<Platform::Mesh> quad = filter->SharedMesh();
  ASSERT_TRUE(quad);
  EXPECT_EQ(quad->Name(), "Quad");
  EXPECT_EQ(b->GetScript<Platform::MeshFilter>()->SharedMesh(), quad);  // one mesh for every quad
  // The corners run lower left, lower right, upper left, upper right, with sides of length 1
  // around the origin. The triangles below refer to them by this order.
  EXPECT_EQ(quad->Vertices(), (std::vector<Platform::Vector3>{
                                  {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}}));
  // Each coordinate is the corner's position plus 0.5, so {-0.5, 0.5} becomes {0, 1} and the
  // texture covers the quad exactly once.
  EXPECT_EQ(quad->GetUVs(0), (std::vector<Platform::Vector2>{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}));
  // The winding decides which way the quad faces. For 0, 2, 1 the edges from corner 0 are {0, 1,
  // 0} and {1, 0, 0}, and their cross product is {0, 0, -1}, the normal expected for all four
  // corners.
  EXPECT_EQ(quad->Triangles(), (std::vector<int>{0, 2, 1, 1, 2, 3}));
  EXPECT_EQ(quad->Normals(), std::vector<Platform::Vector3>(4, Platform::Vector3{0.0f, 0.0f, -1.0f}));
  // The stored normals agree with the winding.
  Platform::Mesh recalculated;
  recalculated.SetVertices(quad->Vertices());
  recalculated.SetTriangles(quad->Triangles());
  recalculated.RecalculateNormals();
  EXPECT_EQ(recalculated.Normals(), quad->Normals());
  const Platform::Bounds bounds = renderer->LocalBounds();
  EXPECT_EQ(bounds.center, (Platform::Vector3{0.0f, 0.0f, 0.0f}));
  // Extents are half sizes, hence 0.5 for a side of 1, and 0 in z because the quad is flat.
  EXPECT_EQ(bounds.extents, (Platform::Vector3{0.5f, 0.5f, 0.0f}));

  // A destroyed unit quad is made again for the next quad; the old holders see it missing.
  Platform::Mesh::Destroy(quad);
  // The filter was not told of the destruction; its reference to the mesh simply tests as empty
  // from now on.
  EXPECT_FALSE(filter->SharedMesh());
  // The mesh is shared between quads, so creating one now must notice that the shared mesh is gone
  // and not hand out the dead one.
  ObjectRef c = Platform::UI::Primitives::CreateQuad("QuadC");
  const auto again = c->GetScript<Platform::MeshFilter>()->SharedMesh();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->VertexCount(), 4);
}

TEST_F(MaterialTest, ASpriteRendererDrawsWithItsOwnCopyOfTheNamedMaterial) {
  // The float has to be given here, at construction, because SetFloat refuses names the material
  // was not made with.
  Platform::Resources::Register("Filler", std::make_shared<Material>("Filler", "DEZuri/Filler",
                                                                     std::map<std::string, float, std::less<>>{
                                                                         {"_AlphaTest", 0.5f}}));
  const Platform::ObjectRef a = Platform::Scene::CreateObject("A");
  // The field is given as a string, the path under which the material was registered, and the
  // renderer has to turn it into a material.
  Platform::ScriptTypes::AddByName(a, "Platform.SpriteRenderer", {{"m_Material", std::string("Filler")}});
  const auto renderer = a->GetScript<Platform::SpriteRenderer>();
  ASSERT_TRUE(renderer && renderer->SharedMaterial());
  const auto loaded = Platform::Resources::Load<Material>("Filler");
  // Even SharedMaterial is a copy here, unlike on the quads above, where it returns the very
  // object that was set.
  EXPECT_NE(renderer->SharedMaterial().get(), loaded.get());
  // The change goes to the renderer's copy, so the registered material keeps its 0.5 for whoever
  // loads it next.
  ASSERT_TRUE(renderer->GetMaterial()->SetFloat("_AlphaTest", 0.9f));
  EXPECT_FLOAT_EQ(loaded->GetFloat("_AlphaTest"), 0.5f);

  // A clone draws with a copy of its own; a path that names no material sets nothing.
  const Platform::ObjectRef b = Platform::Scene::Instantiate(a);
  const auto cloned = b->GetScript<Platform::SpriteRenderer>();
  ASSERT_TRUE(cloned && cloned->SharedMaterial());
  EXPECT_NE(cloned->SharedMaterial().get(), renderer->SharedMaterial().get());
  // The clone copies the renderer's present value, 0.9, and not the 0.5 of the registered
  // material.
  EXPECT_FLOAT_EQ(cloned->SharedMaterial()->GetFloat("_AlphaTest"), 0.9f);
  const Platform::ObjectRef c = Platform::Scene::CreateObject("C");
  Platform::ScriptTypes::AddByName(c, "Platform.SpriteRenderer", {{"m_Material", std::string("Nothing")}});
  EXPECT_FALSE(c->GetScript<Platform::SpriteRenderer>()->SharedMaterial());
}

}  // namespace
}  // namespace PlatformTests
