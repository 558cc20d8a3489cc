// OBJ export: the text byte for byte (one triangle, two sub-meshes, the skinned pose), read back by
// tinyobjloader into the same data, the failures that reach the caller, whole-file writing that leaves
// an old file as it was on a failure, and the engine extensions' ToOBJ on a temporary data folder.

#include "toolkit/graphics/mesh/ObjExporter.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/toolkit/graphics/GraphicsTest.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/graphics/mesh/MeshCreator.h"

namespace {

using Platform::Material;
using Platform::Mesh;
using Platform::MeshFilter;
using Platform::MeshRenderer;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::SkinnedMeshRenderer;
using Platform::Vector2;
using Platform::Vector3;
using RQTools::EngineExtensions;
using RQTools::Graphics::MeshCreator;
using RQTools::Graphics::ObjExporter;
using RQTools::Graphics::ObjExportError;

// Tests for the OBJ text, its round trip through tinyobjloader, the failures that throw, and the
// files written. Holder and Triangle build the input: the object's name becomes the "g" line, the
// mesh supplies "v", "vn", "vt" and "f", and the renderer's materials supply "usemtl" and
// "usemap". File tests compare the bytes on disk with MeshToString for the same object, so the
// exact layout is pinned only by the literal strings.
class ObjExporterTest : public RQTest::GraphicsTest {
 protected:
  // An object named `name` with a filter holding `mesh` and a renderer with the named materials.
  static Ref<MeshFilter> Holder(const std::string& name, const Ref<Mesh>& mesh, const std::vector<std::string>& materials) {
    const ObjectRef object = Scene::CreateObject(name);
    const Ref<MeshFilter> filter = object->AddScript<MeshFilter>();
    filter->SetSharedMesh(mesh);
    std::vector<std::shared_ptr<Material>> list;
    for (const std::string& material : materials)
      list.push_back(std::make_shared<Material>(material));
    // The renderer is added even when the list is empty, so an object with no materials stays a
    // different case from one with no renderer.
    object->AddScript<MeshRenderer>()->SetSharedMaterials(std::move(list));
    return filter;
  }

  // Has positions and one sub-mesh, but no normals, UVs or bone weights. The third vertex puts a
  // fraction, a negative and a very small number through the number formatting: 1e-5f must come
  // out as "1E-05".
  static Ref<Mesh> Triangle() {
    Ref<Mesh> mesh = Mesh::Create("Tri");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0.1f, -2.5f, 1e-5f}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
  }

  // Reads raw bytes, so line endings are compared exactly as they were written.
  static std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = Platform::Files::ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }

  static std::string Folder() { return Platform::Application::TemporaryCachePath(); }
};

// Empty normal and UV blocks still leave their separating blank lines. One blank line follows the
// positions, one follows the normals and one opens the sub-mesh, which gives three in a row here.
// Faces keep the v/vt/vn form even though no "vt" or "vn" line exists.
TEST_F(ObjExporterTest, OneTrianglePositionsOnly) {
  const auto filter = Holder("Shard", Triangle(), {"M0"});
  EXPECT_EQ(ObjExporter::MeshToString(filter),
            "g Shard\n"
            "v 0 0 0\n"
            "v 1 0 0\n"
            "v 0.1 -2.5 1E-05\n"
            "\n"
            "\n"
            "\n"
            "usemtl M0\n"
            "usemap M0\n"
            "f 1/1/1 2/2/2 3/3/3\n");
}

