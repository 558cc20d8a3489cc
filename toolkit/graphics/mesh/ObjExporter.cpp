/*
 * Turns a mesh into Wavefront OBJ text and, on request, writes that text to a file. The public
 * calls take a mesh filter or a skinned renderer, collect mesh, materials and name from it, and
 * pass them to the private overload that does the formatting. Both formatting overloads settle the
 * material name first, then feed one text builder with positions, normals, UVs and faces in that
 * order. The skinned one also resolves a bone for every vertex beforehand, so a mesh it rejects
 * costs no formatting. Registration plugs the file calls into the engine extensions.
 */
#include "toolkit/graphics/mesh/ObjExporter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <string_view>

#include "platform/files/Files.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/data/io/IO.h"

namespace RQTools::Graphics {

using Platform::Material;
using Platform::Mesh;
using Platform::Ref;
using Platform::Vector3;

namespace {

using Materials = std::vector<std::shared_ptr<Material>>;

// The OBJ text, line by line into one string: each line is put together in a small buffer first.
class ObjText {
 public:
  // Reserves an estimate up front so that a large mesh seldom forces the string to grow: 4
  // vertices and 6 indices give 64 + 288 + 144 = 496 characters. It is no limit, as appending past
  // it still works.
  explicit ObjText(const Mesh& mesh) {
    const std::size_t vertices = static_cast<std::size_t>(mesh.VertexCount());
    std::size_t indices = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s)
      indices += mesh.GetTriangles(s).size();
    m_Text.reserve(64 + vertices * 72 + indices * 24);
  }

  // Goes straight to the string and not through m_Line, because names have no length limit and the
  // line buffer has.
  void Line(std::string_view head, std::string_view rest) {
    m_Text.append(head);
    m_Text.append(rest);
    m_Text.push_back('\n');
  }
  void Empty() { m_Text.push_back('\n'); }

  // "<tag> x y z\n" or "<tag> x y\n".
  void Numbers(std::string_view tag, float x, float y) {
    char* out = Start(tag);
    out = Number(out, x);
    out = Number(out, y);
    Finish(out);
  }
  void Numbers(std::string_view tag, float x, float y, float z) {
    char* out = Start(tag);
    out = Number(out, x);
    out = Number(out, y);
    out = Number(out, z);
    Finish(out);
  }

  // "f a/a/a b/b/b c/c/c\n" with the indices plus one.
  void Face(int a, int b, int c) {
    // The triangle (0, 1, 2) becomes "f 1/1/1 2/2/2 3/3/3", since OBJ counts from 1. One number
    // serves all three places, which holds only while positions, UVs and normals are written in
    // mesh order.
    char* out = m_Line;
    *out++ = 'f';
    for (const int index : {a, b, c}) {
      *out++ = ' ';
      char number[c_IntTextCapacity];
      // Widened to 64 bits before the addition, so the largest int index does not overflow. The
      // digits are converted once and copied three times.
      const char* end = IntToChars(number, static_cast<std::int64_t>(index) + 1);
      const auto length = static_cast<std::size_t>(end - number);
      for (int k = 0; k < 3; ++k) {
        if (k > 0) *out++ = '/';
        std::memcpy(out, number, length);
        out += length;
      }
    }
    Finish(out);
  }

  // Moves the text out, so this has to be the last call on the builder.
  std::string Take() { return std::move(m_Text); }

 private:
  // Copies the tag without a terminator and returns the place where the first number goes. The tag
  // has to fit the 8 characters that m_Line sets aside for it.
  char* Start(std::string_view tag) {
    std::memcpy(m_Line, tag.data(), tag.size());
    return m_Line + tag.size();
  }
  static char* Number(char* out, float value) {
    *out++ = ' ';
    return FloatToChars(out, value);
  }
  // The length comes from the write position, so m_Line needs no terminator and leftovers of a
  // longer earlier line are not copied.
  void Finish(char* out) {
    *out++ = '\n';
    m_Text.append(m_Line, static_cast<std::size_t>(out - m_Line));
  }

  // A tag, three numbers with their blanks and the line feed; or a face line of three index triples.
  char m_Line[8 + 3 * (1 + c_FloatTextCapacity) + 3 * (1 + 3 * c_IntTextCapacity) + 2];
  std::string m_Text;
};

// Returns an empty name for a mesh without sub-meshes. That name is never written, because
// material lines appear only inside the sub-mesh loop.
std::string FirstMaterialName(const Mesh& mesh, const Materials& materials, const std::string& name) {
  if (mesh.SubMeshCount() == 0) return {};
  if (materials.empty() || !materials.front())
    throw ObjExportError("ObjExporter: '" + name + "' has sub-meshes but no material to name");
  return materials.front()->Name();
}

void WriteUVsAndFaces(ObjText& text, const Mesh& mesh, const std::string& material) {
  for (const Platform::Vector2& uv : mesh.GetUVs(0))
    text.Numbers("vt", uv.x, uv.y);
  for (int s = 0; s < mesh.SubMeshCount(); ++s) {
    text.Empty();
    text.Line("usemtl ", material);
    text.Line("usemap ", material);
    const std::vector<int>& triangles = mesh.GetTriangles(s);
    // Testing k + 2 against the size drops an incomplete last triangle and copes with an empty
    // list, where size() - 2 would wrap around. With 7 indices, k takes 0 and 3 and the seventh
    // index is ignored.
    for (std::size_t k = 0; k + 2 < triangles.size(); k += 3)
      text.Face(triangles[k], triangles[k + 1], triangles[k + 2]);
  }
}

// Returns a plain reference that does not keep the mesh alive. The callers use it inside the same
// full expression that fetched the handle, so even a temporary handle lasts until the text is
// finished.
const Mesh& MeshOf(const Ref<Mesh>& mesh, const std::string& name) {
  const Mesh* found = mesh.Get();
  if (found == nullptr) throw ObjExportError("ObjExporter: '" + name + "' has no mesh");
  return *found;
}

}  // namespace