// Corner order is kept and each index goes up by one, since OBJ counts from 1: {0, 2, 1} becomes
// "1/1/1 3/3/3 2/2/2". Indices run over the whole mesh, so the second sub-mesh does not restart at
// 1. M1 never appears in the text.
TEST_F(ObjExporterTest, EverySubMeshNamesTheFirstMaterial) {
  Ref<Mesh> mesh = Mesh::Create("Two");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  mesh->SetNormals(std::vector<Vector3>(4, Vector3{0, 0, -1}));
  mesh->SetUVs(0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  mesh->SetSubMeshCount(2);
  mesh->SetTriangles({0, 2, 1}, 0);
  mesh->SetTriangles({1, 2, 3}, 1);
  const auto filter = Holder("Pair", mesh, {"M0", "M1"});
  EXPECT_EQ(ObjExporter::MeshToString(filter),
            "g Pair\n"
            "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
            "\n"
            "vn 0 0 -1\nvn 0 0 -1\nvn 0 0 -1\nvn 0 0 -1\n"
            "\n"
            "vt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n"
            "\n"
            "usemtl M0\nusemap M0\n"
            "f 1/1/1 3/3/3 2/2/2\n"
            "\n"
            "usemtl M0\nusemap M0\n"
            "f 2/2/2 3/3/3 4/4/4\n");
}

TEST_F(ObjExporterTest, TheSkinnedFormPosesEachVertexByItsFirstBone) {
  Ref<Mesh> mesh = Mesh::Create("Limb");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetNormals({{0, 0, 1}, {0, 0, 1}, {1, 0, 0}});
  mesh->SetTriangles({0, 1, 2});
  // Vertex 0 and 1 on the moved bone, vertex 2 on the scaled one (the other weights play no part).
  mesh->SetBoneWeights({{0, 1, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0.5f, 0, 0, 0}});
  const ObjectRef moved = Scene::CreateObject("Moved");
  moved->SetWorldPosition({1, 2, 3});
  const ObjectRef scaled = Scene::CreateObject("Scaled");
  scaled->SetWorldPosition({5, 5, 5});
  scaled->SetLocalScale({2, 2, 2});
  const auto skinned = Scene::CreateObject("Arm")->AddScript<SkinnedMeshRenderer>();
  skinned->SetSharedMesh(mesh);
  skinned->SetBones({moved, scaled});
  skinned->SetSharedMaterial(std::make_shared<Material>("Skin"));
  // The posed position is written with x and z exchanged. Vertex 1 at (1, 0, 0) moves by (1, 2, 3)
  // to (2, 2, 3) and prints "3 2 2". Vertex 2 is doubled and moved to (5, 7, 5); its weight of 0.5
  // does not scale the result. Normals take the bone's scale but not its position, and the
  // exchanged z is negated: (0, 0, 1) prints "-1 0 0", while (1, 0, 0) under scale 2 prints "0 0
  // 2", not brought back to unit length.
  EXPECT_EQ(ObjExporter::MeshToString(skinned),
            "g Arm\n"
            "v 3 2 1\n"
            "v 3 2 2\n"
            "v 5 7 5\n"
            "\n"
            "vn -1 0 0\n"
            "vn -1 0 0\n"
            "vn 0 0 2\n"
            "\n"
            "\n"
            "usemtl Skin\nusemap Skin\n"
            "f 1/1/1 2/2/2 3/3/3\n");
}

TEST_F(ObjExporterTest, ThePlainFormReadsBackIntoTheSameData) {
  const Ref<Mesh> mesh = MeshCreator::CreateQuad({-1, -1, 0}, {1, -1, 0.5f}, {1.5f, 1, 0}, {-1, 1, 0.25f}, Vector2{3, 2},
                                                 Vector2{0.1f, 0.2f}, Vector2{0.9f, 0.8f}, 1);
  const auto filter = Holder("Grid", mesh, {"Stone"});
  tinyobj::ObjReaderConfig config;
  // Keeps the faces as they were written, so the index list can be compared one to one with the
  // mesh's triangles.
  config.triangulate = false;
  tinyobj::ObjReader reader;
  ASSERT_TRUE(reader.ParseFromString(ObjExporter::MeshToString(filter), "", config)) << reader.Error();
  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const std::size_t count = static_cast<std::size_t>(mesh->VertexCount());
  // The reader stores flat arrays, three floats per position or normal and two per UV. These
  // checks end the test on a mismatch, before the loop below could index past the end.
  ASSERT_EQ(attrib.vertices.size(), 3 * count);
  ASSERT_EQ(attrib.normals.size(), 3 * count);
  ASSERT_EQ(attrib.texcoords.size(), 2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3& v = mesh->Vertices()[i];
    const Vector3& n = mesh->Normals()[i];
    const Vector2& uv = mesh->GetUVs(0)[i];
    // Seven significant digits: within half a unit of the seventh.
    const auto same = [](float read, float written) {
      // The tolerance is relative above 1 and fixed at 5e-7 below it. For 1.5 it is 7.5e-7, which
      // covers the half unit of 5e-7 that rounding to seven digits can lose.
      return std::fabs(read - written) <= 5e-7f * std::max(1.0f, std::fabs(written));
    };
    EXPECT_TRUE(same(attrib.vertices[3 * i], v.x) && same(attrib.vertices[3 * i + 1], v.y) &&
                same(attrib.vertices[3 * i + 2], v.z))
        << "vertex " << i;
    EXPECT_TRUE(same(attrib.normals[3 * i], n.x) && same(attrib.normals[3 * i + 1], n.y) &&
                same(attrib.normals[3 * i + 2], n.z))
        << "normal " << i;
    EXPECT_TRUE(same(attrib.texcoords[2 * i], uv.x) && same(attrib.texcoords[2 * i + 1], uv.y)) << "uv " << i;
  }
  ASSERT_EQ(reader.GetShapes().size(), 1u);
  const tinyobj::shape_t& shape = reader.GetShapes()[0];
  EXPECT_EQ(shape.name, "Grid");
  const std::vector<int> triangles = mesh->Triangles();
  ASSERT_EQ(shape.mesh.indices.size(), triangles.size());
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    // The reader turns the 1-based numbers of the text back into 0-based ones, so they equal the
    // mesh's own indices without an offset.
    EXPECT_EQ(shape.mesh.indices[k].vertex_index, triangles[k]);
    EXPECT_EQ(shape.mesh.indices[k].normal_index, triangles[k]);
    EXPECT_EQ(shape.mesh.indices[k].texcoord_index, triangles[k]);
  }
}