// --- Text --------------------------------------------------------------------------------------------------

std::string ObjExporter::MeshToString(const Mesh& mesh, const Materials& materials, const std::string& name) {
  // Comes before the builder, so a missing material throws before any text is reserved or
  // formatted.
  const std::string material = FirstMaterialName(mesh, materials, name);
  ObjText text(mesh);
  text.Line("g ", name);
  for (const Vector3& v : mesh.Vertices())
    text.Numbers("v", v.x, v.y, v.z);
  text.Empty();
  for (const Vector3& n : mesh.Normals())
    text.Numbers("vn", n.x, n.y, n.z);
  text.Empty();
  WriteUVsAndFaces(text, mesh, material);
  return text.Take();
}

std::string ObjExporter::MeshToString(const Platform::SkinnedMeshRenderer& smr, const Mesh& mesh,
                                      const Materials& materials, const std::string& name) {
  const std::string material = FirstMaterialName(mesh, materials, name);
  const std::vector<Vector3>& vertices = mesh.Vertices();
  const std::vector<Platform::BoneWeight>& weights = mesh.BoneWeights();
  const std::vector<Platform::ObjectRef>& bones = smr.Bones();
  // The loop below reads weights[i] for each vertex, so the two lists must match in length. A mesh
  // with vertices but no weights at all ends here too.
  if (weights.size() != vertices.size())
    throw ObjExportError("ObjExporter: '" + name + "' has " + std::to_string(weights.size()) + " bone weights for " +
                         std::to_string(vertices.size()) + " vertices");
  // The bone of each vertex, checked before anything is written.
  std::vector<const Platform::GameObject*> poses(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // Only the first bone entry is used and its weight is not read, so the vertex follows a single
    // bone without blending.
    const int bone = weights[i].boneIndex0;
    // The range test has to come before the list access. A bad index and an empty handle both end
    // as null and share the error below.
    const Platform::GameObject* object =
        bone >= 0 && static_cast<std::size_t>(bone) < bones.size() ? bones[static_cast<std::size_t>(bone)].Get() : nullptr;
    if (object == nullptr)
      throw ObjExportError("ObjExporter: vertex " + std::to_string(i) + " of '" + name + "' names the bone " +
                           std::to_string(bone) + ", which is not among its " + std::to_string(bones.size()) +
                           " bones");
    // Plain pointers are enough here, as they are used only until this call returns. The normals
    // reuse them by the same index, so normal i has to belong to vertex i.
    poses[i] = object;
  }

  ObjText text(mesh);
  text.Line("g ", name);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 p = poses[i]->TransformPoint(vertices[i]);
    text.Numbers("v", p.z, p.y, p.x);
  }
  text.Empty();
  const std::vector<Vector3>& normals = mesh.Normals();
  for (std::size_t i = 0; i < normals.size(); ++i) {
    const Vector3 q = poses[i]->TransformVector(normals[i]);
    text.Numbers("vn", -q.z, q.y, q.x);
  }
  text.Empty();
  WriteUVsAndFaces(text, mesh, material);
  return text.Take();
}

std::string ObjExporter::MeshToString(const Ref<Platform::MeshFilter>& mf) {
  Platform::MeshFilter& filter = *mf;
  const std::string name = filter.Name();
  const Platform::GameObject& object = *filter.GameObject();
  const Ref<Platform::Renderer> renderer = object.GetScript<Platform::Renderer>();
  // Stands in when the object has no renderer. The formatting overload then throws if the mesh has
  // sub-meshes and otherwise still writes the vertex data.
  const Materials none;
  return MeshToString(MeshOf(filter.SharedMesh(), name), renderer ? renderer->SharedMaterials() : none, name);
}

std::string ObjExporter::MeshToString(const Ref<Platform::SkinnedMeshRenderer>& smr) {
  const Platform::SkinnedMeshRenderer& renderer = *smr;
  const std::string name = renderer.Name();
  return MeshToString(renderer, MeshOf(renderer.SharedMesh(), name), renderer.SharedMaterials(), name);
}

// --- Files -------------------------------------------------------------------------------------------------

void ObjExporter::MeshToFile(const Ref<Platform::MeshFilter>& mf, const std::string& filename) {
  // The argument is evaluated before the call, so a mesh that cannot be exported throws before the
  // file is touched.
  Platform::Files::WriteAllText(filename, MeshToString(mf));
}

void ObjExporter::MeshToFile(const Ref<Platform::SkinnedMeshRenderer>& smr, const std::string& filename) {
  Platform::Files::WriteAllText(filename, MeshToString(smr));
}

void ObjExporter::Register() {
  // The folder is only created, not joined to the file name: `file` has to be a complete path by
  // itself.
  EngineExtensions::SetObjExporter(
      {[](const Ref<Platform::MeshFilter>& mf, const std::string& folder, const std::string& file) {
         IO::CreateDirectory(folder);
         MeshToFile(mf, file);
       },
       [](const Ref<Platform::SkinnedMeshRenderer>& smr, const std::string& folder, const std::string& file) {
         IO::CreateDirectory(folder);
         MeshToFile(smr, file);
       }});
}

}  // namespace RQTools::Graphics