// A missing material, mesh or renderer raises ObjExportError, but an empty filter reference raises
// the platform's MissingObjectError, so a caller that catches only the first type will not see the
// second.
TEST_F(ObjExporterTest, MeshesThatCannotBeWrittenRaiseToTheCaller) {
  EXPECT_THROW(ObjExporter::MeshToString(Holder("NoMaterial", Triangle(), {})), ObjExportError);
  EXPECT_THROW(ObjExporter::MeshToString(Holder("NoMesh", Ref<Mesh>{}, {"M0"})), ObjExportError);
  const ObjectRef noRenderer = Scene::CreateObject("NoRenderer");
  const Ref<MeshFilter> bare = noRenderer->AddScript<MeshFilter>();
  bare->SetSharedMesh(Triangle());
  EXPECT_THROW(ObjExporter::MeshToString(bare), ObjExportError);
  EXPECT_THROW(ObjExporter::MeshToString(Ref<MeshFilter>{}), Platform::MissingObjectError);
  // A mesh without sub-meshes needs no material.
  Ref<Mesh> loose = Triangle();
  // The material is needed only once there is a sub-mesh to write. With none, the text ends after
  // the blank lines that close the position and normal blocks.
  loose->SetSubMeshCount(0);
  EXPECT_EQ(ObjExporter::MeshToString(Holder("Loose", loose, {})),
            "g Loose\nv 0 0 0\nv 1 0 0\nv 0.1 -2.5 1E-05\n\n\n");
}

struct SkinFaultCase {
  std::string Name;
  std::vector<Platform::BoneWeight> Weights;
  bool DestroyBone;
};

// Each case breaks one thing in an otherwise complete skinned object with a mesh, a material and a
// one-entry bone list. With that single entry only index 0 is valid, so 1 is just past the end and
// -1 just before the start.
class SkinFaultTest : public ObjExporterTest, public ::testing::WithParamInterface<SkinFaultCase> {};

TEST_P(SkinFaultTest, EveryVertexNeedsAWeightNamingALiveBone) {
  Ref<Mesh> mesh = Triangle();
  mesh->SetBoneWeights(GetParam().Weights);
  const ObjectRef bone = Scene::CreateObject("Bone");
  const auto skinned = Scene::CreateObject("Body")->AddScript<SkinnedMeshRenderer>();
  skinned->SetSharedMesh(mesh);
  skinned->SetBones({bone});
  skinned->SetSharedMaterial(std::make_shared<Material>("Skin"));
  // Destroyed after SetBones, so index 0 is still inside the list but names an object that is
  // gone. A range check alone would not catch this case.
  if (GetParam().DestroyBone) Scene::DestroyImmediate(bone);
  EXPECT_THROW(ObjExporter::MeshToString(skinned), ObjExportError);
}

INSTANTIATE_TEST_SUITE_P(Faults, SkinFaultTest,
                         ::testing::Values(SkinFaultCase{"NoWeights", {}, false},
                                           SkinFaultCase{"BoneOutsideTheList", std::vector<Platform::BoneWeight>(3, {1}), false},
                                           SkinFaultCase{"NegativeBone", std::vector<Platform::BoneWeight>(3, {-1}), false},
                                           SkinFaultCase{"BoneDestroyed", std::vector<Platform::BoneWeight>(3, {0}), true}),
                         RQTest::CaseName{});

TEST_F(ObjExporterTest, AFileIsWrittenWholeAndAFailedBuildLeavesTheOldOne) {
  const std::string path = Folder() + "/out/Shard.obj";
  const auto filter = Holder("Shard", Triangle(), {"M0"});
  // The test does not create the "out" folder, so the export has to make it.
  ObjExporter::MeshToFile(filter, path);
  EXPECT_EQ(ReadText(path), ObjExporter::MeshToString(filter));
  // Replaced whole by a shorter text.
  Ref<Mesh> loose = Triangle();
  loose->SetSubMeshCount(0);
  filter->SetSharedMesh(loose);
  // The new text has no face lines and is shorter than the old one. Writing over the file without
  // cutting it would leave the old "usemtl" and "f" lines at its end.
  ObjExporter::MeshToFile(filter, path);
  EXPECT_EQ(ReadText(path), "g Shard\nv 0 0 0\nv 1 0 0\nv 0.1 -2.5 1E-05\n\n\n");
  // A build that fails raises and leaves the file as it was.
  const std::string before = ReadText(path);
  // A mesh with a sub-mesh has to come back first; the loose one exports without materials, so
  // clearing the list would not make the build fail.
  filter->SetSharedMesh(Triangle());
  filter->GameObject()->GetScript<MeshRenderer>()->SetSharedMaterials({});
  EXPECT_THROW(ObjExporter::MeshToFile(filter, path), ObjExportError);
  EXPECT_EQ(ReadText(path), before);
}

TEST_F(ObjExporterTest, ToObjWritesIntoTheExportsFolderBesideTheData) {
  const std::string data = Folder() + "/Game/Build/Data";
  Platform::Files::CreateDirectories(data);
  // The exports folder is found from the data path, two levels up and then "Exports":
  // /Game/Build/Data gives /Game/Exports.
  Platform::Headless::SetDataPath(data);
  const auto filter = Holder("Crate", Triangle(), {"Wood"});
  // Without a third argument the file is named after the object, here Crate.obj; the next call
  // passes its own name. The second argument is the subfolder.
  EngineExtensions::ToOBJ(filter, "Props");
  EngineExtensions::ToOBJ(filter, "Props", "Renamed");
  const auto skinned = Scene::CreateObject("Body")->AddScript<SkinnedMeshRenderer>();
  Ref<Mesh> mesh = Triangle();
  // The default weights name bone 0, the one entry in the bone list set below, so every vertex has
  // a live bone.
  mesh->SetBoneWeights(std::vector<Platform::BoneWeight>(3));
  skinned->SetSharedMesh(mesh);
  skinned->SetBones({Scene::CreateObject("Root")});
  skinned->SetSharedMaterial(std::make_shared<Material>("Skin"));
  EngineExtensions::ToOBJ(skinned, "People");

  const std::string exports = Folder() + "/Game/Exports";
  EXPECT_EQ(ReadText(exports + "/Props/Crate.obj"), ObjExporter::MeshToString(filter));
  EXPECT_EQ(ReadText(exports + "/Props/Renamed.obj"), ObjExporter::MeshToString(filter));
  EXPECT_EQ(ReadText(exports + "/People/Body.obj"), ObjExporter::MeshToString(skinned));
  // The exact list also shows that no temporary or partial file stays beside the two exports.
  EXPECT_EQ(Platform::Files::ListFiles(exports + "/Props"), (std::vector<std::string>{"Crate.obj", "Renamed.obj"}));
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(ObjExporterTest, ToObjPassesAnUnwritableFolderAndABadMeshToTheCaller) {
  const std::string data = Folder() + "/Game/Build/Data";
  Platform::Files::CreateDirectories(data);
  // With a plain file in its place, the Exports folder cannot be created. The mesh is valid, so
  // the IOError can come only from the file system.
  Platform::Files::WriteAllText(Folder() + "/Game/Exports", "a file where the folder should be");
  Platform::Headless::SetDataPath(data);
  EXPECT_THROW(EngineExtensions::ToOBJ(Holder("Crate", Triangle(), {"Wood"}), "Props"), Platform::Files::IOError);
  // Moves to a second root where Exports is not blocked, so the next failure comes from the
  // missing material and not from the folder.
  Platform::Headless::SetDataPath(Folder() + "/Other/Build/Data");
  Platform::Files::CreateDirectories(Folder() + "/Other/Build/Data");
  EXPECT_THROW(EngineExtensions::ToOBJ(Holder("Bare", Triangle(), {}), "Props"), ObjExportError);
  // The text is built before the target is written, so a failed build leaves no empty Bare.obj
  // behind.
  EXPECT_FALSE(Platform::Files::Exists(Folder() + "/Other/Exports/Props/Bare.obj"));
}

}  // namespace
